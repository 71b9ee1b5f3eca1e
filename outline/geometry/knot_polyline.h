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
