// Contouring of a lowercase letter with the pen thickness: the outline that
// the recipe built with the pen width grows by half the thickness on each
// side across the nib's direction.
#include "generator/letter_generation.h"

#include "fontstore/util/memory.h"
#include "outline/contour_header.h"
#include "outline/outline_math.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr float kQuarterTurn = 1.5707963f;
constexpr int kLetterKheadWords = 1000;

// The contouring core is not in the outline library yet: the outline stays
// as it is and the status tells the caller that no thickness was added.
int run_contouring(int16_t* labels, float* x, float* y, int capacity, float* const work[6],
                   int16_t* khead, float* header, float width)
{
    (void)labels;
    (void)x;
    (void)y;
    (void)capacity;
    (void)work;
    (void)khead;
    (void)header;
    (void)width;
    return 1;
}

} // namespace

int contour_letter_outline(int number, int* count, int16_t* labels, float* x, float* y,
                           int capacity, const float* T, const float* alpha)
{
    (void)number;
    const float width = std::max(*T, 5.0f) / 2.0f;
    if (*count <= 0)
        return 1;
    float* work[6] = {};
    int16_t* khead = static_cast<int16_t*>(zaqmalloc(kLetterKheadWords * sizeof(int16_t)));
    bool ok = khead != nullptr;
    for (float*& w : work) {
        w = static_cast<float*>(zaqmalloc(static_cast<size_t>(capacity) * sizeof(float)));
        ok = ok && w;
    }
    int status = 1;
    float header[17] = {};
    if (ok) {
        const float turn = kQuarterTurn - *alpha;
        rotate_points(*count, x, y, 0.0f, 0.0f, turn);
        int st = 0;
        if (fkhvdx(labels, x, y, *count, khead, kLetterKheadWords, &st) == 0) {
            header[7] = static_cast<float>(*count);
            status = run_contouring(labels, x, y, capacity, work, khead, header, width);
        } else {
            header[7] = static_cast<float>(*count);
        }
        if (status != 0)
            std::printf("STATUS LGCN %d vdxtot %d\n", status, static_cast<int>(header[7]));
        if (header[7] >= 0 && header[7] <= capacity)
            *count = static_cast<int>(header[7]);
        rotate_points(*count, x, y, 0.0f, 0.0f, -turn);
    }
    free_and_null(&khead);
    for (float*& w : work)
        free_and_null(&w);
    return status;
}
