// Contour areas and the contact search between the two sets of the working
// contour set.
#include "outline/overlap/hl_contour_set_internal.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace tov {

void hl_contour_areas(HlContourSet &s) {
    for (int k = 1; k <= s.contour_count; ++k) {
        const HlContourSet::Box &b = s.box[k - 1];
        const float mx = (b.xmax + b.xmin) / 2.f, my = (b.ymax + b.ymin) / 2.f;
        const int f = s.contour_first(k) - 1, l = s.contour_last(k) - 1;
        float sum = 0.f;
        int p = l;
        for (int q = f; q <= l; p = q, ++q) {
            const float px = s.x[p] - mx, py = s.y[p] - my, qx = s.x[q] - mx, qy = s.y[q] - my;
            sum += px * qy - qx * py;
            const float r = s.r[p];
            if (s.kind[p] % 10 == 1 && r != 0.f) {
                const float kx = s.cx[p], ky = s.cy[p];
                const float c = (s.x[p] - kx) * (s.y[q] - ky) - (s.x[q] - kx) * (s.y[p] - ky);
                const float r2 = r * r;
                // Clamped: rounding can put the ratio a hair beyond 1.
                float ratio = c / r2;
                if (ratio > 1.f) ratio = 1.f;
                if (ratio < -1.f) ratio = -1.f;
                sum += r2 * static_cast<float>(std::asin(static_cast<double>(ratio))) - c;
            }
        }
        s.area[k - 1] = sum;
    }
}

namespace {

constexpr int kChunk = 8; // segments of set 2 under one chunk box

// The segments of set 2 that the search tests (kind 10 and over), contour
// by contour in their order, with the box of every run of kChunk of them:
// a chunk whose box misses a segment of set 1 holds no segment whose box
// meets it.
struct Set2Segments {
    std::vector<int> seg;                 // segment elements
    std::vector<int> first;               // per contour of set 2: its first entry in seg
    std::vector<HlContourSet::Box> chunk; // per kChunk entries of seg
};

bool group_rule(const HlContourSet &s, int a, int b, int G, int run_mode) {
    if (G < 2) return true;
    // The two sets are the groups: a contour of set 1 and one of set 2
    // always belong to different groups; the member number is the level.
    const int ma = s.level[a - 1], mb = s.level[b - 1];
    if (run_mode == 1 || run_mode == 2) return ma == mb;
    return ma + mb == G + 1;
}

} // namespace

int hl_find_intersections(HlContourSet &s, int group_count, int run_mode, int &status) {
    status = 0;
    s.entry_count = 0;
    if (s.mode_word != 0) return 0;
    if (s.seg_box.size() < static_cast<std::size_t>(s.point_count)) {
        status = 1; // no segment boxes: contour_set_boxes was not run
        return 0;
    }
    const int c1 = s.set_end[0], n = s.set_end[1];
    const HlContourSet::Box &set2 = s.set_box[1];
    std::vector<int> cand;
    HlContact c;
    int next_id = 0;
    // The segment boxes are those contour_set_boxes made; set 2's segments
    // are listed once with the boxes of their chunks: every segment of set 1
    // is tested against them.
    const std::vector<HlContourSet::Box> &boxes = s.seg_box;
    thread_local Set2Segments set2_segs;
    Set2Segments &t = set2_segs;
    t.seg.clear();
    t.first.assign(static_cast<std::size_t>(n - c1 + 1 > 0 ? n - c1 + 1 : 1), 0);
    t.chunk.clear();
    if (n > c1) {
        for (int b = c1 + 1; b <= n; ++b) {
            const int fb = s.contour_first(b) - 1, lb = s.contour_last(b) - 1;
            // Each contour's entries start a chunk of their own.
            while (t.seg.size() % kChunk != 0) t.seg.push_back(-1);
            t.first[static_cast<std::size_t>(b - c1 - 1)] = static_cast<int>(t.seg.size());
            for (int j = fb; j <= lb; ++j)
                if (s.kind[j] >= 10) t.seg.push_back(j);
        }
        t.first[static_cast<std::size_t>(n - c1)] = static_cast<int>(t.seg.size());
        for (std::size_t k = 0; k < t.seg.size(); k += kChunk) {
            HlContourSet::Box cb;
            for (std::size_t e = k; e < k + kChunk && e < t.seg.size(); ++e) {
                const int j = t.seg[e];
                if (j < 0) continue;
                const HlContourSet::Box &sb = boxes[static_cast<std::size_t>(j)];
                cb.xmax = std::max(cb.xmax, sb.xmax);
                cb.xmin = std::min(cb.xmin, sb.xmin);
                cb.ymax = std::max(cb.ymax, sb.ymax);
                cb.ymin = std::min(cb.ymin, sb.ymin);
            }
            t.chunk.push_back(cb);
        }
    }
    for (int a = 1; a <= c1; ++a) {
        const HlContourSet::Box &ba = s.box[a - 1];
        if (!hl_boxes_overlap(ba, set2, 0.f)) continue;
        cand.clear();
        for (int b = c1 + 1; b <= n; ++b)
            if (hl_boxes_overlap(s.box[b - 1], ba, 1.f) && group_rule(s, a, b, group_count, run_mode))
                cand.push_back(b);
        if (cand.empty()) continue;
        const int fa = s.contour_first(a) - 1, la = s.contour_last(a) - 1;
        for (int i = fa; i <= la; ++i) {
            const int ni = i == la ? fa : i + 1;
            const HlContourSet::Box &sa = boxes[static_cast<std::size_t>(i)];
            if (!hl_boxes_overlap(sa, set2, 0.f)) continue;
            for (int b : cand) {
                if (!hl_boxes_overlap(s.box[b - 1], sa, 1.f)) continue;
                const int fb = s.contour_first(b) - 1, lb = s.contour_last(b) - 1;
                const int e0 = t.first[static_cast<std::size_t>(b - c1 - 1)];
                const int e1 = t.first[static_cast<std::size_t>(b - c1)];
                for (int e = e0; e < e1; ++e) {
                    if (e % kChunk == 0 &&
                        !hl_boxes_overlap(t.chunk[static_cast<std::size_t>(e / kChunk)], sa, 1.f)) {
                        e += kChunk - 1;
                        continue;
                    }
                    const int j = t.seg[static_cast<std::size_t>(e)];
                    if (j < 0) continue;
                    const int nj = j == lb ? fb : j + 1;
                    const HlContourSet::Box &sb = boxes[static_cast<std::size_t>(j)];
                    if (!hl_boxes_overlap(sb, sa, 1.f)) continue;
                    bool a_first;
                    hl_segment_contact(s, i, ni, j, nj, c, a_first);
                    if (c.count == 0) continue;
                    // Kernel groups become ids unique over the whole search.
                    int id_of_group[HlContact::kMaxPoints + 1] = {};
                    const int ca = a_first ? 0 : 1, cb = 1 - ca;
                    for (int q = 0; q < c.count; ++q) {
                        if (c.kind[q] == 0 || c.kind[q] == 5) continue;
                        if (s.entry_count >= HlContourSet::kMaxEntries) {
                            status = 1;
                            return 0;
                        }
                        const int g = c.group[q];
                        int id;
                        if (g >= 0 && g <= HlContact::kMaxPoints && id_of_group[g] != 0) {
                            id = id_of_group[g];
                        } else {
                            id = ++next_id;
                            if (g >= 0 && g <= HlContact::kMaxPoints) id_of_group[g] = id;
                        }
                        const int e = s.entry_count++;
                        HlContourSet::EntrySide &A = s.entry[0][e];
                        HlContourSet::EntrySide &B = s.entry[1][e];
                        A = {c.x[ca][q], c.y[ca][q], c.pos[ca][q], c.code[ca][q], i + 1, a};
                        B = {c.x[cb][q], c.y[cb][q], c.pos[cb][q], c.code[cb][q], j + 1, b};
                        s.entry_kind[e] = c.kind[q];
                        s.entry_id[e] = id;
                    }
                }
            }
        }
    }
    return 0;
}

} // namespace tov
