// The element check of the tracer's element pipeline: it settles the chain
// of elements that the earlier steps laid over a traced contour. It refits
// the lines of the straight elements, judges every junction a corner or a
// smooth join, merges smoothly joined curve pieces, decides for each still
// undecided element whether it is straight or curved, and places the knot at
// every junction with its references on both elements.
//
// It works on the current chain (element_chain()), with the junction angle
// tolerance of the chain, the tolerance and lengths of the tracer
// (tracer_state().params) and, for the end lines of curved elements, the
// sampling step and fit tolerance of the knot walk (knot_walk_state():
// ve_width, ve_depth).
#pragma once

#include <cstdint>

// Runs the four passes below (a closed contour of one element that ends in
// no corner becomes one smooth element joined to itself). Returns 0.
int16_t elcheck();

// Every straight element (kind 4) gets the fitted line of its records.
int elcheck_refit_lines();
// Judges each junction by the angle between the end line of an element and
// the start line of the next: a corner (label 13) beyond the tolerance;
// otherwise two neighbours that are both curves or undecided are merged
// into one (still undecided only when both were and its records stay in a
// straight band; else a curve), and the junction before it is judged again.
int elcheck_junctions();
// Each undecided element becomes straight between two corners or when its
// records lie on its line (mean squared deviation at most 1e-7), or when
// half that deviation is not above the deviations of its two end lines;
// otherwise a curve.
int elcheck_classify();
// The knot at every junction: at a corner, or between two straight
// elements, the corner knot (label 13); otherwise the tangent knot on the
// curve's side (label 15). The last element of an open contour ends in a
// corner at its last record. Fills the junction points and the references.
int elcheck_junction_points();
