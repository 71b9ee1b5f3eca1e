// Interpolation of two character records: the compatibility test, the
// element-analysis status, the preparation of both outlines and the blend.
#pragma once

#include <cstdint>

struct RwsChar;
struct inpol_status;

// 1 when every contour of a has a compatible contour at the same index of b
// (same closed state, same point count, the same labels point by point; in
// cubic and quadratic outlines a tangent point reads as a corner), else 0.
// Marks the compatible contours in a's contour selection (mode contours). 0
// without marking when a record is missing, the formats differ or are not 1,
// 2 or 4, the contour counts differ, or a's selection cannot be had.
int rwb_mark_compatible_contours(RwsChar* a, RwsChar* b);

// Marks in a's contour selection each contour whose elements are all matched
// on both sides of the status; 1 when every contour is marked.
int rwb_mark_inpol_contours(const inpol_status* status, RwsChar* a);

// A new element-analysis status of the pair (the caller frees it with
// free_inpol_status and then frees the record), or nullptr when the formats
// differ or are not 1, 2 or 4 or the analysis gives none. Names default to
// "typefaceA" and "typefaceB". Option bit 0x200 asks for the debug listing.
// Frees a's selection first and marks the matched contours in it.
inpol_status* rwb_inpol_status(RwsChar* a, RwsChar* b, int options, const char* name_a,
                               const char* name_b);

// Prepares both records for interpolation through the preparation of their
// outline form and marks the compatible contours in a's selection. Option
// bits 0x8 to 0x100 and 0x400 are the switches handed on, 0x200 the debug
// level 2. Returns 0 when afterwards every contour is compatible, 1 when some
// is not, 2 when nothing was prepared (a record without points, different
// forms, or a preparation error); two records without points give 0.
int rwb_interpol_prepare(RwsChar* a, RwsChar* b, int options);

// Blends a and b (made compatible) into target, appending the blended
// contours after the target's points: fx, fy are b's shares in x and y,
// (offx, offy) is added to every point; flags bits 0-1 choose the alignment
// of the blended lower left corner (0 none, 1 a's, 2 b's, 3 their mean) and
// bit 0x4 blends the advance width. Only the contours selected in a's
// selection (all without one) are blended. Returns 0; 101 for a format other
// than 1, 2 or 4, different contour counts or an incompatible contour (the
// target's point count then stays); or the status of growing the target.
int rwb_interpol(RwsChar* target, RwsChar* a, RwsChar* b, float fx, float fy, float offx,
                 float offy, unsigned flags);
