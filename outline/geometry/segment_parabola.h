// Segment and parabola intersections: how two straight segments meet, with a
// margin, for the overlap, contour-matching and curve-crossing code.
#pragma once

#include <cstdint>

// Classifies how the segments (x1,y1)-(x2,y2) and (x3,y3)-(x4,y4) meet. The
// lines are intersected with line_intersection_tol and the two tolerances;
// margin widens the segments' ends. code:
//   0  no meeting (boxes apart by more than margin, or the point lies outside
//      a segment by more than margin);
//   2  a crossing inside both segments, away from their ends;
//   3, 4 (+ 5, 7)  the point lies within margin of the first or second point
//      of segment 1 (of segment 2), the two added: 3, 4, 5, 7, 8, 9, 10, 11;
//   6  the segments lie on one line: (ix, iy) is the end of their common range
//      in the running direction of segment 2;
//  -1, -2, 1  a degenerate first or second segment, or parallel lines apart.
void segments_intersect(float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                        float y4, float slope_tolerance, float distance_tolerance, float margin,
                        float* ix, float* iy, int* code);

// Where the parabolic guideline (the quadratic curve from (x0, y0) to
// (x2, y2) whose control point is where the tangents (dx0, dy0) and
// (dx2, dy2) meet, followed from t = -3 to just beyond 4) crosses the
// horizontal (kind 1) or vertical (kind 2) line through (x, y): the crossing
// nearest to the point along that line goes to (ox, oy) with its distance in
// best (1e20 when none). 0 found; 1 none, parallel tangents or another kind.
int parabola_guideline_crossing(int kind, float x0, float y0, float dy0, float dx0, float x2,
                                float y2, float dy2, float dx2, float x, float y, float* ox,
                                float* oy, float* best);
