// Merging of overlapping offset contours through the overlap engine, group by group: outward
// offsets of the outer contours are united one after the other from the last to the first;
// inward offsets unite the holes of each outer contour and take them out of it.
#include "outline/contouring/contouring.h"

#include "outline/geometry/geometry.h"
#include "outline/overlap/overlap.h"

#include <algorithm>
#include <vector>

namespace {

// Combines the points from point g to the end: the points g .. g + split - 2 are the first
// set, the rest the second. *count becomes g + (the new number of points) - 1.
void remove_overlaps_of_range(int mode, int capacity, int* count, int16_t* labels, float* x,
                              float* y, int g, int split, int* status)
{
    int n = *count - g + 1;
    combine_two_outlines(mode, capacity - g + 1, &n, labels + g - 1, x + g - 1, y + g - 1,
                         split, status);
    if (*status == 0)
        *count = g + n - 1;
}

bool empty_contour(int k, int contours, const int32_t* starts, int count)
{
    const int g = starts[k - 1];
    return g < 1 || g > count || (k < contours && g == starts[k]);
}

void merge_outer_offsets(int capacity, int* count, int16_t* labels, float* x, float* y,
                         int contours, const int32_t* levels, const int32_t* starts,
                         int* status)
{
    *status = 0;
    bool seeded = false;
    int s = 0;
    for (int k = contours; k >= 1; --k) {
        if (empty_contour(k, contours, starts, *count) || (levels[k - 1] & 1) != 0)
            continue;
        const int g = starts[k - 1];
        if (seeded) {
            // Contour k with the holes up to the contour merged before, against everything
            // merged so far.
            remove_overlaps_of_range(3, capacity, count, labels, x, y, g, s - g + 1, status);
            if (*status != 0)
                return;
        }
        seeded = true;
        s = g;
    }
}

void merge_inner_offsets(int capacity, int* count, int16_t* labels, float* x, float* y,
                         int contours, const int32_t* levels, const int32_t* starts,
                         int* status)
{
    *status = 0;
    std::vector<int> run;  // the inner contours of the current run, highest first
    int run_last = 0;
    for (int k = contours; k >= 1; --k) {
        const bool empty = empty_contour(k, contours, starts, *count);
        if ((levels[k - 1] & 1) != 0) {
            if (run.empty())
                run_last = (k == contours) ? *count : starts[k] - 1;
            if (!empty)
                run.push_back(k);
            continue;
        }
        if (run.empty() || empty) {
            run.clear();
            continue;
        }
        std::reverse(run.begin(), run.end());  // k+1 .. k+c in order
        // Move the group (outer contour k and its holes) to the end of the outline.
        const int first = starts[k - 1];
        const int shift = *count - run_last;
        std::rotate(labels + first - 1, labels + run_last, labels + *count);
        std::rotate(x + first - 1, x + run_last, x + *count);
        std::rotate(y + first - 1, y + run_last, y + *count);
        const int c = static_cast<int>(run.size());
        // The holes from the last one back, each united with those after it.
        for (int j = c - 1; j >= 1; --j) {
            const int u = starts[run[j - 1] - 1] + shift;
            const int split = starts[run[j] - 1] + shift - u + 1;
            remove_overlaps_of_range(3, capacity, count, labels, x, y, u, split, status);
            if (*status != 0)
                return;
        }
        // The outer contour less its united holes.
        const int u = first + shift;
        const int split = starts[run[0] - 1] + shift - u + 1;
        remove_overlaps_of_range(1, capacity, count, labels, x, y, u, split, status);
        if (*status != 0)
            return;
        run.clear();
    }
}

} // namespace

void merge_offset_contours(int capacity, int* count, int16_t* labels, float* x, float* y,
                           int contours, const int32_t* levels, const int32_t* starts,
                           int* status)
{
    *status = 0;
    if (*count <= 0 || contours <= 0)
        return;
    if (contour_common.offset_sign > 0.0f)
        merge_outer_offsets(capacity, count, labels, x, y, contours, levels, starts, status);
    else
        merge_inner_offsets(capacity, count, labels, x, y, contours, levels, starts, status);
}
