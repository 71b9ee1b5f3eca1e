// Comparison of two character records.
#pragma once

struct RwsChar;

// 1 when the outlines of a and b differ: their contours do not correspond
// (rwb_mark_compatible_contours is 0), or else the x or the y coordinates of
// a's points differ byte for byte from b's (so 0.0 and -0.0 differ); 0 when
// all are equal. A missing record gives 1. Leaves a's contour selection
// marked as rwb_mark_compatible_contours does.
int outlinesDiffer(RwsChar* a, RwsChar* b);
