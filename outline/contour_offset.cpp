// Offsetting one closed contour: the point offset and its corner routines.
#include "outline/contouring.h"

#include "outline/contouring_settings.h"
#include "outline/intersections.h"
#include "outline/outline_math.h"
#include "outline/section_primitives.h"

#include <cmath>
#include <vector>

namespace {

bool is_curve(int16_t label)
{
    return label == 14 || label == 10014 || label == 1014;
}

float sign_of(float v)
{
    return v >= 0.0f ? 1.0f : -1.0f;
}

// The point before corner i of the closed contour first..last.
int point_before(int i, int first, int last)
{
    // The point at last repeats the one at first, so the first corner is preceded by last - 1.
    // With first = 1 and last = 5, corner 1 gives 4.
    if (i != first)
        return i - 1;
    int p = last - 1;
    return p == first ? last : p;
}

void insert_one(int capacity, int* count, int16_t* labels, float* x, float* y, float* tx,
                float* ty, float* et, int after, float px, float py, float ptx, float pty,
                float pet, int16_t label, int* status)
{
    insert_points_xy5(after, 1, count, capacity, &px, &py, &ptx, &pty, &pet, &label, x, y, tx, ty,
                      et, labels, status);
}

} // namespace

void offset_point(float* x, float* y, float tx, float ty, float wx, float wy, float g)
{
    float dx, dy;
    // Equal weights move the point along the normal (-ty, tx). For tangent (1, 0), weight 10 and g
    // = 1 the shift is (0, 10).
    if (wx == wy) {
        dx = -wx * ty * g;
        dy = wy * tx * g;
    } else {
        // With unequal weights each axis takes the square root of the tangent component.
        // Horizontal and vertical tangents still get the full weight, and a unit tangent at 45
        // degrees gets about 0.84 of each.
        dx = -wx * g * sign_of(ty) * std::sqrt(std::fabs(ty));
        dy = wy * g * sign_of(tx) * std::sqrt(std::fabs(tx));
    }
    *x += dx;
    *y += dy;
}

void offset_inner_corner(int capacity, int* count, int16_t* labels, float* x, float* y,
                         float* tx, float* ty, float* et, int* i, float in_x, float in_y,
                         float out_x, float out_y, float s, float wx, float wy, int* status)
{
    // Splits the corner in two: the point itself goes to the end of the incoming side, and a new
    // point behind it starts the outgoing side. Unlike the other corner routines this one has no
    // access to last, so the caller must count the new point.
    const int k = *i;
    float qx = x[k - 1], qy = y[k - 1];
    offset_point(&qx, &qy, out_x, out_y, wx, wy, s);
    insert_one(capacity, count, labels, x, y, tx, ty, et, k, qx, qy, out_x, out_y, et[k - 1], 1013,
               status);
    if (*status != 0)
        return;
    // The corner moves only now, because the inserted point had to be computed from its old
    // position.
    offset_point(&x[k - 1], &y[k - 1], in_x, in_y, wx, wy, s);
    *i = k + 1;
}

void offset_miter_corner(int capacity, int* count, int16_t* labels, float* x, float* y,
                         float* tx, float* ty, float* et, int* i, float in_x, float in_y,
                         float out_x, float out_y, int first, int* last, float s, int* status)
{
    *status = 0;
    const float wx = contour_common.offset_x, wy = contour_common.offset_y;
    int k = *i;
    const float px = x[k - 1], py = y[k - 1], e = et[k - 1];
    float a0x = px, a0y = py, b0x = px, b0y = py;
    // a0 ends the shifted incoming side and b0 starts the shifted outgoing side. A second point 10
    // units along each tangent defines the lines whose intersection (sx, sy) is the miter tip.
    offset_point(&a0x, &a0y, in_x, in_y, wx, wy, s);
    offset_point(&b0x, &b0y, out_x, out_y, wx, wy, s);
    const float a1x = a0x + 10.0f * in_x, a1y = a0y + 10.0f * in_y;
    const float b1x = b0x + 10.0f * out_x, b1y = b0y + 10.0f * out_y;
    float sx = 0.0f, sy = 0.0f;
    int st = 0;
    line_intersection(a0x, a0y, a1x, a1y, b0x, b0y, b1x, b1y, &sx, &sy, &st);
    if (st != 0) {
        // Parallel offset lines: keep both offset points.
        insert_one(capacity, count, labels, x, y, tx, ty, et, k, b0x, b0y, out_x, out_y, e, 13,
                   status);
        if (*status != 0)
            return;
        x[k - 1] = a0x;
        y[k - 1] = a0y;
        *i = k + 1;
        ++*last;
        return;
    }
    // An incoming curve must end at a0, so the corner becomes that curve point and the tip is
    // inserted behind it. After a straight side the corner itself can move to the tip.
    const int p = point_before(k, first, *last);
    if (is_curve(labels[p - 1])) {
        insert_one(capacity, count, labels, x, y, tx, ty, et, k, sx, sy, out_x, out_y, e, 13,
                   status);
        if (*status != 0)
            return;
        if (k == first)
            labels[*last] = 14;  // the closing point, moved up by the insertion
        else
            labels[k - 1] = 14;
        x[k - 1] = a0x;
        y[k - 1] = a0y;
        ++k;
        ++*last;
    } else {
        x[k - 1] = sx;
        y[k - 1] = sy;
    }
    // Remembers the number of the tip, since k may move on to the start of an outgoing curve
    // below.
    const int corner = k;
    // An outgoing curve has to start at b0 and not at the tip, so b0 becomes a curve point of its
    // own.
    if (k + 1 <= *count && is_curve(labels[k])) {
        insert_one(capacity, count, labels, x, y, tx, ty, et, k, b0x, b0y, out_x, out_y, e, 14,
                   status);
        if (*status != 0) {
            *i = k;
            return;
        }
        ++k;
        ++*last;
    }
    // The dot product of the two directions falls below -0.7071 when the path turns by more than
    // 135 degrees, where a miter tip would reach far out.
    if (contour_common.corner_mode == 2 && in_x * out_x + in_y * out_y < -0.7071f) {
        // Blends the two weights by direction: with wx = 10 and wy = 20 a horizontal side gets 20
        // and a vertical one 10.
        const float d1 = wx + (wy - wx) * in_x * in_x;
        const float d2 = wx + (wy - wx) * out_x * out_x;
        int bst = 0;
        bevel_offset_corner(capacity, count, labels, x, y, tx, ty, et, corner, px, py, sx, sy,
                            in_x, in_y, out_x, out_y, d1, d2, s, &bst);
        if (bst == 0) {
            // A successful bevel counts as one more point, both for the walk and for the contour
            // end.
            ++k;
            ++*last;
        } else {
            *status = bst;
        }
    }
    *i = k;
}

void offset_round_corner(int capacity, int* count, int16_t* labels, float* x, float* y,
                         float* tx, float* ty, float* et, int* i, float in_x, float in_y,
                         float out_x, float out_y, int first, int* last, float s, int* status)
{
    *status = 0;
    const float r = contour_common.offset_x;
    const int k = *i;
    const float cx = x[k - 1], cy = y[k - 1], e = et[k - 1];
    // Start of the arc: the corner shifted along the normal of the incoming side.
    const float mx = cx - s * r * in_y, my = cy + s * r * in_x;

    float a = norm_angle(static_cast<float>(
        std::atan2(static_cast<double>(out_y * in_x - out_x * in_y), out_y * in_y + in_x * out_x)));
    // One step per started 30 degrees of turn: 100 degrees gives n = 4 with steps of 25 degrees.
    // The cap keeps n within the local arrays.
    int n = 1 + static_cast<int>(std::floor(std::fabs(a) / 0.5235988f));
    if (n > 7)
        n = 7;
    const float delta = a / static_cast<float>(n);
    float ax[8], ay[8], atx[8], aty[8], aet[8];
    int16_t al[8];
    if (n > 1) {
        float theta = static_cast<float>(std::atan2(static_cast<double>(my - cy), mx - cx));
        const float sigma = delta >= 0.0f ? 1.0f : -1.0f;
        for (int m = 1; m <= n - 1; ++m) {
            theta += delta;
            const double ct = std::cos(static_cast<double>(theta));
            const double sn = std::sin(static_cast<double>(theta));
            ax[m - 1] = cx + r * static_cast<float>(ct);
            ay[m - 1] = cy + r * static_cast<float>(sn);
            // The tangent of a circle is perpendicular to the radius; sigma points it along the
            // direction in which the arc is walked.
            atx[m - 1] = sigma * static_cast<float>(-sn);
            aty[m - 1] = sigma * static_cast<float>(ct);
            aet[m - 1] = e;
            al[m - 1] = 14;
        }
    }
    // The last point is computed from the outgoing normal and not from the summed angle, so it
    // meets the next side without accumulated rounding.
    ax[n - 1] = cx - s * r * out_y;
    ay[n - 1] = cy + s * r * out_x;
    atx[n - 1] = out_x;
    aty[n - 1] = out_y;
    aet[n - 1] = e;
    al[n - 1] = (k + 1 <= *count && is_curve(labels[k])) ? 14 : 15;

    insert_points_xy5(k, n, count, capacity, ax, ay, atx, aty, aet, al, x, y, tx, ty, et, labels,
                      status);
    if (*status != 0)
        return;
    *last += n;
    x[k - 1] = mx;
    y[k - 1] = my;
    tx[k - 1] = in_x;
    ty[k - 1] = in_y;
    // The label depends on what leads into the arc. For the first corner that section ends at the
    // closing point, so the closing point receives the label, and last must already include the n
    // new points.
    const int p = point_before(k, first, *last);
    const int16_t label = is_curve(labels[p - 1]) ? 14 : 15;
    if (k == first)
        labels[*last - 1] = label;
    else
        labels[k - 1] = label;
    *i = k + n;
}

// Walks the contour once, shifting smooth points in place and handing corners to one of three
// routines that may insert points. Because of this, last and the arrays change during the walk,
// and the loop reads last afresh in each round.
void offset_contour_points(int capacity, int* count, int16_t* labels, float* x, float* y,
                           float* chord_length, float* chord_x, float* chord_y, float* tx,
                           float* ty, float* w, int first, int* last, float sense, float parity,
                           int* status)
{
    *status = 0;
    if (*last < first)
        return;
    contouring_settings& cs = contour_common;
    const int saved_mode = cs.corner_mode;
    // The round corner routine is reached only when both offsets are at least 80. The setting is
    // shared, so the changed mode is put back at the end.
    if (cs.corner_mode == 0 && (cs.offset_x < 80.0f || cs.offset_y < 80.0f))
        cs.corner_mode = 1;
    const float wx = cs.offset_x, wy = cs.offset_y;

    // Tangents on a copy of the labels in which marked curve points count as curve points.
    const int np = *last - first + 1;
    std::vector<int16_t> plain(labels + first - 1, labels + *last);
    for (auto& l : plain)
        if (l == 10014)
            l = 14;
    curve_run_tangents(np, plain.data(), x + first - 1, y + first - 1, tx + first - 1,
                       ty + first - 1, w + first - 1, chord_length, chord_x, chord_y);

    const float s = cs.offset_sign * (-sense * parity);
    // Holds the unshifted position of the preceding point. The array cannot supply it, as that
    // point has already been moved when its successor is reached.
    float prev_x = x[*last - 2], prev_y = y[*last - 2];
    for (int i = first; i <= *last - 1; ++i) {
        const int16_t li = labels[i - 1];
        // The start point has label 12 whether or not it is a corner; the label of the closing
        // point decides.
        const bool corner = li == 13 || (li == 12 && labels[*last - 1] == 13);
        if (!corner) {
            prev_x = x[i - 1];
            prev_y = y[i - 1];
            // A smooth start point takes the tangent stored at the closing point, where the
            // incoming curve ends.
            const int t = (i == first) ? *last : i;
            offset_point(&x[i - 1], &y[i - 1], tx[t - 1], ty[t - 1], wx, wy, s);
            continue;
        }
        const int p = point_before(i, first, *last);
        const int nx = i + 1;
        float in_x, in_y, out_x, out_y, len;
        // After a curve the incoming direction is read from w, its x part at the point before p
        // and its y part at p. The test on p keeps the first index from going below 0.
        if (is_curve(labels[p - 1]) && p >= 2) {
            in_x = w[p - 2];
            in_y = w[p - 1];
        } else {
            unit_vector(prev_x, prev_y, x[i - 1], y[i - 1], &len, &in_x, &in_y);
        }
        if (is_curve(labels[nx - 1])) {
            out_x = tx[i - 1];
            out_y = ty[i - 1];
        } else {
            unit_vector(x[i - 1], y[i - 1], x[nx - 1], y[nx - 1], &len, &out_x, &out_y);
        }
        prev_x = x[i - 1];
        prev_y = y[i - 1];
        const float c = out_y * in_x - out_x * in_y;
        int k = i;
        // Positive when the offset goes to the side the path turns to. With s = 1 the shift is to
        // the left, so a turn from (1, 0) to (0, 1) has c = 1 and is an inner corner.
        if (s * c > 0.0f) {
            offset_inner_corner(capacity, count, labels, x, y, tx, ty, w, &k, in_x, in_y, out_x,
                                out_y, s, wx, wy, status);
            if (*status == 0)
                ++*last;
        } else if (cs.corner_mode != 0) {
            offset_miter_corner(capacity, count, labels, x, y, tx, ty, w, &k, in_x, in_y, out_x,
                                out_y, first, last, s, status);
        } else {
            offset_round_corner(capacity, count, labels, x, y, tx, ty, w, &k, in_x, in_y, out_x,
                                out_y, first, last, s, status);
        }
        // Leaves the loop instead of returning, so that the closing point and the corner mode are
        // still restored.
        if (*status != 0)
            break;
        i = k;  // the walk goes on after the last point written for this corner
    }
    // The start point may have moved, and its copy at the end must follow to keep the contour
    // closed.
    x[*last - 1] = x[first - 1];
    y[*last - 1] = y[first - 1];
    cs.corner_mode = saved_mode;
}

void drop_small_contour(int* count, int16_t* labels, float* x, float* y, float* a, float* b,
                        float* c, int first, int* last)
{
    const int n = *last - first + 1;
    if (n <= 0)
        return;
    float xmin, xmax, ymin, ymax;
    coord_minmax(labels + first - 1, x + first - 1, n, &xmin, &xmax);
    coord_minmax(labels + first - 1, y + first - 1, n, &ymin, &ymax);
    // A contour survives only if both extents exceed twice the offset: with offsets of 10 it must
    // be wider and higher than 20.
    if (xmax - xmin > 2.0f * contour_common.offset_x && ymax - ymin > 2.0f * contour_common.offset_y)
        return;
    // An empty contour is expressed as last = first - 1, which offset_contour_points accepts and
    // skips.
    delete_points_xy6(first - 1, n, x, y, a, b, c, labels, count);
    *last = first - 1;
}
