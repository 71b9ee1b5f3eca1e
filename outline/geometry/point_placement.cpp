// Placement of new points on segments, the rounding circle of a corner pair and the tangent
// angles at a point of a quadratic contour.
#include "outline/geometry/point_placement.h"

#include "outline/geometry/contour_header.h"
#include "outline/geometry/contour_nesting.h"
#include "outline/geometry/curve_measures.h"
#include "outline/geometry/intersections.h"
#include "outline/geometry/line_primitives.h"
#include "outline/geometry/outline_math.h"
#include "outline/geometry/outline_utilities.h"
#include "outline/geometry/point_navigation.h"
#include "outline/geometry/quadratic_section_tools.h"

#include <algorithm>
#include <cmath>

namespace {

// p counts from 1, as the point numbers in this file's callers do, so point 1 is element 0.
void set_point(float* x, float* y, int p, float px, float py)
{
    x[p - 1] = px;
    y[p - 1] = py;
}

} // namespace

namespace {

// What to do with R once its position w (percent of the segment) is known.
enum class Placement { Nothing, Moved, Insert };

// Sorts R into one of three zones: w below s is the start zone, w above 100 - s the end zone, and
// the rest the middle. Moves are carried out here, while an insertion is only reported, so the
// caller still has to make room for the point. With s = 20 and a corner at each end, w = 3 gives
// Nothing, w = 8 Insert, w = 50 Insert and w = 97 Nothing.
Placement place_point(int16_t* labels, float* x, float* y, float rx, float ry, int p, float w,
                      float s, int first, int last, bool start_as_plain)
{
    const int q = p + 1;
    // This is tested before anything moves, since moving one of the two coinciding points would
    // make the contour look open. A contour of a single point counts as open.
    const bool closed = x[first - 1] == x[last - 1] && y[first - 1] == y[last - 1] &&
                        last > first;
    auto fixed_end = [&](int k) { return !closed && (k == first || k == last); };
    if (w < s) {
        if (labels[p - 1] == 14 && !fixed_end(p)) {
            // The closing point lies on the start point, so both must take R or the contour would
            // come apart.
            set_point(x, y, p, rx, ry);
            if (closed && p == first)
                set_point(x, y, last, rx, ry);
            return Placement::Moved;
        }
        // The start is labelled 12 even when the contour begins on a curve point; the closing
        // point's label 14 tells that this is so, and then both copies move.
        if (labels[p - 1] == 12 && closed && p == first && labels[last - 1] == 14) {
            set_point(x, y, p, rx, ry);
            set_point(x, y, last, rx, ry);
            return Placement::Moved;
        }
        // For this start the 5 percent limit does not apply: R becomes a new point however close
        // it lies.
        if (labels[p - 1] == 12 && closed && p == first && !start_as_plain)
            return Placement::Insert;
        return w >= 5.0f ? Placement::Insert : Placement::Nothing;
    }
    if (w > 100.0f - s) {
        // Mirror of the start zone: when point q closes the contour, the start point follows it.
        if (labels[q - 1] == 14 && !fixed_end(q)) {
            set_point(x, y, q, rx, ry);
            if (closed && q == last)
                set_point(x, y, first, rx, ry);
            return Placement::Moved;
        }
        return w <= 95.0f ? Placement::Insert : Placement::Nothing;
    }
    return Placement::Insert;
}

bool shares_rounded(float rx, float ry, float px, float py, float qx, float qy)
{
    // Comparison is by whole units: 100.4 and 99.8 both round to 100 and so count as shared.
    const int erx = nint_f32(rx), ery = nint_f32(ry);
    return erx == nint_f32(px) || erx == nint_f32(qx) || ery == nint_f32(py) ||
           ery == nint_f32(qy);
}

// R one unit beside an end point whose rounded coordinate it shares.
void nudge(float* r, float e)
{
    // An R equal to e goes down: with e = 100, R = 100.3 becomes 101 and R = 100 becomes 99.
    if (nint_f32(*r) == nint_f32(e))
        *r = *r > e ? e + 1.0f : e - 1.0f;
}

} // namespace

// Finds w from a dot product, lets place_point choose and makes the insertion itself. The result
// is 0 on every path, so a caller learns what happened from *inserted, *count and the coordinates.
int insert_point_by_direction(int16_t* labels, float* x, float* y, float* rx, float* ry, int i,
                              int capacity, int* count, const float* spare, int* inserted,
                              int* first, int* last, float* percent, bool start_as_plain)
{
    (void)spare;
    const int p = i;
    const float px = x[p - 1], py = y[p - 1], qx = x[p], qy = y[p];
    const float dx = qx - px, dy = qy - py;
    const float l2 = dx * dx + dy * dy;
    // 100 |PR| |cos(PQ, PR)| / |PQ|: the projection of R on the segment in percent.
    float w = 0.0f;
    // With P = (0, 0), Q = (200, 0) and R = (30, 10) the dot product is 6000 and l2 is 40000, so w
    // = 15. Coinciding end points would divide by zero; w then stays 0.
    if (l2 > 0.0f)
        w = 100.0f * std::fabs((*rx - px) * dx + (*ry - py) * dy) / l2;
    // Folding the value to 50 or less keeps the start and end zones from overlapping: 70 becomes
    // 30, and the middle zone runs from 30 to 70.
    if (*percent > 50.0f)
        *percent = 100.0f - *percent;
    const float s = *percent;
    // Only the middle zone is tested; near an end point R may share a coordinate and still replace
    // that point or be inserted.
    if (w >= s && w <= 100.0f - s && shares_rounded(*rx, *ry, px, py, qx, qy))
        return 0;
    if (place_point(labels, x, y, *rx, *ry, p, w, s, *first, *last, start_as_plain) !=
        Placement::Insert)
        return 0;
    // The new point is a curve point, label 14, and goes directly after point p.
    int16_t label = 14;
    int status = 0;
    insert_points(p, 1, count, capacity, rx, ry, &label, x, y, labels, &status);
    // When insert_points reports a failure, the caller's range and tally must stay as they were.
    if (status == 0) {
        ++*inserted;
        ++*last;
    }
    return 0;
}

// Differs from insert_point_by_direction in three ways: w comes from an intersection, R may be
// shifted in the caller's variables, and the contour header is kept in step with the labels.
int insert_point_by_projection(int16_t* labels, float* x, float* y, float* rx, float* ry, int i,
                               int capacity, int* count, int16_t* khead, int khead_capacity,
                               const float* spare, int* inserted, int contour, int* first,
                               int* last, float* percent, int mode)
{
    (void)spare;
    const int p = i;
    const float px = x[p - 1], py = y[p - 1], qx = x[p], qy = y[p];
    float len = 0.0f, ux = 0.0f, uy = 0.0f;
    unit_vector(px, py, qx, qy, &len, &ux, &uy);
    float fx = 0.0f, fy = 0.0f;
    int st = 0;
    // (uy, -ux) is the segment's direction turned by a quarter, so the second line runs from R at
    // right angles to the segment, and (fx, fy) is the foot.
    line_intersection(px, py, qx, qy, *rx, *ry, *rx + 5000.0f * uy, *ry - 5000.0f * ux, &fx, &fy,
                      &st);
    if (st != 0 || !(len > 0.0f))
        return 0;
    const float w = 100.0f * std::sqrt((fx - px) * (fx - px) + (fy - py) * (fy - py)) / len;
    if (*percent > 50.0f)
        *percent = 100.0f - *percent;
    const float s = *percent;
    // This has to come before the nudges, which would remove the shared coordinate it looks for.
    // It also means that the nudges change R only when w lies in an end zone, because a
    // middle-zone R that shares a coordinate has already returned.
    if (w >= s && w <= 100.0f - s && shares_rounded(*rx, *ry, px, py, qx, qy))
        return 0;
    nudge(rx, px);
    nudge(rx, qx);
    nudge(ry, py);
    nudge(ry, qy);
    // Mode 1 leaves the outline alone, but the caller keeps the folded *percent and the shifted R.
    if (mode == 1)
        return 0;
    if (place_point(labels, x, y, *rx, *ry, p, w, s, *first, *last, false) != Placement::Insert)
        return 0;
    int16_t label = 14;
    int status = 0;
    insert_points(p, 1, count, capacity, rx, ry, &label, x, y, labels, &status);
    if (status != 0)
        return 0;
    ++*inserted;
    // Later contours moved: the header follows the labels, and the contour is read again.
    if (make_khead_from_labels(labels, *count, khead, khead_capacity) != 0) {
        // The header could not be rebuilt, so the range is carried on by hand: one point more in
        // this contour.
        ++*last;
        return 0;
    }
    int sense = 0, depth = 0, f = 0, l = 0;
    vdx4poi(khead, contour, &sense, &depth, &f, &l, &st);
    if (st == 0) {
        *first = f;
        *last = l;
    } else {
        // Same fallback when the contour cannot be read back from the new header.
        ++*last;
    }
    return 0;
}

namespace {

// One step along the contour first..last (1-based) over its distinct points:
// after last comes first + 1, before first + 1 comes last.
int step_forward(int k, int first, int last)
{
    // The closing point repeats the first one, so it is stepped over: in the contour 1..5 the
    // order is 3, 4, 5, 2.
    return k + 1 > last ? first + 1 : k + 1;
}

// cos and sin of half the angle whose cosine is c.
void half_angle(float c, float* ch, float* sh)
{
    *ch = std::sqrt(std::max(0.0f, (1.0f + c) / 2.0f));
    *sh = std::sqrt(std::max(0.0f, (1.0f - c) / 2.0f));
}

} // namespace

void round_corner_pair(const int16_t* labels, float* x, float* y, const int* i, const int* first,
                       const int* last, float* radius, float* tx, float* ty, const float* d,
                       int32_t* status, int32_t* not_applicable)
{
    *not_applicable = 0;
    // Status is both input and output, so the request has to be saved before the value is
    // overwritten.
    const bool keep = *status == 10;
    if (!keep)
        *status = 1;
    const int k = *i, f = *first, l = *last;
    auto lab = [&](int p) { return static_cast<int>(labels[p - 1]); };
    // j2 is the partner corner, while j1 and j3 are the outer neighbours whose legs give the
    // directions for the outward move.
    int j1 = k - 1, j2 = k + 1, j3 = k + 2;
    if (k >= l) {
        j2 = f + 1;
        j3 = f + 2;
    } else if (l == k + 1) {
        j3 = f + 1;
    }
    if (j3 > l)
        j3 = f + 1;
    // The guard ends the walk after one round, even when no point of the contour has a label above
    // 10.
    for (int guard = 0; guard < l - f && lab(j3) <= 10; ++guard)
        j3 = step_forward(j3, f, l);
    while (j1 > f && lab(j1) <= 10)
        --j1;
    if (lab(k) < 1000 || lab(k) > 2000 || lab(j2) <= 1999) {
        *not_applicable = 1;
        return;
    }
    float len = 0.0f, ux = 0.0f, uy = 0.0f;
    if (!keep && *d > 0.0f) {
        // Both corners move outwards along their legs.
        unit_vector(x[j1 - 1], y[j1 - 1], x[k - 1], y[k - 1], &len, &ux, &uy);
        // The unit vector points from the outer neighbour to the corner, so adding it lengthens
        // the leg without turning it.
        x[k - 1] += *d * ux;
        y[k - 1] += *d * uy;
        unit_vector(x[j3 - 1], y[j3 - 1], x[j2 - 1], y[j2 - 1], &len, &ux, &uy);
        x[j2 - 1] += *d * ux;
        y[j2 - 1] += *d * uy;
        *status = 1;
    }
    // Read after the outward move, so the circle fits the corners in their new places.
    const float ax = x[k - 1], ay = y[k - 1], bx = x[j2 - 1], by = y[j2 - 1];
    float lab_len = 0.0f, abx = 0.0f, aby = 0.0f;
    unit_vector(ax, ay, bx, by, &lab_len, &abx, &aby);
    // K and L are searched afresh, skipping label 10 only, whereas the search for j1 and j3 skips
    // every label up to 10.
    int kk = k - 1;
    while (kk > f && lab(kk) == 10)
        --kk;
    if (kk < f)
        kk = f;
    int ll = step_forward(j2, f, l);
    for (int guard = 0; guard < l - f && lab(ll) == 10; ++guard)
        ll = step_forward(ll, f, l);
    float lak = 0.0f, akx = 0.0f, aky = 0.0f, lbl = 0.0f, blx = 0.0f, bly = 0.0f;
    unit_vector(ax, ay, x[kk - 1], y[kk - 1], &lak, &akx, &aky);
    unit_vector(bx, by, x[ll - 1], y[ll - 1], &lbl, &blx, &bly);
    float ca = 0.0f, sa = 0.0f, cb = 0.0f, sb = 0.0f;
    // The circle's centre lies on the bisectors at A and B, hence the half angles. At B the
    // direction to A is the reverse of AB, which gives the minus signs.
    half_angle(akx * abx + aky * aby, &ca, &sa);
    half_angle(-abx * blx - aby * bly, &cb, &sb);
    // r = |AB| / (cot(beta/2) + cot(alpha/2)), written without the cotangents so that a
    // straight continuation (half angle 0) gives r = 0.
    const float den = ca * sb + cb * sa;
    // For two right angles and |AB| = 100 the four half-angle values are 0.7071, den is 1 and r =
    // 100 * 0.5 = 50. Then tb is 50 too, and the circle touches A-B in its middle.
    const float r = den > 0.0f ? lab_len * sa * sb / den : 0.0f;
    const float tb = sb > 0.0f ? r * cb / sb : 0.0f;
    *radius = r;
    *tx = bx - tb * abx;
    *ty = by - tb * aby;
    // The two tangents from a corner to a circle are equally long, so this distance on A-B is also
    // the one on A-K, and tb likewise serves for B-L.
    const float at = lab_len - tb;
    float excess = 0.0f;
    if (at > lak) {
        excess = at - lak;
        if (excess > 0.01f)
            *status = lab(kk) <= 13 ? 2 : 3;
    }
    if (tb > lbl) {
        // The B side sets the status only when it overshoots more than the A side: with 10 too
        // much at K and 5 at L, K's label decides.
        const float e2 = tb - lbl;
        if (e2 > excess && e2 > 0.01f)
            *status = lab(ll) <= 13 ? 2 : 3;
    }
}

// Each side is worked out alone, so a point may join a curve to a straight line. Equal directions
// give 0, and a turn from angle 0 to pi/2 gives -pi/2.
float point_tangent_angles_qq(const int16_t* labels, const float* x, const float* y, int i,
                              float* angle_in, float* angle_out, int first, int last)
{
    const int prev = nextind(first, last, -1, i);
    const int next = nextind(first, last, 1, i);
    float sx[3], sy[3];
    float l0, l1, sty, stx, sa, ety, etx, ea;
    if (labels[prev] == 14) {
        // The section ending at i; the contour's closing point stands for its first point.
        const int s0 = nextind(first, last, -1, prev);
        sx[0] = x[s0];
        sy[0] = y[s0];
        sx[1] = x[prev];
        sy[1] = y[prev];
        sx[2] = x[i];
        sy[2] = y[i];
        qbezier_legs(sx, sy, &l0, &l1, &sty, &stx, &sa, &ety, &etx, &ea);
        *angle_in = ea;
    } else {
        *angle_in = std::atan2(y[i] - y[prev], x[i] - x[prev]);
    }
    // Here point i is the start of the section, so the start angle is the one needed.
    if (labels[next] == 14) {
        sx[0] = x[i];
        sy[0] = y[i];
        sx[1] = x[next];
        sy[1] = y[next];
        const int e = nextind(first, last, 1, next);
        sx[2] = x[e];
        sy[2] = y[e];
        qbezier_legs(sx, sy, &l0, &l1, &sty, &stx, &sa, &ety, &etx, &ea);
        *angle_out = sa;
    } else {
        *angle_out = std::atan2(y[next] - y[i], x[next] - x[i]);
    }
    return angle_diff(*angle_in, *angle_out);
}
