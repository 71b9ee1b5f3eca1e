// Contact of two circular arcs within 0.1 units.
//
// A contact is a zone: the stretch of each arc that lies in the other arc's
// band (the ring of +-0.1 about its circle), clipped to the other arc's sector
// widened by 0.1/R at both ends. Two circles can meet on both sides of the
// line through their centres, so a call reports up to two zones.
#include "outline/overlap/hl_contact_common.h"
#include "outline/overlap/hl_contour_set_internal.h"

#include <cmath>

namespace tov {

namespace {

constexpr float kTol = 0.1f;

struct Arc {
    float sx, sy, ex, ey, zx, zy, r, R, L;
    int o; // 1 counter-clockwise, 2 clockwise
    bool point;
    float ax, ay, bx, by, aex, aey, bex, bey;
};

Arc make_arc(float x1, float y1, float x2, float y2, float zx, float zy, float r) {
    Arc a{};
    a.sx = x1;
    a.sy = y1;
    a.ex = x2;
    a.ey = y2;
    a.zx = zx;
    a.zy = zy;
    a.r = r;
    a.R = std::fabs(r);
    a.o = r > 0.f ? 1 : 2;
    const float dx = x2 - x1, dy = y2 - y1;
    const float q = dx * dx + dy * dy;
    a.point = q <= 1e-4f;
    a.L = hl_sqrt(q);
    hl_arc_sector(x1, y1, x2, y2, zx, zy, r, a.R, a.ax, a.ay, a.bx, a.by, a.aex, a.aey, a.bex,
                  a.bey);
    return a;
}

// Class of the direction (dx,dy) from an arc's centre against its extended
// sector: 1 inside, 2 clockwise of a', 3 counter-clockwise of b', 4 both.
int sector_class(const Arc &o, float dx, float dy) {
    const bool cw_of_a = !(o.aex * dy - o.aey * dx > 0.f);
    const bool ccw_of_b = !(o.bex * dy - o.bey * dx < 0.f);
    if (!cw_of_a && !ccw_of_b) return 1;
    if (cw_of_a && ccw_of_b) return 4;
    return cw_of_a ? 2 : 3;
}

// Cap code of a point outside an arc's own (not extended) sector, or 0.
int own_sector_cap(const Arc &o, float px, float py) {
    const float dx = px - o.zx, dy = py - o.zy;
    const bool before = o.ax * dy - o.ay * dx < 0.f;
    const bool after = o.bx * dy - o.by * dx > 0.f;
    if (!before && !after) return 0;
    if (before && after) {
        // Opposite the arc: the nearer end decides.
        const bool nearer_a = o.ax * dx + o.ay * dy >= o.bx * dx + o.by * dy;
        return nearer_a ? o.o + 2 : 5 - o.o;
    }
    return before ? o.o + 2 : 5 - o.o;
}

struct ZonePoint {
    float x, y;
    int code;
};

struct Zone {
    bool kept;
    int side;           // 1 or 2; 0 for the single zone of a non-regular pair
    ZonePoint p[2][2];  // [arc][point 1/2]
    float pos[2][2];
};

} // namespace

namespace {

void arc_arc_pieces(const HlSegment &s0, const HlSegment &s1, HlContact &c, bool &single) {
    hl_contact_arc_arc_piece(s0.sx, s0.sy, s0.ex, s0.ey, s0.zx, s0.zy, s0.r, s1.sx, s1.sy, s1.ex,
                             s1.ey, s1.zx, s1.zy, s1.r, c, single);
}

} // namespace

int hl_contact_arc_arc(float x1, float y1, float x2, float y2, float zx1, float zy1, float r1,
                       float x3, float y3, float x4, float y4, float zx2, float zy2, float r2,
                       HlContact &c) {
    c.count = 0;
    if (!hl_all_finite_args(x1, y1, x2, y2, zx1, zy1, r1, x3, y3, x4, y4, zx2, zy2, r2)) return 0;
    // Arcs without a radius have no circle: they are met as straight chords.
    if (!(std::fabs(r1) > 0.f) || !(std::fabs(r2) > 0.f)) {
        if (!(std::fabs(r1) > 0.f) && !(std::fabs(r2) > 0.f))
            return hl_contact_line_line(x1, y1, x2, y2, x3, y3, x4, y4, c);
        if (!(std::fabs(r1) > 0.f))
            return hl_contact_line_arc(x1, y1, x2, y2, x3, y3, x4, y4, zx2, zy2, r2, c);
        hl_contact_line_arc(x3, y3, x4, y4, x1, y1, x2, y2, zx1, zy1, r1, c);
        for (int i = 0; i < c.count; ++i) {
            float t = c.x[0][i];
            c.x[0][i] = c.x[1][i];
            c.x[1][i] = t;
            t = c.y[0][i];
            c.y[0][i] = c.y[1][i];
            c.y[1][i] = t;
            t = c.pos[0][i];
            c.pos[0][i] = c.pos[1][i];
            c.pos[1][i] = t;
            int k = c.code[0][i];
            c.code[0][i] = c.code[1][i];
            c.code[1][i] = k;
        }
        return 0;
    }
    // Circles apart, or one inside the other, clear of their bands: the
    // piece kernel reads the same centres and radii for every piece and
    // returns nothing. Worked out here with its own operations, before the
    // arcs are cut into pieces.
    {
        const float R0 = std::fabs(r1), R1 = std::fabs(r2);
        const bool second_big = R0 < R1;
        const float RB = second_big ? R1 : R0, RS = second_big ? R0 : R1;
        const float cdx = second_big ? zx1 - zx2 : zx2 - zx1;
        const float cdy = second_big ? zy1 - zy2 : zy2 - zy1;
        const float D2 = cdx * cdx + cdy * cdy;
        if (D2 <= 1e-4f) {
            if (RS <= RB - kTol) return 0;
        } else {
            const float D = hl_sqrt(D2);
            if (D >= (R0 + kTol) + R1 || RS + D <= RB - kTol) return 0;
        }
    }
    const HlSegment a1{x1, y1, x2, y2, zx1, zy1, r1, true};
    const HlSegment a2{x3, y3, x4, y4, zx2, zy2, r2, true};
    // Arcs the cut leaves whole go to the piece kernel directly.
    if (!(hl_may_cut(a1) || hl_may_cut(a2)) || !hl_contact_by_pieces(a1, a2, arc_arc_pieces, c)) {
        bool single;
        hl_contact_arc_arc_piece(x1, y1, x2, y2, zx1, zy1, r1, x3, y3, x4, y4, zx2, zy2, r2, c,
                                 single);
    }
    hl_contact_keep_finite(c);
    return 0;
}

// Contact of two arcs with radii, each within a half turn once widened.
int hl_contact_arc_arc_piece(float x1, float y1, float x2, float y2, float zx1, float zy1,
                             float r1, float x3, float y3, float x4, float y4, float zx2,
                             float zy2, float r2, HlContact &c, bool &single) {
    c.count = 0;
    single = true;
    const Arc arc[2] = {make_arc(x1, y1, x2, y2, zx1, zy1, r1),
                        make_arc(x3, y3, x4, y4, zx2, zy2, r2)};
    const int bi = (arc[0].R < arc[1].R) ? 1 : 0, si = 1 - bi;
    const Arc &B = arc[bi], &S = arc[si];
    const float RB = B.R, RS = S.R;
    const float cdx = S.zx - B.zx, cdy = S.zy - B.zy;
    const float D2 = cdx * cdx + cdy * cdy;

    // Step 1: the situation of the two circles.
    int s;
    float D = 0.f, vx = 0.f, vy = 0.f;
    if (D2 <= 1e-4f) {
        s = 4;
        if (RS <= RB - kTol) return 0;
    } else {
        D = hl_sqrt(D2);
        vx = cdx / D;
        vy = cdy / D;
        if (D >= (arc[0].R + kTol) + arc[1].R || RS + D <= RB - kTol) return 0;
        s = 0;
        if (D >= (arc[0].R - kTol) + arc[1].R) s = 1;
        if (RS + D <= RB + kTol) s = 2;
        if ((RB - kTol) + D <= RS) s = 3;
    }
    bool regular = s == 0;
    const float n1x = -vy, n1y = vx; // side 1 normal

    // Step 2: on which sides of the centre line the arcs run, and the range
    // of squared distances from the other centre each covers per side.
    bool part[2][2] = {{false, false}, {false, false}}; // [arc][side]
    float rlo[2][2], rhi[2][2];
    bool side_keep[2] = {true, true};
    if (s < 3) {
        bool run_test = regular;
        for (int k = 0; k < 2; ++k) {
            const Arc &a = arc[k];
            const Arc &other = arc[1 - k];
            const bool is_b = k == bi;
            // Ends in counter-clockwise order.
            const float fx = a.zx + a.R * a.ax, fy = a.zy + a.R * a.ay;
            const float gx = a.zx + a.R * a.bx, gy = a.zy + a.R * a.by;
            const float cf = vx * (fy - B.zy) - vy * (fx - B.zx);
            const float cg = vx * (gy - B.zy) - vy * (gx - B.zx);
            const int sf = cf > 0.f ? 0 : 1, sg = cg > 0.f ? 0 : 1;
            auto dist2 = [&](float px, float py) {
                const float dx = px - other.zx, dy = py - other.zy;
                return dx * dx + dy * dy;
            };
            const float df = dist2(fx, fy), dg = dist2(gx, gy);
            if (sf == sg) {
                part[k][sf] = true;
                rlo[k][sf] = hl_min_of(df, dg);
                rhi[k][sf] = hl_max_of(df, dg);
            } else {
                // Side 1 to side 2 counter-clockwise passes the point in
                // direction -v from the centre; side 2 to side 1 the point +v.
                const bool minus_v = sf == 0;
                float dc;
                if (is_b) dc = minus_v ? (D + RB) * (D + RB) : (D - RB) * (D - RB);
                else dc = minus_v ? (D - RS) * (D - RS) : (D + RS) * (D + RS);
                part[k][sf] = part[k][sg] = true;
                rlo[k][sf] = hl_min_of(df, dc);
                rhi[k][sf] = hl_max_of(df, dc);
                rlo[k][sg] = hl_min_of(dg, dc);
                rhi[k][sg] = hl_max_of(dg, dc);
            }
            const float eps = 0.01f * a.R;
            if (std::fabs(cf) > eps && std::fabs(cg) > eps) run_test = true;
        }
        if ((part[0][0] && part[1][0]) || (part[0][1] && part[1][1])) run_test = true;
        if (run_test) {
            bool any = false;
            for (int m = 0; m < 2; ++m) {
                bool keep = part[0][m] && part[1][m];
                for (int k = 0; k < 2 && keep; ++k) {
                    const float ro = arc[1 - k].R;
                    if (rlo[k][m] >= (ro + kTol) * (ro + kTol)) keep = false;
                    if (rhi[k][m] <= (ro - kTol) * (ro - kTol)) keep = false;
                }
                side_keep[m] = keep;
                any = any || keep;
            }
            if (!any) return 0;
        }
    }

    // Step 3: point-like arcs.
    const int kase = 1 + (arc[0].point ? 1 : 0) + (arc[1].point ? 2 : 0);
    if (kase == 4) {
        hl_contact_both_points(x1, y1, x2, y2, x3, y3, x4, y4, c);
        return 0;
    }
    if (kase == 2) {
        hl_contact_point_on_arc(x1, y1, x2, y2, x3, y3, x4, y4, zx2, zy2, r2, 1, c);
        return 0;
    }
    if (kase == 3) {
        hl_contact_point_on_arc(x3, y3, x4, y4, x1, y1, x2, y2, zx1, zy1, r1, 0, c);
        return 0;
    }

    // Step 4: crossings of each circle with the other circle's band edges.
    // xb[e], xs[e]: position along v from ZB; e = 0 outer edge, 1 inner edge.
    float xb[2] = {0.f, 0.f}, hb[2] = {0.f, 0.f}, xsv[2] = {0.f, 0.f}, hs[2] = {0.f, 0.f};
    bool have_b[2] = {false, false}, have_s[2] = {false, false};
    // The crossings of two circles: x along v from ZB, h across, and
    // whether they cross by more than a tenth of a unit squared (at least,
    // with at_least). A circle far wider than the other (a nearly straight
    // curve piece of a radius in the tens of thousands against a tight one)
    // makes the squares in the formula billions: their difference, the
    // crossing's height over the centre line, can come out of single
    // precision units off. Where the rounding of those squares could move
    // the crossing by more than a hundredth of a unit, it is worked out again
    // in double precision from the centres and radii as stored; where that
    // puts it further than the contact tolerance from the single-precision
    // one (or finds a crossing where that found none, or none where it found
    // one), the double-precision crossing is taken (precise, xw and hw) and
    // placed so.
    const double wcx = static_cast<double>(S.zx) - B.zx, wcy = static_cast<double>(S.zy) - B.zy;
    auto precise_point = [&](double x, double h, float sg, float &px, float &py) {
        const double d = std::sqrt(wcx * wcx + wcy * wcy), ux = wcx / d, uy = wcy / d;
        px = static_cast<float>(B.zx + x * ux - sg * h * uy);
        py = static_cast<float>(B.zy + x * uy + sg * h * ux);
    };
    bool precise_b[2] = {false, false}, precise_s[2] = {false, false};
    double xbw[2] = {0.0, 0.0}, hbw[2] = {0.0, 0.0}, xsw[2] = {0.0, 0.0}, hsw[2] = {0.0, 0.0};
    auto circle_cross = [&](float Ra, float Rb, float &x, float &h, bool at_least, bool &precise,
                            double &xw, double &hw) {
        precise = false;
        x = (D2 + Ra * Ra - Rb * Rb) / (2.f * D);
        const float h2 = Ra * Ra - x * x;
        const bool crosses = at_least ? h2 >= 0.01f : h2 > 0.01f;
        if (crosses) h = hl_sqrt(h2);
        const float err = 2.4e-7f * (D2 + Ra * Ra);
        if (!(h2 + err > 0.01f && hl_sqrt(h2 + err) - hl_sqrt(hl_max_of(h2 - err, 0.f)) > 0.01f))
            return crosses;
        const double d2 = wcx * wcx + wcy * wcy, ra = Ra, rb = Rb;
        xw = (d2 + ra * ra - rb * rb) / (2.0 * std::sqrt(d2));
        const double h2w = ra * ra - xw * xw;
        const bool crosses_w = at_least ? h2w >= 0.01 : h2w > 0.01;
        hw = crosses_w ? std::sqrt(h2w) : 0.0;
        precise = crosses_w != crosses || std::fabs(xw - x) > kTol ||
                  (crosses_w && std::fabs(hw - h) > kTol);
        if (!precise) return crosses;
        x = static_cast<float>(xw);
        if (crosses_w) h = static_cast<float>(hw);
        return crosses_w;
    };
    if (s <= 2) {
        have_b[0] = circle_cross(RB, RS + kTol, xb[0], hb[0], false, precise_b[0], xbw[0], hbw[0]);
        bool skip = false;
        if (!have_b[0]) {
            if (xb[0] > 0.f) return 0;
            s = 3;
            regular = false;
            skip = true;
        }
        if (!skip && regular) {
            have_b[1] = circle_cross(RB, RS - kTol, xb[1], hb[1], false, precise_b[1], xbw[1], hbw[1]);
            if (!have_b[1]) {
                s = RB < D ? 1 : 2;
                regular = false;
            }
        }
        if (!skip && s != 2) {
            have_s[0] = circle_cross(RB + kTol, RS, xsv[0], hs[0], false, precise_s[0], xsw[0], hsw[0]);
            if (!have_s[0]) {
                if (s == 1) return 0;
                s = 2;
                regular = false;
            }
        }
        if (!skip && s != 1) {
            have_s[1] = circle_cross(RB - kTol, RS, xsv[1], hs[1], false, precise_s[1], xsw[1], hsw[1]);
            if (!have_s[1]) {
                if (s == 2 && xsv[1] > 0.f) return 0;
                s = xsv[1] < 0.f ? 3 : 1;
                regular = false;
            }
        }
    }
    auto cross_point = [&](bool on_b, int edge, int side, ZonePoint &p) {
        const float x = on_b ? xb[edge] : xsv[edge];
        const float h = on_b ? hb[edge] : hs[edge];
        const float sg = side == 1 ? 1.f : -1.f;
        if (on_b ? precise_b[edge] : precise_s[edge]) {
            precise_point(on_b ? xbw[edge] : xsw[edge], on_b ? hbw[edge] : hsw[edge], sg, p.x,
                          p.y);
            return;
        }
        p.x = B.zx + x * vx + sg * h * n1x;
        p.y = B.zy + x * vy + sg * h * n1y;
    };

    // Step 5: the zone points.
    Zone zone[2] = {};
    int nzone = 0;
    if (regular) {
        for (int m = 1; m <= 2; ++m) {
            Zone &z = zone[nzone++];
            z.kept = side_keep[m - 1];
            z.side = m;
            for (int k = 0; k < 2; ++k) {
                const bool on_b = k == bi;
                const Arc &o = arc[1 - k];
                for (int e = 0; e < 2; ++e) {
                    cross_point(on_b, e, m, z.p[k][e]);
                    z.p[k][e].code = e == 0 ? 3 - o.o : o.o;
                }
            }
        }
    } else {
        Zone &z = zone[nzone++];
        z.kept = true;
        z.side = 0;
        if (s == 1 || s == 2) {
            for (int k = 0; k < 2; ++k) {
                const bool on_b = k == bi;
                const Arc &o = arc[1 - k];
                const int edge = on_b ? 0 : (s == 1 ? 0 : 1);
                for (int e = 0; e < 2; ++e) {
                    cross_point(on_b, edge, e + 1, z.p[k][e]);
                    z.p[k][e].code = edge == 0 ? 3 - o.o : o.o;
                }
            }
        } else {
            // Nearly or fully concentric: start from the points of each circle
            // in the directions of the other arc's extended ends.
            for (int k = 0; k < 2; ++k) {
                const Arc &a = arc[k];
                const Arc &o = arc[1 - k];
                z.p[k][0] = {a.zx + a.R * o.aex, a.zy + a.R * o.aey, o.o + 2};
                z.p[k][1] = {a.zx + a.R * o.bex, a.zy + a.R * o.bey, 5 - o.o};
            }
        }
    }
    if (s <= 2) {
        for (int zi = 0; zi < nzone; ++zi)
            for (int k = 0; k < 2; ++k)
                for (int e = 0; e < 2; ++e) {
                    ZonePoint &p = zone[zi].p[k][e];
                    const int cap = own_sector_cap(arc[1 - k], p.x, p.y);
                    if (cap) p.code = cap;
                }
    }

    // Step 6: clip each arc's zone points to the other arc's extended sector.
    bool split[2] = {false, false};
    int replaced_one[2] = {0, 0};
    Zone split_zone[2] = {};
    float diff[2] = {0.f, 0.f};
    if (regular) {
        for (int k = 0; k < 2; ++k)
            diff[k] = k == bi ? xb[0] - xb[1] : xsv[0] - xsv[1];
    }
    for (int k = 0; k < 2; ++k) {
        const Arc &a = arc[k];
        const Arc &o = arc[1 - k];
        // Cap crossing of arc k's circle with o's ray along c.
        auto cap_cross = [&](ZonePoint &p, float cx, float cy, int code, bool free_plus) {
            const float pp = (a.zx - o.zx) * cx + (a.zy - o.zy) * cy;
            const float cr = cx * (a.zy - o.zy) - cy * (a.zx - o.zx);
            const float q2 = a.R * a.R - cr * cr;
            if (q2 <= 0.01f) return;
            const float q = hl_sqrt(q2);
            const float t1 = pp + q, t2 = pp - q;
            const bool c1 = free_plus || (t1 > o.R - kTol && t1 < o.R + kTol);
            const bool c2 = t2 > o.R - kTol && t2 < o.R + kTol;
            if (c1 == c2) return;
            const float t = c1 ? t1 : t2;
            p.x = o.zx + t * cx;
            p.y = o.zy + t * cy;
            p.code = code;
        };
        const int start_code = o.o + 2, end_code = 5 - o.o;
        for (int zi = 0; zi < nzone; ++zi) {
            Zone &z = zone[zi];
            if (!z.kept) continue;
            ZonePoint *p = z.p[k];
            if (s == 4) {
                p[0] = {a.zx + a.R * o.aex, a.zy + a.R * o.aey, start_code};
                p[1] = {a.zx + a.R * o.bex, a.zy + a.R * o.bey, end_code};
                continue;
            }
            if (s == 3) {
                cap_cross(p[0], o.aex, o.aey, start_code, true);
                cap_cross(p[1], o.bex, o.bey, end_code, true);
                continue;
            }
            if (regular) {
                const int m = z.side - 1;
                const float lo = (a.R - kTol) * (a.R - kTol), hi = (a.R + kTol) * (a.R + kTol);
                if (part[1 - k][m] && rlo[1 - k][m] <= lo && rhi[1 - k][m] >= hi) continue;
            }
            int cls[2];
            for (int e = 0; e < 2; ++e) cls[e] = sector_class(o, p[e].x - o.zx, p[e].y - o.zy);
            bool two_first;
            if (!regular) {
                two_first = !(k == bi && s == 1);
            } else if (std::fabs(diff[k]) < 0.3f) {
                const float cr = (p[0].x - o.zx) * (p[1].y - o.zy) - (p[0].y - o.zy) * (p[1].x - o.zx);
                two_first = cr < 0.f;
            } else {
                two_first = (z.side == 1 && diff[k] < 0.f) || (z.side == 2 && diff[k] > 0.f);
            }
            int w = 0;
            if (regular) {
                w = std::fabs(diff[k]) > 1.9f * o.R ? 1 : 0;
            } else if (s == 2) {
                if (k == si && have_s[1] && xsv[1] < 0.1f * RB) w = 2;
                if (k == bi && have_b[0] && xb[0] - D < 0.1f * RS) w = 2;
            }
            const int fi = two_first ? 1 : 0, se = 1 - fi;
            const int cf = cls[fi], cs = cls[se];
            auto middle_test = [&](bool both_inside) {
                float dx, dy;
                if (w == 2) {
                    dx = vx;
                    dy = vy;
                } else {
                    const float sg = z.side == 2 ? -1.f : 1.f;
                    dx = sg * n1x;
                    dy = sg * n1y;
                }
                const int dc = sector_class(o, dx, dy);
                if (both_inside) {
                    if (dc == 1) return;
                    if (w == 1) {
                        z.kept = false;
                        return;
                    }
                    // Split: point 1 to the start cap, the old point 2 with the
                    // end cap in a second zone.
                    split[k] = true;
                    split_zone[k] = z;
                    ZonePoint *q = split_zone[k].p[k];
                    q[0] = p[1];
                    cap_cross(q[1], o.bex, o.bey, end_code, true);
                    cap_cross(p[1], o.aex, o.aey, start_code, true);
                    return;
                }
                if (dc == cls[0]) {
                    z.kept = false;
                    return;
                }
                cap_cross(p[fi], o.aex, o.aey, start_code, false);
                cap_cross(p[se], o.bex, o.bey, end_code, false);
            };
            if (cf == 1 && cs == 1) {
                if (w != 0) middle_test(true);
            } else if (cf == 1) {
                if (cs == 2 && w == 0) {
                    z.kept = false;
                } else {
                    cap_cross(p[se], o.bex, o.bey, end_code, false);
                    replaced_one[k] = se + 1;
                }
            } else if (cs == 1) {
                if (cf == 3 && w == 0) {
                    z.kept = false;
                } else {
                    cap_cross(p[fi], o.aex, o.aey, start_code, false);
                    replaced_one[k] = fi + 1;
                }
            } else if ((cf == 2 && cs == 3) || (w != 0 && ((cf == 4 && cs == 3) || (cf == 2 && cs == 4)))) {
                cap_cross(p[fi], o.aex, o.aey, start_code, false);
                cap_cross(p[se], o.bex, o.bey, end_code, false);
            } else if (w != 0 && (cf != 3 || cs == 3) && (cs != 2 || cf == 2)) {
                middle_test(false);
            } else {
                z.kept = false;
            }
        }
    }

    // Step 7: a split zone gives the pair two zones.
    if (split[0] || split[1]) {
        Zone second = zone[0];
        for (int k = 0; k < 2; ++k) {
            if (split[k]) {
                for (int e = 0; e < 2; ++e) second.p[k][e] = split_zone[k].p[k][e];
            }
        }
        second.kept = zone[0].kept;
        zone[0].side = 1;
        second.side = 2;
        zone[1] = second;
        nzone = 2;
        if (s == 2) {
            for (int k = 0; k < 2; ++k) {
                if (!split[k] && replaced_one[k] != 0) zone[replaced_one[k] - 1].kept = false;
            }
        }
    }
    bool any = false;
    for (int zi = 0; zi < nzone; ++zi) any = any || zone[zi].kept;
    if (!any) return 0;

    // Step 8: running order and positions on each arc.
    any = false;
    for (int zi = 0; zi < nzone; ++zi) {
        Zone &z = zone[zi];
        if (!z.kept) continue;
        for (int k = 0; k < 2 && z.kept; ++k) {
            const Arc &a = arc[k];
            ZonePoint *p = z.p[k];
            const float cr = (p[0].x - a.zx) * (p[1].y - a.zy) - (p[0].y - a.zy) * (p[1].x - a.zx);
            if (a.o == 1 ? cr < 0.f : cr > 0.f) {
                const ZonePoint t = p[0];
                p[0] = p[1];
                p[1] = t;
            }
            for (int e = 0; e < 2; ++e)
                z.pos[k][e] = hl_arc_position(p[e].x, p[e].y, a.sx, a.sy, a.zx, a.zy, a.r);
            if (!(z.pos[k][0] < a.L) || !(z.pos[k][0] > 0.f || z.pos[k][1] > 0.f)) z.kept = false;
        }
        any = any || z.kept;
    }
    if (!any) return 0;

    // Step 9: the crossings of the two circles.
    bool have_x[2] = {false, false};
    float cxp[2][2] = {}, cpos[2][2] = {}; // [side][x/y], [side][arc]
    if (s != 4) {
        float x = 0.f, h = 0.f;
        bool precise = false;
        double xw = 0.0, hw = 0.0;
        if (circle_cross(RB, RS, x, h, true, precise, xw, hw)) {
            for (int m = 0; m < 2; ++m) {
                const float sg = m == 0 ? 1.f : -1.f;
                have_x[m] = true;
                if (precise) {
                    precise_point(xw, hw, sg, cxp[m][0], cxp[m][1]);
                } else {
                    cxp[m][0] = B.zx + x * vx + sg * h * n1x;
                    cxp[m][1] = B.zy + x * vy + sg * h * n1y;
                }
                for (int k = 0; k < 2; ++k)
                    cpos[m][k] = hl_arc_position(cxp[m][0], cxp[m][1], arc[k].sx, arc[k].sy,
                                                 arc[k].zx, arc[k].zy, arc[k].r);
            }
        }
    }

    // Step 10: emit the zones, side 1 first.
    single = nzone == 1;
    for (int zi = 0; zi < nzone; ++zi) {
        Zone &z = zone[zi];
        if (!z.kept) continue;
        const int base = c.count;
        bool end_contact = single;
        for (int e = 0; e < 2; ++e) {
            const int n = c.count++;
            for (int k = 0; k < 2; ++k) {
                const Arc &a = arc[k];
                float p = z.pos[k][e];
                int cd = z.p[k][e].code;
                float px = z.p[k][e].x, py = z.p[k][e].y;
                if (cd > 2) end_contact = true;
                if (e == 0 && p < kTol) {
                    p = 0.f;
                    cd += 10;
                    px = a.sx;
                    py = a.sy;
                    end_contact = true;
                } else if (e == 1 && (p > a.L - kTol || p < 0.f)) {
                    p = a.L;
                    cd += 20;
                    px = a.ex;
                    py = a.ey;
                    end_contact = true;
                }
                c.pos[k][n] = p;
                c.code[k][n] = cd;
                c.x[k][n] = px;
                c.y[k][n] = py;
            }
            if (e != 0) continue;
            for (int m = 0; m < 2; ++m) {
                if (!have_x[m]) continue;
                if (!single && z.side != m + 1) continue;
                int cc[2];
                for (int k = 0; k < 2; ++k) {
                    cc[k] = cpos[m][k] <= 0.f ? 1 : (cpos[m][k] >= arc[k].L ? 2 : 0);
                    if (cc[k] != 0) end_contact = true;
                }
                if (cc[0] != 0 && cc[1] != 0) continue;
                const int q = c.count++;
                for (int k = 0; k < 2; ++k) {
                    c.pos[k][q] = cpos[m][k];
                    c.code[k][q] = cc[k];
                    c.x[k][q] = cxp[m][0];
                    c.y[k][q] = cxp[m][1];
                }
            }
        }
        hl_contact_finish(c, base, end_contact);
    }
    return 0;
}

} // namespace tov
