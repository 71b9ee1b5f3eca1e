// Inserting a point into an outline at a position the user clicked.
#pragma once

#include <cstdint>

// Inserts a point near (*px, *py) into the outline of *n points (arrays of
// capacity points, khead of khead_cap words, rebuilt after a change):
// - digitised (1): after the point that starts the nearest chord (the chord
//   after a closed contour's first point when the nearest item is its closing
//   point). Mode 1 snaps the position onto the outline and writes it back: on
//   a chord of a curve run onto the two circular arcs between its ends (a
//   curve point, 14), else onto the chord (a corner, 13). Mode 0 puts a curve
//   point at the position as given;
// - cubic (2): mode 1 toggles the nearest section between straight and curved
//   (kelto_be_k5), mode 0 splits it at the nearest place (insert_point_be);
// - quadratic (4): splitqq.
// 0; 1 for another form, no nearest chord or section, no room, or an
// ambiguous snap (" Sorry, position on the outline is ambiguous" on standard
// output, nothing changed).
int insert_point_on_outline(int format, int* n, int16_t* labels, float* x, float* y,
                            int capacity, int16_t* khead, int khead_cap, float* px, float* py,
                            int mode);

// Toggles the cubic section nearest to (px, py): a curved section loses its
// two control points, a straight one gets two at the thirds of its chord (fit
// mode 1: those of the parabola from its start through the position to its
// end, the thirds when there is none). 0; 1 when no section is near, the
// arrays (capacity points) have no room or the section has a lone control
// point; nothing changed then.
int kelto_be_k5(int* n, int16_t* labels, float* x, float* y, int capacity, float px, float py,
                int fit_mode);
