// Section primitives that follow a section along its parameter: total turn,
// length, the parameter at a tangent direction, and the tangent directions at
// an outline point.
#include "outline/geometry/section_primitives.h"

#include <cmath>

#include "outline/geometry/bezier_primitives.h"
#include "outline/geometry/curve_measures.h"
#include "outline/geometry/point_navigation.h"
#include "outline/geometry/angle_tangent_conic.h"

int bezier_total_turn(const float* x, const float* y, int i, float* turn)
{
    *turn = 0.0f;
    const int p = i - 1;  // element of P0
    const bool first_leg = (x[p + 1] != x[p] || y[p + 1] != y[p]) ||
                           (x[p + 2] != x[p] || y[p + 2] != y[p]);
    const bool last_leg = (x[p + 3] != x[p + 2] || y[p + 3] != y[p + 2]) ||
                          (x[p + 3] != x[p + 1] || y[p + 3] != y[p + 1]);
    if (!first_leg || !last_leg)
        return 0;
    float previous = 0.0f;
    bezier_tangent_angle(x, y, i, 0.0f, &previous);
    float sum = 0.0f;
    for (int k = 1; k <= 100; ++k) {
        float a = 0.0f;
        bezier_tangent_angle(x, y, i, static_cast<float>(k) / 100.0f, &a);
        sum += angle_diff_f(a, previous);
        previous = a;
    }
    *turn = sum;
    return 0;
}

int bezier_length(const float* x, const float* y, float* length)
{
    float px = x[0], py = y[0];
    float sum = 0.0f;
    for (int k = 1; k <= 100; ++k) {
        float qx = 0.0f, qy = 0.0f;
        bezier_point(x, y, 1, static_cast<float>(k) / 100.0f, &qx, &qy);
        const float dx = qx - px, dy = qy - py;
        sum += static_cast<float>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
        px = qx;
        py = qy;
    }
    *length = sum;
    return 0;
}

int bezier_find_angle_t(const float* x, const float* y, int i, float* t, float t_low,
                        float t_high, float turn, float target)
{
    const float sign = turn < 0.0f ? -1.0f : 1.0f;
    float lo = t_low, hi = t_high;
    float mid = 0.5f * (lo + hi);
    for (int evaluations = 0; evaluations < 1000; ++evaluations) {
        mid = 0.5f * (lo + hi);
        float a = 0.0f;
        bezier_tangent_angle(x, y, i, mid, &a);
        const float d = angle_diff_f(a, target);
        if (std::fabs(d) < 0.005f)
            break;
        if (d * sign < 0.0f)
            lo = mid;
        else
            hi = mid;
    }
    *t = mid;
    return 0;
}

namespace {

// Copies the four points of the section that starts at index s of the closed
// contour first..last, stepping with the contour's wrap-around.
void gather_section(const float* x, const float* y, int s, int first, int last, float* sx,
                    float* sy)
{
    int k = s;
    for (int m = 0; m < 4; ++m) {
        sx[m] = x[k];
        sy[m] = y[k];
        k = nextind(first, last, 1, k);
    }
}

}  // namespace

float point_tangent_angles(const int16_t* kinds, const float* x, const float* y, int i,
                           float* angle_in, float* angle_out, int first, int last)
{
    const int prev = nextind(first, last, -1, i);
    const int next = nextind(first, last, 1, i);
    float sx[4], sy[4];
    float leg1, leg2, ss, sc, sa, es, ec, ea;

    if (kinds[prev] == 14) {
        // The section ending at i starts three points back.
        int s = nextind(first, last, -1, nextind(first, last, -1, prev));
        if (s == last)
            s = first;
        gather_section(x, y, s, first, last, sx, sy);
        bezier_legs(sx, sy, &leg1, &leg2, &ss, &sc, &sa, &es, &ec, &ea);
        *angle_in = ea;
    } else {
        *angle_in = std::atan2(y[i] - y[prev], x[i] - x[prev]);
    }

    if (kinds[next] == 14) {
        gather_section(x, y, i == last ? first : i, first, last, sx, sy);
        bezier_legs(sx, sy, &leg1, &leg2, &ss, &sc, &sa, &es, &ec, &ea);
        *angle_out = sa;
    } else {
        *angle_out = std::atan2(y[next] - y[i], x[next] - x[i]);
    }
    return angle_diff(*angle_out, *angle_in);
}

