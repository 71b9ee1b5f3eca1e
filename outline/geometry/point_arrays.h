// In-place operations on the three parallel point arrays (labels, x, y):
// block moves, rotation and reversal of contours, start-point moves, and a
// saved copy of a whole outline.
//
// A closed contour from..to stores its first point twice: at from with label
// 12 and at to with the point's true label; both copies have equal
// coordinates. Index bases are stated per routine; arrays start at element 0.
#pragma once

#include <cstdint>

// Copies abs(n) labels from src to dst: rising for n > 0, falling for n < 0
// (safe for a move to a higher position when the blocks overlap).
void copy_dig_labels(const int16_t* src, int n, int16_t* dst);
// The same for 4-byte values (x or y coordinates, or int32 marks).
void copy_dig_coords(const void* src, int n, void* dst);

// Moves abs(n) points from the 0-based index from to index to, inside the
// same arrays (overlap-safe).
void move_points(int16_t* labels, float* x, float* y, int from, int n, int to);

// Rotates the 1-based elements from..to so that element k comes first;
// nothing unless from < k <= to.
void rotate_labels(int from, int to, int k, int16_t* labels);
void rotate_coords(int from, int to, int k, float* coords);

// Reverses the direction of the points from..to (1-based); the start label
// stays at from and the closing copy keeps the true label.
void reverse_points(int from, int to, int16_t* labels, float* x, float* y);

// Makes point k the first point of the closed contour from..to (0-based,
// from < k < to); nothing otherwise.
void set_start_point(int16_t* labels, float* x, float* y, int k, int from, int to);

// Moves the start of the closed contour from..to (1-based) to its first
// corner, or else its first tangent point, unless it starts at one already.
void move_start_point(int from, int to, int16_t* labels, float* x, float* y);
// The same with further choices: the first corner; else the start of the
// first straight stretch between two tangent points; else the first point
// where the direction of travel reverses in x or y.
void move_start_point_ext(int from, int to, int16_t* labels, float* x, float* y);
// move_start_point on every contour of the header.
void move_start_points(const int16_t* khead, int16_t* labels, float* x, float* y);

// A saved copy of an outline: points, contour header (as many words as its
// length words give) and the first 17 entries of the character header.
struct outline_copy {
    int32_t tag;    // chosen by the caller (character number or outline format)
    int32_t count;  // number of points
    int16_t* labels;
    float* x;
    float* y;
    int16_t* khead;
    float* header;
};

// A new copy of count points, the header khead (may be null: an empty header
// is kept) and 17 header floats (may be null: zeros). Null when out of memory.
outline_copy* new_outline_copy(int tag, int count, const int16_t* labels, const float* x,
                               const float* y, const int16_t* khead, const float* header);
// Copies everything back into the caller's arrays, which hold points_cap
// points and khead_cap header words (and 17 header floats when header is
// given). 0, 17 when the arrays are too small (nothing is copied), 101 for a
// null copy.
int restore_outline_copy(const outline_copy* copy, int* tag, int* count, int16_t* labels,
                         float* x, float* y, int16_t* khead, float* header, int points_cap,
                         int khead_cap);
// Frees the copy and sets the pointer to null.
void free_outline_copy(outline_copy** copy);
