/*
 * Computes where lines, circles and quadratic curves cross, and where a projected point falls
 * along a chain of records. The line kernels solve along the axis a line follows more closely, so
 * no slope exceeds 1 in size and vertical lines need no case of their own. Curves are replaced by
 * chords: parabola_intersections hands the chords of its first curve to
 * segment_parabola_intersections, which tests them against the chords of the second. Nothing here
 * keeps state between calls; line_intersection alone reads settings, the two tolerances in
 * contour_common.
 */
#include "outline/geometry/intersections.h"

#include <cmath>

#include "outline/geometry/contouring_settings.h"
#include "outline/geometry/line_primitives.h"
#include "outline/geometry/quadratic_sections.h"
#include "outline/geometry/segment_parabola.h"

// The foot of the perpendicular from the centre decides between miss, touch and two points before
// any root is taken. With centre (0, 0), r = 5 and the line through (0, 3) and (1, 3): m = 0, c =
// 3, d2 = 9 and s = 4, which gives (4, 3) and (-4, 3).
int circle_line_intersection(float cx, float cy, float r, float x1, float y1, float x2, float y2,
                             float* xa, float* ya, float* xb, float* yb, int* status)
{
    const float R = std::fabs(r);
    if (R < 0.1f) {
        *status = -1;
        return 0;
    }
    const float dx = x2 - x1;
    const float dy = y2 - y1;
    if (std::fabs(dx) < 0.1f && std::fabs(dy) < 0.1f) {
        *status = -1;
        return 0;
    }
    // First line point relative to the centre.
    const float ux = x1 - cx;
    const float uy = y1 - cy;

    // Solve along the longer axis so that the slope stays within [-1, 1].
    const bool steep = std::fabs(dy) > std::fabs(dx);
    float m, c, k, fx, fy;
    if (steep) {
        m = dx / dy;
        c = ux - m * uy;
        k = 1.0f + m * m;
        // The point of x = m*y + c nearest the origin is (c / k, -m*c / k); the flat branch is the
        // same with x and y exchanged.
        fx = c / k;
        fy = -m * fx;
    } else {
        m = dy / dx;
        c = uy - m * ux;
        k = 1.0f + m * m;
        fy = c / k;
        fx = -m * fy;
    }

    // Squared distance of the line from the centre against the radius, with
    // a band of 0.2 R on either side in which the line counts as a tangent.
    const float d2 = fx * fx + fy * fy;
    const float R2 = R * R;
    // As a distance the band is about 0.1 on either side, whatever the radius: for R = 10, squared
    // distances above 98 and up to 102 count as touching. Below R = 0.2 the lower bound R2 - band
    // is negative, so such a circle gives a miss or a touch but never two points.
    const float band = 0.2f * R;
    if (d2 > R2 + band) {
        *status = 0;
        return 0;
    }
    if (d2 > R2 - band) {
        *status = 2;
        *xa = *xb = cx + fx;
        *ya = *yb = cy + fy;
        return 0;
    }

    // Two points. k*R2 - c*c = k*(R2 - d2) is at least k times the band here.
    const float t = m * c / k;
    const float s = static_cast<float>(std::sqrt(static_cast<double>(k * R2 - c * c)) / k);
    if (steep) {
        // Point a is the one with the larger y here, and the one with the larger x in the flat
        // branch, whichever way round the two line points are given.
        const float y_a = cy - t + s;
        const float y_b = cy - t - s;
        // The second coordinate comes from the line equation in the caller's coordinates, so both
        // results lie on the line and only s carries the circle.
        const float e = x1 - m * y1;
        *ya = y_a;
        *yb = y_b;
        *xa = e + m * y_a;
        *xb = e + m * y_b;
    } else {
        const float x_a = cx - t + s;
        const float x_b = cx - t - s;
        const float e = y1 - m * x1;
        *xa = x_a;
        *xb = x_b;
        *ya = e + m * x_a;
        *yb = e + m * x_b;
    }
    *status = 1;
    return 0;
}

int line_intersection_tol(float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                          float y4, float slope_tolerance, float distance_tolerance, float* x,
                          float* y, int* status)
{
    const float dx1 = x2 - x1;
    const float dy1 = y2 - y1;
    const float dx2 = x4 - x3;
    const float dy2 = y4 - y3;
    if (dx1 == 0.0f && dy1 == 0.0f) {
        *status = -1;
        return 0;
    }
    if (dx2 == 0.0f && dy2 == 0.0f) {
        *status = -2;
        return 0;
    }
    const float slope_tol = slope_tolerance;
    const float dist_tol = distance_tolerance;
    // A line at exactly 45 degrees counts as flat, so a steep line's m is strictly below 1 in
    // size. The mixed branches below rely on this for a denominator that cannot be zero, and so
    // need no parallel test.
    const bool steep1 = std::fabs(dy1) > std::fabs(dx1);
    const bool steep2 = std::fabs(dy2) > std::fabs(dx2);

    if (steep1 && steep2) {
        // x = m*y + c for both lines.
        const float m1 = dx1 / dy1;
        const float c1 = x1 - m1 * y1;
        const float m2 = dx2 / dy2;
        const float c2 = x3 - m2 * y3;
        // For parallel lines c1 - c2 is the gap along the x axis at y = 0, not the perpendicular
        // distance; in the flat branch it is the gap along y at x = 0.
        const float dm = m1 - m2;
        // Equal slopes count as parallel even with a zero tolerance, which
        // would otherwise divide by zero.
        if (slope_tol > std::fabs(dm) || dm == 0.0f) {
            *status = std::fabs(c1 - c2) > dist_tol ? 1 : 2;
            return 0;
        }
        const float yi = (c2 - c1) / dm;
        *y = yi;
        *x = c1 + m1 * yi;
    } else if (!steep1 && !steep2) {
        // y = m*x + c for both lines.
        const float m1 = dy1 / dx1;
        const float c1 = y1 - m1 * x1;
        const float m2 = dy2 / dx2;
        const float c2 = y3 - m2 * x3;
        const float dm = m1 - m2;
        if (slope_tol > std::fabs(dm) || dm == 0.0f) {
            *status = std::fabs(c1 - c2) > dist_tol ? 1 : 3;
            return 0;
        }
        const float xi = (c2 - c1) / dm;
        *x = xi;
        *y = c1 + m1 * xi;
    } else if (steep1) {
        // First x = m1*y + c1, second y = m2*x + c2; |m1*m2| < 1.
        const float m1 = dx1 / dy1;
        const float c1 = x1 - m1 * y1;
        const float m2 = dy2 / dx2;
        // Putting x = m1*y + c1 into y = y3 + m2*(x - x3) and solving for y. For the vertical line
        // x = 4 and the line through (0, 1) and (2, 2): m1 = 0, c1 = 4, m2 = 0.5, so yi = (0 - 2 -
        // 1) / -1 = 3.
        const float yi = (m2 * x3 - m2 * c1 - y3) / (m1 * m2 - 1.0f);
        *y = yi;
        *x = c1 + m1 * yi;
    } else {
        // First y = m1*x + c1, second x = m2*y + c2; |m1*m2| < 1.
        const float m1 = dy1 / dx1;
        const float m2 = dx2 / dy2;
        const float c2 = x3 - m2 * y3;
        const float yi = (m1 * x1 - y1 - m1 * c2) / (m1 * m2 - 1.0f);
        *y = yi;
        *x = c2 + m2 * yi;
    }
    *status = 0;
    return 0;
}

int line_intersection(float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                      float y4, float* x, float* y, int* status)
{
    return line_intersection_tol(x1, y1, x2, y2, x3, y3, x4, y4,
                                 contour_common.line_slope_tolerance,
                                 contour_common.line_distance_tolerance, x, y, status);
}

int segment_parabola_intersections(float x1, float y1, float x2, float y2, float x0, float y0,
                                   float s0, float c0, float x2p, float y2p, float s2, float c2,
                                   float* xs, float* ys, int capacity, int* count)
{
    *count = 0;
    // Control point: the meeting point of the two end tangents.
    float cx = 0.0f, cy = 0.0f;
    // The directions go in cosine first, the reverse of this function's own parameter order;
    // exchanging them would mirror the tangents about the diagonal.
    if (intersect_lines_pd(x0, y0, c0, s0, x2p, y2p, c2, s2, &cx, &cy) != 0)
        return 1;

    // Follow the curve beyond both ends in steps of 0.05 (summed in double,
    // kept as float) and test every chord against the segment.
    float t = -3.0f;
    float px = 0.0f, py = 0.0f;
    qbezier_point_v(x0, y0, x2p, y2p, cx, cy, t, &px, &py);
    // t is advanced before the chord's end is computed, and that end becomes the next chord's
    // start, so the chords join without gaps.
    while (!(t > 4.0f)) {
        t = static_cast<float>(static_cast<double>(t) + 0.05);
        float qx = 0.0f, qy = 0.0f;
        qbezier_point_v(x0, y0, x2p, y2p, cx, cy, t, &qx, &qy);
        float ix = 0.0f, iy = 0.0f;
        int code = 0;
        segments_intersect(x1, y1, x2, y2, px, py, qx, qy, 1e-5f, 0.1f, 0.1f, &ix, &iy, &code);
        if (code == 2 && *count < capacity) {
            xs[*count] = ix;
            ys[*count] = iy;
            ++*count;
        }
        px = qx;
        py = qy;
    }
    return 0;
}

namespace {

// Projection of a chain record onto the walking direction.
double project(const chain_record* r, double ux, double uy)
{
    return static_cast<double>(r->x) * ux + static_cast<double>(r->y) * uy;
}

}  // namespace

int chain_position_at_projection(const chain_record* first, const chain_record* last,
                                 int16_t direction, int16_t kind, double a, double b,
                                 double px, double py,
                                 const chain_record** hit, double* distance)
{
    (void)a;  // only the direction of the line matters
    double ux, uy;
    // A nearly axis-parallel line gets an exact unit vector, so projections are plain coordinates
    // and the comparisons with t are free of rounding from cos and sin.
    if (std::fabs(b) < 1e-7) {
        switch (kind) {
        case 1: ux = 1.0; uy = 0.0; break;
        case -1: ux = -1.0; uy = 0.0; break;
        case 2: ux = 0.0; uy = 1.0; break;
        default: ux = 0.0; uy = -1.0; break;
        }
    } else {
        double angle;
        switch (kind) {
        case 1: angle = std::atan(b); break;
        case -1: angle = std::atan(b) + 3.141592654; break;
        // The direction of x = a + b*y towards +y is (b, 1), at a right angle less atan(b); the
        // default case is half a turn further. For b = 1 they are 45 and 225 degrees.
        case 2: angle = 1.570796327 - std::atan(b); break;
        default: angle = 4.712388981 - std::atan(b); break;
        }
        ux = std::cos(angle);
        uy = std::sin(angle);
    }
    const double t = px * ux + py * uy;
    const long count = static_cast<long>(last - first) + 1;  // records first..last
    if (count < 1)
        return 1;

    if (direction == 1) {
        // Forward from the record before the first.
        const chain_record* r = first - 1;
        double u_prev = project(r, ux, uy);
        if (u_prev >= t) {
            *hit = r;
            *distance = 0.0;
            return 0;
        }
        // On entry to each round u_prev < t, so at the first u >= t the divisor is positive. With
        // u_prev = 10, t = 13, u = 14 and a length of 5, the distance back from r is 1 * 5 / 4 =
        // 1.25.
        for (long i = 0; i < count; ++i) {
            r = first + i;
            const double u = project(r, ux, uy);
            if (u >= t) {
                *hit = r;
                *distance = (u - t) * r->length / (u - u_prev);
                return 0;
            }
            u_prev = u;
        }
        return 1;
    }

    // Backward from the last record down to the record before the first.
    double u_next = project(last, ux, uy);
    if (t >= u_next) {
        *hit = last;
        *distance = 0.0;
        return 0;
    }
    // Here u_next stays above t, which again keeps the divisor positive. The loop runs down to
    // index -1 because the first piece starts at the record before first. On failure neither walk
    // writes hit or distance.
    for (long i = count - 2; i >= -1; --i) {
        const chain_record* r = first + i;
        const double u = project(r, ux, uy);
        if (u == t) {
            *hit = r;
            *distance = 0.0;
            return 0;
        }
        if (u < t) {
            const chain_record* next = r + 1;
            *hit = next;
            *distance = (u_next - t) * next->length / (u_next - u);
            return 0;
        }
        u_next = u;
    }
    return 1;
}

int parabola_intersections(float x0, float y0, float s0, float c0, float x2, float y2, float s2,
                           float c2, float u0, float v0, float p0, float q0, float u2, float v2,
                           float p2, float q2, float* xs, float* ys, int capacity, int* count)
{
    *count = 0;
    float cx = 0.0f, cy = 0.0f;
    if (intersect_lines_pd(x0, y0, c0, s0, x2, y2, c2, s2, &cx, &cy) != 0)
        return 1;
    float t = -3.0f;
    float px = 0.0f, py = 0.0f;
    qbezier_point_v(x0, y0, x2, y2, cx, cy, t, &px, &py);
    while (!(t > 4.0f) && *count < capacity) {
        t = static_cast<float>(static_cast<double>(t) + 0.05);
        float qx = 0.0f, qy = 0.0f;
        qbezier_point_v(x0, y0, x2, y2, cx, cy, t, &qx, &qy);
        int found = 0;
        // The result is not checked: when the second curve's tangents are parallel, found stays 0
        // and the outer function returns 0 with no crossings. The shifted pointers and reduced
        // capacity make each call append after the earlier crossings.
        segment_parabola_intersections(px, py, qx, qy, u0, v0, p0, q0, u2, v2, p2, q2,
                                       xs + *count, ys + *count, capacity - *count, &found);
        *count += found;
        px = qx;
        py = qy;
    }
    return 0;
}

int line_intersection_default(float x1, float y1, float x2, float y2, float unused_x,
                              float unused_y, float x3, float y3, float x4, float y4, float* x,
                              float* y, int* status)
{
    // Fixed tolerances keep this result independent of contour_common, unlike line_intersection.
    return line_intersection_tol(x1, y1, x2, y2, x3, y3, x4, y4, 0.00001f, 0.1f, x, y, status);
}
