// Clean-up of digitised contour points: rounded appending and removal of
// corners that lie on the line through their neighbours.
#ifndef TOV_OUTLINE_CONTOUR_POINT_CLEANUP_H
#define TOV_OUTLINE_CONTOUR_POINT_CLEANUP_H

#include <cstdint>

namespace tov {

// Removes corner and tangent points (13, 15) that lie within 0.2 of the line
// through their neighbours and between them; a contour start on such a line
// hands its role to the next point. Arrays are 1-based point lists of count
// points (element i-1 is point i); count shrinks. Returns 0.
int drop_points_on_lines(int &count, int16_t *labels, float *x, float *y);

// Appends (x, y) rounded to whole units with the given label as point count+1.
// count is advanced; when it then exceeds capacity, status is 1 and nothing is
// stored. The rounded values are returned through rx, ry.
int append_rounded_point(int capacity, int &count, int16_t *labels, float *xs, float *ys,
                         int label, float x, float y, int &rx, int &ry, int &status);

} // namespace tov

#endif
