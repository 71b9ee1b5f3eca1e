// Point edits at a position and of a selection, on the point arrays of one
// character in whichever outline form it has (1 digitised, 2 cubic, 4
// quadratic). Indices start at 0.
#pragma once

#include <cstdint>

// Changes the kind of the point (or section) nearest to (px, py): digitised,
// the nearest point cycles 13, 14, 15 (at a contour's first point its closing
// point changes; 12 stays) and the contour's start moves to a corner again;
// cubic, a degenerate nearest section is repaired and the nearest point
// switches between corner and tangent point (toggle_be_point_label);
// quadratic, with the start points moved to corners and the implied on-curve
// points made explicit (they stay so), the nearest section toggles between
// curved (its control point removed) and straight (a control point at the
// foot of the position, when it lies on the section). capacity is the room of
// the point arrays, khead_cap that of khead, which is rebuilt. 0; 1 no point,
// nothing found, no room or another form.
int change_point_label_at(int format, int* n, int16_t* labels, float* x, float* y, int capacity,
                          int16_t* khead, int khead_cap, float px, float py);

// Deletes the selected points (selection: one flag per point, with room for
// capacity entries; the routine may add flags) in the way of the outline form:
// digitised points are removed (a contour of two points goes whole, a deleted
// start is taken over by the last kept point of a closed contour or the first
// kept point of an open one, start points move to corners); cubic and
// quadratic outlines go through be_delete_marked_points and qqdelpoints on
// work arrays of twice the points, copied back on success. khead is rebuilt in
// every case. 0; 1 for another form, no memory or no room (points unchanged).
int remove_selected_points(int format, int* n, int16_t* labels, float* x, float* y,
                           int capacity, int16_t* khead, int khead_cap, int32_t* selection);
