// Tangent-length tests of a digitised segment and the round-section search
// built on them. Points count from 1 (point i is element i - 1); the tangent
// arrays are those of contour_tangents: unit tangents tx, ty, the work array
// w (incoming tangent of a corner at points i - 2, i - 1), chord unit vectors
// ux, uy and chord lengths len, each of the segment starting at a point.
#pragma once

#include <cstdint>

// Measures the segment from point i - 1 to point i from its end tangents
// (at a corner end, its incoming tangent). When the tangents frame the chord
// so that a circular-like arc fits (flag +-1): angle = direction of the
// start tangent, turn = the change of direction, measure = the arc length,
// min_length = the shorter tangent length. Otherwise flag 0, turn 0, angle
// the chord's direction, min_length 0 and measure the chord length.
// Returns 0.
int segment_tangent_lengths(int i, const int16_t* labels, const float* x, const float* y,
                            const float* tx, const float* ty, const float* w, const float* ux,
                            const float* uy, const float* len, float* angle, float* turn,
                            float* measure, float* min_length, int* flag);

// Whether the segments from run_start to run_end (walking on at the contour's
// first point past its last, contour_first..contour_last) hold an arc of at
// most a quarter circle of radius m: the segments with a flag and |min
// length| <= m are summed; flag 1 when some were, they follow each other
// without a gap (first_out .. end_out - 1), their length is at most 1.5708 m
// and they turn by at least 1.3962667 (80 degrees), by at least 1.5708 when
// they cover the whole run. Returns 0.
int arc_run_check(int contour_first, int contour_last, const float* x, const float* y,
                  const int16_t* labels, const float* tx, const float* ty, const float* w,
                  const float* ux, const float* uy, const float* len, int run_start, int run_end,
                  int* first_out, int* end_out, float* measure_sum, float* turn_sum, float m,
                  int* flag);

// The round section of radius at most radius between start and end of the
// contour first..last (arc_run_check): rs its first point, re the point after
// its last, its length and turn; found 1 or 0. Returns 0.
int find_round_section(int first, int last, const float* x, const float* y,
                       const int16_t* labels, const float* tx, const float* ty, const float* w,
                       const float* ux, const float* uy, const float* len, int start, int end,
                       int* rs, int* re, float* length, float* turn, float radius, int* found);
