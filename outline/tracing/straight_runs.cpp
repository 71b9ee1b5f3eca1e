// Straight runs and line fitting of the element chain.
#include "outline/tracing/straight_runs.h"

#include "outline/geometry/geometry.h"
#include "outline/tracing/tracer_memory.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// Measures how far runs of chain records stray from the chord between their ends, and builds a
// search for a straight part and a line fit on these measures. Each record holds the end point of
// its segment, so a run first..last starts at first - 1, which must be readable.
// find_straight_part takes a seed from best_straight_window, lets grow_window move its ends
// through chord_extension_reach and chord_move_choice, and measures again before
// section_acceptable decides. elchain_fit_line works apart from that search and asks
// dominant_line_of_run first. The records are only read; the thresholds come from the shared
// tracer state.
const TraceParams& params()
{
    return tracer_state().params;
}

double chord_length(const elchain_point* p, const elchain_point* e)
{
    return std::hypot(static_cast<double>(e->x) - p->x, static_cast<double>(e->y) - p->y);
}

// Signed distance of q from the chord p -> e of length L (positive on the left).
double chord_distance(const elchain_point* p, const elchain_point* e, double L,
                      const elchain_point* q)
{
    const double ex = static_cast<double>(e->x) - p->x, ey = static_cast<double>(e->y) - p->y;
    const double qx = static_cast<double>(q->x) - p->x, qy = static_cast<double>(q->y) - p->y;
    // The cross product over the chord length is the height above the chord: for p (0,0), e (10,0)
    // and q (4,3) it is 30 / 10 = 3. L divides here, so the callers turn away a tiny chord first.
    return (ex * qy - ey * qx) / L;
}

// A stored length slightly shorter than the height it spans makes a difference of squares
// negative; the clamp then yields 0 instead of a NaN that would spoil the whole area sum.
double safe_root(double v)
{
    return std::sqrt(std::max(0.0, v));
}

} // namespace

int run_is_straight(const elchain_point* first, const elchain_point* last, int16_t* flag)
{
    *flag = 1;
    if (first == last)
        return 0;
    const elchain_point* p = first - 1;
    const double L = chord_length(p, last);
    if (L < 0.0000001) {
        *flag = 0;
        return 0;
    }
    // The band limits the spread between the highest and the lowest point, not each side by
    // itself, and hi and lo start at 0 so that the chord counts too. With t 4 the band is 6:
    // heights 3 and -2 pass with spread 5, heights 4 and -3 fail with 7.
    const double band = 1.5 * params().tolerance;
    const long d = last - first;
    // One probe near the middle rejects a bowed run before the full loop. d is at least 6 here, so
    // first + d / 2 + 1 stays inside the run.
    if (d > 5 && std::fabs(chord_distance(p, last, L, first + (d / 2 + 1))) > band) {
        *flag = 0;
        return 0;
    }
    double hi = 0.0, lo = 0.0;
    for (const elchain_point* q = first; q <= last; ++q) {
        const double h = chord_distance(p, last, L, q);
        hi = std::max(hi, h);
        lo = std::min(lo, h);
        if (hi - lo > band) {
            *flag = 0;
            return 0;
        }
    }
    return 0;
}

// Adds up the pieces between segments and chord in one walk. When flag comes back 0, area and
// chord are left unwritten, so callers set them beforehand or look at flag first.
int run_line_deviation(const elchain_point* first, const elchain_point* last, double* area,
                       double* chord, int16_t* flag)
{
    *flag = 1;
    if (first == last) {
        *area = 0.0;
        *chord = first->length;
        return 0;
    }
    const elchain_point* p = first - 1;
    const double L = chord_length(p, last);
    if (L < 0.0000001) {
        *flag = 0;
        return 0;
    }
    double tol = params().tolerance;
    if (tol <= 4.0)
        tol = 4.001;
    const long d = last - first;
    if (d > 5 && std::fabs(chord_distance(p, last, L, first + (d / 2 + 1))) > tol) {
        *flag = 0;
        return 0;
    }
    // lobe is twice the area of the open piece on one side of the chord, sum the halved areas of
    // the closed pieces. h0 and a0 start at 0 because the record before first lies on the chord.
    double sum = 0.0, lobe = 0.0, h0 = 0.0, a0 = 0.0;
    for (const elchain_point* q = first; q <= last; ++q) {
        const double h = chord_distance(p, last, L, q);
        const double a = std::fabs(h), s = q->length;
        if ((h0 > 0.0 && h > 0.0) || (h0 < 0.0 && h < 0.0)) {
            // The root is the segment's extent along the chord and the product twice a trapezoid.
            // A segment of length 5 between heights 1 and 4 has extent 4 and adds 20, for an area
            // of 10.
            lobe += safe_root(s * s - (a0 - a) * (a0 - a)) * (a0 + a);
        } else if (a0 == 0.0 && a == 0.0) {
            // along the chord
        } else if (a0 == 0.0) {
            lobe = safe_root(s * s - a * a) * a;
        } else if (a == 0.0) {
            // Back on the chord, the lobe is closed. The last record is the chord's own end with
            // height 0, so a lobe still open there is added here before the loop ends.
            sum += (safe_root(s * s - a0 * a0) * a0 + lobe) / 2.0;
            lobe = 0.0;
        } else {
            // The segment crosses the chord: split in proportion a0 : a.
            const double k = s * s / ((a0 + a) * (a0 + a));
            sum += (safe_root(k * a0 * a0 - a0 * a0) * a0 + lobe) / 2.0;
            lobe = safe_root(k * a * a - a * a) * a;
        }
        if (a > tol) {
            *flag = 0;
            return 0;
        }
        h0 = h;
        a0 = a;
    }
    *area = sum;
    *chord = L;
    return 0;
}

int best_straight_window(const elchain_point* chain_first, const elchain_point* chain_last,
                         const elchain_point* last_start, const elchain_point** window_start,
                         const elchain_point** window_first, const elchain_point** window_last,
                         double* ratio, double* chord)
{
    *ratio = 10000.0;
    *chord = 0.0;
    *window_start = *window_first = *window_last = nullptr;
    if (!chain_first || !chain_last || chain_last < chain_first)
        return 0;
    const double m = params().slide;
    const elchain_point *best_first = nullptr, *best_last = nullptr;
    const elchain_point *p = chain_first, *q = chain_first;
    // w is the summed segment length of p..q, not the chord. The first segment is enough alone
    // when it reaches m / 2, otherwise records are added up to m: with m 100 and segments 30, 40,
    // 50 the first window takes all three and w is 120. A stretch too short for this never enters
    // the loop below and yields no window.
    double w = q->length, wanted = m / 2.0;
    if (w < wanted && q < chain_last) {
        wanted = m;
        while (w < wanted && q < chain_last) {
            ++q;
            w += q->length;
        }
    }
    // p moves on by at least one record in every round.
    while (w >= wanted) {
        int16_t flag = 0;
        double area = 0.0, ch = 0.0;
        run_line_deviation(p, q, &area, &ch, &flag);
        // The comparison is strict, so the earlier window wins a tie. A chord of 0 is passed over
        // because the ratio divides by it.
        if (flag && ch > 0.0 && area / ch < *ratio) {
            *ratio = area / ch;
            *chord = ch;
            best_first = p;
            best_last = q;
        }
        w -= p->length;
        ++p;
        // Once there is a best window, only starts up to its last record compete with it. Better
        // windows further on are not looked for; find_straight_part reaches them by calling again
        // with a later start.
        if (p > last_start || p > chain_last || (best_first && p > best_last))
            break;
        if (q < p) {
            q = p;
            w = p->length;
        }
        if (p->length > m / 2.0) {
            q = p;
            w = p->length;
            wanted = m / 2.0;
            continue;
        }
        wanted = m;
        if (w > m) {
            // Leading records are dropped as long as the rest stays longer than m. With m 100, w
            // 150 and leading lengths 20 and 40 only the 20 goes, since 130 - 40 would be too
            // short.
            while (p < q && w - p->length > m && p + 1 <= last_start &&
                   (!best_first || p + 1 <= best_last)) {
                w -= p->length;
                ++p;
            }
        } else {
            while (w < m && q < chain_last) {
                ++q;
                w += q->length;
            }
        }
    }
    if (best_first) {
        *window_start = best_first - 1;
        *window_first = best_first;
        *window_last = best_last;
    }
    return 0;
}

namespace {

// Area and chord of the run f..l as the chord search notes them: area 10000
// when the run is not straight.
void candidate(const elchain_point* f, const elchain_point* l, double* L, double* A)
{
    int16_t flag = 0;
    double area = 0.0, ch = 0.0;
    run_line_deviation(f, l, &area, &ch, &flag);
    if (flag) {
        *L = ch;
        *A = area;
    } else {
        *L = f == l ? f->length : chord_length(f - 1, l);
        *A = 10000.0;
    }
}

// A third of the larger room, rounded up and at least 1, so that three steps can span it: room 7
// gives 3, hence moves of 3, 6 and 9 records.
int room_step(int back, int forward)
{
    const int room = std::max(back, forward);
    return std::max(1, (room + 2) / 3);
}

// Grows and trims the window f..l within the stretch first..last (see
// find_straight_part).
void grow_window(const elchain_point* first, const elchain_point* last, const elchain_point*& f,
                 const elchain_point*& l)
{
    int back = 0, forward = 0;
    chord_extension_reach(first, last, f, l, &back, &forward);
    int step = room_step(back, forward);
    int last_taken = 0;
    // Growth comes first, with one move of 1 to 3 steps at one end per round. When even a step of
    // 1 finds nothing, shrinking begins and trims in single records until the budget is spent; it
    // never turns back into growth.
    bool shrinking = false;
    int budget = 0;
    const long bound = 4 * (last - first + 1) + 64;
    for (long round = 0; round < bound; ++round) {
        if (f == first && l == last)
            return;
        double L[4][4] = {}, A[4][4] = {};
        const elchain_point* cand_first[4] = {f, f, f, f};
        const elchain_point* cand_last[4] = {l, l, l, l};
        candidate(f, l, &L[0][0], &A[0][0]);
        const int unit = shrinking ? 1 : step;
        for (int k = 1; k <= 3; ++k) {
            // The end moved by k units: on when growing, back when trimming.
            const long to = shrinking ? (l - first) - k * unit : (l - first) + k * unit;
            const elchain_point* nl = nullptr;
            if (shrinking) {
                // The end may come back as far as f but not past it, so at least one record
                // remains in the window.
                if (k <= budget && to >= f - first)
                    nl = first + to;
            } else if (to <= last - first) {
                nl = first + to;
            } else if (to == last - first + 1) {
                // An overshoot of exactly one record is cut back to the end of the stretch. A
                // larger one is not offered: its L stays 0, which chord_move_choice takes as not
                // available.
                nl = last;
            }
            if (!nl || nl == cand_last[k - 1])
                break;
            cand_last[k] = nl;
            candidate(f, nl, &L[0][k], &A[0][k]);
        }
        for (int k = 1; k <= 3; ++k) {
            // The start moved by k units: back when growing, on when trimming.
            const long from = shrinking ? (f - first) + k * unit : (f - first) - k * unit;
            const elchain_point* nf = nullptr;
            if (shrinking) {
                if (k <= budget && from <= l - first)
                    nf = first + from;
            } else if (from >= 0) {
                nf = first + from;
            } else if (from == -1) {
                nf = first;
            }
            if (!nf || nf == cand_first[k - 1])
                break;
            cand_first[k] = nf;
            candidate(nf, l, &L[k][0], &A[k][0]);
        }
        int16_t row = 0, col = 0, found = 0;
        chord_move_choice(L, A, static_cast<int16_t>(shrinking ? 0 : step), &row, &col, &found);
        if (shrinking) {
            if (!found)
                return;
            budget -= row + col;
            f = cand_first[row];
            l = cand_last[col];
            if (budget <= 0)
                return;
            continue;
        }
        if (found) {
            // A candidate moves one end only, so one of these two subtractions is always 0.
            back -= static_cast<int>(f - cand_first[row]);
            forward -= static_cast<int>(cand_last[col] - l);
            f = cand_first[row];
            l = cand_last[col];
            last_taken = step;
            if (back <= 0 && forward <= 0)
                return;
            step = room_step(back, forward);
            continue;
        }
        if (step > 1) {
            // The step falls in every failed round, by a tenth and one more: 20 becomes 17, 3
            // becomes 2, 2 becomes 1.
            step = step - step / 10 - 1;
            continue;
        }
        shrinking = true;
        // Trimming takes back less than one step of the last growth: after a step of 5 at most 4
        // records, after a step of 1 none. A window that never grew may lose up to 4 of its own.
        budget = last_taken > 0 ? last_taken - 1 : std::min(static_cast<int>(l - f + 1), 4);
        if (budget <= 0)
            return;
    }
}

} // namespace

int find_straight_part(const elchain_point* chain_first, const elchain_point* chain_last,
                       const elchain_point* last_start, const elchain_point** first,
                       const elchain_point** last, int16_t* found)
{
    *found = 0;
    const elchain_point* start = chain_first;
    while (start && start <= chain_last && start <= last_start) {
        const elchain_point *ws = nullptr, *f = nullptr, *l = nullptr;
        double ratio = 0.0, ch = 0.0;
        best_straight_window(start, chain_last, last_start, &ws, &f, &l, &ratio, &ch);
        if (ratio >= 10000.0 || !f)
            return 0;
        const elchain_point* best = f;
        // Growth gets the whole stretch, not just start..chain_last, so the window may reach back
        // over seeds that were rejected. Its ends may have moved, so area and chord are measured
        // again below.
        grow_window(chain_first, chain_last, f, l);
        int16_t flag = 0, verdict = 0;
        double area = 0.0;
        run_line_deviation(f, l, &area, &ch, &flag);
        if (flag && f <= last_start && ch > 0.0) {
            section_acceptable(area / ch, ch, &verdict);
            if (verdict) {
                *first = f;
                *last = l;
                *found = 1;
                return 0;
            }
        }
        // best is the seed's first record before growth and never lies before start, so every
        // round moves on and the loop ends.
        start = best + 1;
    }
    return 0;
}

int dominant_line_of_run(const elchain_point* first, const elchain_point* last, double L,
                         int16_t* code, const elchain_point** result)
{
    *code = 0;
    if (!first || !last || last < first)
        return 0;
    if (last == first + 1)
        L = first->length + last->length;
    const double target = 0.8 * L;
    // Up to 0.24 L may lie off the leading line before the walk gives up: for L 100 the target is
    // 80 and the spread 24.
    const double spread = (L - 0.8 * L) * 1.2;
    constexpr int kMaxLines = 20;
    double dir[kMaxLines], offset[kMaxLines], sum[kMaxLines];
    int count = 0, best = -1;
    double off = 0.0;
    // The walk starts at the end with the longer segment, at first on a tie, and runs towards the
    // other end.
    const bool backward = first->length < last->length;
    const elchain_point* e = backward ? last : first;
    const elchain_point* far_end = backward ? first : last;
    for (;;) {
        const double a = e->angle;
        double o;
        // A line is told by its angle and an offset. The tangent is useless near a vertical, so
        // the offset is x there and the y intercept elsewhere. Segments running opposite ways on
        // one line differ in angle and count as two lines.
        if (std::fabs(a + 1.570796327) < 1e-7 || std::fabs(a - 1.570796327) < 1e-7)
            o = e->x;
        else
            o = e->y - e->x * std::tan(a);
        int i = -1;
        for (int k = 0; k < count && k < kMaxLines; ++k)
            if (std::fabs(dir[k] - a) < 1e-7 && std::fabs(offset[k] - o) < 1e-7) {
                i = k;
                break;
            }
        if (i >= 0) {
            sum[i] += e->length;
            if (i != best) {
                if (sum[i] > sum[best]) {
                    // off is the length on all lines but the best, so a change of leader adds the
                    // old leader's sum and takes out what line i had before. With sums 10 and 8
                    // and off 8, a segment of 5 on the second line gives 8 + 10 + 5 - 13 = 10.
                    off += sum[best] + e->length - sum[i];
                    best = i;
                } else {
                    off += e->length;
                }
            }
        } else {
            if (count < kMaxLines) {
                dir[count] = a;
                offset[count] = o;
                sum[count] = e->length;
                if (best < 0) {
                    best = count;
                } else if (sum[count] > sum[best]) {
                    off += sum[best];
                    best = count;
                } else {
                    off += e->length;
                }
            }
            ++count;
        }
        // An earlier record would already have ended the walk, so the segment of e itself lies on
        // the dominant line. elchain_fit_line relies on this when it draws the line through hit -
        // 1 and hit.
        if (sum[best] >= target) {
            *code = 1;
            *result = e;
            return 0;
        }
        if (off > spread || count >= kMaxLines || e == far_end)
            break;
        e += backward ? -1 : 1;
    }
    if (L >= 4.0 * params().smoothing) {
        const double share = 0.45 * L;
        if (first->length >= share)
            *code = last->length >= share ? 3 : 2;
        else if (last->length >= share)
            *code = 4;
    }
    return 0;
}

int section_acceptable(double deviation, double length, int16_t* verdict)
{
    const double chord = params().slide, tol = params().tolerance;
    *verdict = 1;
    if (chord < 1e-7)
        return 0;
    double f;
    // A deviation of t or more fails at any length. With m 100, t 4 and deviation 1 the factor is
    // 0.75, so length 90 gives 0.675 and fails while 120 gives 0.9 and passes.
    if (tol >= 1e-7)
        f = 1.0 - deviation / tol;
    else
        f = deviation < 1e-7 ? 1.0 : 0.0;
    *verdict = (length / chord) * f > 0.75 ? 1 : 0;
    return 0;
}

namespace {

// |distance| of the chord end `fixed` from the line through `moved` and the
// other end, below limit: the test of one candidate of chord_extension_reach.
bool candidate_passes(const elchain_point* moved, const elchain_point* other, double Lc,
                      double alpha, double limit, bool backward)
{
    // Both cases take the difference in the run's direction of travel, so that the angle can be
    // compared with alpha.
    const int32_t dx = backward ? other->x - moved->x : moved->x - other->x;
    const int32_t dy = backward ? other->y - moved->y : moved->y - other->y;
    if (dx == 0 && dy == 0)
        return false;
    double angle = 0.0;
    vector_angle_i(dx, dy, &angle);
    // The old chord's free end lies Lc away from other, hence Lc * sin of the turn away from the
    // new line: a chord of 100 turned by 0.05 rad gives about 5.
    return std::fabs(Lc * std::sin(angle_diff_d(angle, alpha))) < limit;
}

int reach(int n, const std::function<bool(int)>& passes)
{
    if (n <= 0)
        return 0;
    // Strides of a twentieth of n come first, then single records from the last good stride. For n
    // 100 the stride is 5; if 35 is the first to fail, the search goes on at 31. Records inside a
    // passed stride are not tested.
    const int s = std::max(1, n / 20);
    int good = 0, k = s;
    while (k <= n && passes(k)) {
        good = k;
        k += s;
    }
    for (k = good + 1; k <= n; ++k) {
        if (!passes(k))
            return k - 1;
    }
    return n;
}

} // namespace

int chord_extension_reach(const elchain_point* first, const elchain_point* last,
                          const elchain_point* start, const elchain_point* end, int* back,
                          int* forward)
{
    *back = 0;
    *forward = 0;
    const double limit = 2.0 * params().tolerance;
    // k runs up to start - first, so a - k can reach the record before first, which must be
    // readable.
    const elchain_point* a = start - 1;
    const elchain_point* b = end;
    const int32_t dx = b->x - a->x, dy = b->y - a->y;
    const double Lc = std::hypot(static_cast<double>(dx), static_cast<double>(dy));
    double alpha = 0.0;
    vector_angle_i(dx, dy, &alpha);
    if (start > first)
        *back = reach(static_cast<int>(start - first), [&](int k) {
            return candidate_passes(a - k, b, Lc, alpha, limit, true);
        });
    if (end < last)
        *forward = reach(static_cast<int>(last - end), [&](int k) {
            return candidate_passes(b + k, a, Lc, alpha, limit, false);
        });
    return 0;
}

int chord_move_choice(const double L[4][4], const double A[4][4], int16_t step, int16_t* row,
                      int16_t* column, int16_t* found)
{
    *row = *column = *found = 0;
    const double tol = params().tolerance;
    static const int kCand[6][2] = {{0, 1}, {0, 2}, {0, 3}, {1, 0}, {2, 0}, {3, 0}};
    int chosen = -1;
    double best = 0.0;
    for (int c = 0; c < 6; ++c) {
        const int d = kCand[c][0], j = kCand[c][1];
        if (!(L[d][j] > 0.0))
            continue;
        const double e = L[d][j] - L[0][0], dA = A[d][j] - A[0][0];
        double f;
        // Growing weighs added area against added chord: from length 100 and area 50 to 110 and 70
        // the cost is 20 / 10 = 2, taken when t is above 2. A move that does not lengthen the
        // chord gets a fixed extreme value, as there is nothing to divide by.
        if (step > 0) {
            if (e > 0.0)
                f = dA / e;
            else
                f = A[d][j] < A[0][0] ? -10000.0 : 10000.0;
            if (chosen < 0 || f < best || (f == best && f < 10000.0 && e > 0.0)) {
                chosen = c;
                best = f;
            }
        } else {
            if (e > 0.0)
                f = -dA / e;
            else if (e < 0.0)
                f = dA / e;
            else
                f = A[d][j] < A[0][0] ? -10000.0 : 10000.0;
            if (f > 0.0 && (chosen < 0 || f > best)) {
                chosen = c;
                best = f;
            }
        }
    }
    if (chosen < 0)
        return 0;
    if (step > 0 ? best >= tol : best <= tol)
        return 0;
    *row = static_cast<int16_t>(kCand[chosen][0]);
    *column = static_cast<int16_t>(kCand[chosen][1]);
    *found = 1;
    return 0;
}

int elchain_fit_line(const elchain_point* first, const elchain_point* last, int16_t* kind,
                     double* a, double* b, double* deviation)
{
    const elchain_point* p = first - 1;
    const double L = chord_length(p, last);
    int16_t cls = 0;
    const elchain_point* hit = nullptr;
    const elchain_point *u0 = p, *u1 = last;  // the two points of a line through points
    // A single record is its own line, from the record before it to itself. Codes 1 and 3 also
    // give a line through two points, with deviation 0; coinciding points have no direction and
    // return 1.
    bool through_points = first == last;
    if (!through_points) {
        dominant_line_of_run(first, last, L, &cls, &hit);
        if (cls == 1 && hit) {
            through_points = true;
            u0 = hit - 1;
            u1 = hit;
        } else if (cls == 3) {
            through_points = true;
        }
    }
    if (through_points) {
        const double dx = static_cast<double>(u1->x) - u0->x;
        const double dy = static_cast<double>(u1->y) - u0->y;
        if (dx == 0.0 && dy == 0.0)
            return 1;
        if (dx != 0.0) {
            *kind = dx > 0.0 ? 1 : -1;
            *b = dy / dx;
            *a = u0->y - *b * u0->x;
        } else {
            *kind = dy > 0.0 ? 2 : -2;
            *a = u0->x;
            *b = 0.0;
        }
        *deviation = 0.0;
        return 0;
    }
    if (L < 0.0000001)
        return 1;
    const double ux = (static_cast<double>(last->x) - p->x) / L;
    const double uy = (static_cast<double>(last->y) - p->y) / L;
    // From here the run is seen in chord coordinates: along is the distance from p in the chord's
    // direction, across the signed height to its left.
    auto along = [&](const elchain_point* q) {
        return (static_cast<double>(q->x) - p->x) * ux + (static_cast<double>(q->y) - p->y) * uy;
    };
    auto across = [&](const elchain_point* q) {
        return ux * (static_cast<double>(q->y) - p->y) - uy * (static_cast<double>(q->x) - p->x);
    };
    // Twelve stations along the chord and the run's offsets there.
    double su[12], sv[12];
    const elchain_point* q = first;
    double pu = 0.0, pv = 0.0;
    for (int i = 0; i < 12; ++i) {
        // The stations divide the chord into 13 equal parts and leave out both ends: L 130 gives
        // 10, 20 up to 120. They ascend, so q only moves forward.
        const double s = (i + 1) * L / 13.0;
        while (q < last && along(q) < s) {
            pu = along(q);
            pv = across(q);
            ++q;
        }
        const double qu = along(q), qv = across(q);
        su[i] = s;
        // The height is interpolated between the record before q and q. Where both have the same
        // position along the chord this would divide by 0, and q's own height is used.
        sv[i] = qu != pu ? pv + (qv - pv) * (s - pu) / (qu - pu) : qv;
    }
    double c = 0.0, d = 0.0, coef[2] = {0.0, 0.0};
    if (cls == 2 || cls == 4) {
        // The point handed over is the chord end next to the long segment: p at 0 for code 2, last
        // at L for code 4.
        line_through_centre(cls == 2 ? 0.0 : L, 0.0, su, sv, 12, coef);
        c = coef[0];
        d = coef[1];
        *deviation = 0.0;
    } else {
        double m = 0.0, msr = 0.0;
        if (line_regression(su, sv, &m, 12, &msr, coef) != 0)
            return 1;
        // The regression's constant belongs to the mean station m; taking off slope times m moves
        // it to station 0, so both branches give c + d * u.
        c = coef[0] - coef[1] * m;
        d = coef[1];
        *deviation = msr;
    }
    // The fitted heights at both chord ends are turned back into drawing coordinates, and the
    // order of these two points gives the sign of kind.
    const double v0 = c, v1 = c + d * L;
    const double x0 = p->x - v0 * uy, y0 = p->y + v0 * ux;
    const double x1 = p->x + L * ux - v1 * uy, y1 = p->y + L * uy + v1 * ux;
    if (std::fabs(x1 - x0) < 0.0000001) {
        *kind = y0 > y1 ? -2 : 2;
        *a = x0;
        *b = 0.0;
    } else {
        *kind = x0 > x1 ? -1 : 1;
        *b = (y1 - y0) / (x1 - x0);
        *a = y0 - *b * x0;
    }
    return 0;
}
