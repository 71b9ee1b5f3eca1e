// Offsetting one closed contour: the point offset and its corner routines.
#include "outline/contouring/contouring.h"

#include "outline/geometry/geometry.h"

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

OffsetContext& offset_context()
{
    static OffsetContext context;
    return context;
}

void offset_context_reset()
{
    offset_context() = OffsetContext();
}

// offset_point is used by the searches below.
void offset_point(float* x, float* y, float tx, float ty, float wx, float wy, float g);

// The offset image of segment i0 -> i1 crossed with the line A-B (20.224). Points from the
// corner on have not moved yet and are offset here. status 1 with the hit and the direction
// of the offset segment there, 2 when the line misses it.
void offset_segment_hit(const int16_t* kinds, const float* x, const float* y, const float* tx,
                        const float* ty, const float* w, int corner, int i0, int i1, float side,
                        float in_x, float in_y, float ax, float ay, float bx, float by,
                        float* hx, float* hy, float* dx, float* dy, int* status)
{
    *status = 2;
    const float wx = contour_common.offset_x, wy = contour_common.offset_y;
    float len;
    float t0x, t0y;
    if (is_curve(kinds[i0 - 1])) {
        t0x = tx[i0 - 1];
        t0y = ty[i0 - 1];
    } else {
        unit_vector(x[i0 - 1], y[i0 - 1], x[i1 - 1], y[i1 - 1], &len, &t0x, &t0y);
    }
    float p0x = x[i0 - 1], p0y = y[i0 - 1];
    if (i0 >= corner)
        offset_point(&p0x, &p0y, t0x, t0y, wx, wy, side);
    float t1x = tx[i1 - 1], t1y = ty[i1 - 1];
    const int16_t k1 = kinds[i1 - 1];
    if (k1 == 13 || k1 == 1013) {
        if (is_curve(kinds[i0 - 1]) && i1 >= 3) {
            t1x = w[i1 - 3];
            t1y = w[i1 - 2];
        } else if (i1 == corner) {
            t1x = in_x;
            t1y = in_y;
        } else {
            unit_vector(x[i0 - 1], y[i0 - 1], x[i1 - 1], y[i1 - 1], &len, &t1x, &t1y);
        }
    }
    float p1x = x[i1 - 1], p1y = y[i1 - 1];
    if (i1 >= corner)
        offset_point(&p1x, &p1y, t1x, t1y, wx, wy, side);
    auto ahead = [&](float fx, float fy, float gx, float gy) {
        float l, ux, uy;
        unit_vector(fx, fy, gx, gy, &l, &ux, &uy);
        return l > 0.0f && t0x * ux + t0y * uy > 0.0f;
    };
    if (is_curve(kinds[i0 - 1]) || is_curve(k1)) {
        float jx, jy, r1, c1x, c1y, r2, c2x, c2y;
        int st = 0;
        tangent_intersection(p0x, p0y, t0x, t0y, p1x, p1y, t1x, t1y, &jx, &jy, &r1, &c1x, &c1y,
                             &r2, &c2x, &c2y, &st);
        if (st == 0) {
            for (int arc = 1; arc <= 2; ++arc) {
                const float cx = arc == 1 ? c1x : c2x, cy = arc == 1 ? c1y : c2y;
                const float r = arc == 1 ? r1 : r2;
                float qax, qay, qbx, qby;
                int cst = 0;
                circle_line_intersection(cx, cy, r, ax, ay, bx, by, &qax, &qay, &qbx, &qby, &cst);
                if (cst != 1)
                    continue;
                // The candidate nearer to P0.
                if (std::hypot(qbx - p0x, qby - p0y) < std::hypot(qax - p0x, qay - p0y)) {
                    qax = qbx;
                    qay = qby;
                }
                const bool on_arc = arc == 1 ? ahead(p0x, p0y, qax, qay) && ahead(qax, qay, jx, jy)
                                             : ahead(jx, jy, qax, qay) && ahead(qax, qay, p1x, p1y);
                if (!on_arc)
                    continue;
                float rl, rx, ry;
                unit_vector(cx, cy, qax, qay, &rl, &rx, &ry);
                float ux = -ry, uy = rx;
                if (ux * t0x + uy * t0y < 0.0f) {
                    ux = -ux;
                    uy = -uy;
                }
                *hx = qax;
                *hy = qay;
                *dx = ux;
                *dy = uy;
                *status = 1;
                return;
            }
        }
    }
    float qx, qy;
    int st = 0;
    line_intersection(p0x, p0y, p1x, p1y, ax, ay, bx, by, &qx, &qy, &st);
    if (st == 0 && ahead(p0x, p0y, qx, qy) && ahead(qx, qy, p1x, p1y)) {
        *hx = qx;
        *hy = qy;
        unit_vector(qx, qy, p1x, p1y, &len, dx, dy);
        *status = 1;
    }
}

// Looks back from corner i for an earlier offset segment that the outgoing offset line
// B0-B1 crosses; the points from there to the corner collapse onto the crossing.
void miter_search_back(int capacity, int* count, int16_t* labels, float* x, float* y, float* tx,
                       float* ty, float* et, int* i, int first, int* last, float b0x, float b0y,
                       float b1x, float b1y, float s, float in_x, float in_y, int* status)
{
    *status = 2;
    const int corner = *i;
    int limit = (*last - first + 1) / 3;
    if (limit > 10)
        limit = 10;
    auto before = [&](int p) {
        if (p == first + 1)
            return *last;
        if (p == first)
            return *last - 1;
        return p - 1;
    };
    int j = corner, k = 0;
    float wxh = 0, wyh = 0, ux = 0, uy = 0;
    bool found = false;
    for (int n = 0; n < limit; ++n) {
        k = before(j);
        int st = 2;
        offset_segment_hit(labels, x, y, tx, ty, et, corner, k, j, s, in_x, in_y, b0x, b0y, b1x,
                           b1y, &wxh, &wyh, &ux, &uy, &st);
        if (st == 1) {
            found = true;
            break;
        }
        j = k;
    }
    if (!found)
        return;
    const int v = j;
    const float e = et[corner - 1];
    // Room for the two points that may be inserted.
    if (*count + 2 >= capacity) {
        *status = 1;
        return;
    }
    // Every point from v up to the corner collapses onto W.
    for (int p = v, steps = 0; steps <= *last - first; ++steps) {
        labels[p - 1] = 13;
        x[p - 1] = wxh;
        y[p - 1] = wyh;
        if (p > corner)
            offset_point(&x[p - 1], &y[p - 1], ux, uy, contour_common.offset_x,
                         contour_common.offset_y, s);
        if (p == corner)
            break;
        if (p == *last) {
            x[first - 1] = wxh;
            y[first - 1] = wyh;
            p = first;
            if (p == corner)
                break;
        }
        p = (p == *last) ? first : p + 1;
    }
    *status = 0;
    int c = corner;
    if (labels[k - 1] == 14) {
        const int vp = (corner == first) ? *last : v;
        labels[vp - 1] = 15;
        const float dxp = wxh + 5.0f * ux, dyp = wyh + 5.0f * uy;
        if (std::fabs(dxp - x[vp - 1]) < 5.0f && std::fabs(dyp - y[vp - 1]) < 5.0f)
            labels[vp - 1] = 13;
        insert_one(capacity, count, labels, x, y, tx, ty, et, c, dxp, dyp, ux, uy, e, 13, status);
        if (*status != 0)
            return;
        ++c;
        ++*last;
    }
    if (c + 1 <= *count && labels[c] == 14) {
        float l, bx, by;
        unit_vector(b0x, b0y, b1x, b1y, &l, &bx, &by);
        insert_one(capacity, count, labels, x, y, tx, ty, et, c, b0x, b0y, bx, by, e, 15, status);
        if (*status != 0)
            return;
        ++c;
        ++*last;
    }
    *i = c;
}

// Looks ahead from corner i for a later offset segment that the incoming offset line A0-A1
// crosses; the points from the corner to there collapse onto a point just before it.
void miter_search_ahead(int capacity, int* count, int16_t* labels, float* x, float* y,
                        float* tx, float* ty, float* et, int* i, int first, int* last, float a0x,
                        float a0y, float a1x, float a1y, float s, int* status)
{
    *status = 2;
    const int corner = *i;
    int start = corner, v = 0, kend = 0;
    float wxh = 0, wyh = 0, ux = 0, uy = 0;
    bool found = false;
    for (int n = 0; n < 4; ++n) {
        if (start > *last)
            break;
        const int end = (start == *last) ? first + 1 : start + 1;
        int st = 2;
        offset_segment_hit(labels, x, y, tx, ty, et, corner, start, end, s, 0.0f, 0.0f, a0x, a0y,
                           a1x, a1y, &wxh, &wyh, &ux, &uy, &st);
        if (st == 1) {
            found = true;
            v = start;
            kend = end;
            break;
        }
        start = (start == *last) ? first + 1 : start + 1;
        if (start == corner)
            break;
    }
    if (!found)
        return;
    if (*count + 2 >= capacity) {
        *status = 1;
        return;
    }
    const float e = et[corner - 1];
    const float wpx = wxh - 5.0f * ux, wpy = wyh - 5.0f * uy;
    const int p = point_before(corner, first, *last);
    if (is_curve(labels[p - 1])) {
        labels[(corner == first ? *last : corner) - 1] = 15;
        x[corner - 1] = a0x;
        y[corner - 1] = a0y;
    } else {
        x[corner - 1] = wpx;
        y[corner - 1] = wpy;
    }
    // The points from the corner up to the one before v take W'.
    for (int q = corner, steps = 0; q != v && steps <= *last - first; ++steps) {
        x[q - 1] = wpx;
        y[q - 1] = wpy;
        labels[q - 1] = 13;
        if (q == *last) {
            x[first - 1] = wpx;
            y[first - 1] = wpy;
            q = first + 1;
        } else {
            ++q;
        }
    }
    // The vertex angle at v before the insertion decides on a second point.
    const float angle = vertex_angle(x[(v > first ? v - 1 : *last - 1) - 1],
                                     y[(v > first ? v - 1 : *last - 1) - 1], x[v - 1], y[v - 1],
                                     x[kend - 1], y[kend - 1]);
    insert_one(capacity, count, labels, x, y, tx, ty, et, v, wpx, wpy, ux, uy, e, 13, status);
    if (*status != 0)
        return;
    int vv = v + 1;
    ++*last;
    if (is_curve(labels[(kend > v ? kend + 1 : kend) - 1]) && std::fabs(3.14f - angle) < 2.09f) {
        insert_one(capacity, count, labels, x, y, tx, ty, et, vv, wxh, wyh, ux, uy, e, 15, status);
        if (*status != 0)
            return;
        ++vv;
        ++*last;
    }
    *i = (v < corner) ? *last : vv;
}

void offset_point(float* x, float* y, float tx, float ty, float wx, float wy, float g)
{
    float dx, dy;
    if (wx == wy) {
        dx = -wx * ty * g;
        dy = wy * tx * g;
    } else {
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
    const int k = *i;
    float qx = x[k - 1], qy = y[k - 1];
    offset_point(&qx, &qy, out_x, out_y, wx, wy, s);
    insert_one(capacity, count, labels, x, y, tx, ty, et, k, qx, qy, out_x, out_y, et[k - 1], 1013,
               status);
    if (*status != 0)
        return;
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
    offset_point(&a0x, &a0y, in_x, in_y, wx, wy, s);
    offset_point(&b0x, &b0y, out_x, out_y, wx, wy, s);
    const float a1x = a0x + 10.0f * in_x, a1y = a0y + 10.0f * in_y;
    const float b1x = b0x + 10.0f * out_x, b1y = b0y + 10.0f * out_y;
    float sx = 0.0f, sy = 0.0f;
    int st = 0;
    line_intersection(a0x, a0y, a1x, a1y, b0x, b0y, b1x, b1y, &sx, &sy, &st);
    // Offset across one axis only, the sides of a corner that turns a little
    // while running nearly along that axis move by different amounts, and the
    // miter point can fall behind the incoming offset end or ahead of the
    // outgoing one. A curve on that side would then run on to the miter point
    // back along itself: its end tangent follows that short backward chord,
    // and once the clean-up cuts the fold the curve is read through its
    // points alone, nearly straight where the letter's curve bows (by tens of
    // units on a long curve). Where the caller asks for it
    // (offset_context().unfold_miters), both offset ends stay as corners
    // then, joined straight, each curve ending where its own offset does.
    // Such a miter is noted either way (miters_would_unfold).
    bool miter_folds = false;
    if (st == 0 && wx * wy == 0.0f) {
        const int before = point_before(k, first, *last);
        const bool folds = (is_curve(labels[before - 1]) &&
                            (sx - a0x) * in_x + (sy - a0y) * in_y < 0.0f) ||
                           (k + 1 <= *count && is_curve(labels[k]) &&
                            (b0x - sx) * out_x + (b0y - sy) * out_y < 0.0f);
        if (folds)
            offset_context().miters_would_unfold = true;
        miter_folds = folds && offset_context().unfold_miters;
        // A hairpin whose sides run nearly along that axis has its offset ends on either side
        // of the corner along the axis and its miter point far out; the bevel then cuts at the
        // distance its sides' slopes give, which can lie short of the line joining the two
        // offset ends, on the corner's own side. Cut there, the tip would turn against the
        // contour and take away what the offset of the letter around it covers: the two
        // offset ends are joined straight instead, across the corner along the axis, as a
        // pen drawn along that axis joins them.
        if (!miter_folds && contour_common.corner_mode == 2 &&
            in_x * out_x + in_y * out_y < -0.7071f) {
            const float d1 = wx + (wy - wx) * in_x * in_x;
            const float d2 = wx + (wy - wx) * out_x * out_x;
            float rx = sx, ry = sy, tx2 = sx, ty2 = sy, bx = 0.0f, by = 0.0f;
            bevel_cut_points(px, py, sx, sy, sx, sy, in_x, in_y, out_x, out_y, d1, d2, s, &rx,
                             &ry, &tx2, &ty2, &bx, &by);
            const auto side = [&](float qx, float qy) {
                return (static_cast<double>(b0x) - a0x) * (static_cast<double>(qy) - a0y) -
                       (static_cast<double>(b0y) - a0y) * (static_cast<double>(qx) - a0x);
            };
            const double tip = side(sx, sy);
            miter_folds = side(rx, ry) * tip < 0.0 || side(tx2, ty2) * tip < 0.0;
        }
    }
    if (st != 0 || miter_folds) {
        // Parallel offset lines (or a folding miter, or a bevel that would cut back across
        // the corner): keep both offset points.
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
    if (wx * wy != 0.0f) {
        // A miter point behind the incoming offset edge or beyond the outgoing one: look for
        // the offset segment that the other offset line crosses instead.
        float l, ux, uy;
        unit_vector(sx, sy, a0x, a0y, &l, &ux, &uy);
        if (ux * in_x + uy * in_y > 0.0f && l > 2.0f) {
            int st = 2;
            miter_search_back(capacity, count, labels, x, y, tx, ty, et, i, first, last, b0x,
                              b0y, b1x, b1y, s, in_x, in_y, &st);
            if (st != 2) {
                *status = st;
                return;
            }
        }
        unit_vector(b0x, b0y, sx, sy, &l, &ux, &uy);
        if (ux * out_x + uy * out_y > 0.0f && l > 2.0f) {
            int st = 2;
            miter_search_ahead(capacity, count, labels, x, y, tx, ty, et, i, first, last, a0x,
                               a0y, a1x, a1y, s, &st);
            if (st != 2) {
                *status = st;
                return;
            }
        }
    }
    // A curve's offset end less than a unit from the miter point along both axes would be
    // merged with it by the clean-up, which keeps the curve point (rounded) as the corner:
    // where a side runs nearly along the offset, that turns the whole side by a unit or more
    // into the letter. The curve runs to the miter point itself then (it lies on the
    // curve's end tangent).
    const auto near_miter = [&](float qx, float qy) {
        return std::fabs(qx - sx) < 1.0f && std::fabs(qy - sy) < 1.0f;
    };
    const int p = point_before(k, first, *last);
    if (is_curve(labels[p - 1]) && !near_miter(a0x, a0y)) {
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
    const int corner = k;
    if (k + 1 <= *count && is_curve(labels[k]) && !near_miter(b0x, b0y)) {
        insert_one(capacity, count, labels, x, y, tx, ty, et, k, b0x, b0y, out_x, out_y, e, 14,
                   status);
        if (*status != 0) {
            *i = k;
            return;
        }
        ++k;
        ++*last;
    }
    if (contour_common.corner_mode == 2 && in_x * out_x + in_y * out_y < -0.7071f) {
        const float d1 = wx + (wy - wx) * in_x * in_x;
        const float d2 = wx + (wy - wx) * out_x * out_x;
        int bst = 0;
        bevel_offset_corner(capacity, count, labels, x, y, tx, ty, et, corner, px, py, sx, sy,
                            in_x, in_y, out_x, out_y, d1, d2, s, &bst);
        if (bst == 0) {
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
    const float mx = cx - s * r * in_y, my = cy + s * r * in_x;

    float a = norm_angle(static_cast<float>(
        std::atan2(static_cast<double>(out_y * in_x - out_x * in_y), out_y * in_y + in_x * out_x)));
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
            atx[m - 1] = sigma * static_cast<float>(-sn);
            aty[m - 1] = sigma * static_cast<float>(ct);
            aet[m - 1] = e;
            al[m - 1] = 14;
        }
    }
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
    const int p = point_before(k, first, *last);
    const int16_t label = is_curve(labels[p - 1]) ? 14 : 15;
    if (k == first)
        labels[*last - 1] = label;
    else
        labels[k - 1] = label;
    *i = k + n;
}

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
    if (cs.corner_mode == 0 && (cs.offset_x < 80.0f || cs.offset_y < 80.0f))
        cs.corner_mode = 1;
    const float wx = cs.offset_x, wy = cs.offset_y;

    // A curve point at which the contour turns back sharply (a stroke's
    // terminal ending in a curve point) is a cusp: no tangent through it
    // follows both sides, and the offset along one taken across the turn cuts
    // across the tip, leaving it out. It is offset as a corner. A point
    // turning nearly straight back, a fold's tip, keeps its curve: the offset
    // across the fold caps it.
    const double cusp2 = kOffsetCuspCos * kOffsetCuspCos;
    const double fold2 = kOffsetFoldCos * kOffsetFoldCos;
    for (int i = first + 1; i <= *last - 1; ++i) {
        if (labels[i - 1] != 14)
            continue;
        const double ix = static_cast<double>(x[i - 1]) - x[i - 2];
        const double iy = static_cast<double>(y[i - 1]) - y[i - 2];
        const double ox = static_cast<double>(x[i]) - x[i - 1];
        const double oy = static_cast<double>(y[i]) - y[i - 1];
        const double dot = ix * ox + iy * oy;
        const double lengths2 = (ix * ix + iy * iy) * (ox * ox + oy * oy);
        if (dot < 0.0 && dot * dot > cusp2 * lengths2 && dot * dot < fold2 * lengths2)
            labels[i - 1] = 13;
    }
    // Tangents on a copy of the labels in which marked curve points count as curve points.
    const int np = *last - first + 1;
    // (Kept from one contour to the next for its room.)
    static thread_local std::vector<int16_t> plain;
    plain.assign(labels + first - 1, labels + *last);
    unmark_curve_points(plain.data(), 1, static_cast<int>(plain.size()));
    curve_run_tangents(np, plain.data(), x + first - 1, y + first - 1, tx + first - 1,
                       ty + first - 1, w + first - 1, chord_length, chord_x, chord_y);

    // A contour that starts at a smooth point offsets it by the tangent of its closing point,
    // and a corner before that point leaves along the tangent of its own. The tangent pass
    // makes neither where a single chord runs from the point before to the closing point (a
    // straight side running into the curve that leaves the start), and the slots keep whatever
    // they held: both are that chord's direction (the corner's only where no curve run arrives
    // at it, whose end tangent its slot holds).
    if (np >= 4 && plain[np - 1] == 14 && plain[np - 2] != 14) {
        float len = 0.0f, ux = 0.0f, uy = 0.0f;
        unit_vector(x[*last - 2], y[*last - 2], x[*last - 1], y[*last - 1], &len, &ux, &uy);
        tx[*last - 1] = ux;
        ty[*last - 1] = uy;
        if (plain[np - 2] == 13 && plain[np - 3] != 14) {
            tx[*last - 2] = ux;
            ty[*last - 2] = uy;
        }
    }
    const float s = cs.offset_sign * (-sense * parity);
    float prev_x = x[*last - 2], prev_y = y[*last - 2];
    for (int i = first; i <= *last - 1; ++i) {
        const int16_t li = labels[i - 1];
        const bool corner = li == 13 || (li == 12 && labels[*last - 1] == 13);
        if (!corner) {
            prev_x = x[i - 1];
            prev_y = y[i - 1];
            const int t = (i == first) ? *last : i;
            offset_point(&x[i - 1], &y[i - 1], tx[t - 1], ty[t - 1], wx, wy, s);
            continue;
        }
        const int p = point_before(i, first, *last);
        const int nx = i + 1;
        float in_x, in_y, out_x, out_y, len;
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
        if (*status != 0)
            break;
        i = k;  // the walk goes on after the last point written for this corner
    }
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
    if (xmax - xmin > 2.0f * contour_common.offset_x && ymax - ymin > 2.0f * contour_common.offset_y)
        return;
    delete_points_xy6(first - 1, n, x, y, a, b, c, labels, count);
    *last = first - 1;
}
