// Disconnection of crossing strokes: the strands of outline that pass
// through a circle around a clicked position (krstring), and the rebuild of
// contours along new straight connections between point pairs
// (reroute_contours), for digitised outlines and, through a digitisation and
// backtobe, for cubic ones (xdisconbezier).
//
// Point numbers in labels of connection entries, contour ends and results
// count from 1; arrays start at element 0.
#pragma once

#include <cstdint>

#include "outline/geometry/geometry.h"

// Signed angle at b from the direction b->a to the direction b->c: atan2 of
// their cross and dot products. Near +-pi when a, b, c run straight on.
double turn_angle(double xa, double ya, double xb, double yb, double xc, double yc);

// Most connection pairs, edges and continuations at one point.
constexpr int kRerouteMaxPairs = 80;
constexpr int kRerouteMaxEdges = 10000;
constexpr int kRerouteMaxContinuations = 4;

// Rebuilds the contours of a digitised outline along new connections. The
// outline has first_pair points (ncont contours, ends: 1-based last point of
// each, the last point repeating the first); behind it, up to *n, lie the
// connection entries, two per pair, whose label holds the 1-based number of
// the point to connect (they are relabelled 13). Contours holding a connected
// point are walked again, the straightest continuation first; the other
// contours are copied in their order. The output (labels_out, x_out, y_out,
// room for every input point and one closing point per walk) receives the
// outline, *n its count. First points are 12, ends of connections reached by
// the walk 113. 0, or 1 when a pair names no point of the outline, the pairs,
// edges or continuations exceed their tables, or there is no pair (*n and the
// output then unchanged).
int reroute_contours(int ncont, const int32_t* ends, int16_t* labels_in, int16_t* labels_out,
                     const float* x_in, float* x_out, const float* y_in, float* y_out,
                     int first_pair, int* n, int out_capacity);

// The four strands of outline that pass through the circle of radius r
// around (cx, cy), and on each the point nearest to the centre: result[0..3]
// (1-based point numbers; result[4] = 0), ordered so that the first point's
// partners are the second and third and the fourth lies opposite. Points of
// unselected contours (selection[c] = 0) open no strand. status 0, or 1 when
// there are not exactly four strands or two of the points coincide. Returns
// the status.
int krstring(float cx, float cy, float r, int32_t* result, const int16_t* labels,
             const float* x, const float* y, int n, const int16_t* khead, const int32_t* ends,
             const int32_t* selection, int ncont, int* status);

// Orders four points (1-based numbers into x, y) for the pairing of
// krstring: the two points that span the largest angle at the first become
// its partners (second and third), the fourth lies opposite.
void middle_direction_last(int32_t* points, const float* x, const float* y);


// X-disconnection of a cubic outline of n points (ncont contours): behind
// them lie eight connection entries (four pairs of positions; their label
// slots are free). The outline is digitised, the entries are found in the
// digitisation, its contours are rerouted along the pairs and the cubic
// outline is rebuilt with backtobe (tolerance 10) into the output of
// capacity points, *out_n points. status 0, or 1 on failure (a message goes
// to standard output; the output is unchanged).
void xdisconbezier(int ncont, int n, int* out_n, const int16_t* labels, const float* x,
                   const float* y, int16_t* out_labels, float* out_x, float* out_y,
                   int capacity, int* status);

// Cut-line disconnection (the I-disconnector).
//
// Cut modes: 1 a line whose ends lie on the outline (lengthened by one unit
// at both ends, in the caller's variables, before it is crossed with the
// outline); 2 a free line; 3 a cut between the outline points nearest to the
// two line ends.
enum IdisconStatus : uint32_t {
    IDISCON_OK = 0,
    IDISCON_BAD_MODE = 1,         // mode not 1 to 3
    IDISCON_NO_OUTLINE = 2,       // no contour, or at most two points
    IDISCON_NO_ROOM = 3,          // the arrays cannot take the cut's points
    IDISCON_NO_NEAREST = 4,       // mode 3: a line end has no nearest point
    IDISCON_SAME_POINT = 5,       // the cut points coincide, or close one contour
    IDISCON_NEIGHBOURS = 6,       // the cut points are neighbours on one contour
    IDISCON_SEARCH_FAILED = 7,    // the crossing search failed
    IDISCON_TOO_FEW = 8,          // fewer than two crossings
    IDISCON_TOO_MANY = 9,         // more than two crossings inside the line's box
    IDISCON_SAME_SECTION = 10,    // the two crossings lie on one section
};

// The six tangent arrays of a digitised outline (contour_tangents).
using IdisconTangents = OutlineTangentArrays;

// Cuts the digitised outline (labels, x, y of *n points; ncont contours with
// their ends, counted from 1, and a selection flag each: only selected
// contours are searched) along the line (*x1, *y1)-(*x2, *y2): where it
// crosses one contour twice that contour is split into two closed contours,
// where it runs from one contour to another the two are joined into one.
// Modes 1 and 2 take the crossings (sort 1: the two nearest the middle of the
// line; otherwise those inside the line's box, refusing more than two),
// inserted as corners where they are no points yet; mode 3 the two nearest
// points. A non-zero overlap lets the two sides of the cut overlap by that
// amount along the line (cut_between_marked_pairs). The result (labels_out,
// x_out, y_out) holds the cut outline: new corners 13, collinear points
// removed, every contour starting at its first corner, else its first
// tangent point; *n its count. The tangents (of the outline, per contour) are
// read and then used as scratch; every array holds capacity points, and the
// cut needs five points of room. The input outline is unchanged on return.
// On a non-zero status the result arrays are not written. Returns the status.
uint32_t idiscon_c(int mode, int sort, float* x1, float* y1, float* x2, float* y2, int overlap,
                   int* n, int capacity, int16_t* labels, float* x, float* y, int ncont,
                   const int32_t* ends, const int32_t* selection, int16_t* labels_out,
                   float* x_out, float* y_out, const IdisconTangents& tangents,
                   uint32_t* status);

// Cuts a cubic outline (khead, n points; the arrays are not changed): its
// digitisation is cut by idiscon_c (sort 1) and the cubic outline rebuilt
// with backtobe (tolerance), refitting only the sections next to the cut.
// The result (out_capacity points) gets *out_n points. *status 0, or 1 on any
// failure (the cause goes to the outline message receiver; the result is not
// written). Returns 0.
int idiscobezier(int mode, int overlap, float x1, float y1, float x2, float y2,
                 const int16_t* khead, int n, const int16_t* labels, const float* x,
                 const float* y, int capacity, int* out_n, int16_t* out_labels, float* out_x,
                 float* out_y, int out_capacity, float tolerance, int* status);

// The same for a quadratic outline: converted to cubic, cut by idiscobezier
// and turned back into the quadratic form with backtoqq, which keeps every
// old quadratic segment whose cubic segment did not change. The result holds
// out_capacity points.
int idiscoqq(int mode, int overlap, float x1, float y1, float x2, float y2, const int16_t* khead,
             int n, const int16_t* labels, const float* x, const float* y, int capacity,
             int* out_n, int16_t* out_labels, float* out_x, float* out_y, int out_capacity,
             float tolerance, int* status);

// T-disconnection of a cubic outline: the outline (labels, x, y of *n points,
// contour header khead) is digitised without start point correction, the
// digitisation is rebuilt around the two marked points (1-based *index1 and
// *index2, which must be points of the digitisation; contour1 and contour2
// their 1-based contours) by discosub with mode and overlap, and the cubic
// outline is fitted back with backtobe (tolerance 10), refitting only the
// changed runs. The arrays hold *capacity points. On success they receive the
// new outline and *n its count (the caller rebuilds the header); *status 0,
// or 1 on any failure, the cause going to the outline message receiver and
// the arrays left as they were. `unused` is not read.
void discosubprepare(const int* capacity, const int16_t* khead, int16_t* labels, float* x,
                     float* y, int* n, const void* unused, int mode, int overlap,
                     const int* index1, const int* index2, int contour1, int contour2,
                     int* status);
