// Point placement on outline sections.
#include "outline/geometry/section_point_placement.h"

#include "outline/geometry/curve_measures.h"
#include "outline/geometry/nearest_position.h"
#include "outline/geometry/outline_math.h"
#include "outline/geometry/point_arrays.h"
#include "outline/geometry/quadratic_sections.h"
#include "outline/geometry/section_primitives.h"

void quad_section_nearest(float qx, float qy, float x0, float y0, float x1, float y1, float x2,
                          float y2, float* t, float* a, float* b)
{
    float c1x, c1y, c2x, c2y;
    // Raising the degree keeps the parameter, so the t found on the cubic holds for the quadratic
    // as it stands.
    quad_to_cubic_section(x0, y0, x1, y1, x2, y2, &c1x, &c1y, &c2x, &c2y);
    bezier_nearest_t(qx, qy, x0, y0, c1x, c1y, c2x, c2y, x2, y2, t, a, b);
}

// Each test that can refuse the insertion comes before the first write, so a return of 1 leaves a
// consistent outline.
int insert_point_be(int* n, int16_t* labels, float* x, float* y, int capacity, float px,
                    float py)
{
    float t = 0.0f;
    int s = -1, flag = 1;
    nearest_outline_position_be(*n, labels, x, y, px, py, &t, &s, &flag);
    if (flag != 0 || s < 0 || s + 1 >= *n)
        return 1;
    if (labels[s + 1] == 14) {
        if (s + 3 >= *n || *n + 3 > capacity)
            return 1;
        float ox[5], oy[5];
        bezier_split(x + s, y + s, t, ox, oy);
        // The tail from P3 on moves three places, since five elements replace two control points:
        // with s = 0 and 7 points, elements 3..6 go to 6..9 and 1..5 are filled from the split.
        move_points(labels, x, y, s + 3, *n - (s + 3), s + 6);
        static const int16_t kinds[5] = {14, 14, 15, 14, 14};
        for (int k = 0; k < 5; ++k) {
            labels[s + 1 + k] = kinds[k];
            x[s + 1 + k] = ox[k];
            y[s + 1 + k] = oy[k];
        }
        *n += 3;
        return 0;
    }
    float d, ux, uy, fx, fy;
    int position;
    project_point_on_segment(px, py, x[s], y[s], x[s + 1], y[s + 1], &d, &ux, &uy, &fx, &fy,
                             &position);
    if (position != 0 || *n + 1 > capacity)
        return 1;
    move_points(labels, x, y, s + 1, *n - (s + 1), s + 2);
    // The new point is labelled a corner although the outline runs straight through it.
    labels[s + 1] = 13;
    x[s + 1] = fx;
    y[s + 1] = fy;
    *n += 1;
    return 0;
}
