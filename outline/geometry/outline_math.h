// Small numeric routines shared by the outline algorithms: rounding, extents,
// unit and chord vectors, distances, vertex angles, rotation, point appends,
// allocation wrappers and the upper half of Windows-1252.
//
// Point arrays hold 16-bit labels (12 contour start, 13 corner, 14 curve
// point, 15 tangent point; 0 = to be dropped; negative = ignored by extents)
// and float x and y. Where a routine numbers points from 1, point i is array
// element i - 1; the arrays themselves always start at element 0.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Rounding half away from zero. Values beyond the target range saturate.
int16_t round_to_short(float v);
int round_to_int(float v);
// v rounded half away from zero to n decimals (n <= 0: to whole units).
float round_to_decimals(float v, int n);

// Decimal text of value into buffer (at least 12 bytes). Any radix other than
// 10 sends " not supported radix !" to the outline message receiver and leaves the buffer.
char* long_to_text(int32_t value, char* buffer, int radix);
// As long_to_text for value taken as a signed 16-bit number.
char* short_to_text(int value, char* buffer, int radix);
// Code point of the Windows-1252 byte in the low 8 bits of byte.
int cp1252_to_unicode(int byte);

// Minimum and maximum of n values (0 and 0 for n <= 0).
void array_minmax(const float* a, int n, float* min, float* max);
void float_minmax(const float* a, int n, float* min, float* max);
// Extent of the coordinates c of n points, skipping points with a negative
// label. min and max start at 0 and take the first value only when the first
// label is not negative.
void coord_minmax(const int16_t* labels, const float* c, int n, float* min, float* max);

// Length and direction of (x1,y1)->(x2,y2). A length below 0.1 is a
// degenerate segment: length 0 and direction (1, 0).
void unit_vector(float x1, float y1, float x2, float y2, float* length, float* ux, float* uy);
void unit_vector_2(float x1, float y1, float x2, float y2, float* length, float* ux, float* uy);

// Signed distance of (px,py) from the line (x1,y1)->(x2,y2), positive on the
// left of the direction; (ux, uy) is the line's unit vector.
void point_line_distance(float px, float py, float x1, float y1, float x2, float y2,
                         float* d, float* ux, float* uy);
// As point_line_distance; position 0 when the foot lies on the segment, else 1.
void segment_distance(float px, float py, float x1, float y1, float x2, float y2,
                      float* d, float* ux, float* uy, int* position);
// Projection of P on A->B: signed distance d, unit vector of A->B, foot point
// (fx, fy) and position 0 (on the segment), 1 (before A) or 2 (beyond B).
void project_point_on_segment(float px, float py, float x1, float y1, float x2, float y2,
                              float* d, float* ux, float* uy, float* fx, float* fy, int* position);
// Angle in radians at (x2,y2) between the directions to (x1,y1) and (x3,y3).
// A leg shorter than 0.1 has no direction: the vertex then counts as straight
// and the result is pi. The cosine is clamped to [-1, 1].
float vertex_angle(float x1, float y1, float x2, float y2, float x3, float y3);

// The one chord from point i to point j (1-based), stored at i as chord_vectors
// stores it: length, and unit vector ((1, 0) for no length).
inline void store_chord(int i, int j, const float* x, const float* y, float* ux, float* uy,
                        float* length)
{
    float dx = x[j - 1] - x[i - 1];
    float dy = y[j - 1] - y[i - 1];
    float len = std::sqrt(dx * dx + dy * dy);
    length[i - 1] = len;
    if (len == 0) {
        ux[i - 1] = 1;
        uy[i - 1] = 0;
    } else {
        ux[i - 1] = dx / len;
        uy[i - 1] = dy / len;
    }
}

// Chord unit vectors and lengths along a section from..to (1-based) of the
// contour first..last: element i - 1 of ux, uy and length describes the chord
// from point i to the next point (see the tangent routines). Always inline,
// so that the tangent solve that makes a section's chords before all else
// makes them without a call.
__attribute__((always_inline)) inline void chord_vectors(int from, int to, int first, int last,
                                                         const int16_t* labels, const float* x,
                                                         const float* y, float* ux, float* uy,
                                                         float* length)
{
    auto chord = [&](int i, int j) { store_chord(i, j, x, y, ux, uy, length); };
    int start = from;
    if (labels[from - 1] == 15 && from != first)
        start = from - 1;
    int i = start;
#if defined(__SSE2__)
    // Four chords at a time: every lane does the scalar operations in their
    // order, and its square root and divisions are rounded as the scalar ones.
    const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f);
    auto four = [&](int k) {
        const __m128 dx = _mm_sub_ps(_mm_loadu_ps(x + k), _mm_loadu_ps(x + k - 1));
        const __m128 dy = _mm_sub_ps(_mm_loadu_ps(y + k), _mm_loadu_ps(y + k - 1));
        const __m128 l = _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy)));
        const __m128 none = _mm_cmpeq_ps(l, zero);
        const __m128 cx = _mm_div_ps(dx, l), cy = _mm_div_ps(dy, l);
        _mm_storeu_ps(length + k - 1, l);
        _mm_storeu_ps(ux + k - 1, _mm_or_ps(_mm_and_ps(none, one), _mm_andnot_ps(none, cx)));
        _mm_storeu_ps(uy + k - 1, _mm_andnot_ps(none, cy));
    };
    for (; i + 3 <= to - 1; i += 4)
        four(i);
    // The chords left over with the three before them (made again as they
    // were), where there are four.
    if (i <= to - 1 && to - start >= 4) {
        four(to - 4);
        i = to;
    }
#endif
    for (; i <= to - 1; ++i)
        chord(i, i + 1);
    if (labels[to - 1] == 15 && to - from > 1) {
        bool at_end = to >= last || labels[to] <= 12;
        chord(to, at_end ? first + 1 : to + 1);
    }
}

// Appends one point scaled by scale at the 1-based position *count + 1.
// *count is incremented first; when it then exceeds capacity the status is
// 17 and nothing is stored.
int append_scaled_point(int capacity, float scale, int16_t label, float x, float y,
                        int* count, int16_t* labels, float* xs, float* ys);
// Stores a point at 0-based index *count and increments it; 1 when full.
int append_point(int16_t label, float x, float y, int* count, int16_t* labels,
                 float* xs, float* ys, int capacity);
// Removes the points labelled 0, keeping the order; *n becomes the number kept.
void compact_points(int* n, int16_t* labels, float* x, float* y);
// Rotates n points about (cx, cy) by angle radians; quarter and half turns
// are exact.
void rotate_points(int n, float* x, float* y, float cx, float cy, float angle);
// Reorders four point indices (0-based into x and y) by the angle of their
// points about the centroid of the four.
void sort_four_points(int idx[4], const float* x, const float* y);
// The same for a quadrilateral given as four-element arrays.
void sort_quad_corners(int idx[4], const float x[4], const float y[4]);

// Allocation wrappers for work arrays. Sizes are checked for overflow.
void* plain_malloc(size_t size);
void* plain_calloc(size_t count, size_t size);
// Frees *p and nulls it when set; gives p then, else null.
void** free_and_null_ret(void** p);
void* alloc_bytes(int size);
void* realloc_bytes(void* p, int size);
void* alloc_array(int count, int16_t elem_size);
void* realloc_array(void* p, int old_count, int new_count, int16_t elem_size);
void free_if_set(void* p);
void free_block(void* p);
// 1 when fewer than n bytes were written, else 0.
int block_write_checked(FILE* f, const void* bytes, int n);
