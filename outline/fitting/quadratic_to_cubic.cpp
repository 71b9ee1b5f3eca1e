// Quadratic-to-cubic conversion and the conic apex of a chord between two tangents.
#include "outline/fitting/curve_fitting.h"
#include "outline/geometry/geometry.h"

#include <cmath>

// Intersects the tangent lines at the ends of the chord from point 0 to point i. Indices count
// from 0 here. A result of 0 leaves the three outputs unwritten.
int chord_tangent_apex(int32_t i, const float* x, const float* y, float t0x, float t0y,
                       float t1x, float t1y, float* apex_x, float* apex_y, float* sharpness)
{
    float cx = x[i] - x[0], cy = y[i] - y[0];
    float l = std::sqrt(cx * cx + cy * cy);
    if (l == 0.0f)
        return 0;
    float ux = cx / l, uy = cy / l;
    // A tangent that runs along the chord gives no apex.
    if (std::fabs(t0y * ux - t0x * uy) <= 0.001f || std::fabs(t1y * ux - t1x * uy) <= 0.001f)
        return 0;
    // w is the cross product of the two tangents, zero when they are parallel and the lines never
    // meet.
    float w = t1y * t0x - t1x * t0y;
    if (w == 0.0f)
        return 0;
    float e1 = t1y * cx - t1x * cy;
    float e2 = t0y * cx - t0x * cy;
    // Opposite signs mean the tangents point to opposite sides of the chord, as on an arc without
    // inflection. For a chord from (0,0) to (2,0) with tangents (1,1) and (1,-1), w = -2, e1 = -2
    // and e2 = 2, so the apex is (1,1).
    if (!((e1 > 0.0f && e2 < 0.0f) || (e1 < 0.0f && e2 > 0.0f)))
        return 0;
    *apex_x = x[0] + (e1 / w) * t0x;
    *apex_y = y[0] + (e1 / w) * t0y;
    *sharpness = 0.48f;
    return 1;
}

// Returns 17 when the output is full; what was written until then stays, and out_count covers it.
int qq_to_be_contour(const int16_t* labels, const float* x, const float* y, int first, int last,
                     int16_t* out_labels, float* out_x, float* out_y, int* out_count,
                     int capacity)
{
    auto put = [&](int16_t label, float px, float py) {
        if (*out_count >= capacity)
            return false;
        out_labels[*out_count] = label;
        out_x[*out_count] = px;
        out_y[*out_count] = py;
        ++*out_count;
        return true;
    };
    if (!put(labels[first], x[first], y[first]))
        return 17;
    for (int k = first + 1; k <= last; ++k) {
        if (labels[k] == 13) {
            if (!put(13, x[k], y[k]))
                return 17;
            continue;
        }
        // A control point between the last point written and the next input point (the
        // contour's first point after its last).
        const int e = k < last ? k + 1 : first;
        // The section starts from the point already written, so neighbouring sections join
        // exactly.
        const float p0x = out_x[*out_count - 1], p0y = out_y[*out_count - 1];
        float c1x, c1y, c2x, c2y;
        // Point e is taken as the section's end without a look at its label, so each control point
        // must be followed by an on-curve point.
        quad_to_cubic_section(p0x, p0y, x[k], y[k], x[e], y[e], &c1x, &c1y, &c2x, &c2y);
        if (!put(14, c1x, c1y) || !put(14, c2x, c2y) || !put(13, x[e], y[e]))
            return 17;
        // The end point has been written with the section and must not be copied again.
        ++k;
    }
    return 0;
}

int qq_to_be_outline(const int16_t* labels, const float* x, const float* y, int n,
                     int16_t* out_labels, float* out_x, float* out_y, int* out_count,
                     int capacity)
{
    *out_count = 0;
    int i = 0;
    while (i < n) {
        if (labels[i] != 12) {
            ++i;
            continue;
        }
        int end = i;
        // A contour reaches up to the next 12; points before the first 12 are skipped. The output
        // of all contours is appended through the same out_count.
        while (end + 1 < n && labels[end + 1] != 12)
            ++end;
        const int st = qq_to_be_contour(labels, x, y, i, end, out_labels, out_x, out_y,
                                        out_count, capacity);
        if (st != 0)
            return st;
        i = end + 1;
    }
    return 0;
}
