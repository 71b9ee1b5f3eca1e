// Conic and cubic section fitting of one span of points with given end tangents.
#include "outline/fitting/curve_fitting.h"
#include "outline/geometry/geometry.h"

#include <cmath>

int16_t fit_cubic_apex(int32_t n, const float* x, const float* y, float t0x, float t0y,
                       float t1x, float t1y, float* c1x, float* c1y, float* c2x, float* c2y)
{
    float ax = 0.0f, ay = 0.0f, k = 0.0f;
    if (!chord_tangent_apex(n, x, y, t0x, t0y, t1x, t1y, &ax, &ay, &k))
        return 1;
    bezier_control_points(x[0], y[0], ax - x[0], ay - y[0], k, x[n] - x[0], y[n] - y[0], c1x,
                          c1y, c2x, c2y);
    return 0;
}

void conic_normal_equations(int32_t n, const float* x, const float* y, double* out)
{
    if (n > kFitSampleCapacity)
        n = kFitSampleCapacity;
    double cx = static_cast<double>(x[n]) - x[0];
    double cy = static_cast<double>(y[n]) - y[0];
    // The matrix is symmetric: its upper half is summed, in locals, and copied below (the
    // products and so the sums are the same either way round). Two terms and two sums go
    // side by side in one vector; each lane computes its term and adds it in order exactly
    // as the scalar sum would.
    typedef double Pair __attribute__((vector_size(16)));
    const Pair origin = {x[0], y[0]}, chord_yx = {cy, cx};
    Pair aa_bb = {0.0, 0.0}, ab_bc = {0.0, 0.0}, ac_cc = {0.0, 0.0}, ra_rb = {0.0, 0.0};
    double rc = 0.0;
    for (int i = 0; i < n; ++i) {
        const Pair uv = Pair{x[i], y[i]} - origin;
        const Pair vu = {uv[1], uv[0]};
        // a = cy v - v v, b = cx u - u u
        const Pair ab = chord_yx * vu - vu * vu;
        // cy u and cx v, for c = cy u + cx v - 2 u v and r = cx v - cy u
        const Pair products = chord_yx * uv;
        const double c = products[0] + products[1] - 2.0 * uv[0] * uv[1];
        const double r = products[1] - products[0];
        aa_bb += ab * ab;
        ab_bc += Pair{ab[0], ab[1]} * Pair{ab[1], c};
        ac_cc += Pair{ab[0], c} * Pair{c, c};
        ra_rb += Pair{r, r} * ab;
        rc += r * c;
    }
    const double aa = aa_bb[0], bb = aa_bb[1], ab = ab_bc[0], bc = ab_bc[1];
    const double ac = ac_cc[0], cc = ac_cc[1], ra = ra_rb[0], rb = ra_rb[1];
    out[0] = aa;
    out[1] = ab;
    out[2] = ac;
    out[3] = ab;
    out[4] = bb;
    out[5] = bc;
    out[6] = ac;
    out[7] = bc;
    out[8] = cc;
    out[9] = ra;
    out[10] = rb;
    out[11] = rc;
    out[12] = out[9];
    out[13] = out[10];
    out[14] = out[11];
}

namespace {

enum class ConicFit { OffChord, Fitted, Singular };

// The least-squares conic through the points x[0..n] with fixed ends: apex, weight and
// deviation (written only when Fitted).
ConicFit least_squares_conic(int32_t n, const float* x, const float* y, float* apex_x,
                             float* apex_y, float* weight, float* deviation)
{
    double ne[15];
    conic_normal_equations(n, x, y, ne);
    double cx = static_cast<double>(x[n]) - x[0];
    double cy = static_cast<double>(y[n]) - y[0];
    double l2 = cx * cx + cy * cy;
    if (l2 == 0.0)
        return ConicFit::Singular;  // a closed span has no chord to fit against
    for (int k = 0; k < 12; ++k)
        ne[k] /= l2;
    const double* m = ne;
    const double* v = ne + 9;
    auto det3 = [](double a, double b, double c, double d, double e, double f, double g,
                   double h, double i) {
        return a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    };
    double det = det3(m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8]);
    if (!(std::fabs(det) > 1e-7))
        return ConicFit::Singular;
    double X = det3(v[0], m[1], m[2], v[1], m[4], m[5], v[2], m[7], m[8]) / det;
    double Y = det3(m[0], v[0], m[2], m[3], v[1], m[5], m[6], v[2], m[8]) / det;
    double Z = det3(m[0], m[1], v[0], m[3], m[4], v[1], m[6], m[7], v[2]) / det;
    float e = static_cast<float>(0.5 * (cx - Z * cx - X * cy));
    float f = static_cast<float>(0.5 * (cy + Y * cx + Z * cy));
    if (!projects_inside_segment(e, f, static_cast<float>(cx), static_cast<float>(cy)))
        return ConicFit::OffChord;
    double in = X * Y + 1.0 - Z * Z;
    float s = in > 0.0 ? static_cast<float>(1.0 / std::sqrt(in)) : 1.0f;
    conic_max_deviation(n, x, y, e, f, s, deviation);
    *apex_x = e + x[0];
    *apex_y = f + y[0];
    *weight = s;
    return ConicFit::Fitted;
}

} // namespace

int conic_fit_apex(int32_t n, const float* x, const float* y, float* apex_x, float* apex_y,
                   float* rho, float* deviation)
{
    float w = 0.0f;
    switch (least_squares_conic(n, x, y, apex_x, apex_y, &w, deviation)) {
    case ConicFit::Singular:
        *rho = 0.0f;
        return 1;
    case ConicFit::OffChord:
        return 0;
    case ConicFit::Fitted:
        break;
    }
    *rho = w / (w + 1.0f);
    return 1;
}

namespace {

// Whether the total turn of the section (bezier_total_turn, the sum of the
// angle steps between 101 tangents) is below 0.001 in magnitude. The sum
// steps from the start tangent to the end tangent, so it differs from their
// normalised angle difference by whole turns and rounding (well below 0.001
// over 100 steps): a difference beyond 0.01 decides without the walk.
//
// The section's points are whole numbers. Up to 16384 in magnitude, the end
// tangents' differences and the products below are exact, and two cases need
// neither the walk nor, in the first, the angles:
// - end tangents more than atan(0.012) apart (or at a right angle or more):
//   their angles, however atan2 rounds them, differ by more than 0.01;
// - every leg within 45 degrees of the chord: each tangent of the walk,
//   computed with its rounding, stays within 51 degrees of the chord, so no
//   step nears half a turn and the sum is the angle difference to within
//   1e-4 (100 steps, each off by less than 6e-7, and the sum's own rounding).
//   A difference of 0.002 or more then means a turn of 0.001 or more, one of
//   0.0005 or less a turn below 0.001.
bool section_turns_little(const float* sx, const float* sy)
{
    const bool first_leg = (sx[1] != sx[0] || sy[1] != sy[0]) || (sx[2] != sx[0] || sy[2] != sy[0]);
    const bool last_leg = (sx[3] != sx[2] || sy[3] != sy[2]) || (sx[3] != sx[1] || sy[3] != sy[1]);
    if (first_leg && last_leg) {
        bool small = true;
#pragma GCC unroll 4
        for (int k = 0; k < 4; ++k)
            small = small && std::fabs(sx[k]) <= 16384.0f && std::fabs(sy[k]) <= 16384.0f;
        // The leg from p to q against the direction (cx, cy): its dot product, and the
        // magnitude of its cross product.
        auto dot = [](double px, double py, double qx, double qy, double cx, double cy) {
            return (qx - px) * cx + (qy - py) * cy;
        };
        auto cross = [](double px, double py, double qx, double qy, double cx, double cy) {
            return std::fabs((qx - px) * cy - (qy - py) * cx);
        };
        if (small) {
            // The end tangents as bezier_tangent_angle takes them.
            const bool first_empty = sx[1] == sx[0] && sy[1] == sy[0];
            const bool last_empty = sx[3] == sx[2] && sy[3] == sy[2];
            const int a = first_empty ? 2 : 1, b = last_empty ? 1 : 2;
            const double ex = static_cast<double>(sx[3]) - sx[b];
            const double ey = static_cast<double>(sy[3]) - sy[b];
            const double d = dot(sx[0], sy[0], sx[a], sy[a], ex, ey);
            if (!(d > 0.0) || cross(sx[0], sy[0], sx[a], sy[a], ex, ey) > 0.012 * d)
                return false;
        }
        float start = 0.0f, end = 0.0f;
        bezier_tangent_angle(sx, sy, 1, 0.0f, &start);
        bezier_tangent_angle(sx, sy, 1, 1.0f, &end);
        const float difference = std::fabs(angle_diff_f(end, start));
        if (difference > 0.01f)
            return false;
        if (small) {
            const double cx = static_cast<double>(sx[3]) - sx[0];
            const double cy = static_cast<double>(sy[3]) - sy[0];
            bool near_chord = true;
            for (int k = 0; k < 3; ++k)
                near_chord = near_chord && dot(sx[k], sy[k], sx[k + 1], sy[k + 1], cx, cy) >
                                               cross(sx[k], sy[k], sx[k + 1], sy[k + 1], cx, cy);
            if (near_chord && difference >= 0.002f)
                return false;
            if (near_chord && difference <= 0.0005f)
                return true;
        }
    }
    float turn = 0.0f;
    bezier_total_turn(sx, sy, 1, &turn);
    return std::fabs(turn) < 0.001f;
}

} // namespace

void fit_conic_section(int32_t n, const float* x, const float* y, float* cx, float* cy,
                       float* rho, float* deviation, float tolerance)
{
    if (n < 2) {
        *deviation = 99.0f;
        return;
    }
    float ax = 0.0f, ay = 0.0f, w = 0.0f, d = 0.0f;
    switch (least_squares_conic(n - 1, x, y, &ax, &ay, &w, &d)) {
    case ConicFit::Singular:
        *deviation = 99.0f;
        return;
    case ConicFit::OffChord:
        *rho = 0.0f;
        return;
    case ConicFit::Fitted:
        break;
    }
    *deviation = d;
    if (d <= tolerance) {
        *cx = ax;
        *cy = ay;
        *rho = w / (w + 1.0f);
    }
}

void fit_cubic_conic(int32_t mode, int32_t n, const float* x, const float* y, float t0x,
                     float t0y, float t1x, float t1y, float* c1x, float* c1y, float* c2x,
                     float* c2y, float limit, float scale, float* deviation, float stored[8])
{
    float ax = x[0], ay = y[0], rho = 0.0f, d = 0.0f;
    bool fitted = false;
    if (mode == 1) {
        // A singular least-squares system (rho 0) falls back to the tangent apex, like a
        // conic whose apex does not project onto the chord.
        fitted = conic_fit_apex(n, x, y, &ax, &ay, &rho, &d) != 0 && rho > 0.0f;
    }
    if (!fitted) {
        ax = x[0];
        ay = y[0];
        rho = 0.0f;
        d = 0.0f;
        conic_fit_section(n, x, y, t0x, t0y, t1x, t1y, &ax, &ay, &rho, &d);
    }
    if (rho <= 0.0f)
        d = -1.0f;
    else if (rho > 0.75f)
        d = limit + 1.0f;
    *deviation = d;
    if (d > limit)
        return;
    bezier_control_points(x[0], y[0], ax - x[0], ay - y[0], rho, x[n] - x[0], y[n] - y[0], c1x,
                          c1y, c2x, c2y);
    // Check the section as it will be stored: scaled and rounded to whole units.
    float p[8] = {x[0] * scale, *c1x * scale, *c2x * scale, x[n] * scale,
                  y[0] * scale, *c1y * scale, *c2y * scale, y[n] * scale};
    // A rounded float is a whole number that a float holds: the conversion loses nothing.
    float* sx = stored;
    float* sy = stored + 4;
#pragma GCC unroll 4
    for (int k = 0; k < 4; ++k) {
        sx[k] = static_cast<float>(anint_f32(&p[k]));
        sy[k] = static_cast<float>(anint_f32(&p[4 + k]));
    }
    float l1, u1x, u1y, lc, ucx, ucy, l2, u2x, u2y;
    unit_vector_2(sx[0], sy[0], sx[1], sy[1], &l1, &u1x, &u1y);
    unit_vector_2(sx[0], sy[0], sx[3], sy[3], &lc, &ucx, &ucy);
    unit_vector_2(sx[0], sy[0], sx[2], sy[2], &l2, &u2x, &u2y);
    if (std::fabs(u1x * ucy - u1y * ucx) < 0.001f && std::fabs(u2x * ucy - u2y * ucx) < 0.001f)
        *deviation = -1.0f;
    if (section_turns_little(sx, sy))
        *deviation = -1.0f;
}
