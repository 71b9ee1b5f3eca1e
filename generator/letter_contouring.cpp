// Contouring of a lowercase letter with the pen thickness: the outline that
// the recipe built with the pen width grows by half the thickness on each
// side across the nib's direction.
#include "generator/letter_generation.h"

#include "util/util.h"
#include "outline/geometry/geometry.h"
#include "outline/contouring/contouring.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr float kQuarterTurn = 1.5707963f;
constexpr int kLetterKheadWords = 1000;

// The contouring settings of the letters (see contouring_settings.h).
void set_letter_contouring(float width)
{
    static const float table[44] = {};
    lgcn_parameters(width, 0.0f, 1.0f, 2, 1, 0, 0.0f, 2000.0f, 0.1f, 2.0f, 2.0f, 5.0f, 0.1f,
                    0.00001f, 50.0f, 0.1f, table);
}

} // namespace

int contour_letter_outline(int number, int* count, int16_t* labels, float* x, float* y,
                           int capacity, const float* T, const float* alpha)
{
    (void)number;
    const float width = std::max(*T, 5.0f) / 2.0f;
    if (*count <= 0)
        return 1;
    float* work[9] = {};
    int16_t* khead = static_cast<int16_t*>(zaqmalloc(kLetterKheadWords * sizeof(int16_t)));
    bool ok = khead != nullptr;
    for (float*& w : work) {
        w = static_cast<float*>(zaqmalloc(static_cast<size_t>(capacity) * sizeof(float)));
        ok = ok && w;
    }
    int status = 1;
    if (ok) {
        // The outline as it came in: a failure gives it back to the bit (the
        // turn there and back would move its points by rounding).
        const int n0 = std::min(*count, capacity);
        const std::vector<int16_t> saved_labels(labels, labels + n0);
        const std::vector<float> saved_x(x, x + n0), saved_y(y, y + n0);
        set_letter_contouring(width);
        const float turn = kQuarterTurn - *alpha;
        rotate_points(*count, x, y, 0.0f, 0.0f, turn);
        int st = 0;
        int n = *count;
        if (fkhvdx(labels, x, y, n, khead, kLetterKheadWords, &st) == 0)
            lgcn(labels, x, y, capacity, work, khead, kLetterKheadWords, &n, 0, &status);
        if (status != 0) {
            std::copy(saved_labels.begin(), saved_labels.end(), labels);
            std::copy(saved_x.begin(), saved_x.end(), x);
            std::copy(saved_y.begin(), saved_y.end(), y);
            *count = n0;
        } else {
            if (n >= 0 && n <= capacity)
                *count = n;
            rotate_points(*count, x, y, 0.0f, 0.0f, -turn);
        }
    }
    free_and_null(&khead);
    for (float*& w : work)
        free_and_null(&w);
    return status;
}
