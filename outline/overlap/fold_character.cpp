// Folding a digitised character about the middle of its box: one half is
// cut out with the overlap removal's intersection, mirrored over the cut and
// united with itself.
#include "outline/overlap/overlap.h"

#include "outline/geometry/geometry.h"

#include <algorithm>
#include <vector>

namespace {

struct Driver {
    int16_t* labels;
    float *x, *y, *s1, *s2, *s3, *header;

    // One call of the driver's two-set protocol; false on failure.
    bool call(int substep, int mode, int16_t* l, float* px, float* py)
    {
        int step = 2, status = 0;
        hl_driver(&step, &substep, &mode, l, px, py, s1, s2, s3, header, &status);
        return status == 0;
    }
};

void box(const int16_t* labels, const float* x, const float* y, int n, float* xmin, float* xmax,
         float* ymin, float* ymax)
{
    coord_minmax(labels, x, n, xmin, xmax);
    coord_minmax(labels, y, n, ymin, ymax);
}

float middle(float a, float b)
{
    return static_cast<float>(nint_f32((a + b) / 2.f));
}

} // namespace

void fold_character(int direction, int16_t* labels, float* x, float* y, float* work1,
                    float* work2, float* work3, float* header, int* status)
{
    *status = 0;
    if (direction < 1 || direction > 4) {
        *status = 1;
        return;
    }
    const int n = static_cast<int>(header[7]);
    if (n < 0 || n > 10000) {
        *status = 1;
        return;
    }
    // A failing step leaves the character as it was.
    const std::vector<int16_t> keep_labels(labels, labels + n);
    const std::vector<float> keep_x(x, x + n), keep_y(y, y + n);
    const float keep_count = header[7];
    auto fail = [&]() {
        std::copy(keep_labels.begin(), keep_labels.end(), labels);
        std::copy(keep_x.begin(), keep_x.end(), x);
        std::copy(keep_y.begin(), keep_y.end(), y);
        header[7] = keep_count;
        *status = 1;
    };

    float xmin, xmax, ymin, ymax;
    box(labels, x, y, n, &xmin, &xmax, &ymin, &ymax);
    float x0 = xmin - 1000.f, x1 = xmax + 1000.f, y0 = ymin - 1000.f, y2 = ymax + 1000.f;
    switch (direction) {
    case 1: y2 = middle(ymin, ymax); break;
    case 2: y0 = middle(ymin, ymax); break;
    case 3: x1 = middle(xmin, xmax); break;
    default: x0 = middle(xmin, xmax); break;
    }
    int16_t rl[5] = {12, 13, 13, 13, 13};
    float rx[5] = {x0, x1, x1, x0, x0}, ry[5] = {y0, y0, y2, y2, y0};

    Driver d{labels, x, y, work1, work2, work3, header};
    // The half inside the rectangle.
    if (!d.call(1, 0, labels, x, y)) {
        fail();
        return;
    }
    header[7] = 5.f;
    if (!d.call(2, 0, rl, rx, ry) || !d.call(3, 0, labels, x, y)) {
        fail();
        return;
    }
    // The half and its mirror image over the cut, united.
    const int m = static_cast<int>(header[7]);
    if (!d.call(1, 0, labels, x, y)) {
        fail();
        return;
    }
    box(labels, x, y, m, &xmin, &xmax, &ymin, &ymax);
    const float line = direction == 1 ? ymax : direction == 2 ? ymin : direction == 3 ? xmax : xmin;
    for (int i = 0; i < m; ++i) {
        if (direction <= 2)
            y[i] = 2.f * line - y[i];
        else
            x[i] = 2.f * line - x[i];
    }
    if (!d.call(2, 0, labels, x, y) || !d.call(3, 3, labels, x, y)) {
        fail();
        return;
    }
}
