// Self-crossings of an offset contour on its arc list: the contour is cut at every crossing
// of two of its entries into pieces, and the pieces that do not belong to the result are
// dropped.
#include "outline/contouring/contouring.h"
#include "outline/contouring/offset_arc_entries.h"

#include "outline/geometry/geometry.h"
#include "outline/overlap/overlap.h"

#include <algorithm>
#include <cmath>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// ---------------------------------------------------------------------------------------------
// Loop cutting on the offset arc list

namespace {

// The box in which entry e (from point e to point e + 1 of the list) can meet another entry.
// A crossing that arc_entries_intersect takes lies within chord + tolerance of both ends of
// each entry (an arc's lens), or, between straight entries, where their boxes grown by the
// tolerance overlap; both lie in [max(ends) - R, min(ends) + R] per axis with R at least chord
// + tolerance (the chord is at least as long as each of |dx| and |dy|). R has margins for the
// rounding of lengths and of coordinates, so that a box test never drops a crossing that
// would be found.
struct EntryBox {
    float x0, x1, y0, y1;
};

EntryBox entry_box(const OffsetArcList& l, int e)
{
    const float ax = l.x[e - 1], ay = l.y[e - 1], bx = l.x[e], by = l.y[e];
    const float magnitude = std::fabs(ax) + std::fabs(ay) + std::fabs(bx) + std::fabs(by);
    const float dx = bx - ax, dy = by - ay;
    const float r = (std::sqrt(dx * dx + dy * dy) + std::fabs(contour_common.contour_tolerance)) *
                        1.001f +
                    0.01f + 4e-6f * magnitude;
    return EntryBox{std::max(ax, bx) - r, std::min(ax, bx) + r, std::max(ay, by) - r,
                    std::min(ay, by) + r};
}

// The box in which entry e can meet another entry, tighter than entry_box for a straight
// entry. A crossing taken on a straight entry lies on its line (the crossing of two lines, a
// point of a circle on it or the foot of a circle's centre) within the tolerance of the
// segment along it (it lies within chord + tolerance of both ends), or, against another
// straight entry, where their boxes grown by the tolerance overlap: either way within the
// segment's box grown by the tolerance, but for the rounding of the point off the line. That
// rounding grows with the magnitudes of the segment's ends and its length, and, for a point
// of a circle, with those of the circle's centre and radius, and stays under 2e-6 of their
// sum; each box takes 1e-5 of its own share. An arc entry's box is its lens box (entry_box,
// passed in) grown by its share. Where a value is not finite, each side is NaN or an infinity
// that no box lies beyond (an infinite or NaN margin takes every side with it).
EntryBox entry_tight_box(const OffsetArcList& l, int e, const EntryBox& lens)
{
    const float t = std::fabs(contour_common.contour_tolerance);
    if (offset_arcs::is_arc(l.code[e])) {
        const offset_arcs::Entry arc = offset_arcs::entry_at(l, e + 1);
        const float slack =
            1e-5f * (std::fabs(arc.cx) + std::fabs(arc.cy) + std::fabs(arc.r)) + 0.01f;
        return EntryBox{lens.x0 - slack, lens.x1 + slack, lens.y0 - slack, lens.y1 + slack};
    }
    const float ax = l.x[e - 1], ay = l.y[e - 1], bx = l.x[e], by = l.y[e];
    const float magnitude = std::fabs(ax) + std::fabs(ay) + std::fabs(bx) + std::fabs(by);
    const float dx = bx - ax, dy = by - ay;
    const float m = t * 1.001f + 0.01f + 1e-5f * (magnitude + std::sqrt(dx * dx + dy * dy) + t);
    return EntryBox{std::min(ax, bx) - m, std::max(ax, bx) + m, std::min(ay, by) - m,
                    std::max(ay, by) + m};
}

constexpr int kBlock = 8;

// Whether two boxes lie apart (false when a side is NaN).
bool apart(const EntryBox& p, const EntryBox& q)
{
    return p.x0 > q.x1 || q.x0 > p.x1 || p.y0 > q.y1 || q.y0 > p.y1;
}

// Boxes side by side, a column per side (element i for box i), with room past the last box
// for a group of eight, so that the scan tests them four at a time.
struct BoxColumns {
    std::vector<float> x0, x1, y0, y1;

    void make_room(std::size_t n)
    {
        if (x0.size() < n + 8)
            for (auto* c : {&x0, &x1, &y0, &y1})
                c->resize(n + 8);
    }
    void set(std::size_t i, const EntryBox& b)
    {
        x0[i] = b.x0;
        x1[i] = b.x1;
        y0[i] = b.y0;
        y1[i] = b.y1;
    }
};

// A box to test four boxes of a column against, each side in every lane.
struct BoxQuery {
#if defined(__SSE2__)
    __m128 x0, x1, y0, y1;
    explicit BoxQuery(const EntryBox& q)
        : x0(_mm_set1_ps(q.x0)), x1(_mm_set1_ps(q.x1)), y0(_mm_set1_ps(q.y0)),
          y1(_mm_set1_ps(q.y1))
    {
    }
#else
    EntryBox box;
    explicit BoxQuery(const EntryBox& q) : box(q) {}
#endif
};

// Bit j (j = 0..3) set where box i + j of the columns meets q, as !apart decides it (the
// comparisons are the same, a NaN side never lying apart).
inline int meet_four(const BoxColumns& c, std::size_t i, const BoxQuery& q)
{
#if !defined(__SSE2__)
    int bits = 0;
    for (std::size_t j = 0; j < 4; ++j)
        if (!apart(EntryBox{c.x0[i + j], c.x1[i + j], c.y0[i + j], c.y1[i + j]}, q.box))
            bits |= 1 << j;
    return bits;
#else
    const __m128 off_x = _mm_or_ps(_mm_cmpgt_ps(_mm_loadu_ps(c.x0.data() + i), q.x1),
                                   _mm_cmpgt_ps(q.x0, _mm_loadu_ps(c.x1.data() + i)));
    const __m128 off_y = _mm_or_ps(_mm_cmpgt_ps(_mm_loadu_ps(c.y0.data() + i), q.y1),
                                   _mm_cmpgt_ps(q.y0, _mm_loadu_ps(c.y1.data() + i)));
    return ~_mm_movemask_ps(_mm_or_ps(off_x, off_y)) & 0xF;
#endif
}

#if defined(__SSE2__)
// entry_box and entry_tight_box of the four entries e .. e + 3 (points e .. e + 4 of the
// list), the same operations in the same order lane by lane, written to elements e - 1 ..
// e + 2 of the columns.
void fill_four_boxes(const OffsetArcList& l, int e, BoxColumns* lens, BoxColumns* tight)
{
    const size_t i = static_cast<size_t>(e - 1);
    const float tol = contour_common.contour_tolerance;
    const __m128 t = _mm_set1_ps(std::fabs(tol));
    const __m128 sign = _mm_set1_ps(-0.0f);
    const auto abs = [&](__m128 v) { return _mm_andnot_ps(sign, v); };
    const __m128 ax = _mm_loadu_ps(l.x.data() + i), bx = _mm_loadu_ps(l.x.data() + i + 1);
    const __m128 ay = _mm_loadu_ps(l.y.data() + i), by = _mm_loadu_ps(l.y.data() + i + 1);
    const __m128 magnitude =
        _mm_add_ps(_mm_add_ps(_mm_add_ps(abs(ax), abs(ay)), abs(bx)), abs(by));
    const __m128 dx = _mm_sub_ps(bx, ax), dy = _mm_sub_ps(by, ay);
    const __m128 chord = _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy)));
    const __m128 r = _mm_add_ps(
        _mm_add_ps(_mm_mul_ps(_mm_add_ps(chord, t), _mm_set1_ps(1.001f)), _mm_set1_ps(0.01f)),
        _mm_mul_ps(_mm_set1_ps(4e-6f), magnitude));
    const __m128 lo_x = _mm_min_ps(ax, bx), hi_x = _mm_max_ps(ax, bx);
    const __m128 lo_y = _mm_min_ps(ay, by), hi_y = _mm_max_ps(ay, by);
    const __m128 x0 = _mm_sub_ps(hi_x, r), x1 = _mm_add_ps(lo_x, r);
    const __m128 y0 = _mm_sub_ps(hi_y, r), y1 = _mm_add_ps(lo_y, r);
    _mm_storeu_ps(lens->x0.data() + i, x0);
    _mm_storeu_ps(lens->x1.data() + i, x1);
    _mm_storeu_ps(lens->y0.data() + i, y0);
    _mm_storeu_ps(lens->y1.data() + i, y1);
    // The arcs (a code of kind 3 or more, 48 on) grow their lens boxes by their share, the
    // straight entries their own boxes.
    const __m128i codes =
        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(l.code.data() + i + 1));
    const __m128i arc16 = _mm_cmpgt_epi16(codes, _mm_set1_epi16(47));
    const __m128 arc = _mm_castsi128_ps(_mm_unpacklo_epi16(arc16, arc16));
    const __m128 cx = _mm_sub_ps(ax, _mm_loadu_ps(l.vx.data() + i + 1));
    const __m128 cy = _mm_sub_ps(ay, _mm_loadu_ps(l.vy.data() + i + 1));
    const __m128 slack = _mm_add_ps(
        _mm_mul_ps(_mm_set1_ps(1e-5f),
                   _mm_add_ps(_mm_add_ps(abs(cx), abs(cy)), abs(_mm_loadu_ps(l.r.data() + i + 1)))),
        _mm_set1_ps(0.01f));
    const __m128 m = _mm_add_ps(
        _mm_add_ps(_mm_mul_ps(t, _mm_set1_ps(1.001f)), _mm_set1_ps(0.01f)),
        _mm_mul_ps(_mm_set1_ps(1e-5f), _mm_add_ps(_mm_add_ps(magnitude, chord), t)));
    const auto pick = [&](__m128 if_arc, __m128 if_straight) {
        return _mm_or_ps(_mm_and_ps(arc, if_arc), _mm_andnot_ps(arc, if_straight));
    };
    _mm_storeu_ps(tight->x0.data() + i, pick(_mm_sub_ps(x0, slack), _mm_sub_ps(lo_x, m)));
    _mm_storeu_ps(tight->x1.data() + i, pick(_mm_add_ps(x1, slack), _mm_add_ps(hi_x, m)));
    _mm_storeu_ps(tight->y0.data() + i, pick(_mm_sub_ps(y0, slack), _mm_sub_ps(lo_y, m)));
    _mm_storeu_ps(tight->y1.data() + i, pick(_mm_add_ps(y1, slack), _mm_add_ps(hi_y, m)));
}
#endif

#if defined(__SSE2__)
// The box around the boxes i .. i + 7 of the columns, infinite where one of them has a side
// that is NaN (its sides then do not compare in order). The sides are the least and the
// greatest of the eight (a zero may come out with either sign, which no box test tells apart).
EntryBox tight_union_of_eight(const BoxColumns& c, std::size_t i)
{
    const auto lowest = [](const float* v) {
        __m128 m = _mm_min_ps(_mm_loadu_ps(v), _mm_loadu_ps(v + 4));
        m = _mm_min_ps(m, _mm_movehl_ps(m, m));
        return _mm_cvtss_f32(_mm_min_ss(m, _mm_shuffle_ps(m, m, 1)));
    };
    const auto highest = [](const float* v) {
        __m128 m = _mm_max_ps(_mm_loadu_ps(v), _mm_loadu_ps(v + 4));
        m = _mm_max_ps(m, _mm_movehl_ps(m, m));
        return _mm_cvtss_f32(_mm_max_ss(m, _mm_shuffle_ps(m, m, 1)));
    };
    const float* x0 = c.x0.data() + i;
    const float* x1 = c.x1.data() + i;
    const float* y0 = c.y0.data() + i;
    const float* y1 = c.y1.data() + i;
    const __m128 ordered = _mm_and_ps(
        _mm_and_ps(_mm_cmple_ps(_mm_loadu_ps(x0), _mm_loadu_ps(x1)),
                   _mm_cmple_ps(_mm_loadu_ps(y0), _mm_loadu_ps(y1))),
        _mm_and_ps(_mm_cmple_ps(_mm_loadu_ps(x0 + 4), _mm_loadu_ps(x1 + 4)),
                   _mm_cmple_ps(_mm_loadu_ps(y0 + 4), _mm_loadu_ps(y1 + 4))));
    if (_mm_movemask_ps(ordered) != 0xF)
        return EntryBox{-INFINITY, INFINITY, -INFINITY, INFINITY};
    return EntryBox{lowest(x0), highest(x1), lowest(y0), highest(y1)};
}
#endif

// The crossing cut last; a crossing within 1.0 of it is not cut again. It persists across the
// contours of one offset contour and is reset before each.
struct OffsetLoopState {
    float prev_x = 0.0f, prev_y = 0.0f;
    // Scratch of cut_contour_loops, kept for its room: the entry boxes (element e - 1 for
    // entry e), the tight box of each entry (entry_tight_box) and, per block of kBlock
    // entries (entries kBlock k + 1 .. kBlock (k + 1)), the box around their tight boxes.
    BoxColumns boxes, blocks, tight;
};

OffsetLoopState& loop_state()
{
    static OffsetLoopState state;
    return state;
}

bool within(float ax, float ay, float bx, float by, float tol)
{
    return std::fabs(ax - bx) <= tol && std::fabs(ay - by) <= tol;
}

void delete_entries(OffsetArcList* l, int first, int last)
{
    const int m = last - first + 1;
    for (int k = last; k < l->count; ++k) {
        l->code[k - m] = l->code[k];
        l->x[k - m] = l->x[k];
        l->y[k - m] = l->y[k];
        l->vx[k - m] = l->vx[k];
        l->vy[k - m] = l->vy[k];
        l->r[k - m] = l->r[k];
    }
    l->count -= m;
}

} // namespace

void reset_offset_loop_state()
{
    loop_state().prev_x = 0.0f;
    loop_state().prev_y = 0.0f;
}

namespace {

// The first entry from e (1 on) coded 28, a contour's start, or the count + 1; the codes are
// read eight at a time.
int next_start_entry(const OffsetArcList& l, int e)
{
    const int16_t* code = l.code.data();
#if defined(__SSE2__)
    const __m128i start = _mm_set1_epi16(28);
    for (; e + 7 <= l.count; e += 8) {
        const __m128i eight = _mm_loadu_si128(reinterpret_cast<const __m128i*>(code + e - 1));
        const int found = _mm_movemask_epi8(_mm_cmpeq_epi16(eight, start));
        if (found != 0)
            return e + __builtin_ctz(static_cast<unsigned>(found)) / 2;
    }
#endif
    while (e <= l.count && code[e - 1] != 28)
        ++e;
    return e;
}

} // namespace

void next_offset_contour_range(int after, const OffsetArcList& l, int* first, int* last)
{
    const int f = next_start_entry(l, after + 1);
    if (f > l.count) {
        *first = 0;
        *last = 0;
        return;
    }
    *first = f;
    *last = next_start_entry(l, f + 1) - 1;
}

void cut_contour_loops(OffsetArcList* l, int first, int* last, int* loops, int* status)
{
    *status = 0;
    *loops = 0;
    if (*last - first < 4)
        return;
    OffsetLoopState& st = loop_state();
    BoxColumns& boxes = st.boxes;
    BoxColumns& blocks = st.blocks;
    BoxColumns& tight = st.tight;
    auto fill_boxes = [&]() {
        boxes.make_room(static_cast<size_t>(*last));
        tight.make_room(static_cast<size_t>(*last));
        blocks.make_room(static_cast<size_t>(*last) / kBlock + 1);
        int e = first;
#if defined(__SSE2__)
        for (; e + 3 < *last; e += 4)
            fill_four_boxes(*l, e, &boxes, &tight);
#endif
        for (; e < *last; ++e) {
            const EntryBox lens = entry_box(*l, e);
            boxes.set(e - 1, lens);
            tight.set(e - 1, entry_tight_box(*l, e, lens));
        }
        for (int k = (first - 1) / kBlock; k <= (*last - 2) / kBlock; ++k) {
            const int lo = std::max(k * kBlock, first - 1);
            const int hi = std::min(k * kBlock + kBlock, *last - 1);
#if defined(__SSE2__)
            if (hi - lo == kBlock) {
                blocks.set(k, tight_union_of_eight(tight, static_cast<size_t>(lo)));
                continue;
            }
#endif
            EntryBox u{tight.x0[lo], tight.x1[lo], tight.y0[lo], tight.y1[lo]};
            bool unordered = false;
            for (int i = lo; i < hi; ++i) {
                // A NaN side on either axis leaves its pair out of order.
                unordered = unordered ||
                            !(tight.x0[i] <= tight.x1[i] && tight.y0[i] <= tight.y1[i]);
                u.x0 = std::min(u.x0, tight.x0[i]);
                u.x1 = std::max(u.x1, tight.x1[i]);
                u.y0 = std::min(u.y0, tight.y0[i]);
                u.y1 = std::max(u.y1, tight.y1[i]);
            }
            // A block with an entry of unknown place is never passed over (nor one whose
            // box would be inverted, which no entry's is).
            if (unordered)
                u = EntryBox{-INFINITY, INFINITY, -INFINITY, INFINITY};
            blocks.set(k, u);
        }
    };
    fill_boxes();
    // Every cut adds entries to the list, so the list's capacity ends the scan at the latest;
    // the step bound guards against a crossing found again and again without a cut.
    long steps = 0;
    const long max_steps = 4L * l->capacity * (l->capacity > 0 ? 1 : 0) + 1000;
    int a = first + 2;
    while (a + 1 <= *last && steps++ < max_steps) {
        bool cut = false;
        const int b_start = (a + 1 == *last) ? first + 1 : first;
        const BoxQuery query_a(EntryBox{tight.x0[a - 1], tight.x1[a - 1], tight.y0[a - 1],
                                        tight.y1[a - 1]});
        // The entries b_start .. a - 2 in turn, as elements lo .. hi. Entries whose boxes
        // or tight boxes are apart cannot meet (see entry_box and entry_tight_box). The
        // tight boxes rule out most pairs (a straight entry's lies close round its segment):
        // a block of entries is passed over where the box around their tight boxes lies
        // apart from entry a's, four blocks tested at once, the tight boxes of a block that
        // meets are tested four at a time, and the entry boxes only of the entries left.
        const int lo = b_start - 1, hi = a - 3;
        for (int k = lo / kBlock; k <= hi / kBlock && !cut; k += 4) {
            int near_blocks = meet_four(blocks, static_cast<size_t>(k), query_a);
            if (hi / kBlock - k < 3)
                near_blocks &= (1 << (hi / kBlock - k + 1)) - 1;
            for (; near_blocks != 0 && !cut; near_blocks &= near_blocks - 1) {
                const int base = (k + __builtin_ctz(near_blocks)) * kBlock;
                int near = meet_four(tight, static_cast<size_t>(base), query_a) |
                           meet_four(tight, static_cast<size_t>(base) + 4, query_a) << 4;
                if (base < lo)
                    near &= ~((1 << (lo - base)) - 1);
                if (hi - base < kBlock - 1)
                    near &= (1 << (hi - base + 1)) - 1;
                for (; near != 0 && !cut; near &= near - 1) {
                    const int b = base + __builtin_ctz(near) + 1;
                    if (apart(EntryBox{boxes.x0[b - 1], boxes.x1[b - 1], boxes.y0[b - 1],
                                       boxes.y1[b - 1]},
                              EntryBox{boxes.x0[a - 1], boxes.x1[a - 1], boxes.y0[a - 1],
                                       boxes.y1[a - 1]}))
                        continue;
                    // The crossing cut last changes only with a cut, which ends this scan.
                    const float prev_x = st.prev_x, prev_y = st.prev_y;
                    float cx = prev_x, cy = prev_y;
                    if (offset_arcs::entries_cross(*l, b, b + 1, a, a + 1, &cx, &cy) != 0)
                        continue;
                    // Crossings of nearly touching segments are none.
                    if (b + 1 == a - 1 &&
                        within(l->x[a - 2], l->y[a - 2], l->x[a - 1], l->y[a - 1], 1.5f))
                        continue;
                    if (a + 1 == *last && b == first + 1 &&
                        within(l->x[first - 1], l->y[first - 1], l->x[b - 1], l->y[b - 1],
                               1.5f))
                        continue;
                    if (within(cx, cy, prev_x, prev_y, 1.0f))
                        continue;
                    cut_arc_list_loop(l, b, b + 1, a, a + 1, cx, cy, first, last, status);
                    if (*status != 0)
                        return;
                    st.prev_x = cx;
                    st.prev_y = cy;
                    ++*loops;
                    const int s = std::max(b - 1, first + 1);
                    a = s + 1;
                    cut = true;
                }
            }
        }
        if (cut) {
            if (*last - first <= 3)
                return;
            fill_boxes();
            continue;
        }
        ++a;
    }
}

void cut_offset_loops(OffsetArcList* l, int* contours, int* status)
{
    *status = 0;
    *contours = 1;
    int prev_last = 0;
    for (int k = 1; k <= *contours; ++k) {
        int first = 0, last = 0;
        next_offset_contour_range(prev_last, *l, &first, &last);
        if (first == 0)
            break;
        int loops = 0;
        cut_contour_loops(l, first, &last, &loops, status);
        if (*status != 0)
            return;
        *contours += loops;
        prev_last = last;
    }
}

namespace {

// How the closed polygon of the n points (rx, ry; its last side runs back to its first point)
// winds around (qx, qy), and how far the point lies from its nearest side.
void polygon_reach(double qx, double qy, int n, const float* rx, const float* ry, int* winding,
                   double* distance)
{
    *winding = 0;
    double nearest = -1.0;
    for (int i = 0; i < n; ++i) {
        const int j = i + 1 < n ? i + 1 : 0;
        const double ax = rx[i], ay = ry[i], bx = rx[j], by = ry[j];
        const double c = (bx - ax) * (qy - ay) - (qx - ax) * (by - ay);
        if (ay <= qy && by > qy && c > 0.0)
            ++*winding;
        else if (ay > qy && by <= qy && c < 0.0)
            --*winding;
        const double dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
        double t = len2 > 0.0 ? ((qx - ax) * dx + (qy - ay) * dy) / len2 : 0.0;
        t = std::min(1.0, std::max(0.0, t));
        const double ex = ax + t * dx - qx, ey = ay + t * dy - qy, d2 = ex * ex + ey * ey;
        if (nearest < 0.0 || d2 < nearest)
            nearest = d2;
    }
    *distance = nearest > 0.0 ? std::sqrt(nearest) : 0.0;
}

// Whether the closed polygon of the m points lx, ly (a loop cut off an offset) and that of the
// n points rx, ry lie apart: some point of the loop lies more than a unit from the sides of the
// other, every such point outside it, and no point of the other lies inside the loop further
// than a unit from its sides (the loop may touch it where it was cut off, and may wind round a
// needle of it).
bool offset_loop_lies_outside(int m, const float* lx, const float* ly, int n, const float* rx,
                              const float* ry)
{
    bool far = false;
    for (int i = 0; i < m; ++i) {
        int winding = 0;
        double distance = 0.0;
        polygon_reach(lx[i], ly[i], n, rx, ry, &winding, &distance);
        if (distance <= 1.0)
            continue;
        if (winding != 0)
            return false;
        far = true;
    }
    if (!far)
        return false;
    const auto [xlo, xhi] = std::minmax_element(lx, lx + m);
    const auto [ylo, yhi] = std::minmax_element(ly, ly + m);
    for (int i = 0; i < n; ++i) {
        if (!(rx[i] > *xlo && rx[i] < *xhi && ry[i] > *ylo && ry[i] < *yhi))
            continue;
        int winding = 0;
        double distance = 0.0;
        polygon_reach(rx[i], ry[i], m, lx, ly, &winding, &distance);
        if (winding != 0 && distance > 1.0)
            return false;
    }
    return true;
}

// Whether (qx, qy) lies within a unit of a side of the closed polygon of the n points (rx, ry)
// that runs along the nib (dx, dy): both its ends lie within a unit of the line through the
// point along the nib.
bool on_side_along_nib(double qx, double qy, int n, const float* rx, const float* ry, double dx,
                       double dy)
{
    const double nib = std::hypot(dx, dy);
    if (!(nib > 0.0))
        return false;
    const auto off_line = [&](double px, double py) {
        return std::fabs((px - qx) * dy - (py - qy) * dx) / nib;
    };
    for (int i = 0; i < n; ++i) {
        const int j = i + 1 < n ? i + 1 : 0;
        const double ax = rx[i], ay = ry[i], ex = rx[j] - ax, ey = ry[j] - ay;
        if (off_line(ax, ay) > 1.0 || off_line(rx[j], ry[j]) > 1.0)
            continue;
        const double len2 = ex * ex + ey * ey;
        double t = len2 > 0.0 ? ((qx - ax) * ex + (qy - ay) * ey) / len2 : 0.0;
        t = std::min(1.0, std::max(0.0, t));
        if (std::hypot(ax + t * ex - qx, ay + t * ey - qy) <= 1.0)
            return true;
    }
    return false;
}

// Whether a point of the source contour or the middle of one of its sides lies inside the
// closed polygon of the m points lx, ly, further than a unit from its sides.
bool offset_loop_holds_source_point(const offset_source_contour& source, int m, const float* lx,
                                    const float* ly)
{
    if (source.labels.size() < 2 || m < 3)
        return false;
    const auto [xlo, xhi] = std::minmax_element(lx, lx + m);
    const auto [ylo, yhi] = std::minmax_element(ly, ly + m);
    // The last point of the source repeats its first.
    for (std::size_t k = 0; k + 1 < source.labels.size(); ++k)
        for (const double t : {0.0, 0.5}) {
            const double px = source.x[k] + t * (static_cast<double>(source.x[k + 1]) - source.x[k]);
            const double py = source.y[k] + t * (static_cast<double>(source.y[k + 1]) - source.y[k]);
            if (!(px > *xlo && px < *xhi && py > *ylo && py < *yhi))
                continue;
            int winding = 0;
            double distance = 0.0;
            polygon_reach(px, py, m, lx, ly, &winding, &distance);
            if (winding != 0 && distance > 1.0)
                return true;
        }
    return false;
}

// The share of its contour's area above which the ink a loop holds beyond the rest of the
// offset (held_ink_beyond) makes it hold ink of its own: the letter's checks allow a loss of
// that share of a letter's area.
constexpr double kHeldInkShare = 0.002;
// The scan lines across the loop's height along which held_ink_beyond reads the ink.
constexpr int kHeldInkLines = 64;

// Where the closed polygon of the n points (px, py) crosses the line at height yc, with how its
// winding changes there, as polygon_reach counts it, tagged `which`.
struct ScanCrossing {
    double x;
    int which, delta;
};
void scan_crossings(double yc, int n, const float* px, const float* py, int which,
                    std::vector<ScanCrossing>* out)
{
    for (int i = 0; i < n; ++i) {
        const int j = i + 1 < n ? i + 1 : 0;
        const double ay = py[i], by = py[j];
        int delta = 0;
        if (ay <= yc && by > yc)
            delta = 1;
        else if (ay > yc && by <= yc)
            delta = -1;
        if (delta == 0)
            continue;
        const double ax = px[i], bx = px[j];
        out->push_back(ScanCrossing{ax + (yc - ay) / (by - ay) * (bx - ax), which, delta});
    }
}

// The area of the ink of the source contour (the closed polygon of its s points) inside the
// loop (m points) and outside the rest of the offset (n points), each read by its winding:
// exact along kHeldInkLines lines evenly across the loop's height, summed by the middle rule.
double held_ink_beyond(int s, const float* sx, const float* sy, int m, const float* lx,
                       const float* ly, int n, const float* rx, const float* ry)
{
    const auto [ylo, yhi] = std::minmax_element(ly, ly + m);
    const double band = (static_cast<double>(*yhi) - *ylo) / kHeldInkLines;
    if (!(band > 0.0))
        return 0.0;
    // Kept from one call to the next for its room.
    static thread_local std::vector<ScanCrossing> crossings;
    double area = 0.0;
    for (int k = 0; k < kHeldInkLines; ++k) {
        const double yc = *ylo + (k + 0.5) * band;
        crossings.clear();
        scan_crossings(yc, m, lx, ly, 0, &crossings);
        if (crossings.empty())
            continue;
        scan_crossings(yc, s, sx, sy, 1, &crossings);
        scan_crossings(yc, n, rx, ry, 2, &crossings);
        std::sort(crossings.begin(), crossings.end(),
                  [](const ScanCrossing& a, const ScanCrossing& b) { return a.x < b.x; });
        int winding[3] = {0, 0, 0};
        double length = 0.0;
        for (std::size_t c = 0; c < crossings.size(); ++c) {
            winding[crossings[c].which] += crossings[c].delta;
            if (c + 1 < crossings.size() && winding[0] != 0 && winding[1] != 0 &&
                winding[2] == 0)
                length += crossings[c + 1].x - crossings[c].x;
        }
        area += length * band;
    }
    return area;
}

} // namespace

void set_offset_source_contour(offset_source_contour* source, const int16_t* labels,
                               const float* x, const float* y, int first, int last)
{
    source->labels.assign(labels + first - 1, labels + last);
    source->x.assign(x + first - 1, x + last);
    source->y.assign(y + first - 1, y + last);
    if (!source->labels.empty())
        source->labels[0] = 12;
}

void set_offset_source_outline(offset_source_contour* source, int count, const int16_t* labels,
                               const float* x, const float* y)
{
    const int n = std::max(count, 0);
    source->outline_labels.assign(labels, labels + n);
    source->outline_x.assign(x, x + n);
    source->outline_y.assign(y, y + n);
    source->crossing = -1;
}

namespace {

// Whether the source's outline crosses itself or another of its contours,
// read once and kept.
bool source_outline_crosses(offset_source_contour* source)
{
    if (source->crossing < 0)
        source->crossing = tov::outline_contours_cross(
                               static_cast<int>(source->outline_labels.size()),
                               source->outline_labels.data(), source->outline_x.data(),
                               source->outline_y.data())
                               ? 1
                               : 0;
    return source->crossing != 0;
}

} // namespace

bool offset_loop_holds_ink(offset_source_contour* source, int m, const float* lx,
                           const float* ly, int n, const float* rx, const float* ry)
{
    if (source == nullptr || source->labels.size() < 2 || m < 3 || n < 3)
        return false;
    const double offset = std::max(contour_common.offset_x, contour_common.offset_y);
    const auto [xlo, xhi] = std::minmax_element(lx, lx + m);
    const auto [ylo, yhi] = std::minmax_element(ly, ly + m);
    bool holds = false;
    // Whether a point below lies inside the loop and outside the rest, each by more than a
    // unit, however near the two.
    bool beside = false;
    // The points of the source, then the middles of its straight sides (neither end a curve
    // point; the first point's role is its closing twin's): a part whose points all lie on the
    // loop's sides or by the rest (a serif wedge whose foot runs along the nib, which the offset
    // across the nib leaves in place, joined to its stroke by a neck thinner than the pen) holds
    // its ink about the middles of its other sides. The last point of the source repeats its
    // first.
    const std::size_t points = source->labels.size() - 1;
    const auto curve_point = [&](std::size_t k) {
        const int16_t label = source->labels[k == 0 ? points : k];
        return label == 14 || label == 10014;
    };
    // The area of the source contour.
    const auto source_area = [&]() {
        double twice = 0.0;
        for (std::size_t k = 0; k < points; ++k) {
            const std::size_t j = k + 1 < points ? k + 1 : 0;
            twice += static_cast<double>(source->x[k]) * source->y[j] -
                     static_cast<double>(source->x[j]) * source->y[k];
        }
        return 0.5 * std::fabs(twice);
    };
    for (std::size_t i = 0; i < 2 * points && !holds; ++i) {
        const bool middle = i >= points;
        const std::size_t k = middle ? i - points : i;
        if (middle && (curve_point(k) || curve_point(k + 1)))
            continue;
        const double px =
            middle ? 0.5 * (static_cast<double>(source->x[k]) + source->x[k + 1]) : source->x[k];
        const double py =
            middle ? 0.5 * (static_cast<double>(source->y[k]) + source->y[k + 1]) : source->y[k];
        const bool in_box = px > *xlo && px < *xhi && py > *ylo && py < *yhi;
        const bool by_box = !middle && px >= *xlo - 1.0 && px <= *xhi + 1.0 &&
                            py >= *ylo - 1.0 && py <= *yhi + 1.0;
        if (!in_box && !by_box)
            continue;  // not inside the loop nor on its sides
        int winding = 0;
        double depth = 0.0, distance = 0.0;
        polygon_reach(px, py, m, lx, ly, &winding, &depth);
        if (!middle && depth <= 1.0) {
            // A point of the contour on a side of the loop along the nib: the corner of a
            // stroke end whose sides the offset moves apart across the nib lies on the side
            // the offset draws across its end. Where the rest leaves it out, the loop is all
            // that grows over it. (A corner on another side of a swallowtail holds nothing.)
            if (on_side_along_nib(px, py, m, lx, ly, contour_common.offset_x,
                                  contour_common.offset_y)) {
                int outside = 0;
                polygon_reach(px, py, n, rx, ry, &outside, &distance);
                // The grown tip's ink beyond the rest must be more than a share of the
                // contour's: a swallowtail at a hairline's tip holds a speck, which the cut
                // takes off as before.
                if (outside == 0 && distance > 2.0) {
                    const double grown = held_ink_beyond(m, lx, ly, m, lx, ly, n, rx, ry);
                    holds = grown > kHeldInkShare * source_area();
                }
            }
            continue;
        }
        if (winding == 0 || depth <= 1.0)
            continue;
        polygon_reach(px, py, n, rx, ry, &winding, &distance);
        beside = beside || (winding == 0 && distance > 1.0);
        // Deep in the loop and well out of the rest, or the one the further for the
        // other: a side of the contour running along the nib stays on the loop's side
        // (a serif flag's foot), and a hairline beside the rest lies half under it.
        holds = winding == 0 && distance > 1.0 && depth + distance > 0.6 * offset + 2.0;
    }
    // A part of the contour whose sides run along the nib keeps them where the offset across
    // the nib leaves them, on the loop's sides, and only a little way in from the rest (the
    // top of a bowl between two notches grown shut, its offset cut off where the stem's offset
    // crosses it): the loop holds ink of its own where the ink of the contour inside it and
    // outside the rest is more than a share of the contour's. Read only where some point of
    // the contour lies inside the loop and outside the rest.
    if (!holds && beside) {
        const int s = static_cast<int>(points);
        const double held = held_ink_beyond(s, source->x.data(), source->y.data(), m, lx, ly, n,
                                            rx, ry);
        holds = held > kHeldInkShare * source_area();
    }
    // Read last, and once: most loops hold nothing.
    return holds && !source_outline_crosses(source);
}

bool offset_loop_holds_contour(const offset_source_contour* source, int m, const float* lx,
                               const float* ly)
{
    if (source == nullptr || source->labels.size() < 2 || m < 3)
        return false;
    // The last point of the source repeats its first.
    for (std::size_t k = 0; k + 1 < source->labels.size(); ++k) {
        int winding = 0;
        double distance = 0.0;
        polygon_reach(source->x[k], source->y[k], m, lx, ly, &winding, &distance);
        if (winding == 0 && distance > 1.0)
            return false;
    }
    return true;
}

namespace {

// The share of its area up to which the source's ink may cover a piece of a grown contour's
// offset turning against it, with a point deep in that ink, for the piece to be a counter that
// kept the tip of a swallowtail (offset_counter_covers_source): a swallowtail lies in the ink
// whole, the counter of a w's serifs grown shut holds 42 square units of ink in 184,000.
constexpr double kTippedCounterInk = 0.01;

// Whether some point of the closed polygon of the m points lx, ly (a piece of a grown contour's
// offset turning against it) lies inside the source contour by more than two units, and further
// than half its length from each chord of a curve of it (a curve may run inside its chords by as
// much): the grown contour must cover the source's ink. A counter of the grown contour (a notch
// grown shut at its mouth) keeps the offset's distance from the source; a swallowtail the offset
// throws back across a stroke from a side a few units long that steps back against the nib (a
// stroke end's step of a unit or two at a pen hundreds of units thick) lies in its ink. Read
// only where no contour of the source outline crosses itself or another (a lobe drawn inside
// out is a counter of its own). A counter can keep the tip of such a swallowtail where the loops
// were cut (a counter closed by two serifs grown shut, its side stepping a unit back against the
// nib below one of them, pokes three units into the stroke beside it): where the source's ink
// covers no more than kTippedCounterInk of the piece, it is such a counter. Every such piece
// sets OffsetContext::tipped_counters_would_stay; with keep_tipped_counters set it stays (the
// function gives false).
bool offset_counter_covers_source(offset_source_contour* source, int m, const float* lx,
                                  const float* ly)
{
    if (source == nullptr || source->labels.size() < 4 || m < 3)
        return false;
    // The last point of the source repeats its first.
    const int s = static_cast<int>(source->labels.size()) - 1;
    const float* sx = source->x.data();
    const float* sy = source->y.data();
    const auto curve_point = [&](int k) {
        return source->labels[k] == 14 || source->labels[k] == 15 ||
               source->labels[k] == 10014;
    };
    bool covers = false;
    for (int i = 0; i < m && !covers; ++i) {
        int winding = 0;
        double distance = 0.0;
        polygon_reach(lx[i], ly[i], s, sx, sy, &winding, &distance);
        if (winding == 0 || !(distance > 2.0))
            continue;
        // A curve may run inside its chords by up to half their length: the point must lie
        // further than that from each chord of a curve.
        covers = true;
        for (int k = 0; k < s && covers; ++k) {
            const int j = k + 1 < s ? k + 1 : 0;
            if (!curve_point(k) && !curve_point(j))
                continue;
            const double ax = sx[k], ay = sy[k], ex = sx[j] - ax, ey = sy[j] - ay;
            const double len2 = ex * ex + ey * ey;
            double t = len2 > 0.0 ? ((lx[i] - ax) * ex + (ly[i] - ay) * ey) / len2 : 0.0;
            t = std::min(1.0, std::max(0.0, t));
            const double d = std::hypot(ax + t * ex - lx[i], ay + t * ey - ly[i]);
            covers = d > 2.0 + 0.5 * std::sqrt(len2);
        }
    }
    if (!covers || source_outline_crosses(source))
        return false;
    // The source's ink inside the piece, read only for a piece with a point deep in it.
    double twice_area = 0.0;
    for (int i = 0; i < m; ++i) {
        const int j = i + 1 < m ? i + 1 : 0;
        twice_area += static_cast<double>(lx[i]) * ly[j] - static_cast<double>(lx[j]) * ly[i];
    }
    if (held_ink_beyond(s, sx, sy, m, lx, ly, 0, nullptr, nullptr) >
        kTippedCounterInk * 0.5 * std::fabs(twice_area))
        return true;
    offset_context().tipped_counters_would_stay = true;
    return !offset_context().keep_tipped_counters;
}

} // namespace

void remove_stray_offset_contours(OffsetArcList* l, int contours, float sense, float side,
                                  int limit, int* status, offset_source_contour* source)
{
    *status = 0;
    if (contours > limit) {
        *status = 2;
        return;
    }
    struct Range {
        int first, last;
        float rotation, width, area;
    };
    // The pieces and their verdicts, kept from one contour to the next for their room.
    static thread_local std::vector<Range> pieces;
    static thread_local std::vector<bool> drop;
    pieces.clear();
    // The area decides only for a shrunk contour.
    const bool grown = contour_common.offset_sign * side > 0.0f;
    int after = 0;
    while (static_cast<int>(pieces.size()) < limit) {
        int first = 0, last = 0;
        next_offset_contour_range(after, *l, &first, &last);
        if (first == 0)
            break;
        pieces.push_back(Range{first, last, 0.0f, 0.0f, 0.0f});
        after = last;
    }
    // The lone piece of a grown contour (no loop was cut off) stays whichever way it turns and
    // however wide it is: only whether it is closed is read of it, as contour_rotation tells
    // it (2 for a piece of one entry, 1 where its ends lie more than 0.01 apart on an axis).
    if (grown && pieces.size() == 1) {
        const int f = pieces[0].first - 1, e = pieces[0].last - 1;
        if (f >= e)
            *status = 2;
        else if (std::fabs(l->x[f] - l->x[e]) > 0.01f || std::fabs(l->y[f] - l->y[e]) > 0.01f)
            *status = 1;
        return;
    }
    for (Range& p : pieces) {
        const int first = p.first, last = p.last;
        int st = 0;
        contour_rotation(l->code.data(), l->x.data(), l->y.data(), first, last, &p.rotation, &st);
        // A piece that is not closed fails the whole list, wherever it lies.
        if (*status == 0)
            *status = st;
        float lo = l->x[first - 1], hi = lo;
        for (int e = first; e <= last; ++e) {
            lo = std::min(lo, l->x[e - 1]);
            hi = std::max(hi, l->x[e - 1]);
        }
        p.width = hi - lo;
        if (!grown) {
            int open = 0;
            contour_area(l->x.data(), l->y.data(), first, last, &p.area, &open);
        }
    }
    drop.assign(pieces.size(), false);
    if (grown) {
        // Of the pieces turning like the contour before the offset only the widest stays, and
        // those holding ink of their own (offset_loop_holds_ink): the offset of a part of the
        // contour cut off from the rest where the offset of another part crosses it (a serif's
        // miter reaching over the next stroke) still holds that part.
        float widest = -1.0f;
        size_t widest_piece = 0;
        for (size_t k = 0; k < pieces.size(); ++k) {
            const Range& p = pieces[k];
            if ((p.rotation == sense || p.rotation == 0.0f) && p.width > widest) {
                widest = p.width;
                widest_piece = k;
            }
        }
        for (size_t k = 0; k < pieces.size(); ++k) {
            const Range& p = pieces[k];
            drop[k] = (p.rotation == sense || p.rotation == 0.0f) && p.width < widest;
            if (drop[k] && p.rotation != 0.0f && source != nullptr) {
                const Range& w = pieces[widest_piece];
                drop[k] = !offset_loop_holds_ink(
                    source, p.last - p.first, l->x.data() + p.first - 1, l->y.data() + p.first - 1,
                    w.last - w.first, l->x.data() + w.first - 1, l->y.data() + w.first - 1);
            }
        }
        // A piece turning against the contour is a counter of a kept piece that holds it (a
        // notch grown shut at its mouth), or a lobe of a contour crossing itself drawn inside
        // out, grown (it holds that lobe). One lying apart from every kept piece of the
        // contour's sense and holding no point of the contour (a swallowtail the offset throws
        // out across a side where a notch a unit deep turns the side against the nib and back)
        // winds the other way round ink of none: it goes. (One smaller than the contouring
        // keeps is left to the merge and the finish of the offsets, which drop such loops.)
        // One lying in the contour's own ink (a swallowtail thrown back across a stroke from a
        // step against the nib) is no counter either and goes too
        // (offset_counter_covers_source).
        const auto holder = [&](size_t j) {
            return (pieces[j].rotation == sense || pieces[j].rotation == 0.0f) && !drop[j];
        };
        const auto points_of = [&](size_t j, const float** px, const float** py) {
            *px = l->x.data() + pieces[j].first - 1;
            *py = l->y.data() + pieces[j].first - 1;
            return pieces[j].last - pieces[j].first;
        };
        for (size_t k = 0; k < pieces.size() && source != nullptr; ++k) {
            if (pieces[k].rotation == sense || pieces[k].rotation == 0.0f)
                continue;
            float area = 0.0f;
            int open = 0;
            contour_area(l->x.data(), l->y.data(), pieces[k].first, pieces[k].last, &area, &open);
            if (open != 0 || !(area >= contour_common.area_limit))
                continue;
            const float *kx = nullptr, *ky = nullptr;
            const int m = points_of(k, &kx, &ky);
            if (offset_counter_covers_source(source, m, kx, ky)) {
                drop[k] = true;
                continue;
            }
            bool any = false, outside_all = true;
            for (size_t j = 0; j < pieces.size() && outside_all; ++j) {
                if (!holder(j))
                    continue;
                const float *hx = nullptr, *hy = nullptr;
                const int n = points_of(j, &hx, &hy);
                any = true;
                outside_all = offset_loop_lies_outside(m, kx, ky, n, hx, hy);
            }
            drop[k] = any && outside_all && !offset_loop_holds_source_point(*source, m, kx, ky);
        }
    } else {
        for (size_t k = 0; k < pieces.size(); ++k)
            drop[k] = pieces[k].rotation != sense || pieces[k].area < 100.0f;
    }
    for (size_t k = pieces.size(); k-- > 0;)
        if (drop[k])
            delete_entries(l, pieces[k].first, pieces[k].last);
}
