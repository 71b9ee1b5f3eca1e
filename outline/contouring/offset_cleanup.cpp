// Clean-up of one offset contour: sharp-turn marks, the loops between neighbouring marks,
// zigzags, short curve ends and coincident points.
#include "outline/contouring/contouring.h"

#include "outline/geometry/geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// How many offsets wide (on average) a loop may be and still be cut as a fold.
constexpr double kFoldWidths = 4.0;
// How wide (units, on average) a loop turning against a fold may be and still be cut: a sliver
// where the offset's sides run along each other, thinner than the rounding to whole units.
constexpr double kSliverWidth = 1.0;

struct Ring {
    int first, last;
    // The neighbours inside the closed contour: the point before first + 1 is last, the one
    // after last is first + 1.
    int fwd(int p) const { return p >= last ? first + 1 : p + 1; }
    int back(int p) const { return p <= first + 1 ? last : p - 1; }
};

float dot_chords(const float* cx, const float* cy, int a, int b)
{
    return cx[a - 1] * cx[b - 1] + cy[a - 1] * cy[b - 1];
}

float cross_chords(const float* cx, const float* cy, int a, int b)
{
    return cx[a - 1] * cy[b - 1] - cx[b - 1] * cy[a - 1];
}

void contour_chords(int first, int last, const int16_t* labels, const float* x, const float* y,
                    float* cl, float* cx, float* cy)
{
    chord_vectors(first, last, first, last, labels, x, y, cx, cy, cl);
    cx[last - 1] = cx[first - 1];
    cy[last - 1] = cy[first - 1];
}

// The first point from p on, up to last, whose label is 1014 or 1015 in either sign (a sharp
// turn marked at a curve or tangent point), or last + 1; the labels are read eight at a time.
int next_turn_mark(const int16_t* labels, int p, int last)
{
#if defined(__SSE2__)
    const __m128i curve = _mm_set1_epi16(1014), tangent = _mm_set1_epi16(1015);
    const __m128i zero = _mm_setzero_si128();
    for (; p + 7 <= last; p += 8) {
        const __m128i eight = _mm_loadu_si128(reinterpret_cast<const __m128i*>(labels + p - 1));
        const __m128i flipped = _mm_sub_epi16(zero, eight);
        const __m128i hits =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(eight, curve), _mm_cmpeq_epi16(eight, tangent)),
                         _mm_or_si128(_mm_cmpeq_epi16(flipped, curve),
                                      _mm_cmpeq_epi16(flipped, tangent)));
        const int found = _mm_movemask_epi8(hits);
        if (found != 0)
            return p + __builtin_ctz(static_cast<unsigned>(found)) / 2;
    }
#endif
    for (; p <= last; ++p) {
        const int a = std::abs(labels[p - 1]);
        if (a == 1014 || a == 1015)
            break;
    }
    return p;
}

void mark_sharp_turns(int16_t* labels, const float* x, const float* y, float* cl, float* cx,
                      float* cy, int first, int last)
{
    contour_chords(first, last, labels, x, y, cl, cx, cy);
    const Ring ring{first, last};
    const auto mark = [&](int i) {
        const int16_t li = labels[i - 1];
        if (li != 14 && li != 15)
            return;
        const int p = (i - 1 == first) ? last : i - 1;
        const int n = ring.fwd(i);
        const bool tested = li == 14 || labels[n - 1] == 14 || labels[p - 1] == 14 ||
                            std::abs(labels[p - 1]) == 1014;
        if (!tested)
            return;
        const float c = dot_chords(cx, cy, i, p);
        const float s = cross_chords(cx, cy, p, i);
        if (c < 0.342f)
            labels[i - 1] = static_cast<int16_t>(s >= 0.0f ? li + 1000 : -li - 1000);
    };
    int i = first + 1;
    if (i <= last)
        mark(i++);
#if defined(__SSE2__)
    // From here on a point's chord before is its own predecessor's. A point is marked only
    // where its chords turn sharply (the dot product below 0.342), which four points at a
    // time tell first, the products and their sum made as dot_chords makes them; the chords
    // stay as they are, and only the points that turn are read further, in their order.
    const __m128 sharp = _mm_set1_ps(0.342f);
    for (; i + 3 <= last; i += 4) {
        const __m128 c = _mm_add_ps(_mm_mul_ps(_mm_loadu_ps(cx + i - 1), _mm_loadu_ps(cx + i - 2)),
                                    _mm_mul_ps(_mm_loadu_ps(cy + i - 1), _mm_loadu_ps(cy + i - 2)));
        for (int turns = _mm_movemask_ps(_mm_cmplt_ps(c, sharp)); turns != 0;
             turns &= turns - 1)
            mark(i + __builtin_ctz(static_cast<unsigned>(turns)));
    }
#endif
    for (; i <= last; ++i)
        mark(i);
    // A mark survives only with another mark within 8 points (no tangent point between).
    for (int i = next_turn_mark(labels, first + 1, last); i <= last;
         i = next_turn_mark(labels, i + 1, last)) {
        const int a = std::abs(labels[i - 1]);
        int flimit = i + 8;
        if (flimit > last)
            flimit = i + first - last + 8;
        int blimit = i - 8;
        if (blimit < first + 1)
            blimit = last + i - first - 8;
        bool found = false;
        for (int j = ring.fwd(i), steps = 0; steps <= last - first; j = ring.fwd(j), ++steps) {
            if (labels[j - 1] == 15 || j == i)
                break;
            if (std::abs(labels[j - 1]) > 1000) {
                found = true;
                break;
            }
            if (j == flimit)
                break;
        }
        if (!found) {
            for (int j = ring.back(i), steps = 0; steps <= last - first; j = ring.back(j), ++steps) {
                if (labels[j - 1] == 15 || j == i)
                    break;
                if (std::abs(labels[j - 1]) > 1000) {
                    found = true;
                    break;
                }
                if (j == blimit)
                    break;
            }
        }
        if (!found)
            labels[i - 1] = static_cast<int16_t>(a - 1000);
    }
    for (int i = first + 1; i <= last; ++i)
        labels[i - 1] = static_cast<int16_t>(std::abs(labels[i - 1]));
}

int16_t unmarked(int16_t l)
{
    return l > 1000 ? static_cast<int16_t>(l - 1000) : l;
}

// The n labels from l on unmarked, and with marked_curves a marked curve point (10014) a plain
// one (14) first; eight labels at a time, each lane as the scalar step.
void unmark_labels(int16_t* l, int n, bool marked_curves)
{
    int i = 0;
#if defined(__SSE2__)
    const __m128i mark = _mm_set1_epi16(1000), marked = _mm_set1_epi16(10014);
    const __m128i plain = _mm_set1_epi16(14);
    for (; i + 8 <= n; i += 8) {
        __m128i* at = reinterpret_cast<__m128i*>(l + i);
        __m128i v = _mm_loadu_si128(at);
        if (marked_curves) {
            const __m128i where = _mm_cmpeq_epi16(v, marked);
            v = _mm_or_si128(_mm_andnot_si128(where, v), _mm_and_si128(where, plain));
        }
        v = _mm_sub_epi16(v, _mm_and_si128(_mm_cmpgt_epi16(v, mark), mark));
        _mm_storeu_si128(at, v);
    }
#endif
    for (; i < n; ++i)
        l[i] = marked_curves && l[i] == 10014 ? static_cast<int16_t>(14) : unmarked(l[i]);
}

// The direction of section a..b at its point (px, py): for a section with a curve end the
// tangent of the biarc arc that holds the point, oriented from a towards b; otherwise, or when
// the biarc cannot be built, the chord direction.
void section_direction(int16_t la, int16_t lb, const float* x, const float* y, const float* t1,
                       const float* t2, const float* t3, int a, int b, float px, float py,
                       float* ux, float* uy)
{
    float l;
    unit_vector(x[a - 1], y[a - 1], x[b - 1], y[b - 1], &l, ux, uy);
    if (unmarked(la) != 14 && unmarked(lb) != 14)
        return;
    float tbx = t1[b - 1], tby = t2[b - 1];
    if (unmarked(lb) == 13 && b >= 3) {
        tbx = t3[b - 3];
        tby = t3[b - 2];
    }
    float jx, jy, r1, c1x, c1y, r2, c2x, c2y;
    int st = 0;
    tangent_intersection(x[a - 1], y[a - 1], t1[a - 1], t2[a - 1], x[b - 1], y[b - 1], tbx, tby,
                         &jx, &jy, &r1, &c1x, &c1y, &r2, &c2x, &c2y, &st);
    if (st != 0)
        return;
    const bool second = (px - jx) * *ux + (py - jy) * *uy > 0.0f;
    const float cx = second ? c2x : c1x, cy = second ? c2y : c1y;
    float rl, rx, ry;
    unit_vector(cx, cy, px, py, &rl, &rx, &ry);
    if (rl <= 0.0f)
        return;
    float tx = -ry, ty = rx;
    if (tx * *ux + ty * *uy < 0.0f) {
        tx = -tx;
        ty = -ty;
    }
    *ux = tx;
    *uy = ty;
}

// The sections met by the searches of one contour, by their first and last point, each in
// the slot of its last point (a search meets the sections ending within a few points of its
// mark, whose slots differ but where the contour closes). A section is handed out in place;
// where the section the search holds while it makes the next (it reads two at a time) takes
// the slot, the next is made in the spare. A section stays good while the contour's points,
// labels and tangents stay as they were: the searches of neighbouring marks meet the same
// sections, and only a cut or new tangents make the cache forget them.
struct SectionCache {
    static constexpr int kSlots = 16;
    int p[kSlots], q[kSlots];
    OutlineSection slot[kSlots];
    OutlineSection spare;
    // Forgets every section (the slots keep their storage, read only once made again).
    void clear()
    {
        for (int& k : q)
            k = 0;  // point numbers count from 1: no section ends at 0
    }
    const OutlineSection& get(const int16_t* labels, const float* x, const float* y,
                              const float* t1, const float* t2, const float* t3, int a, int b,
                              const OutlineSection* held = nullptr)
    {
        const int k = b & (kSlots - 1);
        if (q[k] == b && p[k] == a)
            return slot[k];
        OutlineSection* made = &slot[k];
        if (made == held) {
            made = &spare;
        } else {
            p[k] = a;
            q[k] = b;
        }
        outline_section(labels, x, y, t1, t2, t3, a, b, made);
        return *made;
    }
};

// Looks around the marked point j for a section running into a loop and one leaving it.
// The sections it makes are kept in `sections` for the next search.
int find_loop_crossing(int16_t* labels, const float* x, const float* y, const float* t1,
                       const float* t2, const float* t3, int j, int window, int first, int last,
                       int sense, int level, SectionCache* cache, int* c_out, int* d_out,
                       int* e_out, int* f_out, float* qx, float* qy)
{
    const Ring ring{first, last};
    const float level_sign = (level % 2 != 0) ? -1.0f : 1.0f;
    const float s = contour_common.offset_sign * (-static_cast<float>(sense) * level_sign);
    int low = j - 2;
    if (first >= j - 2)
        low = last + (j - 2) - first;
    int high = j + 2;
    if (last < j + 2)
        high = j + first - last + 2;
    bool stop = false;
    int status = 1;
    // The section from the last point to the one after the start is the piece leaving the
    // start point, and is read from there: the tangent pass makes the tangents of the run
    // leaving the start, none for the last point as the start of a piece.
    const auto from = [&](int a, int b) { return a == last && b == first + 1 ? first : a; };
    // The search meets the same few sections again and again; each is made once. A
    // section reads only its end points' labels (taken without their marks here, as
    // they are whenever it is met), positions and tangents.
    SectionCache& sections = *cache;
    for (int k = 1; k <= window; ++k) {
        int d = (labels[j - 1] == 1013) ? j : j + 1;
        for (int m = 1; m <= k; ++m) {
            d = (d > last) ? last : ring.back(d);
            const int c = ring.back(d);
            if (labels[d - 1] == 1013) {
                if (d != low)
                    break;
                continue;
            }
            int e, nstart;
            if (m < k) {
                e = j + k - 2;
                if (e > last)
                    e += first - last;
                nstart = k;
                if (stop)
                    continue;
            } else {
                e = j - 1;
                nstart = 1;
            }
            for (int n = nstart; n <= k; ++n) {
                e = (e < first + 1) ? first + 1 : ring.fwd(e);
                const int f = ring.fwd(e);
                if (d == e)
                    continue;
                if (f == c)
                    return 1;
                if (labels[f - 1] == 1013) {
                    if (f != high) {
                        stop = true;
                        break;
                    }
                    continue;
                }
                const int16_t lc = labels[c - 1], ld = labels[d - 1], le = labels[e - 1],
                              lf = labels[f - 1];
                labels[c - 1] = unmarked(lc);
                labels[d - 1] = unmarked(ld);
                labels[e - 1] = unmarked(le);
                labels[f - 1] = unmarked(lf);
                float px = 0, py = 0;
                int st = 1;
                const int c0 = from(c, d), e0 = from(e, f);
                const OutlineSection& s1 = sections.get(labels, x, y, t1, t2, t3, c0, d);
                const OutlineSection& s2 = sections.get(labels, x, y, t1, t2, t3, e0, f, &s1);
                if (!sections_apart(s1, s2))
                    outline_sections_intersection(labels, s1, s2, c, d, e, f, &px, &py, &st);
                labels[c - 1] = lc;
                labels[d - 1] = ld;
                labels[e - 1] = le;
                labels[f - 1] = lf;
                if (st != 0)
                    continue;
                // Directions of the two sections at the crossing.
                float u1x, u1y, u2x, u2y;
                section_direction(c0 == c ? lc : labels[c0 - 1], ld, x, y, t1, t2, t3, c0, d,
                                  px, py, &u1x, &u1y);
                section_direction(e0 == e ? le : labels[e0 - 1], lf, x, y, t1, t2, t3, e0, f,
                                  px, py, &u2x, &u2y);
                const float cr = u1x * u2y - u2x * u1y;
                if (cr * s > 0.0f) {
                    *c_out = c;
                    *d_out = d;
                    *e_out = e;
                    *f_out = f;
                    *qx = px;
                    *qy = py;
                    return 0;
                }
                status = 1;
                break;
            }
        }
    }
    return status;
}

// Whether the loop a cut at (qx, qy) would take out, from d on to e, can be
// no fold at a sharp turn. A fold is the swallowtail the offset draws there:
// it turns the way fold_turn gives (its region lies twice under the grown
// contour) and is at most two offsets wide. A loop that turns the other way
// is a counter the offset closed off (the mouth of a notch grown shut) or a
// piece outside the ink, which cutting would fill; one wider on average
// (twice its area over its length round) than kFoldWidths offsets is no fold
// whichever way it turns. The rebuild keeps or drops such a loop by the region.
// Of a grown contour (grown), a loop that holds a part of the contour before
// its offset (source) beside the rest is no fold either (offset_loop_holds_ink),
// unless the rest is a sliver: the rest is then the fold, the loop the contour
// itself, and where the loop holds the whole contour (offset_loop_holds_contour)
// *rest_folds is set and the cut takes the rest off instead.
// Whether the closed polygon (rx, ry) is no wider on average than a sliver: twice its area at
// most kSliverWidth times the sum of its sides' lengths (std::hypot, summed in order). Each
// length lies within [max(|dx|, |dy|), |dx| + |dy|] but for hypot's rounding (under one unit in
// the last place), so the sums of those bounds, taken in the same order and widened by far more
// than the rounding of any sum of a contour's sides, decide the test wherever the area lies
// outside them; the lengths are summed only where it lies between.
bool rest_is_sliver(const std::vector<float>& rx, const std::vector<float>& ry)
{
    const std::size_t n = rx.size();
    double rest_area = 0.0, lower = 0.0, upper = 0.0;
    // Side k runs from point k to point k + 1 (the last back to the first); each point is
    // read once, as the end of one side and the start of the next.
    double xk = n > 0 ? rx[0] : 0.0, yk = n > 0 ? ry[0] : 0.0;
    const auto side_to = [&](double xj, double yj) {
        rest_area += xk * yj - xj * yk;
        const double dx = std::fabs(xj - xk);
        const double dy = std::fabs(yj - yk);
        lower += dx > dy ? dx : dy;
        upper += dx + dy;
        xk = xj;
        yk = yj;
    };
    for (std::size_t j = 1; j < n; ++j)
        side_to(rx[j], ry[j]);
    if (n > 0)
        side_to(rx[0], ry[0]);
    const double area = std::fabs(rest_area);
    if (std::isfinite(upper)) {
        if (area > kSliverWidth * upper * (1.0 + 1e-6))
            return false;
        if (area <= kSliverWidth * lower * (1.0 - 1e-6))
            return true;
    }
    double rest_around = 0.0;
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t j = k + 1 < n ? k + 1 : 0;
        rest_around += std::hypot(static_cast<double>(rx[j]) - rx[k],
                                  static_cast<double>(ry[j]) - ry[k]);
    }
    return area <= kSliverWidth * rest_around;
}

// Whether the loop (the closed polygon lx, ly) is plainly one that neither
// offset_loop_holds_ink nor offset_loop_holds_contour takes, whatever the rest of the offset: no
// point of the source contour lies inside the loop's box or within margin of it, nor the middle
// of any of its sides inside the box (the first looks at no other), and one lies more than two
// units off the box, outside the loop and further than a unit from each of its sides (the
// second then fails). Read only where every
// point of the loop, and that one, lies within kPlainReach of the origin: there the rounding of
// their winding and distance sums stays far below the two units. Most loops the search cuts are
// swallowtails at corners, which hold nothing.
constexpr float kPlainReach = 1e9f;
bool loop_holds_nothing(const offset_source_contour& source, const std::vector<float>& lx,
                        const std::vector<float>& ly, double margin)
{
    for (std::size_t k = 0; k < lx.size(); ++k)
        if (!(std::fabs(lx[k]) < kPlainReach && std::fabs(ly[k]) < kPlainReach))
            return false;
    const auto [xlo, xhi] = std::minmax_element(lx.begin(), lx.end());
    const auto [ylo, yhi] = std::minmax_element(ly.begin(), ly.end());
    bool outside = false;
    // The last point of the source repeats its first.
    for (std::size_t k = 0; k + 1 < source.labels.size(); ++k) {
        const float px = source.x[k], py = source.y[k];
        if (px > *xlo && px < *xhi && py > *ylo && py < *yhi)
            return false;
        // A point within margin of the box may lie on the loop's sides, which the first reads.
        const double bx = px, by = py;
        if (margin > 0.0 && bx >= *xlo - margin && bx <= *xhi + margin && by >= *ylo - margin &&
            by <= *yhi + margin)
            return false;
        // The middle of the side from here, which the first reads where the side is straight.
        const double mx = 0.5 * (static_cast<double>(px) + source.x[k + 1]);
        const double my = 0.5 * (static_cast<double>(py) + source.y[k + 1]);
        if (mx > *xlo && mx < *xhi && my > *ylo && my < *yhi)
            return false;
        // Two units off the box, taken in double: within kPlainReach they are exact there.
        const double ux = px, uy = py;
        outside = outside || (std::fabs(px) < kPlainReach && std::fabs(py) < kPlainReach &&
                              (ux < *xlo - 2.0 || ux > *xhi + 2.0 || uy < *ylo - 2.0 ||
                               uy > *yhi + 2.0));
    }
    return outside;
}

bool no_fold(const float* x, const float* y, const Ring& ring, int d, int e, float qx, float qy,
             float fold_turn, bool grown, offset_source_contour* source, bool* rest_folds)
{
    *rest_folds = false;
    double twice_area = 0.0, around = 0.0;
    double px = qx, py = qy;
    for (int p = d, steps = 0; steps <= ring.last - ring.first; p = ring.fwd(p), ++steps) {
        twice_area += px * y[p - 1] - x[p - 1] * py;
        around += std::hypot(x[p - 1] - px, y[p - 1] - py);
        px = x[p - 1];
        py = y[p - 1];
        if (p == e)
            break;
    }
    twice_area += px * qy - qx * py;
    around += std::hypot(qx - px, qy - py);
    if (twice_area * fold_turn < 0.0 && std::fabs(twice_area) > kSliverWidth * around)
        return true;
    if (std::fabs(twice_area) > kFoldWidths * contour_common.offset_x * around)
        return true;
    if (!grown || source == nullptr || std::fabs(twice_area) <= kSliverWidth * around)
        return false;
    // A fold of a grown contour holds nothing of the contour beside the rest of its offset; a
    // loop that does is the offset of a part of the contour (a serif joined to its stroke by a
    // neck thinner than the pen) that the offset of the rest crosses, and holds that part.
    // Kept from one call to the next for their room.
    static thread_local std::vector<float> lx, ly, rx, ry;
    lx.assign(1, qx);
    ly.assign(1, qy);
    rx.assign(1, qx);
    ry.assign(1, qy);
    int p = d;
    for (int steps = 0; steps <= ring.last - ring.first; p = ring.fwd(p), ++steps) {
        lx.push_back(x[p - 1]);
        ly.push_back(y[p - 1]);
        if (p == e)
            break;
    }
    // A loop with no point of the contour inside its box holds at most a corner of the contour
    // on its sides, which only offset_loop_holds_ink reads: such a loop never takes the place
    // of the rest.
    const bool none_inside = loop_holds_nothing(*source, lx, ly, 0.0);
    if (none_inside && loop_holds_nothing(*source, lx, ly, 1.0))
        return false;
    for (int steps = 0, q = ring.fwd(e); steps <= ring.last - ring.first && q != d;
         q = ring.fwd(q), ++steps) {
        rx.push_back(x[q - 1]);
        ry.push_back(y[q - 1]);
    }
    // A rest thinner than a sliver is the fold, and the loop the contour itself.
    if (rest_is_sliver(rx, ry)) {
        if (none_inside)
            return false;
        *rest_folds = offset_loop_holds_contour(source, static_cast<int>(lx.size()), lx.data(),
                                                ly.data());
        return false;
    }
    return offset_loop_holds_ink(source, static_cast<int>(lx.size()), lx.data(), ly.data(),
                                 static_cast<int>(rx.size()), rx.data(), ry.data());
}

void contour_tangents_unmarked(const int16_t* labels, const float* x, const float* y,
                               float* const work[9], int first, int last,
                               std::vector<int16_t>* scratch)
{
    scratch->assign(labels + first - 1, labels + last);
    unmark_labels(scratch->data(), static_cast<int>(scratch->size()), false);
    curve_run_tangents(last - first + 1, scratch->data(), x + first - 1, y + first - 1,
                       work[3] + first - 1, work[4] + first - 1, work[5] + first - 1, work[0],
                       work[1], work[2]);
}

// The first point from p on, up to last, whose label is above 1000 (a mark), or last + 1; the
// labels are read eight at a time.
int next_marked_point(const int16_t* labels, int p, int last)
{
#if defined(__SSE2__)
    const __m128i mark = _mm_set1_epi16(1000);
    for (; p + 7 <= last; p += 8) {
        const __m128i eight = _mm_loadu_si128(reinterpret_cast<const __m128i*>(labels + p - 1));
        const int found = _mm_movemask_epi8(_mm_cmpgt_epi16(eight, mark));
        if (found != 0)
            return p + __builtin_ctz(static_cast<unsigned>(found)) / 2;
    }
#endif
    while (p <= last && labels[p - 1] <= 1000)
        ++p;
    return p;
}

int remove_offset_loops(int capacity, int* count, int16_t* labels, float* x, float* y,
                        float* const work[9], int sense, int level, int first, int* last,
                        offset_source_contour* source)
{
    if (contour_common.refit_mode <= 1) {
        // The tangents are read only about a mark: they are made at the first one (nothing
        // has moved before it), and not at all for a contour without marks.
        // (Kept from one contour to the next for its room.)
        static thread_local std::vector<int16_t> scratch;
        bool tangents = false;
        // The sections of the searches, forgotten whenever the contour or its tangents
        // change. (Kept from one contour to the next for its room.)
        static thread_local SectionCache sections;
        // The way a fold turns, the other way from the crossing the search takes for one:
        // as the contour on an even depth where the offset grows the ink.
        const float level_sign = (level % 2 != 0) ? -1.0f : 1.0f;
        const float fold_turn =
            contour_common.offset_sign * static_cast<float>(sense) * level_sign;
        const bool grown = contour_common.offset_sign * level_sign > 0.0f;
        // Every cut removes a loop or moves the walk on; bound the walk all the same.
        int guard = 4 * (*last - first + 1) + 16;
        for (int j = first + 1; j <= *last && guard > 0; ++j, --guard) {
            // The points up to the next mark are passed over one step each.
            const int mark = next_marked_point(labels, j, *last);
            guard -= mark - j;
            j = mark;
            if (j > *last || guard <= 0)
                break;
            if (!tangents) {
                contour_tangents_unmarked(labels, x, y, work, first, *last, &scratch);
                tangents = true;
                sections.clear();
            }
            int c, d, e, f;
            float qx, qy;
            if (find_loop_crossing(labels, x, y, work[3], work[4], work[5], j, 5, first, *last,
                                   sense, level, &sections, &c, &d, &e, &f, &qx, &qy) != 0)
                continue;
            bool rest_folds = false;
            if (no_fold(x, y, Ring{first, *last}, d, e, qx, qy, fold_turn, grown, source,
                        &rest_folds))
                continue;
            int st = 0;
            int current = j;
            sections.clear();
            // The rest the fold: the cut takes off the points from f on round
            // to c and keeps the loop.
            if (rest_folds)
                cut_contour_loop(capacity, count, labels, x, y, work[3], work[4], work[5], first,
                                 last, e, f, c, d, qx, qy, &current, &st);
            else
                cut_contour_loop(capacity, count, labels, x, y, work[3], work[4], work[5], first,
                                 last, c, d, e, f, qx, qy, &current, &st);
            if (st == 1) {
                // No room for the crossing point: the loop stays; tangents anew.
                contour_tangents_unmarked(labels, x, y, work, first, *last, &scratch);
                continue;
            }
            if (st != 0)
                return st;
            j = current;
        }
    }
    if (*last >= first)
        unmark_labels(labels + first - 1, *last - first + 1, false);
    return 0;
}

void smooth_zigzags(int* count, int16_t* labels, float* x, float* y, float* cl, float* cx,
                    float* cy, int first, int* last)
{
    if (*last - first <= 6)
        return;
    contour_chords(first, *last, labels, x, y, cl, cx, cy);
    for (int i = first + 1; i <= *last && *last - first > 3; ++i) {
#if defined(__SSE2__)
        // A zigzag turns back from both its neighbours (both dot products below zero). Inside
        // the contour, four points at a time tell that first, the products and their sums
        // made as dot_chords makes them, and the points that do not are passed over: nothing
        // changes before the next point that does.
        const __m128 zero = _mm_setzero_ps();
        for (; i > first + 1 && i + 4 <= *last; i += 4) {
            const __m128 ix = _mm_loadu_ps(cx + i - 1), iy = _mm_loadu_ps(cy + i - 1);
            const __m128 a = _mm_add_ps(_mm_mul_ps(ix, _mm_loadu_ps(cx + i - 2)),
                                        _mm_mul_ps(iy, _mm_loadu_ps(cy + i - 2)));
            const __m128 b = _mm_add_ps(_mm_mul_ps(ix, _mm_loadu_ps(cx + i)),
                                        _mm_mul_ps(iy, _mm_loadu_ps(cy + i)));
            const int back = _mm_movemask_ps(_mm_and_ps(_mm_cmplt_ps(a, zero), _mm_cmplt_ps(b, zero)));
            if (back != 0) {
                i += __builtin_ctz(static_cast<unsigned>(back));
                break;
            }
        }
#endif
        const int n = (i == *last) ? first + 1 : i + 1;
        const int p = (i == first + 1) ? *last : i - 1;
        const int16_t li = labels[i - 1], ln = labels[n - 1];
        if ((li != 14 && li != 15) || (ln != 14 && ln != 15))
            continue;
        const float a = dot_chords(cx, cy, i, p);
        const float v = cross_chords(cx, cy, p, i);
        const float b = dot_chords(cx, cy, i, n);
        const float w = cross_chords(cx, cy, i, n);
        if (!(a < 0.0f && b < 0.0f && v * w < 0.0f))
            continue;
        x[i - 1] = 0.5f * (x[i - 1] + x[n - 1]);
        y[i - 1] = 0.5f * (y[i - 1] + y[n - 1]);
        if (li != 15)
            labels[i - 1] = 14;
        // Merge with the neighbour inside the contour; at the closing point that is first + 1,
        // and the start point follows the closing point.
        delete_points_xy6(n - 1, 1, x, y, cx, cy, cl, labels, count);
        --*last;
        if (n < i) {
            x[first - 1] = x[*last - 1];
            y[first - 1] = y[*last - 1];
            break;
        }
    }
}

// Whether relax_curve_ends(first, last, ..., threshold) may move a point: some curve run, as it
// reads them (a point and the curve points after it up to the next other point, two chords or
// more), has a first or last chord that may be shorter than the threshold. A chord at least
// reach long along one axis is longer than the threshold, however its length is rounded
// (the square root of the sum of the rounded squares); a NaN side may be short. Where no run
// has such an end, the relaxation only fills its work arrays, which nothing reads after it.
bool curve_ends_may_relax(int first, int last, const int16_t* labels, const float* x,
                          const float* y, float threshold)
{
    const float reach = threshold * 1.001f;
    // The chord from point k to point k + 1.
    const auto may_be_short = [&](int k) {
        return !(std::fabs(x[k] - x[k - 1]) >= reach || std::fabs(y[k] - y[k - 1]) >= reach);
    };
    int s = first;
    while (s < last) {
        int e = s + 1;
        while (e < last && (labels[e - 1] == 14 || labels[e - 1] == 10014))
            ++e;
        if (e - s >= 2 && (may_be_short(s) || may_be_short(e - 1)))
            return true;
        s = e;
    }
    return false;
}

struct RebuildScratch {
    std::vector<int16_t> plain, nl;
    std::vector<float> nx, ny;
    std::vector<int> starts;
};

} // namespace

void clean_offset_contour(int capacity, int* count, int16_t* labels, float* x, float* y,
                          float* const work[9], int sense, int level, int first, int* last,
                          int* pieces, int* status, offset_source_contour* source)
{
    *status = 0;
    *pieces = *last >= first ? 1 : 0;
    if (contour_common.refit_mode == 0 || first >= *last)
        return;
    mark_sharp_turns(labels, x, y, work[0], work[1], work[2], first, *last);
    *status = remove_offset_loops(capacity, count, labels, x, y, work, sense, level, first, last,
                                  source);
    if (*status != 0)
        return;
    smooth_zigzags(count, labels, x, y, work[0], work[1], work[2], first, last);
    if (curve_ends_may_relax(first, *last, labels, x, y, 100.0f))
        relax_curve_ends(first, *last, labels, x, y, work[3], work[4], work[5], work[1], work[2],
                         work[0], 100.0f);
    int f = first;
    remove_coincident_points(&f, last, count, x, y, labels, work[6], work[7], work[8], 1.0f,
                             1.0f);
    *pieces = *last >= first ? 1 : 0;
    // The rebuild through the arc list: loops cut into pieces, stray pieces dropped.
    const int mode = contour_common.refit_mode;
    if (*last >= first && (mode == 1 || mode > 2))
        rebuild_offset_contour(capacity, count, labels, x, y, work, first, last,
                               static_cast<float>(sense), level, pieces, status, source);
}

void rebuild_offset_contour(int capacity, int* count, int16_t* labels, float* x, float* y,
                            float* const work[9], int first, int* last, float sense, int level,
                            int* pieces, int* status, offset_source_contour* source)
{
    *status = 0;
    *pieces = 0;
    if (*last < first)
        return;
    const int n = *last - first + 1;
    // Work lists kept from one rebuild to the next for their room.
    static RebuildScratch scratch;
    // The labels without their marks, for the tangents and the arc list.
    std::vector<int16_t>& plain = scratch.plain;
    plain.assign(labels + first - 1, labels + *last);
    unmark_labels(plain.data(), n, true);
    float* t1 = work[3] + first - 1;
    float* t2 = work[4] + first - 1;
    float* t3 = work[5] + first - 1;
    curve_run_tangents(n, plain.data(), x + first - 1, y + first - 1, t1, t2, t3, work[0],
                       work[1], work[2]);

    // One list serves every rebuild (its storage is kept from one to the next).
    static OffsetArcList list;
    offset_arc_list_init(&list, 8 * n + 1000);
    int st = 0;
    contour_arcs_for_offset(n, x + first - 1, y + first - 1, plain.data(), t1, t2, t3, 1000,
                            &list, &st);
    if (st != 0) {
        *status = st;
        return;
    }
    // Cut the contour at its self-crossings and keep the pieces that belong to the result.
    reset_offset_loop_state();
    int contours = 0;
    cut_offset_loops(&list, &contours, &st);
    if (st != 0) {
        *status = st;
        return;
    }
    const float level_sign = (level % 2 != 0) ? -1.0f : 1.0f;
    remove_stray_offset_contours(&list, contours, sense, level_sign, 1000, &st, source);
    if (st != 0) {
        *status = st;
        return;
    }
    // Back to points: the biarc junctions go, the other entries keep their point kind.
    std::vector<float>& nx = scratch.nx;
    std::vector<float>& ny = scratch.ny;
    std::vector<int16_t>& nl = scratch.nl;
    const auto entries = static_cast<std::size_t>(std::max(list.count, 0));
    if (nl.size() < entries) {
        nx.resize(entries);
        ny.resize(entries);
        nl.resize(entries);
    }
    // Each entry is written to the next place, which only a kept one takes.
    int m = 0;
    for (int e = 0; e < list.count; ++e) {
        const int kind = list.code[e] % 16;
        nl[m] = static_cast<int16_t>(kind);
        nx[m] = list.x[e];
        ny[m] = list.y[e];
        m += kind > 0 ? 1 : 0;
    }
    if (*count - n + m >= capacity) {
        *status = 1;
        return;
    }
    // The m points take the place of the contour's n: the points after it move once, by the
    // difference, as a delete of the n and an insert of the m would leave them.
    const int after = first - 1 + n;
    const std::size_t moved = static_cast<std::size_t>(*count - after);
    if (m != n) {
        std::memmove(x + after + m - n, x + after, moved * sizeof(float));
        std::memmove(y + after + m - n, y + after, moved * sizeof(float));
        std::memmove(labels + after + m - n, labels + after, moved * sizeof(int16_t));
    }
    std::copy(nx.begin(), nx.begin() + m, x + first - 1);
    std::copy(ny.begin(), ny.begin() + m, y + first - 1);
    std::copy(nl.begin(), nl.begin() + m, labels + first - 1);
    *count += m - n;
    *last = first - 1 + m;
    if (m == 0)
        return;

    // Each piece starts at its preferred point; short curve ends are spread, coincident points
    // merged.
    std::vector<int>& starts = scratch.starts;
    starts.resize(1000);
    int nstarts = 0;
    collect_start_points(labels + first - 1, m, 1000, &nstarts, starts.data(), &st);
    if (st == 1) {
        *status = 2;
        return;
    }
    for (int k = 0; k < nstarts; ++k) {
        const int from = first - 1 + starts[k];
        const int to = (k + 1 < nstarts) ? first - 2 + starts[k + 1] : *last;
        move_start_point_ext(from, to, labels, x, y);
    }
    for (int k = 0; k < nstarts; ++k) {
        const int from = first - 1 + starts[k];
        const int to = (k + 1 < nstarts) ? first - 2 + starts[k + 1] : *last;
        if (curve_ends_may_relax(from, to, labels, x, y, 100.0f))
            relax_curve_ends(from, to, labels, x, y, work[3], work[4], work[5], work[1],
                             work[2], work[0], 100.0f);
    }
    int local = m;
    remove_coincident_points_contours(labels + first - 1, x + first - 1, y + first - 1, &local,
                                      work[6], work[7], work[8], 1000, starts.data(), &st);
    const int removed = m - local;
    if (removed > 0) {
        *last -= removed;
        delete_points_xy(*last, removed, x, y, labels, count);
    }
    for (int p = first; p <= *last; ++p)
        if (labels[p - 1] == 12)
            ++*pieces;
}
