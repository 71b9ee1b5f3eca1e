// Small routines on one quadratic section (start point, control point, end
// point) and the point templates of an ellipse and a circle in the quadratic
// outline form.
#pragma once

#include <cstdint>

// Legs and end tangents of the section x[0..2], y[0..2]. Both angles are set
// to 0 first. When the chord is shorter than 0.1 the routine returns 1 and
// writes nothing else. Otherwise the start leg (start to control point) and
// the end leg (end to control point) lengths are written; when both are not
// 0 the start tangent is the start leg's direction and the end tangent the
// direction from the control point to the end, else both are the chord's
// direction. The angles are atan2 of the tangents. Returns 0.
int qbezier_legs(const float* x, const float* y, float* start_length, float* end_length,
                 float* start_ty, float* start_tx, float* start_angle, float* end_ty,
                 float* end_tx, float* end_angle);

// Directions of the legs 0 -> 1 and 1 -> 2 (a leg shorter than 0.1 has
// angle 0) and the turn between them, second minus first folded into
// [-pi, pi]. Returns 0.
int leg_angles_3pt(const float* x0, const float* y0, const float* x1, const float* y1,
                   const float* x2, const float* y2, float* first_angle, float* second_angle,
                   float* turn);

// Length of the section x[0..2], y[0..2] as the sum of 100 chords (t in
// steps of 1/100), accumulated in float. Returns 0.
int qbezier_length(const float* x, const float* y, float* length);

// Points of the ellipse template: 12 quadratic sections, three per quadrant,
// from the top clockwise; the last point repeats the first as a corner.
constexpr int kQqEllipsePoints = 25;
// Points of the circle template: 8 sections, two per quadrant.
constexpr int kQqCirclePoints = 17;

// Writes the ellipse template about (cx, cy) with the radii rx, ry into the
// arrays (labels 12, 14, 13, ...) and *count = 25. Returns 0; 17 (nothing
// written, *count 0) when capacity is below 25.
int qq_ellipse_points(float cx, float cy, float rx, float ry, int16_t* labels, float* x,
                      float* y, int* count, int capacity);

// The circle template of radius r about (cx, cy), *count = 17. Returns 0; 17
// (nothing written, *count 0) when capacity is below 17.
int qq_circle_points(float cx, float cy, float r, int16_t* labels, float* x, float* y,
                     int* count, int capacity);

// ---------------------------------------------------------------------------------------------
// Extreme points of quadratic sections
//
// A section is P0 (on-curve), P1 (control point), P2 (on-curve). The kind of
// an extreme is 1 for an x extreme (vertical tangent), 2 for a y extreme
// (horizontal tangent).

// Parameter and point of the section's horizontal tangent: t = (y1 - y0) / d
// with d = 2 y1 - y0 - y2 (in double); 1 when d is not 0 and t lies in
// 0..1, else 0 with the outputs 0.
int qq_y_extremum(float x0, float y0, float x1, float y1, float x2, float y2, float* t,
                  float* x, float* y);
// The same for the vertical tangent (x and y exchanged).
int qq_x_extremum(float x0, float y0, float x1, float y1, float x2, float y2, float* t,
                  float* x, float* y);

// Both extremes of the section, each kept only when it lies farther than
// *min_dist from P0 and from P2. With both kept the first output is the one
// with the larger parameter (so that splitting at it keeps the start of the
// section in place), and the result is 2 when the two lie at least *min_dist
// apart, else 1. With one kept it is the first output and the result is 1;
// with none 0. All outputs are 0 first. Notes what it found to the outline
// message receiver.
int qq_section_extrema(float x0, float y0, float x1, float y1, float x2, float y2,
                       const float* min_dist, float* t1, float* x1out, float* y1out, int* kind1,
                       float* t2, float* x2out, float* y2out, int* kind2);

// Splits the section of points i, i + 1, i + 2 (0-based) of the outline of *n
// points at its extreme E (*ex, *ey, *kind): the control point becomes C1
// (leg P0-P1 met by the tangent at E), then E as a corner, then C2 (leg
// P1-P2 met by the tangent), labels 14, 13, 14; *n grows by 2. The contour
// header is not touched. Returns 0; 1 (nothing changed) when n + 1 >=
// capacity, when i + 2 is not a point, or when a leg is parallel to the
// tangent at E.
int qq_split_at_extremum(int* n, int16_t* labels, float* x, float* y, int capacity, int i,
                         const float* ex, const float* ey, const int* kind);

// The point of the section farthest from its chord and its signed distance
// from the line P0-P2. Returns 0; 1 (with a message) when the control point
// lies on the chord.
int qq_chord_apex(float x0, float y0, float x1, float y1, float x2, float y2, float* x, float* y,
                  float* distance);
