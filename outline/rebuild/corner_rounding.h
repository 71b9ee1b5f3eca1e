// Corner rounding: selected corners of a digitised, cubic or quadratic
// outline become circular arcs. The geometry works on the digitised form;
// a cubic or quadratic outline is digitised, rounded and rebuilt so that
// every untouched section keeps its exact form.
//
// Arrays are indexed from 0; the character header is the 17-float record
// (float 7 the point count, floats 12 to 15 xmin, xmax, ymin, ymax). Labels:
// 12 contour start, 13 corner, 14 curve point (control point in cubic and
// quadratic outlines), 15 tangent point. Lengths are those of a 15000-unit
// body (the caller scales the character and the distances).
#pragma once

#include <cstdint>

struct CornerRoundingParams {
    int mode = 0;  // 0 single corners, then double corners; 1 single only; 2 double only
    // Radius of convex corners and of concave corners, each for outer
    // contours (even nesting depth) and for inner contours (odd depth). A
    // radius of 0 leaves that kind of corner alone.
    float outer_radius[2] = {0.0f, 0.0f};
    float inner_radius[2] = {0.0f, 0.0f};
    // Smallest and largest turn of a corner to round (degrees), outer
    // contours then inner contours.
    float angles[4] = {20.0f, 140.0f, 20.0f, 140.0f};
    // Double corners: the squared smallest and largest distance of the two
    // corners, how far both move outwards first, and the flattening factor
    // of their arc (0 to 1).
    float dbl_min_dist2 = 0.0f;
    float dbl_max_dist2 = 0.0f;
    float dbl_overhang = 0.0f;
    float dbl_factor = 1.0f;
    float merge_tolerance = 10.0f;  // points closer than this are merged
    float refit_tolerance = 10.0f;  // fitting tolerance of the cubic and quadratic rebuild
    int exclude = 0;  // 1: corners lying in the filled area of other contours stay
    // With debug 99 the cubic and quadratic drivers hand the outlines before
    // and after to debug_writer (when set) under the names "beold.be" (or
    // "qqold.qq"), "vdxold.vdx", "vdxnew.vdx" and "benew.be" (or "qqnew.qq").
    int debug = 0;
    void (*debug_writer)(void* context, const char* name, int n, const int16_t* labels,
                         const float* x, const float* y) = nullptr;
    void* debug_context = nullptr;
};

enum CornerRoundingStatus : int {
    ROUNDING_OK = 0,
    ROUNDING_FAILED = 1,   // 3 points or fewer, an open contour, no memory, a failed step
    ROUNDING_NO_ROOM = 2,  // the capacity ran out: the remaining corners stay (digitised only)
};

// Rounds the selected corners (selection: one int32 per point, non-zero
// selected) of the digitised outline in place: the arrays (labels, x, y,
// selection) hold capacity points, khead khead_capacity words; the header's
// point count and box follow. On status 1 the outline keeps its points.
// The selection is used up: afterwards it carries no meaning.
void lgron1vdx(const CornerRoundingParams& p, float* header, int16_t* khead, int khead_capacity,
               int16_t* labels, float* x, float* y, int32_t* selection, int capacity,
               int* status);

// The same for a cubic outline (header, khead, labels, x, y of capacity
// points, selection per cubic point): the corners of the digitisation that
// lie exactly on a selected point are rounded and the cubic outline is
// rebuilt with backtobe; tangent points are taken as corners. khead is not
// changed (the caller rebuilds it from the labels). A failure (status 1, with
// a message; also when not every corner could be rounded) leaves the outline
// as it was.
void lgron1be(const CornerRoundingParams& p, float* header, const int16_t* khead,
              int16_t* labels, float* x, float* y, const int32_t* selection, int capacity,
              int* status);

// The same for a quadratic outline, rebuilt with backqq.
void lgron1qq(const CornerRoundingParams& p, float* header, const int16_t* khead,
              int16_t* labels, float* x, float* y, const int32_t* selection, int capacity,
              int* status);
