// The element chain of a traced contour: the contour as a chain of integer
// points (quarter pixels), and the elements (straight pieces and curves) that
// the element pipeline lays over it.
//
// A run of the chain is given by pointers to its first and last point record;
// its chord starts at the record before the first one, which must exist
// (the chain's first record is the contour's start point).
#pragma once

#include <cstdint>

#include "outline/geometry/geometry.h"

// One point of the chain: a knot of the contour's polyline, with its
// position and the direction (radians, `angle`) and length of the segment
// that ends at it.
using elchain_point = VeKnot;

// A position on the chain: the point on the segment ending at `point` that
// lies `distance` back from it (0: the point itself).
struct elchain_ref {
    elchain_point* point;
    double distance;
};

// Element kinds.
enum ElementKind : int16_t {
    ELEMENT_UNDECIDED = 2,
    ELEMENT_CURVE = 3,
    ELEMENT_STRAIGHT = 4,
};

// One element. Its points run from the record after the previous element's
// end (the chain's first point record for the first element) to `end`.
struct elchain_element {
    int16_t kind;            // ElementKind (0 and 1 while the pipeline searches)
    elchain_point* end;      // its last point record
    double length;           // length parameter of the end lines
    int16_t junction_label;  // at its end: 13 corner, 14 smooth, 15 tangent point
    double junction_x;
    double junction_y;
    int16_t line_kind;       // its line: +-1 y = a + b x, +-2 x = a (b = 0)
    double line[2];          // {a, b}
    double junction_angle;
    elchain_ref start_ref;
    elchain_ref end_ref;
    elchain_element* prev;
    elchain_element* next;
};

// The chain-wide state of the element pipeline: the element list, whether
// the contour is closed (the element after the last is then the first), the
// contour's start point record and its first point record (the record after
// the start), the lap length n (a closed contour's records 1..n go once round
// it and records n+1..2n repeat them, so that an element may run across the
// start), the start coordinates written for an open contour and the
// junction angle tolerance.
struct ElementChain {
    elchain_element* first = nullptr;
    elchain_element* last = nullptr;
    int closed = 0;
    elchain_point* start_point = nullptr;
    elchain_point* first_point = nullptr;
    int32_t lap_length = 0;
    double start_x = 0.0;
    double start_y = 0.0;
    double angle_tolerance = 0.0;
};
ElementChain& element_chain();
void element_chain_reset();

// The first point record of element e.
elchain_point* element_first_point(const elchain_element* e);
// The element after e; in a closed contour the first after the last.
elchain_element* element_next_wrapped(const elchain_element* e);
// The element before e; in a closed contour the last before the first.
elchain_element* element_prev_wrapped(const elchain_element* e);

// The position nearest to (x, y) on the segments ending at the records
// first..last, as a reference (the record, the distance back from it), and
// its distance from (x, y). 0; 1 for an empty or missing range (nothing
// written).
int knot_key_on_range(const elchain_point* first, const elchain_point* last, double x, double y,
                      elchain_ref* key, double* distance);

// Turns a closed contour's records round by shift (taken modulo the lap
// length): record i of both laps becomes the record that was shift places
// further on, the start record becomes a copy of the last record moved, and
// every element's end and references move back by shift, wrapping by a lap
// where they would fall before record 1. Nothing for a shift of 0 or less,
// an open contour or one without a lap length.
void ve_rotate(int32_t shift);
