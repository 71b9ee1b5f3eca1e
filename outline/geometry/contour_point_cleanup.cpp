// Clean-up of digitised contour points.
#include "outline/geometry/contour_point_cleanup.h"

#include "outline/geometry/line_primitives.h"
#include "outline/geometry/geometry.h"
#include "outline/geometry/contour_header.h"
#include "outline/geometry/contouring_settings.h"
#include "outline/geometry/curve_run_tangents.h"
#include "outline/geometry/outline_math.h"

#include <cmath>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tov {

namespace {

void delete_point(int &count, int16_t *labels, float *x, float *y, int j) {
    for (int m = j; m < count; ++m) {
        labels[m - 1] = labels[m];
        x[m - 1] = x[m];
        y[m - 1] = y[m];
    }
    --count;
}

// Whether point j lies within 0.2 of the line from i to k and between them.
// Inlined: drop_points_on_lines asks it for nearly every corner of a result.
__attribute__((always_inline)) inline bool on_line(const float *x, const float *y, int j, int i, int k) {
    const float dx = x[k - 1] - x[i - 1], dy = y[k - 1] - y[i - 1];
    const float l2 = dx * dx + dy * dy;
    if (l2 < 1e-6f) return false;
    const float l = std::sqrt(l2);
    const float ux = dx / l, uy = dy / l;
    const float d = ux * (y[j - 1] - y[i - 1]) - uy * (x[j - 1] - x[i - 1]);
    if (std::fabs(d) > 0.2f) return false;
    const float t = (x[j - 1] - x[i - 1]) * ux + (y[j - 1] - y[i - 1]) * uy;
    return t >= 0.f && t <= l;
}

// Whether point j lies off the line through points a and b (its neighbours)
// and some point of the outline besides j, a, b and c (a contour start's
// closing point; 0 for none) lies exactly on it: another contour touching it
// there, or its own contour passing through it again. Dropping such a point
// moves its side off the touch, up to 0.2 across the other pass. (A point on
// a neighbour is no such touch; one right on the line leaves the touch
// where it is.)
bool passed_again(int count, const float *x, const float *y, int j, int a, int b, int c) {
    const float px = x[j - 1], py = y[j - 1];
    if ((x[a - 1] == px && y[a - 1] == py) || (x[b - 1] == px && y[b - 1] == py)) return false;
    const double ax = x[a - 1], ay = y[a - 1];
    const double side = (x[b - 1] - ax) * (py - ay) - (y[b - 1] - ay) * (px - ax);
    if (side == 0.0) return false;
    for (int m = 1; m <= count; ++m) {
        if (m == j || m == a || m == b || m == c) continue;
        if (x[m - 1] == px && y[m - 1] == py) return true;
    }
    return false;
}

// The first j from j on (while j + 1 <= count) whose point is no curve point and is followed
// by a corner or tangent point: the points drop_points_on_lines looks at. Eight at a time
// where the vector unit allows.
int next_point_before_corner(const int16_t *labels, int j, int count) {
#if defined(__SSE2__)
    const __m128i curve = _mm_set1_epi16(14), corner = _mm_set1_epi16(13),
                  tangent = _mm_set1_epi16(15);
    for (; j + 8 <= count; j += 8) {
        // Points j .. j + 7 and those after them.
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i *>(labels + j - 1));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i *>(labels + j));
        const __m128i wanted =
            _mm_andnot_si128(_mm_cmpeq_epi16(here, curve),
                             _mm_or_si128(_mm_cmpeq_epi16(next, corner),
                                          _mm_cmpeq_epi16(next, tangent)));
        const int found = _mm_movemask_epi8(wanted);
        if (found != 0) return j + __builtin_ctz(static_cast<unsigned>(found)) / 2;
    }
#endif
    while (j + 1 <= count &&
           (labels[j - 1] == 14 || (labels[j] != 13 && labels[j] != 15)))
        ++j;
    return j;
}

} // namespace

int drop_points_on_lines(int &count, int16_t *labels, float *x, float *y) {
    int j = 1;
    // Every round deletes a point or advances j.
    while (j + 1 <= count) {
        // The points passed over here would each only advance j.
        j = next_point_before_corner(labels, j, count);
        if (j + 1 > count) break;
        // Point j is no curve point and point i a corner or tangent point (as the scan
        // stops only there).
        const int i = j + 1;
        const int lj = labels[j - 1], li = labels[i - 1];
        if (lj == 13 || lj == 15) {
            const int k = j - 1;
            if (k >= 1 && labels[k - 1] != 14 && on_line(x, y, j, i, k) &&
                !passed_again(count, x, y, j, i, k, 0)) {
                delete_point(count, labels, x, y, j);
                continue;
            }
            j = i;
            continue;
        }
        if (lj == 12) {
            int last = j + 1;
            last = next_contour_start(labels, last, count); // labels[last] is point last+1
            int k = last;
            if (labels[k - 1] == 13) {
                k = k - 1;
                const bool k_ok = !(i < k) || labels[k - 1] == 13 || labels[k - 1] == 15;
                if (i < k && k_ok && on_line(x, y, j, i, k) &&
                    !passed_again(count, x, y, j, i, k, last)) {
                    if (li == 13) {
                        delete_point(count, labels, x, y, j);
                        labels[j - 1] = 12;
                        const int closing = last - 1; // moved down by the deletion
                        x[closing - 1] = x[j - 1];
                        y[closing - 1] = y[j - 1];
                        labels[closing - 1] = 13;
                    } else {
                        x[j - 1] = x[k - 1];
                        y[j - 1] = y[k - 1];
                        delete_point(count, labels, x, y, last);
                    }
                    continue;
                }
            }
        }
        j = i;
    }
    return 0;
}

int append_rounded_point(int capacity, int &count, int16_t *labels, float *xs, float *ys,
                         int label, float x, float y, int &rx, int &ry, int &status) {
    status = 0;
    ++count;
    if (count > capacity) {
        status = 1;
        return 0;
    }
    rx = nint_f32(x);
    ry = nint_f32(y);
    labels[count - 1] = static_cast<int16_t>(label);
    xs[count - 1] = static_cast<float>(rx);
    ys[count - 1] = static_cast<float>(ry);
    return 0;
}

} // namespace tov

// Coincident points and curve ends of offset contours (declared in contouring.h).

namespace {

bool is_curve_point(int16_t l)
{
    return l == 14 || l == 10014;
}

// How close (units, along each axis) a curve point next to a merged pair of
// points keeps that pair from being rounded to whole units.
constexpr float kShortCurveEnd = 10.0f;

} // namespace

void remove_coincident_points(int* first, int* last, int* count, float* x, float* y,
                              int16_t* labels, float* work_a, float* work_b, float* work_c,
                              float corner_tolerance, float other_tolerance)
{
    const int f = *first;
    if (*last < f)
        return;
#if defined(__SSE2__)
    // The largest tolerance a merge tests the distances against (one that
    // compares as nothing is left out: no distance lies below it).
    float largest = 1.0f;
    if (corner_tolerance > largest)
        largest = corner_tolerance;
    if (other_tolerance > largest)
        largest = other_tolerance;
    const __m128 widest = _mm_set1_ps(largest);
#endif
    // Every pass that changes something deletes a point, so there are at most as many passes
    // as points.
    for (int pass = 0; pass <= *last - f + 1; ++pass) {
        if (*last - f < 2)
            break;
        chord_vectors(f, *last, f, *last, labels, x, y, work_a, work_b, work_c);
        work_a[*last - 1] = work_a[f - 1];
        work_b[*last - 1] = work_b[f - 1];
        work_c[*last - 1] = work_c[f - 1];
        bool deleted = false;
        for (int i = f + 1; i <= *last && *last - f >= 2; ++i) {
#if defined(__SSE2__)
            if (i + 4 <= *last) {
                // Points i .. i + 3 and the ones after them: a point merges only where
                // both its distances lie below a tolerance, so the points up to the first
                // that lies below the largest along both axes are passed over.
                const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
                const __m128 dx = _mm_and_ps(
                    _mm_sub_ps(_mm_loadu_ps(x + i - 1), _mm_loadu_ps(x + i)), magnitude);
                const __m128 dy = _mm_and_ps(
                    _mm_sub_ps(_mm_loadu_ps(y + i - 1), _mm_loadu_ps(y + i)), magnitude);
                const __m128 near = _mm_and_ps(_mm_cmplt_ps(dx, widest), _mm_cmplt_ps(dy, widest));
                const int lanes = _mm_movemask_ps(near);
                if (lanes == 0) {
                    i += 3;
                    continue;
                }
                i += __builtin_ctz(static_cast<unsigned>(lanes));
            }
#endif
            const int j = (i == *last) ? f + 1 : i + 1;
            const float dx = std::fabs(x[i - 1] - x[j - 1]), dy = std::fabs(y[i - 1] - y[j - 1]);
            const int16_t li = labels[i - 1], lj = labels[j - 1];
            bool merge = false;
            if (dx < 1.0f && dy < 1.0f) {
                const bool same = (li == 15 && lj == 15) || (is_curve_point(li) && is_curve_point(lj));
                labels[i - 1] = same ? 14 : 13;
                // The merged point is rounded to whole units, but where a curve point
                // lies a few units before it or after its partner (a hairline curve
                // ending by its corner): half a unit would turn the short chord to it,
                // and with it the tangent that bends the long curve piece beyond by
                // many units. It stays where it is then.
                const int before = (i == f + 1) ? *last : i - 1;
                const int after = (j == *last) ? f + 1 : j + 1;
                const auto curve_near = [&](int p, int q) {
                    return is_curve_point(labels[p - 1]) &&
                           std::fabs(x[p - 1] - x[q - 1]) < kShortCurveEnd &&
                           std::fabs(y[p - 1] - y[q - 1]) < kShortCurveEnd;
                };
                if (!curve_near(before, i) && !curve_near(after, j)) {
                    x[i - 1] = static_cast<float>(nint_f32(x[i - 1]));
                    y[i - 1] = static_cast<float>(nint_f32(y[i - 1]));
                }
                merge = true;
            } else if (li == lj) {
                const int k = (i == f + 1) ? *last : i - 1;  // the chord before i
                if (li == 13) {
                    if (dx < corner_tolerance && dy < corner_tolerance) {
                        const float c1 = work_a[k - 1] * work_b[i - 1] - work_b[k - 1] * work_a[i - 1];
                        const float c2 = work_a[i - 1] * work_b[j - 1] - work_b[i - 1] * work_a[j - 1];
                        if (!((c1 > 0.0f && c2 > 0.0f) || (c1 < 0.0f && c2 < 0.0f))) {
                            x[i - 1] = 0.5f * (x[i - 1] + x[j - 1]);
                            y[i - 1] = 0.5f * (y[i - 1] + y[j - 1]);
                            merge = true;
                        }
                    }
                } else if (dx < other_tolerance && dy < other_tolerance) {
                    const float dot = work_a[k - 1] * work_a[j - 1] + work_b[k - 1] * work_b[j - 1];
                    if (dot < 0.8661f) {
                        x[i - 1] = 0.5f * (x[i - 1] + x[j - 1]);
                        y[i - 1] = 0.5f * (y[i - 1] + y[j - 1]);
                        if (li == 15)
                            labels[i - 1] = 14;
                        merge = true;
                    }
                }
            }
            if (!merge)
                continue;
            // Delete j; the chord arrays move with the points.
            delete_points_xy6(j - 1, 1, x, y, work_a, work_b, work_c, labels, count);
            --*last;
            deleted = true;
            if (j < i)
                --i;
        }
        x[f - 1] = x[*last - 1];
        y[f - 1] = y[*last - 1];
        if (!deleted)
            break;
    }
    if (*last - f <= 1) {
        delete_points_xy(f - 1, *last - f + 1, x, y, labels, count);
        *last = f - 1;
    }
}

namespace {

// The curve run s..e (a corner at each end) read with point skip left out:
// skip is the point after s or before e, at the end of a chord too short to
// give the curve a direction there (its corner is rounded to whole units by
// the merge of the offset's corner points). Gives the point at the fraction t
// of the run's first section (skip after s) or of its last one (skip before
// e). false where the run keeps no curve point without skip or does not end
// at corners.
bool point_on_run_without(int s, int e, int skip, int first, int last, const int16_t* labels,
                          const float* x, const float* y, float t, float* px, float* py)
{
    const auto corner = [&](int p) {
        const int16_t l = labels[p - 1];
        return l == 13 || (l == 12 && p == first && labels[last - 1] == 13);
    };
    if (e - s < 3 || !corner(s) || !corner(e))
        return false;
    static thread_local std::vector<int16_t> rl;
    static thread_local std::vector<float> rx, ry, rtx, rty, rw, rux, ruy, rlen;
    rl.clear();
    rx.clear();
    ry.clear();
    for (int p = s; p <= e; ++p) {
        if (p == skip)
            continue;
        rl.push_back(p == s || p == e ? 13 : labels[p - 1]);
        rx.push_back(x[p - 1]);
        ry.push_back(y[p - 1]);
    }
    const int m = static_cast<int>(rl.size());
    for (auto* v : {&rtx, &rty, &rw, &rux, &ruy, &rlen})
        v->assign(static_cast<std::size_t>(m), 0.0f);
    section_tangents(1, m, 1, m, rl.data(), rx.data(), ry.data(), rtx.data(), rty.data(),
                     rw.data(), rux.data(), ruy.data(), rlen.data());
    const int i = skip == s + 1 ? 1 : m - 1;
    float sn = 0, cs = 0;
    point_on_section(i, 1, m, &t, rl.data(), rx.data(), ry.data(), rtx.data(), rty.data(),
                     rw.data(), rux.data(), ruy.data(), rlen.data(), px, py, &sn, &cs);
    return std::isfinite(*px) && std::isfinite(*py);
}

} // namespace

int relax_curve_ends(int first, int last, int16_t* labels, float* x, float* y, float* tx,
                     float* ty, float* w, float* ux, float* uy, float* len, float threshold)
{
    int s = first;
    while (s < last) {
        int e = s + 1;
        while (e < last && (labels[e - 1] == 14 || labels[e - 1] == 10014))
            ++e;
        // A run whose end chords are both at least the threshold long moves
        // no point, and its tangents are read neither by the other runs (each
        // makes those it reads; the end of a run that closes on its start
        // takes the first point's tangent, but a corner there is read from its
        // corner slots) nor after the relaxation: its solve is left out. The
        // lengths are those the solve stores (store_chord).
        const auto chord_length = [&](int p) {
            const float dx = x[p] - x[p - 1], dy = y[p] - y[p - 1];
            return std::sqrt(dx * dx + dy * dy);
        };
        if (e - s >= 2 && (chord_length(s) < threshold || chord_length(e - 1) < threshold)) {
            section_tangents(s, e, first, last, labels, x, y, tx, ty, w, ux, uy, len);
            bool spread_start = false;
            float sx = 0, sy = 0, sn, cs;
            const float tiny = contour_common.corner_merge_distance;
            // A point a few units from its corner (within kShortCurveEnd) moves by
            // at most the threshold: the arc of the piece it moves along bends with
            // the short chord (the tangent at the point follows it), and a point
            // carried a third of a long piece (a hairline curve a thousand units
            // long ending a few units from its corner) would redraw the curve by
            // many units, where the curve read through it leaves the arc it came
            // from.
            if (len[s - 1] < threshold) {
                float t = 0.3f;
                if (!(len[s - 1] < tiny &&
                      point_on_run_without(s, e, s + 1, first, last, labels, x, y, t, &sx, &sy))) {
                    if (len[s - 1] < kShortCurveEnd && 0.3f * len[s] > threshold)
                        t = threshold / len[s];
                    point_on_section(s + 1, first, last, &t, labels, x, y, tx, ty, w, ux, uy,
                                     len, &sx, &sy, &sn, &cs);
                }
                spread_start = true;
            }
            if (len[e - 2] < threshold) {
                float t = 0.7f, ex, ey;
                if (!(len[e - 2] < tiny &&
                      point_on_run_without(s, e, e - 1, first, last, labels, x, y, t, &ex, &ey))) {
                    if (len[e - 2] < kShortCurveEnd && 0.3f * len[e - 3] > threshold)
                        t = 1.0f - threshold / len[e - 3];
                    point_on_section(e - 2, first, last, &t, labels, x, y, tx, ty, w, ux, uy,
                                     len, &ex, &ey, &sn, &cs);
                }
                x[e - 2] = ex;
                y[e - 2] = ey;
            }
            if (spread_start) {
                x[s] = sx;
                y[s] = sy;
            }
        }
        s = e;
    }
    return 0;
}

void remove_coincident_points_contours(int16_t* labels, float* x, float* y, int* count,
                                       float* work_a, float* work_b, float* work_c,
                                       int max_contours, int* starts, int* status)
{
    // The status of the start listing, without the list (the contours are
    // walked by their labels below).
    (void)starts;
    int found = 0;
    for (int i = 0; i < *count; ++i)
        found += labels[i] == 12;
    *status = *count <= 0 || found == 0 ? 2 : found > max_contours ? 1 : 0;
    if (*status != 0)
        return;
    int after = 0;
    // Every round moves past a contour or deletes one.
    while (after < *count) {
        int first = after, last = 0;
        next_contour_range(after, *count, labels, &first, &last);
        if (first <= after)
            break;
        if (last - first > 3) {
            int f = first;
            remove_coincident_points(&f, &last, count, x, y, labels, work_a, work_b, work_c,
                                     contour_common.corner_merge_distance,
                                     contour_common.point_merge_distance);
        }
        after = last >= first ? last : first - 1;
    }
}
