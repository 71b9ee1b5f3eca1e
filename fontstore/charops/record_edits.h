// Editing operations of the glyph editor on a character record (RwsChar): the sense of rotation
// of its contours.
//
// Every operation takes the record first and works in place; indices start at 0. Statuses are
// those of the record: 0 success, 1 a failed outline routine, 103 no record.
#pragma once

#include <cstdint>

struct RwsChar;

// ---------------------------------------------------------------------------------------------
// Sense of rotation, contour order, start point

// Orients the selected contours (contour mode) by mode (orient_contours: 0 reverse, 1 -1, 2 +1,
// 3 +1 at odd depth, 4 -1 at odd depth, 5 as 3 and reversed for a cubic outline); drops the
// hint instructions when anything was reversed. 0, also when nothing changed; 1 for a mode
// outside 0 to 5.
int rwb_sense_of_rotation(RwsChar* ch, int mode);
