// Moves of cubic outline points that keep tangent constraints: the neighbours
// inside a contour, the offset of a point held on its tangent or handle line,
// and the paired move of a section's two handles. Indices start at 0; a
// contour runs from f to l and, when closed, repeats its first point at l.
#pragma once

#include <cstdint>

// The handles of a section seen from one selected control point; -1 for none.
struct section_handles {
    int32_t across_near;  // the control point beyond near, when near is a tangent point
    int32_t near;         // the on-curve point of the moved handle
    int32_t moved;        // the selected control point
    int32_t other;        // the other control point of the section
    int32_t far;          // the on-curve point at the other end
    int32_t across_far;   // the control point beyond far, when far is a tangent point
};

// The kind of point i of the contour: 0 outside [f, l]; for i = f the kind of
// the closing point when closed, else 13 (an open contour's start counts as a
// corner); otherwise its own kind.
int rwb_contour_kind(int f, int l, int closed, const int16_t* kinds, int i);
// The point k places from j: open contour j + k, or -1 outside [f, l]; closed
// contour (f counted as l) the wrapped index among f + 1 .. l; l when the
// contour has no second point.
int contour_neighbour_index(int f, int l, int closed, int j, int k);
// The neighbours at -2, -1, +1 and +2.
void contour_neighbours4(int f, int l, int closed, int j, int out[4]);
// Distance in float.
float float_distance(float x1, float y1, float x2, float y2);

// The offset of selected point j for a move by (dx, dy): a tangent point
// slides on the line through its neighbours, a control point on its handle
// line (through it and its on-curve neighbour), other points take the full
// offset.
void be_constrained_offset(const int16_t* kinds, const float* x, const float* y, int f, int l,
                           int closed, int j, float dx, float dy, float* ox, float* oy);

// The handles of the section of selected control point j (a section whose
// first control point is selected too is taken from that one). 1 when found,
// else 0 with every field -1.
int be_section_handles(const int16_t* kinds, const int32_t* selection, int f, int l, int closed,
                       int j, section_handles* out);

// Moves the handle out->moved by (dx, dy) along its own direction and gives
// the other handle of the section the same change of length; tangent
// continuity through tangent points is kept. In a closed contour the first
// point follows its closing point.
void be_move_handle_pair(float* x, float* y, const int16_t* kinds, int f, int l, int closed,
                         const section_handles* out, float dx, float dy);
