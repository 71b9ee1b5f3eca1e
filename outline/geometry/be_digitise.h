// Quick digitising of a cubic (BE) outline into the VDX form.
#pragma once

#include <cstdint>

// Turns every cubic section of the BE outline (labels, x, y with contour
// header khead; 1-based contours) into its start point and two points on the
// curve (t = 1/3 and 2/3), and labels each point by the direction change at
// it (10 degrees at most for a smooth joint). The points, times scale, go to
// the output arrays (capacity points); count is set to 0 first. status 0, or
// 17 at the first point that does not fit (the points so far stay). The
// input sections are tidied in place (clean_bezier_section).
void bevdx121(const int16_t* khead, float scale, int16_t* labels, float* x, float* y,
              int16_t* out_labels, float* out_x, float* out_y, int capacity, int* count,
              int* status);
