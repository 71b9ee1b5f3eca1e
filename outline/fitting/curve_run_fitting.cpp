// Piecewise cubic fitting of a run of points: the span driver.
#include "outline/fitting/curve_fitting.h"
#include "outline/geometry/geometry.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kDeviationSteps = 64;  // pieces of the flattened section
constexpr int kVertexWindow = 16;    // vertices tried before the pieces
constexpr int kTabulateFrom = 24;     // span length from which all vertices are tabulated

// The cubic p (x0..x3, y0..y3) as kDeviationSteps straight pieces.
// The Bernstein weights of the flattening's parameters k / kDeviationSteps,
// computed once.
struct FlatteningWeights {
    double b[kDeviationSteps + 1][4];
    FlatteningWeights()
    {
        for (int k = 0; k <= kDeviationSteps; ++k) {
            double t = static_cast<double>(k) / kDeviationSteps, u = 1.0 - t;
            b[k][0] = u * u * u;
            b[k][1] = 3 * u * u * t;
            b[k][2] = 3 * u * t * t;
            b[k][3] = t * t * t;
        }
    }
};
const FlatteningWeights kWeights;

// x and y side by side in one vector: each lane is computed as the scalar sum
// b0 p0 + b1 p1 + b2 p2 + b3 p3 would be, in the same order.
typedef double Pair __attribute__((vector_size(16)));

// The weights again, each in both lanes of a pair.
struct PairWeights {
    Pair b[kDeviationSteps + 1][4];
    PairWeights()
    {
        for (int k = 0; k <= kDeviationSteps; ++k)
            for (int j = 0; j < 4; ++j)
                b[k][j] = Pair{kWeights.b[k][j], kWeights.b[k][j]};
    }
};
const PairWeights kPairWeights;

void flatten_cubic(const double p[8], double* fx, double* fy)
{
    const Pair q0 = {p[0], p[4]}, q1 = {p[1], p[5]}, q2 = {p[2], p[6]}, q3 = {p[3], p[7]};
    for (int k = 0; k <= kDeviationSteps; ++k) {
        const double* b = kWeights.b[k];
        const Pair f = b[0] * q0 + b[1] * q1 + b[2] * q2 + b[3] * q3;
        fx[k] = f[0];
        fy[k] = f[1];
    }
}

// The vertices of the flattened cubic p, each computed where it is asked for: the test of a
// span's points looks at a few vertices beside each point, far fewer than the whole
// flattening holds. The values are those flatten_cubic gives.
struct FlattenedVertices {
    Pair q0, q1, q2, q3;

    explicit FlattenedVertices(const double p[8])
        : q0{p[0], p[4]}, q1{p[1], p[5]}, q2{p[2], p[6]}, q3{p[3], p[7]}
    {
    }
    Pair operator[](int k) const
    {
        const Pair* b = kPairWeights.b[k];
        return b[0] * q0 + b[1] * q1 + b[2] * q2 + b[3] * q3;
    }
};

// Largest magnitude of a stored section's coordinates for which TabulatedVertices holds.
constexpr double kTabulatedExtent = 0x1p30;

// All the vertices of the flattened cubic p, stepped along by forward differences, for a
// section whose coordinates are whole numbers of at most kTabulatedExtent in magnitude. The
// parameters k / 64 and the Bernstein weights are then multiples of 2^-18, and every product
// and sum of either way of computing a vertex is a multiple of 2^-18 below 2^35 and so exact:
// the values are those FlattenedVertices gives (a zero perhaps with the other sign, which no
// distance or product below can tell), with four additions each in place of seven operations.
struct TabulatedVertices {
    Pair v[kDeviationSteps + 1];

    explicit TabulatedVertices(const double p[8])
    {
        const Pair q0 = {p[0], p[4]}, q1 = {p[1], p[5]}, q2 = {p[2], p[6]}, q3 = {p[3], p[7]};
        // The power form q0 + c1 t + c2 t^2 + c3 t^3 and its differences over steps of h.
        const Pair c1 = 3.0 * (q1 - q0), c2 = 3.0 * (q0 - 2.0 * q1 + q2),
                   c3 = q3 - q0 + 3.0 * (q1 - q2);
        const double h = 1.0 / kDeviationSteps, h2 = h * h, h3 = h2 * h;
        Pair f = q0, d1 = c1 * h + c2 * h2 + c3 * h3, d2 = 2.0 * c2 * h2 + 6.0 * c3 * h3;
        const Pair d3 = 6.0 * c3 * h3;
        v[0] = f;
#pragma GCC unroll 8
        for (int k = 1; k <= kDeviationSteps; ++k) {
            f += d1;
            d1 += d2;
            d2 += d3;
            v[k] = f;
        }
    }
    Pair operator[](int k) const { return v[k]; }
};

// Largest distance of the inner points x[1..m-1] from the flattened cubic fx, fy.
float flattened_deviation(int32_t m, const float* x, const float* y, const double* fx,
                          const double* fy)
{
    double worst = 0.0;
    for (int32_t i = 1; i < m; ++i) {
        double best = HUGE_VAL;
        for (int k = 0; k < kDeviationSteps; ++k) {
            double vx = fx[k + 1] - fx[k], vy = fy[k + 1] - fy[k];
            double len2 = vx * vx + vy * vy;
            double t = len2 > 0.0 ? ((x[i] - fx[k]) * vx + (y[i] - fy[k]) * vy) / len2 : 0.0;
            t = std::clamp(t, 0.0, 1.0);
            double dx = fx[k] + t * vx - x[i], dy = fy[k] + t * vy - y[i];
            best = std::min(best, dx * dx + dy * dy);
        }
        worst = std::max(worst, best);
    }
    return static_cast<float>(std::sqrt(worst));
}

template <class Vertices>
bool points_within(int32_t m, const float* x, const float* y, float scale, const Vertices& flat,
                   double limit2, double sure2);

// Whether every point of the span x[0..m] lies within tolerance of the
// section as it will be stored: the end points and control points that
// fit_cubic_conic multiplied by scale and rounded to whole units (stored), a
// straight line when there are no control points. The span's error measures
// the conic the control points come from; the cubic drawn from a sharp conic
// can stray further, so the driver shortens such a span as it does one whose
// conic is off.
bool stored_section_within(int32_t m, const float* x, const float* y, bool controls,
                           const float stored[8], float scale, float tolerance)
{
    if (!(scale != 0.0f) || !std::isfinite(scale))
        return true;
    double p[8];
#pragma GCC unroll 8
    for (int k = 0; k < 8; ++k)
        p[k] = stored[k];
    if (!controls) {
        p[1] = p[0];
        p[2] = p[3];
        p[5] = p[4];
        p[6] = p[7];
    }
    const double limit = static_cast<double>(tolerance) * std::fabs(scale);
    const double limit2 = limit * limit;
    // A point within the limit of a vertex of the flattened section is within the limit of
    // the pieces that meet there. That test needs no division, so it comes first, on the
    // vertices from the piece that held the previous point on; its margin lies far beyond
    // the rounding of either test, so that it never accepts a point the piece test would
    // refuse. Points it cannot place are tested against the pieces.
    double extent = 0.0;
#pragma GCC unroll 8
    for (int k = 0; k < 8; ++k)
        extent = std::max(extent, std::fabs(p[k]));
    const double sure2 = limit2 - 1e-9 * limit2 - 1e-12 * limit * (extent + limit);
    // A few points look at fewer vertices than the table holds.
    if (m > kTabulateFrom && extent <= kTabulatedExtent)
        return points_within(m, x, y, scale, TabulatedVertices(p), limit2, sure2);
    return points_within(m, x, y, scale, FlattenedVertices(p), limit2, sure2);
}

// Whether the inner points x[1..m-1], multiplied by scale, lie within the limit of the
// flattened section whose vertices flat gives (see stored_section_within).
template <class Vertices>
bool points_within(int32_t m, const float* x, const float* y, float scale, const Vertices& flat,
                   double limit2, double sure2)
{
    // A point is within when one piece is; the points follow the section, so
    // the search starts at the piece that held the previous point.
    const Pair scale2 = {scale, scale};
    int hit = 0, advance = 0;
    for (int32_t i = 1; i < m; ++i) {
        const Pair q = Pair{x[i], y[i]} * scale2;
        const double qx = q[0], qy = q[1];
        // Whether the point lies within the sure distance of vertex v: the differences and
        // their squares side by side, the squares added as the scalar sum would be.
        auto near = [&](int v) {
            const Pair d = flat[v] - q;
            const Pair d2 = d * d;
            return d2[0] + d2[1] <= sure2;
        };
        // The points are spaced about evenly: the vertex as far on from the last one placed as
        // that was from the one before is tried first.
        const int guess = std::min(hit + advance, kDeviationSteps);
        if (near(guess)) {
            const int v = std::min(guess, kDeviationSteps - 1);
            advance = v - hit;
            hit = v;
            continue;
        }
        // The other vertices of the window from the last one placed, nearest the guess first,
        // one beyond it and one before it in turn: which vertex places a point does not change
        // whether it is within.
        const int previous = hit;
        bool within = false;
        const int last_vertex = std::min(hit + kVertexWindow, kDeviationSteps);
        for (int step = 1; !within; ++step) {
            const int beyond = guess + step, before = guess - step;
            const bool has_beyond = beyond <= last_vertex, has_before = before >= previous;
            if (!has_beyond && !has_before)
                break;
            int v = beyond;
            within = has_beyond && near(beyond);
            if (!within && has_before) {
                v = before;
                within = near(before);
            }
            if (within)
                hit = std::min(v, kDeviationSteps - 1);
        }
        advance = within ? hit - previous : 0;  // never negative: the vertices only go on
        for (int j = 0; j < kDeviationSteps && !within; ++j) {
            const int k = (hit + j) % kDeviationSteps;
            const Pair fa = flat[k], fb = flat[k + 1];
            const double ax = fa[0], ay = fa[1], bx = fb[0], by = fb[1];
            double vx = bx - ax, vy = by - ay;
            double len2 = vx * vx + vy * vy;
            double t = len2 > 0.0 ? ((qx - ax) * vx + (qy - ay) * vy) / len2 : 0.0;
            t = std::clamp(t, 0.0, 1.0);
            double dx = ax + t * vx - qx, dy = ay + t * vy - qy;
            if (dx * dx + dy * dy <= limit2) {
                within = true;
                hit = k;
                advance = 0;
                break;
            }
        }
        if (!within)
            return false;
    }
    return true;
}

void append_entry(int32_t* count, int16_t* kinds, float* ox, float* oy, int32_t* olabels,
                  int16_t kind, float x, float y, int32_t label)
{
    ++*count;
    kinds[*count] = kind;
    ox[*count] = x;
    oy[*count] = y;
    olabels[*count] = label;
}

} // namespace

void fit_cubic_run(int32_t n, float scale, float tolerance, const float* x, const float* y,
                   const float* tx, const float* ty, const int32_t* labels, int32_t* count,
                   int16_t* kinds, float* ox, float* oy, int32_t* olabels, int32_t mode,
                   int16_t flag)
{
    *count = 0;
    if (n < 1)
        return;
    int fit_mode = mode;
    if (mode == 2)
        fit_mode = (flag == 0) ? 1 : 0;
    if (tolerance == 555.0f)
        fit_mode = 0;

    int start = 0, end = n, parts = 1;
    // The shortened end never grows and reaches a span of one interval, which is always
    // accepted, before the span could become empty; every accepted span moves the start up.
    while (true) {
        const int m = end - start;
        const float* px = x + start;
        const float* py = y + start;
        float c1x = 0.0f, c1y = 0.0f, c2x = 0.0f, c2y = 0.0f, stored[8];
        bool controls = false;
        bool accept = true;
        if (m == 1) {
            controls = fit_cubic_apex(1, px, py, tx[start], ty[start], tx[end], ty[end], &c1x,
                                      &c1y, &c2x, &c2y) == 0;
        } else {
            float d = 0.0f;
            fit_cubic_conic(fit_mode, m, px, py, tx[start], ty[start], tx[end], ty[end], &c1x,
                            &c1y, &c2x, &c2y, tolerance, scale, &d, stored);
            if (d > tolerance && fit_mode == 1) {
                fit_mode = 0;
                fit_cubic_conic(fit_mode, m, px, py, tx[start], ty[start], tx[end], ty[end],
                                &c1x, &c1y, &c2x, &c2y, tolerance, scale, &d, stored);
            }
            // A deviation within the tolerance means stored has been written.
            if (d > tolerance)
                accept = false;
            else
                controls = d >= 0.0f;
            if (accept && !stored_section_within(m, px, py, controls, stored, scale, tolerance))
                accept = false;
        }
        if (!accept) {
            ++parts;
            int new_end = start + static_cast<int>((n - start) / static_cast<float>(parts) + 0.5f);
            if (end < parts)
                new_end = end - 1;
            if (new_end <= start)
                new_end = start + 1;
            end = new_end;
            continue;
        }
        if (controls) {
            append_entry(count, kinds, ox, oy, olabels, 14, c1x * scale, c1y * scale, -1);
            append_entry(count, kinds, ox, oy, olabels, 14, c2x * scale, c2y * scale, -1);
        }
        append_entry(count, kinds, ox, oy, olabels, 15, x[end] * scale, y[end] * scale,
                     labels[end]);
        if (end >= n)
            break;
        start = end;
        end = n;
        parts = 1;
    }
}

// ---------------------------------------------------------------------------------------------
// Quadratic spans

int16_t parabola_fit_deviation(int32_t n, const float* x, const float* y, float cx, float cy,
                               float* maxdev)
{
    *maxdev = 0.0f;
    if (n < 1)
        return 0;
    const float dx = x[n] - x[0], dy = y[n] - y[0];
    const float den = 2.0f * (dx * cy - dy * cx);
    if (!(std::fabs(den) > 0.0f))
        return 0;
    const float ex = dx - 2.0f * cx, ey = dy - 2.0f * cy;
    const float a = ex * ex / den, b = ey * ey / den, c = -(ex * ey) / den;
    for (int32_t j = 0; j < n; ++j) {
        const float u = x[j] - x[0], v = y[j] - y[0];
        const float f = a * v * v + b * u * u + 2.0f * c * u * v + 2.0f * cx * v - 2.0f * cy * u;
        const float g1 = 2.0f * (cy - b * u - c * v), g2 = 2.0f * (a * v + c * u + cx);
        const float g = std::sqrt(g1 * g1 + g2 * g2);
        // A vanishing gradient only occurs off the curve's smooth part; such a point counts as
        // its distance from the start.
        const float dev = g > 0.0f ? std::fabs(f) / g : std::sqrt(u * u + v * v);
        *maxdev = std::max(*maxdev, dev);
    }
    return 1;
}

int span_quadratic_apex(int32_t m, const float* x, const float* y, float tx0, float ty0,
                        float tx1, float ty1, float* cx, float* cy, int16_t* ncontrol)
{
    float ax = 0.0f, ay = 0.0f, sharpness = 0.0f;
    if (chord_tangent_apex(m, x, y, tx0, ty0, tx1, ty1, &ax, &ay, &sharpness) == 0)
        return 0;
    *cx = ax;
    *cy = ay;
    *ncontrol = 1;
    return 1;
}

void tangent_quadratic_fit(int32_t m, const float* x, const float* y, float tx0, float ty0,
                           float tx1, float ty1, float* cx, float* cy, float* w, float* error)
{
    *w = 0.0f;
    *error = 0.0f;
    if (std::fabs(tx0 * ty1 - ty0 * tx1) <= 0.001f)
        return;  // nearly parallel end tangents meet nowhere useful
    float kx = 0.0f, ky = 0.0f, h = 0.0f, dev = 0.0f;
    conic_fit_section(m, x, y, tx0, ty0, tx1, ty1, &kx, &ky, &h, &dev);
    if (!(h > 0.0f) || !(h < 1.0f))
        return;
    *cx = kx;
    *cy = ky;
    *w = h / (1.0f - h);
    *error = dev;
}

int lsq_quadratic_fit(int32_t m, const float* x, const float* y, float* cx, float* cy, float* w,
                      float* error)
{
    float ax = 0.0f, ay = 0.0f, rho = 0.0f, dev = 0.0f;
    if (conic_fit_apex(m, x, y, &ax, &ay, &rho, &dev) == 0)
        return 0;
    // A singular system reports sharpness 0: the caller falls back to the tangent fit.
    if (!(rho > 0.0f) || !(rho < 1.0f))
        return 0;
    *cx = ax;
    *cy = ay;
    *w = rho / (1.0f - rho);
    *error = dev;
    return 1;
}

void refine_span_cubic(int32_t m, const float* x, const float* y, float dx, float dy, float w,
                       float tx0, float ty0, float tx1, float ty1, float tolerance, float* c1x,
                       float* c1y, float* c2x, float* c2y, float* error)
{
    // The cubic of the conic with control vector (dx, dy) and weight w.
    const float s = w / (1.0f + w);
    bezier_control_points(x[0], y[0], dx, dy, s, x[m], y[m], c1x, c1y, c2x, c2y);
    double p[8] = {x[0], *c1x, *c2x, x[m], y[0], *c1y, *c2y, y[m]};
    double fx[kDeviationSteps + 1], fy[kDeviationSteps + 1];
    flatten_cubic(p, fx, fy);
    *error = flattened_deviation(m, x, y, fx, fy);
    if (m < 2 || m + 1 > FIT_BEZIER_MAX_POINTS)
        return;
    // The same end tangents with the two leg lengths fitted to the span's points; the better
    // of the two cubics is kept.
    float chord[FIT_BEZIER_MAX_POINTS];
    for (int32_t k = 0; k < m; ++k)
        chord[k] = std::hypot(x[k + 1] - x[k], y[k + 1] - y[k]);
    float ox[4], oy[4], dev = 0.0f;
    int16_t kinds[4];
    fit_bezier_section(m + 1, x, y, chord, tx0, ty0, tx1, ty1, 1.0f, tolerance, &dev, ox, oy,
                       kinds);
    if (!(dev < FIT_BEZIER_FAILED))
        return;
    p[1] = ox[1];
    p[2] = ox[2];
    p[5] = oy[1];
    p[6] = oy[2];
    flatten_cubic(p, fx, fy);
    const float fitted = flattened_deviation(m, x, y, fx, fy);
    if (fitted < *error) {
        *c1x = ox[1];
        *c1y = oy[1];
        *c2x = ox[2];
        *c2y = oy[2];
        *error = fitted;
    }
}

namespace {

// Largest distance of the points x[1..m-1] from the chord x[0] -> x[m].
float chord_deviation(int32_t m, const float* x, const float* y)
{
    const double dx = x[m] - x[0], dy = y[m] - y[0];
    const double len = std::sqrt(dx * dx + dy * dy);
    double worst = 0.0;
    for (int32_t i = 1; i < m; ++i) {
        const double ux = x[i] - x[0], uy = y[i] - y[0];
        const double d = len > 0.0 ? std::fabs(ux * dy - uy * dx) / len : std::sqrt(ux * ux + uy * uy);
        worst = std::max(worst, d);
    }
    return static_cast<float>(worst);
}

// The shared second half of fit_span_lsq and fit_span_tangent: the quadratic with control
// point (cx, cy) and weight w, fitted with `fit_error`, becomes one control point when the
// parabola through it is close enough, else two cubic control points when they are.
void settle_quadratic_span(int32_t m, const float* x, const float* y, float tx0, float ty0,
                           float tx1, float ty1, float cx, float cy, float w, float fit_error,
                           float* c1x, float* c1y, float* c2x, float* c2y, float tolerance,
                           float* error, int16_t* ncontrol)
{
    if (!(w > 0.0f)) {
        *ncontrol = 0;
        return;
    }
    *error = fit_error;
    if (fit_error > tolerance)
        return;
    float dev = 0.0f;
    if (parabola_fit_deviation(m, x, y, cx - x[0], cy - y[0], &dev) == 0) {
        *ncontrol = 0;
        return;
    }
    *error = dev;
    if (dev <= tolerance) {
        *ncontrol = 1;
        *c1x = cx;
        *c1y = cy;
        return;
    }
    float r1x = 0.0f, r1y = 0.0f, r2x = 0.0f, r2y = 0.0f, rerr = 0.0f;
    refine_span_cubic(m, x, y, cx - x[0], cy - y[0], w, tx0, ty0, tx1, ty1, tolerance, &r1x,
                      &r1y, &r2x, &r2y, &rerr);
    *error = rerr;
    if (rerr <= tolerance) {
        *ncontrol = 2;
        *c1x = r1x;
        *c1y = r1y;
        *c2x = r2x;
        *c2y = r2y;
    }
}

} // namespace

int fit_span_lsq(int32_t m, const float* x, const float* y, float tx0, float ty0, float tx1,
                 float ty1, float* c1x, float* c1y, float* c2x, float* c2y, float tolerance,
                 float* error, int16_t* ncontrol)
{
    float cx = 0.0f, cy = 0.0f, w = 0.0f, e = 0.0f;
    const int fitted = lsq_quadratic_fit(m, x, y, &cx, &cy, &w, &e);
    if (fitted == 0)
        return 0;
    settle_quadratic_span(m, x, y, tx0, ty0, tx1, ty1, cx, cy, w, e, c1x, c1y, c2x, c2y,
                          tolerance, error, ncontrol);
    return fitted;
}

void fit_span_tangent(int32_t m, const float* x, const float* y, float tx0, float ty0, float tx1,
                      float ty1, float* c1x, float* c1y, float* c2x, float* c2y, float tolerance,
                      float* error, int16_t* ncontrol)
{
    float cx = 0.0f, cy = 0.0f, w = 0.0f, e = 0.0f;
    tangent_quadratic_fit(m, x, y, tx0, ty0, tx1, ty1, &cx, &cy, &w, &e);
    settle_quadratic_span(m, x, y, tx0, ty0, tx1, ty1, cx, cy, w, e, c1x, c1y, c2x, c2y,
                          tolerance, error, ncontrol);
}

void fit_quadratic_run(int32_t n, float scale, float tolerance, const float* x, const float* y,
                       const float* tx, const float* ty, const int32_t* labels, int32_t* count,
                       int16_t* kinds, float* ox, float* oy, int32_t* olabels, int32_t mode,
                       int16_t flag)
{
    *count = 0;
    if (n < 1)
        return;
    int start = 0, end = n, parts = 1;
    // As in fit_cubic_run: the shortened end never grows, a span of one interval is always
    // accepted, and every accepted span moves the start up.
    while (true) {
        const int m = end - start;
        const float* px = x + start;
        const float* py = y + start;
        const float t0x = tx[start], t0y = ty[start], t1x = tx[end], t1y = ty[end];
        int16_t ncontrol = 0;
        float c1x = 0.0f, c1y = 0.0f, c2x = 0.0f, c2y = 0.0f;
        const bool apex = span_quadratic_apex(m, px, py, t0x, t0y, t1x, t1y, &c1x, &c1y,
                                              &ncontrol) != 0;
        float error = 0.0f;
        if (apex)
            parabola_fit_deviation(m, px, py, c1x - px[0], c1y - py[0], &error);
        else
            error = chord_deviation(m, px, py);
        if (error > tolerance) {
            const bool lsq_first = mode == 1 || (mode == 2 && flag == 0);
            bool fitted = false;
            if (lsq_first)
                fitted = fit_span_lsq(m, px, py, t0x, t0y, t1x, t1y, &c1x, &c1y, &c2x, &c2y,
                                      tolerance, &error, &ncontrol) != 0;
            if (!fitted)
                fit_span_tangent(m, px, py, t0x, t0y, t1x, t1y, &c1x, &c1y, &c2x, &c2y,
                                 tolerance, &error, &ncontrol);
        }
        // A span still off the points is shortened, whatever its control points: a straight
        // or apex-less span is never accepted beyond the tolerance (one interval always is).
        if (error > tolerance && m > 1) {
            ++parts;
            int new_end = start + static_cast<int>((n - start) / static_cast<float>(parts) + 0.5f);
            if (end < parts)
                new_end = end - 1;
            if (new_end <= start)
                new_end = start + 1;
            end = new_end;
            continue;
        }
        if (ncontrol > 0) {
            append_entry(count, kinds, ox, oy, olabels, 14, c1x * scale, c1y * scale, -1);
            if (ncontrol == 2)
                append_entry(count, kinds, ox, oy, olabels, 14, c2x * scale, c2y * scale, -1);
        }
        append_entry(count, kinds, ox, oy, olabels, 15, x[end] * scale, y[end] * scale,
                     labels[end]);
        if (end >= n)
            break;
        start = end;
        end = n;
        parts = 1;
    }
}
