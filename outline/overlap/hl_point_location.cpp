// Point location in a contour of line and arc segments: an even-odd test
// with a vertical ray upwards and a tolerance of 0.05 units.
#include "outline/overlap/overlap_engine.h"

#include <cassert>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tov {

namespace {

constexpr float kT = 0.05f;

struct Locator {
    float X, Y;
    int count = 0;
    bool on = false;

    // 1 left of the band, 2 right of it, 0 in it.
    int side(float x) const { return x < X - kT ? 1 : (x > X + kT ? 2 : 0); }

    // Whether v lies within [fmin(a, b), fmax(a, b)]; the library's calls
    // are only made where a or b is not a number.
    static bool in_span(float v, float a, float b) {
        if (a <= b) return v >= a && v <= b;
        if (b < a) return v >= b && v <= a;
        return v >= std::fmin(a, b) && v <= std::fmax(a, b);
    }

    float line_distance(float x0, float y0, float x1, float y1) const {
        const float dx = x1 - x0, dy = y1 - y0;
        const float l2 = dx * dx + dy * dy;
        if (!(l2 > 0.f)) return std::hypot(X - x0, Y - y0);
        const float cr = dx * (Y - y0) - dy * (X - x0);
        return std::fabs(cr) / std::sqrt(l2);
    }

    void line_on_test(float x0, float y0, float x1, float y1) {
        if (in_span(Y, y0, y1) && line_distance(x0, y0, x1, y1) < kT) on = true;
    }

    // The arc end B lies in the band, the other end O outside; s is r when B
    // is the arc's start and -r when it is its end.
    void arc_on_test(float yb, float xo, float cx, float cy, float s) {
        if (cx >= X + kT) {
            if ((s > 0.f && Y <= yb && (xo >= X || cy <= Y)) ||
                (s <= 0.f && Y >= yb && (xo >= X || Y <= cy)))
                on = true;
        } else if (cx <= X - kT) {
            if ((s > 0.f && Y >= yb && (xo <= X || Y <= cy)) ||
                (s <= 0.f && Y <= yb && (xo <= X || cy <= Y)))
                on = true;
        }
    }

    void bulge_test(float y0, float y1, float d, float a) {
        if (Y >= std::fmin(y0, y1) - kT && Y <= std::fmax(y0, y1) + kT && d <= a + kT) {
            if (d > a - kT) on = true;
            else ++count;
        }
    }
};

// Contours of at least this many points have the runs of segments that
// stay on one side of the band read four at a time (see locate below);
// shorter ones have too few such runs to repay the vector tests.
constexpr int kRunPoints = 32;

// locate_point_in_contour on the contour of elements first .. last; with
// kRuns, runs of segments that stay on one side are read four at a time.
template <bool kRuns>
#if defined(__GNUC__)
__attribute__((always_inline))
#endif
inline void locate(const HlContourSet &s, float px, float py, int first, int last,
                   int &location) {
    const int npts = last - first + 1;
    Locator L{px, py};
    // The arrays read through pointers held here: the stores of the answer
    // would otherwise have them fetched afresh along the contour.
    const float *xs = s.x.data(), *ys = s.y.data(), *cxs = s.cx.data(), *cys = s.cy.data();
    const float *rs = s.r.data();
    const int *kinds = s.kind.data();

    // Start at a point outside the band.
    int start = -1;
    if (L.side(xs[last]) != 0) {
        start = last;
    } else {
        for (int i = first; i < last; ++i) {
            if (L.side(xs[i]) != 0) {
                start = i;
                break;
            }
        }
    }
    if (start < 0) {
        location = 0;
        return;
    }
    int state = L.side(xs[start]);
    const float X = px, Y = py;
    const float band_left = X - kT, band_right = X + kT; // as L.side reads them

#if defined(__SSE2__)
    // Whether the four segments from element i on all end on the side of
    // the band they start on (side 1 left, 2 right) with no arc among them
    // bulging towards it far enough to be measured (the test in the loop
    // below): they then leave the state, the count and the verdict as they
    // were. The loop's comparisons, lane by lane on the same floats; kinds
    // below 0 or above 19, and an arc reaching the band whose ends are no
    // numbers, are left to the loop.
    auto four_stay = [&](int i, int side) {
        const __m128 x1 = _mm_loadu_ps(xs + i + 1);
        const __m128 stay = side == 1 ? _mm_cmplt_ps(x1, _mm_set1_ps(band_left))
                                      : _mm_cmpgt_ps(x1, _mm_set1_ps(band_right));
        if (_mm_movemask_ps(stay) != 0xF) return false;
        const __m128i kinds4 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(kinds + i));
        const __m128i odd = _mm_or_si128(_mm_cmplt_epi32(kinds4, _mm_setzero_si128()),
                                         _mm_cmpgt_epi32(kinds4, _mm_set1_epi32(19)));
        if (_mm_movemask_epi8(odd) != 0) return false;
        const __m128i unit1 = _mm_cmpeq_epi32(kinds4, _mm_set1_epi32(1));
        const __m128i unit11 = _mm_cmpeq_epi32(kinds4, _mm_set1_epi32(11));
        const __m128 arc4 = _mm_castsi128_ps(_mm_or_si128(unit1, unit11));
        const int arcs = _mm_movemask_ps(arc4);
        if (arcs == 0) return true;
        // An arc whose circle keeps clear of the band (cx + |r| short of its
        // left edge, cx - |r| beyond its right one) is not measured,
        // whatever its ends: most arcs of a contour far from the point.
        const __m128 r = _mm_loadu_ps(rs + i), cx = _mm_loadu_ps(cxs + i);
        // std::fabs(r): the sign bit cleared.
        const __m128 a = _mm_and_ps(r, _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff)));
        const __m128 reach = side == 1 ? _mm_cmpge_ps(_mm_add_ps(cx, a), _mm_set1_ps(band_left))
                                       : _mm_cmple_ps(_mm_sub_ps(cx, a), _mm_set1_ps(band_right));
        const int reaching = _mm_movemask_ps(reach) & arcs;
        if (reaching == 0) return true;
        const __m128 y0 = _mm_loadu_ps(ys + i), y1 = _mm_loadu_ps(ys + i + 1);
        if ((_mm_movemask_ps(_mm_cmpunord_ps(y0, y1)) & reaching) != 0) return false;
        const __m128 cy = _mm_loadu_ps(cys + i);
        // Locator::in_span(cy, y0, y1) for ends that are numbers.
        const __m128 rising = _mm_cmplt_ps(y0, y1);
        const __m128 up = _mm_and_ps(_mm_cmple_ps(y0, y1),
                                     _mm_and_ps(_mm_cmpge_ps(cy, y0), _mm_cmple_ps(cy, y1)));
        const __m128 down = _mm_and_ps(_mm_cmplt_ps(y1, y0),
                                       _mm_and_ps(_mm_cmpge_ps(cy, y1), _mm_cmple_ps(cy, y0)));
        const __m128 span = _mm_or_ps(up, down);
        const __m128 r_ge = _mm_cmpge_ps(r, _mm_setzero_ps());
        const __m128 r_le = _mm_cmple_ps(r, _mm_setzero_ps());
        const __m128 sense = side == 1
                                 ? _mm_or_ps(_mm_and_ps(rising, r_ge), _mm_andnot_ps(rising, r_le))
                                 : _mm_or_ps(_mm_and_ps(rising, r_le), _mm_andnot_ps(rising, r_ge));
        return (_mm_movemask_ps(_mm_and_ps(span, sense)) & reaching) == 0;
    };
#endif

    int i0 = start;
    for (int step = 0; step < npts && !L.on; ++step) {
        const int i1 = i0 == last ? first : i0 + 1;
        const float x1 = xs[i1];
        const bool arc = hl_kind_unit(kinds[i0]) == 1;
        // Most segments stay on one side of the band (their end on the side
        // of their start: L.side(x1) == state): only an arc bulging towards
        // it is measured.
        if ((state == 1 && x1 < band_left) || (state == 2 && x1 > band_right)) {
            if (arc) {
                const float y0 = ys[i0], y1 = ys[i1], cy = cys[i0];
                if (Locator::in_span(cy, y0, y1)) {
                    const float r = rs[i0], cx = cxs[i0], a = std::fabs(r);
                    const bool rising = y0 < y1;
                    const bool towards =
                        state == 1
                            ? ((rising && r >= 0.f) || (!rising && r <= 0.f)) && cx + a >= X - kT
                            : ((rising && r <= 0.f) || (!rising && r >= 0.f)) && cx - a <= X + kT;
                    if (towards)
                        L.bulge_test(y0, y1, std::sqrt((X - cx) * (X - cx) + (Y - cy) * (Y - cy)),
                                     a);
                }
            }
            i0 = i1;
#if defined(__SSE2__)
            // The run of such segments goes on four at a time, up to the
            // contour's end and the last step (this segment is counted by
            // the loop). A verdict found on the band ends the loop whatever
            // the segments skipped hold.
            if (kRuns) {
                while (step + 5 <= npts && i0 + 4 <= last && four_stay(i0, state)) {
                    i0 += 4;
                    step += 4;
                }
            }
#endif
            continue;
        }
        const int s1 = L.side(x1);
        const float x0 = xs[i0], y0 = ys[i0], y1 = ys[i1];
        const float r = rs[i0], cx = cxs[i0], cy = cys[i0];
        const float a = std::fabs(r);
        const bool rising = y0 < y1;
        float d2 = 0.f, d = 0.f;
        if (arc) {
            d2 = (X - cx) * (X - cx) + (Y - cy) * (Y - cy);
            d = std::sqrt(d2);
        }
        const bool y_in_span = Locator::in_span(Y, y0, y1);

        auto crossing_rules = [&]() {
            if (!arc) {
                if (y0 < Y - kT && y1 < Y - kT) return;
                if (y0 >= Y + kT && y1 >= Y + kT) {
                    ++L.count;
                    return;
                }
                const float yh = y0 + (y1 - y0) * (X - x0) / (x1 - x0);
                if (Y < yh) ++L.count;
                if (L.line_distance(x0, y0, x1, y1) < kT) L.on = true;
                return;
            }
            if (cy + a < Y - kT) return;
            if (cy - a >= Y + kT) {
                ++L.count;
                return;
            }
            const bool over_top = (x0 < X && r < 0.f) || (x0 > X && r > 0.f);
            const bool under_bottom = (x0 < X && r > 0.f) || (x0 > X && r < 0.f);
            if (d2 < 1.f || d < a - kT) {
                if (over_top) ++L.count;
            } else if (d < a + kT) {
                if (Y > cy) {
                    if (over_top) L.on = true;
                } else {
                    if (under_bottom) L.on = true;
                    else ++L.count;
                }
            } else {
                const float yh = y0 + (y1 - y0) * (X - x0) / (x1 - x0);
                if (Y < yh) ++L.count;
            }
        };

        auto band_entry_rules = [&]() {
            if (std::fabs(y1 - Y) < kT) {
                L.on = true;
                return;
            }
            if (!arc) {
                L.line_on_test(x0, y0, x1, y1);
                return;
            }
            if (d2 < 1.f || d > a + kT) return;
            if (d < a - kT) {
                if (rising && y_in_span && ((x0 < X && r > 0.f) || (x0 > X && r < 0.f))) {
                    state = state == 3 ? 4 : 3;
                } else if (!rising && y_in_span && ((x0 < X && r < 0.f) || (x0 > X && r > 0.f))) {
                    ++L.count;
                    state = state == 3 ? 4 : 3;
                }
            } else {
                L.arc_on_test(y1, x0, cx, cy, -r);
            }
        };

        if (state == 1 || state == 2) {
            const int here = state;
            if (s1 != 0) {
                state = s1;
                crossing_rules();
            } else {
                state = here == 1 ? 3 : 4;
                band_entry_rules();
            }
        } else if (!arc) {
            if (s1 == 0) {
                if ((y0 < Y && y1 > Y - kT) || (y0 > Y && y1 < Y + kT)) L.on = true;
            } else {
                const bool other = (state == 3 && s1 == 2) || (state == 4 && s1 == 1);
                if (other && Y < y0) ++L.count;
                state = s1;
                L.line_on_test(x0, y0, x1, y1);
            }
        } else {
            if (s1 != 0) {
                bool extra = false;
                if (d2 >= 1.f && d < a - kT && y_in_span) {
                    extra = (rising && x1 > X && r <= 0.f) || (rising && x1 < X && r >= 0.f) ||
                            (!rising && x1 > X && r >= 0.f) || (!rising && x1 < X && r <= 0.f);
                } else if (d2 >= 1.f && d >= a - kT && d <= a + kT) {
                    L.arc_on_test(y0, x1, cx, cy, r);
                }
                const bool other = (state == 3 && x1 > X) || (state == 4 && x1 <= X);
                if (other && Y < y0) ++L.count;
                if (extra) ++L.count;
                state = x1 > X ? 2 : 1;
            } else if (std::fabs(y1 - Y) < kT) {
                L.on = true;
            } else if (y_in_span) {
                if (!(d <= a - kT)) {
                    L.on = true;
                } else if (state == 4 && ((rising && r <= 0.f) || (!rising && r >= 0.f))) {
                    state = 3;
                    if (Y < y0) ++L.count;
                } else if (state == 3 && ((rising && r >= 0.f) || (!rising && r <= 0.f))) {
                    state = 4;
                    if (Y < y0) ++L.count;
                }
            }
        }
        i0 = i1;
    }
    if (L.on) location = 0;
    else if (L.count % 2 == 1) location = -1;
}

} // namespace

int locate_point_in_contour(const HlContourSet &s, float px, float py, int n, int &location) {
    assert(n >= 1 && n <= s.contour_count);
    location = 1;
    if (n < 1 || n > s.contour_count) return 0;
    const int first = s.contour_first(n) - 1, last = s.contour_last(n) - 1;
    if (last - first + 1 >= kRunPoints)
        locate<true>(s, px, py, first, last, location);
    else
        locate<false>(s, px, py, first, last, location);
    return 0;
}

} // namespace tov
