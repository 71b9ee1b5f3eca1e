#include "outline/geometry/knot_polyline.h"

#include <cmath>

namespace {

KnotWalkState walk_state;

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
    auto before = [&](long i) { return i > 0 ? i - 1 : 0; };

    double acc = 0.0;
    if (backward) {
        if (mode == 0) {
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
        while (ip - 1 > ilim && ip > 0 && acc < d) {
            acc += at(ip - 1)->length;
            --ip;
        }
    } else {
        double m = 0.0;
        if (mode == 0) {
            m = off;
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
    if (q2 >= r2) {
        double t;
        if (dist2(px, py, x, y) < 1e-7) {
            t = std::sqrt(r2 / q2);
        } else {
            const double sx = qx - px, sy = qy - py, ex = px - x, ey = py - y;
            const double C = sx * sx + sy * sy;
            const double D = ex * sy - sx * ey;
            const double F = sx * ex + sy * ey;
            const double R = std::sqrt(std::fmax(0.0, r2 * C - D * D));
            t = 0.0;
            if (C > 0.0) {
                const double t1 = (R - F) / C, t2 = (-F - R) / C;
                if (t1 >= 0.0 && t1 <= 1.0)
                    t = t1;
                else if (t2 >= 0.0 && t2 <= 1.0)
                    t = t2;
            }
        }
        *new_x = px + t * (qx - px);
        *new_y = py + t * (qy - py);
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
