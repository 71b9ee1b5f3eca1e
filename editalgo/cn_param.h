// The parameter record of the contouring function: up to three contours at
// horizontal and vertical distances from each selected contour.
#pragma once

#include <cstdint>

// Fourteen 32-bit fields. The six distances are lengths in the glyph's units;
// the factors and the switches (0 or 1) are unit-free.
struct CN_PARAM {
    float contour1x;
    float contour1y;
    float contour2x;
    float contour2y;
    float contour3x;
    float contour3y;
    float factor_x;
    float factor_y;
    int32_t with_original;      // keep the original contour
    int32_t cut_corners;        // cut sharp corners
    int32_t round_corners;      // round corners (wins over cut_corners)
    int32_t remove_overlaps;    // remove the overlaps of the result
    int32_t keep_baseline;      // keep the result on the baseline
    int32_t keep_sidebearings;  // widen the advance by twice the largest x distance
};

static_assert(sizeof(CN_PARAM) == 56, "fourteen 32-bit fields");

// Zeroes the record, then the defaults: contour 1 at 300 / 300, contours 2
// and 3 at 0, both factors 1, with_original, remove_overlaps and
// keep_baseline on, the other switches off. Returns the record.
CN_PARAM& initCnParam(CN_PARAM& p);
