// Boxes, nesting, contact tests and the chains and passes of the working
// contour set.
#include "outline/overlap/hl_contact_common.h"
#include "outline/overlap/hl_contour_set_internal.h"
#include "outline/overlap/hl_linking_internal.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tov {

namespace {

inline void widen(HlContourSet::Box &b, const HlContourSet::Box &o) {
    b.xmax = hl_max_of(b.xmax, o.xmax);
    b.xmin = hl_min_of(b.xmin, o.xmin);
    b.ymax = hl_max_of(b.ymax, o.ymax);
    b.ymin = hl_min_of(b.ymin, o.ymin);
}

} // namespace

bool hl_box_within(const HlContourSet::Box &inner, const HlContourSet::Box &outer, float tol) {
    return outer.xmax >= inner.xmax - tol && outer.xmin <= inner.xmin + tol &&
           outer.ymax >= inner.ymax - tol && outer.ymin <= inner.ymin + tol;
}

namespace {

#if defined(__SSE2__)
// The straight boxes of four segments, lane by lane from (x0, y0) to
// (x1, y1), as chord_boxes makes them: box[m] holds lane m's box as stored;
// the spans flags against (kx, ky) are the bits of the result. numbers is
// set where no far end is no number: no lane of the boxes is one then (a
// near end that is none is taken apart), else cleared. With spanning, the
// spans flags are also left there as lanes (all bits set or none).
inline int chord_lanes(__m128 x0, __m128 x1, __m128 y0, __m128 y1, __m128 kx, __m128 ky,
                       __m128 box[4], bool &numbers, __m128 *spanning = nullptr) {
    // hl_max_of(a, b) and hl_min_of(a, b) are a where a > b (a < b) or b is
    // no number, else b; _mm_max_ps(a, b) and _mm_min_ps(a, b) the same but
    // where b is no number, whose lanes take a apart (where some far end
    // is no number).
    __m128 xmax = _mm_max_ps(x0, x1), xmin = _mm_min_ps(x0, x1);
    __m128 ymax = _mm_max_ps(y0, y1), ymin = _mm_min_ps(y0, y1);
    numbers = _mm_movemask_ps(_mm_cmpunord_ps(x1, y1)) == 0;
    if (!numbers) {
        const __m128 xnan = _mm_cmpunord_ps(x1, x1), ynan = _mm_cmpunord_ps(y1, y1);
        const __m128 x_kept = _mm_and_ps(xnan, x0), y_kept = _mm_and_ps(ynan, y0);
        xmax = _mm_or_ps(x_kept, _mm_andnot_ps(xnan, xmax));
        xmin = _mm_or_ps(x_kept, _mm_andnot_ps(xnan, xmin));
        ymax = _mm_or_ps(y_kept, _mm_andnot_ps(ynan, ymax));
        ymin = _mm_or_ps(y_kept, _mm_andnot_ps(ynan, ymin));
    }
    const __m128 across = _mm_or_ps(_mm_xor_ps(_mm_cmplt_ps(x0, kx), _mm_cmplt_ps(x1, kx)),
                                    _mm_xor_ps(_mm_cmplt_ps(y0, ky), _mm_cmplt_ps(y1, ky)));
    if (spanning != nullptr) *spanning = across;
    // Box by box: xmax, xmin, ymax, ymin.
    _MM_TRANSPOSE4_PS(xmax, xmin, ymax, ymin);
    box[0] = xmax;
    box[1] = xmin;
    box[2] = ymax;
    box[3] = ymin;
    return _mm_movemask_ps(across);
}

// The spans flags of the four segments from element i on, stored from the
// bits chord_lanes gives.
inline void store_spans(unsigned char *spans, int i, int m) {
    spans[i] = static_cast<unsigned char>(m & 1);
    spans[i + 1] = static_cast<unsigned char>(m & 2);
    spans[i + 2] = static_cast<unsigned char>(m & 4);
    spans[i + 3] = static_cast<unsigned char>(m & 8);
}

// chord_boxes for the four segments from element i on: their boxes stored,
// and box[m] holding the box of segment i + m as stored; the spans flags as
// the bits of the result (stored by the caller where they are read);
// numbers and spanning as chord_lanes sets them.
inline int chord_block(const float *x, const float *y, const float *cx, const float *cy, int i,
                       HlContourSet::Box *boxes, __m128 box[4], bool &numbers,
                       __m128 *spanning = nullptr) {
    static_assert(sizeof(HlContourSet::Box) == 4 * sizeof(float), "a box is four floats");
    const int m = chord_lanes(_mm_loadu_ps(x + i), _mm_loadu_ps(x + i + 1), _mm_loadu_ps(y + i),
                              _mm_loadu_ps(y + i + 1), _mm_loadu_ps(cx + i),
                              _mm_loadu_ps(cy + i), box, numbers, spanning);
    float *out = &boxes[i].xmax;
    _mm_storeu_ps(out, box[0]);
    _mm_storeu_ps(out + 4, box[1]);
    _mm_storeu_ps(out + 8, box[2]);
    _mm_storeu_ps(out + 12, box[3]);
    return m;
}
#endif

// The boxes of the straight segments from element i to i + 1, i = f .. l - 1
// (the points of one contour), as hl_segment_box makes them before an arc's
// widening: hl_min_of and hl_max_of of the two ends, four segments at a
// time where the vector unit allows (the same comparisons, lane by lane).
// spans[i] is set nonzero where the ends of segment i lie on both sides of
// the upright or the level through (cx[i], cy[i]): only such an arc can
// pass one of its circle's extremes (hl_widen_arc_box widens nothing else).
void chord_boxes(const float *x, const float *y, const float *cx, const float *cy, int f, int l,
                 HlContourSet::Box *boxes, unsigned char *spans) {
    int i = f;
#if defined(__SSE2__)
    __m128 box[4];
    bool numbers;
    for (; i + 4 <= l; i += 4)
        store_spans(spans, i, chord_block(x, y, cx, cy, i, boxes, box, numbers));
#endif
    for (; i < l; ++i) {
        HlContourSet::Box &b = boxes[i];
        b.xmin = hl_min_of(x[i], x[i + 1]);
        b.xmax = hl_max_of(x[i], x[i + 1]);
        b.ymin = hl_min_of(y[i], y[i + 1]);
        b.ymax = hl_max_of(y[i], y[i + 1]);
        spans[i] = ((x[i] < cx[i]) != (x[i + 1] < cx[i])) || ((y[i] < cy[i]) != (y[i + 1] < cy[i]));
    }
}

} // namespace

void contour_set_boxes(HlContourSet &s) {
    if (s.seg_box.size() < static_cast<std::size_t>(s.point_count))
        s.seg_box.resize(static_cast<std::size_t>(s.point_count));
    HlContourSet::Box *boxes = s.seg_box.data();
    const float *px = s.x.data(), *py = s.y.data();
    const float *pcx = s.cx.data(), *pcy = s.cy.data();
    int *pk = s.kind.data();
#if defined(__SSE2__)
    // How far the point lists reach (four lanes are read from an element on).
    const int room = static_cast<int>(
        std::min(std::min(s.x.size(), s.y.size()), std::min(s.cx.size(), s.cy.size())));
#endif
    // Per segment: whether its ends lie on both sides of its centre (see
    // chord_boxes). Kept from call to call, grown when too short.
    thread_local std::vector<unsigned char> span_flags;
    if (span_flags.size() < static_cast<std::size_t>(s.point_count))
        span_flags.resize(static_cast<std::size_t>(s.point_count));
    unsigned char *const spans = span_flags.data();
#if defined(__SSE2__)
    const __m128i lane_bits = _mm_setr_epi32(1, 2, 4, 8);
    // A box as (xmax, -xmin, ymax, -ymin): widen is then hl_max_of lane by
    // lane (negation is exact and turns the order round), and the overlap
    // test with set 1's box four comparisons of one kind.
    const __m128 negate = _mm_castsi128_ps(_mm_set_epi32(INT32_MIN, 0, INT32_MIN, 0));
    auto signed_box = [&](const HlContourSet::Box &b) {
        return _mm_xor_ps(_mm_loadu_ps(&b.xmax), negate);
    };
#endif
    int first_contour = 1;
    for (int g = 0; g < 2; ++g) {
        const int end = s.set_end[g];
        if (end < first_contour) continue;
        const bool marking = g == 1 && s.mode_word != 1;
        const HlContourSet::Box &set1 = s.set_box[0];
#if defined(__SSE2__)
        // (set1.xmin, -set1.xmax, set1.ymin, -set1.ymax)
        const __m128 swapped =
            _mm_shuffle_ps(signed_box(set1), signed_box(set1), _MM_SHUFFLE(2, 3, 0, 1));
        const __m128 set1_query = _mm_xor_ps(swapped, _mm_set1_ps(-0.f));
#endif
        HlContourSet::Box gb;
#if defined(__SSE2__)
        // gb as signed lanes, widened by every contour box as one() widens
        // a contour box by a segment's.
        __m128 gbs = signed_box(gb);
#endif
        for (int k = first_contour; k <= end; ++k) {
            HlContourSet::Box cb;
            const int f = s.contour_first(k) - 1, l = s.contour_last(k) - 1;
#if defined(__SSE2__)
            __m128 cbs = signed_box(cb);
#endif
            // One segment: its arc widened, taken into the contour box, marked.
            auto one = [&](int i) {
                HlContourSet::Box &sb = boxes[i];
                // hl_segment_box, the kind's mark taken off first (kinds
                // below 10 have none).
                int kind = pk[i];
                if (static_cast<unsigned>(kind) >= 10u) kind %= 10;
                // Only an arc whose ends lie on both sides of its centre
                // passes an extreme of its circle (see chord_boxes).
                if (kind != 0 && spans[i] != 0) {
                    const int next = i == l ? f : i + 1;
                    hl_widen_arc_box(s, i, px[next], py[next], sb);
                }
#if defined(__SSE2__)
                const __m128 sbs = signed_box(sb);
                const __m128 keep = _mm_or_ps(_mm_cmpgt_ps(cbs, sbs), _mm_cmpunord_ps(sbs, sbs));
                cbs = _mm_or_ps(_mm_and_ps(keep, cbs), _mm_andnot_ps(keep, sbs));
                if (marking && _mm_movemask_ps(_mm_cmpge_ps(sbs, set1_query)) == 0xF) kind += 10;
#else
                widen(cb, sb);
                if (marking && hl_boxes_overlap(sb, set1, 0.f)) kind += 10;
#endif
                pk[i] = kind;
            };
            int i = f;
#if defined(__SSE2__)
            // Four segments from j on, their boxes (as stored) in box and
            // the lanes whose arc ends on both sides of its centre in
            // spanning: where none is an arc that passes an extreme of its
            // circle and every kind lies in 0 .. 19, the same steps as
            // one(), the boxes taken in in their order. span_bits: the
            // spans flags as bits where they are not stored yet (one()
            // reads them), else -1. numbers_known: no lane of the boxes is
            // no number (as chord_lanes finds it).
            const __m128i nine = _mm_set1_epi32(9), ten = _mm_set1_epi32(10),
                          nineteen = _mm_set1_epi32(19);
            auto four = [&](int j, const __m128 *box, __m128i spanning, int span_bits,
                            bool numbers_known) {
                __m128i kinds = _mm_loadu_si128(reinterpret_cast<const __m128i *>(pk + j));
                const __m128i odd = _mm_or_si128(_mm_cmplt_epi32(kinds, _mm_setzero_si128()),
                                                 _mm_cmpgt_epi32(kinds, nineteen));
                const __m128i marked = _mm_cmpgt_epi32(kinds, nine);
                kinds = _mm_sub_epi32(kinds, _mm_and_si128(marked, ten));
                const __m128i widens = _mm_andnot_si128(_mm_cmpeq_epi32(kinds, _mm_setzero_si128()),
                                                        spanning);
                if (_mm_movemask_epi8(_mm_or_si128(odd, widens)) != 0) {
                    if (span_bits >= 0) store_spans(spans, j, span_bits);
                    for (int m = 0; m < 4; ++m) one(j + m);
                    return;
                }
                int marks = 0;
                // Where no lane of the four boxes is no number, hl_max_of is
                // the lanes' _mm_max_ps (a where a > b, else b); with
                // numbers_known the boxes' maker has found that already.
                const bool numbers =
                    numbers_known ||
                    _mm_movemask_ps(_mm_or_ps(_mm_cmpunord_ps(box[0], box[1]),
                                              _mm_cmpunord_ps(box[2], box[3]))) == 0;
                for (int m = 0; m < 4; ++m) {
                    const __m128 sbs = _mm_xor_ps(box[m], negate);
                    if (numbers) {
                        cbs = _mm_max_ps(cbs, sbs);
                    } else {
                        const __m128 keep =
                            _mm_or_ps(_mm_cmpgt_ps(cbs, sbs), _mm_cmpunord_ps(sbs, sbs));
                        cbs = _mm_or_ps(_mm_and_ps(keep, cbs), _mm_andnot_ps(keep, sbs));
                    }
                    if (marking && _mm_movemask_ps(_mm_cmpge_ps(sbs, set1_query)) == 0xF)
                        marks |= 1 << m;
                }
                if (marks != 0) {
                    const __m128i bits = _mm_and_si128(_mm_set1_epi32(marks), lane_bits);
                    kinds = _mm_add_epi32(kinds, _mm_and_si128(_mm_cmpeq_epi32(bits, lane_bits), ten));
                }
                _mm_storeu_si128(reinterpret_cast<__m128i *>(pk + j), kinds);
            };
            // The segments but the closing one, four at a time: their
            // straight boxes made (as chord_boxes makes them) and taken in
            // at once. Taking a segment in reads only its own box and span
            // and points, which the later boxes leave as they are.
            for (; i + 4 <= l; i += 4) {
                __m128 box[4];
                bool numbers;
                __m128 spanning;
                const int span_bits =
                    chord_block(px, py, pcx, pcy, i, boxes, box, numbers, &spanning);
                four(i, box, _mm_castps_si128(spanning), span_bits, numbers);
            }
#endif
            bool tail_made = false;
#if defined(__SSE2__)
            // tail_numbers: the boxes of the segments left were made as lanes
            // whose far ends are all numbers (see chord_lanes).
            bool tail_numbers = false;
            // The segments left, the closing one last (one to four of them),
            // as lanes of four where the lists reach four places beyond the
            // first of them: lane m is the segment from element i + m, the
            // closing one's far end the contour's first point. Lanes beyond
            // the closing one are made but neither stored nor read.
            if (i + 5 <= room) {
                const int last_lane = l - i;
                const __m128 closing = _mm_castsi128_ps(
                    _mm_cmpeq_epi32(_mm_setr_epi32(0, 1, 2, 3), _mm_set1_epi32(last_lane)));
                auto far_end = [&](const float *v) {
                    return _mm_or_ps(_mm_and_ps(closing, _mm_set1_ps(v[f])),
                                     _mm_andnot_ps(closing, _mm_loadu_ps(v + i + 1)));
                };
                __m128 box[4];
                const int m = chord_lanes(_mm_loadu_ps(px + i), far_end(px), _mm_loadu_ps(py + i),
                                          far_end(py), _mm_loadu_ps(pcx + i),
                                          _mm_loadu_ps(pcy + i), box, tail_numbers);
                for (int q = 0; q <= last_lane; ++q) {
                    _mm_storeu_ps(&boxes[i + q].xmax, box[q]);
                    spans[i + q] = static_cast<unsigned char>((m >> q) & 1);
                }
                tail_made = true;
            }
#endif
            if (!tail_made) {
                // The straight boxes of the other segments but the closing
                // one; arcs are widened below.
                chord_boxes(px, py, pcx, pcy, i, l, boxes, spans);
                // The closing segment, from the last point back to the first.
                HlContourSet::Box &sb = boxes[l];
                const float x0 = px[l], y0 = py[l], x1 = px[f], y1 = py[f];
                sb.xmin = hl_min_of(x0, x1);
                sb.xmax = hl_max_of(x0, x1);
                sb.ymin = hl_min_of(y0, y1);
                sb.ymax = hl_max_of(y0, y1);
                spans[l] = ((x0 < pcx[l]) != (x1 < pcx[l])) || ((y0 < pcy[l]) != (y1 < pcy[l]));
            }
#if defined(__SSE2__)
            // Four left with the closing one.
            if (i + 4 == l + 1) {
                std::uint32_t span4;
                std::memcpy(&span4, spans + i, sizeof span4);
                const __m128i spanning = _mm_cmpgt_epi32(
                    _mm_unpacklo_epi16(
                        _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(span4)),
                                          _mm_setzero_si128()),
                        _mm_setzero_si128()),
                    _mm_setzero_si128());
                const __m128 box[4] = {_mm_loadu_ps(&boxes[i].xmax), _mm_loadu_ps(&boxes[i + 1].xmax),
                                       _mm_loadu_ps(&boxes[i + 2].xmax),
                                       _mm_loadu_ps(&boxes[i + 3].xmax)};
                four(i, box, spanning, -1, tail_numbers);
                i += 4;
            }
#endif
            for (; i <= l; ++i) one(i);
#if defined(__SSE2__)
            _mm_storeu_ps(&cb.xmax, _mm_xor_ps(cbs, negate));
            const __m128 keep = _mm_or_ps(_mm_cmpgt_ps(gbs, cbs), _mm_cmpunord_ps(cbs, cbs));
            gbs = _mm_or_ps(_mm_and_ps(keep, gbs), _mm_andnot_ps(keep, cbs));
#else
            widen(gb, cb);
#endif
            s.box[k - 1] = cb;
        }
#if defined(__SSE2__)
        _mm_storeu_ps(&gb.xmax, _mm_xor_ps(gbs, negate));
#endif
        gb.xmax += 1.f;
        gb.xmin -= 1.f;
        gb.ymax += 1.f;
        gb.ymin -= 1.f;
        s.set_box[g] = gb;
        first_contour = end + 1;
    }
}

namespace {

// Location of a test point of contour c relative to contour j, with the
// fall-backs for a test point that lies on j. status 1 when the contours
// coincide.
int nesting_location(const HlContourSet &s, int c, int j, int &status) {
    const int f = s.contour_first(c) - 1, l = s.contour_last(c) - 1;
    float tx = s.x[l], ty = s.y[l];
    if (l > f) arc_midpoint(s.x[l - 1], s.y[l - 1], s.x[l], s.y[l], s.r[l - 1], s.kind[l - 1], tx, ty);
    int loc;
    locate_point_in_contour(s, tx, ty, j, loc);
    if (loc != 0) return loc;
    for (int i = f; i <= l; ++i) {
        locate_point_in_contour(s, s.x[i], s.y[i], j, loc);
        if (loc != 0) return loc;
    }
    // Every vertex lies on j: halve c's longest segment towards its start.
    int longest = f;
    float best = -1.f;
    for (int i = f; i <= l; ++i) {
        const int n = i == l ? f : i + 1;
        const float dx = s.x[n] - s.x[i], dy = s.y[n] - s.y[i];
        const float q = dx * dx + dy * dy;
        if (q >= best) {
            best = q;
            longest = i;
        }
    }
    const int n = longest == l ? f : longest + 1;
    const float sx = s.x[longest], sy = s.y[longest];
    float px = s.x[n], py = s.y[n];
    // Each step halves the distance to the start, so the loop ends within a
    // few dozen steps; the bound only guards against non-finite input.
    for (int step = 0; step < 200; ++step) {
        float mx, my;
        arc_midpoint(sx, sy, px, py, s.r[longest], s.kind[longest], mx, my);
        const float dx = mx - px, dy = my - py;
        if (!(dx * dx + dy * dy >= 1.f)) break;
        locate_point_in_contour(s, mx, my, j, loc);
        if (loc != 0) return loc;
        px = mx;
        py = my;
    }
    status = 1;
    return 0;
}

} // namespace

void contour_set_nesting(HlContourSet &s, int &status) {
    status = 0;
    int first_contour = 1;
    const int M = s.level_modulus < 1 ? 1 : s.level_modulus;
    for (int g = 0; g < 2; ++g) {
        const int end = s.set_end[g];
        if (end < first_contour) continue;
        for (int c = first_contour; c <= end; ++c) {
            s.encl_count[c - 1] = 0;
            s.parent[c - 1] = 0;
            for (int j = first_contour; j <= end; ++j) {
                if (j == c || !hl_box_within(s.box[c - 1], s.box[j - 1], 1.f)) continue;
                const int loc = nesting_location(s, c, j, status);
                if (status != 0) return;
                if (loc != -1) continue;
                int &n = s.encl_count[c - 1];
                if (n >= HlContourSet::kMaxEnclosers) {
                    status = 1;
                    return;
                }
                s.enclosers[static_cast<std::size_t>(c - 1) * HlContourSet::kMaxEnclosers + n] = j;
                ++n;
            }
        }
        for (int c = first_contour; c <= end; ++c) {
            const int n = s.encl_count[c - 1];
            if (n > 0) {
                for (int e = 0; e < n; ++e) {
                    const int j = s.enclosers[static_cast<std::size_t>(c - 1) * HlContourSet::kMaxEnclosers + e];
                    if (s.encl_count[j - 1] >= n - 1) {
                        s.parent[c - 1] = j;
                        break;
                    }
                }
            }
            s.sense[c - 1] = ((n / M) % 2 == 1) ? -1 : 1;
            const int lv = (n + 1) % M;
            s.level[c - 1] = lv == 0 ? M : lv;
        }
        first_contour = end + 1;
    }
}

int hl_segment_contact(const HlContourSet &s, int ia, int na, int ib, int nb, HlContact &c,
                       bool &a_first) {
    return hl_contact_of(hl_segment_of(s, ia, na), hl_segment_of(s, ib, nb), c, a_first);
}

namespace {

// contours_intersect; with stored, the segment boxes are read from
// s.seg_box (the boxes hl_segment_box makes, to the bit, while the set is
// as contour_set_boxes found it) instead of being made again.
int segments_meet(const HlContourSet &s, int a, int b, bool stored) {
    const int fa = s.contour_first(a) - 1, la = s.contour_last(a) - 1;
    const int fb = s.contour_first(b) - 1, lb = s.contour_last(b) - 1;
    HlContact c;
    // The boxes of b's segments, made once (when a segment of a first
    // comes near b) for all the segments of a; kept from call to call.
    thread_local std::vector<HlContourSet::Box> b_boxes;
    bool b_boxed = false;
    const HlContourSet::Box *const seg = s.seg_box.data();
    const HlContourSet::Box &box_b = s.box[b - 1];
    for (int i = fa; i <= la; ++i) {
        const int ni = i == la ? fa : i + 1;
        HlContourSet::Box made;
        if (!stored) hl_segment_box(s, i, ni, made);
        const HlContourSet::Box &ba = stored ? seg[i] : made;
        if (!hl_boxes_overlap(ba, box_b, 1.f)) continue;
        if (!stored && !b_boxed && lb >= fb) {
            if (b_boxes.size() < static_cast<std::size_t>(lb - fb + 1))
                b_boxes.resize(static_cast<std::size_t>(lb - fb + 1));
            for (int j = fb; j <= lb; ++j)
                hl_segment_box(s, j, j == lb ? fb : j + 1, b_boxes[static_cast<std::size_t>(j - fb)]);
            b_boxed = true;
        }
        const HlContourSet::Box *const boxes_b =
            stored ? seg + fb : b_boxes.data();
        for (int j = fb; j <= lb; ++j) {
            const int nj = j == lb ? fb : j + 1;
            const HlContourSet::Box &bb = boxes_b[j - fb];
            if (!hl_boxes_overlap(ba, bb, 1.f)) continue;
            bool a_first;
            hl_segment_contact(s, i, ni, j, nj, c, a_first);
            if (c.count > 0) return 1;
        }
    }
    return 0;
}

} // namespace

int contours_intersect(const HlContourSet &s, int a, int b) {
    return segments_meet(s, a, b, false);
}

int contours_intersect_boxed(const HlContourSet &s, int a, int b) {
    // Without the stored boxes (contour_set_boxes not run) they are made.
    const bool stored = s.seg_box.size() >= static_cast<std::size_t>(s.point_count);
    return segments_meet(s, a, b, stored);
}

namespace {

// Whether the last point of contour inner lies inside contour outer.
bool last_point_inside(const HlContourSet &s, int inner, int outer) {
    const int l = s.contour_last(inner) - 1;
    int loc;
    locate_point_in_contour(s, s.x[l], s.y[l], outer, loc);
    return loc == -1;
}

// Whether contour c of s runs counter-clockwise by its chords.
bool turns_left(const HlContourSet &s, int c) {
    const int f = s.contour_first(c) - 1, l = s.contour_last(c) - 1;
    double a = 0.0;
    for (int i = f; i <= l; ++i) {
        const int j = i == l ? f : i + 1;
        a += static_cast<double>(s.x[i]) * s.y[j] - static_cast<double>(s.x[j]) * s.y[i];
    }
    return a > 0.0;
}

} // namespace

void hl_form_chains_and_passes(HlContourSet &s, bool ink_by_turn, bool counters_by_turn) {
    s.chain_count = 0;
    s.pass_count = 0;
    const int n = s.contour_count;
    if (n < 1) return;
    s.set_end[0] = s.set_end[1] = n;
    s.mode_word = 2;
    if (n > 1) contour_set_boxes(s);

    s.chain_head[0] = 1;
    s.chain_end[0] = 1;
    s.chain_disjoint[0] = 0;
    s.chain_count = 1;
    for (int c = 2; c <= n; ++c) {
        const int h = s.chain_head[s.chain_count - 1];
        const HlContourSet::Box &bc = s.box[c - 1];
        bool joins = false;
        int disjoint = 0;
        // The chain's last hole, met by c, that leaves the chain (see below).
        int parted = 0;
        if (hl_box_within(bc, s.box[h - 1], 1.f) && !contours_intersect_boxed(s, c, h)) {
            if (!last_point_inside(s, c, h)) {
                const bool h_in_c = hl_box_within(s.box[h - 1], bc, 1.f) && last_point_inside(s, h, c);
                disjoint = h_in_c ? 0 : 1;
            } else {
                joins = true;
                for (int k = h + 1; k < c && joins; ++k) {
                    if (!hl_boxes_overlap(s.box[k - 1], bc, 1.f)) continue;
                    if (contours_intersect_boxed(s, c, k)) {
                        joins = false;
                        // c, within the head but meeting the chain's last
                        // hole, heads a chain of its own, which reads it as
                        // ink: a stroke piece drawn inside out. With
                        // counters_by_turn, so does the hole it meets, when
                        // it turns as c does and meets no other hole of the
                        // chain: the two are pieces of one stroke, and which
                        // of them is listed first tells nothing (a gap
                        // between two such pieces, touching both at its
                        // corners and listed first, stayed a hole in the ink
                        // the pieces made).
                        if (counters_by_turn && k == s.chain_end[s.chain_count - 1] &&
                            turns_left(s, c) != turns_left(s, h) &&
                            turns_left(s, k) == turns_left(s, c)) {
                            parted = k;
                            for (int m = h + 1; m < k && parted; ++m)
                                if (hl_boxes_overlap(s.box[m - 1], s.box[k - 1], 1.f) &&
                                    contours_intersect_boxed(s, k, m))
                                    parted = 0;
                        }
                    } else if (hl_box_within(bc, s.box[k - 1], 1.f) && last_point_inside(s, c, k)) {
                        joins = false;
                        disjoint = 1;
                    } else if (hl_box_within(s.box[k - 1], bc, 1.f) && last_point_inside(s, k, c)) {
                        joins = false;
                    }
                }
            }
        }
        // Within its head and turning the same way: ink inside ink, which
        // the union takes as a part of its own.
        if (joins && ink_by_turn && turns_left(s, c) == turns_left(s, h)) joins = false;
        if (joins) {
            s.chain_end[s.chain_count - 1] = c;
        } else {
            if (parted != 0) {
                s.chain_end[s.chain_count - 1] = parted - 1;
                s.chain_head[s.chain_count] = parted;
                s.chain_end[s.chain_count] = parted;
                s.chain_disjoint[s.chain_count] = 0;
                ++s.chain_count;
            }
            s.chain_head[s.chain_count] = c;
            s.chain_end[s.chain_count] = c;
            s.chain_disjoint[s.chain_count] = disjoint;
            ++s.chain_count;
        }
    }
    if (s.chain_count < 2) return;

    // Passes: chains whose heads' boxes do not overlap go together. The
    // work lists are kept from call to call (every merge step forms them).
    static thread_local std::vector<int> active, deferred;
    static thread_local std::vector<char> out;
    active.resize(static_cast<std::size_t>(s.chain_count));
    for (int i = 0; i < s.chain_count; ++i) active[static_cast<std::size_t>(i)] = i;
    int listed = 0;
    while (!active.empty()) {
        out.assign(active.size(), 0);
        for (size_t a = 0; a < active.size(); ++a) {
            if (out[a]) continue;
            const int i = active[a];
            const HlContourSet::Box &hi = s.box[s.chain_head[i] - 1];
            for (size_t b = a + 1; b < active.size(); ++b) {
                if (out[b]) continue;
                const int j = active[b];
                if (!hl_boxes_overlap(s.box[s.chain_head[j] - 1], hi, 1.f)) continue;
                if (s.chain_head[j] == s.chain_end[i] + 1 && s.chain_disjoint[j] == 1) continue;
                out[b] = 1;
            }
        }
        deferred.clear();
        for (size_t a = 0; a < active.size(); ++a) {
            const int i = active[a];
            if (out[a]) {
                deferred.push_back(i);
                continue;
            }
            for (int k = s.chain_head[i]; k <= s.chain_end[i]; ++k) s.pass_list[listed++] = k;
        }
        s.pass_end[s.pass_count++] = listed;
        active.swap(deferred);
    }
}

namespace {

#if defined(__SSE2__)
// The fields of the four entries from E on, moved bit for bit into columns
// of four lanes: col[0] x, col[1] y, col[2] pos, col[3] code, col[4]
// segment, col[5] contour (the ints carried in float lanes, never computed
// with).
inline void entry_columns(const HlContourSet::EntrySide *E, __m128 col[6]) {
    static_assert(sizeof(HlContourSet::EntrySide) == 6 * sizeof(float),
                  "an entry side is six fields of four bytes");
    const float *const p = reinterpret_cast<const float *>(E);
    // Two entries in three loads: (x y pos code) (segment contour x y)
    // (pos code segment contour).
    const __m128 a = _mm_loadu_ps(p), b = _mm_loadu_ps(p + 4), c = _mm_loadu_ps(p + 8);
    const __m128 d = _mm_loadu_ps(p + 12), e = _mm_loadu_ps(p + 16), f = _mm_loadu_ps(p + 20);
    // Per pair of entries: (x y x y), (pos code pos code), (segment contour
    // segment contour).
    const __m128 xy01 = _mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 2, 1, 0));
    const __m128 pc01 = _mm_shuffle_ps(a, c, _MM_SHUFFLE(1, 0, 3, 2));
    const __m128 sn01 = _mm_shuffle_ps(b, c, _MM_SHUFFLE(3, 2, 1, 0));
    const __m128 xy23 = _mm_shuffle_ps(d, e, _MM_SHUFFLE(3, 2, 1, 0));
    const __m128 pc23 = _mm_shuffle_ps(d, f, _MM_SHUFFLE(1, 0, 3, 2));
    const __m128 sn23 = _mm_shuffle_ps(e, f, _MM_SHUFFLE(3, 2, 1, 0));
    col[0] = _mm_shuffle_ps(xy01, xy23, _MM_SHUFFLE(2, 0, 2, 0));
    col[1] = _mm_shuffle_ps(xy01, xy23, _MM_SHUFFLE(3, 1, 3, 1));
    col[2] = _mm_shuffle_ps(pc01, pc23, _MM_SHUFFLE(2, 0, 2, 0));
    col[3] = _mm_shuffle_ps(pc01, pc23, _MM_SHUFFLE(3, 1, 3, 1));
    col[4] = _mm_shuffle_ps(sn01, sn23, _MM_SHUFFLE(2, 0, 2, 0));
    col[5] = _mm_shuffle_ps(sn01, sn23, _MM_SHUFFLE(3, 1, 3, 1));
}

inline void store_int_lanes(int *to, __m128 v) {
    _mm_storeu_si128(reinterpret_cast<__m128i *>(to), _mm_castps_si128(v));
}

// The contours of the four entries from E on, as four lanes (the sixth
// field of each, moved bit for bit).
inline __m128i entry_contours(const HlContourSet::EntrySide *E) {
    const float *const p = reinterpret_cast<const float *>(E);
    // Entry 0's contour is lane 1 of the load from p + 4, entry 1's lane 3
    // of the load from p + 8, and so on for the second pair.
    const __m128 b = _mm_loadu_ps(p + 4), c = _mm_loadu_ps(p + 8);
    const __m128 e = _mm_loadu_ps(p + 16), f = _mm_loadu_ps(p + 20);
    const __m128 n01 = _mm_shuffle_ps(b, c, _MM_SHUFFLE(3, 3, 1, 1));
    const __m128 n23 = _mm_shuffle_ps(e, f, _MM_SHUFFLE(3, 3, 1, 1));
    return _mm_castps_si128(_mm_shuffle_ps(n01, n23, _MM_SHUFFLE(2, 0, 2, 0)));
}

// Lanes of v below lo or above hi.
inline __m128i outside(__m128i v, __m128i lo, __m128i hi) {
    return _mm_or_si128(_mm_cmplt_epi32(v, lo), _mm_cmpgt_epi32(v, hi));
}
#endif

// Fills the tables; in_order[s - 1] tells whether the sorted positions of
// side s came out with no entry before the one at the position before it (by
// segment, then offset; see hl_order_events_by_groups).
int fill_event_tables(const HlContourSet &cs, HlEventTables &t, bool in_order[2]) {
    in_order[0] = in_order[1] = false;
    t.clear(cs.contour_count);
    if (cs.entry_count > HlEventTables::kMaxEntries) return 1;
    t.count = cs.entry_count;
    const int *const entry_id = cs.entry_id.data(), *const entry_kind = cs.entry_kind.data();
    const HlContourSet::EntrySide *const entries[2] = {cs.entry[0].data(), cs.entry[1].data()};
    const int contours = cs.contour_count;
    // The entries are checked first. The first one whose event or contour
    // is out of range ends the tables: the entries before it are written,
    // and its side 1 where only its side 2 is out of range (as entry by
    // entry, side by side, it would be).
    int good = t.count, side1_too = 0;
    int event_count = t.event_count;
    int checked = 0;
#if defined(__SSE2__)
    // Four entries at a time while all four are in range, the largest event
    // kept lane by lane; the entries from a block with one out of range on
    // are checked one by one below.
    {
        const __m128i one = _mm_set1_epi32(1), last_event = _mm_set1_epi32(HlEventTables::kMaxEvents),
                      last_contour = _mm_set1_epi32(contours);
        __m128i most = _mm_set1_epi32(event_count);
        for (; checked + 4 <= t.count; checked += 4) {
            const int i = checked;
            const __m128i ids = _mm_loadu_si128(reinterpret_cast<const __m128i *>(entry_id + i));
            const __m128i bad =
                _mm_or_si128(outside(ids, one, last_event),
                             _mm_or_si128(outside(entry_contours(entries[0] + i), one, last_contour),
                                          outside(entry_contours(entries[1] + i), one, last_contour)));
            if (_mm_movemask_epi8(bad) != 0) break;
            const __m128i more = _mm_cmpgt_epi32(ids, most);
            most = _mm_or_si128(_mm_and_si128(more, ids), _mm_andnot_si128(more, most));
        }
        alignas(16) int lanes[4];
        _mm_store_si128(reinterpret_cast<__m128i *>(lanes), most);
        for (int q = 0; q < 4; ++q)
            if (lanes[q] > event_count) event_count = lanes[q];
    }
#endif
    for (int i = checked; i < t.count; ++i) {
        const int id = entry_id[i];
        if (id < 1 || id > HlEventTables::kMaxEvents) {
            good = i;
            break;
        }
        const int c1 = entries[0][i].contour, c2 = entries[1][i].contour;
        if (c1 < 1 || c1 > contours) {
            good = i;
            break;
        }
        if (c2 < 1 || c2 > contours) {
            good = i;
            side1_too = 1;
            break;
        }
        if (id > event_count) event_count = id;
    }
    // The tables' columns, column by column (kind and event are the same on
    // both sides).
    for (int s = 0; s < 2; ++s) {
        HlEventTables::Side &S = t.side[s];
        const int m = good + (s == 0 ? side1_too : 0);
        std::copy(entry_kind, entry_kind + m, S.kind.data());
        std::copy(entry_id, entry_id + m, S.event.data());
        int *const cls = S.cls.data(), *const contour = S.contour.data(),
                  *const seg_point = S.seg_point.data();
        float *const offset = S.offset.data(), *const x = S.x.data(), *const y = S.y.data();
        const HlContourSet::EntrySide *const E = entries[s];
        int i = 0;
#if defined(__SSE2__)
        // Four entries at a time, their fields moved by lanes.
        for (; i + 4 <= m; i += 4) {
            __m128 col[6];
            entry_columns(E + i, col);
            _mm_storeu_ps(x + i, col[0]);
            _mm_storeu_ps(y + i, col[1]);
            _mm_storeu_ps(offset + i, col[2]);
            store_int_lanes(cls + i, col[3]);
            store_int_lanes(seg_point + i, col[4]);
            store_int_lanes(contour + i, col[5]);
        }
#endif
        for (; i < m; ++i) {
            cls[i] = E[i].code;
            contour[i] = E[i].contour;
            seg_point[i] = E[i].segment;
            offset[i] = E[i].pos;
            x[i] = E[i].x;
            y[i] = E[i].y;
        }
    }
    t.event_count = event_count;
    if (good < t.count) return 1;
    for (int s = 0; s < 2; ++s) {
        std::fill_n(t.side[s].pos_begin.begin(), t.event_count, 0);
        std::fill_n(t.side[s].pos_end.begin(), t.event_count, 0);
    }
    int *first_pos = t.first_pos.data(), *last_pos = t.last_pos.data();
    // Both sides hold the entries' kinds as written above, so their stored
    // groups and second ends are the same: found once (kept from call to
    // call).
    static thread_local std::vector<int> group_starts;
    static thread_local std::vector<unsigned char> second_ends;
    event_group_starts(t, 1, group_starts, &second_ends);
    const unsigned char *const ends = second_ends.data();
    for (int s = 1; s <= 2; ++s) {
        hl_order_events_by_groups(t, s, group_starts, in_order[s - 1]);
        HlEventTables::Side &S = t.side[s - 1];
        const int *order = S.order.data(), *event = S.event.data(), *contour = S.contour.data();
        // A second end gives its event's end position, any other entry its
        // begin position.
        int *const pos_of[2] = {S.pos_begin.data(), S.pos_end.data()};
        const int count = t.count;
        int current = 0;
        for (int P = 1; P <= count; ++P) {
            const int e = order[P - 1];
            if (static_cast<unsigned>(e) - 1u >= static_cast<unsigned>(count)) return 1;
            pos_of[ends[e - 1]][event[e - 1] - 1] = P;
            const int c = contour[e - 1];
            if (c != current) {
                if (current != 0) last_pos[current - 1] = P - 1;
                first_pos[c - 1] = P;
                current = c;
            }
        }
        if (current != 0) last_pos[current - 1] = count;
    }
    return 0;
}

// The keep signs of the combination's mode.
void set_mode_signs(HlEventTables &t, int mode) {
    const int signs[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    const int m = mode < 0 ? 0 : (mode > 3 ? 3 : mode);
    t.mode_sign[0] = signs[m][0];
    t.mode_sign[1] = signs[m][1];
}

} // namespace

void hl_fill_event_tables(const HlContourSet &cs, HlEventTables &t, int mode, int &status) {
    set_mode_signs(t, mode);
    bool in_order[2];
    status = fill_event_tables(cs, t, in_order);
}

void contour_set_link_intersections(const HlContourSet &cs, HlCombination &cb, int mode,
                                    int &status) {
    status = 0;
    HlEventTables &t = cb.tables;
    cb.trace.events.clear();
    cb.trace.contour_end.clear();
    cb.whole.clear();
    cb.runs.count[0] = cb.runs.count[1] = 0;
    cb.runs.nested_runs[0] = cb.runs.nested_runs[1] = 0;
    for (int c = 0; c < cs.contour_count && c < HlEventTables::kMaxContours; ++c)
        cb.runs.run_first[static_cast<std::size_t>(c)] =
            cb.runs.run_last[static_cast<std::size_t>(c)] = 0;
    int st = 0;
    // The tables are filled as hl_fill_event_tables fills them, with what
    // is known of their order kept.
    set_mode_signs(t, mode);
    bool in_order[2];
    st = fill_event_tables(cs, t, in_order);
    if (st != 0) {
        status = 1;
        return;
    }
    if (t.count > 0) {
        // Every contour of set 1 with its partners of set 2, in the order in
        // which its run meets them.
        // A partner is listed once: the contour's stamp tells that it was
        // (the tables hold contours 1 .. contour_count only), and its slot
        // where in the list it stands.
        // The same pass lists the candidates of merge_common_stretches: the
        // events of the run's begins (kinds 10 and 15) with their partner's
        // slot, and which partners have a begin of kind 15 (without one the
        // merge leaves the pair as it is). A merge changes no partner's
        // begins or events but its own pair's: the lists hold for all of
        // the contour's merges.
        // All kept from call to call.
        static thread_local std::vector<int> partners, slot_of, found_event, found_slot, pair_events;
        static thread_local std::vector<unsigned char> has15;
        static thread_local std::vector<unsigned> listed_at;
        static thread_local unsigned listing = 0;
        if (listed_at.size() < static_cast<std::size_t>(cs.contour_count) + 1) {
            listed_at.resize(static_cast<std::size_t>(cs.contour_count) + 1, 0u);
            slot_of.resize(static_cast<std::size_t>(cs.contour_count) + 1);
        }
        const int *const order1 = t.side[0].order.data(), *const contour2 = t.side[1].contour.data();
        const int *const kind1 = t.side[0].kind.data(), *const event1 = t.side[0].event.data();
        for (int c = 1; c <= cs.set_end[0]; ++c) {
            const int P1 = t.first_pos[c - 1], P2 = t.last_pos[c - 1];
            if (P1 <= 0) continue;
            partners.clear();
            has15.clear();
            if (++listing == 0) {
                std::fill(listed_at.begin(), listed_at.end(), 0u);
                listing = 1;
            }
            unsigned *const listed = listed_at.data();
            int *const slot = slot_of.data();
            const std::size_t run = static_cast<std::size_t>(P2 >= P1 ? P2 - P1 + 1 : 0);
            if (found_event.size() < run) {
                found_event.resize(run);
                found_slot.resize(run);
                pair_events.resize(run);
            }
            int *const fe = found_event.data(), *const fs = found_slot.data();
            int found = 0;
            for (int P = P1; P <= P2; ++P) {
                const int e = order1[P - 1];
                const int j = contour2[e - 1];
                if (listed[j] != listing) {
                    listed[j] = listing;
                    slot[j] = static_cast<int>(partners.size());
                    partners.push_back(j);
                    has15.push_back(0);
                }
                const int k = kind1[e - 1];
                if (k == 10 || k == 15) {
                    fe[found] = event1[e - 1];
                    fs[found] = slot[j];
                    ++found;
                    if (k == 15) has15[static_cast<std::size_t>(slot[j])] = 1;
                }
            }
            const int partner_count = static_cast<int>(partners.size());
            for (int q = 0; q < partner_count; ++q) {
                if (!has15[static_cast<std::size_t>(q)]) continue;
                // The pair's candidates: all of them where the run meets one
                // partner alone.
                const int *events = fe;
                int K = found;
                if (partner_count > 1) {
                    int *const pe = pair_events.data();
                    K = 0;
                    for (int x = 0; x < found; ++x)
                        if (fs[x] == q) pe[K++] = fe[x];
                    events = pe;
                }
                merge_common_stretches_of(cs, t, c, partners[static_cast<std::size_t>(q)], events, K,
                                          st);
                if (st != 0) {
                    status = 1;
                    return;
                }
            }
        }
        bool moved[2] = {false, false};
        hl_separate_adjacent_stretches(cs, t, moved);
        build_contour_runs(cs, t, cb.runs, st);
        // Runs that do not read because a shared stretch holds more
        // crossings of its partner than a run nests: those crossings are
        // dropped where they change no side, and the runs read again.
        if (st != 0 && hl_drop_crossings_within_stretches(cs, t))
            build_contour_runs(cs, t, cb.runs, st);
        if (st == 0) {
            classify_event_sides(cs, t);
            resolve_shared_events(cs, t, cb.runs, st);
        }
        if (st != 0) {
            status = 1;
            return;
        }
        // Covered stretches are settled before the lines are flagged, so a
        // hidden event never comes back as a shared line.
        resolve_nested_runs(cs, t, cb.runs);
        flag_shared_lines(t, cb.line_flags);
        order_shared_line_pairs(cs, t, cb.runs, cb.line_flags);
        assign_shared_line_kinds(cs, t, cb.line_flags);
        // The steps since the tables were filled change no entry's segment
        // or offset, and the order of a side only where the separation
        // moved an entry or order_shared_line_pairs reordered a pair (on a
        // side with nested runs alone): elsewhere it is in order as filled.
        bool still_in_order[2];
        for (int s = 0; s < 2; ++s)
            still_in_order[s] = in_order[s] && !moved[s] && cb.runs.nested_runs[s] <= 0;
        hl_snap_adjacent_stretch_ends(cs, t, still_in_order);
        trace_result_contours(t, cb.trace, st);
        if (st != 0) {
            status = 1;
            return;
        }
    }
    select_result_contours(cs, t, cb.runs, cb.whole, st);
    if (st != 0) status = 1;
}

} // namespace tov
