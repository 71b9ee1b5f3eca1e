// Merging of overlapping offset contours through the overlap engine.
#include "outline/contouring.h"

#include "outline/contouring_settings.h"
#include "outline/overlap_merge.h"

#include <algorithm>
#include <vector>

void merge_offset_contours(int capacity, int* count, int16_t* labels, float* x, float* y,
                           int* status)
{
    *status = 0;
    // Outward offsets: the offset contours of neighbouring outer contours run into each other
    // and are united. Inward offsets keep their contours as they are.
    if (contour_common.offset_sign <= 0.0f || *count <= 0)
        return;
    // The overlap engine works on at most 10000 points; it gets arrays of that size, so that
    // its result never lands beyond the caller's arrays.
    constexpr int kEngineLimit = 10000;
    if (*count > kEngineLimit)
        return;
    std::vector<int16_t> l(labels, labels + *count);
    std::vector<float> px(x, x + *count), py(y, y + *count);
    l.resize(kEngineLimit);
    px.resize(kEngineLimit);
    py.resize(kEngineLimit);
    std::vector<float> s1(kEngineLimit), s2(kEngineLimit), s3(kEngineLimit);
    float header[18] = {};
    header[7] = static_cast<float>(*count);
    int step = 1, substep = 0, mode = 3, st = 0;
    hl_driver(&step, &substep, &mode, l.data(), px.data(), py.data(), s1.data(), s2.data(),
              s3.data(), header, &st);
    if (st != 0)
        return;  // the engine left the outline as it was: the contours stay unmerged
    const int n = static_cast<int>(header[7]);
    if (n <= 0 || n > capacity || n > kEngineLimit)
        return;
    std::copy(l.begin(), l.begin() + n, labels);
    std::copy(px.begin(), px.begin() + n, x);
    std::copy(py.begin(), py.begin() + n, y);
    *count = n;
}
