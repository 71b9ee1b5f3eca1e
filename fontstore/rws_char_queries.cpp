#include "fontstore/rws_char_queries.h"

#include <algorithm>
#include <vector>

#include "fontstore/rws_char.h"
#include "outline/geometry/geometry.h"

namespace {

// First point and point count of contour n, limited to the points in use;
// false when n is out of range.
bool contour_span(const RwsChar* ch, int n, int* first, int* count)
{
    int nc = rws_char_contour_count(ch);
    if (n < 0 || n >= nc)
        return false;
    int f = 0;
    int16_t* r = rws_char_contour_ptr(ch, n, &f, nullptr);
    if (!r)
        return false;
    int np = static_cast<uint16_t>(r[5]);
    // A header that runs past the points counts only the points that exist.
    np = std::max(0, std::min(np, ch->npoints - f));
    *first = f;
    *count = np;
    return true;
}

struct Box {
    bool any = false;
    float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    void add(float x, float y)
    {
        if (!any) {
            x0 = x1 = x;
            y0 = y1 = y;
            any = true;
            return;
        }
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
    }
    void add(const Box& b)
    {
        if (!b.any)
            return;
        add(b.x0, b.y0);
        add(b.x1, b.y1);
    }
    void out(float* xmin, float* xmax, float* ymin, float* ymax) const
    {
        if (xmin)
            *xmin = x0;
        if (xmax)
            *xmax = x1;
        if (ymin)
            *ymin = y0;
        if (ymax)
            *ymax = y1;
    }
};

Box range_box(const RwsChar* ch, int start, int end)
{
    Box b;
    for (int i = start; i <= end; ++i)
        b.add(ch->x[i], ch->y[i]);
    return b;
}

}  // namespace

int rws_char_contour_range(RwsChar* ch, int n, int* first, int* last, int* closed)
{
    if (!ch)
        return RWS_BAD_ARGUMENT;
    int f, np;
    if (!contour_span(ch, n, &f, &np)) {
        ch->status = RWS_BAD_ARGUMENT;
        return RWS_BAD_ARGUMENT;
    }
    int l = f + np - 1;
    if (first)
        *first = f;
    if (last)
        *last = l;
    if (closed)
        *closed = np >= 2 && ch->x[l] == ch->x[f] && ch->y[l] == ch->y[f] ? 1 : 0;
    ch->status = RWS_OK;
    return RWS_OK;
}

int rws_char_contour_of_point(const RwsChar* ch, int i)
{
    if (!ch)
        return -1;
    int nc = rws_char_contour_count(ch);
    for (int c = 0; c < nc; ++c) {
        int f, np;
        if (contour_span(ch, c, &f, &np) && i >= f && i < f + np)
            return c;
    }
    return -1;
}

int rws_char_contour_inside(const RwsChar* ch, int a, int b)
{
    if (!ch)
        return 0;
    int fa, na, fb, nb;
    if (!contour_span(ch, a, &fa, &na) || !contour_span(ch, b, &fb, &nb) || na == 0 || nb == 0)
        return 0;
    int result = 1;
    point_in_contour(ch->x, ch->y, fb + 1, fb + nb, ch->x[fa], ch->y[fa], &result);
    return result;
}

int rws_char_neighbour_points(RwsChar* ch, int i, int* prev, int* next)
{
    *prev = *next = -1;
    int st = rws_char_resize_points(ch, 0, 0);
    if (st != 0)
        return st;
    if (!ch)
        return RWS_NO_CHAR;
    int n = ch->npoints;
    const int16_t* kind = ch->types;
    if (i < 0 || i >= n)
        return 1;
    auto same = [&](int p, int q) { return ch->x[p] == ch->x[q] && ch->y[p] == ch->y[q]; };
    *next = i + 1;
    if (i > 0 && kind[i] != 12) {
        *prev = i - 1;
    } else {
        int j = i + 1;
        while (j < n && kind[j] != 12)
            ++j;
        *prev = j - 1;
        if (*prev > i && same(*prev, i))
            *prev = j - 2;
    }
    if (i + 1 == n || kind[i + 1] == 12) {
        int s = i;
        while (s > 0 && kind[s] != 12)
            --s;
        if (kind[s] != 12)
            s = 0;
        *next = s < i && same(i, s) ? s + 1 : s;
    }
    return *prev >= 0 && *next >= 0 ? 0 : 1;
}

int rws_char_point_tangents(RwsChar* ch, int i, float* in_x, float* in_y, float* out_x,
                            float* out_y)
{
    *in_x = *out_x = 1;
    *in_y = *out_y = 0;
    int prev, next;
    if (!ch || rws_char_neighbour_points(ch, i, &prev, &next) != 0)
        return 0;
    int c = rws_char_contour_of_point(ch, i);
    if (c < 0)
        return 0;
    float len;
    unit_vector(ch->x[prev], ch->y[prev], ch->x[i], ch->y[i], &len, in_x, in_y);
    unit_vector(ch->x[i], ch->y[i], ch->x[next], ch->y[next], &len, out_x, out_y);
    int16_t sense = 0, depth = 0;
    rws_char_contour_info(ch, c, 0, &sense, &depth, nullptr, nullptr, nullptr);
    if (sense != 1 && sense != -1)
        return 0;
    return depth % 2 != 0 ? -sense : sense;
}

VdxDetailPoint* rws_char_detail(RwsChar* ch)
{
    if (!ch || ch->npoints <= 0 || !ch->contours || !ch->types)
        return nullptr;
    if (rws_char_outline_format(ch) == RWS_FORMAT_SCAN)
        return nullptr;
    return vdxdetail(ch->npoints, ch->contours, ch->types, ch->x, ch->y);
}

VdxDetailPoint* rws_char_contour_detail(RwsChar* ch, int n, int* count, int* first, int* last)
{
    *count = 0;
    *first = 0;
    *last = -1;
    int f, np;
    if (!ch || !ch->types || !contour_span(ch, n, &f, &np))
        return nullptr;
    *count = np;
    *first = f;
    *last = f + np - 1;
    if (np == 0)
        return nullptr;
    // A header of this one contour: length 8, then its record.
    int16_t head[8] = {0, 8};
    const int16_t* r = rws_char_contour_ptr(ch, n, nullptr, nullptr);
    std::copy(r, r + 6, head + 2);
    head[7] = static_cast<int16_t>(np);
    return vdxdetail(np, head, ch->types + f, ch->x + f, ch->y + f);
}

int rws_char_range_box(const RwsChar* ch, int start, int end, float* xmin, float* xmax,
                       float* ymin, float* ymax)
{
    Box none;
    int n = ch && ch->x && ch->y ? ch->npoints : 0;
    if (n <= 0) {
        none.out(xmin, xmax, ymin, ymax);
        return 0;
    }
    start = std::max(0, std::min(start, n - 1));
    if (end < 0 || end >= n)
        end = n - 1;
    if (end < start)
        std::swap(start, end);
    range_box(ch, start, end).out(xmin, xmax, ymin, ymax);
    return end - start + 1;
}

int rws_char_contour_box(const RwsChar* ch, int n, float* xmin, float* xmax, float* ymin,
                         float* ymax)
{
    Box b;
    int f, np;
    if (!ch || !ch->x || !contour_span(ch, n, &f, &np) || np == 0) {
        b.out(xmin, xmax, ymin, ymax);
        return 0;
    }
    range_box(ch, f, f + np - 1).out(xmin, xmax, ymin, ymax);
    return np;
}

int rws_char_selection_box(const RwsChar* ch, float* xmin, float* xmax, float* ymin,
                           float* ymax)
{
    Box b;
    int total = 0;
    const int32_t* sel = ch ? rws_char_selection_array(ch) : nullptr;
    if (sel && ch->x) {
        int len = rws_char_selection_len(ch);
        int mode = rws_char_selection_mode(ch);
        if (mode == RWS_FLAG_SEL_POINTS) {
            for (int i = 0; i < len && i < ch->npoints; ++i)
                if (sel[i] != 0) {
                    b.add(ch->x[i], ch->y[i]);
                    ++total;
                }
        } else if (mode == RWS_FLAG_SEL_CONTOURS) {
            for (int c = 0; c < len; ++c) {
                int f, np;
                if (sel[c] == 0 || !contour_span(ch, c, &f, &np) || np == 0)
                    continue;
                b.add(range_box(ch, f, f + np - 1));
                total += np;
            }
        }
    }
    b.out(xmin, xmax, ymin, ymax);
    return total;
}
