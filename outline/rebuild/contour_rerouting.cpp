#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "outline/rebuild/disconnection.h"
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
