// The element analysis of one contour: the contour described as a sequence
// of elements (corners, straight lines, curves, inflections), as the
// interpolation engine builds and matches it for two characters.
#pragma once

#include <cstdint>

// Element kinds (element::art), as the kind-name table names them.
enum class ElementArt : int32_t {
    Unknown_0 = 0,
    Corner = 1,
    StraightLine = 2,
    Curve = 3,
    Inflection = 4,
    RoundCorner = 5,
    WendeGerade = 6,
    Unknown_8 = 7,
};

struct element {
    int32_t von;      // first point index
    int32_t bis;      // last point index
    int32_t art;      // kind (ElementArt)
    int32_t kruemm;   // curvature sense: -1 right, 0 none, +1 left
    int32_t lage;     // position class (two decimal digits), 0 until set
    float strtdir;    // start direction, radians
    float dphi;       // direction change, radians, in [-pi, pi]
    float len;        // length in font units
    // The assignment mark (element_marks.h).
    int32_t imerk;       // 1 when assigned to an element of the other list
    int32_t partner;     // index of that element
    int32_t assign_tag;  // tag of the rule that made the assignment
    int32_t sort_key;    // key of re-sorting after rotations and edits
    int32_t back_ref;    // right list: index of the left element assigned, -1 none
};

struct element_list {
    int32_t count;
    element* items;  // room for 10 elements per point of the contour range
    float diag;      // diagonal of the contour's bounding box
    int32_t npoints;  // points of the whole character
    int16_t* labels;  // the character's arrays (borrowed)
    float* x;
    float* y;
    int32_t room;  // capacity of those arrays, in points
    int16_t* khead;
    int32_t khead_len;  // words
    int32_t first;      // first point index of the contour
    int32_t last;       // its closing point
    int32_t contour;    // contour number, from 0
    int32_t char_no;
    char name[256];
};
