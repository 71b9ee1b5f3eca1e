// The contouring driver of cubic outlines: offset copies of a character for
// up to six contour slots, with the input outline kept beside them on
// request, overlaps removed, the baseline and the advance width kept, and
// the cubic form rebuilt.
#pragma once

#include <cstdint>

// Statuses of contour_be_outline.
enum ContourDriverStatus : int {
    CONTOUR_OK = 0,
    CONTOUR_FAILED = 1,       // no memory, more than 300 contours, or bad counts
    CONTOUR_NO_SLOT = 11,     // no slot has a non-zero distance
    CONTOUR_NO_ROOM = 17,     // the arrays (points or header) are too small
    CONTOUR_CONVERSION = 19,  // passed on from the conversion to the digitised form
};

// Most contours a character may have for contouring.
constexpr int kContourMaxContours = 300;

// Multiplies x, y of the n points and the header's metric values (advance,
// side bearings, box width, xmin .. ymax) by factor.
void scale_outline_and_header(float factor, int n, float* x, float* y, float* header);

// Contours the cubic outline labels/x/y (header[7] points, arrays of
// capacity points, contour header khead of khead_capacity words). body: the
// body size the outline is given at (0 is replaced by 15000). offsets: the x
// distances of slots 1 to 6, then their y distances (a negative or zero x
// distance offsets inwards). corner_mode 1: no cutting or rounding, else
// round corners. keep_overlaps 1 keeps overlaps; *keep_original 1 adds the
// input outline to the result (set to 1 when the first slot is empty);
// selector is the conversion to the digitised form (both use be_to_vdx);
// baseline_not_kept below 1 raises the result by the largest y distance;
// keep_side_bearings 1 scales the bearings instead of deriving them, and
// with 0 the advance width is kept. Outer contours come out with sense -1,
// holes with +1. On a non-zero status the outline, header, khead and
// *keep_original are as they were. Each calling thread keeps about 4 MB of
// work arrays between calls.
void contour_be_outline(float* header, int16_t* khead, int khead_capacity, int16_t* labels,
                        float* x, float* y, int capacity, float* body, float factor_x,
                        float factor_y, const float* offsets, int corner_mode, int keep_overlaps,
                        int* keep_original, int selector, int baseline_not_kept,
                        int keep_side_bearings, int* status);

// Contours the selected contours (selection: one flag per contour of khead)
// of a digitised outline: for each of the six slots with a non-zero distance
// (offsets: six x distances, six y distances, factor_x at [12], factor_y at
// [13]) the selected contours, scaled by the factors and open ones closed
// along their stroke, are offset by lgcn (a block that lgcn refuses stays as
// copied); then the unselected contours, and with keep_original the selected
// ones too, follow unchanged but scaled. corner_mode: 0 round, 1 no cutting
// or rounding, 2 cut sharp corners. The result goes to the output arrays
// (capacity points), its header into khead (khead_capacity words) and its
// count into header[7]; outer contours end with sense -1, holes +1. status 0;
// 1 when a contour cannot be read or closed; 17 the result or its header does
// not fit. On a non-zero status nothing of the caller's is changed.
void contour_vdx_outline(const int16_t* labels, const float* x, const float* y,
                         int16_t* out_labels, float* out_x, float* out_y, float* const work[9],
                         int capacity, float* header, int16_t* khead, int khead_capacity,
                         const float* offsets, int keep_original, int corner_mode,
                         int keep_overlaps, const int32_t* selection, int* status);
