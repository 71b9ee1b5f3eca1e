/*
 * Walks along a chain of knots and estimates tangents on it. walk_polyline finds the point at a
 * given straight-line distance from a start: it skips knots by summed step lengths, then cuts a
 * segment with a circle. knot_tangent_line samples the chain through repeated walks, fits a
 * parabola to the samples and turns its tangent into a directed line. Both read the single
 * walk_state: the walk takes its first two knots when they are set, and the tangent estimate needs
 * ve_width and ve_depth set beforehand.
 */
#include "outline/geometry/knot_polyline.h"

#include <cmath>
#include <utility>

#include "outline/geometry/parabola_fit.h"

namespace {

KnotWalkState walk_state;

// Integer knot coordinates become double at the call, so the differences and squares cannot
// overflow int32_t.
double dist2(double ax, double ay, double bx, double by)
{
    return (ax - bx) * (ax - bx) + (ay - by) * (ay - by);
}

// The point of a position: offset before its knot along the step arriving there.
void position_point(const VeKnotPos& p, double* px, double* py)
{
    *px = p.knot->x - p.offset * std::cos(p.knot->angle);
    *py = p.knot->y - p.offset * std::sin(p.knot->angle);
}

} // namespace

KnotWalkState& knot_walk_state() { return walk_state; }

// After a reset ve_width is 0, so any step counts as long and knot_tangent_line answers kinds 1
// and 2 with the line of a single step.
void knot_walk_state_reset() { walk_state = KnotWalkState{}; }

int walk_polyline(int16_t mode, VeKnotPos limit, VeKnotPos position, double x, double y,
                  double distance, VeKnotPos* new_position, double* new_x, double* new_y,
                  double* reached)
{
    *reached = 1.0;
    const bool backward = distance <= 0.0;
    const double d = std::fabs(distance);
    VeKnot* p = position.knot;
    const double off = position.offset;
    // Staying in place still reports reached as 1.0, so a caller that repeats walks until reached
    // differs from 1.0 needs a bound of its own.
    if (d == 0.0 || p == nullptr || limit.knot == nullptr) {
        *new_position = position;
        *new_x = x;
        *new_y = y;
        return 0;
    }
    // Knots are addressed by their index in the polyline's array, which starts at knot_first
    // (or at the earliest knot given when no polyline is loaded).
    VeKnot* base = walk_state.knot_first;
    if (base == nullptr || base > p || base > limit.knot)
        base = p < limit.knot ? p : limit.knot;
    auto at = [base](long i) { return base + i; };
    long ip = p - base;
    const long ilim = limit.knot - base;
    const long isecond = walk_state.knot_second ? walk_state.knot_second - base : 1;
    // The knot with index 0 has no predecessor to read and stands in for it.
    auto before = [&](long i) { return i > 0 ? i - 1 : 0; };

    double acc = 0.0;
    if (backward) {
        if (mode == 0) {
            // What is left of the current step, back to the previous knot. With length 5, off 1
            // and d 2, acc is 4: the target is halfway to that knot, at offset 3.
            acc = at(ip)->length - off;
            if (acc > d) {
                const VeKnot* q = at(before(ip));
                *new_position = VeKnotPos{at(ip), off + d};
                *new_x = x + (q->x - x) * d / acc;
                *new_y = y + (q->y - y) * d / acc;
                return 0;
            }
        } else {
            const VeKnot* q = at(before(ip));
            acc = std::sqrt(dist2(q->x, q->y, x, y));
        }
        // acc is the path length from the start to the knot before ip. A straight distance cannot
        // exceed the path length, so knots passed while acc < d are still inside the circle and
        // need no distance test.
        while (ip - 1 > ilim && ip > 0 && acc < d) {
            acc += at(ip - 1)->length;
            --ip;
        }
    } else {
        double m = 0.0;
        if (mode == 0) {
            m = off;
            // Standing on a knot, the walk uses the next step. If that step leads to the limit its
            // length is not counted, because the limit may lie before its knot; the circle test
            // below handles it.
            if (m < 1e-7 && ip < ilim) {
                ++ip;
                m = ip == ilim ? 0.0 : at(ip)->length;
            }
            if (m > d) {
                const VeKnot* q = at(ip);
                *new_position = VeKnotPos{at(ip), m - d};
                *new_x = x + (q->x - x) * d / m;
                *new_y = y + (q->y - y) * d / m;
                return 0;
            }
        } else {
            m = std::sqrt(dist2(at(ip)->x, at(ip)->y, x, y));
        }
        acc = m;
        while (ip + 1 < ilim && acc < d) {
            acc += at(ip + 1)->length;
            ++ip;
        }
    }

    // The segment P -> Q in the walking direction.
    double px, py, qx, qy;
    if (backward) {
        px = at(ip)->x;
        py = at(ip)->y;
        qx = at(before(ip))->x;
        qy = at(before(ip))->y;
    } else if (mode == 1 && ip == 0) {
        // No step arrives at index 0, so the first segment is the step to knot 1.
        px = at(0)->x;
        py = at(0)->y;
        ip = 1;
        qx = at(ip)->x;
        qy = at(ip)->y;
    } else {
        px = at(before(ip))->x;
        py = at(before(ip))->y;
        qx = at(ip)->x;
        qy = at(ip)->y;
    }
    const double r2 = d * d;
    // Moves on until Q is on or outside the circle of radius d around (x, y). Walking back stops
    // at the second knot, whose arriving step is the first of the polyline.
    while (dist2(qx, qy, x, y) < r2) {
        if (backward ? !(ip > ilim && ip > isecond) : !(ip < ilim))
            break;
        px = qx;
        py = qy;
        if (backward) {
            --ip;
            if (ip == ilim) {
                position_point(limit, &qx, &qy);
            } else {
                qx = at(before(ip))->x;
                qy = at(before(ip))->y;
            }
        } else {
            ++ip;
            if (ip == ilim) {
                position_point(limit, &qx, &qy);
            } else {
                qx = at(ip)->x;
                qy = at(ip)->y;
            }
        }
    }
    const double q2 = dist2(qx, qy, x, y);
    // If Q is still inside the circle, the walk ran out, and reached becomes the ratio of the
    // distances: 0.4 for a Q 4 away with d = 10.
    if (q2 >= r2) {
        double t;
        if (dist2(px, py, x, y) < 1e-7) {
            t = std::sqrt(r2 / q2);
        } else {
            const double sx = qx - px, sy = qy - py, ex = px - x, ey = py - y;
            const double C = sx * sx + sy * sy;
            const double D = ex * sy - sx * ey;
            const double F = sx * ex + sy * ey;
            // Solves |P + t*(Q - P) - (x, y)| = d for t, with D giving the discriminant without a
            // difference of large squares; fmax absorbs a negative rounding error. For start (0,
            // 0), d = 5, P = (0, 3), Q = (10, 3): C = 100, D = -30, F = 0, R = 40, so t1 = 0.4 and
            // the point is (4, 3).
            const double R = std::sqrt(std::fmax(0.0, r2 * C - D * D));
            t = 0.0;
            if (C > 0.0) {
                // The larger root comes first, as it is where the segment leaves the circle.
                const double t1 = (R - F) / C, t2 = (-F - R) / C;
                if (t1 >= 0.0 && t1 <= 1.0)
                    t = t1;
                else if (t2 >= 0.0 && t2 <= 1.0)
                    t = t2;
            }
        }
        *new_x = px + t * (qx - px);
        *new_y = py + t * (qy - py);
        // Offsets count back from knot ip, which is P when walking backward but Q when walking
        // forward.
        const double len = at(ip)->length;
        *new_position = VeKnotPos{at(ip), backward ? len * t : (1.0 - t) * len};
        return 0;
    }
    *new_x = qx;
    *new_y = qy;
    *new_position = limit;
    *reached = std::sqrt(q2 / r2);
    return 0;
}

namespace {

// The line through (x1, y1) and (x2, y2), directed from the first point.
void line_through(double x1, double y1, double x2, double y2, int16_t* code, double line[2])
{
    // Equal points also land here and get code 2.
    if (std::fabs(x2 - x1) < 1e-7) {
        *code = y1 > y2 ? -2 : 2;
        line[0] = x1;
        line[1] = 0.0;
        return;
    }
    *code = x1 > x2 ? -1 : 1;
    const double m = (y2 - y1) / (x2 - x1);
    line[0] = y1 - m * x1;
    line[1] = m;
}

// The line of the step arriving at knot k.
void step_line(const VeKnot* k, int16_t* code, double line[2], double* error)
{
    const VeKnot* p = k - 1;
    line_through(p->x, p->y, k->x, k->y, code, line);
    *error = 0.0;
}

// The start plus six steps; this belongs with the divisor 6.0 of the step length in
// knot_tangent_line.
constexpr int kMaxSamples = 7;
// Halving a length below one unit takes at most this many rounds for any
// finite length.
constexpr int kMaxRounds = 1100;

} // namespace

int knot_tangent_line(const VeKnot* a, const VeKnot* b, double length, int16_t kind,
                      int16_t* code, double line[2], double* error)
{
    const KnotWalkState& st = walk_state;
    if (kind == 1 && b->length >= st.ve_width) {
        step_line(b, code, line, error);
        return 0;
    }
    if ((kind == 2 && a->length >= st.ve_width) || a == b) {
        step_line(a, code, line, error);
        return 0;
    }
    // With length 100 and ve_width 4, L starts at 16 and can be tried at 16, 8, 4, 2 and 1. A
    // length of zero or less skips the fit and ends in the single-step fallback.
    double L = std::fmin(length, 4.0 * st.ve_width);
    const double tol = st.ve_depth;

    bool have_fit = false;
    double fx1 = 0, fy1 = 0, fx2 = 0, fy2 = 0, ferr = 0;
    // One round of sampling with the length L: false when no fit could be
    // made; else the fit's tangent is kept and accepted tells whether it is
    // within the tolerance.
    auto fit_round = [&](double L, bool* accepted) {
        double sx[kMaxSamples], sy[kMaxSamples];
        VeKnotPos pos, limit;
        double step;
        // The const_casts only satisfy VeKnotPos; walk_polyline does not write to knots. Kind 1
        // starts at b, other kinds at a - 1, the start of the step arriving at a.
        if (kind == 1) {
            pos = VeKnotPos{const_cast<VeKnot*>(b), 0.0};
            limit = VeKnotPos{const_cast<VeKnot*>(a - 1), 0.0};
            step = -L / 6.0;
        } else {
            pos = VeKnotPos{const_cast<VeKnot*>(a - 1), 0.0};
            limit = VeKnotPos{const_cast<VeKnot*>(b), 0.0};
            step = L / 6.0;
        }
        sx[0] = pos.knot->x;
        sy[0] = pos.knot->y;
        int n = 1;
        while (n < kMaxSamples) {
            VeKnotPos next{};
            double nx = 0, ny = 0, reached = 0;
            walk_polyline(0, limit, pos, sx[n - 1], sy[n - 1], step, &next, &nx, &ny, &reached);
            sx[n] = nx;
            sy[n] = ny;
            ++n;
            pos = next;
            if (reached != 1.0)
                break;
        }
        // A last sample equal to the first would give a chord without direction, so it is dropped.
        if (n > 1 && sx[n - 1] == sx[0] && sy[n - 1] == sy[0])
            --n;

        // The frame of the chord from the first to the last sample.
        const double cx = sx[n - 1] - sx[0], cy = sy[n - 1] - sy[0];
        const double chord = std::hypot(cx, cy);
        if (!(chord > 1e-12))
            return false;
        // u runs along the chord and v across it, so v can be fitted as a function of u even where
        // the polyline is vertical.
        const double c = cx / chord, s = cy / chord;
        double u[kMaxSamples], v[kMaxSamples];
        for (int i = 0; i < n; ++i) {
            u[i] = c * (sx[i] - sx[0]) + s * (sy[i] - sy[0]);
            v[i] = c * (sy[i] - sy[0]) - s * (sx[i] - sx[0]);
        }
        double u0 = 0, variance = 0, k[3] = {0, 0, 0};
        int16_t changes = 0, turns = 0;
        if (parabola_fit(u, v, &u0, static_cast<int16_t>(n), &variance, k, &changes, &turns) != 0)
            return false;
        // The tangent of the parabola at the first sample (u = 0), and its
        // point at u = u0 (u = 1 when the mean is 0).
        const double h = -u0;
        const double vs = k[0] + k[1] * h + k[2] * h * h;
        const double g = 2.0 * k[2] * h + k[1];
        double ua = 0.0, va = vs;
        double ub = std::fabs(u0) > 1e-7 ? u0 : 1.0, vb = vs + g * ub;
        // Ordering by u directs the line along the chord, that is in the sampling direction, even
        // for a negative u0.
        if (ub < ua) {
            std::swap(ua, ub);
            std::swap(va, vb);
        }
        fx1 = ua * c - va * s + sx[0];
        fy1 = va * c + ua * s + sy[0];
        fx2 = ub * c - vb * s + sx[0];
        fy2 = vb * c + ub * s + sy[0];
        ferr = variance;
        *accepted = variance <= tol && std::fabs(vs) <= tol;
        return true;
    };
    // L is halved until a fit is accepted; below one unit the last fit stands.
    for (int round = 0; round < kMaxRounds && L > 0.0; ++round) {
        bool accepted = false;
        if (fit_round(L, &accepted)) {
            have_fit = true;
            if (accepted)
                break;
        }
        if (L * 0.5 < 1.0)
            break;
        L *= 0.5;
    }
    if (!have_fit) {
        step_line(kind == 1 ? b : a, code, line, error);
        return 1;
    }
    line_through(fx1, fy1, fx2, fy2, code, line);
    *error = ferr;
    // Kind 1 sampled against the direction of travel, so only the sign of the code is turned; the
    // line itself is the same. The step_line results need no such turn.
    if (kind == 1)
        *code = static_cast<int16_t>(-*code);
    return 0;
}
