/*
 * Computes unit tangents for runs of curve points and reshapes a point into a tangent point. The
 * two closed-run entries differ only in how they supply a chord's weight and direction; both pass
 * a callback to one cyclic elimination that works in the caller's arrays. Open runs go through
 * spline_moments, whose moments in tx and ty are turned into tangents in place before the ends are
 * fitted to their neighbours. Point i sits in element i - 1, except in curve_section_tangents,
 * which takes indices from 0 and shifts them.
 */
#include "outline/geometry/spline_tangents.h"

#include <cmath>

#include "outline/geometry/angle_tangent_conic.h"
#include "outline/geometry/curve_run_tangents.h"
#include "outline/geometry/conic_kernels.h"
#include "outline/geometry/groups_of_four.h"
#include "outline/geometry/outline_math.h"

namespace {

// The cyclic solve of closed_run_tangents; chord(i, &h, &cx, &cy) gives the
// weight and unit chord of the chord from point i to point i + 1.
template <class Chord>
int solve_closed_run(int first, int last, float* tx, float* ty, float* diag, float* fill,
                     Chord chord)
{
    // Both exits of the solve end here. The solve leaves point last without a tangent, so it is
    // copied from first before the lengths are divided out, which makes the two equal.
    auto finish = [&]() {
        tx[last - 1] = tx[first - 1];
        ty[last - 1] = ty[first - 1];
#if defined(__SSE2__)
        // Four at a time: every lane does the scalar operations, its square
        // root and divisions rounded as the scalar ones.
        if (last - first >= 3) {
            // The guard above leaves at least four points, enough for one full group; shorter runs
            // take the scalar loop.
            const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f);
            store_in_groups_of_four(first - 1, last - 1, tx, ty,
                                    [&](int k, __m128& rx, __m128& ry) {
                const __m128 px = _mm_loadu_ps(tx + k), py = _mm_loadu_ps(ty + k);
                const __m128 l =
                    _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(px, px), _mm_mul_ps(py, py)));
                // Lanes of zero length divide by zero below, and this mask replaces their result
                // with (1, 0), as the scalar branch does.
                const __m128 ok = _mm_cmpgt_ps(l, zero);
                rx = _mm_or_ps(_mm_and_ps(ok, _mm_div_ps(px, l)), _mm_andnot_ps(ok, one));
                ry = _mm_and_ps(ok, _mm_div_ps(py, l));
            });
            return 0;
        }
#endif
        for (int i = first; i <= last; ++i) {
            float l = std::sqrt(tx[i - 1] * tx[i - 1] + ty[i - 1] * ty[i - 1]);
            if (l > 0) {
                tx[i - 1] /= l;
                ty[i - 1] /= l;
            } else {
                tx[i - 1] = 1;
                ty[i - 1] = 0;
            }
        }
        return 0;
    };

    if (last - first < 1)
        return 0;
    if (last - first == 1) {
        // Two coincident points: only the one chord gives a direction.
        float h, cx, cy;
        chord(first, &h, &cx, &cy);
        tx[first - 1] = cx;
        ty[first - 1] = cy;
        return finish();
    }

    // Last row (point last - 1): its own diagonal and right side.
    float h_a, ca_x, ca_y, h_b, cb_x, cb_y;
    chord(last - 2, &h_a, &ca_x, &ca_y);
    chord(last - 1, &h_b, &cb_x, &cb_y);
    // Each row couples a point to its two neighbours: h_before T_before + 2 (h_before + h_after) T
    // + h_after T_after = 3 (h_before u_before + h_after u_after), with u the unit chords.
    float diag_last = 2 * (h_a + h_b);
    float rhs_x = 3 * (h_a * ca_x + h_b * cb_x);
    float rhs_y = 3 * (h_a * ca_y + h_b * cb_y);
    // Running coefficient of the last row on the next unknown to eliminate:
    // it starts with the wrap-around term on point first.
    float g = h_b;

    // Forward elimination over the rows first .. last - 2. Row i reads
    // T_i + f_i T_(i+1) + z_i T_(last-1) = t_i.
    float h_p = h_b;  // the chord before point first
    // 3 h u of the chord before the row, carried from the row before.
    float q_px = 3 * h_b * cb_x, q_py = 3 * h_b * cb_y;
    // There is no row before the first one, so f_p and t_p are 0; z_p = -1 makes z_i = h_p * o,
    // the coupling of point first to its cyclic predecessor last - 1.
    float f_p = 0, z_p = -1, t_px = 0, t_py = 0;
    float k = 0;
    for (int i = first; i <= last - 2; ++i) {
        float h_i, ci_x, ci_y;
        chord(i, &h_i, &ci_x, &ci_y);
        // The weights are positive and f_p stays below 1/2, so this pivot cannot reach zero. With
        // all weights 1 the factors f_i run 1/4, then 1 / 3.75 = 0.267.
        float o = 1.0f / (2 * (h_i + h_p) - f_p * h_p);
        float f_i = h_i * o;
        float z_i = h_p * (-z_p * o);
        const float q_ix = 3 * h_i * ci_x, q_iy = 3 * h_i * ci_y;
        float t_ix = (q_px + q_ix - t_px * h_p) * o;
        float t_iy = (q_py + q_iy - t_py * h_p) * o;
        diag[i - 1] = f_i;
        fill[i - 1] = z_i;
        tx[i - 1] = t_ix;
        ty[i - 1] = t_iy;
        // Substituting row i into the last row moves its coefficient on to the next unknown, with
        // the sign changed. The final row is held back, because the last row also has its own term
        // h_a on point last - 2.
        if (i < last - 2) {
            // Remove this row's unknown from the last row.
            rhs_x -= g * t_ix;
            rhs_y -= g * t_iy;
            diag_last -= g * z_i;
            g = -g * f_i;
        } else {
            k = g + h_a;
        }
        h_p = h_i;
        q_px = q_ix;
        q_py = q_iy;
        f_p = f_i;
        z_p = z_i;
        t_px = t_ix;
        t_py = t_iy;
    }

    // The last unknown, then back substitution.
    int m = last - 2;
    // In row last - 2 the next point and the wrap-around point are both last - 1, so its two
    // factors act on one unknown and are added.
    float den = diag_last - k * (diag[m - 1] + fill[m - 1]);
    float tl_x = (rhs_x - k * tx[m - 1]) / den;
    float tl_y = (rhs_y - k * ty[m - 1]) / den;
    tx[last - 2] = tl_x;
    ty[last - 2] = tl_y;
    // Runs downwards because each row needs the finished value of the point after it; for i = last
    // - 2 that is the value just stored.
    for (int i = last - 2; i >= first; --i) {
        tx[i - 1] -= diag[i - 1] * tx[i] + fill[i - 1] * tl_x;
        ty[i - 1] -= diag[i - 1] * ty[i] + fill[i - 1] * tl_y;
    }
    return finish();
}

}  // namespace

int closed_run_tangents(int first, int last, const float* x, const float* y, float* tx,
                        float* ty, float* diag, float* fill)
{
    // Point i (1-based) is element i - 1.
    auto chord = [&](int i, float* h, float* cx, float* cy) {
        // The weight is the inverse length, so a chord of length 4 weighs 0.25. At 0.1 and below
        // it is fixed at 1, which keeps nearly coincident points from dominating the equations.
        float l;
        unit_vector(x[i - 1], y[i - 1], x[i], y[i], &l, cx, cy);
        *h = l > 0.1f ? 1.0f / l : 1.0f;
    };
    return solve_closed_run(first, last, tx, ty, diag, fill, chord);
}

int closed_run_tangents_on_chords(int first, int last, const float* chord_x,
                                  const float* chord_y, const float* chord_len, float* tx,
                                  float* ty, float* diag, float* fill)
{
    // A stored chord of length 0.1 or more is the one unit_vector makes (the
    // same difference, square root and divisions); a shorter one counts as
    // (1, 0) there, with weight 1 either way.
    auto chord = [&](int i, float* h, float* cx, float* cy) {
        const float l = chord_len[i - 1];
        if (l < 0.1f) {
            *h = 1.0f;
            *cx = 1;
            *cy = 0;
            return;
        }
        *h = l > 0.1f ? 1.0f / l : 1.0f;
        *cx = chord_x[i - 1];
        *cy = chord_y[i - 1];
    };
    return solve_closed_run(first, last, tx, ty, diag, fill, chord);
}

void curve_section_tangents(int from, int to, int first, int last, const int16_t* labels,
                            const float* x, const float* y, float* tx, float* ty, float* diag,
                            float* ux, float* uy, float* len)
{
    section_tangents(from + 1, to + 1, first + 1, last + 1, labels, x, y, tx, ty, diag, ux, uy,
                     len);
}

namespace {

// Leaving a zero vector alone avoids a division by zero that would put NaN into the tangents.
void normalise_or_keep(float& vx, float& vy)
{
    const float l = std::sqrt(vx * vx + vy * vy);
    if (l > 0.f) {
        vx /= l;
        vy /= l;
    }
}

} // namespace

int spline_tangents_from_moments(int first, int last, const float* x, const float* y, float* tx,
                                 float* ty)
{
    if (first < 1 || last - first < 1)
        return 0;
    for (int i = first; i < last; ++i) {
        const float dx = x[i] - x[i - 1], dy = y[i] - y[i - 1];
        // This is the squared chord length over 6. The derivative is used multiplied by the chord
        // length, which the normalising removes again; with zero moments a chord (3, 4) gives the
        // tangent (0.6, 0.8).
        const float w = (dx * dx + dy * dy) / 6.f;
        // Moments are copied before the tangent overwrites them. The loop must run forwards: the
        // element of point i + 1 still holds a moment when this segment reads it.
        const float mx0 = tx[i - 1], my0 = ty[i - 1];
        const float mx1 = tx[i], my1 = ty[i];
        float sx = dx - (mx1 + 2.f * mx0) * w, sy = dy - (my1 + 2.f * my0) * w;
        normalise_or_keep(sx, sy);
        tx[i - 1] = sx;
        ty[i - 1] = sy;
        // The end derivative needs the moment at the segment's start, which by now survives only
        // in mx0 and my0.
        if (i == last - 1) {
            float ex = dx + (2.f * mx1 + mx0) * w, ey = dy + (2.f * my1 + my0) * w;
            normalise_or_keep(ex, ey);
            tx[i] = ex;
            ty[i] = ey;
        }
    }
    return 0;
}

int run_tangents(int first, int last, const int16_t* labels, const float* x, const float* y,
                 float* tx, float* ty, float* work, int start_label, int curve_label,
                 int tangent_label, int contour_start, int count)
{
    if (first < 1 || last > count || last - first <= 1)
        return 0;
    // Zero moments at both ends are the natural end condition, so they are set before the inner
    // moments are solved.
    tx[first - 1] = ty[first - 1] = 0.f;
    tx[last - 1] = ty[last - 1] = 0.f;
    spline_moments(first, last, x, y, tx, ty, work);
    spline_tangents_from_moments(first, last, x, y, tx, ty);

    const float cdx = x[last - 1] - x[first - 1], cdy = y[last - 1] - y[first - 1];
    // The comparison is on squares, 100 standing for a distance of 10. If the two end tangents are
    // exactly opposite, their sum is zero and stays (0, 0).
    if (labels[last - 1] == curve_label && cdx * cdx + cdy * cdy <= 100.f) {
        float sx = tx[first - 1] + tx[last - 1], sy = ty[first - 1] + ty[last - 1];
        normalise_or_keep(sx, sy);
        tx[first - 1] = tx[last - 1] = sx;
        ty[first - 1] = ty[last - 1] = sy;
    } else {
        auto chord = [&](int a, int b, float& ux, float& uy) {
            float l, cx, cy;
            unit_vector(x[a - 1], y[a - 1], x[b - 1], y[b - 1], &l, &cx, &cy);
            ux = cx;
            uy = cy;
        };
        if (labels[first - 1] == tangent_label && first > 1)
            chord(first - 1, first, tx[first - 1], ty[first - 1]);
        if (labels[last - 1] == tangent_label) {
            // labels[last] belongs to point last + 1, so the test against count must come first to
            // keep the read inside the array.
            const bool ends = last == count || labels[last] <= start_label;
            const int next = ends ? contour_start + 1 : last + 1;
            if (next >= 1 && next <= count && next != last)
                chord(last, next, tx[last - 1], ty[last - 1]);
        }
    }
    // The length check at the top makes last at least 3, so the index cannot go negative.
    // segment_tangent_lengths reads this same pair for a point labelled 13.
    work[last - 3] = tx[last - 1];
    work[last - 2] = ty[last - 1];
    return 0;
}

void make_tangent_point(int16_t* labels, float* x, float* y, int k, int first, int last,
                        int* status)
{
    *status = 0;
    if (k == first)
        k = last;
    int prev = k - 1, next = k + 1;
    // The neighbours are taken across the joint: with first = 1 and last = 5, point 5 lies between
    // 4 and 2.
    if (k == last) {
        next = first + 1;
        prev = last - 1;
    }
    if (prev < first || next > last || prev == k || next == k) {
        *status = 1;
        return;
    }
    auto L = [&](int i) { return labels[i - 1]; };
    const bool anchor = L(k) == 13 || L(k) == 15;
    const bool prev_curve = L(prev) == 14, next_curve = L(next) == 14;
    if (!anchor || (!prev_curve && !next_curve)) {
        *status = 1;
        return;
    }
    const float kx = x[k - 1], ky = y[k - 1];
    const float ix = kx - x[prev - 1], iy = ky - y[prev - 1];
    const float ox = x[next - 1] - kx, oy = y[next - 1] - ky;
    const float l1 = std::sqrt(ix * ix + iy * iy), l2 = std::sqrt(ox * ox + oy * oy);
    if (l1 < 1.0f || l2 < 1.0f)
        return;
    const float a1 = std::atan2(iy, ix), a2 = std::atan2(oy, ox);
    float a, ux, uy;
    if (prev_curve && next_curve) {
        // Adding unit vectors weighs both directions equally, whatever the leg lengths. Incoming
        // (1, 0) and outgoing (0, 1) give the tangent (0.707, 0.707).
        const float sx = std::cos(a1) + std::cos(a2), sy = std::sin(a1) + std::sin(a2);
        if (std::sqrt(sx * sx + sy * sy) < 0.001f) {
            ux = 0.0f;
            uy = 1.0f;
        } else {
            const float s = std::sqrt(sx * sx + sy * sy);
            ux = sx / s;
            uy = sy / s;
        }
        a = std::atan2(uy, ux);
    } else {
        // With one curve neighbour the tangent follows the leg on the other side, and that other
        // neighbour stays where it is.
        a = prev_curve ? a2 : a1;
        ux = std::cos(a);
        uy = std::sin(a);
    }
    // This is the first write to the arrays, so the returns above leave the contour unchanged.
    labels[k - 1] = 15;
    if (prev_curve) {
        // The cosine shortens the leg to its projection. With k at the origin, a neighbour at
        // (-10, 0) and a tangent at 45 degrees, the neighbour moves to (-5, -5).
        const float c = std::cos(angle_diff_f(a1, a));
        x[prev - 1] = kx - l1 * c * ux;
        y[prev - 1] = ky - l1 * c * uy;
    }
    if (next_curve) {
        const float c = std::cos(angle_diff_f(a2, a));
        x[next - 1] = kx + l2 * c * ux;
        y[next - 1] = ky + l2 * c * uy;
    }
}
