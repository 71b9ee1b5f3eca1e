// Discontinuity substitution: a digitised outline rebuilt around one or two
// selected points. The contour or contours holding the points are replaced by
// the new contours of a substitution routine, written first; every other
// contour follows unchanged, in its order.
#pragma once

#include <cstdint>

#include "outline/geometry/discontinuity_point_list.h"

// The job of one substitution.
struct disco_job {
    disco_work work;
    int32_t flags = 0;    // low 12 bits of the mode word
    int32_t overlap = 0;
    int16_t nested = 0;      // different contours, one point inside the other contour
    int16_t same_sense = 0;  // different contours of the same sense of rotation
    disco_hit hit1;          // the point of the lower index
    disco_hit hit2;          // the point of the higher index
};

// Statuses of the substitution.
enum DiscoStatus : int {
    DISCO_OK = 0,
    DISCO_SAME_POINT = -1,    // one point twice (or the first and last point of a contour),
                              // or the points do not name points of their contours
    DISCO_NEIGHBOURS = -2,    // neighbouring points of one contour
    DISCO_FULL = -3,          // the output list is full
    DISCO_UNKNOWN_MODE = -128,
};

// Rebuilds the digitised outline (labels_in, x_in, y_in of *n points;
// n_contours contours with their 1-based ends, senses, flags and extremes;
// the six tangent arrays of contour_tangents) around the points p1 and p2
// (1-based) of the contours c1 and c2 (1-based). The mode word without its
// low 12 bits chooses the substitution: 4096 the two-point substitution, 0
// the same with overlap 0. The output arrays (capacity points; the input
// arrays hold capacity points too, behind the input a scratch area) receive
// the new outline, *n its count. *status 0, or negative: then the output
// holds the input unchanged and *n is kept (a contour table that does not fit
// the points gives -1 and writes nothing). The corner cut of mode 8192 is not
// built: that mode gives -128 like any other.
void discosub(int capacity, int32_t* contour_ends, int32_t* contour_sense,
              int32_t* contour_flags, float* contour_xmin, float* contour_xmax,
              float* contour_ymin, float* contour_ymax, int16_t* labels_in,
              int16_t* labels_out, float* x_in, float* x_out, float* y_in, float* y_out,
              float* t1, float* t2, float* t3, float* t4, float* t5, float* t6, int* n,
              int n_contours, int mode, int overlap, int p1, int p2, int c1, int c2,
              int* status);

// The two-point substitution: a straight connection between the two points.
// On one contour it splits the contour into two closed contours, each closed
// by the connection (the lower point's piece first); on two contours it joins
// them into one through a two-way bridge from the first point over to the
// second, around the second contour (backwards when nested equals
// same_sense, forwards otherwise), back over to the first and around the
// first contour. The connection's ends become corners. Returns -1, -2 (see
// DiscoStatus) or the status of the last append (0 or -3).
int disco_two_point(disco_job* job);
