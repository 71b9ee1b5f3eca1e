#include "outline/rebuild/contouring_drivers.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "outline/contouring/contouring.h"
#include "outline/fitting/fitting.h"
#include "outline/geometry/geometry.h"

namespace {

constexpr int kPoints = 30000;
constexpr int kKheadWords = 6 * 1000 + 2;

float round_away(float v)
{
    return static_cast<float>(nint_f32(v));
}

struct Points {
    std::vector<int16_t> l;
    std::vector<float> x, y;
    int n = 0;
    explicit Points(int cap = kPoints) : l(static_cast<size_t>(cap)), x(l.size()), y(l.size()) {}
    int cap() const { return static_cast<int>(l.size()); }
    // Empty and zeroed, as when new.
    void clear()
    {
        std::fill(l.begin(), l.end(), int16_t{0});
        std::fill(x.begin(), x.end(), 0.0f);
        std::fill(y.begin(), y.end(), 0.0f);
        n = 0;
    }
    void copy_from(const Points& o)
    {
        std::copy(o.l.begin(), o.l.end(), l.begin());
        std::copy(o.x.begin(), o.x.end(), x.begin());
        std::copy(o.y.begin(), o.y.end(), y.begin());
        n = o.n;
    }
};

// The work arrays of contour_be_outline, kept per thread between calls and
// zeroed at the start of each: allocating them afresh every time cost most
// of the routine's time in page faults and in giving the memory back.
struct BeOutlineWork {
    Points cubic, original, digs, result, scratch;
    std::vector<float> arrays[16];
    BeOutlineWork()
    {
        for (auto& a : arrays)
            a.assign(kPoints, 0.0f);
    }
    void clear()
    {
        for (Points* p : {&cubic, &original, &digs, &result, &scratch})
            p->clear();
        for (auto& a : arrays)
            std::fill(a.begin(), a.end(), 0.0f);
    }
};

int build_khead(Points& p, std::vector<int16_t>& kh, int (*builder)(const int16_t*, const float*,
                                                                  const float*, int, int16_t*,
                                                                  int, int*))
{
    int st = 0;
    builder(p.l.data(), p.x.data(), p.y.data(), p.n, kh.data(), static_cast<int>(kh.size()), &st);
    return st;
}

void box_of(const Points& p, float* xmin, float* xmax, float* ymin, float* ymax)
{
    coord_minmax(p.l.data(), p.x.data(), p.n, xmin, xmax);
    coord_minmax(p.l.data(), p.y.data(), p.n, ymin, ymax);
}

// Drops the two control points of every cubic section whose control points
// both lie within one unit of the section's chord.
void drop_flat_controls(Points& p)
{
    auto near_chord = [&](int i, int a, int b) {
        float d = 0, ux = 0, uy = 0;
        point_line_distance(p.x[size_t(i)], p.y[size_t(i)], p.x[size_t(a)], p.y[size_t(a)],
                            p.x[size_t(b)], p.y[size_t(b)], &d, &ux, &uy);
        return std::fabs(d) < 1.0f;
    };
    bool any = false;
    for (int i = 0; i + 3 < p.n; ++i) {
        if (p.l[size_t(i)] == 14 || p.l[size_t(i + 1)] != 14 || p.l[size_t(i + 2)] != 14 ||
            p.l[size_t(i + 3)] == 14 || p.l[size_t(i + 3)] == 12)
            continue;
        if (near_chord(i + 1, i, i + 3) && near_chord(i + 2, i, i + 3)) {
            p.l[size_t(i + 1)] = 0;
            p.l[size_t(i + 2)] = 0;
            any = true;
        }
        i += 2;
    }
    if (any)
        compact_points(&p.n, p.l.data(), p.x.data(), p.y.data());
}

// Reorders the contours so that every contour is followed by the contours
// nested in it.
void order_by_nesting(Points& p, const std::vector<int16_t>& kh, Points& q)
{
    const int nc = khead_contour_count(kh.data());
    if (nc < 2)
        return;
    std::vector<int> first(static_cast<size_t>(nc)), last(first.size()), depth(first.size()),
        parent(first.size(), -1);
    for (int c = 0; c < nc; ++c)
        get_contour_range0(kh.data(), c, nullptr, &depth[size_t(c)], &first[size_t(c)],
                           &last[size_t(c)]);
    for (int c = 0; c < nc; ++c) {
        if (depth[size_t(c)] <= 0)
            continue;
        float px = p.x[size_t(first[size_t(c)])], py = p.y[size_t(first[size_t(c)])];
        for (int e = 0; e < nc; ++e)
            if (depth[size_t(e)] == depth[size_t(c)] - 1 &&
                point_in_contour(p.x.data(), p.y.data(), first[size_t(e)] + 1,
                                 last[size_t(e)] + 1, px, py, nullptr) == -1) {
                parent[size_t(c)] = e;
                break;
            }
    }
    std::vector<int> order;
    std::vector<char> done(static_cast<size_t>(nc), 0);
    std::vector<int> stack;
    for (int root = 0; root < nc; ++root) {
        if (parent[size_t(root)] >= 0)
            continue;
        stack.push_back(root);
        while (!stack.empty()) {
            int c = stack.back();
            stack.pop_back();
            if (done[size_t(c)])
                continue;
            done[size_t(c)] = 1;
            order.push_back(c);
            for (int k = nc - 1; k >= 0; --k)
                if (parent[size_t(k)] == c)
                    stack.push_back(k);
        }
    }
    for (int c = 0; c < nc; ++c)
        if (!done[size_t(c)])
            order.push_back(c);
    q.clear();
    int before = first[0];
    for (int i = 0; i < before; ++i) {
        q.l[size_t(q.n)] = p.l[size_t(i)];
        q.x[size_t(q.n)] = p.x[size_t(i)];
        q.y[size_t(q.n)] = p.y[size_t(i)];
        ++q.n;
    }
    for (int c : order)
        for (int i = first[size_t(c)]; i <= last[size_t(c)]; ++i) {
            q.l[size_t(q.n)] = p.l[size_t(i)];
            q.x[size_t(q.n)] = p.x[size_t(i)];
            q.y[size_t(q.n)] = p.y[size_t(i)];
            ++q.n;
        }
    std::swap(p.l, q.l);
    std::swap(p.x, q.x);
    std::swap(p.y, q.y);
}

// Outer contours (even depth) end with sense -1, holes with +1; every closed
// contour first starts at its first corner, else its first tangent point.
void orient_contours(Points& p, std::vector<int16_t>& kh)
{
    const int nc = khead_contour_count(kh.data());
    for (int c = 0; c < nc; ++c) {
        int sense = 0, depth = 0, f = 0, l = 0;
        if (get_contour_range0(kh.data(), c, &sense, &depth, &f, &l) != 0 || sense == 0)
            continue;
        move_start_point(f + 1, l + 1, p.l.data(), p.x.data(), p.y.data());
        if ((sense == 1 && depth % 2 == 0) || (sense == -1 && depth % 2 == 1)) {
            reverse_points(f + 1, l + 1, p.l.data(), p.x.data(), p.y.data());
            kh[size_t(2 + 6 * c + 2)] = static_cast<int16_t>(-sense);
        }
    }
}

void append(Points& dst, const int16_t* l, const float* x, const float* y, int n, float fx,
            float fy, float dy)
{
    for (int i = 0; i < n && dst.n < dst.cap(); ++i) {
        dst.l[size_t(dst.n)] = l[i];
        dst.x[size_t(dst.n)] = x[i] * fx;
        dst.y[size_t(dst.n)] = y[i] * fy + dy;
        ++dst.n;
    }
}

}  // namespace

void scale_outline_and_header(float factor, int n, float* x, float* y, float* header)
{
    for (int i = 0; i < n; ++i) {
        x[i] *= factor;
        y[i] *= factor;
    }
    for (int k = 8; k <= 15; ++k)
        header[k] *= factor;
}

void contour_be_outline(float* header, int16_t* khead, int khead_capacity, int16_t* labels,
                        float* x, float* y, int capacity, float* body, float factor_x,
                        float factor_y, const float* offsets, int corner_mode, int keep_overlaps,
                        int* keep_original, int selector, int baseline_not_kept,
                        int keep_side_bearings, int* status)
{
    (void)selector;  // both selectors use be_to_vdx
    const int n0 = static_cast<int>(header[7]);
    if (n0 < 0 || n0 > capacity || khead_capacity < 2) {
        *status = CONTOUR_FAILED;
        return;
    }
    if (*body == 0.0f)
        *body = 15000.0f;
    const float s = 15000.0f / *body;

    // The settings of the cores and the slot table.
    float table[44] = {};
    table[0] = factor_x;
    table[1] = factor_y;
    float slot_sign[6], slot_dx[6], slot_dy[6];
    for (int k = 0; k < 6; ++k) {
        float xd = offsets[k], yd = offsets[6 + k];
        slot_sign[k] = (xd == 0.0f && yd == 0.0f) ? 0.0f : (xd <= 0.0f ? -1.0f : 1.0f);
        slot_dx[k] = std::fabs(xd) * s;
        slot_dy[k] = std::fabs(yd) * s;
        table[14 + 3 * k] = slot_sign[k];
        table[15 + 3 * k] = slot_dx[k];
        table[16 + 3 * k] = slot_dy[k];
    }
    lgcn_parameters(0.0f, 0.0f, 0.0f, corner_mode == 1 ? 1 : 0, 1, 0, 0.0f, 2000.0f, 0.1f, 2.0f,
                    2.0f, 5.0f, 0.1f, 0.00001f, 50.0f, 0.1f, table);

    if (khead_contour_count(khead) > kContourMaxContours) {
        *status = CONTOUR_FAILED;
        return;
    }
    float h[17];
    std::copy(header, header + 17, h);
    const float adv0 = h[8], lsb0 = h[9], rsb0 = h[11];

    if (n0 <= 1) {
        // Nothing to contour: the character becomes empty.
        float shift = 0.0f;
        if (keep_side_bearings == 1) {
            bool any = false;
            for (int k = 0; k < 6; ++k)
                if (slot_sign[k] != 0.0f) {
                    float v = slot_sign[k] * slot_dx[k];
                    shift = any ? std::max(shift, v) : v;
                    any = true;
                }
        }
        header[9] = (lsb0 + shift) * factor_x;
        header[10] = factor_x * h[10];
        header[11] = (rsb0 + shift) * factor_x;
        header[8] = header[9] + header[10] + header[11];
        header[7] = 0.0f;
        khead[0] = 0;
        khead[1] = 2;
        *status = CONTOUR_OK;
        return;
    }

    // The cubic input at the internal body, tidied.
    static thread_local BeOutlineWork ws;
    ws.clear();
    Points& cubic = ws.cubic;
    std::copy(labels, labels + n0, cubic.l.begin());
    std::copy(x, x + n0, cubic.x.begin());
    std::copy(y, y + n0, cubic.y.begin());
    cubic.n = n0;
    scale_outline_and_header(s, cubic.n, cubic.x.data(), cubic.y.data(), h);
    Points& original = ws.original;
    original.copy_from(cubic);
    drop_flat_controls(cubic);
    std::vector<int16_t> kh(kKheadWords), kwork(kKheadWords);
    if (build_khead(cubic, kh, fkhbegenau) != 0) {
        *status = CONTOUR_NO_ROOM;
        return;
    }
    for (int c = 0; c < khead_contour_count(kh.data()); ++c) {
        int sense = 0, f = 0, l = 0;
        if (get_contour_range0(kh.data(), c, &sense, nullptr, &f, &l) == 0 && sense != 0 &&
            f + 1 < l && cubic.l[size_t(f + 1)] == 14)
            move_start_point(f + 1, l + 1, cubic.l.data(), cubic.x.data(), cubic.y.data());
    }

    // The digitised form and its metrics.
    Points& digs = ws.digs;
    int cst = 0;
    be_to_vdx(kh.data(), 1.0f, cubic.l.data(), cubic.x.data(), cubic.y.data(), digs.l.data(),
              digs.x.data(), digs.y.data(), digs.cap(), &digs.n, &cst);
    if (cst == 17 || cst == 19) {
        *status = cst;
        return;
    }
    float lsb = round_away(h[9]), rsb = round_away(h[11]);
    float xmin, xmax, ymin, ymax;
    box_of(digs, &xmin, &xmax, &ymin, &ymax);
    float box = xmax - xmin;
    if (lsb + box + rsb != round_away(h[8])) {
        lsb += xmin - h[12];
        rsb += h[13] - xmax;
    }
    if (build_khead(digs, kh, fkhvdxgenau) != 0) {
        *status = CONTOUR_NO_ROOM;
        return;
    }
    for (int i = 0; i < digs.n; ++i) {
        digs.x[size_t(i)] *= factor_x;
        digs.y[size_t(i)] *= factor_y;
    }
    const float left_edge = factor_x * (xmin - lsb), right_edge = factor_x * (xmax + rsb);
    order_by_nesting(digs, kh, ws.scratch);

    int slots = 0;
    for (int k = 0; k < 6; ++k)
        slots += slot_sign[k] != 0.0f;
    if (slots == 0) {
        *status = CONTOUR_NO_SLOT;
        return;
    }

    // One offset block per slot.
    mark_coinciding_curve_points(digs.n, digs.l.data(), digs.x.data(), digs.y.data(), cubic.n,
                                 cubic.l.data(), cubic.x.data(), cubic.y.data());
    marked_points_reset();
    int keep = *keep_original;
    Points& result = ws.result;
    float* work[9];
    for (int k = 0; k < 9; ++k)
        work[k] = ws.arrays[k].data();
    const int front = slots > 1 ? digs.n : 0;
    if (slots > 1)
        append(result, digs.l.data(), digs.x.data(), digs.y.data(), digs.n, 1, 1, 0);
    int total = 0;
    for (int k = 0; k < slots; ++k) {
        if (build_khead(digs, kh, fkhvdx) != 0) {
            *status = CONTOUR_NO_ROOM;
            return;
        }
        if (slot_dx[k] == 0.0f && slot_dy[k] == 0.0f) {
            keep = 1;
            continue;
        }
        contour_common.offset_sign = slot_sign[k];
        contour_common.offset_x = slot_dx[k];
        contour_common.offset_y = slot_dy[k];
        const int nc = khead_contour_count(kh.data());
        std::vector<int32_t> depths(static_cast<size_t>(std::max(nc, 1)), 0);
        for (int c = 0; c < nc; ++c)
            get_contour_range0(kh.data(), c, nullptr, &depths[size_t(c)], nullptr, nullptr);
        Points* block = slots > 1 ? &result : &digs;
        const int at = slots > 1 ? front + total : 0;
        if (slots > 1) {
            if (at + digs.n > result.cap())
                break;
            std::copy(digs.l.begin(), digs.l.begin() + digs.n, result.l.begin() + at);
            std::copy(digs.x.begin(), digs.x.begin() + digs.n, result.x.begin() + at);
            std::copy(digs.y.begin(), digs.y.begin() + digs.n, result.y.begin() + at);
        }
        int count = digs.n, st = 0;
        if (fkhvdx(block->l.data() + at, block->x.data() + at, block->y.data() + at, count,
                   kwork.data(), kKheadWords, nullptr) != 0) {
            *status = CONTOUR_NO_ROOM;
            return;
        }
        offset_outline(block->l.data() + at, block->x.data() + at, block->y.data() + at,
                       block->cap() - at, work, kwork.data(), kKheadWords, depths.data(), nc,
                       keep_overlaps, &count, &st);
        if (st != 0)
            count = 0;  // a slot without result adds no points
        total = slots > 1 ? total + count : count;
    }
    if (slots > 1) {
        std::copy(result.l.begin() + front, result.l.begin() + front + total, result.l.begin());
        std::copy(result.x.begin() + front, result.x.begin() + front + total, result.x.begin());
        std::copy(result.y.begin() + front, result.y.begin() + front + total, result.y.begin());
    } else {
        std::swap(result.l, digs.l);
        std::swap(result.x, digs.x);
        std::swap(result.y, digs.y);
    }
    result.n = total;
    if (build_khead(result, kh, fkhvdx) != 0) {
        *status = CONTOUR_NO_ROOM;
        return;
    }
    order_by_nesting(result, kh, ws.scratch);

    // The baseline.
    float shift = 0.0f;
    if (baseline_not_kept < 1) {
        bool any = false;
        for (int k = 0; k < slots; ++k) {
            float v = slot_sign[k] * slot_dy[k];
            shift = any ? std::max(shift, v) : v;
            any = true;
        }
        if (shift < 0.0f && keep == 1)
            shift = 0.0f;
        for (int i = 0; i < result.n; ++i)
            result.y[size_t(i)] += shift;
        for (int i = 0; i < marked_points.count; ++i)
            marked_points.y[i] += shift;
    }
    if (keep_side_bearings == 1) {
        lsb *= factor_x;
        rsb *= factor_x;
    } else if (result.n > 0) {
        box_of(result, &xmin, &xmax, &ymin, &ymax);
        lsb = xmin - left_edge;
        rsb = right_edge - xmax;
    }
    if (build_khead(result, kh, fkhvdxgenau) != 0) {
        *status = CONTOUR_NO_ROOM;
        return;
    }
    orient_contours(result, kh);

    // The cubic form again.
    mark_listed_curve_points(result.n, result.l.data(), result.x.data(), result.y.data());
    Points out(std::max(capacity, 1));
    std::vector<float>&t0 = ws.arrays[9], &t1 = ws.arrays[10], &t2 = ws.arrays[11],
                      &t3 = ws.arrays[12], &wt = ws.arrays[13], &dc = ws.arrays[14],
                      &ds = ws.arrays[15];
    std::vector<int32_t> index_map(static_cast<size_t>(std::max(capacity, 1)));
    float* tangents[4] = {t0.data(), t1.data(), t2.data(), t3.data()};
    int32_t last = -1;
    for (int c = 0; c < khead_contour_count(kh.data()); ++c) {
        int f = 0, l = 0;
        if (get_contour_range0(kh.data(), c, nullptr, nullptr, &f, &l) != 0 || l >= result.n)
            continue;
        int32_t st = 0;
        kontbzc2(0, f, l, 1.0f, result.l.data(), result.x.data(), result.y.data(), out.l.data(),
                 out.x.data(), out.y.data(), capacity, &last, tangents, wt.data(), dc.data(),
                 ds.data(), 25.0f, &st, index_map.data());
        if (st == 17) {
            *status = CONTOUR_NO_ROOM;
            return;
        }
    }
    out.n = last + 1;
    if (keep == 1) {
        if (out.n + original.n > capacity) {
            *status = CONTOUR_NO_ROOM;
            return;
        }
        append(out, original.l.data(), original.x.data(), original.y.data(), original.n, factor_x,
               factor_y, baseline_not_kept < 1 ? shift : 0.0f);
    }
    std::vector<int16_t> kout(static_cast<size_t>(khead_capacity));
    int kst = 0;
    fkhbegenau(out.l.data(), out.x.data(), out.y.data(), out.n, kout.data(), khead_capacity, &kst);
    if (kst != 0) {
        *status = CONTOUR_NO_ROOM;
        return;
    }
    orient_contours(out, kout);
    float hout[17];
    std::copy(h, h + 17, hout);
    hout[7] = static_cast<float>(out.n);
    hout[9] = lsb;
    hout[11] = rsb;
    scale_outline_and_header(1.0f / s, out.n, out.x.data(), out.y.data(), hout);
    for (int i = 0; i < out.n; ++i) {
        out.x[size_t(i)] = round_away(out.x[size_t(i)]);
        out.y[size_t(i)] = round_away(out.y[size_t(i)]);
    }
    box_of(out, &xmin, &xmax, &ymin, &ymax);
    hout[12] = xmin;
    hout[13] = xmax;
    hout[14] = ymin;
    hout[15] = ymax;
    hout[10] = xmax - xmin;
    if (keep_side_bearings == 1) {
        hout[9] = lsb0;
        hout[11] = rsb0;
        hout[8] = hout[9] + hout[10] + hout[11];
    } else {
        hout[8] = hout[9] + hout[10] + hout[11];
        if (hout[8] != adv0) {
            hout[11] -= hout[8] - adv0;
            hout[8] = adv0;
        }
    }
    std::copy(out.l.begin(), out.l.begin() + out.n, labels);
    std::copy(out.x.begin(), out.x.begin() + out.n, x);
    std::copy(out.y.begin(), out.y.begin() + out.n, y);
    std::copy(kout.begin(), kout.end(), khead);
    std::copy(hout, hout + 17, header);
    *keep_original = keep;
    *status = CONTOUR_OK;
}

void contour_vdx_outline(const int16_t* labels, const float* x, const float* y,
                         int16_t* out_labels, float* out_x, float* out_y, float* const work[9],
                         int capacity, float* header, int16_t* khead, int khead_capacity,
                         const float* offsets, int keep_original, int corner_mode,
                         int keep_overlaps, const int32_t* selection, int* status)
{
    lgcn_parameters(0.0f, 0.0f, 0.0f, corner_mode, 1, 0, 0.0f, 2000.0f, 0.1f, 2.0f, 2.0f, 5.0f,
                    0.1f, 0.00001f, 50.0f, 0.1f, nullptr);
    const float fx = offsets[12], fy = offsets[13];
    const int nc = khead_contour_count(khead);
    Points out(std::max(capacity, 1));
    std::vector<int16_t> kwork(static_cast<size_t>(kKheadWords));
    // Appends contour c scaled; closes it when open. false when it does not fit.
    auto copy_contour = [&](int c, bool close) {
        int f = 0, l = 0;
        if (get_contour_range0(khead, c, nullptr, nullptr, &f, &l) != 0 || l < f)
            return false;
        int first = out.n;
        if (first + (l - f + 1) > capacity)
            return false;
        append(out, labels + f, x + f, y + f, l - f + 1, fx, fy, 0.0f);
        if (!close)
            return true;
        int last = out.n - 1;
        if (out.x[size_t(first)] == out.x[size_t(last)] && out.y[size_t(first)] == out.y[size_t(last)])
            return true;
        int f1 = first + 1, l1 = last + 1;  // point numbers from 1
        return close_open_contour(&f1, &l1, &out.n, out.l.data(), out.x.data(), out.y.data(),
                                  capacity) == 0;
    };
    for (int u = 0; u < 6; ++u) {
        const float xu = offsets[u], yu = offsets[6 + u];
        if (xu == 0.0f && yu == 0.0f)
            continue;
        contour_common.offset_x = std::fabs(xu);
        contour_common.offset_y = std::fabs(yu);
        contour_common.offset_sign = xu < 0.0f ? -1.0f : 1.0f;
        const int start = out.n;
        for (int c = 0; c < nc; ++c)
            if (selection[c] && !copy_contour(c, true)) {
                *status = CONTOUR_FAILED;
                return;
            }
        int count = out.n - start;
        if (count <= 0)
            continue;
        if (fkhvdx(out.l.data() + start, out.x.data() + start, out.y.data() + start, count,
                   kwork.data(), kKheadWords, nullptr) != 0) {
            *status = CONTOUR_NO_ROOM;
            return;
        }
        int st = 0;
        lgcn(out.l.data() + start, out.x.data() + start, out.y.data() + start, capacity - start,
             work, kwork.data(), kKheadWords, &count, keep_overlaps, &st);
        out.n = start + count;
    }
    for (int c = 0; c < nc; ++c)
        if ((!selection[c] || keep_original) && !copy_contour(c, false)) {
            *status = CONTOUR_FAILED;
            return;
        }
    std::vector<int16_t> kout(static_cast<size_t>(std::max(khead_capacity, 2)));
    int st = 0;
    fkhvdxgenau(out.l.data(), out.x.data(), out.y.data(), out.n, kout.data(), khead_capacity, &st);
    if (st != 0) {
        *status = st;
        return;
    }
    for (int c = 0; c < khead_contour_count(kout.data()); ++c) {
        int sense = 0, depth = 0, f = 0, l = 0;
        if (get_contour_range0(kout.data(), c, &sense, &depth, &f, &l) != 0 || sense == 0)
            continue;
        if ((sense == 1 && depth % 2 == 0) || (sense == -1 && depth % 2 == 1)) {
            reverse_points(f + 1, l + 1, out.l.data(), out.x.data(), out.y.data());
            kout[size_t(2 + 6 * c + 2)] = static_cast<int16_t>(-sense);
        }
    }
    std::copy(out.l.begin(), out.l.begin() + out.n, out_labels);
    std::copy(out.x.begin(), out.x.begin() + out.n, out_x);
    std::copy(out.y.begin(), out.y.begin() + out.n, out_y);
    std::copy(kout.begin(), kout.begin() + khead_capacity, khead);
    header[7] = static_cast<float>(out.n);
    *status = CONTOUR_OK;
}
