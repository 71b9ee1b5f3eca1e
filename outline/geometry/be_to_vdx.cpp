/*
 * Walks the contours that vdx4poi yields for the header, turns their cubic sections into labelled
 * points on the curve and appends them, scaled, through Output, which holds the running count and
 * status. The three turn-driven entry points share run_variant and differ in their Variant:
 * digitise_contour labels the on-curve points, place_curve_points gathers parameters in Params,
 * and bezier_point turns these into coordinates. The simple entry point uses fixed parameters; the
 * polygon one works from the labels directly. Except for the polygon, sections are tidied in place
 * before they are measured, so the input arrays change. A full output ends the work and keeps the
 * points already written.
 */
#include "outline/geometry/be_to_vdx.h"

#include "outline/geometry/angle_tangent_conic.h"
#include "outline/geometry/bezier_primitives.h"
#include "outline/geometry/contour_area.h"
#include "outline/geometry/contour_header.h"
#include "outline/geometry/cubic_sections.h"
#include "outline/geometry/line_primitives.h"
#include "outline/geometry/outline_math.h"
#include "outline/geometry/point_arrays.h"
#include "outline/geometry/section_primitives.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kDegree = 0.01745329f;

// The settings that tell the digitising variants apart.
struct Variant {
    float join;            // a join that turns more is a corner
    float step;            // one curve point per step of tangent turn
    float gap;             // largest parameter gap between placed points (n <= 3)
    bool straight_s;       // nearly straight S sections keep one point at the inflection
    bool start_correction; // output contours start at a corner
};

const Variant kMain{10.0f * kDegree, 30.0f * kDegree, 0.3f, true, true};
// The join limit lies below zero while Contour::join gives an absolute angle, so even a join that
// does not turn exceeds it. The start of a section with an inflection is the exception, as it is
// tested against 0.
const Variant kTenDegrees{-0.1f * kDegree, 10.0f * kDegree, 0.1f, false, false};
const Variant kFifteenDegrees{-0.1f * kDegree, 15.0f * kDegree, 0.1f, false, false};

// The output arrays; a point that does not fit is not counted.
struct Output {
    int16_t* kinds;
    float* x;
    float* y;
    int capacity;
    int* count;
    int* status;
    float scale;

    // Scaling happens here, so callers pass input coordinates. On failure nothing is stored and
    // count stays as it was; the callers pass the false upwards to end the run.
    bool put(int16_t kind, float px, float py)
    {
        if (*count >= capacity || *count < 0) {
            *status = 17;
            return false;
        }
        kinds[*count] = kind;
        x[*count] = px * scale;
        y[*count] = py * scale;
        ++*count;
        return true;
    }
    // Gives 0 before the first point, which matches none of the labels. digitise_contour uses it
    // to see whether the point just written was a curve point.
    int16_t last_kind() const { return *count > 0 ? kinds[*count - 1] : 0; }
};

// One contour f..l of the input, point numbers from 1.
struct Contour {
    int16_t* kinds;
    float* x;
    float* y;
    int f;
    int l;

    int16_t K(int i) const { return kinds[i - 1]; }
    float X(int i) const { return x[i - 1]; }
    float Y(int i) const { return y[i - 1]; }

    // Control points come in pairs, each between two on-curve points of the contour.
    bool well_formed() const
    {
        // Each run of 14 labels must be two long, must not open the contour and must be followed
        // by a point inside it: 12 14 14 15 passes, 12 14 15 fails because the run has length 1.
        int j = f;
        while (j <= l) {
            if (K(j) != 14) {
                ++j;
                continue;
            }
            int r = j;
            while (r <= l && K(r) == 14)
                ++r;
            if (r - j != 2 || j == f || r > l)
                return false;
            j = r;
        }
        return true;
    }
    // A cubic section starts at the on-curve point i.
    bool section_at(int i) const { return i + 3 <= l && K(i + 1) == 14; }
    // The section after the one that ends at e (wrapping to the first section at l).
    int next_start(int e) const { return e >= l ? f : e; }
    // Absolute direction change at the on-curve point i (the closing join at f and l).
    float join(int i) const
    {
        // At f and l the incoming leg ends at l and the outgoing leg starts at f, so both ends of
        // the contour report the same angle.
        float a = 0.0f;
        if (i == f || i == l)
            corner_angle(kinds, x, y, l, f, &a);
        else
            corner_angle(kinds, x, y, i, i, &a);
        return a;
    }
    float tangent(int i, float t) const
    {
        float a = 0.0f;
        bezier_tangent_angle(x, y, i, t, &a);
        return a;
    }
    float total_turn(int i) const
    {
        float t = 0.0f;
        bezier_total_turn(x, y, i, &t);
        // A turn that is not finite counts as no turn: it would otherwise spoil the step count and
        // the sign tests between neighbouring sections.
        return std::isfinite(t) ? t : 0.0f;
    }
};

// The interior parameters of one section, kept in increasing order.
struct Params {
    static constexpr int kCapacity = 256;
    float v[kCapacity];
    int n = 0;

    void push(float t)
    {
        // A full list drops further parameters silently. push appends without looking at the
        // order; place_curve_points sorts before it relies on it.
        if (n < kCapacity)
            v[n++] = t;
    }
    void insert(int at, float t)
    {
        if (n >= kCapacity)
            return;
        for (int k = n; k > at; --k)
            v[k] = v[k - 1];
        v[at] = t;
        ++n;
    }
};

// Parameter in [lo, hi] of section i whose tangent angle is target; the bisection ends on a
// bound when the angle is never reached.
float find_angle(const Contour& c, int i, float lo, float hi, float turn, float target)
{
    float t = lo;
    bezier_find_angle_t(c.x, c.y, i, &t, lo, hi, turn, target);
    return t;
}

// The curve points of the section at i (tidied already); c_flag and t_infl describe its
// inflection, start_kind is the label its start was written with, and before and after say
// whether the neighbouring sections turn the other way.
void place_curve_points(const Variant& v, const Contour& c, int i, int c_flag, float t_infl,
                        float a_infl, int16_t start_kind, float j_end, bool before, bool after,
                        float turn, float t_end, Params& p)
{
    const float a0 = c.tangent(i, 0.0f), a1 = c.tangent(i, 1.0f);
    // Steps of the turn up to t_end.
    int n = nint_f32(std::fabs(turn) / v.step);
    if (n > 2) {
        bool on_bound = false;
        for (int k = 1; k < n; ++k) {
            const float t = find_angle(c, i, 0.0f, t_end, turn,
                                       a0 + static_cast<float>(k) * turn / static_cast<float>(n));
            if (t == 0.0f || t == t_end)
                on_bound = true;
            p.push(t);
        }
        // A search that ended on a bound found no interior point, and keeping it would double an
        // end of the range. All the steps are then replaced by equal parameter steps: n = 4 and
        // t_end = 1 give 0.25, 0.5 and 0.75.
        if (on_bound) {
            p.n = 0;
            for (int k = 1; k < n; ++k)
                p.push(static_cast<float>(k) * t_end / static_cast<float>(n));
        }
    } else {
        n = 2;
        p.push(t_end / 2.0f);
    }
    // The early point after a corner or before a turn the other way.
    if ((start_kind == 12 || start_kind == 13 || before) && p.n > 0 && p.v[0] > 0.12f)
        p.insert(0, std::min(p.v[0] / 2.0f, 0.12f));
    // The second part of an S.
    if (c_flag == 1) {
        // The inflection becomes a point itself, and the rest of the section is divided by the
        // turn from there to the end. As m is at least 2, at least one search is made beyond the
        // inflection.
        p.push(t_infl);
        const float u = angle_diff_f(a1, a_infl);
        const int m = std::max(nint_f32(std::fabs(u) / v.step), 2);
        for (int k = 1; k < m; ++k)
            p.push(find_angle(c, i, t_infl, 1.0f, u,
                              a_infl + static_cast<float>(k) * u / static_cast<float>(m)));
    }
    // The late point below reads the last entry as the largest, and the gap walk takes
    // neighbouring entries as neighbours on the curve.
    std::sort(p.v, p.v + p.n);
    // The late point before a corner.
    if ((j_end > v.join || after) && p.n > 0 && p.v[p.n - 1] < 0.88f)
        p.push(std::max((1.0f + p.v[p.n - 1]) / 2.0f, 0.88f));
    // Gaps: each too wide one gets the point of the middle tangent angle; the walk goes on
    // with the gap right of the new point.
    const float g = n > 3 ? 1.0f / static_cast<float>(n) : v.gap;
    // j = -1 stands for the section start, and the section end closes the last gap, so both outer
    // gaps are checked too. The capacity test is needed because a full list ignores insert.
    for (int j = -1; j < p.n && p.n < Params::kCapacity;) {
        const float lo = j < 0 ? 0.0f : p.v[j];
        const float hi = j + 1 < p.n ? p.v[j + 1] : 1.0f;
        // Written as a negation so that a gap that is not a number also moves the walk on.
        if (!(hi - lo > g)) {
            ++j;
            continue;
        }
        const float alo = c.tangent(i, lo), ahi = c.tangent(i, hi);
        const float d = angle_diff_f(ahi, alo);
        float t = find_angle(c, i, lo, hi, d, alo + d / 2.0f);
        if (!(t > lo && t < hi))
            t = 0.5f * (lo + hi);  // keeps the walk moving on a section without a turn
        p.insert(j + 1, t);
        ++j;
    }
}

// Digitises the contour f..l. False after a capacity failure.
bool digitise_contour(const Variant& v, Contour c, Output& out)
{
    // Without proper pairs no section can be trusted, so all points, control points included, are
    // written as a polygon.
    if (!c.well_formed()) {
        for (int i = c.f; i <= c.l; ++i)
            if (!out.put(i == c.f ? 12 : 13, c.X(i), c.Y(i)))
                return false;
        return true;
    }
    int i = c.f;
    // Each pass handles one straight-side point or a whole run of adjoining sections. The point
    // numbered c.l is left for the closing code below.
    while (i < c.l) {
        if (!c.section_at(i)) {
            if (!out.put(i == c.f ? 12 : 13, c.X(i), c.Y(i)))
                return false;
            ++i;
            continue;
        }
        int prev_flag = -1;    // inflection flag of the previous section of this run
        bool degenerate = false;
        float j_end = 0.0f;
        // Within a run each section writes its start and its curve points, but not its end, which
        // is the start of the next section. Otherwise a joint would be written twice.
        while (true) {
            // Must come before the angles, inflections and joins of this section are taken, since
            // all of them depend on the control points that may be changed here.
            clean_bezier_section(i, &c.x[i - 1], &c.y[i - 1], &c.x[i], &c.y[i], &c.x[i + 1],
                                 &c.y[i + 1], &c.x[i + 2], &c.y[i + 2]);
            degenerate = c.X(i) == c.X(i + 3) && c.Y(i) == c.Y(i + 3);
            int c_flag = 0;
            Params p;
            // A section that ends where it starts writes neither its start nor curve points. If it
            // carried the start label, its end point takes over label 12 and becomes c.f, so that
            // the closing join and the wrap to the first section use the new start.
            if (degenerate) {
                if (c.K(i) == 12) {
                    c.kinds[i + 2] = 12;
                    c.f = i + 3;
                }
                j_end = c.join(i + 3);
            } else {
                float t_infl = 0.0f, a_infl = 0.0f;
                bezier_inflections(c.x, c.y, i, &c_flag, &t_infl);
                if (c_flag == 1)
                    a_infl = c.tangent(i, t_infl);
                const float j_start = c.join(i);
                int16_t start_kind;
                if (i == c.f)
                    start_kind = 12;
                else if ((c_flag == 0 && j_start > v.join) || (c_flag == 1 && j_start > 0.0f))
                    start_kind = 13;
                else
                    start_kind = out.last_kind() == 14 ? 14 : 15;
                if (!out.put(start_kind, c.X(i), c.Y(i)))
                    return false;
                j_end = c.join(i + 3);
                const int next = c.next_start(i + 3);
                const bool next_cubic = c.section_at(next);
                bool after = false;
                // The next section asks for a late point on this one if it has an inflection, or,
                // as tested further down, if it turns the other way. At the end of the contour the
                // first section is the next one.
                if (next_cubic) {
                    int flag = 0;
                    float t = 0.0f;
                    bezier_inflections(c.x, c.y, next, &flag, &t);
                    after = flag == 1;
                }
                const float a0 = c.tangent(i, 0.0f), a1 = c.tangent(i, 1.0f);
                // The start, inflection and end tangents must all lie within 0.1 rad (about 5.7
                // degrees) of each other, and at least one end must be a corner. Such a section is
                // nearly a line, so its inflection is the one curve point kept.
                const bool straight_s =
                    v.straight_s && c_flag == 1 && std::fabs(angle_diff_f(a1, a0)) < 0.1f &&
                    std::fabs(angle_diff_f(a_infl, a0)) < 0.1f &&
                    std::fabs(angle_diff_f(a_infl, a1)) < 0.1f &&
                    (start_kind == 13 || j_end > v.join);
                if (straight_s) {
                    p.push(t_infl);
                } else {
                    float turn, t_end;
                    // For an S, turn and t_end describe the part up to the inflection;
                    // place_curve_points divides the remainder itself. Taking the whole turn would
                    // let the two opposite bends cancel out.
                    if (c_flag == 1) {
                        turn = angle_diff_f(a_infl, a0);
                        t_end = t_infl;
                    } else {
                        turn = c.total_turn(i);
                        t_end = 1.0f;
                        // A negative product means that the two sections bend in opposite
                        // directions; a turn of 0 on either side does not count.
                        if (!after && next_cubic && c.total_turn(next) * turn < 0.0f)
                            after = true;
                    }
                    bool before = false;
                    // Looks back only inside the current run and over a smooth joint, and only
                    // when neither section has an inflection. The test against c.f keeps i - 3
                    // from reaching before the contour.
                    if (prev_flag == 0 && c_flag == 0 && start_kind == 14 && i - 3 >= c.f &&
                        c.K(i - 1) == 14)
                        before = c.total_turn(i - 3) * turn < 0.0f;
                    place_curve_points(v, c, i, c_flag, t_infl, a_infl, start_kind, j_end,
                                       before, after, turn, t_end, p);
                }
            }
            for (int k = 0; k < p.n; ++k) {
                float px = 0.0f, py = 0.0f;
                bezier_point(c.x, c.y, i, p.v[k], &px, &py);
                if (!out.put(14, px, py))
                    return false;
            }
            prev_flag = c_flag;
            i += 3;
            if (i < c.l && c.section_at(i))
                continue;
            break;
        }
        if (i >= c.l)
            break;
        int16_t end_kind;
        // The join angle is not used behind a degenerate section: its end keeps a start label
        // handed over above and otherwise becomes a corner.
        if (degenerate)
            end_kind = c.K(i) == 12 ? 12 : 13;
        else
            end_kind = j_end <= v.join ? 15 : 13;
        if (!out.put(end_kind, c.X(i), c.Y(i)))
            return false;
        ++i;
    }
    // The closing point.
    int16_t closing = 13;
    const bool first_cubic = c.section_at(c.f);
    const bool last_cubic = c.l - 3 >= c.f && c.K(c.l - 1) == 14;
    if ((first_cubic || last_cubic) && c.join(c.l) <= v.join)
        closing = first_cubic && last_cubic ? 14 : 15;
    return out.put(closing, c.X(c.l), c.Y(c.l));
}

// Every closed output contour starts at its first corner, else at a tangent point, else where
// the direction reverses.
void correct_start_points(int16_t* kinds, float* x, float* y, int count)
{
    int from = 1;
    while (from <= count) {
        int to = from;
        // kinds[to] is the label of point to + 1, so the loop stops at the last point before the
        // next start label, or at count.
        while (to < count && kinds[to] != 12)
            ++to;
        // The start can move only on a contour whose last point repeats its first; others, such as
        // one cut short by a full output, stay as written.
        if (to > from && x[from - 1] == x[to - 1] && y[from - 1] == y[to - 1])
            move_start_point_ext(from, to, kinds, x, y);
        from = to + 1;
    }
}

int run_variant(const Variant& v, const int16_t* khead, float scale, int16_t* kinds, float* x,
                float* y, int16_t* out_kinds, float* out_x, float* out_y, int capacity,
                int* count, int* status)
{
    *count = 0;
    *status = 0;
    Output out{out_kinds, out_x, out_y, capacity, count, status, scale};
    for (int n = 1;; ++n) {
        int sense = 0, depth = 0, f = 0, l = 0, st = 0;
        vdx4poi(khead, n, &sense, &depth, &f, &l, &st);
        if (st != 0)
            break;
        if (l < f)
            continue;
        // Closed contours of at most five points that enclose no area are dropped, as they would
        // add only points on a line. Open ones are kept.
        if (l - f <= 4) {
            float area = 0.0f;
            int open = 0;
            contour_area(x, y, f, l, &area, &open);
            if (area == 0.0f && !open)
                continue;
        }
        // A failure here means that the output is full, so later contours are not tried. Start
        // correction still runs on what was written, and the return value is 0 either way; callers
        // must read status.
        if (!digitise_contour(v, Contour{kinds, x, y, f, l}, out))
            break;
    }
    if (v.start_correction && *count >= 2)
        correct_start_points(out_kinds, out_x, out_y, *count);
    return 0;
}

} // namespace

int be_to_vdx(const int16_t* khead, float scale, int16_t* kinds, float* x, float* y,
              int16_t* out_kinds, float* out_x, float* out_y, int capacity, int* count,
              int* status)
{
    return run_variant(kMain, khead, scale, kinds, x, y, out_kinds, out_x, out_y, capacity,
                       count, status);
}

int betovdxnostpcor(const int16_t* khead, float scale, int16_t* kinds, float* x, float* y,
                    int16_t* out_kinds, float* out_x, float* out_y, int capacity, int* count,
                    int* status)
{
    return run_variant(kTenDegrees, khead, scale, kinds, x, y, out_kinds, out_x, out_y,
                       capacity, count, status);
}

int be_to_vdx_nostpcor15(const int16_t* khead, float scale, int16_t* kinds, float* x,
                         float* y, int16_t* out_kinds, float* out_x, float* out_y,
                         int capacity, int* count, int* status)
{
    return run_variant(kFifteenDegrees, khead, scale, kinds, x, y, out_kinds, out_x, out_y,
                       capacity, count, status);
}

int be_to_vdx_simple(const int16_t* khead, float scale, int16_t* kinds, float* x, float* y,
                     int16_t* out_kinds, float* out_x, float* out_y, int capacity,
                     int32_t* source_index, int* count, int* status)
{
    constexpr float kJoin = 0.17f;
    static const float kParams[6] = {0.1f, 0.2f, 0.4f, 0.6f, 0.8f, 0.9f};
    *count = 0;
    *status = 0;
    Output out{out_kinds, out_x, out_y, capacity, count, status, scale};
    // Stores the source number after put has counted the point, so source_index runs parallel to
    // the output and needs room for capacity entries.
    auto put = [&](int16_t kind, float px, float py, int source) {
        if (!out.put(kind, px, py))
            return false;
        source_index[*count - 1] = source;
        return true;
    };
    for (int n = 1;; ++n) {
        int sense = 0, depth = 0, f = 0, l = 0, st = 0;
        vdx4poi(khead, n, &sense, &depth, &f, &l, &st);
        if (st != 0)
            return 1;
        if (l < f)
            continue;
        const Contour c{kinds, x, y, f, l};
        const bool formed = c.well_formed();
        int i = f;
        while (i < l) {
            if (!formed || !c.section_at(i)) {
                if (!put(i == f ? 12 : 13, c.X(i), c.Y(i), i))
                    return 17;
                ++i;
                continue;
            }
            while (true) {
                clean_bezier_section(i, &x[i - 1], &y[i - 1], &x[i], &y[i], &x[i + 1], &y[i + 1],
                                     &x[i + 2], &y[i + 2]);
                int16_t kind = 12;
                // The label comes from the input alone: a smooth start is 14 when a control point
                // precedes it, which means another section ends here, and 15 when a straight side
                // does.
                if (i != f) {
                    if (c.join(i) > kJoin)
                        kind = 13;
                    else
                        kind = c.K(i - 1) == 14 ? 14 : 15;
                }
                if (!put(kind, c.X(i), c.Y(i), i))
                    return 17;
                for (float t : kParams) {
                    float px = 0.0f, py = 0.0f;
                    bezier_point(x, y, i, t, &px, &py);
                    if (!put(14, px, py, i))
                        return 17;
                }
                i += 3;
                if (i < l && c.section_at(i))
                    continue;
                break;
            }
            // The last point of the contour is left to the closing code, which judges the join
            // across the contour's end.
            if (i >= l)
                break;
            if (!put(c.join(i) <= kJoin ? 15 : 13, c.X(i), c.Y(i), i))
                return 17;
            ++i;
        }
        int16_t closing = 13;
        const bool first_cubic = formed && c.section_at(f);
        const bool last_cubic = formed && l - 3 >= f && c.K(l - 1) == 14;
        if ((first_cubic || last_cubic) && c.join(l) <= kJoin)
            closing = first_cubic && last_cubic ? 14 : 15;
        if (!put(closing, c.X(l), c.Y(l), l))
            return 17;
    }
}

int be_to_polygon(const int16_t* khead, float scale, const int16_t* kinds, const float* x,
                  const float* y, int16_t* out_kinds, float* out_x, float* out_y, int capacity,
                  int* count, int* status)
{
    *count = 0;
    *status = 0;
    Output out{out_kinds, out_x, out_y, capacity, count, status, scale};
    // The last point of the last contour.
    int end = 0;
    for (int n = 1;; ++n) {
        int sense = 0, depth = 0, f = 0, l = 0, st = 0;
        vdx4poi(khead, n, &sense, &depth, &f, &l, &st);
        if (st != 0)
            break;
        // The contours are visited just to find the highest point number. The second loop then
        // walks all points from 1 to end in one pass and takes contour starts from the labels.
        end = std::max(end, l);
    }
    int i = 1;
    while (i <= end) {
        // At the first control point, i - 1 is the section's start and has been written already; e
        // is searched as the on-curve point that ends the run.
        if (i > 1 && kinds[i - 1] == 14) {
            int e = i;
            while (e <= end && kinds[e - 1] == 14)
                ++e;
            if (e > end)
                break;  // control points without an end point
            if (e - (i - 1) == 3) {
                const float sx[4] = {x[i - 2], x[i - 1], x[i], x[i + 1]};
                const float sy[4] = {y[i - 2], y[i - 1], y[i], y[i + 1]};
                // k = 32 gives t = 1, the end point itself, which is why the walk resumes at e +
                // 1.
                for (int k = 1; k <= 32; ++k) {
                    float px = 0.0f, py = 0.0f;
                    bezier_point(sx, sy, 1, static_cast<float>(k) / 32.0f, &px, &py);
                    if (!out.put(13, px, py))
                        break;
                }
            } else {
                // A run that is not exactly two control points long is replaced by a straight side
                // to its end point.
                out.put(13, x[e - 1], y[e - 1]);
            }
            // The break inside the curve loop leaves just that loop, so a full output has to be
            // noticed again here.
            if (*status != 0)
                break;
            i = e + 1;
            continue;
        }
        if (!out.put(i == 1 || kinds[i - 1] == 12 ? 12 : 13, x[i - 1], y[i - 1]))
            break;
        ++i;
    }
    // Output reports 17; this entry point turns it into its own code 1.
    if (*status != 0)
        *status = 1;
    return *status;
}
