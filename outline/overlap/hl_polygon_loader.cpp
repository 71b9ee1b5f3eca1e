// Loading a digitised outline into the working contour set: lines stay
// lines, curve runs become biarcs (two circular arcs per piece, meeting where
// their tangent is parallel to the chord).
#include "outline/overlap/overlap_engine.h"

#include "outline/geometry/geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace tov {

namespace {

struct Loader {
    HlContourSet &s;
    const int16_t *labels;
    float *x, *y;
    std::vector<float> tx, ty, w, ux, uy, len;
    int status = 0;

    Loader(HlContourSet &set, const int16_t *l, float *px, float *py, int n)
        : s(set), labels(l), x(px), y(py), tx(n), ty(n), w(n), ux(n), uy(n), len(n) {}

    bool store(int v, int kind, int label, float cx = 0.f, float cy = 0.f, float r = 0.f) {
        return store_xy(x[v - 1], y[v - 1], kind, label, cx, cy, r);
    }

    bool store_xy(float px, float py, int kind, int label, float cx, float cy, float r) {
        if (s.point_count >= HlContourSet::kMaxPoints) {
            status = 1;
            return false;
        }
        const int p = s.point_count++;
        s.x[p] = px;
        s.y[p] = py;
        s.kind[p] = kind;
        s.label[p] = label;
        s.cx[p] = cx;
        s.cy[p] = cy;
        s.r[p] = r;
        return true;
    }

    // Orientation flag and the sines/cosines of the tangents against the
    // chord of the piece v -> v+1.
    int piece_flag(int v, float &L, float &cux, float &cuy, float &sa, float &sb, float &ca,
                   float &cb) {
        unit_vector(x[v - 1], y[v - 1], x[v], y[v], &L, &cux, &cuy);
        int result = 0;
        sa = sb = 0.f;
        ca = cb = 0.f;
        direction_between(cux, cuy, tx[v - 1], ty[v - 1], tx[v], ty[v], &sa, &sb, &ca, &cb, &result);
        return result;
    }

    // Appends the pieces first -> first+1 .. last-1 -> last of a curve run.
    void curve_to_arcs(int first, int last) {
        if (last == first + 1) {
            store(first, 0, labels[first - 1]);
            return;
        }
        for (int v = first; v < last && status == 0; ++v) {
            float L, cux, cuy, sa, sb, ca, cb;
            int flag = piece_flag(v, L, cux, cuy, sa, sb, ca, cb);
            if (flag != 0 && v + 1 < last) {
                float L2_, ux2, uy2, sa2, sb2, ca2, cb2;
                const int next = piece_flag(v + 1, L2_, ux2, uy2, sa2, sb2, ca2, cb2);
                if (next == flag) {
                    // Both pieces turn the same way: the shared tangent is
                    // turned so that their turns become more equal.
                    int rotated = 0;
                    tangent_rotation_correction(flag, sa, sb, sa2, sb2, &tx[v], &ty[v], &rotated);
                    if (rotated) flag = piece_flag(v, L, cux, cuy, sa, sb, ca, cb);
                } else if (next == 0) {
                    // The next piece is straight: the shared tangent follows
                    // its chord, and this piece is tested again.
                    tx[v] = ux2;
                    ty[v] = uy2;
                    flag = piece_flag(v, L, cux, cuy, sa, sb, ca, cb);
                }
            }
            const int label = labels[v - 1];
            if (flag != 0 && 1.f - ca > 0.f) {
                const float rr = (1.f - cb) / (1.f - ca);
                const float den = sb + rr * sa;
                float L2 = den > 0.f ? L / den : 0.f;
                float L1 = L2 * rr;
                if (L1 >= 10.f && L1 <= 100000.f && L2 >= 10.f && L2 <= 100000.f) {
                    if (flag < 0) {
                        L1 = -L1;
                        L2 = -L2;
                    }
                    const float xv = x[v - 1], yv = y[v - 1];
                    const float c1x = xv - L1 * ty[v - 1], c1y = yv + L1 * tx[v - 1];
                    const float jx = c1x + L1 * cuy, jy = c1y - L1 * cux;
                    const float c2x = jx - L2 * cuy, c2y = jy + L2 * cux;
                    if (!store(v, 1, label, c1x, c1y, L1)) return;
                    if (!store_xy(jx, jy, 1, 0, c2x, c2y, L2)) return;
                    continue;
                }
            }
            if (!store(v, 0, label)) return;
        }
    }

    void close_contour(int cstart, int closing_label) {
        const int stored = s.point_count - cstart;
        if (stored > 1) {
            if (s.contour_count >= HlContourSet::kMaxContours) {
                status = 1;
                return;
            }
            s.label[cstart] = closing_label;
            s.last_point[s.contour_count++] = s.point_count;
        } else {
            s.point_count = cstart;
        }
    }
};

} // namespace

namespace {

// The contours loaded lately, with what their load appended to the set: a
// merge loads the same contours again and again (each part for its
// self-crossing search and again as a slot, each result for its checks and
// again as the next step's first slot), and a contour's arcs depend on its
// own points only. A contour found here with the same labels and the same
// coordinates to the bit is appended as it was loaded before.
struct LoadedContour {
    bool filled = false;
    std::uint64_t hash = 0;
    std::vector<int16_t> labels;
    std::vector<float> x, y;         // the points as they came
    std::vector<float> out_x, out_y; // as the load left them (closing points set)
    struct Entry {
        float x, y, cx, cy, r;
        int kind, label;
    };
    std::vector<Entry> entries;
};

struct LoadCache {
    static constexpr std::size_t kSize = 64;
    LoadedContour slots[kSize];
    std::size_t next = 0;
};

LoadCache &load_cache() {
    static LoadCache cache;
    return cache;
}

std::uint64_t contour_hash(const int16_t *labels, const float *x, const float *y, int from,
                           int to) {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](std::uint32_t v) { h = (h ^ v) * 1099511628211ull; };
    for (int k = from; k < to; ++k) {
        std::uint32_t a, b;
        std::memcpy(&a, &x[k], sizeof a);
        std::memcpy(&b, &y[k], sizeof b);
        mix(a);
        mix(b);
        mix(static_cast<std::uint16_t>(labels[k]));
    }
    return h;
}

bool same_contour(const LoadedContour &c, std::uint64_t h, const int16_t *labels,
                  const float *x, const float *y, int from, int to) {
    const auto m = static_cast<std::size_t>(to - from);
    return c.filled && c.hash == h && c.labels.size() == m &&
           std::memcmp(c.labels.data(), labels + from, m * sizeof(int16_t)) == 0 &&
           std::memcmp(c.x.data(), x + from, m * sizeof(float)) == 0 &&
           std::memcmp(c.y.data(), y + from, m * sizeof(float)) == 0;
}

} // namespace

void hl_build_polygon(HlContourSet &s, int n, const int16_t *labels, float *x, float *y,
                      int &status) {
    status = 0;
    if (n < 1) return;
    Loader ld(s, labels, x, y, n);
    LoadCache &cache = load_cache();

    // Contour by contour: points ifirst..clast (1-based), each but the
    // first starting with label 12.
    int ifirst = 1;
    while (ifirst <= n && ld.status == 0) {
        int clast = ifirst;
        while (clast < n && labels[clast] != 12) ++clast; // labels[clast] is point clast + 1
        const int from = ifirst - 1, to = clast;          // array elements
        const int cstart = s.point_count; // set index of the contour's first point
        const std::uint64_t h = contour_hash(labels, x, y, from, to);
        const LoadedContour *found = nullptr;
        for (const LoadedContour &c : cache.slots)
            if (same_contour(c, h, labels, x, y, from, to)) {
                found = &c;
                break;
            }
        if (found && found->entries.size() <=
                         static_cast<std::size_t>(HlContourSet::kMaxPoints - s.point_count)) {
            for (const LoadedContour::Entry &e : found->entries)
                ld.store_xy(e.x, e.y, e.kind, e.label, e.cx, e.cy, e.r);
            std::copy(found->out_x.begin(), found->out_x.end(), x + from);
            std::copy(found->out_y.begin(), found->out_y.end(), y + from);
            ld.close_contour(cstart, labels[clast - 1]);
            ifirst = clast + 1;
            continue;
        }
        LoadedContour &slot = cache.slots[cache.next];
        slot.filled = false;
        slot.labels.assign(labels + from, labels + to);
        slot.x.assign(x + from, x + to);
        slot.y.assign(y + from, y + to);
        int i = ifirst + 1;
        while (i <= clast && ld.status == 0) {
            if (labels[i - 1] == 14) {
                // A curve run from point i-1 to the first point of kind 13..15,
                // or to the closing point when a contour start or the input's end
                // comes first.
                int j = i;
                while (j <= n && labels[j - 1] == 14) ++j;
                int end;
                if (j <= n && labels[j - 1] >= 13 && labels[j - 1] <= 15) {
                    end = j;
                } else {
                    end = j - 1;
                    x[end - 1] = x[ifirst - 1];
                    y[end - 1] = y[ifirst - 1];
                }
                section_tangents(i - 1, end, ifirst, clast, labels, x, y, ld.tx.data(),
                                 ld.ty.data(), ld.w.data(), ld.ux.data(), ld.uy.data(),
                                 ld.len.data());
                ld.curve_to_arcs(i - 1, end);
                i = end + 1;
                continue;
            }
            // A corner or tangent point: its predecessor is stored now.
            if (!ld.store(i - 1, 0, labels[i - 2])) break;
            ++i;
        }
        if (ld.status != 0) break;
        ld.close_contour(cstart, labels[clast - 1]);
        if (ld.status != 0) break;
        slot.out_x.assign(x + from, x + to);
        slot.out_y.assign(y + from, y + to);
        slot.entries.clear();
        for (int p = cstart; p < s.point_count; ++p)
            slot.entries.push_back({s.x[p], s.y[p], s.cx[p], s.cy[p], s.r[p], s.kind[p], s.label[p]});
        slot.hash = h;
        slot.filled = true;
        cache.next = (cache.next + 1) % LoadCache::kSize;
        ifirst = clast + 1;
    }
    status = ld.status;
}

} // namespace tov
