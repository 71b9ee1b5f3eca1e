// Simplification of a cubic outline around a position by local refitting.
#pragma once

#include <cstdint>

// The settings of a simplification.
struct SimplifyParam {
    float tolerance;      // of the fits, in font units (body size * 60 / 15000)
    float max_angle;      // largest direction change inside a run, degrees (30)
    int allow_extremes;   // 0: an x or y extreme ends a run
};

// Most fitted points and samples of one refit.
constexpr int REFIT_MAX_FIT_POINTS = 100;
constexpr int REFIT_MAX_SAMPLES = 100000;

// Replaces the curve sections around the section nearest to (px, py) of the
// cubic outline of *n points (arrays of capacity points) by fewer fitted ones:
// the run grows backward and forward over sections that go on in the nearest
// section's general direction (no turn against its chord in x or y, straight
// pieces of at most 50 units, no sharper join than max_angle, no extreme unless
// allowed); the run is sampled and refitted by method 0 (sections through the
// sample directions, vdx_to_bezier_fit's fitter), 1 (the run fitter), 2 (one
// section through the run's farthest sample), 3 (nothing) or 4 (one section
// from single_bezier_fit), and its inner points are replaced.
// khead is not rebuilt. 0 when done or nothing to do (no
// nearest section, a straight one, digitised or quadratic outlines); 1 for
// another form or method; 17 (nothing changed) when the fit would exceed 100
// points, the samples 100000 or the arrays their capacity.
int refit_outline_at(const SimplifyParam* param, int format, int method, int* n,
                     int16_t* labels, float* x, float* y, int capacity, const int16_t* khead,
                     int khead_cap, float px, float py);

// May give the fitted cubic section x, y[0..3] better control points; 1 when
// it wrote new ones into (c1x, c1y) and (c2x, c2y). This form keeps every
// section as fitted and returns 0.
int bezier_section_adjust(const float* x, const float* y, float* c1x, float* c1y, float* c2x,
                          float* c2y);

// A quadratic control point (qx, qy) for one section through the n samples
// x, y[0..n-1] with the unit directions (t0x, t0y) at the first and (t1x, t1y)
// at the last: the conic through the samples with those end tangents. status
// 0, or 99.0 when there is none (parallel tangents, a straight run or a
// failed fit).
void single_bezier_fit(int n, const float* x, const float* y, float t0x, float t0y, float t1x,
                       float t1y, float* qx, float* qy, float* status);
