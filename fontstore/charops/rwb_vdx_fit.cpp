// Digitised to cubic and quadratic conversion of a character record.
#include "fontstore/charops/charops.h"

#include "fontstore/charops/charops_internal.h"
#include "fontstore/rws_char.h"
#include "fontstore/rws_char_internal.h"
#include "outline/fitting/fitting.h"
#include "outline/geometry/geometry.h"
#include "outline/refinement/refinement.h"
#include "util/util.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

using namespace charops_detail;

namespace {

constexpr float kInternalBody = 15000.0f;

// Rounds half away from zero in double.
double whole(double v) { return v >= 0.0 ? std::trunc(v + 0.5) : std::trunc(v - 0.5); }

// The work storage of one fit: six float arrays and the new kind, x and y arrays of the
// working capacity, and (for the quadratic fit) an index map and a table of contour ends.
struct FitStorage {
    int capacity = 0;
    float* work[6] = {};
    int16_t* kinds = nullptr;
    float* x = nullptr;
    float* y = nullptr;
    int32_t* map = nullptr;
    int32_t* ends = nullptr;

    bool allocate(int cap, bool quadratic)
    {
        capacity = cap;
        const size_t n = static_cast<size_t>(cap);
        for (float*& w : work)
            w = static_cast<float*>(zaqmalloc(n * sizeof(float)));
        kinds = static_cast<int16_t*>(zaqmalloc(n * sizeof(int16_t)));
        x = static_cast<float*>(zaqmalloc(n * sizeof(float)));
        y = static_cast<float*>(zaqmalloc(n * sizeof(float)));
        bool ok = kinds && x && y;
        for (float* w : work)
            ok = ok && w;
        if (quadratic) {
            map = static_cast<int32_t*>(zaqmalloc(n * sizeof(int32_t)));
            ok = ok && map;
        }
        return ok;
    }
    // Hands the new arrays over to the record, which frees its old ones.
    void replace(RwsChar* ch, int count)
    {
        std::free(ch->types);
        std::free(ch->x);
        std::free(ch->y);
        ch->types = kinds;
        ch->x = x;
        ch->y = y;
        kinds = nullptr;
        x = y = nullptr;
        free_and_null(&ch->sel);
        ch->points_cap = capacity;
        ch->npoints = count;
        ch->head[RWS_HEAD_NPOINTS] = static_cast<float>(count);
        rws_char_detail::reset_aliases(ch);
    }
    ~FitStorage()
    {
        for (float*& w : work)
            free_and_null(&w);
        free_and_null(&kinds);
        free_and_null(&x);
        free_and_null(&y);
        free_and_null(&map);
        free_and_null(&ends);
    }
};

// Scaling into the internal body, merging of double points and the preparation of the curve
// sections, then whole side bearings. The record is in the internal space afterwards.
int prepare(RwsChar* ch, float tdo, float tex, FitStorage& fit)
{
    int n = ch->npoints;
    remove_double_points(&n, ch->types, ch->x, ch->y, tdo);
    ch->npoints = n;
    ch->head[RWS_HEAD_NPOINTS] = static_cast<float>(n);
    int st = make_khead_from_labels(ch->types, n, ch->contours, ch->contours_len);
    if (st != 0)
        return st;
    rwb_prepare_fit(ch->x, ch->y, ch->types, fit.work, ch->head, ch->contours, ch->contours_len,
                    fit.capacity, 2, &n, &tex);
    ch->npoints = n;
    ch->head[RWS_HEAD_NPOINTS] = static_cast<float>(n);
    st = make_khead_from_labels(ch->types, n, ch->contours, ch->contours_len);
    if (st != 0)
        return st;
    return whole_side_bearings(ch->head);
}

// The working capacity: the record's capacity, or twice its points when they fill half of it.
int working_capacity(const RwsChar* ch)
{
    const int64_t twice = 2 * static_cast<int64_t>(ch->npoints);
    return ch->npoints >= ch->points_cap / 2 ? static_cast<int>(twice) : ch->points_cap;
}

} // namespace

void rwb_scale(RwsChar* ch, int with_header, float fx, float fy)
{
    if (!ch)
        return;
    if (ch->x && ch->y && rws_char_outline_format(ch) != RWS_FORMAT_SCAN) {
        const int n = ch->npoints < ch->points_cap ? ch->npoints : ch->points_cap;
        for (int i = 0; i < n; ++i) {
            ch->x[i] *= fx;
            ch->y[i] *= fy;
        }
    }
    if (with_header && ch->head) {
        float* h = ch->head;
        h[RWS_HEAD_LSB] *= fx;
        h[RWS_HEAD_CWIDTH] *= fx;
        h[RWS_HEAD_RSB] *= fx;
        h[RWS_HEAD_TWIDTH] = h[RWS_HEAD_LSB] + h[RWS_HEAD_CWIDTH] + h[RWS_HEAD_RSB];
        h[RWS_HEAD_XMIN] *= fx;
        h[RWS_HEAD_XMAX] *= fx;
        h[RWS_HEAD_YMIN] *= fy;
        h[RWS_HEAD_YMAX] *= fy;
    }
}

int whole_side_bearings(float* header)
{
    const double A0 = header[RWS_HEAD_TWIDTH], L0 = header[RWS_HEAD_LSB],
                 W0 = header[RWS_HEAD_CWIDTH], R0 = header[RWS_HEAD_RSB];
    for (double v : {A0, L0, W0, R0})
        if (!std::isfinite(v) || std::fabs(v) > 1e7)
            return RWS_BAD_ARGUMENT;
    const double a = whole(A0);
    double l = whole(L0), w = whole(W0), r = whole(R0);
    // Each step moves the sum by one unit towards the advance. The remainders are compared to
    // four decimals, so that the binary form of a value like 10.4 does not decide.
    auto remainder = [](double v, double n) { return std::round((v - n) * 1e4) / 1e4; };
    while (l + w + r != a) {
        const double dl = remainder(L0, l), dw = remainder(W0, w), dr = remainder(R0, r);
        if (l + w + r < a) {
            if (dl >= dw && dl >= dr)
                l += 1;
            else if (dr >= dw)
                r += 1;
            else
                w += 1;
        } else {
            if (dl <= dw && dl <= dr)
                l -= 1;
            else if (dw >= dr)
                r -= 1;
            else
                w -= 1;
        }
    }
    header[RWS_HEAD_TWIDTH] = static_cast<float>(a);
    header[RWS_HEAD_LSB] = static_cast<float>(l);
    header[RWS_HEAD_CWIDTH] = static_cast<float>(w);
    header[RWS_HEAD_RSB] = static_cast<float>(r);
    return 0;
}

int rwb_cntobe(RwsChar* ch)
{
    if (!ch)
        return RWS_NO_CHAR;
    int status = 0;
    const int n = ch->types ? ch->npoints : 0;
    int i = 0;
    while (i < n) {
        const int16_t k = ch->types[i];
        if (k == 12) {
            ++i;
        } else if (k == 15) {
            ch->types[i] = 13;
            ++i;
        } else if (k == 13 && i >= 1 && i + 2 < n && ch->types[i + 1] == 14) {
            cn_section_to_be(ch->types, ch->x, ch->y, i);
            ch->types[i] = 14;
            i += 2;
        } else {
            rwb_message("[ERROR] rwb_cntobe() : unexpected point type %d at index %ld.",
                        static_cast<int>(k), static_cast<long>(i));
            status = RWS_BAD_ARGUMENT;
            // The rest of this contour stays as it is.
            ++i;
            while (i < n && ch->types[i] != 12)
                ++i;
        }
    }
    rws_char_set_outline_format(ch, RWS_FORMAT_CUBIC);
    return ch->status = status;
}

int rwb_vdx_to_be(RwsChar* ch, int32_t flags, float tdo, float tex, float tol)
{
    (void)flags;
    if (!ch)
        return RWS_NO_CHAR;
    if (!record_is_finite(ch))
        return ch->status = kNotFinite;
    RecordBackup backup(ch);
    if (backup.status() != 0)
        return ch->status = backup.status();
    const float body = static_cast<float>(rws_char_body(ch, 15000));
    int st = rws_char_resize_points(ch, RWS_RESIZE_GROW, 2 * ch->npoints);
    if (st != 0)
        return backup.restore(ch, st);
    ch->status = 0;
    FitStorage fit;
    if (!fit.allocate(working_capacity(ch), false))
        return backup.restore(ch, RWS_NO_MEMORY);
    rwb_scale(ch, 1, kInternalBody / body, kInternalBody / body);
    st = prepare(ch, tdo, tex, fit);
    if (st != 0)
        return backup.restore(ch, st);
    int count = 0;
    st = vdx_arc_fit(ch->contours, ch->types, ch->x, ch->y, fit.work, 1.0f, tol, 2, fit.kinds,
                     fit.x, fit.y, fit.capacity, &count);
    if (st != 0)
        return backup.restore(ch, st);
    fit.replace(ch, count);
    st = rwb_cntobe(ch);
    if (st != 0)
        return backup.restore(ch, st);
    rwb_scale(ch, 1, body / kInternalBody, body / kInternalBody);
    ch->advance = ch->head[RWS_HEAD_TWIDTH];
    ch->lsb = ch->head[RWS_HEAD_LSB];
    st = rws_char_rebuild_contours(ch);
    if (st != 0)
        return backup.restore(ch, st);
    return ch->status = 0;
}

int rwb_vdx_to_qq(RwsChar* ch, int body, int32_t flags, float tdo, float tex, float tol)
{
    (void)body;
    (void)flags;
    if (!ch)
        return RWS_NO_CHAR;
    if (!record_is_finite(ch))
        return ch->status = kNotFinite;
    int qq_type = 0;
    if (tol < 0.0f) {
        tol = -tol;
        qq_type = 2;
        rwb_message("qqtyp is now 2");
    }
    if (ch->npoints <= 0) {
        rws_char_set_outline_format(ch, RWS_FORMAT_QUADRATIC);
        return ch->status;
    }
    RecordBackup backup(ch);
    if (backup.status() != 0)
        return ch->status = backup.status();
    const float b = static_cast<float>(rws_char_body(ch, 15000));
    rwb_scale(ch, 1, kInternalBody / b, kInternalBody / b);
    int st = rws_char_resize_points(ch, RWS_RESIZE_GROW, 2 * ch->npoints);
    if (st != 0)
        return backup.restore(ch, st);
    ch->status = 0;
    FitStorage fit;
    if (!fit.allocate(working_capacity(ch), true))
        return backup.restore(ch, RWS_NO_MEMORY);
    st = prepare(ch, tdo, tex, fit);
    if (st != 0)
        return backup.restore(ch, st);
    const int contours = khead_contour_count(ch->contours);
    fit.ends = static_cast<int32_t*>(zaqmalloc((contours > 0 ? contours : 1) * sizeof(int32_t)));
    if (!fit.ends)
        return backup.restore(ch, RWS_NO_MEMORY);
    for (int c = 0; c < contours; ++c) {
        int last = 0;
        get_contour_range0(ch->contours, c, nullptr, nullptr, nullptr, &last);
        fit.ends[c] = last;
    }
    int count = 0;
    st = vdx_to_qq_sections(ch->types, ch->x, ch->y, ch->npoints, contours, fit.ends, fit.work,
                            1.0f, tol, fit.kinds, fit.x, fit.y, fit.map, &count, fit.capacity,
                            qq_type);
    if (st != 0)
        return backup.restore(ch, st);
    fit.replace(ch, count);
    rwb_scale(ch, 1, b / kInternalBody, b / kInternalBody);
    for (int i = 0; i < count; ++i) {
        ch->x[i] = static_cast<float>(whole(ch->x[i]));
        ch->y[i] = static_cast<float>(whole(ch->y[i]));
        if (ch->types[i] == 15)
            ch->types[i] = 13;
    }
    st = rws_char_rebuild_contours(ch);
    if (st != 0)
        return backup.restore(ch, st);
    rws_char_set_outline_format(ch, RWS_FORMAT_QUADRATIC);
    return ch->status = 0;
}
