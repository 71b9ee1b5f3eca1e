// The contour element table: the elements (corners, lines, curves, round
// corners ...) of the contours of a character being prepared for
// interpolation, each contour a range of element numbers, and its
// refinement (round corners cut out of curves) and rotation.
//
// Element numbers and point numbers count from 1 (element e is entry e - 1
// of every field).
#pragma once

#include <cstdint>
#include <vector>

enum ContourElementKind : int32_t {
    CEL_CORNER = 1,
    CEL_LINE = 2,
    CEL_CURVE = 3,
    CEL_INFLECTION = 4,
    CEL_ROUND_CORNER = 5,
    CEL_TURNING_LINE = 6,
};

// One storage per field; all fields have the table's capacity.
struct ContourElementTable {
    std::vector<int32_t> kind, first, last, sense, position;
    std::vector<float> length, direction, turn;
    std::vector<int32_t> extra;  // moves with its element, otherwise unused here
    int capacity() const { return static_cast<int>(kind.size()); }
};

// The one table. contour_element_table_reset gives it capacity elements,
// all fields 0.
extern ContourElementTable contour_element_table;
void contour_element_table_reset(int capacity);

// Refines the elements first_element .. *last_element of the contour of
// points first..last (tangent arrays of contour_tangents): with mode 0 or
// radius 0 nothing; otherwise curve elements turning by 80 degrees or more
// become round corners when at most a quarter circle of radius long, else
// (mode 2 and up) a round section found in them is cut out as a round
// corner; from mode 3 two neighbouring curves are searched together; last,
// curve and round-corner elements of length 0 are removed. *last_element
// follows the inserted and removed elements; a split that the table cannot
// take is left out. *status 0. Returns 0.
int refine_round_corners(int first, int last, const int16_t* labels, const float* x,
                         const float* y, const float* tx, const float* ty, const float* w,
                         const float* ux, const float* uy, const float* len, int first_element,
                         int* last_element, int mode, float radius, int* status);

// Rotates the elements first..last (all fields but the extra one) so that
// new_first comes first. Returns 0.
int rotate_element_table(int first, int last, int new_first);

// Moves the start of the closed contour first..last (its last point repeats
// its first) to the point new_start in the labels and the four coordinate
// pairs; the start keeps its label. Returns 0.
int rotate_contour_pairs(int first, int last, int new_start, int16_t* labels, float* x1,
                         float* y1, float* x2, float* y2, float* x3, float* y3, float* x4,
                         float* y4);

// Rotates array[first - 1 .. last - 1] in place so that the entry of
// new_first comes first; nothing unless first < new_first <= last.
void rotate_ints(int first, int last, int new_first, int32_t* array);

// Rotates count records of record_size bytes left by k records through a
// scratch buffer kept between calls (at least 4096 bytes, only grown).
// Returns 0, or 83 when the buffer cannot be had (the records unchanged).
int rotate_block(void* base, int count, uint16_t record_size, int k);
// Releases the scratch buffer. Returns 0.
int rotate_block_free();
