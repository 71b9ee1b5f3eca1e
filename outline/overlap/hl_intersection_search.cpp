// Contour areas and the contact search between the two sets of the working
// contour set.
#include "outline/overlap/hl_contour_set_internal.h"
#include "outline/overlap/hl_contact_common.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>
#include <vector>

#if defined(__SSE__) || defined(_M_X64)
#include <xmmintrin.h>
#endif
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tov {

namespace {

// The arcsines of the ratios the arcs of recent areas gave, to the bit: an
// arc that no crossing cut comes back into the working set step after step
// (in the result that the next step loads, and in the closing combination),
// with the same ratio. Each entry holds a ratio's bits and its arcsine as
// hl_contour_areas rounds it; an entry is taken only for the same bits. The
// bits are kept as bits ^ kEmpty, so that the zeros an entry starts with
// stand for the bits of +infinity, which no ratio has (every ratio is
// clamped to -1 .. 1 first; a NaN keeps its own bits).
struct ArcsineMemory {
    static constexpr std::size_t kEntries = 4096;
    static constexpr std::uint32_t kEmpty = 0x7F800000u;
    struct Entry {
        std::uint32_t key;
        float value;
    };
    Entry entry[kEntries];
};

ArcsineMemory &arcsine_memory() {
    thread_local ArcsineMemory memory{};
    return memory;
}

// static_cast<float>(std::asin(ratio)), from the memory where it holds ratio
// (ratio within -1 .. 1, or NaN).
inline float rounded_arcsine(float ratio) {
    std::uint32_t bits;
    std::memcpy(&bits, &ratio, sizeof bits);
    ArcsineMemory &m = arcsine_memory();
    const std::size_t i = static_cast<std::size_t>((bits * 0x9E3779B1u) >> 20);
    ArcsineMemory::Entry &e = m.entry[i];
    const std::uint32_t key = bits ^ ArcsineMemory::kEmpty;
    if (e.key == key) return e.value;
    const float v = static_cast<float>(std::asin(static_cast<double>(ratio)));
    e.key = key;
    e.value = v;
    return v;
}

static_assert(ArcsineMemory::kEntries == 4096, "the index takes the product's top twelve bits");

#ifdef __SSE2__
// The values of the segments' shares that the block loop of
// hl_contour_areas makes four at a time, for the blocks of one contour:
// segment m of block k at 4 k + m, and the mask of the block's arcs at k.
// Kept from call to call; grown, never shrunk.
struct BlockShares {
    std::vector<float> chord, cs, r2s, ratios;
    std::vector<int> arcs;
    void make_room(std::size_t blocks) {
        if (arcs.size() >= blocks) return;
        arcs.resize(blocks);
        for (std::vector<float> *v : {&chord, &cs, &r2s, &ratios}) v->resize(4 * blocks);
    }
};

// The shares of the blocks of four segments that b holds (arcs among them:
// the blocks' masks) added to sum in the segments' order, each chord's share
// before its arc's. Out of line, once for all blocks of a contour: the block
// loop of hl_contour_areas then keeps its vector registers while it runs,
// and gives them up once, not at every arcsine worked out.
#if defined(__GNUC__)
__attribute__((noinline))
#endif
float add_block_shares(float sum, const BlockShares &b, int blocks) {
    const float *const chord = b.chord.data(), *const cs = b.cs.data(), *const r2s = b.r2s.data(),
                *const ratios = b.ratios.data();
    const int *const arcs = b.arcs.data();
    for (int k = 0; k < blocks; ++k) {
        const int mask = arcs[k];
        for (int m = 0; m < 4; ++m) {
            const int e = 4 * k + m;
            sum += chord[e];
            if (mask & (1 << m)) sum += r2s[e] * rounded_arcsine(ratios[e]) - cs[e];
        }
    }
    return sum;
}
#endif

} // namespace

void hl_forget_arcsines() {
    // Whole entries are cleared at once: a value is read only beside its own
    // key, and no ratio's key is 0.
    ArcsineMemory &m = arcsine_memory();
    std::memset(m.entry, 0, sizeof m.entry);
}

void hl_contour_areas(HlContourSet &s) {
    const float *px = s.x.data(), *py = s.y.data(), *pcx = s.cx.data(), *pcy = s.cy.data();
    const float *pr = s.r.data();
    const int *pk = s.kind.data();
    for (int k = 1; k <= s.contour_count; ++k) {
        const HlContourSet::Box &b = s.box[k - 1];
        const float mx = (b.xmax + b.xmin) / 2.f, my = (b.ymax + b.ymin) / 2.f;
        const int f = s.contour_first(k) - 1, l = s.contour_last(k) - 1;
        float sum = 0.f;
        // The segment from p to q: the chord's share, then an arc's.
        auto add = [&](int p, int q) {
            const float ax = px[p] - mx, ay = py[p] - my, bx = px[q] - mx, by = py[q] - my;
            sum += ax * by - bx * ay;
            const float r = pr[p];
            if (r != 0.f && hl_kind_unit(pk[p]) == 1) {
                const float kx = pcx[p], ky = pcy[p];
                const float c = (px[p] - kx) * (py[q] - ky) - (px[q] - kx) * (py[p] - ky);
                const float r2 = r * r;
                // Clamped: rounding can put the ratio a hair beyond 1.
                float ratio = c / r2;
                if (ratio > 1.f) ratio = 1.f;
                if (ratio < -1.f) ratio = -1.f;
                sum += r2 * rounded_arcsine(ratio) - c;
            }
        };
        add(l, f);
        int q = f + 1;
#if defined(__SSE2__)
        // Four segments at a time: their shares are made lane by lane as
        // add() makes them (the same operations on the same floats), kept
        // block by block and summed in their order after the loop. An arc
        // is a segment of kind 1 or 11 with a radius; other kinds from 20
        // on are left to add().
        const __m128 vmx = _mm_set1_ps(mx), vmy = _mm_set1_ps(my), zero = _mm_setzero_ps();
        const __m128 one = _mm_set1_ps(1.f), minus_one = _mm_set1_ps(-1.f);
        const __m128i k1 = _mm_set1_epi32(1), k11 = _mm_set1_epi32(11), k19 = _mm_set1_epi32(19);
        thread_local BlockShares shares;
        if (q + 3 <= l) shares.make_room(static_cast<std::size_t>((l - q + 1) / 4));
        float *const chord = shares.chord.data(), *const cs = shares.cs.data(),
                     *const r2s = shares.r2s.data(), *const ratios = shares.ratios.data();
        int *const block_arcs = shares.arcs.data();
        int blocks = 0;
        for (; q + 3 <= l; q += 4, ++blocks) {
            const int p = q - 1;
            const __m128i kinds = _mm_loadu_si128(reinterpret_cast<const __m128i *>(pk + p));
            // Kinds below 0 or above 19: hl_kind_unit takes the remainder.
            const __m128i odd = _mm_or_si128(_mm_cmplt_epi32(kinds, _mm_setzero_si128()),
                                             _mm_cmpgt_epi32(kinds, k19));
            if (_mm_movemask_epi8(odd) != 0) break;
            const __m128 xp = _mm_loadu_ps(px + p), xq = _mm_loadu_ps(px + q);
            const __m128 yp = _mm_loadu_ps(py + p), yq = _mm_loadu_ps(py + q);
            const __m128 ax = _mm_sub_ps(xp, vmx), ay = _mm_sub_ps(yp, vmy);
            const __m128 bx = _mm_sub_ps(xq, vmx), by = _mm_sub_ps(yq, vmy);
            const __m128 chords = _mm_sub_ps(_mm_mul_ps(ax, by), _mm_mul_ps(bx, ay));
            const __m128 r = _mm_loadu_ps(pr + p);
            const __m128i unit =
                _mm_or_si128(_mm_cmpeq_epi32(kinds, k1), _mm_cmpeq_epi32(kinds, k11));
            const __m128 arc = _mm_andnot_ps(_mm_cmpeq_ps(r, zero), _mm_castsi128_ps(unit));
            const int arcs = _mm_movemask_ps(arc);
            const int at = 4 * blocks;
            _mm_storeu_ps(chord + at, chords);
            block_arcs[blocks] = arcs;
            if (arcs == 0) continue; // chords only
            const __m128 kx = _mm_loadu_ps(pcx + p), ky = _mm_loadu_ps(pcy + p);
            const __m128 c = _mm_sub_ps(_mm_mul_ps(_mm_sub_ps(xp, kx), _mm_sub_ps(yq, ky)),
                                        _mm_mul_ps(_mm_sub_ps(xq, kx), _mm_sub_ps(yp, ky)));
            const __m128 r2 = _mm_mul_ps(r, r);
            // Clamped as add() clamps: _mm_min_ps(1, v) is 1 where 1 < v,
            // else v, and _mm_max_ps(-1, v) is -1 where -1 > v, else v (a
            // ratio that is no number stays as it is).
            const __m128 ratio = _mm_max_ps(minus_one, _mm_min_ps(one, _mm_div_ps(c, r2)));
            _mm_storeu_ps(cs + at, c);
            _mm_storeu_ps(r2s + at, r2);
            _mm_storeu_ps(ratios + at, ratio);
        }
        if (blocks > 0) sum = add_block_shares(sum, shares, blocks);
#endif
        for (; q <= l; ++q) add(q - 1, q);
        s.area[k - 1] = sum;
    }
}

namespace {

constexpr int kChunk = 4; // segments of set 2 under one chunk box

// A box grown by 1 on every side for the closed overlap test against
// another box b, held as (xmax + 1, -(xmin - 1), ymax + 1, -(ymin - 1)):
// the test is then four comparisons of one kind with
// (b.xmin, -b.xmax, b.ymin, -b.ymax), which give what hl_boxes_overlap(box,
// b, 1) gives (the growing is the same float sum, negation is exact, and a
// NaN fails every comparison in both forms).
struct GrownBox {
    float v[4];
};

GrownBox grown(const HlContourSet::Box &a) {
#if defined(__SSE__) || defined(_M_X64)
    // The four sums at once: x - 1 is x + (-1), and the negations flip the
    // sign bits of lanes 1 and 3.
    static_assert(sizeof(HlContourSet::Box) == 4 * sizeof(float), "a box is four floats");
    GrownBox g;
    _mm_storeu_ps(g.v, _mm_xor_ps(_mm_add_ps(_mm_loadu_ps(&a.xmax), _mm_setr_ps(1.f, -1.f, 1.f, -1.f)),
                                  _mm_setr_ps(0.f, -0.f, 0.f, -0.f)));
    return g;
#else
    return {{a.xmax + 1.f, -(a.xmin - 1.f), a.ymax + 1.f, -(a.ymin - 1.f)}};
#endif
}

// A box that meets nothing (the padding of the chunks).
GrownBox no_box() {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    return {{nan, nan, nan, nan}};
}

GrownBox query(const HlContourSet::Box &b) { return {{b.xmin, -b.xmax, b.ymin, -b.ymax}}; }

inline bool meets(const GrownBox &g, const GrownBox &q) {
#if defined(__SSE__) || defined(_M_X64)
    return _mm_movemask_ps(_mm_cmpge_ps(_mm_loadu_ps(g.v), _mm_loadu_ps(q.v))) == 0xF;
#else
    return g.v[0] >= q.v[0] && g.v[1] >= q.v[1] && g.v[2] >= q.v[2] && g.v[3] >= q.v[3];
#endif
}

// The segments of set 2 that the search tests (kind 10 and over), contour
// by contour in their order, with the box of every run of kChunk of them:
// a chunk whose box misses a segment of set 1 holds no segment whose box
// meets it. Every contour's entries start a chunk of their own and the list
// is padded to whole chunks (padding: element -1, a box that meets nothing).
// The lists keep their room from call to call and only grow: entries beyond
// those a call writes are never read.
struct Set2Segments {
    std::vector<int> seg;              // segment elements
    std::vector<GrownBox> seg_box;     // their boxes, grown
    std::vector<int> first;            // per contour of set 2: its first entry in seg
    std::vector<GrownBox> chunk;       // per kChunk entries of seg, grown
    std::vector<GrownBox> contour_box; // per contour of set 2, grown
    // Room for at least n entries of seg and c contours of set 2.
    void make_room(std::size_t n, std::size_t c) {
        if (seg.size() < n) {
            seg.resize(n);
            seg_box.resize(n);
        }
        if (chunk.size() < n / kChunk) chunk.resize(n / kChunk);
        if (first.size() < c + 1) first.resize(c + 1);
        if (contour_box.size() < c) contour_box.resize(c);
    }
};

// A contour of set 2 whose box meets a contour of set 1: its box, grown,
// its number, the range of its chunks and its first and last elements.
struct Candidate {
    GrownBox box;
    int contour, chunk_begin, chunk_end, first, last;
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
    static thread_local std::vector<Candidate> cand; // kept from call to call
    cand.clear();
    HlContact c;
    int next_id = 0;
    // The segment boxes are those contour_set_boxes made; set 2's segments
    // are listed once with the boxes of their chunks: every segment of set 1
    // is tested against them.
    const std::vector<HlContourSet::Box> &boxes = s.seg_box;
    thread_local Set2Segments set2_segs;
    Set2Segments &t = set2_segs;
    if (n > c1) {
        // At most every point of set 2, each contour's entries padded to
        // whole chunks.
        const int points2 = s.contour_last(n) - s.contour_first(c1 + 1) + 1;
        const std::size_t contours2 = static_cast<std::size_t>(n - c1);
        t.make_room(static_cast<std::size_t>(points2) + kChunk * contours2, contours2);
        int *const seg = t.seg.data(), *const first = t.first.data();
        GrownBox *const seg_box = t.seg_box.data(), *const contour_box = t.contour_box.data();
        int used = 0;
        auto pad = [&]() {
            for (; used % kChunk != 0; ++used) {
                seg[used] = -1;
                seg_box[used] = no_box();
            }
        };
        for (int b = c1 + 1; b <= n; ++b) {
            const int fb = s.contour_first(b) - 1, lb = s.contour_last(b) - 1;
            pad();
            first[b - c1 - 1] = used;
            for (int j = fb; j <= lb; ++j)
                if (s.kind[j] >= 10) {
                    seg[used] = j;
                    seg_box[used] = grown(boxes[static_cast<std::size_t>(j)]);
                    ++used;
                }
            contour_box[b - c1 - 1] = grown(s.box[b - 1]);
        }
        first[n - c1] = used;
        pad();
        GrownBox *const chunk = t.chunk.data();
#if defined(__SSE__) || defined(_M_X64)
        // Taken in grown form: growing keeps the order of every lane (x + 1
        // and -(x - 1) only round), so the widest grown lane is the grown
        // widest lane, to the bit (no lane grows to a zero of either sign
        // but one: +0 in lanes 0 and 2, -0 in lanes 1 and 3). max(s, acc),
        // s where s > acc, passes over a lane of s that is no number as
        // std::max and std::min do, and so over the padding.
        const __m128 none = _mm_loadu_ps(grown(HlContourSet::Box{}).v);
        for (int k = 0; k < used; k += kChunk) {
            __m128 acc = none;
            for (int e = k; e < k + kChunk; ++e) acc = _mm_max_ps(_mm_loadu_ps(seg_box[e].v), acc);
            _mm_storeu_ps(chunk[k / kChunk].v, acc);
        }
#else
        for (int k = 0; k < used; k += kChunk) {
            HlContourSet::Box cb;
            for (int e = k; e < k + kChunk; ++e) {
                const int j = seg[e];
                if (j < 0) continue;
                const HlContourSet::Box &sb = boxes[static_cast<std::size_t>(j)];
                cb.xmax = std::max(cb.xmax, sb.xmax);
                cb.xmin = std::min(cb.xmin, sb.xmin);
                cb.ymax = std::max(cb.ymax, sb.ymax);
                cb.ymin = std::min(cb.ymin, sb.ymin);
            }
            chunk[k / kChunk] = grown(cb);
        }
#endif
    }
    // The lists through their storage: the kernels read the set and change
    // none of them.
    const GrownBox *const seg_boxes = t.seg_box.data(), *const chunks = t.chunk.data(),
                          *const contour_boxes = t.contour_box.data();
    const int *const segs = t.seg.data(), *const firsts = t.first.data();
    // The set-2 segments that meet one segment of set 1, by their place in
    // the lists and their candidate (at most every listed segment once;
    // kept from call to call).
    struct Hit {
        int at, cand;
    };
    thread_local std::vector<Hit> hit_list;
    if (hit_list.size() < t.seg.size()) hit_list.resize(t.seg.size());
    Hit *const hit = hit_list.data();
    HlContourSet::EntrySide *const side_a = s.entry[0].data(), *const side_b = s.entry[1].data();
    int *const entry_kind = s.entry_kind.data(), *const entry_id = s.entry_id.data();
    // The entries made so far, counted here and stored in s when the search
    // ends (the stores to the entries then need not be followed by reading
    // the count again).
    int entries = 0;
#if defined(__SSE__) || defined(_M_X64)
    static_assert(sizeof(HlContourSet::Box) == 4 * sizeof(float), "a box is four floats");
    const __m128 flip = _mm_setr_ps(0.f, -0.f, 0.f, -0.f);
#endif
    for (int a = 1; a <= c1; ++a) {
        const HlContourSet::Box &ba = s.box[a - 1];
        if (!hl_boxes_overlap(ba, set2, 0.f)) continue;
        cand.clear();
        for (int b = c1 + 1; b <= n; ++b)
            if (hl_boxes_overlap(s.box[b - 1], ba, 1.f) && group_rule(s, a, b, group_count, run_mode))
                cand.push_back({contour_boxes[b - c1 - 1], b, firsts[b - c1 - 1] / kChunk,
                                (firsts[b - c1] + kChunk - 1) / kChunk, s.contour_first(b) - 1,
                                s.contour_last(b) - 1});
        if (cand.empty()) continue;
        const Candidate *const cands = cand.data();
        const int cand_count = static_cast<int>(cand.size());
        // The candidates' boxes joined, lane by lane the widest (a lane that
        // is no number is passed over: such a box meets nothing): a segment
        // whose box this misses meets none of them.
        GrownBox joined = cand.front().box;
        for (std::size_t k = 1; k < cand.size(); ++k)
            for (int l = 0; l < 4; ++l)
                if (cand[k].box.v[l] > joined.v[l] || joined.v[l] != joined.v[l])
                    joined.v[l] = cand[k].box.v[l];
        // meets(joined, query(b)) as one comparison of four lanes: b held as
        // (xmax, -xmin, ymax, -ymin) against joined's lanes negated and
        // swapped in pairs (negation is exact, and a NaN fails both forms).
        // A segment whose box meets joined touches set 2's box too: every
        // candidate's box lies within it (set 2's box is the widest of its
        // contours' boxes, grown by the same 1).
#if defined(__SSE__) || defined(_M_X64)
        const __m128 jv = _mm_loadu_ps(joined.v);
        const __m128 joined_query =
            _mm_xor_ps(_mm_shuffle_ps(jv, jv, _MM_SHUFFLE(2, 3, 0, 1)), _mm_set1_ps(-0.f));
        auto meets_joined = [&](const HlContourSet::Box &b) {
            return _mm_movemask_ps(
                       _mm_cmpge_ps(_mm_xor_ps(_mm_loadu_ps(&b.xmax), flip), joined_query)) == 0xF;
        };
#else
        auto meets_joined = [&](const HlContourSet::Box &b) { return meets(joined, query(b)); };
#endif
        const int fa = s.contour_first(a) - 1, la = s.contour_last(a) - 1;
        const HlContourSet::Box *const abox = boxes.data();
        const HlContourSet::Box *const abox_end = abox + la + 1;
        for (int i = fa;; ++i) {
            // The next segment whose box meets the candidates' joined box.
            const HlContourSet::Box *next = abox + i;
            while (next != abox_end && !meets_joined(*next)) ++next;
            if (next == abox_end) break;
            i = static_cast<int>(next - abox);
            const GrownBox qa = query(abox[i]);
            // The segments of set 2 whose boxes meet it, listed by the box
            // tests alone, in the order in which the kernels then meet them
            // (candidate by candidate, chunk by chunk, each chunk's
            // segments in their order): the kernels run only for a segment
            // that meets some, and the tests run without them in between.
            int hit_count = 0;
            for (int q = 0; q < cand_count; ++q) {
                const Candidate &cd = cands[q];
                if (!meets(cd.box, qa)) continue;
                for (int k = cd.chunk_begin; k < cd.chunk_end; ++k) {
                    if (!meets(chunks[k], qa)) continue;
                    const int e0 = k * kChunk;
                    for (int m = 0; m < kChunk; ++m)
                        if (meets(seg_boxes[e0 + m], qa)) hit[hit_count++] = {e0 + m, q};
                }
            }
            if (hit_count == 0) continue;
            // Segment i as the kernels read it, once for all its partners.
            const int ni = i == la ? fa : i + 1;
            const HlSegment seg_a = hl_segment_of(s, i, ni);
            for (int h = 0; h < hit_count; ++h) {
                const Candidate &cd = cands[hit[h].cand];
                const int b = cd.contour, fb = cd.first, lb = cd.last;
                const int j = segs[hit[h].at];
                const int nj = j == lb ? fb : j + 1;
                bool a_first;
                hl_contact_of(seg_a, hl_segment_of(s, j, nj), c, a_first);
                const int count = c.count;
                if (count == 0) continue;
                // Kernel groups become ids unique over the whole search.
                int id_of_group[HlContact::kMaxPoints + 1] = {};
                // The points' entries, with column ca of the contact on side
                // 1 (a constant in each of the two forms below).
                auto put = [&](auto ca) -> bool {
                    constexpr int cb = 1 - decltype(ca)::value;
                    for (int q = 0; q < count; ++q) {
                        if (c.kind[q] == 0 || c.kind[q] == 5) continue;
                        if (entries >= HlContourSet::kMaxEntries) return false;
                        const int g = c.group[q];
                        int id;
                        if (g >= 0 && g <= HlContact::kMaxPoints && id_of_group[g] != 0) {
                            id = id_of_group[g];
                        } else {
                            id = ++next_id;
                            if (g >= 0 && g <= HlContact::kMaxPoints) id_of_group[g] = id;
                        }
                        const int e = entries++;
                        side_a[e] = {c.x[ca][q], c.y[ca][q], c.pos[ca][q], c.code[ca][q], i + 1, a};
                        side_b[e] = {c.x[cb][q], c.y[cb][q], c.pos[cb][q], c.code[cb][q], j + 1, b};
                        entry_kind[e] = c.kind[q];
                        entry_id[e] = id;
                    }
                    return true;
                };
                const bool room = a_first ? put(std::integral_constant<int, 0>())
                                          : put(std::integral_constant<int, 1>());
                if (!room) {
                    s.entry_count = entries;
                    status = 1;
                    return 0;
                }
            }
        }
    }
    s.entry_count = entries;
    return 0;
}

} // namespace tov
