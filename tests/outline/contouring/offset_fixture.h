// Point arrays with room to grow and the nine work arrays that the contouring
// routines take, filled point by point, for the contouring tests.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace testing_outline {

struct OffsetArrays {
    int capacity;
    std::vector<int16_t> labels;
    std::vector<float> x, y;
    std::vector<std::vector<float>> w;
    std::vector<int16_t> khead;
    float* work[9];
    int n = 0;

    explicit OffsetArrays(int cap = 2000)
        : capacity(cap), labels(cap), x(cap), y(cap), w(9, std::vector<float>(cap)), khead(1000)
    {
        for (int k = 0; k < 9; ++k)
            work[k] = w[k].data();
    }
    OffsetArrays(const OffsetArrays& o)
        : capacity(o.capacity), labels(o.labels), x(o.x), y(o.y), w(o.w), khead(o.khead), n(o.n)
    {
        for (int k = 0; k < 9; ++k)
            work[k] = w[k].data();
    }
    OffsetArrays& operator=(const OffsetArrays&) = delete;

    void add(int16_t l, double px, double py)
    {
        labels[n] = l;
        x[n] = static_cast<float>(px);
        y[n] = static_cast<float>(py);
        ++n;
    }
    // A rectangle of corners, counter-clockwise (or clockwise for a hole).
    void rect(double x0, double y0, double x1, double y1, bool ccw = true)
    {
        add(12, x0, y0);
        if (ccw) {
            add(13, x1, y0);
            add(13, x1, y1);
            add(13, x0, y1);
        } else {
            add(13, x0, y1);
            add(13, x1, y1);
            add(13, x1, y0);
        }
        add(13, x0, y0);
    }
    // A closed circle of m curve points, counter-clockwise unless ccw is false.
    void circle(double cx, double cy, double r, int m, bool ccw = true)
    {
        const double two_pi = 6.28318530717958647692;
        for (int k = 0; k <= m; ++k) {
            double a = (ccw ? 1 : -1) * two_pi * (k % m) / m;
            add(k == 0 ? 12 : 14, cx + r * std::cos(a), cy + r * std::sin(a));
        }
    }
};

}  // namespace testing_outline
