// Point filters, point lists and line regression.
#include "outline/geometry/point_filters.h"

#include "outline/geometry/contour_header.h"
#include "outline/geometry/contour_header_precise.h"
#include "outline/geometry/geometry_helpers.h"
#include "outline/geometry/outline_math.h"
#include "util/util.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

// Filters, searches and sorts point lists, keeps a growable list of distinct points, finds a
// rectangle framing an outline, and fits straight lines. The filters pass a condition to
// keep_points, which compacts ids, x and y together in place and keeps their order. The framing
// search builds a temporary contour header to visit the contours one by one. segment_box takes its
// end points in any order, so filter_points_in_box accepts any two opposite corners.
int segment_box(const float* x1, const float* y1, const float* x2, const float* y2, float* xmin,
                float* ymin, float* xmax, float* ymax)
{
    *xmin = std::min(*x1, *x2);
    *xmax = std::max(*x1, *x2);
    *ymin = std::min(*y1, *y2);
    *ymax = std::max(*y1, *y2);
    return 0;
}

namespace {

// Keeps the entries for which keep(k) holds, k counting from 0.
template <class Keep>
void keep_points(int32_t* ids, float* x, float* y, int* count, Keep keep)
{
    // out never passes k, so the condition always sees entry k before anything is written over it.
    int out = 0;
    for (int k = 0; k < *count; ++k) {
        if (!keep(k))
            continue;
        ids[out] = ids[k];
        x[out] = x[k];
        y[out] = y[k];
        ++out;
    }
    *count = out;
}

} // namespace

int filter_points_in_box(float x1, float y1, float x2, float y2, int32_t* ids, float* x,
                         float* y, int* count)
{
    float xmin, ymin, xmax, ymax;
    segment_box(&x1, &y1, &x2, &y2, &xmin, &ymin, &xmax, &ymax);
    // Points on the border of the box are kept.
    keep_points(ids, x, y, count, [&](int k) {
        return xmin <= x[k] && x[k] <= xmax && ymin <= y[k] && y[k] <= ymax;
    });
    return 0;
}

int filter_points_beyond(float px, float py, float r, int32_t* ids, float* x, float* y,
                         int* count)
{
    keep_points(ids, x, y, count, [&](int k) {
        float d = 0.f;
        point_distance(px, py, x[k], y[k], &d);
        // Strict, so a point at exactly distance r is dropped.
        return d > r;
    });
    return 0;
}

// Compares all pairs and marks the later point of a close pair with id -1, so ids that arrive as
// -1 are removed too. Marked points still mark others: x = 0, 0.8, 1.6 on a level line with
// tolerance 1 leaves only the first.
int* remove_near_duplicates(int32_t* ids, float* x, float* y, int* count, float tolerance)
{
    const int n = *count;
    for (int i = 0; i < n; ++i) {
        for (int j = i + 1; j < n; ++j) {
            float d = 0.f;
            point_distance(x[i], y[i], x[j], y[j], &d);
            if (d < tolerance)
                ids[j] = -1;
        }
    }
    keep_points(ids, x, y, count, [&](int k) { return ids[k] != -1; });
    return count;
}

// The index counts from 1, so 0 with distance -1 tells that the list was empty. Of equally near
// points the first wins, since only a smaller distance replaces it.
int nearest_point_index1(float px, float py, const float* x, const float* y, const int* n,
                         int* index, float* distance)
{
    *index = 0;
    *distance = -1.f;
    for (int k = 0; k < *n; ++k) {
        float d = 0.f;
        point_distance(px, py, x[k], y[k], &d);
        if (*index == 0 || d < *distance) {
            *index = k + 1;
            *distance = d;
        }
    }
    return 0;
}

// Takes untyped pointers in the manner of a qsort comparison; sort_points_by_distance turns its
// sign into the "less than" that std::sort needs.
int compare_point_distance(const void* a, const void* b)
{
    const float da = static_cast<const PointDistance*>(a)->distance;
    const float db = static_cast<const PointDistance*>(b)->distance;
    if (da > db)
        return 1;
    if (da < db)
        return -1;
    return 0;
}

int sort_points_by_distance(float px, float py, int32_t* ids, float* x, float* y, int count)
{
    if (count <= 1)
        return 0;
    std::vector<PointDistance> rec;
    try {
        // Running out of memory is reported before the caller's arrays are touched.
        rec.resize(static_cast<size_t>(count));
    } catch (...) {
        return 1;
    }
    // Each distance is worked out once and travels with its point, so sorting does not measure
    // again.
    for (int k = 0; k < count; ++k) {
        rec[k] = {x[k], y[k], ids[k], 0.f};
        point_distance(px, py, x[k], y[k], &rec[k].distance);
    }
    // std::sort does not keep the order of equal elements, so points at the same distance may
    // change places.
    std::sort(rec.begin(), rec.end(), [](const PointDistance& a, const PointDistance& b) {
        return compare_point_distance(&a, &b) < 0;
    });
    for (int k = 0; k < count; ++k) {
        x[k] = rec[k].x;
        y[k] = rec[k].y;
        ids[k] = rec[k].id;
    }
    return 0;
}

point_list* point_list_new()
{
    // point_list_add needs a count of 0 and null points to begin with, which here rests on
    // zaqmalloc clearing the struct.
    return static_cast<point_list*>(zaqmalloc(sizeof(point_list)));
}

int point_list_add(point_list* list, const float* x, const float* y)
{
    if (!list || list->count < 0 || list->count >= INT32_MAX / 2)
        return 1;
    const size_t bytes = (static_cast<size_t>(list->count) + 1) * sizeof(PointListPoint);
    // Held in a separate pointer because a failed realloc leaves the old block alive; the list
    // then keeps its points. The block grows by one point per call.
    auto* grown = static_cast<PointListPoint*>(std::realloc(list->points, bytes));
    if (!grown)
        return 1;
    list->points = grown;
    list->points[list->count] = {*x, *y};
    ++list->count;
    return 0;
}

// The tolerance applies to x and y separately and includes its limit: with tolerance 1, (1,1)
// matches (0,0) although they lie about 1.41 apart. A null list contains nothing.
int point_list_contains(const point_list* list, const float* x, const float* y,
                        const float* tolerance)
{
    if (!list)
        return 0;
    for (int k = 0; k < list->count; ++k) {
        if (std::fabs(list->points[k].x - *x) <= *tolerance &&
            std::fabs(list->points[k].y - *y) <= *tolerance)
            return 1;
    }
    return 0;
}

// Frees the points but not the list itself, which is left empty and can be filled again.
void point_list_release(point_list* list)
{
    if (!list)
        return;
    std::free(list->points);
    list->points = nullptr;
    list->count = 0;
}

// Tests each point against those already kept, not against dropped ones: x = 0, 0.8, 1.6 on a
// level line with tolerance 1 keeps 0 and 1.6. The caller owns the list and must release its
// points before freeing it.
point_list* point_list_unique(const PointListPoint* points, int n, const float* tolerance)
{
    point_list* list = point_list_new();
    if (!list)
        return nullptr;
    for (int k = 0; k < n; ++k) {
        if (point_list_contains(list, &points[k].x, &points[k].y, tolerance))
            continue;
        if (point_list_add(list, &points[k].x, &points[k].y) != 0) {
            point_list_release(list);
            free_and_null(&list);
            return nullptr;
        }
    }
    return list;
}

// Looks for a contour of five points whose extent equals that of the whole outline. Returns 0 at
// the first match, otherwise 1 with the four limits at zero.
int remove_bounding_rectangle(int* n, int16_t* labels, float* x, float* y, int remove,
                              float* xmin, float* xmax, float* ymin, float* ymax)
{
    *xmin = *xmax = *ymin = *ymax = 0.f;
    const int count = *n;
    if (count <= 0)
        return 1;
    int contours = 0;
    for (int k = 0; k < count; ++k)
        if (labels[k] == 12)
            ++contours;
    std::vector<int16_t> khead;
    try {
        // Sized from the number of start labels, six words for each contour and two more: 3
        // contours get 20 words.
        khead.resize(static_cast<size_t>(6 * contours + 2));
    } catch (...) {
        return 1;
    }
    int status = 0;
    if (fkhvdx_2(labels, x, y, count, khead.data(), static_cast<int>(khead.size()), &status) != 0)
        return 1;
    float ax0, ax1, ay0, ay1;
    array_minmax(x, count, &ax0, &ax1);
    array_minmax(y, count, &ay0, &ay1);
    const int nc = khead_contour_count(khead.data());
    for (int c = 1; c <= nc; ++c) {
        int sense, depth, first, last, st = 0;
        if (vdx4poi(khead.data(), c, &sense, &depth, &first, &last, &st) != 0)
            continue;
        // Four corners and the closing copy of the first make five points.
        if (last - first + 1 != 5)
            continue;
        float cx0, cx1, cy0, cy1;
        array_minmax(x + first - 1, 5, &cx0, &cx1);
        array_minmax(y + first - 1, 5, &cy0, &cy1);
        // Exact comparison works because both extents are picked from the same stored floats.
        if (cx0 != ax0 || cx1 != ax1 || cy0 != ay0 || cy1 != ay1)
            continue;
        if (remove) {
            // The points are marked with label 0 before compact_points is called on the arrays.
            for (int p = first; p <= last; ++p)
                labels[p - 1] = 0;
            compact_points(n, labels, x, y);
        }
        *xmin = ax0;
        *xmax = ax1;
        *ymin = ay0;
        *ymax = ay1;
        // Leaving here also matters because the point numbers in khead were taken before any
        // points were removed.
        return 0;
    }
    return 1;
}

// Fits y = coef[0] + coef[1] * (x - mean_x), so coef[0] is the height at the mean and not at x =
// 0. For x = 0, 1, 2 and y = 1, 3, 5 the mean is 1, det is 6, and the result is 3 and 2.
int line_regression(const double* x, const double* y, double* mean_x, int16_t count,
                    double* msr, double coef[2])
{
    *msr = 0.0;
    const int n = count;
    if (n <= 2)
        return 1;
    double sx = 0.0;
    for (int k = 0; k < n; ++k)
        sx += x[k];
    const double m = sx / n;
    *mean_x = m;
    double s1 = 0.0, s2 = 0.0, sy = 0.0, sdy = 0.0;
    for (int k = 0; k < n; ++k) {
        const double d = x[k] - m;
        s1 += d;
        s2 += d * d;
        sy += y[k];
        sdy += d * y[k];
    }
    const double det = n * s2 - s1 * s1;
    // Equal x values end here, with mean_x written, msr still 0 and coef untouched.
    if (std::fabs(det) < 1e-7)
        return 1;
    const double a = (s2 * sy - sdy * s1) / det;
    const double b = (n * sdy - sy * s1) / det;
    coef[0] = a;
    coef[1] = b;
    double r = 0.0;
    for (int k = 0; k < n; ++k) {
        const double e = b * (x[k] - m) + a - y[k];
        r += e * e;
    }
    *msr = r / n;
    return 0;
}

// Least-squares slope of a line held to pass through (cx, cy). Unlike in line_regression, coef[0]
// is the height at x = 0: centre (1,2) with points (2,4) and (3,6) gives a slope of 10 / 5 = 2 and
// coef[0] = 0.
int line_through_centre(double cx, double cy, const double* x, const double* y, int count,
                        double coef[2])
{
    double sxy = 0.0, sxx = 0.0;
    for (int k = 0; k < count; ++k) {
        sxy += (y[k] - cy) * (x[k] - cx);
        sxx += (x[k] - cx) * (x[k] - cx);
    }
    // With no points, or all of them straight above or below the centre, the slope is undefined; a
    // level line through the centre is stored and 1 returned.
    if (sxx == 0.0) {
        coef[0] = cy;
        coef[1] = 0.0;
        return 1;
    }
    const double b = sxy / sxx;
    coef[0] = cy - b * cx;
    coef[1] = b;
    return 0;
}
