// Knot polylines of traced contours: the contour as a chain of integer points (knots) joined
// by short steps, the elements laid over it, and the walk along it.
#pragma once

#include <cstdint>

// One knot: its position, the direction and length of the step that arrives at it.
struct VeKnot {
    int32_t x;
    int32_t y;
    double angle;
    double length;
    double spare;
};

// A place on the polyline: the point on the step arriving at knot that lies offset before it
// (offset 0 is the knot itself).
struct VeKnotPos {
    VeKnot* knot;
    double offset;
};

// An element of a traced outline: its kind (3 a curve), its first knot and the next element.
// Its knots run to the first knot of the next element; the last element ends at the last
// knot of the walk state.
struct TraceElement {
    int16_t kind;
    VeKnot* first;
    TraceElement* next;
};

// The state of the walk over the current polyline and its elements, set by the routines that
// load a polyline: its first knot and the one after it, its last knot, the last element of the
// element list, the walking length of the direction estimates (negative: from an element's
// end it walks back into the element) and the two working parameters of the conversion
// (largest fit error and sampling step).
struct KnotWalkState {
    VeKnot* knot_first = nullptr;
    VeKnot* knot_second = nullptr;
    VeKnot* knot_last = nullptr;
    const TraceElement* last_element = nullptr;
    double walk_length = 0.0;
    double ve_depth = 0.0;
    double ve_width = 0.0;
};

// The one walk state, and its reset (for tests).
KnotWalkState& knot_walk_state();
void knot_walk_state_reset();

// Finds the point at the straight-line distance |distance| from (x, y) at position, walking
// forward (distance > 0, towards later knots) or backward, never past limit. mode 0 measures
// the first step along the polyline, mode 1 as a straight line. reached is 1.0 when the full
// distance was found, else the part of it that was reached. Returns 0.
int walk_polyline(int16_t mode, VeKnotPos limit, VeKnotPos position, double x, double y,
                  double distance, VeKnotPos* new_position, double* new_x, double* new_y,
                  double* reached);

// The tangent line of the polyline at a knot, from samples at equal steps
// along it: kind 1 the tangent at b looking back towards a, 2 (or any other
// kind) the tangent at a looking forward towards b; b lies after a in the
// array and a has a knot before it. A step at the knot of ve_width or more
// (kind 1: the step arriving at b; kind 2: the one arriving at a), or a = b,
// gives the line of that step. Otherwise up to seven samples, L/6 apart
// with L = min(length, 4 ve_width), are fitted with a parabola in the frame
// of their chord; L is halved until the fit's variance and its distance
// from the first sample are within ve_depth, or L falls below one unit.
// The line is the fitted parabola's tangent at the first sample:
// code 1 y = line[0] + line[1] x traversed towards larger x, -1 towards
// smaller x; 2 x = line[0] (line[1] = 0) towards larger y, -2 towards
// smaller y; the direction is that of travel along the polyline, for both
// kinds. error is the accepted fit's variance (0 for a single step).
// 0; or 1 when no fit could be made at all (too few samples), the line of
// the step at the knot then written with error 0.
int knot_tangent_line(const VeKnot* a, const VeKnot* b, double length, int16_t kind,
                      int16_t* code, double line[2], double* error);
