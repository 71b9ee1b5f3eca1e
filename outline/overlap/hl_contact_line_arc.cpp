// Contact of a straight segment and a circular arc within 0.1 units.
#include "outline/overlap/hl_contact_common.h"
#include "outline/overlap/hl_contour_set_internal.h"

#include <cmath>

namespace tov {

namespace {

constexpr float kTol = 0.1f;
constexpr float kFar = 1e20f;

} // namespace

// Signed chord distance of (px,py) from the arc start P3: negative when the
// point lies behind P3 against the arc's running direction.
float hl_arc_position(float px, float py, float x3, float y3, float zx, float zy, float r) {
    const float dx = px - x3, dy = py - y3;
    const float q = dx * dx + dy * dy;
    if (q < 1e-6f) return 0.f;
    const float d = hl_sqrt(q);
    const float cr = (x3 - zx) * (py - zy) - (y3 - zy) * (px - zx);
    const bool behind = r > 0.f ? cr < 0.f : cr > 0.f;
    return behind ? -d : d;
}

// Extended sector of an arc, oriented counter-clockwise: a -> b, widened by
// 0.1/R at both ends (a', b').
void hl_arc_sector(float x3, float y3, float x4, float y4, float zx, float zy, float r, float R,
                   float &ax, float &ay, float &bx, float &by, float &aex, float &aey, float &bex,
                   float &bey) {
    ax = (x3 - zx) / R;
    ay = (y3 - zy) / R;
    bx = (x4 - zx) / R;
    by = (y4 - zy) / R;
    if (!(r > 0.f)) {
        float t = ax;
        ax = bx;
        bx = t;
        t = ay;
        ay = by;
        by = t;
    }
    const float e = kTol / R;
    const float ce = 1.f - e * e / 2.f;
    // a turned clockwise by e, b counter-clockwise by e.
    aex = ax * ce + ay * e;
    aey = -ax * e + ay * ce;
    bex = bx * ce - by * e;
    bey = bx * e + by * ce;
}

// The start Q of a point-like segment (whose end is Q2) against an arc; the
// arc's values go to column arc_col, the point's to the other column.
void hl_contact_point_on_arc(float qx, float qy, float qx2, float qy2, float x3, float y3, float x4,
                             float y4, float zx, float zy, float r, int arc_col, HlContact &c) {
    const float R = std::fabs(r);
    if (!(R > 0.f)) return;
    const float Rin = R - kTol, Rout = R + kTol;
    const int o = r > 0.f ? 1 : 2;
    const float cdx = x4 - x3, cdy = y4 - y3;
    const float L2 = hl_sqrt(cdx * cdx + cdy * cdy);
    float ax, ay, bx, by, aex, aey, bex, bey;
    hl_arc_sector(x3, y3, x4, y4, zx, zy, r, R, ax, ay, bx, by, aex, aey, bex, bey);
    const float px = qx - zx, py = qy - zy;
    const float q = px * px + py * py;
    if (q < 1e-6f) return;
    const float D = hl_sqrt(q);
    if (D <= Rin || D >= Rout) return;
    if (!(aex * py - aey * px > 0.f) || !(bex * py - bey * px < 0.f)) return;
    const float g2 = 0.01f - (R - D) * (R - D);
    if (g2 <= 1e-6f) return;
    const float g = hl_sqrt(g2);
    const float nx = px / D, ny = py / D;
    const float fx = zx + R * nx, fy = zy + R * ny;
    float tx = -ny, ty = nx; // counter-clockwise tangent
    if (o == 2) {
        tx = -tx;
        ty = -ty;
    }
    const float q1x = fx - g * tx, q1y = fy - g * ty;
    const float q2x = fx + g * tx, q2y = fy + g * ty;
    const float p1 = hl_arc_position(q1x, q1y, x3, y3, zx, zy, r);
    const float p2 = hl_arc_position(q2x, q2y, x3, y3, zx, zy, r);
    if (p1 >= L2 || (p1 <= 0.f && p2 <= 0.f)) return;
    const int a = arc_col, l = 1 - arc_col;
    if (p1 <= kTol) {
        c.pos[a][0] = 0.f;
        c.code[a][0] = 13;
        c.x[a][0] = x3;
        c.y[a][0] = y3;
    } else {
        c.pos[a][0] = p1;
        c.code[a][0] = 3;
        c.x[a][0] = q1x;
        c.y[a][0] = q1y;
    }
    if (p2 >= L2 - kTol || p2 < 0.f) {
        c.pos[a][1] = L2;
        c.code[a][1] = 23;
        c.x[a][1] = x4;
        c.y[a][1] = y4;
    } else {
        c.pos[a][1] = p2;
        c.code[a][1] = 3;
        c.x[a][1] = q2x;
        c.y[a][1] = q2y;
    }
    c.pos[l][0] = c.pos[l][1] = 0.f;
    c.code[l][0] = 11;
    c.code[l][1] = 22;
    c.x[l][0] = qx;
    c.y[l][0] = qy;
    c.x[l][1] = qx2;
    c.y[l][1] = qy2;
    c.kind[0] = 15;
    c.kind[1] = 16;
    c.group[0] = c.group[1] = 1;
    c.count = 2;
}

namespace {

// What the piece kernel reads of the line from (x1,y1) to (x2,y2) against a
// centre (zx,zy): its squared length and length, its unit direction (0
// without a length), the centre from the line's start and the centre's
// signed distance from the line.
struct LineFrame {
    float lq, L1, ux, uy, wx, wy, d;
};

inline LineFrame line_frame(float x1, float y1, float x2, float y2, float zx, float zy) {
    LineFrame l;
    const float ldx = x2 - x1, ldy = y2 - y1;
    l.lq = ldx * ldx + ldy * ldy;
    l.L1 = hl_sqrt(l.lq);
    l.ux = l.L1 > 0.f ? ldx / l.L1 : 0.f;
    l.uy = l.L1 > 0.f ? ldy / l.L1 : 0.f;
    l.wx = zx - x1;
    l.wy = zy - y1;
    l.d = l.ux * l.wy - l.uy * l.wx;
    return l;
}

#if defined(__GNUC__)
__attribute__((always_inline))
#endif
inline int line_arc_piece(const LineFrame &lf, float x1, float y1, float x2, float y2, float x3,
                          float y3, float x4, float y4, float zx, float zy, float r, HlContact &c,
                          bool &single);

void line_arc_pieces(const HlSegment &s0, const HlSegment &s1, HlContact &c, bool &single) {
    hl_contact_line_arc_piece(s0.sx, s0.sy, s0.ex, s0.ey, s1.sx, s1.sy, s1.ex, s1.ey, s1.zx, s1.zy,
                              s1.r, c, single);
}

} // namespace

int hl_contact_line_arc(float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                        float y4, float zx, float zy, float r, HlContact &c) {
    c.count = 0;
    if (!hl_all_finite_args(x1, y1, x2, y2, x3, y3, x4, y4, zx, zy, r)) return 0;
    // An arc without a radius has no circle: it is met as the straight chord.
    if (!(std::fabs(r) > 0.f)) return hl_contact_line_line(x1, y1, x2, y2, x3, y3, x4, y4, c);
    // A line (not point-like) whose distance from the centre reaches beyond
    // the circle's band meets no piece of the arc: the piece kernel finds the
    // same distance for every piece (the line is never cut, and the pieces
    // keep the centre and radius) and returns nothing. It is worked out here
    // with the kernel's own operations, before the arc is cut into pieces;
    // an arc left whole goes to the piece kernel with the line's values.
    const LineFrame lf = line_frame(x1, y1, x2, y2, zx, zy);
    if (!(lf.lq < 1e-4f) && std::fabs(lf.d) >= std::fabs(r) + kTol) return 0;
    const HlSegment line{x1, y1, x2, y2, 0.f, 0.f, 0.f, false};
    const HlSegment arc{x3, y3, x4, y4, zx, zy, r, true};
    // The line is never cut; an arc the cut leaves whole goes to the piece
    // kernel directly.
    if (!hl_may_cut(arc) || !hl_contact_by_pieces(line, arc, line_arc_pieces, c)) {
        bool single;
        line_arc_piece(lf, x1, y1, x2, y2, x3, y3, x4, y4, zx, zy, r, c, single);
    }
    hl_contact_keep_finite(c);
    return 0;
}

namespace {

// Contact of a line and an arc whose widened sector lies within a half turn
// (hl_contact_line_arc_piece), lf the line's values against the arc's
// centre (line_frame); inlined into hl_contact_line_arc, which calls it for
// every arc it leaves whole.
inline int line_arc_piece(const LineFrame &lf, float x1, float y1, float x2, float y2, float x3,
                          float y3, float x4, float y4, float zx, float zy, float r, HlContact &c,
                          bool &single) {
    c.count = 0;
    single = true;
    const float R = std::fabs(r);
    if (!(R > 0.f)) return hl_contact_line_line(x1, y1, x2, y2, x3, y3, x4, y4, c);

    const bool line_point = lf.lq < 1e-4f;
    const float L1 = lf.L1;
    const float ux = lf.ux, uy = lf.uy;
    const float cdx = x4 - x3, cdy = y4 - y3;
    const float cq = cdx * cdx + cdy * cdy;
    const bool arc_point = cq < 1e-4f;

    const float wx = lf.wx, wy = lf.wy;
    const float d = lf.d;
    const float h = std::fabs(d);
    const float f = wx * ux + wy * uy;
    const float Rin = R - kTol, Rout = R + kTol;
    const int o = r > 0.f ? 1 : 2;

    if (!line_point && h >= Rout) return 0;
    const int kase = 1 + (line_point ? 1 : 0) + (arc_point ? 2 : 0);
    if (kase == 4) {
        hl_contact_both_points(x1, y1, x2, y2, x3, y3, x4, y4, c);
        return 0;
    }
    if (kase == 3) {
        hl_contact_point_on_line(x1, y1, x2, y2, ux, uy, L1, x3, y3, x4, y4, 0, c);
        return 0;
    }

    if (kase == 2) {
        hl_contact_point_on_arc(x1, y1, x2, y2, x3, y3, x4, y4, zx, zy, r, 1, c);
        return 0;
    }

    // General case: quick rejection, before the arc's length and sector.
    const float q1 = wx * wx + wy * wy;
    const float w2x = zx - x2, w2y = zy - y2;
    const float q2 = w2x * w2x + w2y * w2y;
    if (q1 <= Rin * Rin && q2 <= Rin * Rin) return 0;
    if ((f <= 0.f || f >= L1) && q1 >= Rout * Rout && q2 >= Rout * Rout) return 0;
    const float L2 = hl_sqrt(cq);
    float ax, ay, bx, by, aex, aey, bex, bey;
    hl_arc_sector(x3, y3, x4, y4, zx, zy, r, R, ax, ay, bx, by, aex, aey, bex, bey);

    // The sector interval on the line.
    float smin, smax;
    int cmin, cmax;
    if (h < 1.f) {
        smin = -kFar;
        smax = kFar;
        cmin = o + 2;
        cmax = 5 - o;
    } else {
        const float rays[2][2] = {{aex, aey}, {bex, bey}};
        float lam[2], s[2];
        for (int k = 0; k < 2; ++k) {
            const float vx = rays[k][0], vy = rays[k][1];
            // P1 + s*u = Z + lam*v
            bool ok;
            float ss = 0.f, ll = 0.f;
            if (std::fabs(ux) >= std::fabs(uy)) {
                const float fr = uy / ux;
                const float det = vx * fr - vy;
                ok = std::fabs(det) > 1e-6f;
                if (ok) {
                    ll = (wy - wx * fr) / det;
                    ss = (wx + ll * vx) / ux;
                }
            } else {
                const float fr = ux / uy;
                const float det = vy * fr - vx;
                ok = std::fabs(det) > 1e-6f;
                if (ok) {
                    ll = (wx - wy * fr) / det;
                    ss = (wy + ll * vy) / uy;
                }
            }
            if (!ok) {
                ll = -kFar;
                ss = (vx * ux + vy * uy > 0.f) ? -kFar : kFar;
            }
            lam[k] = ll;
            s[k] = ss;
        }
        if (lam[0] < 0.f && lam[1] < 0.f) return 0;
        bool missed = false;
        for (int k = 0; k < 2 && !missed; ++k) {
            if (lam[k] <= 0.f) {
                lam[k] = kFar;
                s[k] = (s[1 - k] < s[k]) ? -kFar : kFar;
                missed = true;
            }
        }
        if (!missed && lam[0] < Rin && lam[1] < Rin) return 0;
        const int code_ray[2] = {o + 2, 5 - o};
        if (s[0] <= s[1]) {
            smin = s[0];
            cmin = code_ray[0];
            smax = s[1];
            cmax = code_ray[1];
        } else {
            smin = s[1];
            cmin = code_ray[1];
            smax = s[0];
            cmax = code_ray[0];
        }
        if (smax <= 0.f || smin >= L1) return 0;
        int last_inner = -1;
        for (int k = 0; k < 2; ++k)
            if (lam[k] < Rin) last_inner = k;
        if (last_inner >= 0 && s[last_inner] > kTol && s[last_inner] < L1 - kTol) {
            if (smin < 0.f && q1 < Rin * Rin) return 0;
            if (smax > L1 && q2 < Rin * Rin) return 0;
        }
        if (lam[0] > Rout && lam[1] > Rout && (f < smin || f > smax)) return 0;
    }

    // Half the chord a line at distance e from the centre cuts from the
    // circle of radius Ra, in v, and whether Ra^2 - e^2 exceeds a hundredth.
    // A nearly straight curve piece read as an arc of a radius in the tens
    // of thousands, its centre as far away, makes both squares billions:
    // their difference, and with it where a line at a small angle to the arc
    // meets its circle or band, can come out of single precision units off
    // (the distance e itself is a difference of products of such sizes).
    // Where the rounding could move the root by more than a hundredth of a
    // unit, it is worked out again in double precision from the stored
    // points, centre and radius (e is the line's distance from the centre
    // widened by off); where that puts it further than the contact
    // tolerance from the single-precision root (or finds a chord where that
    // found none, or none where it found one), the double-precision one is
    // taken.
    const float err = 4.8e-7f * (R * R + q1);
    double dw = -1.0;
    auto half_chord = [&](float Ra, float e, float off, float &v) {
        const float v2 = Ra * Ra - e * e;
        const bool chord = v2 > 0.01f;
        if (chord) v = hl_sqrt(v2);
        const float spread = hl_min_of(2.f * err, v2 + err);
        if (!(v2 + err > 0.01f && spread * spread > 1e-4f * (v2 + err))) return chord;
        if (dw < 0.0) {
            const double lx = static_cast<double>(x2) - x1, ly = static_cast<double>(y2) - y1;
            const double cx = static_cast<double>(zx) - x1, cy = static_cast<double>(zy) - y1;
            dw = std::fabs(lx * cy - ly * cx) / std::sqrt(lx * lx + ly * ly);
        }
        const double ra = Ra, ew = dw + off, v2w = ra * ra - ew * ew;
        const bool chord_w = v2w > 0.01;
        const double vw = chord_w ? std::sqrt(v2w) : 0.0;
        if (chord_w == chord && (!chord || std::fabs(vw - v) <= kTol)) return chord;
        if (chord_w) v = static_cast<float>(vw);
        return chord_w;
    };

    // The ring intervals on the line.
    float ho = 0.f, hi = 0.f, hf = 0.f;
    if (!half_chord(Rout, d, 0.f, ho)) return 0;
    const bool two = half_chord(Rin, d, 0.f, hi) && half_chord(R, h + kTol, kTol, hf);
    single = !two;
    int nint = 0;
    float ls[2][2];
    int lc[2][2];
    if (two) {
        ls[0][0] = f - ho;
        lc[0][0] = 3 - o;
        ls[0][1] = f - hi;
        lc[0][1] = o;
        ls[1][0] = f + hi;
        lc[1][0] = o;
        ls[1][1] = f + ho;
        lc[1][1] = 3 - o;
        nint = 2;
    } else {
        ls[0][0] = f - ho;
        ls[0][1] = f + ho;
        lc[0][0] = lc[0][1] = 3 - o;
        nint = 1;
    }
    bool keep[2] = {false, false};
    bool any = false;
    for (int i = 0; i < nint; ++i) {
        if (!(ls[i][0] < smax && ls[i][1] > smin)) continue;
        if (ls[i][0] < smin) {
            ls[i][0] = smin;
            lc[i][0] = cmin;
        }
        if (ls[i][1] > smax) {
            ls[i][1] = smax;
            lc[i][1] = cmax;
        }
        if (!(ls[i][0] < L1 && ls[i][1] > 0.f)) continue;
        for (int e = 0; e < 2; ++e) {
            if (lc[i][e] != 1 && lc[i][e] != 2) continue;
            const float px = x1 + ls[i][e] * ux - zx, py = y1 + ls[i][e] * uy - zy;
            if (ax * py - ay * px < 0.f) lc[i][e] = o + 2;
            else if (bx * py - by * px > 0.f) lc[i][e] = 5 - o;
        }
        keep[i] = true;
        any = true;
    }
    if (!any) return 0;

    // The matching intervals on the arc: the circle against the line's band
    // edges. n points away from the centre.
    const float nx = d >= 0.f ? uy : -uy, ny = d >= 0.f ? -ux : ux;
    const int near_code = d >= 0.f ? 1 : 2, far_code = 3 - near_code;
    float hn = 0.f;
    if (!half_chord(R, h - kTol, -kTol, hn)) return 0;
    float as[2][2];
    bool far_end[2][2] = {{false, false}, {false, false}};
    if (two) {
        as[0][0] = f - hn;
        as[0][1] = f - hf;
        far_end[0][1] = true;
        as[1][0] = f + hf;
        far_end[1][0] = true;
        as[1][1] = f + hn;
    } else {
        as[0][0] = f - hn;
        as[0][1] = f + hn;
    }
    float apx[2][2], apy[2][2], apos[2][2];
    int acode[2][2];
    any = false;
    for (int i = 0; i < nint; ++i) {
        if (!keep[i]) continue;
        if (as[i][0] >= L1 + kTol || as[i][1] <= -kTol) {
            keep[i] = false;
            continue;
        }
        // The caps each end lies beyond (0 none, 3 the start cap, 4 the end
        // cap). Where the circle runs along the whole band (a short line
        // nearly tangent to a large arc) both ends lie beyond a cap, and both
        // move onto it: an end left on a band edge far beyond the line would
        // put the arc's side of the contact far from the line's.
        const int cap_of[2] = {as[i][0] < -kTol ? 3 : 0, as[i][1] > L1 + kTol ? 4 : 0};
        for (int e = 0; e < 2; ++e) {
            const float s = as[i][e];
            const float off = far_end[i][e] ? kTol : -kTol;
            apx[i][e] = x1 + off * nx + s * ux;
            apy[i][e] = y1 + off * ny + s * uy;
            int cd = far_end[i][e] ? far_code : near_code;
            if (s < 0.f) cd = 3;
            else if (s > L1) cd = 4;
            acode[i][e] = cd;
        }
        for (int cap_end = 0; cap_end < 2; ++cap_end) {
            const int cap = cap_of[cap_end];
            if (cap == 0) continue;
            const float e0 = cap == 3 ? f + kTol : f - L1 - kTol;
            const float k2 = R * R - e0 * e0;
            if (k2 > 0.01f) {
                const float k = hl_sqrt(k2) - h;
                const float bxp = cap == 3 ? x1 - kTol * ux : x2 + kTol * ux;
                const float byp = cap == 3 ? y1 - kTol * uy : y2 + kTol * uy;
                apx[i][cap_end] = bxp + k * nx;
                apy[i][cap_end] = byp + k * ny;
                acode[i][cap_end] = cap;
            }
        }
        // Running order of the arc.
        const float cr = (apx[i][0] - zx) * (apy[i][1] - zy) - (apy[i][0] - zy) * (apx[i][1] - zx);
        if (o == 1 ? cr < 0.f : cr > 0.f) {
            float t = apx[i][0];
            apx[i][0] = apx[i][1];
            apx[i][1] = t;
            t = apy[i][0];
            apy[i][0] = apy[i][1];
            apy[i][1] = t;
            int tc = acode[i][0];
            acode[i][0] = acode[i][1];
            acode[i][1] = tc;
        }
        for (int e = 0; e < 2; ++e)
            apos[i][e] = hl_arc_position(apx[i][e], apy[i][e], x3, y3, zx, zy, r);
        if (apos[i][0] >= L2 || (apos[i][0] <= 0.f && apos[i][1] <= 0.f)) {
            keep[i] = false;
            continue;
        }
        any = true;
    }
    if (!any) return 0;

    // The crossing points of the line with the circle.
    float hc = 0.f;
    const bool cuts = half_chord(R, d, 0.f, hc);
    float xs[2] = {0.f, 0.f}, xpos[2] = {0.f, 0.f};
    float xx[2] = {0.f, 0.f}, xy[2] = {0.f, 0.f};
    if (cuts) {
        xs[0] = f - hc;
        xs[1] = f + hc;
        for (int k = 0; k < 2; ++k) {
            xx[k] = x1 + xs[k] * ux;
            xy[k] = y1 + xs[k] * uy;
            xpos[k] = hl_arc_position(xx[k], xy[k], x3, y3, zx, zy, r);
        }
    }

    const float lens[2] = {L1, L2};
    const float sx[2] = {x1, x3}, sy[2] = {y1, y3}, ex[2] = {x2, x4}, ey[2] = {y2, y4};
    for (int i = 0; i < nint; ++i) {
        if (!keep[i]) continue;
        const int base = c.count;
        bool end_contact = !two;
        for (int e = 0; e < 2; ++e) {
            const int n = c.count++;
            const float pj[2] = {ls[i][e], apos[i][e]};
            const int cj[2] = {lc[i][e], acode[i][e]};
            const float pxj[2] = {x1 + ls[i][e] * ux, apx[i][e]};
            const float pyj[2] = {y1 + ls[i][e] * uy, apy[i][e]};
            for (int j = 0; j < 2; ++j) {
                float p = pj[j];
                int cd = cj[j];
                float px = pxj[j], py = pyj[j];
                if (cd > 2) end_contact = true;
                const bool stays = e == 0 ? p > kTol : (p < lens[j] - kTol && p > 0.f);
                if (!stays) {
                    end_contact = true;
                    if (e == 0) {
                        p = 0.f;
                        cd += 10;
                        px = sx[j];
                        py = sy[j];
                    } else {
                        p = lens[j];
                        cd += 20;
                        px = ex[j];
                        py = ey[j];
                    }
                }
                c.pos[j][n] = p;
                c.code[j][n] = cd;
                c.x[j][n] = px;
                c.y[j][n] = py;
            }
            if (e == 0 && cuts) {
                for (int k = 0; k < 2; ++k) {
                    if (two && k != i) continue;
                    const float cp[2] = {xs[k], xpos[k]};
                    int cc[2];
                    for (int j = 0; j < 2; ++j) {
                        cc[j] = cp[j] <= 0.f ? 1 : (cp[j] >= lens[j] ? 2 : 0);
                        if (cc[j] != 0) end_contact = true;
                    }
                    if (cc[0] != 0 && cc[1] != 0) continue;
                    const int m = c.count++;
                    for (int j = 0; j < 2; ++j) {
                        c.pos[j][m] = cp[j];
                        c.code[j][m] = cc[j];
                        c.x[j][m] = xx[k];
                        c.y[j][m] = xy[k];
                    }
                }
            }
        }
        hl_contact_finish(c, base, end_contact);
    }
    return 0;
}

} // namespace

int hl_contact_line_arc_piece(float x1, float y1, float x2, float y2, float x3, float y3,
                              float x4, float y4, float zx, float zy, float r, HlContact &c,
                              bool &single) {
    return line_arc_piece(line_frame(x1, y1, x2, y2, zx, zy), x1, y1, x2, y2, x3, y3, x4, y4, zx,
                          zy, r, c, single);
}

} // namespace tov
