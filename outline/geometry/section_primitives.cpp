/*
 * Works on one curve section at a time: fits a cubic to a run of points by least squares, finds
 * the end directions and turning sense of a cubic, and cuts cubics and quadratics in two. The fit
 * alternates between solving for the two leg lengths and moving the points' parameters to their
 * feet on the curve, until a round needs no further step. The fitter alone keeps state, the text
 * of its last failure, which a later success does not clear.
 */
#include "outline/geometry/section_primitives.h"

#include <cmath>
#include <cstring>

#include "util/util.h"
#include "outline/geometry/curve_measures.h"
#include "outline/geometry/intersections.h"
#include "outline/geometry/outline_math.h"
#include "outline/geometry/quadratic_sections.h"
#include "outline/geometry/angle_tangent_conic.h"

namespace {

// State of the single-section fitter: the reason of its last failure.
struct FitState {
    char reason[33];
};

FitState fit_state = {"                                "};

void set_fit_failure(const char* text)
{
    fstr_copy(fit_state.reason, text, 32, static_cast<int>(std::strlen(text)));
    fit_state.reason[32] = '\0';
}

float cross(float ax, float ay, float bx, float by)
{
    return ax * by - ay * bx;
}

}  // namespace

// The pointer refers to the fitter's own buffer, whose text changes in place at the next failure
// or reset; a caller that wants to keep a reason must copy it.
const char* fit_bezier_section_reason()
{
    return fit_state.reason;
}

void fit_bezier_section_reset()
{
    set_fit_failure("");
}

// max_dev is preset to the failure value and replaced only when a round converges, so an early
// return reports failure without further work. Two points have no interior sums and end at the
// determinant test.
int fit_bezier_section(int n, const float* x, const float* y, const float* chord, float tsx,
                       float tsy, float tex, float tey, float scale, float tol, float* max_dev,
                       float* out_x, float* out_y, int16_t* out_kinds)
{
    *max_dev = FIT_BEZIER_FAILED;
    if (n > FIT_BEZIER_MAX_POINTS) {
        set_fit_failure(" tOO MANY POINTS IN bezier");
        return 0;
    }
    if (n < 2) {
        // No interior points: the legs are undetermined.
        set_fit_failure(" dETERMINAT(a) -> 0  IN bezier");
        return 0;
    }
    const int last = n - 1;
    const float x0 = x[0], y0 = y[0], x3 = x[last], y3 = y[last];
    const float dot = tsx * tex + tsy * tey;
    const float tcross = tsx * tey - tsy * tex;

    // Chord-length parameters.
    float T[FIT_BEZIER_MAX_POINTS];
    float newT[FIT_BEZIER_MAX_POINTS];
    T[0] = 0.0f;
    for (int k = 1; k < n; ++k)
        T[k] = T[k - 1] + chord[k - 1];
    const float total = T[last];
    // Written as a negation so that a NaN length is refused along with a zero one.
    if (!(total > 0.0f)) {
        set_fit_failure(" dETERMINAT(a) -> 0  IN bezier");
        return 0;
    }
    for (int k = 0; k < n; ++k)
        T[k] /= total;

    // Projections of the end points on the two tangents.
    const float p0_ts = x0 * tsx + y0 * tsy, p3_ts = x3 * tsx + y3 * tsy;
    const float p0_te = x0 * tex + y0 * tey, p3_te = x3 * tex + y3 * tey;

    for (int round = 0; round < 25; ++round) {
        // Normal equations for the leg lengths a1, a2.
        float g11 = 0.0f, g22 = 0.0f, g12 = 0.0f, r1 = 0.0f, r2 = 0.0f;
        // P1 = P0 + a1 ts and P2 = P3 - a2 te leave only a1 and a2 unknown. The end points are
        // skipped because the curve meets them for any legs. Both equations are divided by 9, the
        // square of the Bernstein factor 3, which leaves the solution unchanged.
        for (int k = 1; k < last; ++k) {
            const float t = T[k], s = 1.0f - t;
            const float s2 = s * s, t2 = t * t;
            const float pk_ts = x[k] * tsx + y[k] * tsy;
            const float pk_te = x[k] * tex + y[k] * tey;
            g11 += s2 * s2 * t2;
            g22 += s2 * t2 * t2;
            g12 += s2 * s * t2 * t;
            r1 += s2 * t * pk_ts / 3.0f - s2 * s2 * t * (s / 3.0f + t) * p0_ts -
                  s2 * t2 * t * (t / 3.0f + s) * p3_ts;
            r2 += s * t2 * pk_te / 3.0f - s2 * s * t2 * (s / 3.0f + t) * p0_te -
                  s * t2 * t2 * (t / 3.0f + s) * p3_te;
        }
        g12 *= dot;
        const float det = g12 * g12 - g11 * g22;
        if (std::fabs(det) < 1e-8f) {
            set_fit_failure(" dETERMINAT(a) -> 0  IN bezier");
            return 0;
        }
        const float a1 = (g12 * r2 - g22 * r1) / det;
        const float a2 = (g11 * r2 - g12 * r1) / det;
        if (a1 < 0.0f || a2 < 0.0f) {
            set_fit_failure(" nEGATIVE LEG IN bezier");
            return 0;
        }
        if (tcross != 0.0f) {
            // Distances to the meeting point of the two tangent lines.
            const float dx = x3 - x0, dy = y3 - y0;
            const float u = cross(dx, dy, tex, tey) / tcross;
            const float v = cross(tsx, tsy, dx, dy) / tcross;
            // The fit is refused only when both legs reach the meeting point. From (0, 0) along
            // (1, 0) to (10, 10) along (0, 1), u and v are both 10, so legs of 12 and 9 pass while
            // 12 and 10 fail.
            if (u >= 0.0f && a1 >= u && v >= 0.0f && a2 >= v) {
                set_fit_failure(" cROSSING LEGS IN bezier");
                return 0;
            }
        }
        const float x1 = x0 + a1 * tsx, y1 = y0 + a1 * tsy;
        const float x2 = x3 - a2 * tex, y2 = y3 - a2 * tey;
        float dev = 0.0f;
        bool converged = true;

        // Move every interior point's parameter to its foot on the curve.
        newT[0] = 0.0f;
        newT[last] = T[last];
        for (int k = 1; k < last; ++k) {
            float t = T[k];
            float prev_step = 0.0f;
            int steps = 0;
            for (;;) {
                float d = 0.0f, e = 0.0f;
                bezier_foot_step(x0, x1, x2, x3, y0, y1, y2, y3, x[k], y[k], t, &d, &e);
                float step = 0.0f;
                // The distance e along the curve becomes a parameter step through the spacing to
                // the neighbour on that side: e = 2 on a chord of 10 with a parameter gap of 0.1
                // gives 0.02. A zero chord gives no step.
                if (e < 0.0f && chord[k - 1] > 0.0f)
                    step = e * (T[k] - T[k - 1]) / chord[k - 1];
                else if (e > 0.0f && chord[k] > 0.0f)
                    step = e * (T[k + 1] - T[k]) / chord[k];
                // A step that turns back on the one before is halved to damp swinging about the
                // foot; clearing prev_step makes the next step the new reference.
                if (prev_step == 0.0f) {
                    prev_step = step;
                } else if ((prev_step < 0.0f) != (step < 0.0f) && step != 0.0f) {
                    step *= 0.5f;
                    prev_step = 0.0f;
                }
                if (steps > 8) {
                    set_fit_failure(" nO CONVERGENCE IN bezier");
                    return 0;
                }
                t += step;
                if (t <= 0.0f || t >= 1.0f) {
                    set_fit_failure(" t OUTSIDE UNIT RANGE IN bezier");
                    return 0;
                }
                dev = std::fmax(dev, std::fabs(d));
                // A step of at most 0.001 or a distance within tol is enough to accept a point, so
                // a converged fit can still report max_dev above tol and the caller has to compare
                // it. Any further step makes another round solve the legs again.
                if (std::fabs(step) > 0.001f && std::fabs(d) > tol) {
                    ++steps;
                    converged = false;
                    continue;
                }
                newT[k] = t;
                break;
            }
        }
        // T keeps the old parameters until here because the steps of later points read their
        // neighbours' spacing from it.
        std::memcpy(T, newT, sizeof(float) * n);

        if (converged) {
            *max_dev = dev;
            out_x[1] = x1 * scale;
            out_y[1] = y1 * scale;
            out_x[2] = x2 * scale;
            out_y[2] = y2 * scale;
            out_x[3] = x3 * scale;
            out_y[3] = y3 * scale;
            out_kinds[1] = 14;
            out_kinds[2] = 14;
            out_kinds[3] = 15;
            return 0;
        }
    }
    set_fit_failure(" nO CONVERGENCE IN bezier");
    return 0;
}

int bezier_legs(const float* x, const float* y, float* leg1, float* leg2, float* start_sin,
                float* start_cos, float* start_angle, float* end_sin, float* end_cos,
                float* end_angle)
{
    float chord = 0.0f, cx = 1.0f, cy = 0.0f;
    unit_vector_2(x[0], y[0], x[3], y[3], &chord, &cx, &cy);
    if (chord == 0.0f) {
        *leg1 = *leg2 = 0.0f;
        *start_sin = *start_cos = *start_angle = 0.0f;
        *end_sin = *end_cos = *end_angle = 0.0f;
        return 1;
    }
    float l1 = 0.0f, u1x = 1.0f, u1y = 0.0f;  // P0 -> P1
    float l2 = 0.0f, u2x = 1.0f, u2y = 0.0f;  // P2 -> P3
    unit_vector_2(x[0], y[0], x[1], y[1], &l1, &u1x, &u1y);
    unit_vector_2(x[2], y[2], x[3], y[3], &l2, &u2x, &u2y);
    *leg1 = l1;
    *leg2 = l2;

    float sx = cx, sy = cy, ex = cx, ey = cy;  // the chord by default
    if (l1 > 0.0f && l2 > 0.0f) {
        sx = u1x;
        sy = u1y;
        ex = u2x;
        ey = u2y;
    } else if (l2 > 0.0f) {
        // With P1 on P0 the start direction comes from P2: for (0, 0), (0, 0), (10, 10), (20, 10)
        // it is 45 degrees, and the end direction is 0.
        float l = 0.0f, ux = 1.0f, uy = 0.0f;  // P0 -> P2
        unit_vector_2(x[0], y[0], x[2], y[2], &l, &ux, &uy);
        if (l > 0.0f) {
            sx = ux;
            sy = uy;
            ex = u2x;
            ey = u2y;
        }
    } else if (l1 > 0.0f) {
        float l = 0.0f, ux = 1.0f, uy = 0.0f;  // P1 -> P3
        unit_vector_2(x[1], y[1], x[3], y[3], &l, &ux, &uy);
        if (l > 0.0f) {
            sx = u1x;
            sy = u1y;
            ex = ux;
            ey = uy;
        }
    }
    *start_sin = sy;
    *start_cos = sx;
    *start_angle = std::atan2(sy, sx);
    *end_sin = ey;
    *end_cos = ex;
    *end_angle = std::atan2(ey, ex);
    return 0;
}

// An S-shaped section whose end directions agree gives 0, as does one with a chord too short for
// bezier_legs, which sets both angles to 0.
int bezier_turn_sign(const float* x, const float* y)
{
    float leg1, leg2, ss, sc, sa, es, ec, ea;
    bezier_legs(x, y, &leg1, &leg2, &ss, &sc, &sa, &es, &ec, &ea);
    const float d = angle_diff(ea, sa);
    if (d > 0.0f)
        return 1;
    if (d < 0.0f)
        return -1;
    return 0;
}

// At t = 0.5 the coordinates 0, 0, 8, 8 give 0, 2, 4, 6, 8. P0 and P3 are not repeated in the
// output; insert_point_be relies on this order.
void bezier_split(const float* x, const float* y, float t, float* out_x, float* out_y)
{
    const float s = 1.0f - t;
    const float* c[2] = {x, y};
    float* o[2] = {out_x, out_y};
    for (int a = 0; a < 2; ++a) {
        const float* p = c[a];
        const float q01 = s * p[0] + t * p[1];
        const float q12 = s * p[1] + t * p[2];
        const float q23 = s * p[2] + t * p[3];
        const float r0 = s * q01 + t * q12;
        const float r1 = s * q12 + t * q23;
        o[a][0] = q01;
        o[a][1] = r0;
        o[a][2] = s * r0 + t * r1;
        o[a][3] = r1;
        o[a][4] = q23;
    }
}

void qbezier_tangent_at(const float* x, const float* y, float t, float* out_x, float* out_y)
{
    float px = 0.0f, py = 0.0f, qx = 0.0f, qy = 0.0f;
    qbezier_point(x[0], y[0], x[1], y[1], x[2], y[2], t, &px, &py);
    // The tangent is approximated by the chord to the point 0.01 further on; at t = 1 that point
    // lies on the curve's extension past P2.
    qbezier_point(x[0], y[0], x[1], y[1], x[2], y[2], t + 0.01f, &qx, &qy);
    float ux = qx - px, uy = qy - py;
    const float len = std::sqrt(ux * ux + uy * uy);
    if (len > 0.0f) {
        ux /= len;
        uy /= len;
    } else {
        ux = 1.0f;
        uy = 0.0f;
    }
    const float tx = px + 1000.0f * ux, ty = py + 1000.0f * uy;
    // Where the tangent meets a control leg the half degenerates (t at an end):
    // that half's control point is then the point at t itself.
    float ix = px, iy = py;
    int status = 0;
    line_intersection_tol(px, py, tx, ty, x[0], y[0], x[1], y[1], 1e-5f, 0.1f, &ix, &iy, &status);
    out_x[0] = status == 0 ? ix : px;
    out_y[0] = status == 0 ? iy : py;
    out_x[1] = px;
    out_y[1] = py;
    ix = px;
    iy = py;
    line_intersection_tol(px, py, tx, ty, x[2], y[2], x[1], y[1], 1e-5f, 0.1f, &ix, &iy, &status);
    out_x[2] = status == 0 ? ix : px;
    out_y[2] = status == 0 ? iy : py;
}

// One correction is enough only up to about three pi: 4 becomes -2.28318, but 10 becomes 3.71682,
// still out of range.
float norm_angle(float a)
{
    if (a + 3.14159f < 0.0f)
        return a + 6.28318f;
    if (a - 3.14159f > 0.0f)
        return a - 6.28318f;
    return a;
}
