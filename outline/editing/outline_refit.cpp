// Outline simplification by local refitting.
#include "outline/editing/outline_refit.h"

#include "outline/editing/editing_internal.h"
#include "outline/fitting/fitting.h"
#include "outline/geometry/geometry.h"

#include <cmath>

using editing_detail::Work;

namespace {

// Replaces a run of cubic sections around a picked position by a newly fitted curve.
// refit_outline_at finds the nearest section, grows the run from b back and e forward, samples it,
// and lets the chosen method fill a Fit whose inner points are then spliced into the outline. The
// run's end points keep their coordinates and labels, so the neighbouring sections still join.
// Failures that return 17 are detected before the outline arrays are written, which keeps them
// unchanged; new checks belong ahead of the splice too.
constexpr float kPi = 3.14159f;
constexpr float kMaxStraight = 50.0f;

// Points 0 and count - 1 stand for the run's ends and are not copied back, so their kinds do not
// reach the outline.
struct Fit {
    int count = 0;
    int16_t kinds[REFIT_MAX_FIT_POINTS];
    float x[REFIT_MAX_FIT_POINTS];
    float y[REFIT_MAX_FIT_POINTS];
};

// One section Pb, c1, c2, Pe.
void one_section(Fit* fit, float bx, float by, float c1x, float c1y, float c2x, float c2y,
                 float ex, float ey)
{
    const int16_t k[4] = {13, 14, 14, 13};
    const float xs[4] = {bx, c1x, c2x, ex}, ys[4] = {by, c1y, c2y, ey};
    for (int i = 0; i < 4; ++i) {
        fit->kinds[i] = k[i];
        fit->x[i] = xs[i];
        fit->y[i] = ys[i];
    }
    fit->count = 4;
}

// Control points at one and two thirds make a cubic that is a straight line: from 0 to 9 they lie
// at 3 and 6.
void thirds(float ax, float ay, float bx, float by, float* c1x, float* c1y, float* c2x,
            float* c2y)
{
    *c1x = ax + (bx - ax) / 3.0f;
    *c1y = ay + (by - ay) / 3.0f;
    *c2x = ax + 2.0f * (bx - ax) / 3.0f;
    *c2y = ay + 2.0f * (by - ay) / 3.0f;
}

}  // namespace

int bezier_section_adjust(const float* x, const float* y, float* c1x, float* c1y, float* c2x,
                          float* c2y)
{
    return 0;
}

// Passes n - 1 because the conic fitter counts intervals, not samples. The result is taken only
// for h strictly between 0 and 1 and a deviation below 99; the negated comparison also turns away
// a NaN. On failure qx and qy stay unwritten, so callers must look at status first.
void single_bezier_fit(int n, const float* x, const float* y, float t0x, float t0y, float t1x,
                       float t1y, float* qx, float* qy, float* status)
{
    *status = 99.0f;
    if (n < 2)
        return;
    float cx = 0.0f, cy = 0.0f, h = 0.0f, deviation = 99.0f;
    conic_fit_section(n - 1, x, y, t0x, t0y, t1x, t1y, &cx, &cy, &h, &deviation);
    if (h <= 0.0f || h >= 1.0f || !(deviation < 99.0f))
        return;
    *qx = cx;
    *qy = cy;
    *status = 0.0f;
}

int refit_outline_at(const SimplifyParam* param, int format, int method, int* n,
                     int16_t* labels, float* x, float* y, int capacity, const int16_t* khead,
                     int khead_cap, float px, float py)
{
    if (format != 1 && format != 2 && format != 4)
        return 1;
    if (method < 0 || method > 4)
        return 1;
    // Only cubic outlines are simplified; the other forms stay as they are.
    if (format == 4 || format == 1)
        return 0;
    float t = 0.0f;
    int k = -1, flag = 1;
    nearest_outline_position_be(*n, labels, x, y, px, py, &t, &k, &flag);
    if (flag != 0 || k < 0)
        return 0;
    int f, l, c;
    if (find_point_contour(k, khead, &f, &l, &c) != 0 || l - f < 3)
        return 0;
    auto next = [&](int i) { return nextind(f, l, 1, i); };
    auto prev = [&](int i) { return nextind(f, l, -1, i); };
    // The nearest section must be a curve whose points k .. k + 3 are stored in sequence, since
    // its chord is read from x[k + 3] directly.
    const int after_k = next(k);
    if (labels[after_k] != 14 || k + 3 > l)
        return 0;
    float d0l, d0x, d0y;
    unit_vector_2(x[k], y[k], x[k + 3], y[k + 3], &d0l, &d0x, &d0y);
    // Degrees to radians, to match the joins' turn angles: 30 becomes about 0.5236.
    const float max_turn = param->max_angle / 180.0f * kPi;
    auto on_curve = [&](int i) { return labels[i] != 14; };
    // Each axis is tested by itself, which is stricter than a dot product: against the chord
    // direction (0.6, 0.8), a piece along (0.99, -0.1) is refused because y reverses. An axis on
    // which the chord does not move refuses nothing.
    auto against = [&](float ux, float uy) { return ux * d0x < 0.0f || uy * d0y < 0.0f; };
    auto turn_at = [&](int i) {
        float ain, aout;
        return point_tangent_angles(labels, x, y, i, &ain, &aout, f, l);
    };
    auto extreme = [&](int i) {
        return !param->allow_extremes && extreme_point_kind(labels, x, y, i, f, l) != 0;
    };
    // Caps both walks at the contour's number of points, so a contour where no stop condition
    // holds cannot loop for ever.
    const int bound = l - f + 1;

    // Backward over the run.
    int b = after_k;
    bool stopped_at_last = false;
    for (int guard = 0; guard < bound; ++guard) {
        b = prev(b);
        if (b == l) {
            stopped_at_last = true;
            break;
        }
        const int bb = prev(b);
        float ul, ux, uy;
        unit_vector_2(x[bb], y[bb], x[b], y[b], &ul, &ux, &uy);
        if (on_curve(b) && on_curve(bb) && (ul > kMaxStraight || against(ux, uy)))
            break;
        if (on_curve(b) && extreme(b))
            break;
        if (on_curve(b) && std::fabs(turn_at(b)) > max_turn)
            break;
        if (on_curve(b) && !on_curve(bb)) {
            // bb is the section's second control point, so two more steps back reach its start and
            // the whole chord is tested.
            const int s = prev(prev(bb));
            unit_vector_2(x[s], y[s], x[b], y[b], &ul, &ux, &uy);
            if (against(ux, uy))
                break;
        }
    }
    // Landing on l means the walk has wrapped to the closing point; f takes its place so that the
    // run remains an ascending index range b .. e.
    if (stopped_at_last)
        b = f;

    // Forward over the run.
    int e = after_k;
    for (int guard = 0; guard < bound; ++guard) {
        e = next(e);
        if (e == l)
            break;
        const int ee = next(e);
        float ul, ux, uy;
        unit_vector_2(x[e], y[e], x[ee], y[ee], &ul, &ux, &uy);
        if (on_curve(e) && on_curve(ee) && (ul > kMaxStraight || against(ux, uy)))
            break;
        if (on_curve(e) && extreme(e))
            break;
        if (on_curve(e)) {
            const float turn = std::fabs(turn_at(e));
            if (turn > max_turn)
                break;
        }
        if (on_curve(e) && !on_curve(ee)) {
            const int s = next(next(ee));
            unit_vector_2(x[e], y[e], x[s], y[s], &ul, &ux, &uy);
            if (against(ux, uy))
                break;
        }
    }
    if (e <= b)
        return 0;

    // Samples along the run.
    float chord, cux, cuy;
    unit_vector_2(x[b], y[b], x[e], y[e], &chord, &cux, &cuy);
    // About twenty steps for a run as long as its chord, more for a bent one: a chord of 200 gives
    // a step of 10. Coinciding ends give step 0, which returns 17 below.
    const float step = chord / 20.0f;
    Work<int16_t> sk(REFIT_MAX_SAMPLES);
    Work<float> sx(REFIT_MAX_SAMPLES), sy(REFIT_MAX_SAMPLES), su(REFIT_MAX_SAMPLES),
        sv(REFIT_MAX_SAMPLES), sl(REFIT_MAX_SAMPLES);
    if (!sk || !sx || !sy || !su || !sv || !sl)
        return 17;
    int ns = 0;
    if (!(step > 0.0f) ||
        zwischenpunkte_be(labels, x, y, b, e, sk.get(), sx.get(), sy.get(), &ns,
                          REFIT_MAX_SAMPLES, step) != 0 ||
        ns < 2)
        return 17;
    for (int i = 0; i + 1 < ns; ++i)
        unit_vector_2(sx.get()[i], sy.get()[i], sx.get()[i + 1], sy.get()[i + 1], &sl.get()[i],
                      &su.get()[i], &sv.get()[i]);
    // The last sample has no successor, so it first borrows the previous direction; its length
    // stays 0.
    su.get()[ns - 1] = su.get()[ns - 2];
    sv.get()[ns - 1] = sv.get()[ns - 2];
    sl.get()[ns - 1] = 0.0f;
    float ain, aout;
    const float turn_b = point_tangent_angles(labels, x, y, b, &ain, &aout, f, l);
    // The end directions come from the outline's own tangents, leaving b and arriving at e, rather
    // than from sample chords. aout must be used before the next call overwrites it.
    su.get()[0] = std::cos(aout);
    sv.get()[0] = std::sin(aout);
    const float turn_e = point_tangent_angles(labels, x, y, e, &ain, &aout, f, l);
    su.get()[ns - 1] = std::cos(ain);
    sv.get()[ns - 1] = std::sin(ain);

    Fit fit;
    const float* X = sx.get();
    const float* Y = sy.get();
    switch (method) {
    case 0: {
        // The flag is 0 only when both ends turn more than the limit; with mode 2 the fitter then
        // starts in fit mode 1, otherwise in 0.
        const int16_t smooth =
            std::fabs(turn_b) > max_turn && std::fabs(turn_e) > max_turn ? 0 : 1;
        // The fitter adds at most three entries per span and has at most ns - 1 spans, writing
        // from index 1, so its highest index is 3 * ns - 3.
        const long long room = 3LL * ns + 1;
        Work<int16_t> ok(room);
        Work<float> ox(room), oy(room);
        Work<int32_t> il(ns), ol(room);
        if (!ok || !ox || !oy || !il || !ol)
            return 17;
        int32_t count = 0;
        // This overload takes the last sample's index; the one used by method 1 takes the number
        // of samples.
        fit_cubic_run(ns - 1, 1.0f, param->tolerance, X, Y, su.get(), sv.get(), il.get(), &count,
                      ok.get(), ox.get(), oy.get(), ol.get(), 2, smooth);
        // The fitter does not return the start point, so one more place is needed for it at index
        // 0.
        if (count + 1 > REFIT_MAX_FIT_POINTS)
            return 17;
        fit.kinds[0] = 13;
        fit.x[0] = x[b];
        fit.y[0] = y[b];
        for (int i = 1; i <= count; ++i) {
            fit.kinds[i] = ok.get()[i];
            fit.x[i] = ox.get()[i];
            fit.y[i] = oy.get()[i];
        }
        fit.count = count + 1;
        break;
    }
    case 1: {
        int count = 0;
        if (fit_cubic_run(ns, 1.0f, param->tolerance, X, Y, su.get(), sv.get(), sl.get(), &count,
                          fit.kinds, fit.x, fit.y, REFIT_MAX_FIT_POINTS) != 0)
            return 17;
        fit.count = count;
        break;
    }
    case 2: {
        float far = 0.0f;
        // The middle sample serves when no sample leaves the chord; on equal distances the first
        // one found is kept.
        int m = ns / 2;
        for (int i = 0; i < ns; ++i) {
            float d, ux, uy;
            point_line_distance(X[i], Y[i], X[0], Y[0], X[ns - 1], Y[ns - 1], &d, &ux, &uy);
            if (std::fabs(d) > far) {
                far = std::fabs(d);
                m = i;
            }
        }
        float c1x, c1y, c2x, c2y, qx, qy;
        const float xs[3] = {X[0], X[m], X[ns - 1]}, ys[3] = {Y[0], Y[m], Y[ns - 1]};
        if (parabola_control_point(xs, ys, &qx, &qy) == 0)
            quad_to_cubic_section(X[0], Y[0], qx, qy, X[ns - 1], Y[ns - 1], &c1x, &c1y, &c2x,
                                  &c2y);
        else
            thirds(X[0], Y[0], X[ns - 1], Y[ns - 1], &c1x, &c1y, &c2x, &c2y);
        one_section(&fit, x[b], y[b], c1x, c1y, c2x, c2y, x[e], y[e]);
        break;
    }
    case 3:
        return 0;
    default: {
        float qx = 0.0f, qy = 0.0f, status = 99.0f, c1x, c1y, c2x, c2y;
        single_bezier_fit(ns, X, Y, su.get()[0], sv.get()[0], su.get()[ns - 1], sv.get()[ns - 1],
                          &qx, &qy, &status);
        // The exact comparison works because single_bezier_fit assigns either 99.0f or 0.0f and
        // computes neither.
        if (status != 99.0f)
            quad_to_cubic_section(X[0], Y[0], qx, qy, X[ns - 1], Y[ns - 1], &c1x, &c1y, &c2x,
                                  &c2y);
        else
            thirds(X[0], Y[0], X[ns - 1], Y[ns - 1], &c1x, &c1y, &c2x, &c2y);
        one_section(&fit, x[b], y[b], c1x, c1y, c2x, c2y, x[e], y[e]);
        break;
    }
    }
    if (fit.count < 2)
        return 0;

    for (int i = 0; i + 3 < fit.count; ++i) {
        if (fit.kinds[i] == 14 || fit.kinds[i + 1] != 14 || fit.kinds[i + 2] != 14)
            continue;
        float c1x, c1y, c2x, c2y;
        if (bezier_section_adjust(fit.x + i, fit.y + i, &c1x, &c1y, &c2x, &c2y) == 1) {
            fit.x[i + 1] = c1x;
            fit.y[i + 1] = c1y;
            fit.x[i + 2] = c2x;
            fit.y[i + 2] = c2y;
        }
    }

    // The run's inner points give way to the fit's.
    const int inner = fit.count - 2;
    // With b = 3 and e = 6 there are 2 old inner points; a fit of 7 points has 5, so the tail
    // starting at e moves up by 3.
    const int old_inner = e - b - 1;
    if (inner > old_inner) {
        const int grow = inner - old_inner;
        if (*n + grow > capacity)
            return 17;
        move_points(labels, x, y, e, *n - e, e + grow);
        for (int i = 0; i < inner; ++i) {
            labels[b + 1 + i] = fit.kinds[i + 1];
            x[b + 1 + i] = fit.x[i + 1];
            y[b + 1 + i] = fit.y[i + 1];
        }
        *n += grow;
    } else {
        // All old inner labels are cleared first, so the slots the shorter fit does not refill
        // keep label 0 when compact_points runs.
        for (int i = b + 1; i < e; ++i)
            labels[i] = 0;
        for (int i = 0; i < inner; ++i) {
            labels[b + 1 + i] = fit.kinds[i + 1];
            x[b + 1 + i] = fit.x[i + 1];
            y[b + 1 + i] = fit.y[i + 1];
        }
        compact_points(n, labels, x, y);
    }
    return 0;
}
