// Point-like cases, groups and kinds shared by the contact kernels.
#include "outline/overlap/hl_contact_common.h"
#include "outline/overlap/hl_contour_set_internal.h"

#include <cmath>

namespace tov {

void hl_contact_both_points(float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                            float y4, HlContact &c) {
    const float dx = x3 - x1, dy = y3 - y1;
    if (dx * dx + dy * dy >= 0.01f) return;
    const float xs[2][2] = {{x1, x2}, {x3, x4}};
    const float ys[2][2] = {{y1, y2}, {y3, y4}};
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 2; ++j) {
            c.x[j][i] = xs[j][i];
            c.y[j][i] = ys[j][i];
            c.pos[j][i] = 0.f;
            c.code[j][i] = i == 0 ? 11 : 22;
        }
        c.group[i] = 1;
    }
    c.kind[0] = 15;
    c.kind[1] = 16;
    c.count = 2;
}

void hl_contact_point_on_line(float bx, float by, float ex, float ey, float ux, float uy, float len,
                              float qx, float qy, float qx2, float qy2, int h_col, HlContact &c) {
    const float tol = 0.1f;
    const float wx = qx - bx, wy = qy - by;
    const float d = wx * uy - wy * ux;
    if (d > tol || d < -tol) return;
    const float w = hl_sqrt(0.01f - d * d);
    const float p = wx * ux + wy * uy;
    if (p + w <= 0.f || len <= p - w) return;
    float a = p - w, b = p + w;
    int ca = 3, cb = 3;
    float ax = bx + a * ux, ay = by + a * uy;
    float bxp = bx + b * ux, byp = by + b * uy;
    if (a <= tol) {
        a = 0.f;
        ca = 13;
        ax = bx;
        ay = by;
    }
    if (b >= len - tol) {
        b = len;
        cb = 23;
        bxp = ex;
        byp = ey;
    }
    const int q = 1 - h_col;
    c.pos[h_col][0] = a;
    c.code[h_col][0] = ca;
    c.x[h_col][0] = ax;
    c.y[h_col][0] = ay;
    c.pos[h_col][1] = b;
    c.code[h_col][1] = cb;
    c.x[h_col][1] = bxp;
    c.y[h_col][1] = byp;
    c.pos[q][0] = c.pos[q][1] = 0.f;
    c.code[q][0] = 11;
    c.code[q][1] = 22;
    c.x[q][0] = qx;
    c.y[q][0] = qy;
    c.x[q][1] = qx2;
    c.y[q][1] = qy2;
    c.kind[0] = 15;
    c.kind[1] = 16;
    c.group[0] = c.group[1] = 1;
    c.count = 2;
}

void hl_contact_finish(HlContact &c, int base, bool end_contact) {
    const int first = base, last = c.count - 1;
    if (last <= first) return;
    const int g = base == 0 ? 1 : base;
    c.group[first] = c.group[last] = g;
    // Mostly one point lies between the ends (a crossing): its group is set
    // at once, without the set-up of the loop for longer runs.
    if (last - first == 2)
        c.group[first + 1] = g + 1;
    else
        for (int i = first + 1; i < last; ++i) c.group[i] = g + (i - first);
    if (!end_contact && last - first == 2) {
        c.kind[first] = 10;
        c.kind[first + 1] = 1;
        c.kind[last] = 11;
        return;
    }
    c.kind[first] = 15;
    c.kind[last] = 16;
    for (int i = first + 1; i < last; ++i) {
        int kind = 5;
        for (int j = 0; j < 2; ++j) {
            const int cd = c.code[j][i];
            if (cd == 0) {
                if (c.pos[j][i] < c.pos[j][first] || c.pos[j][i] > c.pos[j][last]) kind = 0;
            } else if (cd != c.code[j][first] / 10 && cd != c.code[j][last] / 10) {
                kind = 0;
            }
        }
        c.kind[i] = kind;
    }
}

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kMaxPieces = 4; // quarter turns
constexpr int kMaxRuns = 2 * kMaxPieces * kMaxPieces;
constexpr int kMaxCross = 4;

// How a segment is cut for the kernels: n pieces between the joints
// (jx[0],jy[0]) = start .. (jx[n],jy[n]) = end.
struct Cut {
    int n = 1;
    // Set by plan_cut for a cut arc, read only for one.
    float jx[kMaxPieces + 1], jy[kMaxPieces + 1];
    double a0 = 0.0;   // angle of the start about the centre
    double turn = 0.0; // angle swept in the running direction
    int sense = 1;     // 1 counter-clockwise, -1 clockwise
    float R = 0.f;
    float len = 0.f; // length for positions: chord, or the continued measure
};

double wrap_turn(double a) {
    a = std::fmod(a, 2.0 * kPi);
    if (a < 0.0) a += 2.0 * kPi;
    return a;
}

float segment_chord(const HlSegment &s) {
    const float dx = s.ex - s.sx, dy = s.ey - s.sy;
    return hl_sqrt(dx * dx + dy * dy);
}

// Position of (x,y) on the cut arc: the signed chord distance from the start
// up to a half turn, then 4R minus the chord. A point in the gap of the arc
// belongs to the nearer end.
float cut_position(const Cut &k, const HlSegment &s, float x, float y) {
    const float dx = x - s.sx, dy = y - s.sy;
    const float q = dx * dx + dy * dy;
    if (q < 1e-6f) return 0.f;
    const float chord = hl_sqrt(q);
    double phi = wrap_turn(
        k.sense *
        (std::atan2(static_cast<double>(y) - s.zy, static_cast<double>(x) - s.zx) - k.a0));
    if (phi > k.turn + 0.5 * (2.0 * kPi - k.turn)) phi -= 2.0 * kPi;
    if (phi < 0.0) return -chord;
    if (phi <= kPi) return chord;
    return 4.f * k.R - chord;
}

// The angles of plan_cut, for an arc that may be wide: the radius R is over
// 0.25, the arc no point and k.sense set.
bool plan_wide_cut(const HlSegment &s, float R, Cut &k);

// Plans the cut of a wide arc; false (one piece) for straight segments,
// point-like arcs, narrow arcs and tiny circles whose widening alone is wide.
// The tests that settle most segments are inlined; the angles are worked
// out apart.
inline bool plan_cut(const HlSegment &s, Cut &k) {
    k.n = 1;
    // An arc that clearly turns less than a quarter is narrow at any radius
    // over 0.25: the angles are not needed (see hl_may_cut).
    if (!hl_may_cut(s)) return false;
    k.sense = s.r > 0.f ? 1 : -1;
    return plan_wide_cut(s, std::fabs(s.r), k);
}

#if defined(__GNUC__)
__attribute__((noinline))
#endif
bool plan_wide_cut(const HlSegment &s, float R, Cut &k) {
    k.a0 = std::atan2(static_cast<double>(s.sy) - s.zy, static_cast<double>(s.sx) - s.zx);
    const double a1 =
        std::atan2(static_cast<double>(s.ey) - s.zy, static_cast<double>(s.ex) - s.zx);
    k.turn = wrap_turn(k.sense * (a1 - k.a0));
    const double e = 0.1 / R;
    if (!(k.turn + 2.0 * e > kPi * 17.0 / 18.0)) return false;
    int n = static_cast<int>(std::ceil(k.turn / (0.5 * kPi)));
    if (n < 2) n = 2;
    if (n > kMaxPieces) n = kMaxPieces;
    k.n = n;
    k.R = R;
    k.jx[0] = s.sx;
    k.jy[0] = s.sy;
    k.jx[n] = s.ex;
    k.jy[n] = s.ey;
    for (int i = 1; i < n; ++i) {
        const double a = k.a0 + k.sense * k.turn * i / n;
        k.jx[i] = static_cast<float>(s.zx + R * std::cos(a));
        k.jy[i] = static_cast<float>(s.zy + R * std::sin(a));
    }
    k.len = cut_position(k, s, s.ex, s.ey);
    return true;
}

struct RunPoint {
    float x[2], y[2], pos[2];
    int code[2];
    bool inner[2];   // moved onto a cut of its own segment, not onto its end
    bool cut_cap[2]; // on a cap that the other segment has only at a cut
};

struct Run {
    RunPoint entry, exit;
    RunPoint cross[kMaxCross];
    int ncross;
    bool single;
    int pair;
    int root;
};

int find_root(Run *runs, int i) {
    while (runs[i].root != i) {
        runs[i].root = runs[runs[i].root].root;
        i = runs[i].root;
    }
    return i;
}

bool same_point(const RunPoint &a, const RunPoint &b) {
    return std::fabs(a.x[0] - b.x[0]) <= 1e-3f && std::fabs(a.y[0] - b.y[0]) <= 1e-3f &&
           std::fabs(a.x[1] - b.x[1]) <= 1e-3f && std::fabs(a.y[1] - b.y[1]) <= 1e-3f;
}

void add_cross(Run &r, const RunPoint &p) {
    for (int i = 0; i < r.ncross; ++i)
        if (same_point(r.cross[i], p)) return;
    if (r.ncross < kMaxCross) r.cross[r.ncross++] = p;
}

// Whether a kept end should replace the chosen one: further out, or as far
// out and less tied to a cut.
bool better_end(const RunPoint &cand, const RunPoint &cur, int j, bool entry) {
    const float d = entry ? cur.pos[j] - cand.pos[j] : cand.pos[j] - cur.pos[j];
    if (d > 1e-4f) return true;
    const int bad_cand = cand.inner[j] + cand.cut_cap[j], bad_cur = cur.inner[j] + cur.cut_cap[j];
    return d >= -1e-4f && bad_cand < bad_cur;
}

void copy_column(RunPoint &to, const RunPoint &from, int j) {
    to.x[j] = from.x[j];
    to.y[j] = from.y[j];
    to.pos[j] = from.pos[j];
    to.code[j] = from.code[j];
    to.inner[j] = from.inner[j];
    to.cut_cap[j] = from.cut_cap[j];
}

void put_point(HlContact &c, int n, const RunPoint &p) {
    for (int j = 0; j < 2; ++j) {
        c.x[j][n] = p.x[j];
        c.y[j][n] = p.y[j];
        c.pos[j][n] = p.pos[j];
        c.code[j][n] = p.code[j];
    }
}

} // namespace

bool hl_contact_by_pieces(const HlSegment &s0, const HlSegment &s1, HlPieceKernel kernel,
                          HlContact &c) {
    Cut cut[2];
    const bool wide0 = plan_cut(s0, cut[0]);
    const bool wide1 = plan_cut(s1, cut[1]);
    if (!wide0 && !wide1) return false;
    const HlSegment seg[2] = {s0, s1};
    c.count = 0;
    const bool wide[2] = {wide0, wide1};
    float len[2];
    for (int j = 0; j < 2; ++j) len[j] = wide[j] ? cut[j].len : segment_chord(seg[j]);

    Run runs[kMaxRuns];
    int nrun = 0;
    HlContact pc;
    for (int i0 = 0; i0 < cut[0].n; ++i0) {
        for (int i1 = 0; i1 < cut[1].n; ++i1) {
            const int piece[2] = {i0, i1};
            HlSegment ps[2] = {seg[0], seg[1]};
            for (int j = 0; j < 2; ++j) {
                if (!wide[j]) continue;
                ps[j].sx = cut[j].jx[piece[j]];
                ps[j].sy = cut[j].jy[piece[j]];
                ps[j].ex = cut[j].jx[piece[j] + 1];
                ps[j].ey = cut[j].jy[piece[j] + 1];
            }
            bool single = true;
            pc.count = 0;
            kernel(ps[0], ps[1], pc, single);
            // Take the call's contacts apart: entry, crossing points, exit.
            int q = 0;
            while (q < pc.count && nrun < kMaxRuns) {
                const int g = pc.group[q];
                int e = q + 1;
                while (e < pc.count && pc.group[e] != g) ++e;
                if (e >= pc.count) break;
                Run &r = runs[nrun];
                r.ncross = 0;
                r.single = single;
                r.pair = i0 * kMaxPieces + i1;
                r.root = nrun;
                for (int t = q; t <= e; ++t) {
                    RunPoint p{};
                    for (int j = 0; j < 2; ++j) {
                        p.x[j] = pc.x[j][t];
                        p.y[j] = pc.y[j][t];
                        p.pos[j] =
                            wide[j] ? cut_position(cut[j], seg[j], p.x[j], p.y[j]) : pc.pos[j][t];
                        p.code[j] = pc.code[j][t];
                        p.inner[j] = false;
                        const int k = 1 - j, cap = p.code[j] % 10;
                        p.cut_cap[j] = wide[k] && ((cap == 3 && piece[k] > 0) ||
                                                   (cap == 4 && piece[k] < cut[k].n - 1));
                        if (!wide[j]) continue;
                        if (t == q && p.code[j] >= 10 && p.code[j] < 20 && piece[j] > 0)
                            p.inner[j] = true;
                        if (t == e && p.code[j] >= 20 && piece[j] < cut[j].n - 1) p.inner[j] = true;
                    }
                    if (t == q)
                        r.entry = p;
                    else if (t == e)
                        r.exit = p;
                    else
                        add_cross(r, p);
                }
                ++nrun;
                q = e + 1;
            }
        }
    }

    // Contacts of different piece pairs that overlap on both segments are one
    // contact cut apart.
    for (int a = 0; a < nrun; ++a) {
        for (int b = a + 1; b < nrun; ++b) {
            if (runs[a].pair == runs[b].pair) continue;
            bool overlap = true;
            for (int j = 0; j < 2 && overlap; ++j) {
                const float alo = hl_min_of(runs[a].entry.pos[j], runs[a].exit.pos[j]);
                const float ahi = hl_max_of(runs[a].entry.pos[j], runs[a].exit.pos[j]);
                const float blo = hl_min_of(runs[b].entry.pos[j], runs[b].exit.pos[j]);
                const float bhi = hl_max_of(runs[b].entry.pos[j], runs[b].exit.pos[j]);
                overlap = alo <= bhi + 1e-3f && blo <= ahi + 1e-3f;
            }
            if (!overlap) continue;
            const int ra = find_root(runs, a), rb = find_root(runs, b);
            if (ra != rb) runs[rb].root = ra;
        }
    }
    int nmerged = 0;
    Run merged[kMaxRuns];
    for (int a = 0; a < nrun; ++a) {
        if (find_root(runs, a) != a) continue;
        Run m = runs[a];
        for (int b = a + 1; b < nrun; ++b) {
            if (find_root(runs, b) != a) continue;
            const Run &r = runs[b];
            for (int j = 0; j < 2; ++j) {
                if (better_end(r.entry, m.entry, j, true)) copy_column(m.entry, r.entry, j);
                if (better_end(r.exit, m.exit, j, false)) copy_column(m.exit, r.exit, j);
            }
            for (int t = 0; t < r.ncross; ++t) add_cross(m, r.cross[t]);
            m.single = m.single || r.single;
        }
        merged[nmerged++] = m;
    }
    // Contacts in the order of the first segment.
    for (int a = 1; a < nmerged; ++a) {
        const Run t = merged[a];
        int b = a - 1;
        while (b >= 0 && (merged[b].entry.pos[0] > t.entry.pos[0] ||
                          (merged[b].entry.pos[0] == t.entry.pos[0] &&
                           merged[b].entry.pos[1] > t.entry.pos[1]))) {
            merged[b + 1] = merged[b];
            --b;
        }
        merged[b + 1] = t;
    }

    for (int a = 0; a < nmerged; ++a) {
        Run &m = merged[a];
        bool end_contact = m.single;
        for (int j = 0; j < 2; ++j) {
            // An end left on a cut is no end of the whole segment.
            if (m.entry.inner[j]) m.entry.code[j] -= 10;
            if (m.exit.inner[j]) m.exit.code[j] -= 20;
            if (m.entry.code[j] > 2 || m.exit.code[j] > 2) end_contact = true;
        }
        // Crossing points: codes against the whole segments, kept when they
        // lie on at least one of them, in the order of the first segment.
        int nc = 0;
        RunPoint cr[kMaxCross];
        for (int t = 0; t < m.ncross; ++t) {
            RunPoint p = m.cross[t];
            for (int j = 0; j < 2; ++j)
                if (wide[j]) p.code[j] = p.pos[j] <= 0.f ? 1 : (p.pos[j] >= len[j] ? 2 : 0);
            if (p.code[0] != 0 && p.code[1] != 0) continue;
            int b = nc - 1;
            while (b >= 0 && cr[b].pos[0] > p.pos[0]) {
                cr[b + 1] = cr[b];
                --b;
            }
            cr[b + 1] = p;
            ++nc;
        }
        const int room = HlContact::kMaxPoints - c.count;
        if (room < 2) break;
        if (nc > room - 2) {
            // No room for the crossing points: the contact is kept as an
            // entry and an exit.
            nc = 0;
            end_contact = true;
        }
        for (int t = 0; t < nc; ++t)
            if (cr[t].code[0] != 0 || cr[t].code[1] != 0) end_contact = true;
        const int base = c.count;
        put_point(c, c.count++, m.entry);
        for (int t = 0; t < nc; ++t) put_point(c, c.count++, cr[t]);
        put_point(c, c.count++, m.exit);
        hl_contact_finish(c, base, end_contact);
    }
    return true;
}

} // namespace tov
