// Whether an element of one contour may be paired with an element of the
// other character's contour when two characters are made compatible for
// interpolation.
#pragma once

#include <cstdint>

struct element;
struct element_list;

// Compares element i of `left` with element j of `right` (0-based). The
// tests run in this order, each only when switched on, and the first that
// fails gives *result 0:
// - sense (sense_check not 0): equal curvature senses;
// - position (position_tolerance t > 0): t = 1 asks for equal classes, a
//   larger t for both digits (x in the units, y in the tens) to differ by
//   less than t;
// - length (length_tolerance > 0): the lengths relative to the lists'
//   diagonals differ by at most the tolerance times the larger one;
// - direction change (dphi_tolerance d > 0): the magnitudes differ by at most
//   d times the larger one, or else the signed angles differ by at most
//   1.5708 d;
// - start direction (start_tolerance > 0, radians): the start directions
//   differ by at most the tolerance.
// *result is 1 when every test passed. An index outside its list gives a
// message and 0. unused and unused2 are not read. Returns 0.
int zuord_be(const element_list* left, const element_list* right, int32_t i, int32_t j,
             int32_t sense_check, int32_t unused, int32_t position_tolerance,
             float length_tolerance, float dphi_tolerance, float start_tolerance,
             const void* unused2, int32_t* result);

// The same tests on two elements handed over directly; their lengths are
// taken relative to left_total and right_total.
int zuord_be_elements(const element* left, const element* right, int32_t sense_check,
                      int32_t unused, int32_t position_tolerance, float length_tolerance,
                      float dphi_tolerance, float start_tolerance, const void* unused2,
                      float left_total, float right_total, int32_t* result);
