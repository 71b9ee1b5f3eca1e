// Merging of overlapping offset contours through the overlap engine.
#include "outline/contouring.h"

#include "outline/contouring_settings.h"
#include "outline/overlap_merge.h"

#include <algorithm>
#include <vector>

namespace {

// Work arrays handed to the overlap engine, kept between calls (the contouring is not
// re-entrant) so that every letter does not allocate and clear them anew.
struct OffsetMergeContext {
    std::vector<int16_t> labels;
    std::vector<float> x, y, s1, s2, s3;
};

OffsetMergeContext& merge_context()
{
    static OffsetMergeContext context;
    return context;
}

} // namespace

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
    OffsetMergeContext& m = merge_context();
    if (m.labels.size() < static_cast<size_t>(kEngineLimit)) {
        m.labels.resize(kEngineLimit);
        m.x.resize(kEngineLimit);
        m.y.resize(kEngineLimit);
        m.s1.resize(kEngineLimit);
        m.s2.resize(kEngineLimit);
        m.s3.resize(kEngineLimit);
    }
    std::copy(labels, labels + *count, m.labels.begin());
    std::copy(x, x + *count, m.x.begin());
    std::copy(y, y + *count, m.y.begin());
    float header[18] = {};
    header[7] = static_cast<float>(*count);
    int step = 1, substep = 0, mode = 3, st = 0;
    hl_driver(&step, &substep, &mode, m.labels.data(), m.x.data(), m.y.data(), m.s1.data(),
              m.s2.data(), m.s3.data(), header, &st);
    if (st != 0)
        return;  // the engine left the outline as it was: the contours stay unmerged
    const int n = static_cast<int>(header[7]);
    if (n <= 0 || n > capacity || n > kEngineLimit)
        return;
    std::copy(m.labels.begin(), m.labels.begin() + n, labels);
    std::copy(m.x.begin(), m.x.begin() + n, x);
    std::copy(m.y.begin(), m.y.begin() + n, y);
    *count = n;
}
