// Moving points with tangent constraints.
#include "outline/editing/handle_moves.h"

#include "outline/geometry/geometry.h"

#include <cmath>

// Finds neighbours inside a contour and uses them to restrict moves of cubic outline points to
// tangent and handle lines. The kind and index lookups treat a closed contour's first and closing
// points as one, and the move routines build on them. For a paired move, be_section_handles first
// fills the index record that be_move_handle_pair then reads; a record of -1 fields makes the
// latter do nothing.
int rwb_contour_kind(int f, int l, int closed, const int16_t* kinds, int i)
{
    if (i < f || i > l)
        return 0;
    if (i == f)
        return closed ? kinds[l] : 13;
    return kinds[i];
}

int contour_neighbour_index(int f, int l, int closed, int j, int k)
{
    if (!closed) {
        const long long r = static_cast<long long>(j) + k;
        return r < f || r > l ? -1 : static_cast<int>(r);
    }
    if (l - f <= 0)
        return l;
    const long long span = l - f;
    const long long jj = j == f ? l : j;
    // Positions f + 1 .. l map to 0 .. span - 1, and the negative remainder C++ may give is lifted
    // back. With f = 0, l = 4, j = 0 and k = -1, jj is 4 and r is 2, so the result is 3.
    long long r = (jj + k - f - 1) % span;
    if (r < 0)
        r += span;
    return static_cast<int>(f + 1 + r);
}

void contour_neighbours4(int f, int l, int closed, int j, int out[4])
{
    out[0] = contour_neighbour_index(f, l, closed, j, -2);
    out[1] = contour_neighbour_index(f, l, closed, j, -1);
    out[2] = contour_neighbour_index(f, l, closed, j, 1);
    out[3] = contour_neighbour_index(f, l, closed, j, 2);
}

float float_distance(float x1, float y1, float x2, float y2)
{
    const float dx = x2 - x1, dy = y2 - y1;
    return std::sqrt(dx * dx + dy * dy);
}

void be_constrained_offset(const int16_t* kinds, const float* x, const float* y, int f, int l,
                           int closed, int j, float dx, float dy, float* ox, float* oy)
{
    int nb[4];
    contour_neighbours4(f, l, closed, j, nb);
    const int prev = nb[1], next = nb[2];
    auto kind = [&](int i) { return rwb_contour_kind(f, l, closed, kinds, i); };
    // a and b name the line to slide on; if they stay equal there is no constraint and the full
    // offset is returned.
    int a = j, b = j;
    const int kj = kind(j);
    if (kj == 15) {
        if (prev >= 0)
            a = prev;
        if (next >= 0)
            b = next;
    } else if (kj == 14) {
        // A control point after another control point pairs with the on-curve point after it,
        // otherwise with the one before it.
        if (prev >= 0 && kind(prev) == 14) {
            if (next >= 0 && kind(next) != 14)
                b = next;
        } else if (prev >= 0) {
            a = prev;
        }
    }
    if (a == b) {
        *ox = dx;
        *oy = dy;
        return;
    }
    float d, ux, uy, fx, fy;
    int position;
    // Projecting a's shifted position and subtracting a leaves the part of (dx, dy) along the
    // line, whichever of its points j is.
    project_point_on_segment(x[a] + dx, y[a] + dy, x[a], y[a], x[b], y[b], &d, &ux, &uy, &fx, &fy,
                             &position);
    *ox = fx - x[a];
    *oy = fy - y[a];
}

int be_section_handles(const int16_t* kinds, const int32_t* selection, int f, int l, int closed,
                       int j, section_handles* out)
{
    *out = {-1, -1, -1, -1, -1, -1};
    auto kind = [&](int i) { return rwb_contour_kind(f, l, closed, kinds, i); };
    auto at = [&](int k) { return contour_neighbour_index(f, l, closed, j, k); };
    if (kind(j) != 14)
        return 0;
    const int prev = at(-1), next = at(1);
    section_handles h = {-1, -1, j, -1, -1, -1};
    // When both handles are selected, the second one fails this test and, with an on-curve point
    // next, returns 0, so the pair is not moved twice.
    if (prev >= 0 && kind(prev) == 14 && !selection[prev]) {
        h.near = next;
        h.other = prev;
        h.far = at(-2);
        h.across_near = at(2);
        h.across_far = at(-3);
    } else if (next >= 0 && kind(next) == 14) {
        h.near = prev;
        h.other = next;
        h.far = at(2);
        h.across_near = at(-2);
        h.across_far = at(3);
    } else {
        return 0;
    }
    if (h.near < 0 || h.far < 0 || h.other < 0)
        return 0;
    if (kind(h.near) != 15)
        h.across_near = -1;
    if (kind(h.far) != 15)
        h.across_far = -1;
    *out = h;
    return 1;
}

void be_move_handle_pair(float* x, float* y, const int16_t* kinds, int f, int l, int closed,
                         const section_handles* out, float dx, float dy)
{
    const int k = out->moved, near = out->near, other = out->other, far = out->far;
    if (k < 0 || near < 0 || other < 0 || far < 0)
        return;
    const int a = out->across_near >= 0 ? out->across_near : near;
    const float kx = x[k], ky = y[k];
    float d, ux, uy, fx, fy;
    int position;
    project_point_on_segment(kx + dx, ky + dy, x[a], y[a], kx, ky, &d, &ux, &uy, &fx, &fy,
                             &position);
    // The change is signed: a handle going from length 30 to 40 gives +10, and one of length 50
    // across the section becomes 60.
    const float change = float_distance(x[near], y[near], fx, fy) -
                         float_distance(x[near], y[near], kx, ky);
    x[k] = fx;
    y[k] = fy;
    const int g = out->across_far >= 0 ? out->across_far : far;
    const float length = float_distance(x[far], y[far], x[other], y[other]) + change;
    float l2, gx, gy;
    // The direction has to be taken before x[other] and y[other] are overwritten below.
    unit_vector(x[g], y[g], x[other], y[other], &l2, &gx, &gy);
    x[other] = x[far] + length * gx;
    y[other] = y[far] + length * gy;
    if (closed) {
        x[f] = x[l];
        y[f] = y[l];
    }
}
