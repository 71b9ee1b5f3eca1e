// Contact of two straight segments within the overlap tolerance of 0.1 units.
#include "outline/overlap/hl_contact_common.h"

#include <cmath>

namespace tov {

namespace {

// Four lanes of floats.
typedef float Lanes __attribute__((vector_size(16)));

// Crossings of the line S + t*u with the lines Q + s*v, one point Q in each
// lane: every lane is solved with the same operations on its own values.
// Returns false, leaving t and s alone, for (nearly) parallel lines.
bool solve_lines(float sx, float sy, float ux, float uy, Lanes qx, Lanes qy, float vx, float vy,
                 Lanes &t, Lanes &s) {
    // Eliminate on the component in which u is larger (the first on a tie).
    const Lanes wx = qx - sx, wy = qy - sy;
    if (std::fabs(ux) >= std::fabs(uy)) {
        // t*ux - s*vx = wx ; t*uy - s*vy = wy  ->  s*(vx*uy/ux - vy) = wy - wx*uy/ux
        const float f = uy / ux;
        const float det = vx * f - vy;
        if (std::fabs(det) <= 1e-6f) return false;
        s = (wy - wx * f) / det;
        t = (wx + s * vx) / ux;
    } else {
        const float f = ux / uy;
        const float det = vy * f - vx;
        if (std::fabs(det) <= 1e-6f) return false;
        s = (wx - wy * f) / det;
        t = (wy + s * vy) / uy;
    }
    return true;
}

struct Seg {
    float sx, sy, ex, ey, ux, uy, len;
};

Seg make_seg(float x1, float y1, float x2, float y2, bool &pointlike, bool second) {
    Seg g{x1, y1, x2, y2, 0.f, 0.f, 0.f};
    const float dx = x2 - x1, dy = y2 - y1;
    const float q = dx * dx + dy * dy;
    pointlike = second ? (q <= 1e-4f) : (q < 1e-4f);
    g.len = static_cast<float>(std::sqrt(static_cast<double>(q)));
    if (g.len > 0.f) {
        g.ux = dx / g.len;
        g.uy = dy / g.len;
    }
    return g;
}

int line_line(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
              HlContact &c);

} // namespace

int hl_contact_line_line(float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                         float y4, HlContact &c) {
    c.count = 0;
    if (!hl_all_finite_args(x1, y1, x2, y2, x3, y3, x4, y4)) return 0;
    line_line(x1, y1, x2, y2, x3, y3, x4, y4, c);
    hl_contact_keep_finite(c);
    return 0;
}

namespace {

int line_line(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
              HlContact &c) {
    c.count = 0;
    bool p1 = false, p2 = false;
    const Seg a = make_seg(x1, y1, x2, y2, p1, false);
    const Seg b = make_seg(x3, y3, x4, y4, p2, true);
    const int kase = 1 + (p1 ? 1 : 0) + (p2 ? 2 : 0);

    if (kase == 4) {
        hl_contact_both_points(x1, y1, x2, y2, x3, y3, x4, y4, c);
        return 0;
    }
    if (kase == 2 || kase == 3) {
        // The point-like segment against the real one.
        const Seg &h = (kase == 2) ? b : a;
        const float qx = (kase == 2) ? x1 : x3, qy = (kase == 2) ? y1 : y3;
        // Both points on the point-like segment are its start.
        hl_contact_point_on_line(h.sx, h.sy, h.ex, h.ey, h.ux, h.uy, h.len, qx, qy, qx, qy,
                                 kase == 2 ? 1 : 0, c);
        return 0;
    }

    // Two real segments. Band edges: start points moved by +-0.1 along the
    // left normal (-uy, ux).
    const float tol = 0.1f;
    const float n1x = -a.uy, n1y = a.ux, n2x = -b.uy, n2y = b.ux;
    const Seg *seg[2] = {&a, &b};
    float own[2][2], other[2][2]; // [segment j][band edge k of the other]
    float cross_t = 0.f, cross_s = 0.f;
    bool parallel = false;

    // Segment 1's line with segment 2's left and right band edges (lanes 0
    // and 1) and with segment 2's own line (lane 2; lane 3 repeats it): the
    // lines share their directions, so all are parallel or none.
    {
        const float ex = tol * n2x, ey = tol * n2y;
        Lanes t, s;
        if (!solve_lines(a.sx, a.sy, a.ux, a.uy, Lanes{b.sx + ex, b.sx - ex, b.sx, b.sx},
                         Lanes{b.sy + ey, b.sy - ey, b.sy, b.sy}, b.ux, b.uy, t, s)) {
            parallel = true;
        } else {
            own[0][0] = t[0];
            other[0][0] = s[0];
            own[0][1] = t[1];
            other[0][1] = s[1];
            cross_t = t[2];
            cross_s = s[2];
        }
    }
    if (!parallel) {
        if ((other[0][0] <= -tol && other[0][1] <= -tol) ||
            (other[0][0] >= b.len + tol && other[0][1] >= b.len + tol))
            return 0;
        if ((own[0][0] <= 0.f && own[0][1] <= 0.f) || (own[0][0] >= a.len && own[0][1] >= a.len))
            return 0;
        // Segment 2's line with segment 1's band edges. A solve that finds
        // the lines parallel leaves t and s at 0.
        const float ex = tol * n1x, ey = tol * n1y;
        Lanes t = {0.f, 0.f, 0.f, 0.f}, s = {0.f, 0.f, 0.f, 0.f};
        solve_lines(b.sx, b.sy, b.ux, b.uy, Lanes{a.sx + ex, a.sx - ex, a.sx, a.sx},
                    Lanes{a.sy + ey, a.sy - ey, a.sy, a.sy}, a.ux, a.uy, t, s);
        own[1][0] = t[0];
        other[1][0] = s[0];
        own[1][1] = t[1];
        other[1][1] = s[1];
        if ((other[1][0] <= -tol && other[1][1] <= -tol) ||
            (other[1][0] >= a.len + tol && other[1][1] >= a.len + tol))
            return 0;
    } else {
        // Collinear within the tolerance, or no contact.
        const float d = (b.sx - a.sx) * n1x + (b.sy - a.sy) * n1y;
        if (std::fabs(d) >= tol) return 0;
    }

    float pos[2][2];
    int code[2][2];
    const float dot12 = a.ux * b.ux + a.uy * b.uy;
    for (int j = 0; j < 2; ++j) {
        const Seg &sj = *seg[j];
        const Seg &sk = *seg[1 - j];
        for (int k = 0; k < 2; ++k) {
            int cd;
            bool to_start = false, to_end = false;
            if (parallel) {
                // Interval from the other segment's start cap to its end cap.
                to_start = (k == 0);
                to_end = (k == 1);
                cd = 0;
            } else {
                const float op = other[j][k];
                cd = k + 1;
                if (op <= 0.f) cd = 3;
                else if (op >= sk.len) cd = 4;
                to_start = op <= -tol;
                to_end = op >= sk.len + tol;
                pos[j][k] = own[j][k];
            }
            if (to_start || to_end) {
                if (std::fabs(dot12) <= 1e-6f) return 0;
                float mx, my;
                if (to_start) {
                    mx = sk.sx - tol * sk.ux;
                    my = sk.sy - tol * sk.uy;
                    cd = 3;
                } else {
                    mx = sk.sx + (sk.len + tol) * sk.ux;
                    my = sk.sy + (sk.len + tol) * sk.uy;
                    cd = 4;
                }
                pos[j][k] = ((mx - sj.sx) * sk.ux + (my - sj.sy) * sk.uy) / dot12;
            }
            code[j][k] = cd;
        }
    }

    // Order each segment's interval ends by position.
    for (int j = 0; j < 2; ++j) {
        if (pos[j][1] < pos[j][0]) {
            float t = pos[j][0];
            pos[j][0] = pos[j][1];
            pos[j][1] = t;
            int cd = code[j][0];
            code[j][0] = code[j][1];
            code[j][1] = cd;
        }
        if (pos[j][1] <= 0.f || pos[j][0] >= seg[j]->len) return 0;
    }

    bool end_contact = false;
    auto emit = [&](int i, bool entry) {
        const int n = c.count++;
        for (int j = 0; j < 2; ++j) {
            const Seg &sj = *seg[j];
            float p = pos[j][i];
            int cd = code[j][i];
            if (entry && p < tol) {
                p = 0.f;
                cd += 10;
                end_contact = true;
            } else if (!entry && p > sj.len - tol) {
                p = sj.len;
                cd += 20;
                end_contact = true;
            }
            if (cd > 2) end_contact = true;
            c.pos[j][n] = p;
            c.code[j][n] = cd;
            c.x[j][n] = sj.sx + p * sj.ux;
            c.y[j][n] = sj.sy + p * sj.uy;
        }
    };
    emit(0, true);
    if (!parallel) {
        const int n = c.count;
        const float cp[2] = {cross_t, cross_s};
        int cc[2];
        for (int j = 0; j < 2; ++j) {
            cc[j] = cp[j] < 0.f ? 1 : (cp[j] > seg[j]->len ? 2 : 0);
            if (cc[j] != 0) end_contact = true;
        }
        if (cc[0] == 0 || cc[1] == 0) {
            const float px = a.sx + cross_t * a.ux, py = a.sy + cross_t * a.uy;
            for (int j = 0; j < 2; ++j) {
                c.pos[j][n] = cp[j];
                c.code[j][n] = cc[j];
                c.x[j][n] = px;
                c.y[j][n] = py;
            }
            ++c.count;
        }
    }
    emit(1, false);
    hl_contact_finish(c, 0, end_contact);
    return 0;
}

} // namespace

} // namespace tov
