// Stroke parts (runs of model point indices that the recipes append in one
// piece) and the two transforms of finished outlines: slant and stretch.
#include "generator/generator.h"

#include <cmath>
#include <cstdio>

#include "outline/geometry/geometry.h"

namespace {

void part_append(stroke_part* part, int index, int label)
{
    if (part->count >= kStrokePartMax) return;
    part->index[part->count] = index;
    part->label[part->count] = label;
    ++part->count;
}

// One arc walk of the table below.
struct walk {
    int first;       // circle: 0 (points 0..24) or 25 (points 25..49)
    int start;
    int direction;   // 1 forward (clockwise), -1 backward
    int lower;       // model point giving the lower x limit, -1: -100000
    int upper;       // model point giving the upper x limit, -1: +100000
};

const walk kWalks[12] = {
    {25, 43, 1, 151, 77},  {25, 43, 1, 77, 156},   {25, 43, 1, 156, -1},
    {25, 31, 1, 145, 163}, {25, 43, -1, 151, 77},  {25, 31, -1, -1, 151},
    {0, 6, -1, 151, 155},  {0, 18, -1, 77, -1},    {0, 6, 1, 99, 145},
    {0, 6, 1, 159, 99},    {0, 6, 1, -1, 159},     {0, 18, 1, 150, 151},
};

void fill_ranges(const int16_t* labels, const float* x, const float* y, stroke_part* parts,
                 const int (*ranges)[2])
{
    for (int i = 0; i < 8; ++i) stroke_part_range(labels, x, y, ranges[i][0], ranges[i][1], &parts[i]);
}

}  // namespace

int stroke_part_walk(const int16_t* labels, const float* x, const float* y, int first, int last,
                     int start, int direction, float lower, float upper, stroke_part* part)
{
    (void)y;
    part->count = 0;
    if (start < first || start > last) return 1;
    int i = start;
    bool entered = false;
    for (int step = 0; step < last - first; ++step) {
        if (lower < x[i] && x[i] < upper) {
            part_append(part, i, labels[i]);
            entered = true;
        } else if (entered) {
            return 0;
        }
        i = nextind(first, last, direction, i);
    }
    return 1;
}

int stroke_part_range(const int16_t* labels, const float* x, const float* y, int first, int last,
                      stroke_part* part)
{
    (void)x;
    (void)y;
    part->count = 0;
    const int step = last >= first ? 1 : -1;
    for (int i = first;; i += step) {
        if (part->count >= kStrokePartMax) return 1;
        part_append(part, i, labels[i]);
        if (i == last) break;
    }
    return 0;
}

void stroke_parts_from_ranges(const int16_t* labels, const float* x, const float* y,
                              stroke_part* parts)
{
    for (int k = 0; k < 12; ++k) {
        const walk& w = kWalks[k];
        const float lower = w.lower < 0 ? -100000.0f : x[w.lower];
        const float upper = w.upper < 0 ? 100000.0f : x[w.upper];
        stroke_part_walk(labels, x, y, w.first, w.first + 24, w.start, w.direction, lower, upper,
                         &parts[k]);
    }
}

void stroke_parts_set_1(const int16_t* labels, const float* x, const float* y, stroke_part* parts)
{
    static const int kRanges[8][2] = {{70, 63},   {92, 85},   {59, 52},   {81, 74},
                                      {103, 96},  {114, 107}, {125, 118}, {136, 129}};
    fill_ranges(labels, x, y, parts, kRanges);
}

void stroke_parts_set_2(const int16_t* labels, const float* x, const float* y, stroke_part* parts)
{
    static const int kRanges[8][2] = {{176, 175}, {186, 185}, {171, 170}, {181, 180},
                                      {191, 190}, {196, 195}, {201, 200}, {206, 205}};
    fill_ranges(labels, x, y, parts, kRanges);
}

void stroke_parts_set_3(const int16_t* labels, const float* x, const float* y, stroke_part* parts)
{
    static const int kRanges[8][2] = {{239, 241}, {243, 246}, {228, 231}, {233, 236},
                                      {211, 208}, {216, 213}, {221, 218}, {226, 223}};
    fill_ranges(labels, x, y, parts, kRanges);
}

void print_stroke_part(const stroke_part* part)
{
    for (int i = 0; i < part->count && i < kStrokePartMax; ++i)
        std::printf(" index = %d\n", part->index[i]);
}

void slant_points(float* x, float* y, int count, float angle)
{
    int status = 0;
    // 90 degrees converts to just below pi/2 in float, where the shear would
    // be some ten million: magnitudes of 90 degrees and more leave the
    // points upright, as does a value that is not a number.
    if (!(std::fabs(angle) < 90.0f)) return;
    if (angle > 0.0f)
        shear_points(x, y, count, 1, static_cast<float>(angle / 180 * 3.1415926), &status);
    else if (angle < 0.0f)
        shear_points(x, y, count, 2, static_cast<float>(-angle / 180 * 3.1415926), &status);
}

void shear_points(float* x, float* y, int count, int direction, float angle, int* status)
{
    *status = 0;
    if (!(angle >= 0.0f && angle < 1.5707964f) || (direction != 1 && direction != 2)) {
        *status = 1;
        return;
    }
    const float t = static_cast<float>(std::tan(static_cast<double>(angle)));
    for (int i = 0; i < count; ++i) {
        if (direction == 1)
            x[i] = x[i] + t * y[i];
        else
            x[i] = x[i] - t * y[i];
    }
}

void stretch_x(float* x, float* y, int count, float factor)
{
    (void)y;
    for (int i = 0; i < count; ++i) x[i] = factor * x[i];
}
