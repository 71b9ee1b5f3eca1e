// Moments of a whole digitised outline.
#include "outline/geometry/outline_moments.h"

#include "outline/geometry/contour_header.h"
#include "outline/geometry/outline_math.h"
#include "outline/geometry/point_arrays.h"

#include <vector>

int outline_moments(const int16_t* labels, const float* x, const float* y, const int16_t* khead,
                    const float* header, int16_t* work_labels, float* work_x, float* work_y,
                    float* area, float* cx, float* cy, float* angle, float* i1, float* i2,
                    int* status)
{
    *status = 0;
    const int n = static_cast<int>(header[7]);
    // Working relative to the box centre keeps the coordinates small, which limits cancellation in
    // the single-precision sums. The centre is added back to the centroid at the end.
    const float mx = (header[12] + header[13]) / 2.f, my = (header[14] + header[15]) / 2.f;
    for (int i = 0; i < n; ++i) {
        work_labels[i] = labels[i];
        work_x[i] = x[i] - mx;
        work_y[i] = y[i] - my;
    }
    const int count = khead_contour_count(khead);
    int end = n;
    // Running from the last contour to the first appends the closing points in the order of the
    // way back: with four contours, those of 3 and then 2. The last contour already ends the way
    // there, and the polygon's own closing edge returns to contour 1.
    for (int c = count; c >= 1; --c) {
        int sense = 0, depth = 0, first = 0, last = 0, st = 0;
        if (vdx4poi(khead, c, &sense, &depth, &first, &last, &st) != 0 || sense == 0 ||
            last > n) {
            *status = 1;
            return 1;
        }
        // The way back over the contour starts of the chain (they cancel the
        // way there): a copy of each inner contour's closing point.
        if (c > 1 && c < count) {
            work_labels[end] = 13;
            work_x[end] = work_x[last - 1];
            work_y[end] = work_y[last - 1];
            ++end;
        }
        if (c > 1)
            work_labels[first - 1] = 13;
        // After this step contours of even depth have sense 1 and those of odd depth sense -1, so
        // holes subtract from the area.
        if ((sense == 1 && depth % 2 == 1) || (sense == -1 && depth % 2 == 0))
            reverse_points(first, last, work_labels, work_x, work_y);
    }
    polygon_moments(end, work_x, work_y, area, cx, cy, angle, i1, i2, status);
    // A zero area leaves the centroid unwritten, so the offset must not be added to it.
    if (*status != 0)
        return *status;
    *cx += mx;
    *cy += my;
    return 0;
}

int outline_moments(int n, const int16_t* labels, const float* x, const float* y, float* area,
                    float* cx, float* cy, float* angle, float* i1, float* i2)
{
    if (n <= 0)
        return 0;
    int contours = 0;
    for (int i = 0; i < n; ++i)
        if (labels[i] == 12)
            ++contours;
    std::vector<int16_t> khead, wl;
    std::vector<float> wx, wy;
    try {
        khead.resize(static_cast<size_t>(6 * contours + 2));
        // At most contours - 2 closing points are appended to the n points, and polygon_moments
        // needs one further element for its copy of point 1.
        wl.resize(static_cast<size_t>(n + contours + 1));
        wx.resize(wl.size());
        wy.resize(wl.size());
    } catch (...) {
        // When memory runs out the outputs stay untouched and the result is still 0.
        return 0;
    }
    int st = 0;
    if (fkhvdx(labels, x, y, n, khead.data(), static_cast<int>(khead.size()), &st) != 0)
        return 0;
    // Only entries 7 and 12 to 15 are read by the overload called below; the rest stay zero.
    float header[17] = {};
    header[7] = static_cast<float>(n);
    coord_minmax(labels, x, n, &header[12], &header[13]);
    coord_minmax(labels, y, n, &header[14], &header[15]);
    outline_moments(labels, x, y, khead.data(), header, wl.data(), wx.data(), wy.data(), area, cx,
                    cy, angle, i1, i2, &st);
    return 0;
}

int outline_moments_f(const int* n, const int16_t* labels, const float* x, const float* y,
                      float* area, float* cx, float* cy, float* angle, float* i1, float* i2)
{
    return outline_moments(*n, labels, x, y, area, cx, cy, angle, i1, i2);
}
