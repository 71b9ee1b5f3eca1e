// Preparation and refinement of whole digitised characters before curve fitting.
#include "outline/refinement/refinement.h"

#include "outline/geometry/geometry.h"

namespace {

constexpr int kHeadPoints = 7, kHeadAdvance = 8, kHeadLsb = 9, kHeadWidth = 10, kHeadRsb = 11,
              kHeadXmin = 12, kHeadXmax = 13, kHeadYmin = 14, kHeadYmax = 15;

// Every closed contour starts at its first corner, else a tangent point, else where the
// direction reverses.
void move_start_points_ext(const int16_t* khead, int16_t* labels, float* x, float* y)
{
    for (int c = 1;; ++c) {
        int sense = 0, depth = 0, f = 0, l = 0, st = 0;
        vdx4poi(khead, c, &sense, &depth, &f, &l, &st);
        if (st != 0)
            break;
        if (l > f)
            move_start_point_ext(f, l, labels, x, y);
    }
}

// The box of the points into the header; the side bearings follow the box.
void update_metrics(float* header, const int16_t* labels, const float* x, const float* y, int n,
                    float old_xmin, float old_xmax)
{
    float xmin, xmax, ymin, ymax;
    coord_minmax(labels, x, n, &xmin, &xmax);
    coord_minmax(labels, y, n, &ymin, &ymax);
    header[kHeadXmin] = xmin;
    header[kHeadXmax] = xmax;
    header[kHeadYmin] = ymin;
    header[kHeadYmax] = ymax;
    header[kHeadLsb] = xmin + header[kHeadLsb] - old_xmin;
    header[kHeadRsb] = old_xmax + header[kHeadRsb] - xmax;
    header[kHeadWidth] = xmax - xmin;
    header[kHeadAdvance] = header[kHeadRsb] + header[kHeadLsb] + header[kHeadWidth];
    header[kHeadPoints] = static_cast<float>(n);
}

} // namespace

int rwb_prepare_fit(float* x, float* y, int16_t* labels, float* const work[6], float* header,
                    int16_t* khead, int khead_cap, int capacity, int mode, int* n, float* tex)
{
    (void)mode;
    const float old_xmin = header[kHeadXmin], old_xmax = header[kHeadXmax];
    const int contours = khead_contour_count(khead);
    for (int c = 1; c <= contours; ++c) {
        int sense = 0, depth = 0, first = 0, last = 0, st = 0;
        vdx4poi(khead, c, &sense, &depth, &first, &last, &st);
        if (st != 0)
            break;
        extreme_points_contour(&first, &last, labels, x, y, work, n, capacity, tex);
        make_khead_from_labels(labels, *n, khead, khead_cap);
    }
    move_start_points_ext(khead, labels, x, y);
    update_metrics(header, labels, x, y, *n, old_xmin, old_xmax);
    return 0;
}

int refine_vdx_character(float* x, float* y, int16_t* labels, float* const work[6],
                         float* header, int16_t* khead, int khead_cap, int capacity,
                         int limit_flag, int* n, float* max_shift)
{
    const float old_xmin = header[kHeadXmin], old_xmax = header[kHeadXmax];
    const int contours = khead_contour_count(khead);
    for (int c = 1; c <= contours; ++c) {
        int sense = 0, depth = 0, first = 0, last = 0, st = 0;
        vdx4poi(khead, c, &sense, &depth, &first, &last, &st);
        if (st != 0)
            break;
        // The curve runs of the contour, each from a non-curve point over its curve points.
        int s = first;
        while (s < last) {
            int j = s + 1;
            while (j < last && labels[j - 1] == 14)
                ++j;
            if (labels[j - 2] != 14) {
                s = j;
                continue;
            }
            int end = j;
            section_tangents(s, end, first, last, labels, x, y, work[0], work[1], work[2],
                             work[3], work[4], work[5]);
            refine_curve_section(s, &end, first, &last, labels, x, y, work, n, capacity);
            make_khead_from_labels(labels, *n, khead, khead_cap);
            place_section_extremes_nudged(s, &end, first, &last, labels, x, y, work, c, khead,
                                          khead_cap, n, capacity, max_shift, limit_flag);
            s = end;
        }
        make_khead_from_labels(labels, *n, khead, khead_cap);
    }
    move_start_points_ext(khead, labels, x, y);
    update_metrics(header, labels, x, y, *n, old_xmin, old_xmax);
    const float xmin = header[kHeadXmin];
    if (xmin != 0.0f) {
        for (int i = 0; i < *n; ++i)
            x[i] -= xmin;
        header[kHeadXmax] -= xmin;
        header[kHeadXmin] = 0.0f;
    }
    return 0;
}
