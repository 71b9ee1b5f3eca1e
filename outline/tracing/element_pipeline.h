// The element pipeline's operations on the element chain that the element
// check uses: merging neighbouring elements, and the knots at the joint of
// two fitted elements (a corner, or a tangent point where a straight element
// meets a curve).
//
// Lines are in the slope form of slope_lines.h (kind +-1 y = a + b x, +-2
// x = a with b = 0, the sign giving the direction). The tolerance and the
// smoothing length are the tracer's (tracer_state().params).
#pragma once

#include <cstdint>

#include "outline/tracing/element_chain.h"

enum : int {
    ELEMENT_NOT_NEIGHBOURS = 93,
};

// Merges two neighbouring elements of the chain (in either order; in a
// closed contour the last and the first are neighbours too): the earlier
// one absorbs the later one, summing the lengths and taking its end, end
// reference, junction label, junction point and angle; the later one leaves
// the list. When the last element absorbs the first, the first one's
// records are taken on through the second lap, the contour start moves to
// their end (ve_rotate) and the first one's successor becomes the first.
// *result is the surviving element. 0, or ELEMENT_NOT_NEIGHBOURS (93) for
// elements that are not neighbours (or one element twice); the chain is
// then unchanged.
int element_merge(elchain_element* element, elchain_element* neighbour, elchain_element** result);

// The corner knot between the element ending at e_last (records
// e_first..e_last) and the next one (n_first..n_last), whose lines are
// (kind1, line1) and (kind2, line2): the lines' intersection, replaced by
// the midpoint of the feet of the joint record on both lines when the lines
// are parallel, when they meet at more than a right angle farther than half
// the smoothing length and the tolerance from the joint, or when either
// element's records pass farther than the tolerance from it. Fills the knot
// position, the angle between the lines (0 when parallel), the end
// reference on the first element and the start reference on the next
// (the nearest places to the knot on each). Returns 0.
int corner_knot_keys(const elchain_point* e_first, const elchain_point* e_last,
                     const elchain_point* n_first, const elchain_point* n_last, int16_t kind1,
                     const double line1[2], int16_t kind2, const double line2[2],
                     elchain_ref* end_ref, elchain_ref* start_ref, double* x, double* y,
                     double* angle);

// The tangent knot where a straight element meets a curve: the foot of the
// joint record (e_last) on the straight element's line (kind, line). Side 1:
// the knot lies on the first element (a curve ending where the next,
// straight element begins), side 2 on the second. Both references become
// the nearest place to the knot on that element. Returns 0.
int tangent_knot_keys(const elchain_point* e_first, const elchain_point* e_last,
                      const elchain_point* n_first, const elchain_point* n_last, int16_t kind,
                      const double line[2], int side, elchain_ref* end_ref, elchain_ref* start_ref,
                      double* x, double* y);
