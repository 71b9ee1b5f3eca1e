#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "outline/rebuild/disconnection.h"
#include "outline/fitting/fitting.h"
#include "outline/rebuild/outline_rebuild.h"

double turn_angle(double xa, double ya, double xb, double yb, double xc, double yc)
{
    double ux = xa - xb, uy = ya - yb, vx = xc - xb, vy = yc - yb;
    return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
}

int reroute_contours(int ncont, const int32_t* ends, int16_t* labels_in, int16_t* labels_out,
                     const float* x_in, float* x_out, const float* y_in, float* y_out,
                     int first_pair, int* n, int out_capacity)
{
    const int entries = *n - first_pair;
    if (entries < 2 || entries % 2 != 0 || entries / 2 > kRerouteMaxPairs || ncont <= 0)
        return 1;
    auto contour_of = [&](int p) {
        for (int c = 0; c < ncont; ++c)
            if (ends[c] >= p)
                return c;
        return -1;
    };
    auto first_of = [&](int c) { return c == 0 ? 1 : ends[c - 1] + 1; };
    // Involved contours in ascending order, and the connected points.
    std::vector<int> involved;
    std::vector<char> is_end(static_cast<size_t>(first_pair) + 1, 0);
    for (int e = first_pair; e < *n; ++e) {
        int p = labels_in[e];
        int c = p >= 1 && p <= first_pair ? contour_of(p) : -1;
        if (c < 0 || ends[c] > first_pair)
            return 1;
        if (std::find(involved.begin(), involved.end(), c) == involved.end())
            involved.insert(std::upper_bound(involved.begin(), involved.end(), c), c);
        is_end[static_cast<size_t>(p)] = 1;
    }
    // Edge table (1-based point numbers).
    std::vector<int> ea, eb;
    for (int c : involved) {
        int f = first_of(c), l = ends[c];
        if (l - f < 2)
            return 1;
        for (int i = f; i < l - 1; ++i) {
            ea.push_back(i);
            eb.push_back(i + 1);
        }
        ea.push_back(l - 1);
        eb.push_back(f);
    }
    for (int e = first_pair; e < *n; e += 2) {
        ea.push_back(labels_in[e]);
        eb.push_back(labels_in[e + 1]);
    }
    const int ne = static_cast<int>(ea.size());
    if (ne > kRerouteMaxEdges)
        return 1;
    std::vector<char> used(static_cast<size_t>(ne), 0);
    std::vector<int16_t> lo;
    std::vector<float> xo, yo;
    auto put = [&](int p, int16_t label) {
        lo.push_back(label);
        xo.push_back(x_in[p - 1]);
        yo.push_back(y_in[p - 1]);
    };
    auto copy_range = [&](int from, int to) {  // 1-based, inclusive
        for (int p = from; p <= to; ++p)
            put(p, labels_in[p - 1]);
    };
    copy_range(1, first_of(involved.front()) - 1);
    for (int e = 0; e < ne; ++e) {
        if (used[static_cast<size_t>(e)])
            continue;
        used[static_cast<size_t>(e)] = 1;
        int start = ea[static_cast<size_t>(e)], cur = eb[static_cast<size_t>(e)], prev = start;
        put(start, 12);
        put(cur, labels_in[cur - 1] == 12 ? int16_t(13) : labels_in[cur - 1]);
        for (;;) {
            int cand[kRerouteMaxContinuations], next[kRerouteMaxContinuations], nc = 0;
            for (int j = e + 1; j < ne; ++j) {
                if (used[static_cast<size_t>(j)])
                    continue;
                int a = ea[static_cast<size_t>(j)], b = eb[static_cast<size_t>(j)];
                int other = a == cur ? b : (b == cur ? a : 0);
                if (other == 0 || other == prev)
                    continue;
                if (nc == kRerouteMaxContinuations)
                    return 1;
                cand[nc] = j;
                next[nc] = other;
                ++nc;
            }
            if (nc == 0)
                break;
            int pick = 0;
            if (nc > 1) {
                double best = -1.0;
                for (int k = 0; k < nc; ++k) {
                    double a = std::fabs(turn_angle(x_in[prev - 1], y_in[prev - 1], x_in[cur - 1],
                                                    y_in[cur - 1], x_in[next[k] - 1],
                                                    y_in[next[k] - 1]));
                    if (a > best) {
                        best = a;
                        pick = k;
                    }
                }
                double bend = std::fabs(best - 3.14159);
                if (cur == start && bend > 10.0 * 0.017454444444444443)
                    break;
            }
            used[static_cast<size_t>(cand[pick])] = 1;
            prev = cur;
            cur = next[pick];
            int16_t label = labels_in[cur - 1] == 12 ? int16_t(13) : labels_in[cur - 1];
            if (is_end[static_cast<size_t>(cur)])
                label = 113;
            put(cur, label);
        }
    }
    for (size_t k = 0; k + 1 < involved.size(); ++k)
        for (int c = involved[k] + 1; c < involved[k + 1]; ++c)
            copy_range(first_of(c), ends[c]);
    copy_range(ends[involved.back()] + 1, first_pair);
    const int count = static_cast<int>(lo.size());
    if (count > out_capacity)
        return 1;
    for (int e = first_pair; e < *n; ++e)
        labels_in[e] = 13;
    std::copy(lo.begin(), lo.end(), labels_out);
    std::copy(xo.begin(), xo.end(), x_out);
    std::copy(yo.begin(), yo.end(), y_out);
    *n = count;
    return 0;
}

void xdisconbezier(int ncont, int n, int* out_n, const int16_t* labels, const float* x,
                   const float* y, int16_t* out_labels, float* out_x, float* out_y,
                   int capacity, int* status)
{
    *status = 1;
    if (n <= 0 || ncont <= 0) {
        outline_message("<xdisconbezier> conversion failed");
        return;
    }
    const int kEntries = 8;
    const int room = std::min(std::max(10 * n, 1000), 30000);
    const int kwords = 12 * ncont + 52;
    std::vector<int16_t> bl(labels, labels + n), kb(static_cast<size_t>(kwords)),
        kd(static_cast<size_t>(kwords)), dl(static_cast<size_t>(room) + kEntries),
        rl(static_cast<size_t>(room) + kEntries);
    std::vector<float> bx(x, x + n), by(y, y + n), dx(dl.size()), dy(dl.size()), rx(dl.size()),
        ry(dl.size());
    for (int i = 1; i < n; ++i)
        if (bl[size_t(i)] == 15 && bl[size_t(i - 1)] != 14)
            bl[size_t(i)] = 13;
    int st = 0, count = 0;
    fkhvdx(bl.data(), bx.data(), by.data(), n, kb.data(), kwords, &st);
    if (st == 0)
        betovdxnostpcor(kb.data(), 1.0f, bl.data(), bx.data(), by.data(), dl.data(), dx.data(),
                        dy.data(), room, &count, &st);
    if (st != 0 || count <= 0) {
        outline_message("<xdisconbezier> conversion failed");
        return;
    }
    fkhvdx(dl.data(), dx.data(), dy.data(), count, kd.data(), kwords, &st);
    for (int c = 1; c <= khead_contour_count(kd.data()); ++c) {
        int sense, depth, f, l, s2;
        if (vdx4poi(kd.data(), c, &sense, &depth, &f, &l, &s2) == 0)
            fix_tangent_labels(f, l, dl.data(), dx.data(), dy.data());
    }
    remove_double_points(&count, dl.data(), dx.data(), dy.data(), 1.0f);
    if (fkhvdx(dl.data(), dx.data(), dy.data(), count, kd.data(), kwords, &st) != 0) {
        outline_message("<xdisconbezier> conversion failed");
        return;
    }
    const int nc = khead_contour_count(kd.data());
    std::vector<int32_t> ends(static_cast<size_t>(std::max(nc, 1)));
    for (int c = 1; c <= nc; ++c) {
        int sense, depth, f, l, s2;
        vdx4poi(kd.data(), c, &sense, &depth, &f, &l, &s2);
        ends[size_t(c - 1)] = l;
    }
    // The old digitisation for the rebuild.
    std::vector<int16_t> ol(dl.begin(), dl.begin() + count), ok(kd);
    std::vector<float> ox(dx.begin(), dx.begin() + count), oy(dy.begin(), dy.begin() + count);
    // The connection entries, found in the digitisation.
    for (int e = 0; e < kEntries; ++e) {
        const float ex = x[n + e], ey = y[n + e];
        int16_t label = labels[n + e];
        int found = -1;
        for (int i = 0; i < count && found < 0; ++i)
            if (dx[size_t(i)] == ex && dy[size_t(i)] == ey)
                found = i;
        if (found < 0)
            outline_message("<xdisconbezier> point not found ! ");
        else
            label = static_cast<int16_t>(found + 1);
        dl[size_t(count + e)] = label;
        dx[size_t(count + e)] = ex;
        dy[size_t(count + e)] = ey;
    }
    int rn = count + kEntries;
    if (reroute_contours(nc, ends.data(), dl.data(), rl.data(), dx.data(), rx.data(), dy.data(),
                         ry.data(), count, &rn, static_cast<int>(rl.size())) != 0) {
        outline_message("<xdisconbezier> backbe failed");
        return;
    }
    remove_collinear_points_outline(&rn, rl.data(), rx.data(), ry.data());
    std::vector<int16_t> kr(static_cast<size_t>(kwords + 24));
    if (fkhvdx(rl.data(), rx.data(), ry.data(), rn, kr.data(), kwords + 24, &st) != 0) {
        outline_message("<xdisconbezier> backbe failed");
        return;
    }
    RebuildOutline old_digs{count, ok.data(), ol.data(), ox.data(), oy.data()};
    RebuildOutline new_digs{rn, kr.data(), rl.data(), rx.data(), ry.data()};
    RebuildOutline old_be{n, kb.data(), bl.data(), bx.data(), by.data()};
    RebuildTarget target{0, out_labels, out_x, out_y, capacity};
    int bst = 0;
    backtobe(old_digs, new_digs, old_be, &target, 10.0f, &bst);
    if (bst != 0) {
        outline_message("<xdisconbezier> backbe failed");
        return;
    }
    *out_n = target.n;
    *status = 0;
}
