// Cubic fitting of point runs and sections: two consecutive cubic sections
// merged into one and how far they lie from a given single section, a run of
// points covered by as few cubic sections as the tolerance allows, and a
// section bent through a point.
#pragma once

#include <cstdint>

// Replaces the two sections x, y[0..3] and [3..6] by one section sx, sy[0..3].
// A first (or second) section whose end lies within 0.1 of its start or of
// its second control point is dropped; otherwise one section is fitted to
// 21 samples with the outer end tangents. status 0, 1 when the fit fails.
void merge_cubic_sections(const float* x, const float* y, float* sx, float* sy, int* status);

// Largest distance of 51 samples of each of the two sections x, y[0..6]
// from the single section sx, sy[0..3]: which section holds it (0 first,
// 1 second), the parameter of the nearest point on the single section, and
// the distance (-1 before any sample).
void section_pair_deviation(const float* x, const float* y, const float* sx, const float* sy,
                            int* which, float* t, float* deviation);

// Covers the run of n points x, y[0..n-1] (unit directions of travel tx, ty;
// len[k] the distance from point k to point k + 1) with cubic sections, each
// of at most 256 points and within tol: a section that fails is shortened (to
// start + round((n - start) / parts) with a growing number of parts, or by one
// point once the parts reach its end) and tried again, two coincident end
// points never form a section. Sections of two points get legs of a third of
// their length, of three points the biarc joints are fitted along, longer ones
// go to fit_bezier_section. The output holds the run's first point (kind 13)
// and per section its two control points and its end (14, 14, 15), all times
// scale: 3 k + 1 entries in *count. 0, or 17 when more than capacity entries
// would be needed (*count then holds those written).
int fit_cubic_run(int n, float scale, float tol, const float* x, const float* y, const float* tx,
                  const float* ty, const float* len, int* count, int16_t* kinds, float* ox,
                  float* oy, int capacity);

// Bends the cubic section p .. p + 3 (0-based) through (qx, qy): its two
// control points are fitted to the start point, Q and the end point with the
// end tangents (tsx, tsy) into the section and (tex, tey) along it. 0, or 1
// when the fit fails (nothing changed).
int section_through_point(float* x, float* y, int p, float qx, float qy, float tsx, float tsy,
                          float tex, float tey);
