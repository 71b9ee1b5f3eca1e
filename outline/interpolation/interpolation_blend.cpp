// The point-by-point blend of one contour of two compatible characters.
#include "outline/interpolation/interpolation_blend.h"

#include "outline/editing/editing.h"
#include "outline/geometry/geometry.h"

// Blends two contours point by point, after a label map has decided which labels count as equal.
// The three outline forms share inpol_blend_points and differ in the map they pass; the cubic form
// adds a second pass that straightens tangent points. Both sources must hold count points in
// matching order, as point i of one is only ever paired with point i of the other.
int16_t inpol_label_vdx(int16_t label)
{
    return label;
}

int16_t inpol_label_be(int16_t label)
{
    return label == 15 ? static_cast<int16_t>(13) : label;
}

int16_t inpol_label_qq(int16_t label)
{
    return inpol_label_be(label);
}

int inpol_blend_points(const int16_t* lab_a, const float* x_a, const float* y_a,
                       const int16_t* lab_b, const float* x_b, const float* y_b, int16_t* lab_t,
                       float* x_t, float* y_t, int count, float fx, float fy, float gx, float gy,
                       float dx_a, float dx_b, float offx, float offy, InpolLabelMap map)
{
    for (int i = 0; i < count; ++i) {
        // Both labels go through the map, so with the cubic map a 15 in A matches a 13 in B and
        // the target gets 13.
        const int16_t la = map(lab_a[i]), lb = map(lab_b[i]);
        if (la != lb)
            return 101;
        lab_t[i] = la;
        // The dx shifts are weighted with their source, offx is added in full. With xA = 100, dxA
        // = 20, gx = 0.75, xB = 200, dxB = 0, fx = 0.25 and offx = 10 the result is 90 + 50 + 10 =
        // 150.
        x_t[i] = (x_a[i] + dx_a) * gx + (x_b[i] + dx_b) * fx + offx;
        y_t[i] = y_a[i] * gy + y_b[i] * fy + offy;
    }
    return 0;
}

int inpol_blend_vdx(const int16_t* lab_a, const float* x_a, const float* y_a,
                    const int16_t* lab_b, const float* x_b, const float* y_b, int16_t* lab_t,
                    float* x_t, float* y_t, int closed, int count, float fx, float fy, float gx,
                    float gy, float dx_a, float dx_b, float offx, float offy)
{
    (void)closed;
    return inpol_blend_points(lab_a, x_a, y_a, lab_b, x_b, y_b, lab_t, x_t, y_t, count, fx, fy,
                              gx, gy, dx_a, dx_b, offx, offy, inpol_label_vdx);
}

int inpol_blend_qq(const int16_t* lab_a, const float* x_a, const float* y_a,
                   const int16_t* lab_b, const float* x_b, const float* y_b, int16_t* lab_t,
                   float* x_t, float* y_t, int closed, int count, float fx, float fy, float gx,
                   float gy, float dx_a, float dx_b, float offx, float offy)
{
    (void)closed;
    return inpol_blend_points(lab_a, x_a, y_a, lab_b, x_b, y_b, lab_t, x_t, y_t, count, fx, fy,
                              gx, gy, dx_a, dx_b, offx, offy, inpol_label_qq);
}

int inpol_blend_be(const int16_t* lab_a, const float* x_a, const float* y_a,
                   const int16_t* lab_b, const float* x_b, const float* y_b, int16_t* lab_t,
                   float* x_t, float* y_t, int closed, int count, float fx, float fy, float gx,
                   float gy, float dx_a, float dx_b, float offx, float offy)
{
    int st = inpol_blend_points(lab_a, x_a, y_a, lab_b, x_b, y_b, lab_t, x_t, y_t, count, fx, fy,
                                gx, gy, dx_a, dx_b, offx, offy, inpol_label_be);
    if (st != 0)
        return st;
    const int f = 0, l = count - 1;
    for (int i = 0; i < count; ++i) {
        // The source labels are tested because the target already holds 13 for these points.
        if (lab_a[i] != 15 || lab_b[i] != 15)
            continue;
        const int p = contour_neighbour_index(f, l, closed, i, -1);
        const int q = contour_neighbour_index(f, l, closed, i, 1);
        // Without two neighbours distinct from the point there is no line to project on, and the
        // blended position stays.
        if (p < 0 || q < 0 || p == i || q == i)
            continue;
        float d = 0.0f, ux = 0.0f, uy = 0.0f, fxp = 0.0f, fyp = 0.0f;
        int position = -1;
        project_point_on_segment(x_t[i], y_t[i], x_t[p], y_t[p], x_t[q], y_t[q], &d, &ux, &uy,
                                 &fxp, &fyp, &position);
        if (position != 0)
            continue;
        // The move is made in place, so a following tangent point is projected against this
        // corrected position.
        x_t[i] = fxp;
        y_t[i] = fyp;
        // The last point of a closed contour repeats the first; moving one alone would open the
        // contour.
        if (closed != 0 && i == l) {
            x_t[f] = fxp;
            y_t[f] = fyp;
        }
    }
    return 0;
}
