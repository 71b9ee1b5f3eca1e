// Point location in a contour of line and arc segments: an even-odd test
// with a vertical ray upwards and a tolerance of 0.05 units.
#include "outline/overlap/overlap_engine.h"

#include <cassert>
#include <cmath>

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

} // namespace

int locate_point_in_contour(const HlContourSet &s, float px, float py, int n, int &location) {
    assert(n >= 1 && n <= s.contour_count);
    location = 1;
    if (n < 1 || n > s.contour_count) return 0;
    const int first = s.contour_first(n) - 1, last = s.contour_last(n) - 1;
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
        return 0;
    }
    int state = L.side(xs[start]);
    const float X = px, Y = py;
    const float band_left = X - kT, band_right = X + kT; // as L.side reads them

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
    return 0;
}

} // namespace tov
