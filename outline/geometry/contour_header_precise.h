// Contour headers built in special situations: the private copy of the
// standard builder, and the writer of one contour entry that the record
// readers use while they read a character.
//
// The header layout is that of contour_header.h.
#pragma once

#include <cstdint>

// Builds the header of the n points exactly as fkhvdx does (the letter code
// keeps its own entry point for it). Status 0, 17 when the contours do not fit
// the capacity in words, 108 when a contour has more than 32767 points.
// Returns the status.
int fkhvdx_2(const int16_t* labels, const float* x, const float* y, int n, int16_t* khead,
             int capacity, int* status);

// Writes the entry of contour k (1-based) of a header of n contours from the
// contour's first-point offset (V = 2 * i + 3 for the 0-based index i of its
// first point) and its point count: the offset
// words, 0 in word 4 and the count in word 5; sense and depth stay. For n = 0
// the empty header {0, 2} is written. Status 0; 17 with nothing written when n
// contours (or the empty header) do not fit the capacity in words; -2 when k
// is not a contour number 1..n; 108 when the count does not fit a 16-bit word.
// Returns 0.
int khead_set_entry(int n, int k, int offset, int count, int16_t* khead, int capacity,
                    int* status);

// fkhvdx with up to 20 sample points per contour in the nesting test.
int fkhvdx_3(const int16_t* labels, const float* x, const float* y, int n, int16_t* khead,
             int capacity, int* status);

// fkhvdx, then every nesting depth found again on a flattened, densified copy
// of the outline (khead_nesting_fix); when that fails the first depths stay.
int fkhvdx_fix(const int16_t* labels, const float* x, const float* y, int n, int16_t* khead,
               int capacity, int* status);

// The precise header of a cubic outline: fkhvdx, then the nesting depths
// taken from a copy sampled every hundredth of the outline's size along the
// sections and straight sides (fkhvdx_3 on it). Outlines below 10 units, a
// section that is not two control points between on-curve points ("fkkbegenau:
// strange data") or short memory keep the standard header. Status of fkhvdx.
int fkhbegenau(const int16_t* labels, const float* x, const float* y, int n, int16_t* khead,
               int capacity, int* status);

// The same for a digitised outline: the dense copy follows the tangents of
// the curve runs (densify_contour). Status of fkhvdx_2, or the status of the
// contour reader or the densifier (the standard header then stands).
int fkhvdxgenau(const int16_t* labels, const float* x, const float* y, int n, int16_t* khead,
                int capacity, int* status);
