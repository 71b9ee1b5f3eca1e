// Circular fillets in place of corners of a digitised outline: one corner at a
// time (round_corner) or the two corners of a short stroke end as one arc
// (round_double_corner), with the bounded append and the tangent-point
// helpers that every writer of the rounding output shares.
//
// Point numbers count from 1 (point p is array element p - 1); every contour
// runs first..last and its last point repeats its first. Labels: 12 start,
// 13 corner, 14 curve point, 15 tangent point; a corner to be rounded carries
// +100 (convex) or +200 (concave), a double corner +1000 / +2000 on top. A
// point removed by a fillet has its label lowered by 10, so labels of 10 or
// less are removed points.
//
// The output is a set of arrays with a count (the number of points written)
// and a capacity; out_base is the output number of the contour's start slot.
#pragma once

#include <cstdint>

// The output arrays of a rounding run.
struct FilletOutput {
    int16_t* labels = nullptr;
    float* x = nullptr;
    float* y = nullptr;
    int count = 0;
    int capacity = 0;
};

// Appends (label, x, y): the count grows by one but never beyond the
// capacity (at the capacity the last slot is overwritten). Nothing for a
// capacity below 1.
void add_point_limited(FilletOutput* out, int label, float x, float y);

// Moves a tangent point (tx, ty) of a fillet along (dx, dy): the shift len
// starts at 2r/3 and is cut to limit / 2 - t when neighbour j (the contour's
// last point when j is the start) is a corner to be rounded (label above
// 100), else to limit - t. len <= 0 moves the point by len (towards the
// corner), otherwise by len / 3 (away from it); big is 1 when len / 3 > 200.
// (ox, oy) receive the unshifted point.
void shift_tangent_point(const int16_t* labels, int j, int last, float limit, float t,
                         float* tx, float* ty, float dx, float dy, float r, float* ox, float* oy,
                         float* len, int* big);

// Whether the incoming tangent point (tx, ty) of a fillet is written: the
// last live output point (walking back over removed points, stopping at the
// contour's start slot) decides the kind (14 after a curve point, else 15)
// and *add is 1 when len >= 0 and that point is the start slot or lies
// farther than min_dist. When it is not written and that point is a tangent
// point after a curve point, the tangent point becomes a curve point.
void accept_incoming_tangent_point(FilletOutput* out, float tx, float ty, float len,
                                   float min_dist, int* label, int* add);

// The same for the outgoing tangent point: the next live point after the
// corner is looked for in the input from knext on (wrapping to first + 1);
// once the walk has wrapped back to the corner or before it, in the
// contour's output copy from out_base + 1 on. *add is 1 when len >= 0 and
// that point lies at least min_dist away.
void accept_outgoing_tangent_point(int16_t* labels, const float* x, const float* y, int first,
                                   int k, int knext, int last, FilletOutput* out, int out_base,
                                   float tx, float ty, float len, float min_dist, int* label,
                                   int* add);

// The biarc of the curve section from point i to point j with the unit
// tangents tx, ty at both ends: its junction (jx, jy), the signed radii and
// the centres of its two arcs. *ok 0 when the chord does not lie between the
// tangents or one arc would be shorter than 10 units along the chord.
void curve_section_biarc(const float* x, const float* y, int i, int j, float* jx, float* jy,
                         float* r1, float* c1x, float* c1y, float* r2, float* c2x, float* c2y,
                         int* ok, const float* tx, const float* ty);

// Takes neighbour j (a curve or tangent point) into the fillet of corner k:
// its label drops by 10 and *count grows. mode 11 (backward neighbour) also
// lowers its output copy at out_index; mode 12 (forward neighbour) lowers the
// copy in the contour's output only when the walk wrapped (j <= k).
void absorb_neighbour_point(int mode, int first, int k, int last, int j, int16_t* labels,
                            int out_base, int out_index, int16_t* out_labels, int* count);

// Replaces corner *k of the contour first..last by a fillet appended to out:
// radius > 0 a convex corner, < 0 a concave one (|radius| the wanted
// radius). tx, ty are the outline's unit tangents and w the tangent work
// array of outline_tangents (the incoming tangent of a corner ending a curve
// run). sense is the contour's orientation factor (+1 / -1), min_dist the
// smallest distance of a new tangent point from its live neighbour. Short
// legs of curve or tangent points are taken into the fillet (at most three
// points per side). *status 0 rounded, 1 nothing written (the caller keeps
// the corner). *k returns the point after which the caller goes on.
void round_corner(int16_t* labels, const float* x, const float* y, int* k, int first, int last,
                  float radius, const float* tx, const float* ty, const float* w,
                  FilletOutput* out, int out_base, float sense, float min_dist, int* status);

// Replaces the double corner *k, *k + 1 (first + 1 when *k is last) by one
// arc of the circle of radius that touches the edge between them at
// (px, py): two tangent points on the circle and five points between them,
// stretched along the legs' mean direction by factor. *k returns the point
// after which the caller goes on.
void round_double_corner(float factor, int16_t* labels, const float* x, const float* y,
                         int* k, int first, int last, float px, float py, float radius,
                         FilletOutput* out, int out_base, float sense, float min_dist);
