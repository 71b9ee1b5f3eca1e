// Direction, angle and orientation tests.
#include "outline/geometry/direction_tests.h"

#include "outline/geometry/contour_header.h"
#include "outline/geometry/contouring_settings.h"
#include "outline/geometry/outline_math.h"
#include "outline/geometry/section_primitives.h"

#include <cmath>

// The dots are written only after both crosses have passed, so an earlier 1007 leaves the caller's
// values there. With a = (1, 0), b = (0.8, 0.6) and c = (0.8, -0.6) the crosses are 0.6 and -0.6,
// both dots are 0.8 and the result is 2021.
int16_t direction_between_code(double ax, double ay, double bx, double by, double cx, double cy,
                               double* cross_ab, double* cross_ac, double* dot_ab,
                               double* dot_ac)
{
    double cab = ax * by - ay * bx;
    double cac = ax * cy - ay * cx;
    *cross_ab = cab;
    *cross_ac = cac;
    if (cab * cac > 0.0)
        return 1007;
    int16_t result = (cab > 0.0) ? 2021 : 2022;
    *cross_ab = std::fabs(cab);
    *cross_ac = std::fabs(cac);
    if (*cross_ab < 0.0015 || *cross_ac < 0.0015)
        return 1007;
    *dot_ab = ax * bx + ay * by;
    *dot_ac = ax * cx + ay * cy;
    if (*dot_ab < 0.1 || *dot_ac < 0.1)
        return 1007;
    return result;
}

int16_t polygon_sense(const float* pts, uint16_t first, uint16_t last)
{
    if (first >= last)
        return -1;
    // Closure is tested by exact equality: the last point must be a copy of the first.
    if (pts[2 * first] != pts[2 * last] || pts[2 * first + 1] != pts[2 * last + 1])
        return -1;
    // Shoelace sum, twice the signed area: a unit square walked counter-clockwise gives 2. A zero
    // area counts as -1.
    double s = 0.0;
    // The counter is wider than last, so the loop still ends when last is 65535.
    for (unsigned i = first + 1u; i <= last; ++i) {
        double x0 = pts[2 * (i - 1)], y0 = pts[2 * (i - 1) + 1];
        double x1 = pts[2 * i], y1 = pts[2 * i + 1];
        s += x0 * y1 - x1 * y0;
    }
    return s > 0.0 ? 1 : -1;
}

namespace {

// Zero counts as positive, so a snapped direction never collapses to (0, 0), even when the cross
// product is 0.
float unit_sign(float v)
{
    return v >= 0.0f ? 1.0f : -1.0f;
}

} // namespace

void corner_bisector_direction(float d1x, float d1y, float d2x, float d2y, float* bx, float* by)
{
    const float cr = d2y * d1x - d2x * d1y;
    // A component of 0.99 or more means within about 8 degrees of an axis. The result is then
    // perpendicular to that axis, on the side the corner turns to: d1 = (1, 0), d2 = (0, 1) gives
    // (0, 1). The order matters, as d1 is tried before d2.
    if (std::fabs(d1x) >= 0.99f) {
        *bx = 0.0f;
        *by = unit_sign(d1x) * unit_sign(cr);
        return;
    }
    if (std::fabs(d1y) >= 0.99f) {
        *bx = -unit_sign(d1y) * unit_sign(cr);
        *by = 0.0f;
        return;
    }
    // Seen from d2 the sign is reversed, because the result must lean back towards d1.
    if (std::fabs(d2x) >= 0.99f) {
        *bx = 0.0f;
        *by = -unit_sign(d2x) * unit_sign(cr);
        return;
    }
    if (std::fabs(d2y) >= 0.99f) {
        *bx = unit_sign(d2y) * unit_sign(cr);
        *by = 0.0f;
        return;
    }
    const float dt = d1x * d2x + d1y * d2y;
    const float tau = norm_angle(static_cast<float>(std::atan2(static_cast<double>(cr), dt)));
    const float alpha = norm_angle(static_cast<float>(std::atan2(static_cast<double>(d1y), d1x)));
    // Half the turn is added to the incoming angle: d1 = (0.8, 0.6), d2 = (0.6, 0.8) gives 36.87 +
    // 8.13 = 45 degrees.
    const float m = alpha + tau / 2.0f;
    const float cm = static_cast<float>(std::cos(static_cast<double>(m)));
    const float sm = static_cast<float>(std::sin(static_cast<double>(m)));
    *bx = cm;
    *by = sm;
    if (std::fabs(cm) >= 0.99f) {
        *bx = unit_sign(cm);
        *by = 0.0f;
        return;
    }
    if (std::fabs(sm) >= 0.99f) {
        *bx = 0.0f;
        *by = unit_sign(sm);
        return;
    }
    // Italic snapping: words 5 (flag) and 6 (italic angle) of the contouring settings.
    if (contour_common.reserved_int == 1) {
        const double phi = contour_common.reserved_float;
        const double beta = norm_angle(static_cast<float>(std::atan2(static_cast<double>(sm), cm)));
        if (std::fabs(std::cos(beta - phi)) >= 0.99 || std::fabs(std::sin(beta - phi)) >= 0.99 ||
            std::fabs(std::cos(beta + phi)) >= 0.99 || std::fabs(std::sin(beta + phi)) >= 0.99) {
            *bx = static_cast<float>(std::cos(phi));
            *by = static_cast<float>(std::sin(phi));
            // The italic angle gives a line without a sense, so the end that does not point
            // against d1 is taken.
            if (*bx * d1x + *by * d1y < 0.0f) {
                *bx = -*bx;
                *by = -*by;
            }
        }
    }
}

int lens_candidate_check(float ax, float ay, float bx, float by, float cx, float cy, float dx,
                         float dy, float e1x, float e1y, float e2x, float e2y, float* px,
                         float* py)
{
    const float t = contour_common.contour_tolerance;
    // Each radius is a segment's length plus the tolerance, and a candidate must lie within it of
    // both ends. For a segment of length 10 and tolerance 0.5, a point 12 from one end fails.
    const float r1 = std::hypot(bx - ax, by - ay) + t;
    const float r2 = std::hypot(dx - cx, dy - cy) + t;
    auto near = [&](float ex, float ey) {
        auto d2 = [&](float qx, float qy) { return (ex - qx) * (ex - qx) + (ey - qy) * (ey - qy); };
        return d2(ax, ay) <= r1 * r1 && d2(bx, by) <= r1 * r1 && d2(cx, cy) <= r2 * r2 &&
               d2(dx, dy) <= r2 * r2;
    };
    if (near(e1x, e1y)) {
        *px = e1x;
        *py = e1y;
        return 0;
    }
    if (near(e2x, e2y)) {
        *px = e2x;
        *py = e2y;
        return 0;
    }
    // Neither qualifies, so px and py stay untouched.
    return 1;
}

void mark_diagonal_segments(int16_t* labels, const float* x, const float* y,
                            const int16_t* khead, float tolerance_degrees)
{
    const float deg = 3.14159f / 180.0f;
    const float s0 = std::sin(45.0f * deg);
    const float s_plus = std::sin((45.0f + tolerance_degrees) * deg);
    const float s_minus = std::sin((45.0f - tolerance_degrees) * deg);
    for (int c = 1;; ++c) {
        int sense = 0, depth = 0, first = 0, last = 0, status = 0;
        vdx4poi(khead, c, &sense, &depth, &first, &last, &status);
        if (status != 0)
            break;
        int i = first;
        while (i <= last) {
            // The last point pairs with first + 1, which covers the segment leaving a start
            // labelled 12, a label that fails the test for plain ends below.
            const int j = (i == last) ? first + 1 : i + 1;
            if (j > last || j == i) {
                ++i;
                continue;
            }
            const int16_t li = labels[i - 1], lj = labels[j - 1];
            // A label already raised by 1000 fails here, so a segment sharing an end with a marked
            // one stays unmarked.
            const bool plain = (li == 13 || li == 15) && (lj == 13 || lj == 15);
            const float xi = x[i - 1], yi = y[i - 1], xj = x[j - 1], yj = y[j - 1];
            if (!plain || xi == xj || yi == yj) {
                ++i;
                continue;
            }
            float len = 0.0f, ux = 0.0f, uy = 0.0f;
            unit_vector(xi, yi, xj, yj, &len, &ux, &uy);
            float h = std::fabs(xj - xi);
            if (h < 0.1f)
                h = 0.0f;
            if (len < 0.0001f)
                len = 1.0f;
            const float r = h / len;
            // r is the sine of the angle from the vertical. With a tolerance of 2 degrees the band
            // is 0.682 to 0.731 without its middle 0.7071, so dx = 100, dy = 98 (r = 0.714) is
            // marked.
            if ((s0 < r && r < s_plus) || (s_minus < r && r < s0)) {
                labels[i - 1] = static_cast<int16_t>(li + 1000);
                labels[j - 1] = static_cast<int16_t>(lj + 1000);
                if (j < i)
                    break;  // the closing pair: the walk has gone round
                i = j + 1;
            } else {
                ++i;
            }
        }
    }
}
