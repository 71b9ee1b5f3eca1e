// Shared steps of the cubic and quadratic rebuilds.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "outline/rebuild/outline_rebuild.h"

namespace rebuild_detail {

// Output of a rebuild, gathered apart so that the caller's arrays change only
// when the whole outline fits.
struct Appender {
    std::vector<int16_t> labels_v;
    std::vector<float> x_v, y_v;
    int16_t* labels = nullptr;
    float* x = nullptr;
    float* y = nullptr;
    int n = 0;
    int capacity = 0;
    bool full = false;

    bool reserve(int cap)
    {
        capacity = std::max(cap, 0);
        try {
            labels_v.resize(static_cast<size_t>(capacity) + 1);
            x_v.resize(static_cast<size_t>(capacity) + 1);
            y_v.resize(static_cast<size_t>(capacity) + 1);
        } catch (...) {
            return false;
        }
        labels = labels_v.data();
        x = x_v.data();
        y = y_v.data();
        return true;
    }
    bool add(int16_t label, float px, float py);
    // True when there is no output point yet or the last one differs from
    // (px, py) in x or in y.
    bool differs(float px, float py) const;
    void copy_to(RebuildTarget* out) const
    {
        std::copy(labels, labels + n, out->labels);
        std::copy(x, x + n, out->x);
        std::copy(y, y + n, out->y);
        out->n = n;
    }
};

int find_vdx_section(const BbeStruct* bs, const RebuildOutline& old, int m, int span,
                     const RebuildOutline& nd, int d, int* first, int* last, bool qq);
void match_sections(BbeStruct* bs, const RebuildOutline& old, const RebuildOutline& nd, bool qq);

}  // namespace rebuild_detail
