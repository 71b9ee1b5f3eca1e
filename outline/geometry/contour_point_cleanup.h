// Clean-up of digitised contour points: rounded appending and removal of
// corners that lie on the line through their neighbours, merging of coincident neighbours and
// the relaxation of curve points next to section ends. Point numbers count from 1 where the
// comments say so.
#ifndef TOV_OUTLINE_CONTOUR_POINT_CLEANUP_H
#define TOV_OUTLINE_CONTOUR_POINT_CLEANUP_H

#include <cstdint>

namespace tov {

// Removes corner and tangent points (13, 15) that lie within 0.2 of the line
// through their neighbours and between them; a contour start on such a line
// hands its role to the next point. A point off that line that another point
// of the outline lies on (another contour touching it, or its own contour
// passing through it again) stays. Arrays are 1-based point lists of count
// points (element i-1 is point i); count shrinks. Returns 0.
int drop_points_on_lines(int &count, int16_t *labels, float *x, float *y);

// Appends (x, y) rounded to whole units with the given label as point count+1.
// count is advanced; when it then exceeds capacity, status is 1 and nothing is
// stored. The rounded values are returned through rx, ry.
int append_rounded_point(int capacity, int &count, int16_t *labels, float *xs, float *ys,
                         int label, float x, float y, int &rx, int &ry, int &status);

} // namespace tov

// Merges coincident neighbours of the closed contour *first..*last (1-based): points closer than
// one unit (into the first, rounded to whole units unless a curve point lies within 10 units
// beyond the pair), corners closer than corner_tolerance at a zigzag, other equal-label points
// closer than other_tolerance at a sharp turn. *last and *count drop with every deletion; a
// contour reduced to one point pair is deleted (*last = *first - 1). The three work arrays
// receive the chords.
void remove_coincident_points(int* first, int* last, int* count, float* x, float* y,
                              int16_t* labels, float* work_a, float* work_b, float* work_c,
                              float corner_tolerance, float other_tolerance);

// remove_coincident_points on every contour of more than four points, with the merge
// distances of the contouring settings. status as list_start_points gives it for
// max_contours entries (1 too many contours, 2 none); starts (max_contours entries) is not
// written.
void remove_coincident_points_contours(int16_t* labels, float* x, float* y, int* count,
                                       float* work_a, float* work_b, float* work_c,
                                       int max_contours, int* starts, int* status);

// Moves the curve points next to the ends of each section of first..last that are closer
// than `threshold` to the end along the section: to 0.3 of the piece after the point (0.7 of
// the piece before it at the section's end), or, for a point within 10 units of its end, by
// `threshold` along a piece longer than threshold / 0.3. One closer to its corner than the corner merge distance of the contouring
// settings goes where the curve between the corners runs without it (that chord gives the
// curve no direction).
int relax_curve_ends(int first, int last, int16_t* labels, float* x, float* y, float* tx,
                     float* ty, float* w, float* ux, float* uy, float* len, float threshold);

#endif
