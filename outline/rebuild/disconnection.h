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
