#include "outline/geometry/discontinuity_substitution.h"

#include "outline/geometry/line_primitives.h"

namespace {

// 0-based first and last point of contour c (0-based).
void contour_range(const disco_work& w, int c, int* first, int* last)
{
    *first = c > 0 ? w.contour_ends[c - 1] : 0;
    *last = w.contour_ends[c] - 1;
}

// The contour ends rise inside the outline and every contour holds at least
// two points.
bool contour_table_sound(const disco_work& w)
{
    int prev = 0;
    for (int c = 0; c < w.n_contours; ++c) {
        if (w.contour_ends[c] < prev + 2 || w.contour_ends[c] > w.n_in)
            return false;
        prev = w.contour_ends[c];
    }
    return true;
}

// The hit of point p (0-based) on contour c (0-based), false when the point
// lies outside the contour.
bool point_hit(const disco_work& w, int p, int c, disco_hit* h)
{
    if (c < 0 || c >= w.n_contours)
        return false;
    contour_range(w, c, &h->first, &h->last);
    if (p < h->first || p > h->last)
        return false;
    h->index = p;
    h->contour = c;
    h->kind = w.labels_in[p];
    h->x = w.x_in[p];
    h->y = w.y_in[p];
    return true;
}

// Inside test of point p (0-based) against contour c (0-based).
bool inside_contour(const disco_work& w, int p, int c)
{
    int first, last;
    contour_range(w, c, &first, &last);
    return point_in_contour(w.x_in, w.y_in, first + 1, last + 1, w.x_in[p], w.y_in[p],
                            nullptr) == -1;
}

}  // namespace

void discosub(int capacity, int32_t* contour_ends, int32_t* contour_sense,
              int32_t* contour_flags, float* contour_xmin, float* contour_xmax,
              float* contour_ymin, float* contour_ymax, int16_t* labels_in,
              int16_t* labels_out, float* x_in, float* x_out, float* y_in, float* y_out,
              float* t1, float* t2, float* t3, float* t4, float* t5, float* t6, int* n,
              int n_contours, int mode, int overlap, int p1, int p2, int c1, int c2,
              int* status)
{
    disco_job job;
    disco_work& w = job.work;
    w.x_in = x_in;
    w.y_in = y_in;
    w.labels_in = labels_in;
    float* t[6] = {t1, t2, t3, t4, t5, t6};
    for (int k = 0; k < 6; ++k)
        w.tangents[k] = t[k];
    w.contour_ends = contour_ends;
    w.contour_sense = contour_sense;
    w.contour_xmin = contour_xmin;
    w.contour_xmax = contour_xmax;
    w.contour_ymin = contour_ymin;
    w.contour_ymax = contour_ymax;
    w.contour_flags = contour_flags;
    w.capacity = capacity;
    w.n_in = *n;
    w.n_contours = n_contours;
    w.x_out = x_out;
    w.y_out = y_out;
    w.labels_out = labels_out;
    w.base = *n;
    job.flags = mode & 0xfff;
    job.overlap = overlap;

    int result = DISCO_OK;
    if (w.n_in < 0 || w.n_in > capacity || n_contours < 1 || !contour_table_sound(w)) {
        // Nothing to copy back from an outline that cannot be read.
        *status = DISCO_SAME_POINT;
        return;
    }
    if (p1 > p2) {
        const int tp = p1, tc = c1;
        p1 = p2;
        c1 = c2;
        p2 = tp;
        c2 = tc;
    }
    const int kind = mode & ~0xfff;
    if (kind != 0 && kind != 4096) {
        result = DISCO_UNKNOWN_MODE;
    } else if (!point_hit(w, p1 - 1, c1 - 1, &job.hit1) ||
               !point_hit(w, p2 - 1, c2 - 1, &job.hit2)) {
        result = DISCO_SAME_POINT;
    } else {
        if (c1 != c2) {
            job.same_sense = contour_sense[c1 - 1] == contour_sense[c2 - 1] ? 1 : 0;
            job.nested = inside_contour(w, p2 - 1, c1 - 1) || inside_contour(w, p1 - 1, c2 - 1)
                             ? 1 : 0;
        }
        if (kind == 0)
            job.overlap = 0;
        result = disco_two_point(&job);
    }
    // The untouched contours follow the new ones.
    for (int c = 0; c < n_contours && result == DISCO_OK; ++c) {
        if (c == c1 - 1 || c == c2 - 1)
            continue;
        int first, last;
        contour_range(w, c, &first, &last);
        result = point_list_append_range(&w, first, last);
    }
    if (result < 0) {
        // The caller gets its outline back.
        w.count = 0;
        point_list_append_range(&w, 0, w.n_in - 1);
    }
    *n = w.count;
    *status = result;
}
