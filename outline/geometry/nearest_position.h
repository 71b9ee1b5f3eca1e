// The place of an outline nearest to a point: the segment or section it lies
// on and, on a curve, the curve parameter; for cubic (BE) and quadratic (QQ)
// outlines, and the chord search of digitised (VDX) outlines with the snap of a
// position onto the two circular arcs between two curve points.
//
// Arrays start at element 0 and so do the indices, except where a routine
// says that it counts points from 1. Kinds: 12 contour start, 13 corner,
// 14 control point (BE, QQ) or curve point (VDX), 15 tangent point. A piece
// from point i is straight when point i + 1 is a corner or a tangent point,
// otherwise point i starts a curve section (four points in BE, three in QQ).
#pragma once

#include <cstdint>

// The contour at or after start: first = the first index >= start of kind
// 12, last = the index before the next kind-12 point or n - 1. Both -1 when no
// contour start lies at or after start.
void contour_point_range(int n, const int16_t* kinds, int start, int* first, int* last);

// Nearest place of the cubic outline to (px, py): section = the first point of
// the nearest piece (-1 none), t = its curve parameter when a curve section
// wins (written only then), flag 0 found, 1 not found. A straight piece counts
// when the foot of the perpendicular lies on it, a curve section when the
// nearest curve parameter is a true foot (the tangential residual below 0.01).
// Of equal distances the first met wins. A point beyond every piece finds
// nothing.
void nearest_outline_position_be(int n, const int16_t* kinds, const float* x, const float* y,
                                 float px, float py, float* t, int* section, int* flag);
// The same over quadratic sections; when no piece qualifies, the nearest
// infinite line through a point that is no control point and its successor
// gives the section (t not written).
void nearest_outline_position_qq(int n, const int16_t* kinds, const float* x, const float* y,
                                 float px, float py, float* t, int* section, int* flag);
// The cubic search with the later of equal distances winning. Returns the
// section (-1 none), also stored through index; failure 1 without a section.
int be_nearest_section(int n, const int16_t* kinds, const float* x, const float* y, float px,
                       float py, float* t, int* index, int* failure);

// Digitised outlines. The tangent arrays are those of contour_tangents (point
// numbers over the whole outline): tangent x and y, the work array (which
// keeps the incoming tangent of a corner that ends a curve run in its two
// entries before the corner) and the chord unit vectors and lengths.

// The contour whose nearest point or chord (nearest_outline_position) lies
// nearest to (px, py), the later contour winning ties, from a best distance of
// 4e7. index (counted from 1) is the point or the first point of the chord, 0
// when none; contour (counted from 1) its contour; found 1 when index is not
// 0; failure 1 when the header holds no contour.
void vdx_nearest_contour_item(const int16_t* kinds, const float* x, const float* y,
                              const float* ux, const float* uy, const float* len,
                              const int16_t* khead, float px, float py, int* index, int* contour,
                              int* found, int* failure);

// Moves (px, py) onto the two circular arcs that join point i with tangent
// (tix, tiy) and point j with tangent (tjx, tjy) (tangent_intersection); (cx,
// cy) is the unit chord from i to j. 0 snapped; 1 the position lies on neither
// arc (ambiguous, nothing written); 2 no pair of arcs exists (nothing written).
int vdx_snap_on_arcs(float xi, float yi, float tix, float tiy, float xj, float yj, float tjx,
                     float tjy, float cx, float cy, float* px, float* py);
// The end tangent at point j (0-based) of a digitised segment that ends there:
// its own tangent when it is a curve point, the incoming tangent kept in the
// work array for a corner, else its tangent.
void vdx_end_tangent(const int16_t* kinds, const float* tx, const float* ty, const float* w,
                     int j, float* ex, float* ey);

// The place on the segment from point i to i + 1 (0-based) nearest to the
// position (px, py), which it replaces: between two points that are no curve
// points the foot on the line (not limited at point i + 1; a foot before point
// i fails), else the point on the arc pair (the foot on the chord when no pair
// exists). 0 replaced, 1 no place found (position unchanged).
int vdx_position_on_segment(const int16_t* kinds, const float* x, const float* y,
                            const float* tx, const float* ty, const float* w, const float* ux,
                            const float* uy, int i, float* px, float* py);
