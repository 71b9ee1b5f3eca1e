// Point insertion and point edits on outlines.
#include "outline/geometry/point_insertion_edits.h"

#include <cmath>

#include "outline/geometry/contour_line_intersections.h"
#include "outline/geometry/curve_run_tangents.h"
#include "outline/geometry/nearest_position.h"
#include "outline/geometry/point_filters.h"
#include "outline/geometry/outline_math.h"
#include "outline/geometry/point_arrays.h"
#include "outline/geometry/section_primitives.h"

// The arrays change only after the position and capacity checks pass, so each early return leaves
// the outline as it was. Here a is the 0-based start of the nearest piece, and the label of the
// point after it tells a curve section from a straight piece.
int splitqq(int* n, int16_t* labels, float* x, float* y, int capacity, float px, float py)
{
    float t = 0.0f;
    int a = -1, flag = 1;
    nearest_outline_position_qq(*n, labels, x, y, px, py, &t, &a, &flag);
    if (flag != 0 || a < 0 || a + 1 >= *n)
        return 0;
    // A curve section takes three points, a, a + 1 and a + 2, so its end must also lie inside the
    // outline.
    if (labels[a + 1] == 14) {
        if (a + 2 >= *n)
            return 0;
        if (*n + 2 > capacity)
            return 1;
        // The split goes to local arrays first, because the old control point at a + 1 feeds the
        // calculation and is then overwritten.
        float ox[3], oy[3];
        qbezier_tangent_at(x + a, y + a, t, ox, oy);
        // The section's end and all later points move up by two before the new ones are written.
        // With a = 3 and 10 points, indices 5 to 9 go to 7 to 11, and 4, 5 and 6 take the new
        // control point, corner and control point.
        move_points(labels, x, y, a + 2, *n - (a + 2), a + 4);
        static const int16_t kinds[3] = {14, 13, 14};
        for (int k = 0; k < 3; ++k) {
            labels[a + 1 + k] = kinds[k];
            x[a + 1 + k] = ox[k];
            y[a + 1 + k] = oy[k];
        }
        *n += 2;
        return 0;
    }
    float d, ux, uy, fx, fy;
    int position;
    project_point_on_segment(px, py, x[a], y[a], x[a + 1], y[a + 1], &d, &ux, &uy, &fx, &fy,
                             &position);
    // A nonzero position means that the foot of the perpendicular is not on the segment, so no
    // corner is added.
    if (position != 0)
        return 0;
    if (*n + 1 > capacity)
        return 1;
    move_points(labels, x, y, a + 1, *n - (a + 1), a + 2);
    labels[a + 1] = 13;
    x[a + 1] = fx;
    y[a + 1] = fy;
    *n += 1;
    return 0;
}

namespace {

int sign(float v) { return v > 0.0f ? 1 : (v < 0.0f ? -1 : 0); }

}  // namespace

// Each side of k is handled in its own pass, and both passes measure from the old position of k,
// which is why k is written only after the loop. low and high change only for a side that is
// really scaled.
void move_point_stretch_curves(const int16_t* labels, float* x, float* y, int first, int last,
                               float nx, float ny, int k, int* low, int* high)
{
    // Point numbers count from 1.
    auto L = [&](int i) { return labels[i - 1]; };
    auto X = [&](int i) -> float& { return x[i - 1]; };
    auto Y = [&](int i) -> float& { return y[i - 1]; };
    *low = k;
    *high = k;
    if (first < 1 || last <= first || k < first || k > last) {
        // Without a contour range there is nothing to stretch.
        X(k) = nx;
        Y(k) = ny;
        return;
    }
    // Closure is tested by exact equality of the end coordinates, so whatever moves one end must
    // copy the same values to the other.
    const bool closed = X(first) == X(last) && Y(first) == Y(last);
    // The neighbour in direction dir; 0 beyond the end of an open contour.
    auto step = [&](int i, int dir) {
        int j = i + dir;
        if (j < first || j > last) {
            if (!closed)
                return 0;
            // The first and last points coincide, so wrapping skips the duplicate. In a closed
            // contour 1..9, going back from 1 gives 8 and going forward from 9 gives 2.
            j = j < first ? last - 1 : first + 1;
        }
        // The start carries label 12, which hides its kind; the closing point at the same place
        // has the real label.
        if (L(j) == 12 && closed)
            j = last;
        return j;
    };
    const int bound = last - first + 1;
    for (int dir = -1; dir <= 1; dir += 2) {
        const int n = step(k, dir);
        if (n == 0 || L(n) != 14)
            continue;
        const int rsx = sign(X(n) - X(k)), rsy = sign(Y(n) - Y(k));
        int j = n;
        // j advances while it is a curve point and the next leg keeps both signs, a zero sign
        // matching only zero. Meeting k again, the end of an open contour or the guard count also
        // ends the run.
        for (int guard = 0; L(j) == 14 && guard < bound; ++guard) {
            const int m = step(j, dir);
            if (m == 0 || m == k)
                break;
            if (sign(X(m) - X(j)) != rsx || sign(Y(m) - Y(j)) != rsy)
                break;
            j = m;
        }
        const float ex = X(j) - X(k), ey = Y(j) - Y(k);
        // A zero extent would divide by zero below, so this side stays unscaled and its run end
        // stays k.
        if (ex == 0.0f || ey == 0.0f)
            continue;
        // The run keeps j fixed and follows k at the other end. With k at x = 0, j at 10 and nx =
        // 2, sx is 0.8, so a point at 5 goes to 10 - 5 * 0.8 = 6.
        const float sx = (X(j) - nx) / ex, sy = (Y(j) - ny) / ey;
        if (dir < 0)
            *low = j;
        else
            *high = j;
        for (int i = step(k, dir), guard = 0; i != 0 && i != j && guard < bound + 1;
             i = step(i, dir), ++guard) {
            X(i) = X(j) + (X(i) - X(j)) * sx;
            Y(i) = Y(j) + (Y(i) - Y(j)) * sy;
            // step reports the start as the closing point, so the start needs the same coordinates
            // here or the contour would open.
            if (closed && i == last) {
                X(first) = X(i);
                Y(first) = Y(i);
            }
        }
    }
    X(k) = nx;
    Y(k) = ny;
    if (closed && (k == first || k == last)) {
        X(first) = nx;
        Y(first) = ny;
        X(last) = nx;
        Y(last) = ny;
    }
}

namespace {

// Two neighbouring marked points and the contour they belong to. second equals contour_first when
// the pair spans the contour's closure, so it can be smaller than first.
struct MarkedPair {
    int first, second;  // point numbers (counted from 1)
    int contour_first, contour_last;
    int side;
};

}  // namespace

// The work runs in stages: find and check the pairs, turn their labels into corners, cross A's
// contour with the shifted line, then insert into B's contour. Coordinates and *n stay unchanged
// until every status check has passed.
int cut_between_marked_pairs(int* n, int16_t* labels, float* x, float* y, float* tx, float* ty,
                             float* w, float* ux, float* uy, float* len, float cx, float cy,
                             float offset, int* status, int capacity)
{
    *status = 0;
    const int count = *n;
    if (count <= 3)
        return 0;
    MarkedPair pairs[2];
    int npairs = 0;
    auto side_of = [&](int before, int p) {
        float l = 0, vx = 0, vy = 0;
        unit_vector(x[before - 1], y[before - 1], x[p - 1], y[p - 1], &l, &vx, &vy);
        // This is the cross product of the cut direction and the incoming leg. For a cut along (1,
        // 0), a leg going up (0, 1) gives 1 and side 1; a parallel leg gives 0 and side 0.
        return vy * cx - vx * cy > 0.0f ? 1 : 0;
    };
    for (int f = 1; f <= count && npairs < 2;) {
        // labels[l] belongs to point l + 1, so the scan stops with l on the contour's closing
        // point. That point repeats f and is therefore left out of the loop over p.
        int l = f;
        while (l < count && labels[l] != 12)
            ++l;
        // Points f .. l - 1; the start's label is its closing point's.
        auto label = [&](int p) { return p == f ? labels[l - 1] : labels[p - 1]; };
        for (int p = f; p < l; ++p) {
            if (label(p) != 113)
                continue;
            const int q = p + 1 == l ? f : p + 1;
            if (label(q) != 113) {
                if (p == f && l - 1 > f && label(l - 1) == 113)
                    continue;  // the end of the pair (last - 1, first)
                *status = 1;
                return 0;
            }
            // The leg into the contour's start comes from l - 1, since l is the same place as f
            // and would give a leg of zero length. One pair per contour is taken in this pass.
            pairs[npairs++] = {p, q, f, l, side_of(p == f ? l - 1 : p - 1, p)};
            break;
        }
        f = l + 1;
    }
    if (npairs == 1) {
        // A second pair in the first pair's contour, after it.
        const MarkedPair& a = pairs[0];
        const int f = a.contour_first, l = a.contour_last;
        auto label = [&](int p) { return p == f ? labels[l - 1] : labels[p - 1]; };
        for (int p = a.second + 1; p < l; ++p) {
            if (p == f || label(p) != 113)
                continue;
            const int q = p + 1 == l ? f : p + 1;
            if (label(q) != 113) {
                *status = 1;
                return 0;
            }
            // The second pair of a shared contour gets the opposite side by rule, without
            // measuring its leg, so the test for equal sides cannot reject it.
            pairs[npairs++] = {p, q, f, l, 1 - a.side};
            break;
        }
    }
    if (npairs != 2) {
        *status = 2;
        return 0;
    }
    if (pairs[0].side == pairs[1].side) {
        *status = 3;
        return 0;
    }
    const MarkedPair& A = pairs[0].side == 1 ? pairs[0] : pairs[1];
    // B is a copy because its point numbers are adjusted after the insertion, while A is no longer
    // needed by then.
    MarkedPair B = pairs[0].side == 1 ? pairs[1] : pairs[0];
    // A contour's start keeps its 12; its closing point takes the kind.
    auto set_kind = [&](const MarkedPair& pr, int p, int16_t kind) {
        if (p == pr.contour_first)
            labels[pr.contour_last - 1] = kind;
        else
            labels[p - 1] = kind;
    };
    // The marks must become ordinary corners before contour_tangents reads the labels.
    set_kind(A, A.first, 13);
    set_kind(A, A.second, 13);
    set_kind(B, B.first, 13);
    set_kind(B, B.second, 13);
    // The cut line: B's segment shifted by the offset.
    const float sx = offset * cy, sy = -offset * cx;
    float lx1 = x[B.first - 1] + sx, ly1 = y[B.first - 1] + sy;
    float lx2 = x[B.second - 1] + sx, ly2 = y[B.second - 1] + sy;
    contour_tangents(A.contour_first, A.contour_last, labels, x, y, tx, ty, w, ux, uy, len);
    int32_t seg[10];
    float hx[10], hy[10];
    int hits = 0, ist = 0;
    contour_line_intersections(labels, x, y, tx, ty, w, A.contour_first, A.contour_last, &lx1,
                               &ly1, &lx2, &ly2, seg, hx, hy, 10, &hits, &ist);
    if (ist == 1 || hits < 2) {
        *status = 4;
        return 0;
    }
    if (count + 2 > capacity) {
        *status = 6;
        return 0;
    }
    int i1 = 0, i2 = 0;
    float d1 = 0, d2 = 0;
    nearest_point_index1(x[B.first - 1], y[B.first - 1], hx, hy, &hits, &i1, &d1);
    nearest_point_index1(x[B.second - 1], y[B.second - 1], hx, hy, &hits, &i2, &d2);
    if (i1 == i2) {
        *status = 5;
        return 0;
    }
    const float bdx = x[B.second - 1] - x[B.first - 1], bdy = y[B.second - 1] - y[B.first - 1];
    const float ndx = hx[i2 - 1] - hx[i1 - 1], ndy = hy[i2 - 1] - hy[i1 - 1];
    auto same_sign = [](float a, float b) { return (a > 0) == (b > 0) && (a < 0) == (b < 0); };
    // The crossings must run the same way as B. If B's x difference is 10 and theirs is -6, the
    // two are exchanged.
    if (!same_sign(bdx, ndx) || !same_sign(bdy, ndy)) {
        const int t = i1;
        i1 = i2;
        i2 = t;
    }
    // Room for two points after B's first point.
    const int at = B.first;  // new points at at + 1, at + 2
    // Copying from the end keeps points from being overwritten before they move. With count 10 and
    // at 4, points 10 to 5 go to 12 to 7, which frees points 5 and 6.
    for (int p = count; p > at; --p) {
        labels[p + 1] = labels[p - 1];
        x[p + 1] = x[p - 1];
        y[p + 1] = y[p - 1];
    }
    *n = count + 2;
    labels[at] = 13;
    x[at] = hx[i1 - 1];
    y[at] = hy[i1 - 1];
    labels[at + 1] = 13;
    x[at + 1] = hx[i2 - 1];
    y[at + 1] = hy[i2 - 1];
    // Only numbers behind the gap shift; a second point that is the contour's start lies before it
    // and keeps its number.
    if (B.second > at)
        B.second += 2;
    if (B.contour_last >= at)
        B.contour_last += 2;
    // B's points take the kind of their outer neighbours.
    const int before = B.first == B.contour_first ? B.contour_last - 1 : B.first - 1;
    set_kind(B, B.first, labels[before - 1] == 14 ? 14 : 13);
    const int after = B.second + 1 == B.contour_last ? B.contour_first : B.second + 1;
    // The start's own label is 12, so its kind is read from the closing point.
    const int16_t after_kind =
        after == B.contour_first ? labels[B.contour_last - 1] : labels[after - 1];
    set_kind(B, B.second, after_kind == 14 ? 14 : 13);
    return 0;
}

float turning_angle_deg(int k, int first, int last, const int16_t* labels, const float* x,
                        const float* y, const float* tx, const float* ty, const float* w)
{
    const int prev = k <= first + 1 ? last - 1 : k - 1;
    const int next = k >= last ? first + 1 : k + 1;
    const int kk = k == first ? last : k;
    float len = 0.0f, ix = 0.0f, iy = 0.0f, ox = 0.0f, oy = 0.0f;
    if (labels[prev - 1] == 14 && kk >= 3) {
        // The incoming tangent's x and y lie side by side in w, so corner 7 reads w[4] and w[5].
        // The test kk >= 3 keeps the index from going below 0.
        ix = w[kk - 3];
        iy = w[kk - 2];
    } else {
        unit_vector(x[prev - 1], y[prev - 1], x[kk - 1], y[kk - 1], &len, &ix, &iy);
    }
    if (labels[next - 1] == 14) {
        // The outgoing tangent at the closing point is looked up at the contour's start, where the
        // next section begins.
        const int at = kk == last ? first : kk;
        ox = tx[at - 1];
        oy = ty[at - 1];
    } else {
        unit_vector(x[kk - 1], y[kk - 1], x[next - 1], y[next - 1], &len, &ox, &oy);
    }
    // The cross and dot products give a signed angle from -180 to 180 degrees. Arriving along (1,
    // 0) and leaving along (0, 1) gives 90.
    return std::atan2(ix * oy - iy * ox, ix * ox + iy * oy) * 57.29578f;
}

// Labels change only once a pair has passed all tests, so a rejected pair keeps its marks. An
// accepted pair no longer reads 113 and cannot be matched again.
int merge_corner_pairs(int16_t* labels, const float* x, const float* y, const float* tx,
                       const float* ty, const float* w, int first, int last, float factor,
                       float dmin, float dmax, float threshold)
{
    auto step = [&](int j) { return j >= last ? first + 1 : j + 1; };
    for (int i = first + 1; i <= last; ++i) {
        if (labels[i - 1] != 113)
            continue;
        int e = step(i), curves = 0;
        bool found = false;
        for (int walked = 0; walked < 8 && e != i; ++walked) {
            // This test comes before the one for the closing point, so the closing point may be
            // the second corner although it may not be a removed curve point.
            if (labels[e - 1] == 113) {
                found = true;
                break;
            }
            // The contour's closing point cannot be removed.
            if (labels[e - 1] != 14 || e == last)
                break;
            ++curves;
            e = step(e);
        }
        if (!found || curves < 1 || curves > 6)
            continue;
        const float dx = x[e - 1] - x[i - 1], dy = y[e - 1] - y[i - 1];
        const float dist = std::sqrt(dx * dx + dy * dy);
        if (dist < dmin || dist > dmax)
            continue;
        const float ai = turning_angle_deg(i, first, last, labels, x, y, tx, ty, w);
        const float ae = turning_angle_deg(e, first, last, labels, x, y, tx, ty, w);
        // factor scales, and when negative flips, the single angles but not their sum. With factor
        // 2 and threshold 30, two turns of 20 pass singly as 40, yet their sum of 40 fails against
        // 60.
        if (!(factor * ai > threshold && factor * ae > threshold &&
              std::fabs(ai + ae) > 2.0f * threshold))
            continue;
        bool straight = true;
        for (int j = step(i); j != e; j = step(j)) {
            float d = 0.0f, ux = 0.0f, uy = 0.0f;
            point_line_distance(x[j - 1], y[j - 1], x[i - 1], y[i - 1], x[e - 1], y[e - 1], &d,
                                &ux, &uy);
            // For corners 10 apart, a curve point more than 2 from the chord on either side
            // rejects the pair.
            if (std::fabs(d) > dist / 5.0f)
                straight = false;
        }
        if (!straight)
            continue;
        for (int j = step(i); j != e; j = step(j))
            labels[j - 1] = 0;
        labels[i - 1] = 1113;
        labels[e - 1] = 2113;
    }
    return 0;
}
