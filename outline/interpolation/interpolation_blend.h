// The point-by-point blend of one contour of two compatible characters.
#pragma once

#include <cstdint>

// Maps a point label before two labels are compared.
typedef int16_t (*InpolLabelMap)(int16_t label);

// Digitised outlines: labels as they are.
int16_t inpol_label_vdx(int16_t label);
// Cubic outlines: a tangent point (15) reads as a corner (13).
int16_t inpol_label_be(int16_t label);
// Quadratic outlines: the same as cubic ones.
int16_t inpol_label_qq(int16_t label);

// Blends count points of A and B into the target arrays:
// x = (xA + dxA) gx + (xB + dxB) fx + offx, y = yA gy + yB fy + offy (with
// gx = 1 - fx, gy = 1 - fy); the target label is the mapped label. Returns 0;
// 101 at the first pair whose mapped labels differ (the points before it are
// written).
int inpol_blend_points(const int16_t* lab_a, const float* x_a, const float* y_a,
                       const int16_t* lab_b, const float* x_b, const float* y_b, int16_t* lab_t,
                       float* x_t, float* y_t, int count, float fx, float fy, float gx, float gy,
                       float dx_a, float dx_b, float offx, float offy, InpolLabelMap map);

// The blend of one contour (arrays from its first point, target at the write
// position) for each outline form. The cubic one then puts every point that
// is a tangent point in both sources back on the line of its blended
// neighbours when its foot lies between them (for the closing point of a
// closed contour the first point follows). Return as inpol_blend_points.
int inpol_blend_vdx(const int16_t* lab_a, const float* x_a, const float* y_a,
                    const int16_t* lab_b, const float* x_b, const float* y_b, int16_t* lab_t,
                    float* x_t, float* y_t, int closed, int count, float fx, float fy, float gx,
                    float gy, float dx_a, float dx_b, float offx, float offy);
int inpol_blend_be(const int16_t* lab_a, const float* x_a, const float* y_a,
                   const int16_t* lab_b, const float* x_b, const float* y_b, int16_t* lab_t,
                   float* x_t, float* y_t, int closed, int count, float fx, float fy, float gx,
                   float gy, float dx_a, float dx_b, float offx, float offy);
int inpol_blend_qq(const int16_t* lab_a, const float* x_a, const float* y_a,
                   const int16_t* lab_b, const float* x_b, const float* y_b, int16_t* lab_t,
                   float* x_t, float* y_t, int closed, int count, float fx, float fy, float gx,
                   float gy, float dx_a, float dx_b, float offx, float offy);
