// Straight-line questions on runs of the element chain: does a run stay in a
// band around its chord, how much area lies between run and chord, where is
// the longest straight part of a stretch, and which line represents a run.
//
// The tolerance t, the length unit and the minimum straight length m are the
// tolerance, the smoothing length and the slide length of the tracer's
// conversion parameters (tracer_state().params).
#pragma once

#include "outline/tracing/element_chain.h"

#include <cstdint>

// flag 1 when every point of the run first..last lies within a band of 1.5 t
// around its chord (a run of one record always; a chord shorter than 1e-7
// never). With more than five records the middle one is tested first.
// Returns 0.
int run_is_straight(const elchain_point* first, const elchain_point* last, int16_t* flag);

// flag 1 when every point of the run lies within the tolerance (t, at least
// 4.001) of its chord; then area is the area between run and chord (lobes on
// both sides add up) and chord the chord length. A run of one record has
// area 0 and its segment's length as chord. Returns 0.
int run_line_deviation(const elchain_point* first, const elchain_point* last, double* area,
                       double* chord, int16_t* flag);

// The straight window of the stretch chain_first..chain_last of length m (or
// its first segment alone when that is longer than m/2) with the smallest
// ratio of area to chord, its first record not beyond last_start: the window
// first..last, its chord's start (the record before first), the ratio and the
// chord. A ratio of 10000 on return means none. Returns 0.
int best_straight_window(const elchain_point* chain_first, const elchain_point* chain_last,
                         const elchain_point* last_start, const elchain_point** window_start,
                         const elchain_point** window_first, const elchain_point** window_last,
                         double* ratio, double* chord);

// The longest acceptable straight part of the stretch starting not beyond
// last_start: the best window grown (and trimmed) while the added area per
// added chord stays below t. found 1 with first and last, else 0. Returns 0.
int find_straight_part(const elchain_point* chain_first, const elchain_point* chain_last,
                       const elchain_point* last_start, const elchain_point** first,
                       const elchain_point** last, int16_t* found);

// The line that best represents the run: kind +-1 y = a + b x, +-2 x = a
// (b = 0), the sign giving the direction of travel (-1 towards smaller x, -2
// towards smaller y); deviation the mean squared residual of a free fit.
// 0, or 1 when the fit fails (no line written).
int elchain_fit_line(const elchain_point* first, const elchain_point* last, int16_t* kind,
                     double* a, double* b, double* deviation);

// Whether one line carries most of the run first..last of chord length L:
// code 1 a line carries at least 80 % (result the record where that share was
// reached), 2 the first segment alone is long (45 % of L), 3 the first and
// the last, 4 the last; 0 none. Returns 0.
int dominant_line_of_run(const elchain_point* first, const elchain_point* last, double L,
                         int16_t* code, const elchain_point** result);

// verdict 1 when a section of this deviation and length is long enough:
// (length / m) (1 - deviation / t) > 0.75. Returns 0.
int section_acceptable(double deviation, double length, int16_t* verdict);

// How many records before start and after end (within first..last) the chord
// from the record before start to end could take in at each end while it
// passes within 2 t of them. Returns 0.
int chord_extension_reach(const elchain_point* first, const elchain_point* last,
                          const elchain_point* start, const elchain_point* end, int* back,
                          int* forward);

// The next move of the chord search among the neighbour chords: L[d][j] and
// A[d][j] are length and area of the chord with its start moved by d and its
// end by j steps ([0][0] the current chord; L <= 0 not available). Growing
// (step > 0): the least added area per added length, taken below t;
// shortening (step <= 0): the most removed area per removed length, taken
// above t. found 1 with row d and column j, else all three 0. Returns 0.
int chord_move_choice(const double L[4][4], const double A[4][4], int16_t step, int16_t* row,
                      int16_t* column, int16_t* found);
