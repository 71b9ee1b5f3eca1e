// Curve fitting of digitised outlines: cubic section fitting, the biarc sampler,
// the span driver and the one curve-run fitter that turns the curve runs of a digitised contour
// into cubic sections.
//
// Arrays start at element 0. Where a routine takes point numbers counted from 1, its comment
// says so; it converts them once at its boundary.
#pragma once

#include <cstdint>

// ---------------------------------------------------------------------------------------------
// Conic apex of a chord

// Apex of a conic over the chord from point 0 to point i with unit end tangents t0, t1.
// Returns 1 and writes the apex and the sharpness 0.48 when the tangents meet on the proper
// side of the chord, else 0.
int chord_tangent_apex(int32_t i, const float* x, const float* y, float t0x, float t0y,
                       float t1x, float t1y, float* apex_x, float* apex_y, float* sharpness);

// ---------------------------------------------------------------------------------------------
// Cubic section fitting of one span x[0..n], y[0..n]

// Control points from the apex of the end tangents. 0 done, 1 no apex (nothing written).
int16_t fit_cubic_apex(int32_t n, const float* x, const float* y, float t0x, float t0y,
                       float t1x, float t1y, float* c1x, float* c1y, float* c2x, float* c2y);

// Control points of a conic fitted through the span (mode 1: least squares first) and the
// deviation d: -1 for a straight span, limit + 1 for a conic too sharp. Unless d is beyond
// the limit, stored receives the section as it will be stored: x[0], c1x, c2x, x[n], then
// the y coordinates, each multiplied by scale and rounded to whole units.
void fit_cubic_conic(int32_t mode, int32_t n, const float* x, const float* y, float t0x,
                     float t0y, float t1x, float t1y, float* c1x, float* c1y, float* c2x,
                     float* c2y, float limit, float scale, float* deviation, float stored[8]);

// Least-squares conic through the span: apex, sharpness and deviation. Non-zero when fitted
// (a singular system gives sharpness 0 and leaves apex and deviation unwritten); 0 when the
// apex does not project onto the chord.
int conic_fit_apex(int32_t n, const float* x, const float* y, float* apex_x, float* apex_y,
                   float* rho, float* deviation);

// Least-squares conic with fixed ends through the n points x[0..n-1] (at most 512): deviation
// 99 for a singular system; shape value 0 (deviation not written) when the control point does
// not project onto the chord; otherwise the deviation, and when it is within the tolerance
// the control point (cx, cy) and the shape value rho = w / (w + 1).
void fit_conic_section(int32_t n, const float* x, const float* y, float* cx, float* cy,
                       float* rho, float* deviation, float tolerance);

// Normal equations of the least-squares conic (at most 512 points): 15 values.
void conic_normal_equations(int32_t n, const float* x, const float* y, double* out15);

// ---------------------------------------------------------------------------------------------
// Biarc sampling of a run of digitised points

// Most samples one section may have, and the longest section (points) that fits them.
constexpr int kFitSampleCapacity = 512;

// Replaces every segment first..last-1 by n + 1 sub-steps on the biarc of its end tangents.
// Writes (last - first) (n + 1) + 1 samples from index 0; the caller provides that room.
// sine_limit is the smallest sine between chord and tangent that still makes an arc
// (0.003 for the curve fitting, 0.0015 for the densification of the conversion).
void biarc_refine(const float* x, const float* y, const float* tx, const float* ty,
                  const float* cx, const float* cy, const float* len, int32_t first,
                  int32_t last, float* ox, float* oy, float* otx, float* oty, float* step,
                  int32_t n, double sine_limit = 0.003);

// The densification of the range first..last (point numbers from 1) by biarcs: four points in
// every piece, 5 (last - first) + 1 samples written from element 0 (sine limit 0.0015).
void biarc_densify(const float* x, const float* y, const float* tx, const float* ty,
                   const float* ux, const float* uy, const float* length, int32_t first,
                   int32_t last, float* xs, float* ys, float* txs, float* tys, float* step);

// ---------------------------------------------------------------------------------------------
// Span driver: fits cubic spans to the run x[0..n] with tangents tx, ty. Appends entries at
// indices 1..count of the output arrays (index 0 is left to the caller): kind 14 control point
// (label -1), kind 15 span end (labels[end]). Coordinates are multiplied by scale.
// mode 0 tangent apex, 1 least squares first, 2: mode 1 when flag is 0, mode 0 when it is 1.
// A tolerance of exactly 555.0 forces mode 0. The output needs room for 3 n + 1 entries.
void fit_cubic_run(int32_t n, float scale, float tolerance, const float* x, const float* y,
                   const float* tx, const float* ty, const int32_t* labels, int32_t* count,
                   int16_t* kinds, float* ox, float* oy, int32_t* olabels, int32_t mode,
                   int16_t flag);

// Quadratic spans of a run x[0..m] (m intervals), for fit_quadratic_run.

// Largest deviation of the points 0..n-1 from the parabola that leaves point 0 along the control
// vector (cx, cy) and ends at point n. 1 done, 0 when the control vector is parallel to the
// chord (maxdev 0).
int16_t parabola_fit_deviation(int32_t n, const float* x, const float* y, float cx, float cy,
                               float* maxdev);
// The control point where the end tangents meet (chord_tangent_apex): non-zero with the point
// and ncontrol 1, else 0 and nothing written.
int span_quadratic_apex(int32_t m, const float* x, const float* y, float tx0, float ty0,
                        float tx1, float ty1, float* cx, float* cy, int16_t* ncontrol);
// Conic fit with its control point at the meeting point of the end tangents: point, weight w
// (> 0 when usable; 0 for nearly parallel tangents, cross product 0.001 or less) and deviation.
void tangent_quadratic_fit(int32_t m, const float* x, const float* y, float tx0, float ty0,
                           float tx1, float ty1, float* cx, float* cy, float* w, float* error);
// Least-squares conic with fixed ends: 0 when the system is singular or the fit unusable.
int lsq_quadratic_fit(int32_t m, const float* x, const float* y, float* cx, float* cy, float* w,
                      float* error);
// Two cubic control points from the quadratic control vector (dx, dy) from the first point and
// the weight w, improved against the span's points: the legs along the end tangents t0, t1
// are also fitted to the points (fit_bezier_section), and the cubic that deviates less is
// returned with its largest deviation.
void refine_span_cubic(int32_t m, const float* x, const float* y, float dx, float dy, float w,
                       float tx0, float ty0, float tx1, float ty1, float tolerance, float* c1x,
                       float* c1y, float* c2x, float* c2y, float* error);
// One span by the least-squares (fit_span_lsq) or tangent conic (fit_span_tangent): ncontrol
// 1 (c1) when the parabola through its control point is within the tolerance, 2 (c1, c2) when
// the refined cubic is, 0 for an unusable fit; unchanged when neither is within the tolerance.
// fit_span_lsq returns 0 when its fit failed (nothing changed).
int fit_span_lsq(int32_t m, const float* x, const float* y, float tx0, float ty0, float tx1,
                 float ty1, float* c1x, float* c1y, float* c2x, float* c2y, float tolerance,
                 float* error, int16_t* ncontrol);
void fit_span_tangent(int32_t m, const float* x, const float* y, float tx0, float ty0, float tx1,
                      float ty1, float* c1x, float* c1y, float* c2x, float* c2y, float tolerance,
                      float* error, int16_t* ncontrol);

// Span driver like fit_cubic_run with spans of one control point (a quadratic arc) where that
// is good enough and of two otherwise; same arguments and output. Mode 0 tangent fit, 1 least
// squares first, 2: mode 1 when flag is 0, mode 0 when it is 1.
void fit_quadratic_run(int32_t n, float scale, float tolerance, const float* x, const float* y,
                       const float* tx, const float* ty, const int32_t* labels, int32_t* count,
                       int16_t* kinds, float* ox, float* oy, int32_t* olabels, int32_t mode,
                       int16_t flag);

// ---------------------------------------------------------------------------------------------
// The curve-run fitter

// Options for the callers that differ from the export.
struct CurveFitOptions {
    // A contour whose closing point is a curve point after a non-curve point: relabel it 13 in
    // the input and copy it as a plain point (the digitised-to-cubic conversion does).
    bool relabel_closing_curve_point = false;
};

// Trace of kontbzc: with a sink set, every curve run reports its range, its points with their
// tangents, its start and end directions, the curvature signs and its sections as text lines
// (each ending in a newline). Off (null) by default; the sink is global, like the fitter.
using CurveFitTraceSink = void (*)(const char* line, void* user);
void set_curve_fit_trace(CurveFitTraceSink sink, void* user);

// Converts the points first..last (inclusive) of one digitised contour into cubic form and
// appends them after *out_last (which starts at -1 for a character and is advanced):
// label 12 start, 14 control point (two in a row), 15 on-curve point; coordinates times scale;
// source[k] is the digitised point an on-curve point stands on, -1 for a control point.
// work holds six arrays of at least last + 1 floats: tangent cosine, tangent sine, chord dx,
// chord dy, chord length, solver work. mode is the caller's fitting-mode variable.
// Returns 0, or 17 when a section has more than 103 points or the output would exceed
// capacity; nothing is stored beyond capacity and the points written so far stay.
int kontbzc(int32_t* mode, int32_t first, int32_t last, float scale, int16_t* labels,
            const float* x, const float* y, int16_t* out_labels, float* out_x, float* out_y,
            int32_t capacity, int32_t* out_last, float* const work[6], float tolerance,
            int32_t* source, const CurveFitOptions* options = nullptr);

// The same fitter with point numbers counted from 1 (first, last) and a 1-based output count:
// the points are appended after out_count, which grows by the number written. Status 0 or 17.
// A closing curve point after a non-curve point is relabelled 13 in the input.
int curve_runs_to_sections(int32_t first, int32_t last, float scale, int16_t* labels,
                           const float* x, const float* y, int16_t* out_labels, float* out_x,
                           float* out_y, int32_t capacity, int32_t* out_count,
                           float* const work[6]);

// ---------------------------------------------------------------------------------------------
// Quadratic outlines into cubic sections

// Converts every contour (from a point labelled 12 to the point before the next 12) of the
// quadratic outline of n points, its implied on-curve points made explicit, by exact degree
// elevation into the output from element 0: corners (13) are copied, every other point after
// the start is the control point of a quadratic section to the next point (the contour's
// first point after its last), written as two control points (14) and the end point (13).
// *out_count receives the points written. 0, or 17 when capacity points do not suffice.
int qq_to_be_outline(const int16_t* labels, const float* x, const float* y, int n,
                     int16_t* out_labels, float* out_x, float* out_y, int* out_count,
                     int capacity);
// One contour first..last (0-based), appended at *out_count. 0 or 17.
int qq_to_be_contour(const int16_t* labels, const float* x, const float* y, int first, int last,
                     int16_t* out_labels, float* out_x, float* out_y, int* out_count,
                     int capacity);
