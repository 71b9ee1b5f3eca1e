// Point-like cases, groups and kinds shared by the contact kernels.
#include "outline/hl_contact_common.h"

namespace tov {

// Handles two elements that are both point-like: only their start points are compared, and a gap
// of 0.1 or more leaves c untouched. Otherwise one pair of entries is written, starts under code
// 11 and ends under 22, all at position 0.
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
    // Half the chord that the line cuts from a circle of radius 0.1 around the point, so the
    // contact becomes a stretch: d = 0.06 gives w = 0.08, and p = 5 on a length of 10 gives 4.92
    // to 5.08.
    const float w = hl_sqrt(0.01f - d * d);
    const float p = wx * ux + wy * uy;
    if (p + w <= 0.f || len <= p - w) return;
    float a = p - w, b = p + w;
    int ca = 3, cb = 3;
    float ax = bx + a * ux, ay = by + a * uy;
    float bxp = bx + b * ux, byp = by + b * uy;
    // A stretch end within the tolerance of a line end, or beyond it, takes that end's exact
    // coordinates and code 13 or 23.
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
    // With base 0 and three entries the groups become 1, 2, 1.
    for (int i = first + 1; i < last; ++i) c.group[i] = g + (i - first);
    if (!end_contact && last - first == 2) {
        // Of these three kinds the combiner cuts contours only at the middle one, kind 1.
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
                // Positions must ascend from first to last on both sides, or every code 0 entry
                // between them gets kind 0.
                if (c.pos[j][i] < c.pos[j][first] || c.pos[j][i] > c.pos[j][last]) kind = 0;
            } else if (cd != c.code[j][first] / 10 && cd != c.code[j][last] / 10) {
                kind = 0;
            }
        }
        c.kind[i] = kind;
    }
}

} // namespace tov
