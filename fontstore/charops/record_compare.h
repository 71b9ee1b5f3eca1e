// Comparison of two character records.
#pragma once

struct RwsChar;
struct inpol_status;

// 0 when the records count as equal, 1 otherwise: a null record gives 1,
// the same record twice 0. Compared in turn: the body sizes (a's body
// standing in for an unset one on both sides), advance width, left side
// bearing and vertical advance (exactly), the point counts, with
// compareNumber the character numbers, the outline formats and the
// autohint flags; then for scan-line records the two count words, the line
// words and the run words, for the others the point kinds and the x and y
// coordinates, all byte for byte. The contour header is not compared. When
// only the hint codes of otherwise equal records differ, the result is still
// 0 and the note "*** rwb_compare() : differences in instructions only ***"
// goes to the record operations' message receiver.
int rwb_compare(const RwsChar* a, const RwsChar* b, bool compareNumber);

// 1 when the outlines of a and b differ: their contours do not correspond
// (rwb_mark_compatible_contours is 0), or else the x or the y coordinates of
// a's points differ byte for byte from b's (so 0.0 and -0.0 differ); 0 when
// all are equal. A missing record gives 1. Leaves a's contour selection
// marked as rwb_mark_compatible_contours does.
int outlinesDiffer(RwsChar* a, RwsChar* b);

// Frees the arrays of *status (free_inpol_status), then the record, and
// sets *status to null. A null status or *status is allowed.
void releaseInpolStatus(inpol_status** status);
