// Cutting a loop out of an offset contour at the crossing of two of its segments.
#include "outline/contouring/contouring.h"

#include "outline/geometry/geometry.h"

#include <cmath>

namespace {

// Takes the 1000 mark off a kind, so 1014 reads as 14 and 1013 as 13, while kinds up to 1000 pass
// unchanged.
int plain_kind(int16_t k)
{
    return k > 1000 ? k - 1000 : k;
}

float angle_of(float vx, float vy)
{
    return static_cast<float>(std::atan2(static_cast<double>(vy), vx));
}

struct NewPoint {
    float x, y, tx, ty;
    int16_t kind;
};

// The arc point of one side of the crossing. Returns true and fills p when the side turns by
// more than 10 degrees between its outer tangent and the tangent at Q.
bool side_arc_point(const float* x, const float* y, const int16_t* kinds, const float* tx,
                    const float* ty, const float* w, int a, int b, float qx, float qy,
                    bool first_side, float* tqx, float* tqy, NewPoint* p)
{
    float t1x = tx[a - 1], t1y = ty[a - 1];
    float t2x = tx[b - 1], t2y = ty[b - 1];
    // A corner's arriving tangent is kept in w rather than tx/ty: for point b, counted from 1, it
    // is the pair w[b-3], w[b-2], hence the guards near the array start.
    if (plain_kind(kinds[b - 1]) == 13) {
        t2x = (b >= 3) ? w[b - 3] : 0.0f;
        t2y = (b >= 2) ? w[b - 2] : 0.0f;
    }
    float hx, hy, r1, m1x, m1y, r2, m2x, m2y;
    int st = 0;
    tangent_intersection(x[a - 1], y[a - 1], t1x, t1y, x[b - 1], y[b - 1], t2x, t2y, &hx, &hy,
                         &r1, &m1x, &m1y, &r2, &m2x, &m2y, &st);
    if (st != 0)
        return false;
    float len, ux, uy;
    unit_vector(x[a - 1], y[a - 1], x[b - 1], y[b - 1], &len, &ux, &uy);
    // Q counts as lying on the second arc once its projection on the chord a-b passes that of the
    // first centre.
    bool second = ux * (qx - m1x) + uy * (qy - m1y) > 0.0f;
    float cx = second ? m2x : m1x, cy = second ? m2y : m1y, r = second ? r2 : r1;
    float wl, wx, wy;
    unit_vector(cx, cy, qx, qy, &wl, &wx, &wy);
    *tqx = -wy;
    *tqy = wx;
    // The tangent is the radius direction turned a quarter left: centre (0,0) and Q (10,0) give
    // (0,1). A negative r1 means the opposite sense, (0,-1).
    if (r1 < 0.0f) {
        *tqx = -*tqx;
        *tqy = -*tqy;
    }
    float turn, deviation;
    if (first_side) {
        turn = angle_diff_f(angle_of(*tqx, *tqy), angle_of(t1x, t1y));
        deviation = angle_diff_f(angle_of(ux, uy), angle_of(t1x, t1y));
    } else {
        turn = angle_diff_f(angle_of(t2x, t2y), angle_of(*tqx, *tqy));
        deviation = angle_diff_f(angle_of(t2x, t2y), angle_of(ux, uy));
    }
    const float half = turn / 2.0f;
    // When the chord deviates from the outer tangent by more than half the turn, the new point
    // goes on the arc touching the outer end, whichever arc holds Q.
    if (std::fabs(deviation) > std::fabs(half)) {
        second = !first_side;
        cx = second ? m2x : m1x;
        cy = second ? m2y : m1y;
        r = second ? r2 : r1;
    }
    // Half of the turn is tested, so 0.0873 rad (5 degrees) stands for the 10 degree limit. The
    // tangent at Q is already stored, so the caller can use it even after this refusal.
    if (std::fabs(half) <= 0.08726646f)
        return false;
    const float base = first_side ? angle_of(t1x, t1y) + half : angle_of(t2x, t2y) - half;
    const float an = norm_angle(base);
    // The point where the tangent has angle an lies at the centre plus r times (sin an, -cos an):
    // with an = 0 and r = 10, it is 10 below the centre.
    p->x = cx + r * static_cast<float>(std::sin(static_cast<double>(an)));
    p->y = cy - r * static_cast<float>(std::cos(static_cast<double>(an)));
    unit_vector(p->x, p->y, qx, qy, &len, &p->tx, &p->ty);
    p->kind = 14;
    return true;
}

} // namespace

void cut_contour_loop(int capacity, int* n, int16_t* kinds, float* x, float* y, float* tx,
                      float* ty, float* w, int first, int* last, int i1, int i2, int i3, int i4,
                      float qx, float qy, int* current, int* status)
{
    *status = 0;
    // Holds up to three points in contour order: an optional arc point, Q, an optional arc point.
    // place is Q's position among them, counted from 1.
    NewPoint pts[3];
    int cnt = 0, place = 0;
    float tqx = 0, tqy = 0, tq2x = 0, tq2y = 0;
    // A side from the last point to the one after the start is the piece leaving the start
    // point, read from there as the loop search reads it.
    const int a1 = i1 == *last && i2 == first + 1 ? first : i1;
    const int a3 = i3 == *last && i4 == first + 1 ? first : i3;
    if (plain_kind(kinds[a1 - 1]) == 14 || plain_kind(kinds[i2 - 1]) == 14) {
        if (side_arc_point(x, y, kinds, tx, ty, w, a1, i2, qx, qy, true, &tqx, &tqy, &pts[cnt]))
            ++cnt;
    }
    pts[cnt] = NewPoint{qx, qy, 0.0f, 0.0f, 13};
    place = ++cnt;
    if (plain_kind(kinds[a3 - 1]) == 14 || plain_kind(kinds[i4 - 1]) == 14) {
        if (side_arc_point(x, y, kinds, tx, ty, w, a3, i4, qx, qy, false, &tq2x, &tq2y, &pts[cnt]))
            ++cnt;
    }
    float nx[3], ny[3], ntx[3], nty[3], nw[3] = {0, 0, 0};
    int16_t nk[3];
    for (int k = 0; k < cnt; ++k) {
        nx[k] = pts[k].x;
        ny[k] = pts[k].y;
        ntx[k] = pts[k].tx;
        nty[k] = pts[k].ty;
        nk[k] = pts[k].kind;
    }
    if (i2 < i4) {
        // The loop lies inside the run, so points i2 to i4-1 go. With i2 = 5, i4 = 9 and cnt = 3,
        // four points become three and current ends at 7.
        const int removed = i4 - i2;
        // Check the room first, so that a refusal leaves the run intact.
        if (*n - removed + cnt >= capacity) {
            *status = 1;
            return;
        }
        int st = 0;
        replace_points_xy5(i2 - 1, removed, cnt, n, capacity, nx, ny, ntx, nty, nw, nk, x, y, tx,
                           ty, w, kinds, &st);
        // Q's tangents are written after the splice, when its final index is known: the leaving
        // one in tx/ty, the arriving one in w.
        const int k = i2 - 1 + place;
        tx[k - 1] = tq2x;
        ty[k - 1] = tq2y;
        if (k > 2) {
            w[k - 3] = tqx;
            w[k - 2] = tqy;
        }
        *last += cnt - removed;
        *current = i2 - 1 + cnt;
    } else {
        // Here the loop contains the closing point, and the stretch i4 to i1 is what stays. With
        // first = 1, last = 12, i1 = 9 and i4 = 3, the tail is points 10 and 11 and the head
        // points 1 and 2.
        const int tail = (*last - 1 - i1) > 0 ? *last - 1 - i1 : 0;
        const int head = i4 - first;
        const int head_removed = head > 0 ? head : 0;
        if (*n - tail - head + cnt >= capacity) {
            *status = 1;
            return;
        }
        const int old_current = *current;
        // The tail goes first because removing higher points leaves the head's indices valid.
        if (tail > 0)
            delete_points_xy6(i1, tail, x, y, tx, ty, w, kinds, n);
        int st = 0;
        replace_points_xy5(first - 1, head_removed, cnt, n, capacity, nx, ny, ntx, nty, nw, nk, x,
                           y, tx, ty, w, kinds, &st);
        *last += cnt - tail - head;
        const int l = *last, f = first;
        x[l - 1] = x[f - 1];
        y[l - 1] = y[f - 1];
        tx[l - 1] = tx[f - 1];
        ty[l - 1] = ty[f - 1];
        // The closing point must repeat the start, and takes its kind before the start is
        // relabelled 12.
        kinds[l - 1] = kinds[f - 1];
        kinds[f - 1] = 12;
        // If Q is the new start, its leaving tangent goes on both coincident ends and its arriving
        // one belongs to the closing point. Otherwise an arc point starts the contour and Q is the
        // point after it, at index f.
        if (place == 1) {
            tx[f - 1] = tx[l - 1] = tq2x;
            ty[f - 1] = ty[l - 1] = tq2y;
            if (l >= 3) {
                w[l - 3] = tqx;
                w[l - 2] = tqy;
            }
        } else {
            tx[f] = tq2x;
            ty[f] = tq2y;
        }
        *current = old_current > i4 ? *last : first - 1 + cnt;
    }
    // kinds[*current] is the point after current, as the array counts from 0. It loses its 1000
    // mark, if it has one.
    if (*current + 1 <= *n && kinds[*current] > 1000)
        kinds[*current] -= 1000;
}
