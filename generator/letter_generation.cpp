// The letter generation driver: one step of a comparison builds the pen
// model, writes the reference character, the requested lowercase letters,
// character 999 and the stroked skeleton characters into the temporary font.
#include "generator/generator.h"
#include "generator/letter_generation.h"
#include "generator/generator_internal.h"
#include "generator/road_internal.h"

#include "fontstore/fontstore.h"
#include "util/util.h"
#include "outline/geometry/geometry.h"
#include "outline/overlap/overlap.h"

#include <algorithm>
#include <array>
#include <limits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <numeric>
#include <string>
#include <unistd.h>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr const char* kAlphabet = "abcdefghijklmnopqrstuvwxyz";
// The letters a comparison groups: the space goes with them, as in the window.
constexpr const char* kGroupedLetters = "abcdefghijklmnopqrstuvwxyz ";
constexpr const char* kCapitals = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// How a letter's side bearings are taken (the driver's table).
enum class Side { Fixed50, FromLeft, FromLj, ToRight, ToRm, ToStem77, SameAsLeft };

struct LetterRule {
    bool fullness;  // the textura fullness pass runs on the letter
    Side left;
    Side right;
};

const LetterRule kRules[26] = {
    {true, Side::Fixed50, Side::ToRight},      // a
    {true, Side::FromLeft, Side::ToRight},     // b
    {true, Side::FromLeft, Side::Fixed50},     // c
    {false, Side::FromLeft, Side::ToRight},    // d
    {false, Side::FromLeft, Side::Fixed50},    // e
    {true, Side::FromLeft, Side::ToStem77},    // f
    {true, Side::FromLeft, Side::ToRight},     // g
    {true, Side::FromLeft, Side::ToRight},     // h
    {true, Side::FromLeft, Side::SameAsLeft},  // i
    {true, Side::FromLj, Side::ToRight},       // j
    {true, Side::FromLeft, Side::ToRight},     // k
    {true, Side::FromLeft, Side::SameAsLeft},  // l
    {true, Side::FromLeft, Side::ToRm},        // m
    {true, Side::FromLeft, Side::ToRight},     // n
    {true, Side::FromLeft, Side::ToRight},     // o
    {false, Side::FromLeft, Side::ToRight},    // p
    {true, Side::FromLeft, Side::ToRight},     // q
    {true, Side::FromLeft, Side::Fixed50},     // r
    {true, Side::FromLeft, Side::ToStem77},    // s
    {true, Side::FromLeft, Side::Fixed50},     // t
    {true, Side::FromLeft, Side::ToRight},     // u
    {true, Side::Fixed50, Side::Fixed50},      // v
    {true, Side::Fixed50, Side::Fixed50},      // w
    {true, Side::Fixed50, Side::Fixed50},      // x
    {true, Side::Fixed50, Side::Fixed50},      // y
    {true, Side::Fixed50, Side::Fixed50},      // z
};

// The buffers of a call: the output font's header image and record buffer,
// the model and the letter outline. They are made once and kept for the
// next call (every call fills what it reads), so that a comparison does not
// allocate and clear them five times.
struct DriverBuffers {
    int16_t* image = nullptr;
    int16_t* data = nullptr;
    pen_model* model = nullptr;
    letter_outline* letter = nullptr;

    bool allocate()
    {
        if (!image)
            image = static_cast<int16_t*>(zaqmalloc(kFontBufferWords * sizeof(int16_t)));
        if (!data)
            data = static_cast<int16_t*>(zaqmalloc(kFontBufferWords * sizeof(int16_t)));
        if (!model)
            model = static_cast<pen_model*>(zaqmalloc(sizeof(pen_model)));
        if (!letter)
            letter = static_cast<letter_outline*>(zaqmalloc(sizeof(letter_outline)));
        return image && data && model && letter;
    }
    ~DriverBuffers()
    {
        free_and_null(&image);
        free_and_null(&data);
        free_and_null(&model);
        free_and_null(&letter);
    }
};
DriverBuffers g_driver;

// Loads n points into s as the overlap engine reads them (a copy of the
// places: the load moves closing points; the labels it only reads); false
// where they do not load.
bool load_as_read(tov::HlContourSet& s, int n, const int16_t* labels, const float* x,
                  const float* y)
{
    static std::vector<float> px, py;
    s.reset();
    px.assign(x, x + n);
    py.assign(y, y + n);
    int st = 0;
    tov::hl_build_polygon(s, n, labels, px.data(), py.data(), st);
    return st == 0;
}

// The outline last read by the finish's checks (load_as_read), kept with the
// points it was read from: the checks that read one outline in turn, nothing
// changed between them, take it as read instead of loading it again. The set
// is read only; nullptr where the points do not load.
const tov::HlContourSet* outline_as_read(int n, const int16_t* labels, const float* x,
                                         const float* y)
{
    static std::unique_ptr<tov::HlContourSet> set;
    static std::vector<int16_t> read_labels;
    static std::vector<float> read_x, read_y;
    static bool held = false, loaded = false;
    if (!set) set = std::make_unique<tov::HlContourSet>();
    const std::size_t m = n > 0 ? static_cast<std::size_t>(n) : 0;
    if (held && read_labels.size() == m &&
        (m == 0 || (std::memcmp(read_labels.data(), labels, m * sizeof(int16_t)) == 0 &&
                    std::memcmp(read_x.data(), x, m * sizeof(float)) == 0 &&
                    std::memcmp(read_y.data(), y, m * sizeof(float)) == 0)))
        return loaded ? set.get() : nullptr;
    held = false;
    loaded = load_as_read(*set, n, labels, x, y);
    read_labels.assign(labels, labels + m);
    read_x.assign(x, x + m);
    read_y.assign(y, y + m);
    held = true;
    return loaded ? set.get() : nullptr;
}

// The polygon that contour first..last of an outline (its last point
// repeating its first) reads as through its curves: each curve run a chain
// of biarcs, every arc followed to within a quarter of a unit. Empty where
// the contour does not load.
void contour_read_as_arcs(const letter_outline* out, int first, int last,
                          std::vector<double>* px, std::vector<double>* py)
{
    px->clear();
    py->clear();
    static std::unique_ptr<tov::HlContourSet> set;
    if (!set) set = std::make_unique<tov::HlContourSet>();
    tov::HlContourSet& s = *set;
    if (!load_as_read(s, last - first + 1, out->labels + first, out->x + first, out->y + first) ||
        s.contour_count != 1)
        return;
    const int f = s.contour_first(1), l = s.contour_last(1);
    for (int p = f; p <= l; ++p) {
        const int q = p < l ? p + 1 : f;
        const double ax = s.x[p - 1], ay = s.y[p - 1];
        px->push_back(ax);
        py->push_back(ay);
        if (s.kind[p - 1] % 10 != 1 || s.r[p - 1] == 0.0f) continue;
        const double cx = s.cx[p - 1], cy = s.cy[p - 1];
        double a0, sweep, rad;
        const int k = arc_pieces(ax, ay, s.x[q - 1], s.y[q - 1], cx, cy, s.r[p - 1], 0.25, &a0,
                                 &sweep, &rad);
        for (int i = 1; i < k; ++i) {
            const double a = a0 + sweep * i / k;
            px->push_back(cx + rad * std::cos(a));
            py->push_back(cy + rad * std::sin(a));
        }
    }
    px->push_back((*px)[0]);
    py->push_back((*py)[0]);
}

// Twice the signed area of contour first..last (its last point repeating
// its first; chord twice its area through its points) as its curves read
// (contour_read_as_arcs): its chords can turn the other way where they cross
// each other (a thin crescent, both its sides curves bulging the same way,
// its chords crossing in a figure of eight). chord where it has no curve
// point or does not load.
double twice_area_as_read(const letter_outline* out, int first, int last, double chord)
{
    if (std::find(out->labels + first, out->labels + last + 1, int16_t{14}) ==
        out->labels + last + 1)
        return chord;
    static std::vector<double> rx, ry;
    contour_read_as_arcs(out, first, last, &rx, &ry);
    if (rx.size() < 4) return chord;
    double a = 0.0;
    for (std::size_t k = 0; k + 1 < rx.size(); ++k)
        a += rx[k] * ry[k + 1] - rx[k + 1] * ry[k];
    return a != 0.0 ? a : chord;
}

// Turns every contour of the letter by its depth among the others: the way
// its largest outer contour turns at even depths, the other way at odd ones
// (an arm drawn inside out comes as a contour of its own turning the wrong
// way). A contour lies in another where most of its points lie inside that
// one read through its curves (a small loop of the ink can lie between a
// curve of its outer contour and that curve's chords). true when a contour
// was turned round.
bool turn_by_depth(letter_outline* out)
{
    std::vector<std::pair<int, int>> cs; // first, last (the closing point)
    for (int i = 0; i < out->count;) {
        int j = i + 1;
        j = next_contour_start(out->labels, j, out->count);
        if (j - i >= 4) cs.emplace_back(i, j - 1);
        i = j;
    }
    const std::size_t m = cs.size();
    if (m < 2) return false;
    std::vector<double> area(m, 0.0);
    for (std::size_t c = 0; c < m; ++c)
        for (int k = cs[c].first; k < cs[c].second; ++k)
            area[c] += static_cast<double>(out->x[k]) * out->y[k + 1] -
                       static_cast<double>(out->x[k + 1]) * out->y[k];
    // Each contour's box, and the polygon through its curves where it has
    // curve points and its points' polygon does not hold all of another
    // contour's points (read when first needed).
    std::vector<std::array<float, 4>> box(m);
    for (std::size_t c = 0; c < m; ++c) {
        array_minmax(out->x + cs[c].first, cs[c].second - cs[c].first + 1, &box[c][0],
                     &box[c][1]);
        array_minmax(out->y + cs[c].first, cs[c].second - cs[c].first + 1, &box[c][2],
                     &box[c][3]);
    }
    std::vector<std::vector<double>> arc_x(m), arc_y(m);
    std::vector<char> read(m, 0);
    // Whether (px, py) lies inside the polygon of contour c (crossing count).
    auto inside = [&](std::size_t c, double px, double py) {
        bool in = false;
        const std::vector<double>& rx = arc_x[c];
        const std::vector<double>& ry = arc_y[c];
        if (!rx.empty()) {
            for (std::size_t k = 0; k + 1 < rx.size(); ++k) {
                const double ax = rx[k], ay = ry[k], bx = rx[k + 1], by = ry[k + 1];
                if ((ay > py) != (by > py) && px < ax + (py - ay) * (bx - ax) / (by - ay))
                    in = !in;
            }
            return in;
        }
        int k = cs[c].first;
#if defined(__SSE2__)
        // Four sides at a time are passed over where none spans the height
        // (the points' heights are floats; the others are read as below).
        const float height = static_cast<float>(py);
        if (height == py) {
            const __m128 at = _mm_set1_ps(height);
            for (; k + 4 <= cs[c].second; k += 4) {
                const __m128 spans = _mm_xor_ps(_mm_cmpgt_ps(_mm_loadu_ps(out->y + k), at),
                                                _mm_cmpgt_ps(_mm_loadu_ps(out->y + k + 1), at));
                for (int m = _mm_movemask_ps(spans); m != 0; m &= m - 1) {
                    const int e = k + __builtin_ctz(static_cast<unsigned>(m));
                    const double ax = out->x[e], ay = out->y[e], bx = out->x[e + 1],
                                 by = out->y[e + 1];
                    if (px < ax + (py - ay) * (bx - ax) / (by - ay)) in = !in;
                }
            }
        }
#endif
        for (; k < cs[c].second; ++k) {
            const double ax = out->x[k], ay = out->y[k], bx = out->x[k + 1], by = out->y[k + 1];
            if ((ay > py) != (by > py) && px < ax + (py - ay) * (bx - ax) / (by - ay)) in = !in;
        }
        return in;
    };
    // Whether a point of contour a (one that counts) lies within the reach
    // of a curve side of contour b: twice the sagitta, and a unit more, of
    // the circles through the side's ends and the curve points beside them,
    // how far the side's arc may stray from its chord.
    const auto sagitta = [](double ax, double ay, double bx, double by, double cx, double cy) {
        const double ab = std::hypot(bx - ax, by - ay), bc = std::hypot(cx - bx, cy - by),
                     ca = std::hypot(ax - cx, ay - cy);
        const double twice = std::fabs((bx - ax) * (cy - ay) - (by - ay) * (cx - ax));
        if (!(twice > 1e-9 * ab * bc * ca) || ab == 0.0) return 0.0;
        const double radius = ab * bc * ca / (2.0 * twice), half = 0.5 * ab;
        return half >= radius ? half : radius - std::sqrt(radius * radius - half * half);
    };
    std::vector<char> on_b;
    const auto near_curve_side = [&](std::size_t a, std::size_t b) {
        const int f = cs[b].first, l = cs[b].second; // l repeats f
        if (l - f < 3) return false;
        // The role of point k of b (the closing point's stands for the first's).
        const auto role = [&](int k) { return k == f ? out->labels[l] : out->labels[k]; };
        for (int t = f; t < l; ++t) {
            const int u = t + 1;
            const bool curve_t = role(t) == 14, curve_u = role(u) == 14;
            if (!curve_t && !curve_u) continue;
            const double ax = out->x[t], ay = out->y[t], bx = out->x[u], by = out->y[u];
            double bulge = 0.0;
            if (curve_t) {
                const int c = t > f ? t - 1 : l - 1;
                bulge = std::max(bulge, sagitta(ax, ay, bx, by, out->x[c], out->y[c]));
            }
            if (curve_u) {
                const int c = u < l ? u + 1 : f + 1;
                bulge = std::max(bulge, sagitta(ax, ay, bx, by, out->x[c], out->y[c]));
            }
            const double reach = 2.0 * bulge + 1.0;
            const double dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
            for (int k = cs[a].first; k < cs[a].second; ++k) {
                if (!on_b.empty() && on_b[static_cast<std::size_t>(k - cs[a].first)]) continue;
                const double px = out->x[k], py = out->y[k];
                if (px < std::min(ax, bx) - reach || px > std::max(ax, bx) + reach ||
                    py < std::min(ay, by) - reach || py > std::max(ay, by) + reach)
                    continue;
                const double w =
                    len2 > 0.0 ? std::clamp(((px - ax) * dx + (py - ay) * dy) / len2, 0.0, 1.0)
                               : 0.0;
                if (std::hypot(ax + w * dx - px, ay + w * dy - py) <= reach) return true;
            }
        }
        return false;
    };
    std::vector<int> depth(m, 0);
    for (std::size_t a = 0; a < m; ++a)
        for (std::size_t b = 0; b < m; ++b) {
            if (a == b || std::fabs(area[b]) <= std::fabs(area[a])) continue;
            if (box[a][0] > box[b][1] || box[a][1] < box[b][0] || box[a][2] > box[b][3] ||
                box[a][3] < box[b][2])
                continue; // apart: no point of a inside b
            // Points of a that are points of b too (a loop cut off where a
            // contour passed twice through them, meeting b there) lie on b's
            // side: they say nothing of where a lies, and the others decide
            // (all of them where every point is one of b's).
            on_b.assign(static_cast<std::size_t>(cs[a].second - cs[a].first), 0);
            // Whether point k is one of b's (four of them at a time).
            const auto of_b = [&](int k) {
                int t = cs[b].first;
#if defined(__SSE2__)
                const __m128 px = _mm_set1_ps(out->x[k]), py = _mm_set1_ps(out->y[k]);
                for (; t + 4 <= cs[b].second; t += 4)
                    if (_mm_movemask_ps(
                            _mm_and_ps(_mm_cmpeq_ps(_mm_loadu_ps(out->x + t), px),
                                       _mm_cmpeq_ps(_mm_loadu_ps(out->y + t), py))) != 0)
                        return true;
#endif
                for (; t < cs[b].second; ++t)
                    if (out->x[k] == out->x[t] && out->y[k] == out->y[t])
                        return true;
                return false;
            };
            int shared = 0;
            for (int k = cs[a].first; k < cs[a].second; ++k)
                if (of_b(k)) {
                    on_b[static_cast<std::size_t>(k - cs[a].first)] = 1;
                    ++shared;
                }
            if (shared == cs[a].second - cs[a].first)
                std::fill(on_b.begin(), on_b.end(), 0);
            const auto counts = [&](int k) {
                return !on_b[static_cast<std::size_t>(k - cs[a].first)];
            };
            int in = 0, all = 0;
            for (int k = cs[a].first; k < cs[a].second; ++k)
                if (counts(k)) {
                    ++all;
                    in += inside(b, out->x[k], out->y[k]);
                }
            // Every point inside the polygon of b's points and none within
            // the reach of its curve sides: inside b (as a counter lies in
            // its bowl). Else b's curves may hold what its chords leave out,
            // or bow into b past its chords and leave out what they hold (a
            // loop cut off where a curve run passed through its end corner,
            // lying between the run's last arc and its chord): read again
            // through them (once read, b is read through its curves for
            // every contour after).
            if (!read[b] && (in < all || near_curve_side(a, b))) {
                read[b] = 1;
                if (std::find(out->labels + cs[b].first, out->labels + cs[b].second + 1,
                              int16_t{14}) != out->labels + cs[b].second + 1) {
                    contour_read_as_arcs(out, cs[b].first, cs[b].second, &arc_x[b], &arc_y[b]);
                    if (!arc_x[b].empty()) {
                        in = 0;
                        for (int k = cs[a].first; k < cs[a].second; ++k)
                            if (counts(k)) in += inside(b, out->x[k], out->y[k]);
                    }
                }
            }
            if (2 * in > all) ++depth[a];
        }
    std::size_t largest = 0;
    for (std::size_t c = 0; c < m; ++c)
        if (depth[c] == 0 && (depth[largest] != 0 || std::fabs(area[c]) > std::fabs(area[largest])))
            largest = c;
    const bool outer_ccw = area[largest] > 0.0;
    bool turned = false;
    for (std::size_t c = 0; c < m; ++c) {
        const bool want_ccw = (depth[c] % 2 == 0) == outer_ccw;
        if (area[c] == 0.0 || (area[c] > 0.0) == want_ccw) continue;
        // A contour about to be turned round is read through its curves
        // first (few are): it may turn its way as read.
        if ((twice_area_as_read(out, cs[c].first, cs[c].second, area[c]) > 0.0) == want_ccw)
            continue;
        std::reverse(out->labels + cs[c].first + 1, out->labels + cs[c].second);
        std::reverse(out->x + cs[c].first + 1, out->x + cs[c].second);
        std::reverse(out->y + cs[c].first + 1, out->y + cs[c].second);
        turned = true;
    }
    return turned;
}

// Takes out every contour of the letter that turns as its largest one, lies
// inside another turning so, in no contour turning the other way, and holds
// no other contour: ink within ink, which adds nothing to the region the
// contours wind. Turning by depth leaves such a contour where its points lie
// on the sides of the one around it, by a hair either way (a small loop the
// contouring leaves at a notch of the ink, meeting the outer contour at the
// notch's corner). A contour lies inside another where each of its points
// lies inside that one's points' polygon or within a unit of its sides, and
// some point more than a unit inside. true when a contour went.
bool drop_ink_inside_ink(letter_outline* out)
{
    struct Contour {
        int first, last; // last: the closing point
        double area;     // twice the area
        float box[4];
    };
    std::vector<Contour> cs;
    for (int i = 0; i < out->count;) {
        int j = i + 1;
        j = next_contour_start(out->labels, j, out->count);
        const int last = j - 1;
        bool closed = last - i >= 3 && out->x[last] == out->x[i] && out->y[last] == out->y[i];
        for (int k = i; k <= last && closed; ++k)
            closed = std::isfinite(out->x[k]) && std::isfinite(out->y[k]);
        if (closed) {
            Contour c{i, last, 0.0, {}};
            for (int k = i; k < last; ++k)
                c.area += static_cast<double>(out->x[k]) * out->y[k + 1] -
                          static_cast<double>(out->x[k + 1]) * out->y[k];
            array_minmax(out->x + i, last - i + 1, &c.box[0], &c.box[1]);
            array_minmax(out->y + i, last - i + 1, &c.box[2], &c.box[3]);
            cs.push_back(c);
        }
        i = j;
    }
    if (cs.size() < 2)
        return false;
    std::size_t largest = 0;
    for (std::size_t c = 0; c < cs.size(); ++c)
        if (std::fabs(cs[c].area) > std::fabs(cs[largest].area)) largest = c;
    const bool ink_ccw = cs[largest].area > 0.0;
    // Where (px, py) lies against contour b: 1 inside by more than a unit,
    // 0 within a unit of its sides, -1 outside by more.
    const auto against = [&](const Contour& b, double px, double py) {
        bool in = false;
        double near = 2.0; // the least squared distance to a side, up to 2
        for (int k = b.first; k < b.last; ++k) {
            const double ax = out->x[k], ay = out->y[k], bx = out->x[k + 1], by = out->y[k + 1];
            if ((ay > py) != (by > py) && px < ax + (py - ay) * (bx - ax) / (by - ay)) in = !in;
            const double dx = bx - ax, dy = by - ay, len = dx * dx + dy * dy;
            double t = len > 0.0 ? ((px - ax) * dx + (py - ay) * dy) / len : 0.0;
            t = std::clamp(t, 0.0, 1.0);
            const double ex = ax + t * dx - px, ey = ay + t * dy - py;
            near = std::fmin(near, ex * ex + ey * ey);
        }
        return near <= 1.0 ? 0 : (in ? 1 : -1);
    };
    const auto box_within = [](const Contour& a, const Contour& b) {
        return a.box[0] >= b.box[0] - 1.0f && a.box[1] <= b.box[1] + 1.0f &&
               a.box[2] >= b.box[2] - 1.0f && a.box[3] <= b.box[3] + 1.0f;
    };
    // Whether contour a lies inside contour b.
    const auto lies_in = [&](const Contour& a, const Contour& b) {
        if (std::fabs(a.area) >= std::fabs(b.area) || !box_within(a, b)) return false;
        bool deep = false;
        for (int k = a.first; k < a.last; ++k) {
            const int at = against(b, out->x[k], out->y[k]);
            if (at < 0) return false;
            deep = deep || at > 0;
        }
        return deep;
    };
    std::vector<bool> drop(cs.size(), false);
    bool any = false;
    for (std::size_t a = 0; a < cs.size(); ++a) {
        if (a == largest || cs[a].area == 0.0 || (cs[a].area > 0.0) != ink_ccw) continue;
        bool in_ink = false, in_counter = false;
        for (std::size_t b = 0; b < cs.size() && !in_counter; ++b) {
            if (b == a || cs[b].area == 0.0 || !box_within(cs[a], cs[b])) continue;
            if (!lies_in(cs[a], cs[b])) continue;
            if ((cs[b].area > 0.0) == ink_ccw)
                in_ink = true;
            else
                in_counter = true;
        }
        // A contour holding another is no leaf: without it, what it holds
        // would lie in the ink alone.
        for (std::size_t b = 0; b < cs.size() && in_ink && !in_counter; ++b)
            in_counter = b != a && box_within(cs[b], cs[a]);
        // One that turns as the ink by its chords alone, not as read through
        // its curves, is a counter.
        drop[a] = in_ink && !in_counter &&
                  (twice_area_as_read(out, cs[a].first, cs[a].last, cs[a].area) > 0.0) ==
                      ink_ccw;
        any = any || drop[a];
    }
    if (!any)
        return false;
    int n = 0;
    for (std::size_t c = 0, next = 0; c < cs.size(); ++c) {
        // Points between contours that are not closed stay where they are.
        for (int k = static_cast<int>(next); k < cs[c].first; ++k, ++n) {
            out->labels[n] = out->labels[k];
            out->x[n] = out->x[k];
            out->y[n] = out->y[k];
        }
        next = static_cast<std::size_t>(cs[c].last + 1);
        if (!drop[c])
            for (int k = cs[c].first; k <= cs[c].last; ++k, ++n) {
                out->labels[n] = out->labels[k];
                out->x[n] = out->x[k];
                out->y[n] = out->y[k];
            }
        if (c + 1 == cs.size())
            for (int k = cs[c].last + 1; k < out->count; ++k, ++n) {
                out->labels[n] = out->labels[k];
                out->x[n] = out->x[k];
                out->y[n] = out->y[k];
            }
    }
    out->count = n;
    return true;
}

// The letter's points in whole units (the font keeps no fractions), points
// that rounding put on their predecessor left out. A closed contour that
// the rounding leaves with a single point besides its start (a sliver of a
// counter whose curve point lies on its corner rounds to a side there and
// back) encloses nothing and goes: the fold pass reads a contour of three
// points as an open run and would leave it lying across the ink.
void round_to_units(letter_outline* out)
{
    int m = 0, first = 0, came_first = 0;
    for (int i = 0; i < out->count; ++i) {
        float x = out->x[i], y = out->y[i];
        x = static_cast<float>(anint_f32(&x));
        y = static_cast<float>(anint_f32(&y));
        const int16_t label = out->labels[i];
        const bool closing = label != 12 && (i + 1 == out->count || out->labels[i + 1] == 12);
        if (label == 12) {
            first = m;
            came_first = i;
        } else if (m - 1 > first && out->x[m - 1] == x && out->y[m - 1] == y) {
            if (closing) {
                --m; // the closing point takes the place of its twin
            } else {
                if (label == 13)
                    out->labels[m - 1] = 13; // a corner stays a corner
                continue;
            }
        }
        out->labels[m] = label;
        out->x[m] = x;
        out->y[m] = y;
        ++m;
        if (closing && m - first <= 3 && i - came_first >= 3 && out->x[first] == x &&
            out->y[first] == y)
            m = first;
    }
    out->count = m;
}

// Points of some contours of a letter, for the overlap merge.
struct MergeOutline {
    std::vector<int16_t> labels;
    std::vector<float> x, y;
};

// The merge driver's arrays: room for its 10000 points.
struct FinishMergeBuffers {
    static constexpr int kPoints = 10000;
    std::vector<int16_t> labels = std::vector<int16_t>(kPoints);
    std::vector<float> x = std::vector<float>(kPoints), y = std::vector<float>(kPoints);
    std::vector<float> scratch = std::vector<float>(kPoints);
    letter_outline tried{}; // a settled letter before it is taken
    letter_outline unfolded{}; // the same before its folds are taken out
    letter_outline cornered{}; // the same with its folds taken out, their corners kept
};

FinishMergeBuffers& finish_merge_buffers()
{
    static FinishMergeBuffers buffers;
    return buffers;
}

// One call of the merge driver on o (step 1: the union of its contours;
// step 2: o as the given set, substep 3 combining the two sets by mode and
// writing the result into o). false when the driver fails.
bool merge_call(int step, int substep, int mode, MergeOutline* o)
{
    FinishMergeBuffers& m = finish_merge_buffers();
    const int n = static_cast<int>(o->labels.size());
    if (n > FinishMergeBuffers::kPoints)
        return false;
    std::copy(o->labels.begin(), o->labels.end(), m.labels.begin());
    std::copy(o->x.begin(), o->x.end(), m.x.begin());
    std::copy(o->y.begin(), o->y.end(), m.y.begin());
    float header[17] = {};
    header[7] = static_cast<float>(n);
    int status = 0;
    hl_driver(&step, &substep, &mode, m.labels.data(), m.x.data(), m.y.data(), m.scratch.data(),
              m.scratch.data(), m.scratch.data(), header, &status);
    if (status != 0)
        return false;
    if (step == 2 && substep != 3)
        return true;
    const float count = header[7];
    if (!(count >= 0.0f && count <= static_cast<float>(FinishMergeBuffers::kPoints)))
        return false;
    const int k = static_cast<int>(count);
    o->labels.assign(m.labels.begin(), m.labels.begin() + k);
    o->x.assign(m.x.begin(), m.x.begin() + k);
    o->y.assign(m.y.begin(), m.y.begin() + k);
    return true;
}

bool reading_crosses_by_a_hair(int n, const int16_t* labels, const float* x, const float* y);

// A settled letter, in whole units, whose contour crosses itself where a
// counter poking out across its letter's edge became a notch: the notch's
// sides, less than a unit apart at its mouth, swap over on whole units. The
// contour is cut at its crossings into the loops of the region it winds in
// its own sense (the notch's deep part a counter of its own, closed where
// its sides cross), as the finish cuts a letter's contours, and rounded
// again. true when that leaves no contour crossing as the engine reads them.
bool untangle_settled(letter_outline* tried, bool fold_corners)
{
    bool untangled = false;
    for (int pass = 0; pass < 4; ++pass) {
        bool cut = false;
        if (tov::untangle_outline_along_turn(kLetterCapacity, tried->count, tried->labels,
                                             tried->x, tried->y, cut, 0.5f) != 0)
            return false;
        if (!cut)
            break;
        untangled = true;
        round_to_units(tried);
        tov::drop_contour_folds(tried->count, tried->labels, tried->x, tried->y, 1.0f, false,
                                fold_corners);
    }
    const int n = tried->count;
    return untangled && n > 0 &&
           !tov::outline_contours_cross(n, tried->labels, tried->x, tried->y) &&
           !tov::outline_reading_crosses(n, tried->labels, tried->x, tried->y);
}

// Contours of a finished letter that still cross each other (a counter of
// the contouring with the pen thickness poking out across its letter's
// edge, a stroke piece of the letter's own turn lying across it): the
// region is where the contours wind, the contours turning as the largest
// one are ink and the others counters, but for those that lie outside the
// ink (arms drawn inside out). The ink contours are united, the counters
// united, and the counters taken out of the ink; where that fails
// or its result, in whole units, still crosses (after its contours crossing
// themselves are cut into their loops), the letter stays as it was.
// true when the letter was settled. fold_corners as for finish_letter.
bool settle_crossing_contours(letter_outline* out, bool fold_corners)
{
    const std::vector<bool> counter = letter_counters(out->count, out->labels, out->x, out->y);
    std::vector<std::pair<int, int>> cs; // first point, one past the last
    for (int i = 0; i < out->count;) {
        int j = i + 1;
        j = next_contour_start(out->labels, j, out->count);
        cs.emplace_back(i, j);
        i = j;
    }
    if (cs.empty())
        return false;
    MergeOutline ink, counters;
    for (std::size_t c = 0; c < cs.size(); ++c) {
        MergeOutline& to = counter[c] ? counters : ink;
        for (int k = cs[c].first; k < cs[c].second; ++k) {
            to.labels.push_back(out->labels[k]);
            to.x.push_back(out->x[k]);
            to.y.push_back(out->y[k]);
        }
    }
    // Counters read by their turn, as letter_counters reads them.
    const tov::HlCountersByTurn by_turn;
    if (!merge_call(1, 1, 3, &ink))
        return false;
    if (!counters.labels.empty()) {
        if (!merge_call(1, 1, 3, &counters) || !merge_call(2, 1, 1, &ink) ||
            !merge_call(2, 2, 1, &counters) || !merge_call(2, 3, 1, &ink))
            return false;
    }
    const int n = static_cast<int>(ink.labels.size());
    if (n <= 0 || n > kLetterCapacity)
        return false;
    letter_outline& tried = finish_merge_buffers().tried;
    std::copy(ink.labels.begin(), ink.labels.end(), tried.labels);
    std::copy(ink.x.begin(), ink.x.end(), tried.x);
    std::copy(ink.y.begin(), ink.y.end(), tried.y);
    tried.count = n;
    round_to_units(&tried);
    letter_outline& unfolded = finish_merge_buffers().unfolded;
    std::copy(tried.labels, tried.labels + tried.count, unfolded.labels);
    std::copy(tried.x, tried.x + tried.count, unfolded.x);
    std::copy(tried.y, tried.y + tried.count, unfolded.y);
    unfolded.count = tried.count;
    tov::drop_contour_folds(tried.count, tried.labels, tried.x, tried.y, 1.0f, false,
                            fold_corners);
    // A needle of the united letter narrower than a unit (a hairline arm of
    // a letter squeezed by the stretch or drawn at a flat pen) has its tip
    // taken for a fold: without the tip, the curve runs of its two sides
    // end in a hairpin that their arcs bulge across, onto the needle's other
    // side or a stroke edge beside it. The folds then go with their corners
    // kept, the curve points beside a corner that goes becoming corners, so
    // that the hairpin's sides run straight; where that crosses too, the
    // letter keeps its folds, where it does not cross with them. (A needle
    // whose straight side runs back through the curve point of its other
    // side, its two sides one stretch, crosses itself there, which the
    // crossing search reads as a touch.)
    const letter_outline* settled = &tried;
    if (tov::outline_contours_cross(tried.count, tried.labels, tried.x, tried.y)) {
        letter_outline& cornered = finish_merge_buffers().cornered;
        bool kept_corners = false;
        if (!fold_corners && unfolded.count != tried.count) {
            cornered = unfolded;
            tov::drop_contour_folds(cornered.count, cornered.labels, cornered.x, cornered.y, 1.0f,
                                    false, true);
            kept_corners = !tov::outline_contours_cross(cornered.count, cornered.labels,
                                                        cornered.x, cornered.y);
        }
        if (kept_corners)
            settled = &cornered;
        else if (unfolded.count != tried.count &&
            !tov::outline_contours_cross(unfolded.count, unfolded.labels, unfolded.x, unfolded.y))
            settled = &unfolded;
        else if (!untangle_settled(&tried, fold_corners))
            return false;
    } else if (reading_crosses_by_a_hair(tried.count, tried.labels, tried.x, tried.y)) {
        // A needle's tip taken for a fold can leave a curve point as the
        // new tip, the arcs through it crossing again a few units on by a
        // hair: the folds go with their corners kept, as above, where that
        // crosses nowhere.
        letter_outline& cornered = finish_merge_buffers().cornered;
        if (!fold_corners && unfolded.count != tried.count) {
            cornered = unfolded;
            tov::drop_contour_folds(cornered.count, cornered.labels, cornered.x, cornered.y, 1.0f,
                                    false, true);
            if (!tov::outline_contours_cross(cornered.count, cornered.labels, cornered.x,
                                             cornered.y) &&
                !reading_crosses_by_a_hair(cornered.count, cornered.labels, cornered.x,
                                           cornered.y))
                settled = &cornered;
        }
        // A notch whose sides swap over at its mouth by less than the
        // engine's searches read as a crossing (a needle of a counter, a
        // unit or so wide, poking out across the letter's edge at a flat
        // angle) is cut into its loops the same way.
        if (settled != &cornered && !untangle_settled(&tried, fold_corners))
            return false;
    }
    std::copy(settled->labels, settled->labels + settled->count, out->labels);
    std::copy(settled->x, settled->x + settled->count, out->x);
    std::copy(settled->y, settled->y + settled->count, out->y);
    out->count = settled->count;
    return true;
}

// Where a straight side and a curve run meet at a corner at a sharp angle
// (the tip of a thin spike), the arc that leaves the corner can bulge back
// across the straight side a few units on, in a lens too thin for the
// crossing test's contact band. The curve point after (or before) such a
// corner becomes a corner, so that the side runs straight to it; the curve
// beyond keeps its shape within a fraction of a unit. With near_tips, a
// crossing at a needle's tip nearer than half a unit to its corner counts
// too (see crosses). true when a point changed. (One round; see
// straighten_arcs_across_sides.)
bool straighten_arcs_across_sides_once(letter_outline* out, bool near_tips)
{
    // Whether (dx, dy) is at most half a unit long as std::hypot measures
    // it. The sum of the squares, within a few units in the last place of
    // its value (where it neither overflows nor underflows, and within far
    // less than the margins where it does), tells all lengths but those
    // within 1e-4 of a half, which hypot measures.
    const auto within_half = [](double dx, double dy) {
        const double d2 = dx * dx + dy * dy;
        if (d2 <= 0.2499) return true;
        if (d2 >= 0.2501) return false;
        return std::hypot(dx, dy) <= 0.5;
    };
    // Only a curve point becomes a corner: an outline without one has
    // nothing to straighten, and is not read.
    if (out->count <= 0 ||
        std::find(out->labels, out->labels + out->count, int16_t{14}) == out->labels + out->count)
        return false;
    const tov::HlContourSet* read =
        outline_as_read(out->count, out->labels, out->x, out->y);
    if (!read) return false;
    const tov::HlContourSet& s = *read;
    // The start and sweep of the arc from working point p to q, kept for
    // the arc last asked about in each place that asks (a needle's tip tries
    // each side before it with each side after it, at each crossing of
    // their circles, and so asks of one arc again and again).
    struct ArcSweep {
        int p = -1, q = -1;
        double a0 = 0.0, sweep = 0.0;
    };
    ArcSweep kept[3];
    const auto arc_sweep = [&](int p, int q, ArcSweep& k) {
        if (k.p == p && k.q == q) return;
        const double cx = s.cx[p], cy = s.cy[p];
        const double two_pi = 2 * std::acos(-1.0);
        k.p = p;
        k.q = q;
        k.a0 = std::atan2(static_cast<double>(s.y[p]) - cy, static_cast<double>(s.x[p]) - cx);
        k.sweep = std::atan2(static_cast<double>(s.y[q]) - cy, static_cast<double>(s.x[q]) - cx) -
                  k.a0;
        if (s.r[p] > 0.f) {
            while (k.sweep < 0.0) k.sweep += two_pi;
        } else {
            while (k.sweep > 0.0) k.sweep -= two_pi;
        }
    };
    // Whether (ix, iy) surely lies off the arc from working point p to q as
    // the angles read it (arc_sweep, and the point's angle from the arc's
    // start): told by the sides it lies on of the lines from the centre
    // through the start and the end, its turn from the start (the way the
    // arc turns) more than the arc's by far more than the rounding of the
    // angles. A point near one of those lines, or an arc that turns by
    // almost nothing or almost all round, is left to the angles.
    const auto surely_off = [&](int p, int q, double ix, double iy) {
        constexpr double kClear = 1e-9;
        const double cx = s.cx[p], cy = s.cy[p];
        const double turn = s.r[p] > 0.f ? 1.0 : -1.0; // counter-clockwise: 1
        const double sx = static_cast<double>(s.x[p]) - cx,
                     sy = static_cast<double>(s.y[p]) - cy;
        const double ex = static_cast<double>(s.x[q]) - cx,
                     ey = static_cast<double>(s.y[q]) - cy;
        const double vx = ix - cx, vy = iy - cy;
        const double ls = std::sqrt(sx * sx + sy * sy), le = std::sqrt(ex * ex + ey * ey),
                     lv = std::sqrt(vx * vx + vy * vy);
        // The sines of the turns from the start to the end and to the point,
        // and from the end to the point.
        const double to_end = turn * (sx * ey - sy * ex) / (ls * le);
        const double to_point = turn * (sx * vy - sy * vx) / (ls * lv);
        const double beyond = turn * (ex * vy - ey * vx) / (le * lv);
        if (to_end > kClear) // the arc turns by less than half round
            return to_point < -kClear || (to_point > kClear && beyond > kClear);
        return to_end < -kClear && to_point < -kClear && beyond > kClear;
    };
    // Whether line a->b crosses the arc that starts at working point p
    // farther than half a unit from corner (kx, ky). With at_tip, where the
    // corner ends the line, a crossing nearer the corner counts too, but for
    // one within a hundredth of a unit of it: at a needle's tip whose
    // straight side leaves along the tangent of the arc that ends there (a
    // curve run flattened by the fullness of textura curves and squeezed by
    // the stretch), the reading's circle passes the tip by a ten thousandth
    // of a unit, and the side comes out across the arc a few tenths of a
    // unit on, in a lens that reading_crosses_by_a_hair reads as a crossing.
    auto crosses = [&](double ax, double ay, double bx, double by, int p, int q, double kx,
                       double ky, bool at_tip) {
        const double cx = s.cx[p], cy = s.cy[p];
        const double px = s.x[p], py = s.y[p];
        const double rad = std::hypot(px - cx, py - cy);
        const double dx = bx - ax, dy = by - ay, fx = ax - cx, fy = ay - cy;
        const double A = dx * dx + dy * dy, B = 2 * (fx * dx + fy * dy),
                     C = fx * fx + fy * fy - rad * rad;
        const double disc = B * B - 4 * A * C;
        if (A <= 0.0 || disc < 0.0) return false;
        const double two_pi = 2 * std::acos(-1.0);
        const bool tip_line = at_tip && ((ax == kx && ay == ky) || (bx == kx && by == ky));
        // The arc's start and sweep are taken once a crossing of its circle
        // lies on the line and away from the corner.
        for (const double sign : {-1.0, 1.0}) {
            const double t = (-B + sign * std::sqrt(disc)) / (2 * A);
            if (t < 0.0 || t > 1.0) continue;
            const double ix = ax + t * dx, iy = ay + t * dy;
            const bool at_corner = within_half(ix - kx, iy - ky) &&
                                   !(tip_line && std::hypot(ix - kx, iy - ky) > 0.01);
            if (at_corner || surely_off(p, q, ix, iy)) continue;
            arc_sweep(p, q, kept[2]);
            const double a0 = kept[2].a0, sweep = kept[2].sweep;
            double a = std::atan2(iy - cy, ix - cx) - a0;
            if (sweep > 0.0) {
                while (a < 0.0) a += two_pi;
                if (a <= sweep) return true;
            } else {
                while (a > 0.0) a -= two_pi;
                if (a >= sweep) return true;
            }
        }
        return false;
    };
    // Whether the arc that starts at working point p (and ends at q) surely
    // meets the line that arrives at p from (ax, ay) at p alone, as crosses
    // reads them, told without its roots and angles. The line meets the
    // arc's circle once more, where its chord from p runs back along the
    // line (or ahead of p, off the line); a chord from p leaves the tangent
    // at p by half the arc it spans, so that point lies on the arc only
    // where the line leaves the tangent by no more than the chord to the
    // arc's end (put on the circle) does. Where the line leaves it by far
    // more than the rounding of crosses (read on circles of a hundredth of a
    // unit to 10^6 units and lines of up to 10^4 units only), crosses finds the
    // point that stands at p within half a unit of it and the other off the
    // arc. (An arc that turns by almost nothing, whose sweep crosses may
    // read as a full turn, is left to crosses.)
    const auto leaves_line_behind = [&](double ax, double ay, int p, int q) {
        if (s.r[p] == 0.f) return false;
        const double cx = s.cx[p], cy = s.cy[p];
        const double px = s.x[p], py = s.y[p];
        const double rx = px - cx, ry = py - cy, rad = std::sqrt(rx * rx + ry * ry);
        const double turn = s.r[p] > 0.f ? 1.0 : -1.0; // counter-clockwise: 1
        const double tx = -turn * ry / rad, ty = turn * rx / rad; // the tangent at p
        const double ux = ax - px, uy = ay - py, len = std::sqrt(ux * ux + uy * uy);
        const double ex = static_cast<double>(s.x[q]) - cx,
                     ey = static_cast<double>(s.y[q]) - cy;
        const double to_end = std::sqrt(ex * ex + ey * ey);
        const double wx = cx + rad * ex / to_end - px, wy = cy + rad * ey / to_end - py;
        const double chord = std::sqrt(wx * wx + wy * wy);
        const double back = (tx * ux + ty * uy) / len, end = (tx * wx + ty * wy) / chord;
        // The sine of the arc's turn (its cosine's sign only).
        const double sine = turn * (rx * ey - ry * ex) / (rad * to_end);
        return rad >= 0.01 && rad <= 1e6 && len <= 1e4 &&
               (std::fabs(sine) >= 1e-9 || rx * ex + ry * ey < 0.0) && back < end - 0.05;
    };
    // Whether the line that leaves the end q of the arc from working point p
    // towards (bx, by) surely meets that arc near q alone, as crosses reads
    // them: as above, the arc run back from its end (put on the circle) to
    // its start. The end stands off the circle by the rounding of its
    // reading; where that is a thousandth of a unit or less, the chord to a
    // point of the circle more than half a unit away runs along the line to
    // within far less than the margin.
    const auto leaves_arc_ahead = [&](double bx, double by, int p, int q) {
        if (s.r[p] == 0.f) return false;
        const double cx = s.cx[p], cy = s.cy[p];
        const double hx = static_cast<double>(s.x[p]) - cx,
                     hy = static_cast<double>(s.y[p]) - cy;
        const double rad = std::sqrt(hx * hx + hy * hy);
        const double ex = static_cast<double>(s.x[q]) - cx,
                     ey = static_cast<double>(s.y[q]) - cy;
        const double to_end = std::sqrt(ex * ex + ey * ey);
        const double turn = s.r[p] > 0.f ? -1.0 : 1.0; // run back: clockwise for -1
        const double tx = -turn * ey / to_end, ty = turn * ex / to_end; // its tangent at q
        const double ux = bx - s.x[q], uy = by - s.y[q], len = std::sqrt(ux * ux + uy * uy);
        const double wx = hx - rad * ex / to_end, wy = hy - rad * ey / to_end;
        const double chord = std::sqrt(wx * wx + wy * wy);
        const double ahead = (tx * ux + ty * uy) / len, start = (tx * wx + ty * wy) / chord;
        const double sine = turn * (ex * hy - ey * hx) / (to_end * rad);
        return rad >= 0.01 && rad <= 1e6 && len <= 1e4 && std::fabs(to_end - rad) <= 1e-3 &&
               (std::fabs(sine) >= 1e-9 || ex * hx + ey * hy < 0.0) && ahead < start - 0.05;
    };
    // Whether (ix, iy) lies on the arc that starts at working point p and
    // ends at q (on its circle, within its sweep).
    auto on_arc = [&](int p, int q, double ix, double iy, ArcSweep& k) {
        if (surely_off(p, q, ix, iy)) return false;
        const double cx = s.cx[p], cy = s.cy[p];
        const double two_pi = 2 * std::acos(-1.0);
        arc_sweep(p, q, k);
        const double a0 = k.a0, sweep = k.sweep;
        double a = std::atan2(iy - cy, ix - cx) - a0;
        if (s.r[p] > 0.f) {
            while (a < 0.0) a += two_pi;
            return a <= sweep;
        }
        while (a > 0.0) a -= two_pi;
        return a >= sweep;
    };
    // Whether the sides starting at working points p and q (each ending at
    // the next point, pn and qn; one of them an arc at least) cross farther
    // than half a unit from the corner (kx, ky) of a needle's tip (a line
    // and an arc nearer it too with near_tips, see crosses).
    auto arc_pair_crosses = [&](int p, int pn, int q, int qn, double kx, double ky) {
        const bool p_arc = tov::hl_kind_unit(s.kind[p]) == 1 && s.r[p] != 0.f;
        const bool q_arc = tov::hl_kind_unit(s.kind[q]) == 1 && s.r[q] != 0.f;
        if (!p_arc && !q_arc) return false;
        if (!p_arc) return crosses(s.x[p], s.y[p], s.x[pn], s.y[pn], q, qn, kx, ky, near_tips);
        if (!q_arc) return crosses(s.x[q], s.y[q], s.x[qn], s.y[qn], p, pn, kx, ky, near_tips);
        const double ax = s.cx[p], ay = s.cy[p], bx = s.cx[q], by = s.cy[q];
        const double ra = std::hypot(s.x[p] - ax, s.y[p] - ay);
        const double rb = std::hypot(s.x[q] - bx, s.y[q] - by);
        const double dx = bx - ax, dy = by - ay, d = std::hypot(dx, dy);
        if (!(d > 0.0) || d > ra + rb || d < std::fabs(ra - rb)) return false;
        const double along = (ra * ra - rb * rb + d * d) / (2 * d);
        const double across = std::sqrt(std::max(0.0, ra * ra - along * along));
        const double mx = ax + along * dx / d, my = ay + along * dy / d;
        for (const double sign : {-1.0, 1.0}) {
            const double ix = mx - sign * across * dy / d, iy = my + sign * across * dx / d;
            if (within_half(ix - kx, iy - ky)) continue;
            if (on_arc(p, pn, ix, iy, kept[0]) && on_arc(q, qn, ix, iy, kept[1])) return true;
        }
        return false;
    };
    bool changed = false;
    int first = 0; // digitised start of the contour
    for (int c = 1; c <= s.contour_count; ++c) {
        const int f = s.contour_first(c) - 1, l = s.contour_last(c) - 1;
        int last = first + 1;
        last = next_contour_start(out->labels, last, out->count);
        // The digitised point of working point p: every working point but
        // a biarc joint is one (counted where a point is to change, which
        // few are). A curve point that the reading took for the point
        // before it (one rounded onto its neighbour) has no working point,
        // so that the count runs short after it: the digitised point is
        // then the next one from the count on that stands at p's place.
        const auto dig = [&](int p) {
            int d = first - 1;
            for (int w = f; w <= p; ++w)
                if (s.label[w] != 0) ++d;
            for (int e = d; e < last; ++e)
                if (out->x[e] == s.x[p] && out->y[e] == s.y[p])
                    return e;
            return d;
        };
#if defined(__SSE2__)
        // Whether none of the four points i..i+3 (i - 1 and i + 4 points of
        // the contour too) can make a corner, as the test below reads them:
        // each is a biarc joint, lies between two lines, or lies between two
        // arcs that do not turn back at it (the product of its sides, as
        // that test takes it, no less than 0). Kinds read by their last
        // digit are left to that test.
        const auto plain_four = [&](int i) {
            const auto words = [](const int* v) {
                return _mm_loadu_si128(reinterpret_cast<const __m128i*>(v));
            };
            const __m128i kin = words(&s.kind[i - 1]), kout = words(&s.kind[i]);
            const __m128i nineteen = _mm_set1_epi32(19);
            if (_mm_movemask_epi8(_mm_or_si128(_mm_cmpgt_epi32(kin, nineteen),
                                               _mm_cmpgt_epi32(kout, nineteen))) != 0)
                return false;
            const auto arc = [](__m128i kind) {
                return _mm_or_si128(_mm_cmpeq_epi32(kind, _mm_set1_epi32(1)),
                                    _mm_cmpeq_epi32(kind, _mm_set1_epi32(11)));
            };
            const __m128i in_arc = arc(kin), out_arc = arc(kout);
            const __m128i joint = _mm_cmpeq_epi32(words(&s.label[i]), _mm_setzero_si128());
            // The sides' steps in floats, their product in doubles, two
            // points at a time.
            const __m128 xi = _mm_loadu_ps(&s.x[i]), yi = _mm_loadu_ps(&s.y[i]);
            const __m128 ix = _mm_sub_ps(xi, _mm_loadu_ps(&s.x[i - 1]));
            const __m128 iy = _mm_sub_ps(yi, _mm_loadu_ps(&s.y[i - 1]));
            const __m128 ox = _mm_sub_ps(_mm_loadu_ps(&s.x[i + 1]), xi);
            const __m128 oy = _mm_sub_ps(_mm_loadu_ps(&s.y[i + 1]), yi);
            const auto back = [](__m128 ix, __m128 iy, __m128 ox, __m128 oy) {
                const __m128d dot = _mm_add_pd(_mm_mul_pd(_mm_cvtps_pd(ix), _mm_cvtps_pd(ox)),
                                               _mm_mul_pd(_mm_cvtps_pd(iy), _mm_cvtps_pd(oy)));
                return _mm_castpd_ps(_mm_cmplt_pd(dot, _mm_setzero_pd()));
            };
            const auto high = [](__m128 v) { return _mm_movehl_ps(v, v); };
            const __m128i turns_back = _mm_castps_si128(
                _mm_shuffle_ps(back(ix, iy, ox, oy), back(high(ix), high(iy), high(ox), high(oy)),
                               _MM_SHUFFLE(2, 0, 2, 0)));
            const __m128i need = _mm_andnot_si128(
                joint, _mm_or_si128(_mm_xor_si128(in_arc, out_arc),
                                    _mm_and_si128(_mm_and_si128(in_arc, out_arc), turns_back)));
            return _mm_movemask_epi8(need) == 0;
        };
        int looked_at = f; // the points before it were looked at four at a time
#endif
        for (int i = f; i <= l; ++i) {
#if defined(__SSE2__)
            if (i >= looked_at && i > f && i + 4 <= l) {
                looked_at = i + 4;
                if (plain_four(i)) {
                    i += 3;
                    continue;
                }
            }
#endif
            if (s.label[i] == 0) continue; // a biarc joint: no corner
            const int h = i > f ? i - 1 : l, j = i < l ? i + 1 : f;
            const bool in_arc = tov::hl_kind_unit(s.kind[h]) == 1,
                       out_arc = tov::hl_kind_unit(s.kind[i]) == 1;
            if (!in_arc && !out_arc) continue;
            int make = -1;
            // A needle's tip: the sides turn back by more than 135 degrees.
            const auto sharp = [&]() {
                const double ix = s.x[i] - s.x[h], iy = s.y[i] - s.y[h];
                const double ox = s.x[j] - s.x[i], oy = s.y[j] - s.y[i];
                const double dot = ix * ox + iy * oy;
                return dot < 0.0 && 2.0 * dot * dot > (ix * ix + iy * iy) * (ox * ox + oy * oy);
            };
            if (!in_arc && !leaves_line_behind(s.x[h], s.y[h], i, j) &&
                crosses(s.x[h], s.y[h], s.x[i], s.y[i], i, j, s.x[i], s.y[i], false)) {
                // The next digitised point after the corner.
                int p = i + 1 <= l ? i + 1 : f;
                while (s.label[p] == 0) p = p < l ? p + 1 : f;
                make = dig(p);
            } else if (!out_arc && !leaves_arc_ahead(s.x[j], s.y[j], h, i) &&
                       crosses(s.x[i], s.y[i], s.x[j], s.y[j], h, i, s.x[i], s.y[i], false)) {
                int p = h;
                while (s.label[p] == 0) p = p > f ? p - 1 : l;
                make = dig(p);
            } else if (sharp()) {
                // At the tip of a needle, a side of the two sections
                // before the corner may cross one of the two after it (each
                // section a biarc, or a line): then the curve point beside
                // the corner on the curve side (the shorter one where both
                // are curves) becomes a corner, and that side runs straight.
                bool cross = false;
                for (int p = h, pn = i, in_points = 0; !cross && in_points < 2;) {
                    for (int q = i, qn = j, out_points = 0; !cross && out_points < 2;) {
                        cross = arc_pair_crosses(p, pn, q, qn, s.x[i], s.y[i]);
                        out_points += s.label[qn] != 0;
                        q = qn;
                        qn = qn < l ? qn + 1 : f;
                        if (q == i) break;
                    }
                    in_points += s.label[p] != 0;
                    pn = p;
                    p = p > f ? p - 1 : l;
                    if (pn == i) break;
                }
                if (!cross) continue;
                const double in_len = std::hypot(s.x[i] - s.x[h], s.y[i] - s.y[h]);
                const double out_len = std::hypot(s.x[j] - s.x[i], s.y[j] - s.y[i]);
                int p = i;
                if (!in_arc || (out_arc && out_len <= in_len)) {
                    p = i + 1 <= l ? i + 1 : f;
                    while (s.label[p] == 0) p = p < l ? p + 1 : f;
                } else {
                    p = h;
                    while (s.label[p] == 0) p = p > f ? p - 1 : l;
                }
                make = dig(p);
            } else {
                continue;
            }
            if (make >= first && make < last && out->labels[make] == 14) {
                out->labels[make] = 13;
                changed = true;
            }
        }
        first = last;
    }
    return changed;
}

// straighten_arcs_across_sides_once until no point changes. At a needle's
// tip between two curve runs, the side of the two that becomes straight can
// leave the arc of the other bulging back across it a few units on (by a
// twentieth of a unit at a hairline pen's thin counter, an arc of a hundred
// units running back along its straight side): the next round makes the
// curve point after that arc's corner a corner too. Each round makes curve
// points corners and none the other way, so the rounds end. true when a
// point changed.
bool straighten_arcs_across_sides(letter_outline* out, bool near_tips = false)
{
    bool changed = false;
    while (straighten_arcs_across_sides_once(out, near_tips)) changed = true;
    return changed;
}

// Whether the points from..to (inclusive) all stand at finite places: no
// coordinate has every bit of its exponent set. (Counted without a branch,
// four points at a time where the vector unit allows.)
bool places_finite(const float* x, const float* y, int from, int to)
{
    constexpr std::uint32_t kExponent = 0x7f800000u;
    std::uint32_t not_finite = 0;
    int k = from;
#if defined(__SSE2__)
    const __m128i exponent = _mm_set1_epi32(static_cast<int>(kExponent));
    __m128i some = _mm_setzero_si128();
    for (; k + 3 <= to; k += 4) {
        const __m128i bx = _mm_loadu_si128(reinterpret_cast<const __m128i*>(x + k));
        const __m128i by = _mm_loadu_si128(reinterpret_cast<const __m128i*>(y + k));
        some = _mm_or_si128(some, _mm_cmpeq_epi32(_mm_and_si128(bx, exponent), exponent));
        some = _mm_or_si128(some, _mm_cmpeq_epi32(_mm_and_si128(by, exponent), exponent));
    }
    not_finite = _mm_movemask_epi8(some) != 0 ? 1u : 0u;
#endif
    for (; k <= to; ++k) {
        std::uint32_t bx, by;
        std::memcpy(&bx, &x[k], sizeof bx);
        std::memcpy(&by, &y[k], sizeof by);
        not_finite |= static_cast<std::uint32_t>((bx & kExponent) == kExponent) |
                      static_cast<std::uint32_t>((by & kExponent) == kExponent);
    }
    return not_finite == 0;
}

// Whether some two of the m points from first on stand at one place (all of
// them finite).
bool some_point_repeats(int m, const float* x, const float* y)
{
    // An open table of the places, twice as many slots as points or more,
    // kept from call to call so that it is not cleared for each: a slot
    // holds a place of this call where its mark is this call's number. The
    // bits of two NaNs (the empty slot of an earlier table) are no place.
    struct Slot {
        std::uint64_t key;
        std::uint32_t mark;
    };
    static std::vector<Slot> table;
    static std::uint32_t call = 0;
    constexpr std::uint64_t kNoPlace = 0x7fc000007fc00000ull;
    int bits = 4;
    while ((std::size_t{1} << bits) < 2 * static_cast<std::size_t>(m))
        ++bits;
    const std::size_t mask = (std::size_t{1} << bits) - 1;
    if (table.size() <= mask || ++call == 0) {
        // A larger table, or the numbers have run round: every mark anew.
        if (table.size() <= mask)
            table.resize(mask + 1);
        for (Slot& t : table)
            t.mark = 0;
        call = 1;
    }
    for (int k = 0; k < m; ++k) {
        // 0 and -0 stand at one place: adding +0 makes -0 +0 and leaves
        // every other value as it is.
        const float px = x[k] + 0.0f, py = y[k] + 0.0f;
        std::uint32_t bx = 0, by = 0;
        std::memcpy(&bx, &px, sizeof bx);
        std::memcpy(&by, &py, sizeof by);
        const std::uint64_t key = (static_cast<std::uint64_t>(bx) << 32) | by;
        if (key == kNoPlace)
            continue;
        std::size_t slot = static_cast<std::size_t>((key * 0x9e3779b97f4a7c15ull) >> (64 - bits));
        while (table[slot].mark == call) {
            if (table[slot].key == key)
                return true;
            slot = (slot + 1) & mask;
        }
        table[slot] = {key, call};
    }
    return false;
}

// Whether some closed contour of the outline passes twice through one point
// and crosses itself there, or at the far end of a stretch it runs along
// twice (either way): the engine's crossing test reads a contact at the end
// of a segment as a touch, so it does not tell. Around the point (the
// stretch drawn together into one), the four sides of the two passes that
// leave it alternate between the passes where they cross. Where it does
// not cross and repeats is given, *repeats tells whether a closed contour
// passes twice through a point (as passes_twice_through_a_point), 1 or 0,
// or -1 where some closed contour has a point at no finite place (not read).
bool crosses_at_repeated_point(int n, const int16_t* labels, const float* x, const float* y,
                               int* repeats = nullptr)
{
    std::vector<std::pair<std::pair<float, float>, int>> at;
    bool some_repeat = false, all_read = true;
    for (int i = 0; i < n;) {
        int j = i + 1;
        j = next_contour_start(labels, j, n);
        const int last = j - 1; // the closing point, the twin of i
        const int m = last - i;
        const bool closed = m >= 3 && x[last] == x[i] && y[last] == y[i];
        const bool finite = closed && places_finite(x, y, i, last);
        all_read = all_read && (finite || !closed);
        if (finite && some_point_repeats(m, x + i, y + i)) {
            some_repeat = true;
            at.clear();
            for (int k = 0; k < m; ++k) at.push_back({{x[i + k], y[i + k]}, k});
            std::sort(at.begin(), at.end());
            auto same = [&](int a, int b) { return x[i + a] == x[i + b] && y[i + a] == y[i + b]; };
            auto step = [&](int k, int d) { return (k + d + m) % m; };
            for (std::size_t u = 0; u + 1 < at.size(); ++u) {
                // A point the contour runs through more than eight times is
                // left to the other checks (it would cost a walk per pair).
                if (u + 8 < at.size() && at[u + 8].first == at[u].first)
                    continue;
                for (std::size_t v = u + 1; v < at.size() && at[v].first == at[u].first; ++v) {
                    const int p = at[u].second, q = at[v].second;
                    if (same(p, step(p, 1)) || same(p, step(p, -1)) || same(q, step(q, 1)) ||
                        same(q, step(q, -1)))
                        continue; // a point repeated in place: no side leaves it
                    // The second pass runs the shared stretch, if any, the
                    // other way where its neighbours say so.
                    const int d = same(step(p, 1), step(q, -1)) || same(step(p, -1), step(q, 1))
                                      ? -1
                                      : 1;
                    int a0 = p, b0 = q, a1 = p, b1 = q, walked = 0;
                    while (walked < m && same(step(a0, -1), step(b0, -d))) {
                        a0 = step(a0, -1);
                        b0 = step(b0, -d);
                        ++walked;
                    }
                    while (walked < m && same(step(a1, 1), step(b1, d))) {
                        a1 = step(a1, 1);
                        b1 = step(b1, d);
                        ++walked;
                    }
                    if (walked >= m)
                        continue; // one pass runs along the other all round
                    // The sides leaving each end, by the angle from the
                    // stretch (from the first side where there is none),
                    // each end in turn.
                    struct Ray {
                        double angle;
                        int pass;
                    };
                    Ray rays[4];
                    const int ends = a0 == a1 ? 1 : 2;
                    const int ends_at[2] = {a0, a1};
                    const int first_side[2][2] = {{step(a0, -1), step(b0, -d)},
                                                  {step(a1, 1), step(b1, d)}};
                    const int into[2] = {step(a0, 1), step(a1, -1)};
                    int count = 0;
                    bool flat = false;
                    for (int e = 0; e < ends; ++e) {
                        const int o = i + ends_at[e];
                        const int r = ends == 1 ? i + first_side[1][0] : i + into[e];
                        const double rx = static_cast<double>(x[r]) - x[o];
                        const double ry = static_cast<double>(y[r]) - y[o];
                        const int sides = ends == 1 ? 2 : 1;
                        for (int t = 0; t < sides; ++t)
                            for (int pass = 0; pass < 2; ++pass) {
                                const int k = i + first_side[ends == 1 ? t : e][pass];
                                const double vx = static_cast<double>(x[k]) - x[o];
                                const double vy = static_cast<double>(y[k]) - y[o];
                                double angle = std::atan2(rx * vy - ry * vx, rx * vx + ry * vy);
                                if (angle < 0.0) angle += 2 * std::acos(-1.0);
                                flat = flat || (vx == 0.0 && vy == 0.0);
                                rays[count++] = {angle, pass};
                            }
                        Ray* from = rays + (ends == 1 ? 0 : 2 * e);
                        std::sort(from, rays + count,
                                  [](const Ray& g, const Ray& h) { return g.angle < h.angle; });
                        for (Ray* g = from; g + 1 < rays + count; ++g)
                            flat = flat || g->angle == (g + 1)->angle;
                    }
                    if (!flat && rays[0].pass == rays[2].pass && rays[1].pass == rays[3].pass)
                        return true;
                }
            }
        }
        i = j;
    }
    if (repeats)
        *repeats = all_read ? (some_repeat ? 1 : 0) : -1;
    return false;
}

// Whether some closed contour of the outline (in whole units, no point
// repeating its predecessor) passes twice through one point.
bool passes_twice_through_a_point(int n, const int16_t* labels, const float* x, const float* y)
{
    for (int i = 0; i < n;) {
        int j = i + 1;
        j = next_contour_start(labels, j, n);
        const int last = j - 1; // the closing point, the twin of i
        const int m = last - i;
        if (m >= 3 && x[last] == x[i] && y[last] == y[i] && some_point_repeats(m, x + i, y + i))
            return true;
        i = j;
    }
    return false;
}

// Whether some closed contour of the outline passes twice through one point
// other than by a point repeating the one before it in place.
bool touches_itself_at_a_point(int n, const int16_t* labels, const float* x, const float* y)
{
    static std::vector<float> px, py;
    for (int i = 0; i < n;) {
        const int j = next_contour_start(labels, i + 1, n);
        const int last = j - 1; // the closing point, the twin of i
        const int m = last - i;
        if (m >= 3 && x[last] == x[i] && y[last] == y[i] && places_finite(x, y, i, last)) {
            px.clear();
            py.clear();
            for (int k = i; k < last; ++k) {
                const int before = k == i ? last - 1 : k - 1;
                if (x[k] == x[before] && y[k] == y[before])
                    continue;
                px.push_back(x[k]);
                py.push_back(y[k]);
            }
            if (px.size() >= 3 &&
                some_point_repeats(static_cast<int>(px.size()), px.data(), py.data()))
                return true;
        }
        i = j;
    }
    return false;
}

// Cuts every closed contour of the outline (in whole units, no point
// repeating its predecessor) that passes twice through a point into the
// loops between its passes there, each loop starting and closing at that
// point as a corner; a loop of fewer than three points (a spike running out
// and back) encloses nothing and goes. Where a contour touches itself there
// without crossing, the loops are simple contours that meet in that point
// (the clean-up of an offset can leave its swallowtail at a concave corner
// of a wide pen as a loop of the contour, the ink around it passing through
// both its ends). false, the outline unchanged, where the loops would not
// fit the letter.
bool cut_at_points_passed_twice(letter_outline* out)
{
    static std::vector<int16_t> cl;
    static std::vector<float> cx, cy;
    cl.clear();
    cx.clear();
    cy.clear();
    // The loops still to look at, each a ring of points (no closing twin).
    struct Ring {
        std::vector<int16_t> l;
        std::vector<float> x, y;
    };
    std::vector<Ring> todo;
    std::vector<std::pair<std::pair<float, float>, int>> at;
    for (int i = 0; i < out->count;) {
        int j = i + 1;
        j = next_contour_start(out->labels, j, out->count);
        const int last = j - 1; // the closing point, the twin of i
        const int m = last - i;
        bool finite = true;
        for (int k = i; k <= last && finite; ++k)
            finite = std::isfinite(out->x[k]) && std::isfinite(out->y[k]);
        if (!finite || m < 3 || out->x[last] != out->x[i] || out->y[last] != out->y[i] ||
            !some_point_repeats(m, out->x + i, out->y + i)) {
            cl.insert(cl.end(), out->labels + i, out->labels + j);
            cx.insert(cx.end(), out->x + i, out->x + j);
            cy.insert(cy.end(), out->y + i, out->y + j);
            i = j;
            continue;
        }
        todo.clear();
        Ring whole;
        whole.l.assign(out->labels + i, out->labels + last);
        whole.l[0] = out->labels[last]; // the first point's role
        whole.x.assign(out->x + i, out->x + last);
        whole.y.assign(out->y + i, out->y + last);
        todo.push_back(std::move(whole));
        while (!todo.empty()) {
            Ring r = std::move(todo.back());
            todo.pop_back();
            const int k = static_cast<int>(r.x.size());
            // The first pair of passes through one point.
            at.clear();
            for (int q = 0; q < k; ++q) at.push_back({{r.x[q], r.y[q]}, q});
            std::sort(at.begin(), at.end());
            int p = -1, q = -1;
            for (std::size_t u = 0; u + 1 < at.size() && p < 0; ++u)
                if (at[u].first == at[u + 1].first) {
                    p = at[u].second;
                    q = at[u + 1].second;
                }
            if (p < 0) {
                if (k < 3) continue; // encloses nothing
                cl.push_back(12);
                cx.push_back(r.x[0]);
                cy.push_back(r.y[0]);
                cl.insert(cl.end(), r.l.begin() + 1, r.l.end());
                cx.insert(cx.end(), r.x.begin() + 1, r.x.end());
                cy.insert(cy.end(), r.y.begin() + 1, r.y.end());
                cl.push_back(r.l[0]);
                cx.push_back(r.x[0]);
                cy.push_back(r.y[0]);
                continue;
            }
            // The loop p..q (q left out: p stands for it) and the rest,
            // q..p round the end; each starts at the point as a corner.
            Ring a, b;
            for (int t = p; t < q; ++t) {
                a.l.push_back(r.l[t]);
                a.x.push_back(r.x[t]);
                a.y.push_back(r.y[t]);
            }
            for (int t = q; t != p; t = (t + 1) % k) {
                b.l.push_back(r.l[t]);
                b.x.push_back(r.x[t]);
                b.y.push_back(r.y[t]);
            }
            a.l[0] = 13;
            b.l[0] = 13;
            todo.push_back(std::move(a));
            todo.push_back(std::move(b));
        }
        i = j;
    }
    if (cl.size() > static_cast<std::size_t>(kLetterCapacity))
        return false;
    out->count = static_cast<int>(cl.size());
    std::copy(cl.begin(), cl.end(), out->labels);
    std::copy(cx.begin(), cx.end(), out->x);
    std::copy(cy.begin(), cy.end(), out->y);
    return true;
}

// How far the reading of side i (from (ax, ay) to (bx, by)) strays from its
// chord: the sagitta of an arc that turns less than half round (its centre
// on the side it turns to), else its diameter; a little more for the
// rounding. A straight side strays nowhere.
double side_bulge(const tov::HlContourSet& s, int i, double ax, double ay, double bx, double by)
{
    if (tov::hl_kind_unit(s.kind[i]) != 1 || s.r[i] == 0.0f) return 0.0;
    const double r = s.r[i], rad = std::fabs(r);
    const double h2 = 0.25 * ((bx - ax) * (bx - ax) + (by - ay) * (by - ay));
    const double side = (bx - ax) * (s.cy[i] - ay) - (by - ay) * (s.cx[i] - ax);
    const double bulge = (side > 0.0) == (r > 0.0) && h2 <= rad * rad
                             ? rad - std::sqrt(rad * rad - h2)
                             : 2.0 * rad;
    return bulge * (1.0 + 1e-6) + 1e-3;
}

// The way side i of the reading (from its point i to its point next) runs at
// its point k, its start or its end: a line's chord, an arc's tangent there.
void side_way_at(const tov::HlContourSet& s, int i, int next, int k, double& wx, double& wy)
{
    if (tov::hl_kind_unit(s.kind[i]) == 1 && s.r[i] != 0.0f) {
        const double rx = static_cast<double>(s.x[k]) - s.cx[i];
        const double ry = static_cast<double>(s.y[k]) - s.cy[i];
        wx = s.r[i] > 0.0f ? -ry : ry;
        wy = s.r[i] > 0.0f ? rx : -rx;
    } else {
        wx = static_cast<double>(s.x[next]) - s.x[i];
        wy = static_cast<double>(s.y[next]) - s.y[i];
    }
}

// Whether the reading turns back by more than a right angle at point k,
// where side i (from its point i) ends and side k (to its point next) starts.
bool turns_back_at(const tov::HlContourSet& s, int i, int k, int next)
{
    double ix = 0, iy = 0, ox = 0, oy = 0;
    side_way_at(s, i, k, k, ix, iy);
    side_way_at(s, k, next, k, ox, oy);
    return ix * ox + iy * oy < 0.0;
}

// Whether the outline as the engine reads it (its arcs followed to within a
// hundredth of a unit, and to within a hundred thousandth where two pieces
// come nearer each other than their arcs stray from their chords) crosses
// itself or another contour anywhere, by however little: two pieces of the
// reading, not neighbours, cross cleanly, or two pieces of one contour run
// along each other on one line. The
// engine's searches read a side passing within a tenth of a unit of a corner
// as touching it, and let a side poke across another by less. On whole units
// a counter's corner can land on the side of its outer contour, and the union
// of the two then pass a hundredth of a unit across the corner where they
// meet; a needle's curve sides, thinner than a unit near its tip, can swap
// over in a lens thinner than a tenth. Only the sides whose boxes, grown by
// how far their arcs stray from their chords, meet are read.
bool reading_crosses_by_a_hair(int n, const int16_t* labels, const float* x, const float* y)
{
    constexpr double kWithin = 0.01, kFiner = 1e-5;
    const tov::HlContourSet* loaded = outline_as_read(n, labels, x, y);
    if (!loaded) return false; // left to the engine's searches
    const tov::HlContourSet& s = *loaded;
    struct Side {
        float xmin, xmax, ymin, ymax; // its chord's box
        float bulge;                  // how far its reading may stray from the chord
        int i, next;                  // array elements of its start and its end
        int contour;                  // the contour it belongs to
    };
    // (The contours take the set's elements in turn: one side starts at
    // each element up to the last contour's end.)
    static std::vector<Side> sides;
    const std::size_t total =
        s.contour_count > 0 ? static_cast<std::size_t>(s.contour_last(s.contour_count)) : 0;
    if (sides.size() < total) sides.resize(total);
    std::size_t ns = 0;
    for (int c = 1; c <= s.contour_count; ++c) {
        const int f = s.contour_first(c) - 1, e = s.contour_last(c) - 1;
        for (int i = f; i <= e; ++i) {
            const int next = i < e ? i + 1 : f;
            const double ax = s.x[i], ay = s.y[i], bx = s.x[next], by = s.y[next];
            if (!std::isfinite(ax) || !std::isfinite(ay)) return false;
            const double bulge = side_bulge(s, i, ax, ay, bx, by);
            // (Every coordinate is finite once the sides are read: the
            // smaller of two is either where they are equal, +0 and -0
            // giving one box.)
            const float grow = static_cast<float>(bulge) + 0.01f;
            sides[ns++] = {static_cast<float>(ax < bx ? ax : bx) - grow,
                           static_cast<float>(ax < bx ? bx : ax) + grow,
                           static_cast<float>(ay < by ? ay : by) - grow,
                           static_cast<float>(ay < by ? by : ay) + grow, grow, i, next, c};
        }
    }
    // The sides by the left ends of their boxes: keys that hold a left end's
    // bits made to order as unsigned numbers, above the side's number. (Of
    // sides whose boxes start at one place any may come first: every two
    // whose boxes meet are read as a pair either way.)
    static std::vector<std::uint64_t> keys;
    static std::vector<Side> by_left;
    keys.resize(ns);
    for (std::size_t u = 0; u < ns; ++u) {
        std::uint32_t bits;
        std::memcpy(&bits, &sides[u].xmin, sizeof bits);
        bits ^= static_cast<std::uint32_t>(static_cast<std::int32_t>(bits) >> 31) | 0x80000000u;
        keys[u] = (static_cast<std::uint64_t>(bits) << 32) | static_cast<std::uint32_t>(u);
    }
    std::sort(keys.begin(), keys.end());
    by_left.resize(ns);
    for (std::size_t u = 0; u < ns; ++u)
        by_left[u] = sides[static_cast<std::size_t>(keys[u] & 0xffffffffu)];
    sides.swap(by_left);
    // The least distance between the chords of two sides.
    const auto chord_distance = [&](const Side& a, const Side& b) {
        const auto to = [&](int i, int j, double qx, double qy) {
            const double ux = s.x[j] - s.x[i], uy = s.y[j] - s.y[i], len2 = ux * ux + uy * uy;
            double t = len2 > 0.0 ? ((qx - s.x[i]) * ux + (qy - s.y[i]) * uy) / len2 : 0.0;
            t = std::clamp(t, 0.0, 1.0);
            return std::hypot(s.x[i] + t * ux - qx, s.y[i] + t * uy - qy);
        };
        const double ax = s.x[a.i], ay = s.y[a.i], bx = s.x[a.next], by = s.y[a.next];
        const double cx = s.x[b.i], cy = s.y[b.i], dx = s.x[b.next], dy = s.y[b.next];
        const auto o = [](double px, double py, double qx, double qy, double rx, double ry) {
            return (qx - px) * (ry - py) - (qy - py) * (rx - px);
        };
        if (o(ax, ay, bx, by, cx, cy) * o(ax, ay, bx, by, dx, dy) < 0.0 &&
            o(cx, cy, dx, dy, ax, ay) * o(cx, cy, dx, dy, bx, by) < 0.0)
            return 0.0;
        return std::fmin(std::fmin(to(a.i, a.next, cx, cy), to(a.i, a.next, dx, dy)),
                         std::fmin(to(b.i, b.next, ax, ay), to(b.i, b.next, bx, by)));
    };
    // The reading of each side (read when first needed): its start, the
    // points inside its arc, its end, from rx[first[u]] on, count[u] points.
    // With each point, how far the arc from it to the next point of the
    // side strays from the chord between them (none for a straight side or
    // the side's end): a piece near another across which its chord does not
    // cross may still cross it by less, the deepest a graze goes, where the
    // points of a long flat arc lie several units apart (a bowl touching a
    // serif's straight edge).
    static std::vector<double> rx, ry, sag;
    static std::vector<int> first, count;
    rx.clear();
    ry.clear();
    sag.clear();
    first.assign(sides.size(), -1);
    count.assign(sides.size(), 0);
    const auto read = [&](std::size_t u) {
        if (first[u] >= 0) return;
        const Side& d = sides[u];
        first[u] = static_cast<int>(rx.size());
        rx.push_back(s.x[d.i]);
        ry.push_back(s.y[d.i]);
        // (The inner points are appended where they go.)
        tov::hl_arc_inner_points(s, d.i, d.next, kWithin, rx, ry);
        rx.push_back(s.x[d.next]);
        ry.push_back(s.y[d.next]);
        count[u] = static_cast<int>(rx.size()) - first[u];
        sag.resize(rx.size(), 0.0);
        // (An arc no wider than the reading's tolerance is read as its
        // chords; a straight side's bulge is its box's margin alone.)
        const double rad = std::hypot(s.x[d.i] - s.cx[d.i], s.y[d.i] - s.cy[d.i]);
        if (d.bulge <= 0.01f || !(rad > kWithin)) return;
        for (std::size_t k = static_cast<std::size_t>(first[u]); k + 1 < rx.size(); ++k) {
            const double h2 = 0.25 * ((rx[k + 1] - rx[k]) * (rx[k + 1] - rx[k]) +
                                      (ry[k + 1] - ry[k]) * (ry[k + 1] - ry[k]));
            sag[k] = h2 / (rad + std::sqrt(std::fmax(0.0, rad * rad - h2))) + 1e-9;
        }
    };
    const auto orient = [](double ox, double oy, double ux, double uy, double qx, double qy) {
        const double v = (ux - ox) * (qy - oy) - (uy - oy) * (qx - ox);
        return (v > 0.0) - (v < 0.0);
    };
    // Whether two segments cross cleanly, the ends of each strictly on
    // either side of the other's line.
    const auto cross_cleanly = [&](double px, double py, double qx, double qy, double ux,
                                   double uy, double vx, double vy) {
        return orient(px, py, qx, qy, ux, uy) * orient(px, py, qx, qy, vx, vy) < 0 &&
               orient(ux, uy, vx, vy, px, py) * orient(ux, uy, vx, vy, qx, qy) < 0;
    };
    // Whether two pieces lie on one line and share a stretch of it longer
    // than a hundredth of a unit: a contour running along itself there (the
    // two sides of ink thinner than a unit drawn onto one line by the
    // rounding), which no clean crossing shows but leaves it no simple one.
    const auto run_along = [&](int p, int q) {
        if (orient(rx[p], ry[p], rx[p + 1], ry[p + 1], rx[q], ry[q]) != 0 ||
            orient(rx[p], ry[p], rx[p + 1], ry[p + 1], rx[q + 1], ry[q + 1]) != 0)
            return false;
        const double ux = rx[p + 1] - rx[p], uy = ry[p + 1] - ry[p];
        const double len = std::hypot(ux, uy);
        if (!(len > 0.0)) return false;
        const double t0 = ((rx[q] - rx[p]) * ux + (ry[q] - ry[p]) * uy) / len;
        const double t1 = ((rx[q + 1] - rx[p]) * ux + (ry[q + 1] - ry[p]) * uy) / len;
        return std::fmin(len, std::fmax(t0, t1)) - std::fmax(0.0, std::fmin(t0, t1)) > kWithin;
    };
    // The least distance between two pieces that do not cross cleanly.
    const auto piece_distance = [&](int p, int q) {
        const auto to = [&](int k, double qx, double qy) {
            const double ux = rx[k + 1] - rx[k], uy = ry[k + 1] - ry[k];
            const double len2 = ux * ux + uy * uy;
            const double t =
                len2 > 0.0 ? std::clamp(((qx - rx[k]) * ux + (qy - ry[k]) * uy) / len2, 0.0, 1.0)
                           : 0.0;
            return std::hypot(rx[k] + t * ux - qx, ry[k] + t * uy - qy);
        };
        return std::fmin(std::fmin(to(p, rx[q], ry[q]), to(p, rx[q + 1], ry[q + 1])),
                         std::fmin(to(q, rx[p], ry[p]), to(q, rx[p + 1], ry[p + 1])));
    };
    // Piece k of side d read finer: its arc followed to within a hundred
    // thousandth of a unit (at most 64 pieces), its ends as they are.
    const auto finer = [&](const Side& d, int k, std::vector<double>& fx,
                           std::vector<double>& fy) {
        fx.assign(1, rx[k]);
        fy.assign(1, ry[k]);
        if (sag[k] > kFiner) {
            const int m =
                static_cast<int>(std::min(64.0, std::ceil(std::sqrt(sag[k] / kFiner))));
            const double cx = s.cx[d.i], cy = s.cy[d.i];
            const double ux = rx[k] - cx, uy = ry[k] - cy, vx = rx[k + 1] - cx,
                         vy = ry[k + 1] - cy;
            const double turn = std::atan2(ux * vy - uy * vx, ux * vx + uy * vy) / m;
            const double cs = std::cos(turn), sn = std::sin(turn);
            double px = ux, py = uy;
            for (int j = 1; j < m; ++j) {
                const double nx = px * cs - py * sn;
                py = px * sn + py * cs;
                px = nx;
                fx.push_back(cx + px);
                fy.push_back(cy + py);
            }
        }
        fx.push_back(rx[k + 1]);
        fy.push_back(ry[k + 1]);
    };
    static std::vector<double> fax, fay, fbx, fby;
    const auto finer_pieces_cross = [&](const Side& a, int p, const Side& b, int q) {
        finer(a, p, fax, fay);
        finer(b, q, fbx, fby);
        for (std::size_t i = 0; i + 1 < fax.size(); ++i)
            for (std::size_t j = 0; j + 1 < fbx.size(); ++j)
                if (cross_cleanly(fax[i], fay[i], fax[i + 1], fay[i + 1], fbx[j], fby[j],
                                  fbx[j + 1], fby[j + 1]))
                    return true;
        return false;
    };
    // The pieces of side u (their first points) that meet the box of side w.
    static std::vector<int> pa, pb;
    const auto pieces_in = [&](std::size_t u, const Side& w, std::vector<int>& out) {
        out.clear();
        for (int k = first[u]; k + 1 < first[u] + count[u]; ++k)
            if ((rx[k] >= w.xmin || rx[k + 1] >= w.xmin) &&
                (rx[k] <= w.xmax || rx[k + 1] <= w.xmax) &&
                (ry[k] >= w.ymin || ry[k + 1] >= w.ymin) && (ry[k] <= w.ymax || ry[k + 1] <= w.ymax))
                out.push_back(k);
    };
    // (The table of sides stays as it is from here on: its elements and the
    // box of side u are held where the sweep reads them.)
    const Side* const sorted = sides.data();
    for (std::size_t u = 0; u < ns; ++u) {
        const Side& a = sorted[u];
        const float right = a.xmax, bottom = a.ymin, top = a.ymax;
        for (std::size_t v = u + 1; v < ns && sorted[v].xmin <= right; ++v) {
            if (sorted[v].ymin > top || bottom > sorted[v].ymax) continue;
            const Side& b = sorted[v];
            if (a.next == b.i && b.next == a.i) continue; // a contour of two sides
            const bool neighbours = a.next == b.i || b.next == a.i;
            // Neighbours meet only at their shared point where both are lines
            // or the reading runs on smoothly there (a curve point or a joint
            // of a biarc: circles, or a circle and a line, touching there);
            // other sides whose readings stay apart by how far they stray from
            // their chords do not meet. Where the reading turns back at the
            // shared point (a needle's tip, at a corner or at a curve point
            // the rounding left there), two arcs through it can cross again
            // a few units from it in a lens thinner than a hundredth of a
            // unit: their pieces at that point are read too.
            bool tip = false;
            if (neighbours) {
                const int at_i = a.next == b.i ? b.i : a.i;
                const int16_t at = static_cast<int16_t>(s.label[at_i]);
                if (a.bulge <= 0.01f && b.bulge <= 0.01f) continue;
                const Side& in = a.next == b.i ? a : b;
                const Side& out = a.next == b.i ? b : a;
                tip = turns_back_at(s, in.i, at_i, out.next);
                if (!tip && (at == 0 || at == 14)) continue;
            } else if (chord_distance(a, b) > a.bulge + b.bulge) {
                continue;
            }
            read(u);
            read(v);
            pieces_in(u, b, pa);
            if (pa.empty()) continue;
            pieces_in(v, a, pb);
            const int a_last = first[u] + count[u] - 2, b_last = first[v] + count[v] - 2;
            for (const int p : pa)
                for (const int q : pb) {
                    // Neighbours meet at their shared point, which is no crossing
                    // (nor is it where their pieces at a tip are read, each
                    // piece's ends kept as they are).
                    if (!tip && ((a.next == b.i && p == a_last && q == first[v]) ||
                                 (b.next == a.i && q == b_last && p == first[u])))
                        continue;
                    // (Pieces whose arcs may reach each other are read again
                    // finer below.)
                    const double reach = sag[p] + sag[q];
                    if (std::fmax(rx[q], rx[q + 1]) + reach < std::fmin(rx[p], rx[p + 1]) ||
                        std::fmax(rx[p], rx[p + 1]) + reach < std::fmin(rx[q], rx[q + 1]) ||
                        std::fmax(ry[q], ry[q + 1]) + reach < std::fmin(ry[p], ry[p + 1]) ||
                        std::fmax(ry[p], ry[p + 1]) + reach < std::fmin(ry[q], ry[q + 1]))
                        continue;
                    if (cross_cleanly(rx[p], ry[p], rx[p + 1], ry[p + 1], rx[q], ry[q], rx[q + 1],
                                      ry[q + 1]))
                        return true;
                    if (a.contour == b.contour && run_along(p, q))
                        return true;
                    if (reach > 0.0 && piece_distance(p, q) <= reach &&
                        finer_pieces_cross(a, p, b, q))
                        return true;
                }
        }
    }
    return false;
}

// Whether a contour's reading passes into the ink of another contour that
// turns the same way, by more than a tenth of a unit (and no more than half
// a unit) over more than half a square unit: a lens the two overlap in whose
// ends are touches. On whole units two strokes that met along a side share
// that line, and a curve run between two points of the line bulges across
// the other's side; neither the engine's crossing searches nor
// reading_crosses_by_a_hair, which reads clean crossings only, see it. Each
// point of a contour's reading (its arcs followed to within a hundredth of a
// unit) is judged against the nearest place of the other contour's reading,
// where that place lies inside one of its sides; the lens's area is summed
// over the reading's pieces by the depths at both their ends.
bool reading_passes_into_other_ink(int n, const int16_t* labels, const float* x, const float* y)
{
    constexpr double kAcross = 0.1, kReach = 0.5, kLensArea = 0.5, kWithin = 0.01;
    const tov::HlContourSet* loaded = outline_as_read(n, labels, x, y);
    if (!loaded) return false; // left to the engine's searches
    const tov::HlContourSet& s = *loaded;
    struct Box {
        double xmin, xmax, ymin, ymax;
        bool meets(const Box& o, double grow) const
        {
            return o.xmin <= xmax + grow && xmin <= o.xmax + grow && o.ymin <= ymax + grow &&
                   ymin <= o.ymax + grow;
        }
        bool holds(double px, double py, double grow) const
        {
            return px >= xmin - grow && px <= xmax + grow && py >= ymin - grow &&
                   py <= ymax + grow;
        }
    };
    struct Contour {
        Box box;
        double turn; // twice its area by its chords
        int f, e;    // its first and last elements
    };
    static std::vector<Box> side_box; // per element, its side's box grown by its bulge
    static std::vector<Contour> contours;
    const std::size_t total =
        s.contour_count > 0 ? static_cast<std::size_t>(s.contour_last(s.contour_count)) : 0;
    side_box.resize(total);
    contours.clear();
    const auto next_of = [&](const Contour& c, int i) { return i < c.e ? i + 1 : c.f; };
    for (int c = 1; c <= s.contour_count; ++c) {
        Contour k{{1e30, -1e30, 1e30, -1e30}, 0.0, s.contour_first(c) - 1, s.contour_last(c) - 1};
        for (int i = k.f; i <= k.e; ++i) {
            const int next = next_of(k, i);
            const double ax = s.x[i], ay = s.y[i], bx = s.x[next], by = s.y[next];
            if (!std::isfinite(ax) || !std::isfinite(ay)) return false;
            k.turn += ax * by - bx * ay;
            const double bulge = side_bulge(s, i, ax, ay, bx, by);
            Box& bx_ = side_box[static_cast<std::size_t>(i)];
            bx_ = {std::fmin(ax, bx) - bulge, std::fmax(ax, bx) + bulge,
                   std::fmin(ay, by) - bulge, std::fmax(ay, by) + bulge};
            k.box = {std::fmin(k.box.xmin, bx_.xmin), std::fmax(k.box.xmax, bx_.xmax),
                     std::fmin(k.box.ymin, bx_.ymin), std::fmax(k.box.ymax, bx_.ymax)};
        }
        contours.push_back(k);
    }
    static std::vector<int> near; // the sides of the other contour near this one
    static std::vector<double> px, py, depth;
    for (const Contour& a : contours) {
        for (const Contour& b : contours) {
            if (&a == &b || a.turn * b.turn <= 0.0 || !a.box.meets(b.box, kReach)) continue;
            near.clear();
            for (int i = b.f; i <= b.e; ++i)
                if (side_box[static_cast<std::size_t>(i)].meets(a.box, kReach)) near.push_back(i);
            if (near.empty()) continue;
            double area = 0.0;
            for (int i = a.f; i <= a.e; ++i) {
                if (!side_box[static_cast<std::size_t>(i)].meets(b.box, kReach)) continue;
                // The side's reading: its start and the points inside its arc,
                // then its end.
                const int next = next_of(a, i);
                px.assign(1, s.x[i]);
                py.assign(1, s.y[i]);
                tov::hl_arc_inner_points(s, i, next, kWithin, px, py);
                px.push_back(s.x[next]);
                py.push_back(s.y[next]);
                // How deep each point of the reading lies in the other's
                // ink (0 where it does not count), its end's too: each piece
                // adds its length times the mean of its ends' depths, so that
                // a point stands for the pieces on both sides of it however
                // the reading spaces its points (a long flat arc is read
                // through points units apart, the deepest one near its end).
                depth.assign(px.size(), 0.0);
                for (std::size_t k = 0; k < px.size(); ++k) {
                    if (!b.box.holds(px[k], py[k], kReach)) continue;
                    double best = -1.0;
                    bool inner = false, inside_side = false;
                    for (const int j : near) {
                        if (!side_box[static_cast<std::size_t>(j)].holds(px[k], py[k], kReach))
                            continue;
                        const int jn = next_of(b, j);
                        double nx = 0, ny = 0, pos = 0;
                        const double d =
                            tov::hl_nearest_on_segment(s, j, jn, px[k], py[k], nx, ny, pos);
                        if (best >= 0.0 && d >= best) continue;
                        best = d;
                        const double len = std::hypot(static_cast<double>(s.x[jn]) - s.x[j],
                                                      static_cast<double>(s.y[jn]) - s.y[j]);
                        inside_side = pos > 1e-6 && pos < len - 1e-6;
                        // Whether the point lies on the left of the side's way.
                        bool left = false;
                        if (tov::hl_kind_unit(s.kind[j]) == 1 && s.r[j] != 0.0f) {
                            const double rad = std::hypot(s.x[j] - s.cx[j], s.y[j] - s.cy[j]);
                            const double dist = std::hypot(px[k] - s.cx[j], py[k] - s.cy[j]);
                            left = (s.r[j] > 0.0f) == (dist < rad);
                        } else {
                            left = (static_cast<double>(s.x[jn]) - s.x[j]) * (py[k] - s.y[j]) -
                                       (static_cast<double>(s.y[jn]) - s.y[j]) *
                                           (px[k] - s.x[j]) >
                                   0.0;
                        }
                        // The ink lies on the left of the way of a contour
                        // that turns counter-clockwise, else on its right.
                        inner = left == (b.turn > 0.0);
                    }
                    if (best <= kAcross || best > kReach || !inside_side || !inner) continue;
                    depth[k] = best;
                }
                for (std::size_t k = 0; k + 1 < px.size(); ++k) {
                    if (depth[k] == 0.0 && depth[k + 1] == 0.0) continue;
                    area += 0.5 * (depth[k] + depth[k + 1]) *
                            std::hypot(px[k + 1] - px[k], py[k + 1] - py[k]);
                    if (area > kLensArea) return true;
                }
            }
        }
    }
    return false;
}

// A settled letter, its points in whole units, can touch itself where the
// rounding put two passes of a contour on one point (a needle's base, a lobe
// meeting its stroke): not a crossing, but no simple contour either. Such
// contours are cut there into their loops; where the loops, in whole units,
// cross, the letter stays as it was.
void cut_loops_at_repeated_points(letter_outline* out)
{
    if (!passes_twice_through_a_point(out->count, out->labels, out->x, out->y))
        return;
    letter_outline& tried = finish_merge_buffers().tried;
    std::copy(out->labels, out->labels + out->count, tried.labels);
    std::copy(out->x, out->x + out->count, tried.x);
    std::copy(out->y, out->y + out->count, tried.y);
    tried.count = out->count;
    bool cut = false;
    if (tov::untangle_outline_along_turn(kLetterCapacity, tried.count, tried.labels, tried.x,
                                         tried.y, cut, 0.5f) != 0 ||
        !cut)
        return;
    round_to_units(&tried);
    if (tried.count <= 0 ||
        tov::outline_contours_cross(tried.count, tried.labels, tried.x, tried.y) ||
        crosses_at_repeated_point(tried.count, tried.labels, tried.x, tried.y) ||
        passes_twice_through_a_point(tried.count, tried.labels, tried.x, tried.y) ||
        tov::outline_reading_crosses(tried.count, tried.labels, tried.x, tried.y) ||
        reading_crosses_by_a_hair(tried.count, tried.labels, tried.x, tried.y))
        return;
    std::copy(tried.labels, tried.labels + tried.count, out->labels);
    std::copy(tried.x, tried.x + tried.count, out->x);
    std::copy(tried.y, tried.y + tried.count, out->y);
    out->count = tried.count;
}

// cut_at_points_passed_twice on a copy of the letter, taken where no
// contour of it crosses another or itself as read. false, the letter
// unchanged, where it is not taken.
bool cut_touching_loops_apart(letter_outline* out)
{
    letter_outline& tried = finish_merge_buffers().tried;
    std::copy(out->labels, out->labels + out->count, tried.labels);
    std::copy(out->x, out->x + out->count, tried.x);
    std::copy(out->y, out->y + out->count, tried.y);
    tried.count = out->count;
    tried.merge_status = out->merge_status;
    if (!cut_at_points_passed_twice(&tried) || tried.count <= 0 ||
        tov::outline_contours_cross(tried.count, tried.labels, tried.x, tried.y) ||
        passes_twice_through_a_point(tried.count, tried.labels, tried.x, tried.y) ||
        tov::outline_reading_crosses(tried.count, tried.labels, tried.x, tried.y) ||
        reading_crosses_by_a_hair(tried.count, tried.labels, tried.x, tried.y))
        return false;
    std::copy(tried.labels, tried.labels + tried.count, out->labels);
    std::copy(tried.x, tried.x + tried.count, out->x);
    std::copy(tried.y, tried.y + tried.count, out->y);
    out->count = tried.count;
    return true;
}

// Curve points that lie exactly on a corner ending their curve run, with
// other points of the run between them and it, are left out. The fullness
// of textura curves puts a point whose foot lies beyond its run's chord on
// the chord's nearer end: where a run curls out past its end corner and
// back into it, the contour then passes that corner again in the middle of
// the run, and can cross itself there by a hair once on whole units. (A
// curve point beside its corner goes with the rounding.) true when a point
// went.
bool drop_curve_points_on_their_run_ends(letter_outline* out)
{
    static std::vector<char> drop;
    drop.assign(static_cast<std::size_t>(std::max(out->count, 0)), 0);
    bool any = false;
    for (int i = 0; i < out->count;) {
        int j = i + 1;
        j = next_contour_start(out->labels, j, out->count);
        const int last = j - 1; // the closing point, the twin of i
        const int m = last - i;
        if (m < 4 || out->x[last] != out->x[i] || out->y[last] != out->y[i]) {
            i = j;
            continue;
        }
        // Whether ring point k is a corner (the closing point's role stands
        // for the first's).
        const auto corner = [&](int k) {
            return (k == 0 ? out->labels[last] : out->labels[i + k]) != 14;
        };
        const auto on = [&](int k, int c) {
            return out->x[i + k] == out->x[i + c] && out->y[i + k] == out->y[i + c];
        };
        bool any_corner = false;
        for (int k = 0; k < m && !any_corner; ++k) any_corner = corner(k);
        int left = m;
        for (int k = 1; any_corner && k < m && left > 3; ++k) {
            if (corner(k)) continue;
            int a = k, b = k, da = 0, db = 0;
            do { a = (a + m - 1) % m; ++da; } while (!corner(a));
            do { b = (b + 1) % m; ++db; } while (!corner(b));
            if ((da > 1 && on(k, a)) || (db > 1 && on(k, b))) {
                drop[static_cast<std::size_t>(i + k)] = 1;
                --left;
                any = true;
            }
        }
        i = j;
    }
    if (!any)
        return false;
    int n = 0;
    for (int k = 0; k < out->count; ++k) {
        if (drop[static_cast<std::size_t>(k)]) continue;
        out->labels[n] = out->labels[k];
        out->x[n] = out->x[k];
        out->y[n] = out->y[k];
        ++n;
    }
    out->count = n;
    return true;
}

// How far (units) taking a contour's folds out may move its reading: the
// rounding to whole units, on either side.
constexpr double kFoldDropReach = 3.0;

// Whether taking the folds out of some contour of the letter (as
// finish_letter does without fold_corners) moves the contour, read with its
// curve runs as biarcs, further than kFoldDropReach from where it ran, while
// taking them out with their corners kept leaves it within that: a needle's
// tip that goes with the corner beside it leaves the needle's long straight
// side read on as an arc of the curve run beyond, bulging far across the
// needle's other side. Where both move it further (the needle's tip that
// goes is itself longer than that), the corners are kept where the contour
// taken out without them lies further than kFoldDropReach from the one taken
// out with them, and further from where the contour ran than that one by
// more than kFoldDropReach. Each contour with a fold is read alone, before
// and after.
bool fold_corners_keep_a_contour(const letter_outline& out)
{
    static std::vector<int16_t> labels;
    static std::vector<float> x, y;
    int n = 0;
    bool stays = true;
    // The contours of points i to j with their folds taken out (n points
    // left in labels, x, y): false when no point went. Where asked (of one
    // contour), stays tells whether it lies within kFoldDropReach of where it
    // ran, or kept nothing.
    const auto drop_stays = [&](int i, int j, bool corners, bool ask) {
        n = j - i;
        labels.assign(out.labels + i, out.labels + j);
        x.assign(out.x + i, out.x + j);
        y.assign(out.y + i, out.y + j);
        if (tov::drop_contour_folds(n, labels.data(), x.data(), y.data(), 1.0f, false,
                                    corners) == 0)
            return false;
        if (ask)
            stays = n == 0 ||
                    tov::union_covers_input(j - i, out.labels + i, out.x + i, out.y + i, n,
                                            labels.data(), x.data(), y.data(), kFoldDropReach);
        return true;
    };
    // Most letters have no fold.
    if (!drop_stays(0, out.count, false, false))
        return false;
    // How far (to half a unit) the contour of points i to j, its folds taken
    // out as in labels, x, y, lies from where it ran, at least kFoldDropReach.
    const auto reach_of = [&](int i, int j) {
        const auto within = [&](double t) {
            return tov::union_covers_input(j - i, out.labels + i, out.x + i, out.y + i, n,
                                           labels.data(), x.data(), y.data(), t);
        };
        double lo = kFoldDropReach, hi = 2.0 * kFoldDropReach;
        while (hi < 1e4 && !within(hi)) {
            lo = hi;
            hi *= 2.0;
        }
        while (hi - lo > 0.5) {
            const double mid = 0.5 * (lo + hi);
            (within(mid) ? hi : lo) = mid;
        }
        return hi;
    };
    // The contour with its folds taken out without corners, to compare with
    // the one that keeps them where both move off where it ran.
    static std::vector<int16_t> bare_labels;
    static std::vector<float> bare_x, bare_y;
    for (int i = 0; i < out.count;) {
        const int j = next_contour_start(out.labels, i + 1, out.count);
        if (drop_stays(i, j, false, true) && !stays) {
            const int bare = n;
            bare_labels.assign(labels.begin(), labels.begin() + bare);
            bare_x.assign(x.begin(), x.begin() + bare);
            bare_y.assign(y.begin(), y.begin() + bare);
            if (drop_stays(i, j, true, true)) {
                if (stays)
                    return true;
                // A long thin tip of a needle that goes moves both off where
                // the contour ran; the corners still keep the straight side
                // beside it straight where the arc read on without them lies
                // further than the rounding from it, and further than the
                // rounding beyond the reach of the contour with them from
                // where it ran: a curve point that becomes a corner
                // straightens the curve it ends, which is no better.
                if (n > 0 && bare > 0 &&
                    !tov::union_covers_input(n, labels.data(), x.data(), y.data(), bare,
                                             bare_labels.data(), bare_x.data(), bare_y.data(),
                                             kFoldDropReach) &&
                    !tov::union_covers_input(j - i, out.labels + i, out.x + i, out.y + i, bare,
                                             bare_labels.data(), bare_x.data(), bare_y.data(),
                                             reach_of(i, j) + kFoldDropReach))
                    return true;
            }
        }
        i = j;
    }
    return false;
}

// Whether some point of a closed contour of the outline (in whole steps)
// lies on a straight side of that contour that does not end at it: a touch
// the engine's crossing search lets pass (the long sides of a hairline
// stroke meeting once every point is on its nearest unit), which leaves the
// contour no simple one. Where side and point are given, they receive the
// first point of the first such side and the point on it.
bool point_on_own_side(int n, const int16_t* labels, const float* x, const float* y,
                       int* side = nullptr, int* point = nullptr)
{
    static std::vector<int> sides; // the first point of each
    for (int i = 0; i < n;) {
        int j = i + 1;
        j = next_contour_start(labels, j, n);
        const int last = j - 1, m = last - i;
        const bool closed =
            m >= 3 && x[last] == x[i] && y[last] == y[i] && places_finite(x, y, i, last);
        // The straight sides a point in whole steps can lie on inside its
        // ends: those whose steps across and up share a factor.
        sides.clear();
        for (int a = i; a < last && closed; ++a) {
            const int b = a + 1;
            if (labels[a] == 14 || labels[b] == 14) continue; // a side of a curve run
            const float dx = std::fabs(x[b] - x[a]), dy = std::fabs(y[b] - y[a]);
            const bool whole = dx == std::floor(dx) && dy == std::floor(dy) && dx < 1e9f &&
                               dy < 1e9f;
            if (!whole || std::gcd(static_cast<long long>(dx), static_cast<long long>(dy)) >= 2)
                sides.push_back(a);
        }
        for (const int a : sides) {
            const int b = a + 1;
            const float x0 = std::fmin(x[a], x[b]), x1 = std::fmax(x[a], x[b]);
            const float y0 = std::fmin(y[a], y[b]), y1 = std::fmax(y[a], y[b]);
            // Whether point p, within the side's box, lies on it.
            const auto on_side = [&](int p) {
                if ((x[p] == x[a] && y[p] == y[a]) || (x[p] == x[b] && y[p] == y[b]))
                    return false; // an end, or a point run through twice
                const double c = (static_cast<double>(x[b]) - x[a]) * (y[p] - y[a]) -
                                 (static_cast<double>(y[b]) - y[a]) * (x[p] - x[a]);
                if (c != 0.0)
                    return false;
                if (side)
                    *side = a;
                if (point)
                    *point = p;
                return true;
            };
            int p = i;
#if defined(__SSE2__)
            // The box is tested four points at a time (few points are in it).
            const __m128 lx = _mm_set1_ps(x0), hx = _mm_set1_ps(x1);
            const __m128 ly = _mm_set1_ps(y0), hy = _mm_set1_ps(y1);
            for (; p + 4 <= last; p += 4) {
                const __m128 px = _mm_loadu_ps(x + p), py = _mm_loadu_ps(y + p);
                const __m128 off = _mm_or_ps(_mm_or_ps(_mm_cmplt_ps(px, lx), _mm_cmpgt_ps(px, hx)),
                                             _mm_or_ps(_mm_cmplt_ps(py, ly), _mm_cmpgt_ps(py, hy)));
                for (int in = ~_mm_movemask_ps(off) & 0xf; in != 0; in &= in - 1)
                    if (on_side(p + __builtin_ctz(static_cast<unsigned>(in))))
                        return true;
            }
#endif
            for (; p < last; ++p) {
                if (x[p] < x0 || x[p] > x1 || y[p] < y0 || y[p] > y1) continue;
                if (on_side(p))
                    return true;
            }
        }
        i = j;
    }
    return false;
}

// Every straight side of a closed contour of the letter (in whole units)
// that a point of its own contour lies on, inside its ends, gets a corner at
// that point: the contour then passes twice through it, where
// cut_at_points_passed_twice can cut it into its loops. 1 when corners were
// put in, 0 where no point lies so, -1 (the letter unchanged) where the
// corners would not fit the letter.
int corners_at_points_on_own_sides(letter_outline* out)
{
    int side = -1, point = -1;
    if (!point_on_own_side(out->count, out->labels, out->x, out->y, &side, &point))
        return 0;
    static std::vector<int16_t> ml;
    static std::vector<float> mx, my;
    ml.assign(out->labels, out->labels + out->count);
    mx.assign(out->x, out->x + out->count);
    my.assign(out->y, out->y + out->count);
    do {
        // The new corner splits the side at the point: neither part has the
        // point inside its ends, so each touch is met once.
        if (ml.size() >= static_cast<std::size_t>(kLetterCapacity))
            return -1;
        const float px = mx[static_cast<std::size_t>(point)];
        const float py = my[static_cast<std::size_t>(point)];
        ml.insert(ml.begin() + side + 1, int16_t{13});
        mx.insert(mx.begin() + side + 1, px);
        my.insert(my.begin() + side + 1, py);
    } while (point_on_own_side(static_cast<int>(ml.size()), ml.data(), mx.data(), my.data(),
                               &side, &point));
    out->count = static_cast<int>(ml.size());
    std::copy(ml.begin(), ml.end(), out->labels);
    std::copy(mx.begin(), mx.end(), out->x);
    std::copy(my.begin(), my.end(), out->y);
    return 1;
}

// Where a contour's reading comes nearer itself than a tenth of a unit away
// from the points it passes through (two sides of a thin counter that the
// rounding to whole units put onto each other's arcs), the place between the
// sides and the contour's sides there (array elements of the set as read):
// the engine's searches read it as a touch, but it is no point the contour
// passes twice through, to be cut there, and a reading that follows the arcs
// a little more coarsely finds the sides crossing. Only sides of which one
// at least is an arc are read (straight sides read as they are), neither a
// neighbour of the other nor sharing a point with it; and only where the
// contour runs on from the place both ways round more than 2 units away
// from it (sides closing in on a needle's tip are no such place).
struct OwnGraze {
    double x = 0, y = 0;
    int a = -1, b = -1; // the sides' first elements
    float start_x = 0, start_y = 0; // the start of their contour
};

bool reading_grazes_itself(int n, const int16_t* labels, const float* x, const float* y,
                           OwnGraze* graze = nullptr)
{
    constexpr double kClear = 0.1, kWithin = 0.01, kFar = 2.0;
    const tov::HlContourSet* loaded = outline_as_read(n, labels, x, y);
    if (!loaded) return false; // left to the engine's searches
    const tov::HlContourSet& s = *loaded;
    static std::vector<double> ax, ay, bx, by;
    struct GrazeSide {
        double xmin, xmax, ymin, ymax; // its chord's box grown by bulge and clearance
        double bulge;                  // how far its reading may stray from the chord
        int i;                         // its first element
    };
    static std::vector<GrazeSide> sides;
    // The least distance between segments p0-p1 and q0-q1, and the place
    // halfway between their nearest points.
    const auto segment_gap = [](double p0x, double p0y, double p1x, double p1y, double q0x,
                                double q0y, double q1x, double q1y, double& gx, double& gy) {
        double best = std::numeric_limits<double>::infinity();
        const auto to = [&](double ox, double oy, double ux, double uy, double px, double py) {
            const double dx = ux - ox, dy = uy - oy, len2 = dx * dx + dy * dy;
            const double t =
                len2 > 0.0 ? std::clamp(((px - ox) * dx + (py - oy) * dy) / len2, 0.0, 1.0) : 0.0;
            const double fx = ox + t * dx, fy = oy + t * dy;
            const double d = std::hypot(fx - px, fy - py);
            if (d < best) {
                best = d;
                gx = 0.5 * (fx + px);
                gy = 0.5 * (fy + py);
            }
        };
        to(p0x, p0y, p1x, p1y, q0x, q0y);
        to(p0x, p0y, p1x, p1y, q1x, q1y);
        to(q0x, q0y, q1x, q1y, p0x, p0y);
        to(q0x, q0y, q1x, q1y, p1x, p1y);
        return best;
    };
    for (int c = 1; c <= s.contour_count; ++c) {
        const int f = s.contour_first(c) - 1, e = s.contour_last(c) - 1;
        if (e - f < 3) continue;
        const auto next = [&](int i) { return i < e ? i + 1 : f; };
        // The sides with their boxes grown by their bulges, swept by the
        // boxes' left ends.
        const std::size_t m = static_cast<std::size_t>(e - f + 1);
        sides.resize(m);
        for (int i = f; i <= e; ++i) {
            const int in = next(i);
            if (!std::isfinite(s.x[i]) || !std::isfinite(s.y[i])) return false;
            const double b = side_bulge(s, i, s.x[i], s.y[i], s.x[in], s.y[in]);
            const double g = b + kClear;
            sides[static_cast<std::size_t>(i - f)] = {std::fmin(s.x[i], s.x[in]) - g,
                                                     std::fmax(s.x[i], s.x[in]) + g,
                                                     std::fmin(s.y[i], s.y[in]) - g,
                                                     std::fmax(s.y[i], s.y[in]) + g, b, i};
        }
        std::sort(sides.begin(), sides.end(),
                  [](const GrazeSide& u, const GrazeSide& v) { return u.xmin < v.xmin; });
        // The least distance between the chords of sides i and j (none
        // where they cross).
        const auto chord_gap = [&](int i, int j) {
            const int in = next(i), jn = next(j);
            const auto side = [&](int o, int u, int q) {
                const double v = (static_cast<double>(s.x[u]) - s.x[o]) * (s.y[q] - s.y[o]) -
                                 (static_cast<double>(s.y[u]) - s.y[o]) * (s.x[q] - s.x[o]);
                return (v > 0.0) - (v < 0.0);
            };
            if (side(i, in, j) * side(i, in, jn) < 0 && side(j, jn, i) * side(j, jn, in) < 0)
                return 0.0;
            double gx = 0, gy = 0;
            return segment_gap(s.x[i], s.y[i], s.x[in], s.y[in], s.x[j], s.y[j], s.x[jn],
                               s.y[jn], gx, gy);
        };
        for (std::size_t u = 0; u < m; ++u) {
            const GrazeSide& su = sides[u];
            for (std::size_t v = u + 1; v < m && sides[v].xmin <= su.xmax; ++v) {
                const GrazeSide& sv = sides[v];
                if (sv.ymin > su.ymax || su.ymin > sv.ymax) continue;
                if (su.bulge == 0.0 && sv.bulge == 0.0) continue;
                const int i = su.i, j = sv.i, in = next(i), jn = next(j);
                if (in == j || jn == i) continue; // neighbours
                if (chord_gap(i, j) > su.bulge + sv.bulge + kClear) continue;
                const auto same = [&](int p, int q) { return s.x[p] == s.x[q] && s.y[p] == s.y[q]; };
                if (same(i, j) || same(i, jn) || same(in, j) || same(in, jn)) continue;
                ax.assign(1, s.x[i]);
                ay.assign(1, s.y[i]);
                tov::hl_arc_inner_points(s, i, in, kWithin, ax, ay);
                ax.push_back(s.x[in]);
                ay.push_back(s.y[in]);
                bx.assign(1, s.x[j]);
                by.assign(1, s.y[j]);
                tov::hl_arc_inner_points(s, j, jn, kWithin, bx, by);
                bx.push_back(s.x[jn]);
                by.push_back(s.y[jn]);
                double gx = 0, gy = 0, least = kClear;
                for (std::size_t p = 0; p + 1 < ax.size(); ++p)
                    for (std::size_t q = 0; q + 1 < bx.size(); ++q) {
                        double hx = 0, hy = 0;
                        const double d = segment_gap(ax[p], ay[p], ax[p + 1], ay[p + 1], bx[q],
                                                     by[q], bx[q + 1], by[q + 1], hx, hy);
                        if (d < least) {
                            least = d;
                            gx = hx;
                            gy = hy;
                        }
                    }
                if (!(least < kClear)) continue;
                // How far the contour runs from the place between two sides.
                const auto reach = [&](int from, int to) {
                    double far = 0;
                    for (int k = from; k != to && far <= kFar; k = next(k))
                        far = std::fmax(far, std::hypot(s.x[k] - gx, s.y[k] - gy));
                    return std::fmax(far, std::hypot(s.x[to] - gx, s.y[to] - gy));
                };
                if (reach(in, j) <= kFar || reach(jn, i) <= kFar) continue;
                if (graze) {
                    graze->x = gx;
                    graze->y = gy;
                    graze->a = i;
                    graze->b = j;
                    graze->start_x = s.x[f];
                    graze->start_y = s.y[f];
                }
                return true;
            }
        }
    }
    return false;
}

// Whether the finished letter's contours cross as the finish reads them, or
// a contour passes twice through a point.
bool finished_reading_crosses(const letter_outline& l)
{
    const int n = l.count;
    return tov::outline_contours_cross(n, l.labels, l.x, l.y) ||
           crosses_at_repeated_point(n, l.labels, l.x, l.y) ||
           passes_twice_through_a_point(n, l.labels, l.x, l.y) ||
           tov::outline_reading_crosses(n, l.labels, l.x, l.y) ||
           reading_crosses_by_a_hair(n, l.labels, l.x, l.y) ||
           reading_passes_into_other_ink(n, l.labels, l.x, l.y);
}

// Whether the letter's contours (n points) cross as the finish reads them,
// the searches along their sides made only where two sides come near enough
// to cross (outline_may_cross). repeats, where given, takes what the search
// at repeated points found (see crosses_at_repeated_point).
bool letter_reading_crosses(int n, const int16_t* labels, const float* x, const float* y,
                            int* repeats = nullptr)
{
    const bool near = tov::outline_may_cross(n, labels, x, y);
    return (near && tov::outline_contours_cross(n, labels, x, y)) ||
           crosses_at_repeated_point(n, labels, x, y, repeats) ||
           (near && tov::outline_reading_crosses(n, labels, x, y)) ||
           (near && reading_crosses_by_a_hair(n, labels, x, y)) ||
           (near && reading_passes_into_other_ink(n, labels, x, y));
}

// Takes the contours of a finished letter off their grazes (see
// reading_grazes_itself): one of the points of the grazing contour nearest
// the place goes a unit along an axis or a diagonal, the nearest points
// first and each move away from the place first, where that leaves the
// letter grazing and crossing nowhere. true when no graze is left (the
// letter then holds the move); false, the letter unchanged, where none
// does.
bool move_points_off_grazes(letter_outline* out)
{
    constexpr int kPoints = 6, kRounds = 4;
    static std::unique_ptr<letter_outline> came, tried;
    if (!came) came = std::make_unique<letter_outline>();
    if (!tried) tried = std::make_unique<letter_outline>();
    *came = *out;
    static std::vector<std::pair<double, int>> nearest;
    const auto fail = [&]() {
        *out = *came;
        return false;
    };
    OwnGraze g;
    for (int round = 0; round < kRounds; ++round) {
        if (!reading_grazes_itself(out->count, out->labels, out->x, out->y, &g)) return true;
        // The contour of the place: the one that starts where its contour
        // as read starts.
        int first = -1, last = -1;
        for (int i = 0; i < out->count && first < 0;) {
            const int j = next_contour_start(out->labels, i + 1, out->count);
            if (out->x[i] == g.start_x && out->y[i] == g.start_y && j - i >= 4) {
                first = i;
                last = j - 1; // the closing point, the twin of first
            }
            i = j;
        }
        if (first < 0) return fail();
        nearest.clear();
        for (int k = first; k < last; ++k)
            nearest.push_back({std::hypot(out->x[k] - g.x, out->y[k] - g.y), k});
        std::sort(nearest.begin(), nearest.end());
        if (nearest.size() > static_cast<std::size_t>(kPoints)) nearest.resize(kPoints);
        bool moved = false;
        for (std::size_t u = 0; u < nearest.size() && !moved; ++u) {
            const int k = nearest[u].second;
            std::array<std::pair<int, int>, 8> steps = {
                {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}}};
            const double ux = out->x[k] - g.x, uy = out->y[k] - g.y;
            std::stable_sort(steps.begin(), steps.end(), [&](const auto& p, const auto& q) {
                return (p.first * ux + p.second * uy) / std::hypot(p.first, p.second) >
                       (q.first * ux + q.second * uy) / std::hypot(q.first, q.second);
            });
            for (const auto& [sx, sy] : steps) {
                *tried = *out;
                tried->x[k] += static_cast<float>(sx);
                tried->y[k] += static_cast<float>(sy);
                if (k == first) {
                    tried->x[last] = tried->x[k];
                    tried->y[last] = tried->y[k];
                }
                // (No point may fall on a neighbour.)
                const int before = k > first ? k - 1 : last - 1, after = k + 1;
                if ((tried->x[k] == tried->x[before] && tried->y[k] == tried->y[before]) ||
                    (tried->x[k] == tried->x[after] && tried->y[k] == tried->y[after]))
                    continue;
                if (finished_reading_crosses(*tried)) continue;
                OwnGraze h;
                if (reading_grazes_itself(tried->count, tried->labels, tried->x, tried->y, &h) &&
                    std::hypot(h.x - g.x, h.y - g.y) < 1.0)
                    continue; // the graze stands
                *out = *tried;
                moved = true;
                break;
            }
        }
        if (!moved) return fail();
    }
    return reading_grazes_itself(out->count, out->labels, out->x, out->y) ? fail() : true;
}

} // namespace

// A finished letter as the font holds it: its points in whole units, the
// folds that rounding leaves (a stroke tip flattened into a line, a curve
// point put behind its corner) taken out, every contour cut where it crosses
// or touches itself into the loops of the region it winds in its own sense
// (the fullness of textura curves and the rounding of a thin wedge can fold a
// contour over itself), contours that still cross each other settled into
// the region they wind (unless the letter's overlap removal failed), and
// every contour turning by its depth. The points that cutting puts at the
// crossings are rounded in turn, which can fold or cross a contour again: a
// few rounds settle it. A contour left passing twice through a point, which
// it touches there, is cut there into its loops. true when contours of a
// letter whose overlap removal succeeded still cross, or one touches itself
// where its loops cannot be cut apart.
bool finish_letter(letter_outline* out, bool fold_corners)
{
    round_to_units(out);
    // Where taking the folds out would move a contour's reading (a needle's
    // long straight side read on as an arc) and keeping their corners would
    // not, the corners are kept, as the later finishes of
    // finish_letter_on_grid keep them.
    if (!fold_corners && fold_corners_keep_a_contour(*out))
        fold_corners = true;
    for (int pass = 0; pass < 4; ++pass) {
        tov::drop_contour_folds(out->count, out->labels, out->x, out->y, 1.0f, false,
                                fold_corners);
        bool cut = false;
        tov::untangle_outline_along_turn(kLetterCapacity, out->count, out->labels, out->x, out->y,
                                         cut, 0.5f);
        if (!cut)
            break;
        round_to_units(out);
    }
    // A letter whose overlap removal failed keeps its contours as they are
    // (its warning says so).
    straighten_arcs_across_sides(out);
    // Read as its arcs too: a counter's side rounded onto a side of its outer
    // contour shares that stretch with it, which the engine's crossing search
    // reads as a touch.
    // (Where no two sides come near enough to cross as the engine reads
    // them, neither search is needed.)
    bool crossing = false;
    // Whether a closed contour passes twice through a point, as the search
    // for crossings there found the letter (-1: not known).
    int repeats = -1;
    if (out->merge_status == 0)
        crossing = letter_reading_crosses(out->count, out->labels, out->x, out->y, &repeats);
    // The settled letter is read as its arcs as well: ink thinner than a unit
    // between a counter and a notch of the outer contour, united and rid of
    // the counter in whole units, can leave a needle of ink whose side lies
    // on the notch's side, two contours sharing that stretch.
    if (crossing) {
        repeats = -1; // the letter is settled anew
        crossing = !settle_crossing_contours(out, fold_corners) ||
                   crosses_at_repeated_point(out->count, out->labels, out->x, out->y) ||
                   reading_crosses_by_a_hair(out->count, out->labels, out->x, out->y) ||
                   (tov::outline_may_cross(out->count, out->labels, out->x, out->y) &&
                    tov::outline_reading_crosses(out->count, out->labels, out->x, out->y));
        if (!crossing)
            cut_loops_at_repeated_points(out);
    }
    // A contour with a point on a straight side of its own touches itself
    // there too (a corner rounded onto the side beyond it, the ink between
    // them thinner than a unit): the side gets a corner at that point, so
    // that the contour passes twice through it. Where the corners do not
    // fit, the letter is no sound outline.
    if (out->merge_status == 0 && !crossing) {
        const int cornered = corners_at_points_on_own_sides(out);
        if (cornered < 0)
            crossing = true;
        else if (cornered > 0)
            repeats = -1;
    }
    // A contour that still passes twice through a point touches itself there
    // (a crossing there was read above): it is cut there into its loops.
    // Where that cannot be done, or the loops cross as read, the letter is
    // no sound outline either.
    if (out->merge_status == 0 && !crossing &&
        (repeats >= 0 ? repeats == 1
                      : passes_twice_through_a_point(out->count, out->labels, out->x, out->y)))
        crossing = !cut_touching_loops_apart(out);
    // A contour that grazes itself is taken off the graze; where it cannot
    // be, the letter is no sound outline either.
    if (out->merge_status == 0 && !crossing &&
        reading_grazes_itself(out->count, out->labels, out->x, out->y))
        crossing = !move_points_off_grazes(out);
    // A curve run is read through its points along the way it goes: turned
    // round, a contour can read otherwise, and the two sides of a needle
    // thinner than a unit that passed apart can cross by a few tenths (a
    // hairline tail of a g whose tip is a curve point). A letter with a
    // contour turned is read again.
    if (turn_by_depth(out) && out->merge_status == 0 && !crossing)
        crossing = letter_reading_crosses(out->count, out->labels, out->x, out->y);
    if (out->merge_status == 0)
        drop_ink_inside_ink(out);
    return crossing;
}

namespace {

// Whether some closed contour of the outline turns straight back at a point
// (a side running back along the one before it): a fold of no width, which
// the crossing test reads as a touch.
bool turns_straight_back(int n, const int16_t* labels, const float* x, const float* y)
{
    for (int i = 0; i < n;) {
        int j = i + 1;
        j = next_contour_start(labels, j, n);
        const int last = j - 1; // the closing point, the twin of i
        const int m = last - i;
        if (m >= 3 && x[last] == x[i] && y[last] == y[i]) {
            // Whether the contour turns straight back at its k-th point: the
            // side into it (the side out of the one before) and the side out
            // of it. (A side of no length has no negative product with
            // another: the turn back is told by the product first.)
            const auto back_at = [&](int k) {
                const int p = i + k, h = k > 0 ? p - 1 : i + m - 1, b = k + 1 < m ? p + 1 : i;
                const double ux = static_cast<double>(x[p]) - x[h];
                const double uy = static_cast<double>(y[p]) - y[h];
                const double vx = static_cast<double>(x[b]) - x[p];
                const double vy = static_cast<double>(y[b]) - y[p];
                return ux * vx + uy * vy < 0.0 && ux * vy - uy * vx == 0.0;
            };
            int k = 0;
#if defined(__SSE2__)
            // The products four points at a time (after the first, whose
            // side in closes the contour), each point whose product is
            // below 0 read as above.
            if (back_at(0))
                return true;
            const auto steps = [](__m128 to, __m128 from, __m128d* low, __m128d* high) {
                *low = _mm_sub_pd(_mm_cvtps_pd(to), _mm_cvtps_pd(from));
                *high = _mm_sub_pd(_mm_cvtps_pd(_mm_movehl_ps(to, to)),
                                   _mm_cvtps_pd(_mm_movehl_ps(from, from)));
            };
            for (k = 1; k + 4 < m; k += 4) {
                const int p = i + k;
                __m128d uxl, uxh, uyl, uyh, vxl, vxh, vyl, vyh;
                const __m128 xp = _mm_loadu_ps(x + p), yp = _mm_loadu_ps(y + p);
                steps(xp, _mm_loadu_ps(x + p - 1), &uxl, &uxh);
                steps(yp, _mm_loadu_ps(y + p - 1), &uyl, &uyh);
                steps(_mm_loadu_ps(x + p + 1), xp, &vxl, &vxh);
                steps(_mm_loadu_ps(y + p + 1), yp, &vyl, &vyh);
                const __m128d zero = _mm_setzero_pd();
                const int low = _mm_movemask_pd(_mm_cmplt_pd(
                    _mm_add_pd(_mm_mul_pd(uxl, vxl), _mm_mul_pd(uyl, vyl)), zero));
                const int high = _mm_movemask_pd(_mm_cmplt_pd(
                    _mm_add_pd(_mm_mul_pd(uxh, vxh), _mm_mul_pd(uyh, vyh)), zero));
                for (int turn = low | high << 2; turn != 0; turn &= turn - 1)
                    if (back_at(k + __builtin_ctz(static_cast<unsigned>(turn))))
                        return true;
            }
#endif
            for (; k < m; ++k)
                if (back_at(k))
                    return true;
        }
        i = j;
    }
    return false;
}

// Whether some closed contour of the outline has two straight sides one side
// apart that cross cleanly: a spike whose way back crosses the side it left
// by, just past its base, by less than the contact band of the crossing
// search (a tenth of a unit), which reads such a crossing as a touch.
bool crosses_two_sides_on(int n, const int16_t* labels, const float* x, const float* y)
{
    const auto straight = [&](int a, int b) {
        return (labels[a] == 12 || labels[a] == 13) && (labels[b] == 12 || labels[b] == 13);
    };
    const auto side = [&](int a, int b, int p) {
        const double d = (static_cast<double>(x[b]) - x[a]) * (static_cast<double>(y[p]) - y[a]) -
                         (static_cast<double>(y[b]) - y[a]) * (static_cast<double>(x[p]) - x[a]);
        return d > 0.0 ? 1 : (d < 0.0 ? -1 : 0);
    };
    for (int i = 0; i < n;) {
        int j = i + 1;
        j = next_contour_start(labels, j, n);
        const int last = j - 1; // the closing point, the twin of i
        const int m = last - i;
        if (m >= 4 && x[last] == x[i] && y[last] == y[i]) {
            // Side k runs from point i + k to point i + (k + 1) % m.
            const auto at = [&](int k) { return i + k % m; };
            for (int k = 0; k < m; ++k) {
                const int a0 = at(k), a1 = at(k + 1), b0 = at(k + 2), b1 = at(k + 3);
                if (!straight(a0, a1) || !straight(b0, b1)) continue;
                const int s0 = side(a0, a1, b0), s1 = side(a0, a1, b1);
                const int t0 = side(b0, b1, a0), t1 = side(b0, b1, a1);
                if (s0 * s1 < 0 && t0 * t1 < 0)
                    return true;
            }
        }
        i = j;
    }
    return false;
}

// Whether two sides of a needle's tip cross cleanly, each side read by the
// engine as a line: at a point where a closed contour of the outline (in
// whole steps) turns back by more than 135 degrees, one of the two sides
// before it and one of the two after it, not sharing an end. The rounding
// swaps the sides of a needle thinner than a step over just below its tip,
// in a lens too thin for the crossing search's contact band (a tenth of a
// unit), which reads it as a touch; straighten_arcs_across_sides takes the
// tips where a side is an arc.
bool needle_tip_sides_cross(int n, const int16_t* labels, const float* x, const float* y)
{
    const auto orient = [](double ax, double ay, double bx, double by, double px, double py) {
        const double v = (bx - ax) * (py - ay) - (by - ay) * (px - ax);
        return (v > 0) - (v < 0);
    };
    // Whether the segments a0-a1 and b0-b1 cross cleanly.
    const auto clean = [&](double ax0, double ay0, double ax1, double ay1, double bx0, double by0,
                           double bx1, double by1) {
        return orient(ax0, ay0, ax1, ay1, bx0, by0) * orient(ax0, ay0, ax1, ay1, bx1, by1) < 0 &&
               orient(bx0, by0, bx1, by1, ax0, ay0) * orient(bx0, by0, bx1, by1, ax1, ay1) < 0;
    };
    const auto sharp = [](double ix, double iy, double ox, double oy) {
        const double dot = ix * ox + iy * oy;
        return dot < 0.0 && 2.0 * dot * dot > (ix * ix + iy * iy) * (ox * ox + oy * oy);
    };
    // The chords first: only an outline with such a tip is read.
    bool candidate = false;
    for (int i = 0; i < n && !candidate;) {
        int j = i + 1;
        j = next_contour_start(labels, j, n);
        const int last = j - 1, m = last - i;
        bool closed = m >= 5 && x[last] == x[i] && y[last] == y[i];
        for (int k = i; k <= last && closed; ++k)
            closed = std::isfinite(x[k]) && std::isfinite(y[k]);
        for (int k = 0; k < m && closed && !candidate; ++k) {
            const auto at = [&](int d) { return i + (k + d + 2 * m) % m; };
            const int h = at(-1), t = at(0), o = at(1);
            if (!sharp(x[t] - x[h], y[t] - y[h], x[o] - x[t], y[o] - y[t])) continue;
            // Sides (d, d + 1) before the tip against those after it.
            for (int b = -2; b <= -1 && !candidate; ++b)
                for (int a = 0; a <= 1 && !candidate; ++a)
                    if (b + 1 != a)
                        candidate = clean(x[at(b)], y[at(b)], x[at(b + 1)], y[at(b + 1)],
                                          x[at(a)], y[at(a)], x[at(a + 1)], y[at(a + 1)]);
        }
        i = j;
    }
    if (!candidate)
        return false;
    const tov::HlContourSet* read = outline_as_read(n, labels, x, y);
    if (!read) return false;
    const tov::HlContourSet& s = *read;
    for (int c = 1; c <= s.contour_count; ++c) {
        const int f = s.contour_first(c) - 1, l = s.contour_last(c) - 1;
        if (l - f + 1 < 5) continue;
        const auto next = [&](int p) { return p < l ? p + 1 : f; };
        const auto prev = [&](int p) { return p > f ? p - 1 : l; };
        for (int i = f; i <= l; ++i) {
            if (s.label[i] == 0) continue; // a biarc joint: no corner
            const int h = prev(i), j = next(i);
            if (!sharp(s.x[i] - s.x[h], s.y[i] - s.y[h], s.x[j] - s.x[i], s.y[j] - s.y[i]))
                continue;
            // The segments starting at b0, b1 (before the tip) and a0, a1.
            const int b1 = h, b0 = prev(h), a0 = i, a1 = j;
            const int before[2] = {b0, b1}, after[2] = {a0, a1};
            for (const int p : before)
                for (const int q : after) {
                    if (next(p) == q) continue;
                    if (s.kind[p] % 10 != 0 || s.kind[q] % 10 != 0) continue;
                    if (clean(s.x[p], s.y[p], s.x[next(p)], s.y[next(p)], s.x[q], s.y[q],
                              s.x[next(q)], s.y[next(q)]))
                        return true;
                }
        }
    }
    return false;
}

// Whether the closed polygon of m corners (px, py, whole steps) crosses or
// runs along itself: two sides that are not neighbours meet, or two
// neighbours overlap.
bool polygon_meets_itself(int m, const double* px, const double* py)
{
    const auto orient = [&](int a, int b, int c) {
        const double v = (px[b] - px[a]) * (py[c] - py[a]) - (py[b] - py[a]) * (px[c] - px[a]);
        return (v > 0) - (v < 0);
    };
    const auto within = [&](int a, int b, int c) { // c on the line through a, b
        return std::fmin(px[a], px[b]) <= px[c] && px[c] <= std::fmax(px[a], px[b]) &&
               std::fmin(py[a], py[b]) <= py[c] && py[c] <= std::fmax(py[a], py[b]);
    };
    for (int i = 0; i < m; ++i) {
        const int i1 = (i + 1) % m;
        if (px[i] == px[i1] && py[i] == py[i1])
            return true; // a side of no length
        for (int j = i + 1; j < m; ++j) {
            const int j1 = (j + 1) % m;
            if (j == i1 || j1 == i) {
                // Neighbours share one end: they meet elsewhere only when
                // the contour turns straight back there.
                const int shared = j == i1 ? i1 : i, a = j == i1 ? i : i1, b = j == i1 ? j1 : j;
                if (orient(a, shared, b) == 0 &&
                    (px[a] - px[shared]) * (px[b] - px[shared]) +
                            (py[a] - py[shared]) * (py[b] - py[shared]) > 0)
                    return true;
                continue;
            }
            const int o1 = orient(i, i1, j), o2 = orient(i, i1, j1);
            const int o3 = orient(j, j1, i), o4 = orient(j, j1, i1);
            if (o1 * o2 < 0 && o3 * o4 < 0)
                return true;
            if ((o1 == 0 && within(i, i1, j)) || (o2 == 0 && within(i, i1, j1)) ||
                (o3 == 0 && within(j, j1, i)) || (o4 == 0 && within(j, j1, i1)))
                return true;
        }
    }
    return false;
}

// Whether some closed contour of the outline of a few corners only (as
// reround_thin_polygons takes), no side of it of no length, meets itself: the
// long sides of a straight stroke thinner than a unit, swapped over by the
// rounding at so shallow an angle that the engine's crossing search, which
// reads sides less than a tenth of a unit apart as touching, finds no
// crossing.
bool few_corners_meet_themselves(int n, const int16_t* labels, const float* x, const float* y)
{
    constexpr int kMostCorners = 6;
    for (int i = 0; i < n;) {
        int j = i + 1;
        j = next_contour_start(labels, j, n);
        const int last = j - 1, m = last - i;
        bool corners = m >= 3 && m <= kMostCorners && x[last] == x[i] && y[last] == y[i];
        for (int k = i; k <= last && corners; ++k)
            corners = (labels[k] == 12 || labels[k] == 13) && std::isfinite(x[k]) &&
                      std::isfinite(y[k]);
        for (int k = i; k < last && corners; ++k)
            corners = x[k] != x[k + 1] || y[k] != y[k + 1];
        if (corners) {
            double px[kMostCorners], py[kMostCorners];
            for (int k = 0; k < m; ++k) {
                px[k] = x[i + k];
                py[k] = y[i + k];
            }
            if (polygon_meets_itself(m, px, py))
                return true;
        }
        i = j;
    }
    return false;
}

// Contours of few corners only (a straight stroke swept by the pen) that
// are thinner than a step of the grid may cross themselves once each point
// is rounded to its nearest grid point: the two long sides swap over. Each
// point of such a contour may go to any of the four grid points around its
// place (fx, fy, in steps); the choice nearest to the places that neither
// crosses nor runs along itself and turns as the contour did is taken.
// Contours that did not cross, or find no such choice, stay as they are.
// true when a contour changed.
bool reround_thin_polygons(letter_outline* out, const float* fx, const float* fy)
{
    constexpr int kMostCorners = 6; // 4^6 choices at most
    bool changed = false;
    for (int i = 0; i < out->count;) {
        int j = i + 1;
        j = next_contour_start(out->labels, j, out->count);
        const int last = j - 1, m = last - i;
        bool corners = m >= 3 && m <= kMostCorners && out->x[last] == out->x[i] &&
                       out->y[last] == out->y[i];
        for (int k = i; k <= last && corners; ++k)
            corners = (out->labels[k] == 12 || out->labels[k] == 13) && std::isfinite(fx[k]) &&
                      std::isfinite(fy[k]);
        double px[kMostCorners], py[kMostCorners];
        if (corners) {
            for (int k = 0; k < m; ++k) {
                px[k] = out->x[i + k];
                py[k] = out->y[i + k];
            }
            corners = polygon_meets_itself(m, px, py);
        }
        if (!corners) {
            i = j;
            continue;
        }
        double area = 0; // twice the area of the contour at its places
        for (int k = 0; k < m; ++k) {
            const int k1 = (k + 1) % m;
            area += static_cast<double>(fx[i + k]) * fy[i + k1] -
                    static_cast<double>(fx[i + k1]) * fy[i + k];
        }
        double best = -1, bx[kMostCorners] = {}, by[kMostCorners] = {};
        const int choices = 1 << (2 * m);
        for (int c = 0; c < choices && area != 0; ++c) {
            double cost = 0;
            for (int k = 0; k < m; ++k) {
                const double x0 = std::floor(static_cast<double>(fx[i + k]));
                const double y0 = std::floor(static_cast<double>(fy[i + k]));
                px[k] = x0 + ((c >> (2 * k)) & 1);
                py[k] = y0 + ((c >> (2 * k + 1)) & 1);
                cost += (px[k] - fx[i + k]) * (px[k] - fx[i + k]) +
                        (py[k] - fy[i + k]) * (py[k] - fy[i + k]);
            }
            if (best >= 0 && cost >= best)
                continue;
            double turn = 0;
            for (int k = 0; k < m; ++k) {
                const int k1 = (k + 1) % m;
                turn += px[k] * py[k1] - px[k1] * py[k];
            }
            if (turn * area <= 0 || polygon_meets_itself(m, px, py))
                continue;
            best = cost;
            std::copy(px, px + m, bx);
            std::copy(py, py + m, by);
        }
        if (best >= 0) {
            for (int k = 0; k < m; ++k) {
                out->x[i + k] = static_cast<float>(bx[k]);
                out->y[i + k] = static_cast<float>(by[k]);
            }
            out->x[last] = out->x[i];
            out->y[last] = out->y[i];
            changed = true;
        }
        i = j;
    }
    return changed;
}

// The straight sides of a hairline stroke about a step wide (a diagonal
// stroke of a flat pen held along it) swap over where the rounding moves
// their ends across each other, and its contour crosses itself along the
// stroke. Each two straight sides (no curve point at either end) that meet
// on the grid but not at their places (fx, fy, in steps) have their four
// ends put on the grid points around their places that keep them apart as
// they were (each side's line holding the other's ends on the side it held
// them), the choice nearest to the places taken. At a needle's tip between
// two straight sides, the far end of the shorter side that the rounding put
// across the longer side's line is put back on its side of it, and so is
// the straight side's far end that the rounding put across a chord of the
// curve run beside it at a needle's tip between a straight side and a
// curve run, and a point next to a corner that two contours share where
// the reading crosses (see below). true when a point moved.
bool keep_thin_sides_apart(letter_outline* out, const float* fx, const float* fy)
{
    struct Side {
        int a, b; // the ends (a contour's closing point as its first)
    };
    static std::vector<Side> sides;
    static std::vector<int> closing; // per contour's first point, its closing point
    sides.clear();
    closing.assign(static_cast<std::size_t>(out->count), -1);
    for (int i = 0; i < out->count;) {
        int j = i + 1;
        j = next_contour_start(out->labels, j, out->count);
        const int last = j - 1;
        bool closed = last - i >= 3 && out->x[last] == out->x[i] && out->y[last] == out->y[i];
        for (int k = i; k <= last && closed; ++k)
            closed = std::isfinite(fx[k]) && std::isfinite(fy[k]);
        if (closed)
            closing[i] = last;
        for (int a = i; a < last && closed; ++a)
            if (out->labels[a] != 14 && out->labels[a + 1] != 14)
                sides.push_back({a, a + 1 == last ? i : a + 1});
        i = j;
    }
    const auto orient = [](double ax, double ay, double bx, double by, double cx, double cy) {
        const double v = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
        return (v > 0) - (v < 0);
    };
    // Whether the sides p0 p1 and q0 q1 (points in whole steps) meet.
    const auto meet = [&](const double* px, const double* py) {
        const auto within = [&](int a, int b, int c) {
            return std::fmin(px[a], px[b]) <= px[c] && px[c] <= std::fmax(px[a], px[b]) &&
                   std::fmin(py[a], py[b]) <= py[c] && py[c] <= std::fmax(py[a], py[b]);
        };
        const int o1 = orient(px[0], py[0], px[1], py[1], px[2], py[2]);
        const int o2 = orient(px[0], py[0], px[1], py[1], px[3], py[3]);
        const int o3 = orient(px[2], py[2], px[3], py[3], px[0], py[0]);
        const int o4 = orient(px[2], py[2], px[3], py[3], px[1], py[1]);
        return (o1 * o2 < 0 && o3 * o4 < 0) || (o1 == 0 && within(0, 1, 2)) ||
               (o2 == 0 && within(0, 1, 3)) || (o3 == 0 && within(2, 3, 0)) ||
               (o4 == 0 && within(2, 3, 1));
    };
    bool moved = false;
    // Puts point end on the grid point around its place nearest to it that
    // holds, its closing point with it; false where none does.
    const auto move_end = [&](int end, const auto& holds) {
        double best = -1, bx = 0, by = 0;
        for (int c = 0; c < 4; ++c) {
            const double px = std::floor(static_cast<double>(fx[end])) + (c & 1);
            const double py = std::floor(static_cast<double>(fy[end])) + (c >> 1);
            const double cost = (px - fx[end]) * (px - fx[end]) + (py - fy[end]) * (py - fy[end]);
            if ((best >= 0 && cost >= best) || !holds(px, py))
                continue;
            best = cost;
            bx = px;
            by = py;
        }
        if (best < 0)
            return false;
        out->x[end] = static_cast<float>(bx);
        out->y[end] = static_cast<float>(by);
        if (closing[static_cast<std::size_t>(end)] >= 0) {
            out->x[closing[static_cast<std::size_t>(end)]] = out->x[end];
            out->y[closing[static_cast<std::size_t>(end)]] = out->y[end];
        }
        return true;
    };
    for (std::size_t s = 0; s < sides.size(); ++s) {
        for (std::size_t t = s + 1; t < sides.size(); ++t) {
            const int e[4] = {sides[s].a, sides[s].b, sides[t].a, sides[t].b};
            if (e[0] == e[2] || e[0] == e[3] || e[1] == e[2] || e[1] == e[3])
                continue; // neighbours
            double px[4], py[4], qx[4], qy[4];
            for (int k = 0; k < 4; ++k) {
                px[k] = out->x[e[k]];
                py[k] = out->y[e[k]];
                qx[k] = fx[e[k]];
                qy[k] = fy[e[k]];
            }
            if (std::fmax(px[0], px[1]) < std::fmin(px[2], px[3]) ||
                std::fmax(px[2], px[3]) < std::fmin(px[0], px[1]) ||
                std::fmax(py[0], py[1]) < std::fmin(py[2], py[3]) ||
                std::fmax(py[2], py[3]) < std::fmin(py[0], py[1]) || !meet(px, py))
                continue;
            // How each side's line holds the other's ends at their places.
            const int s2 = orient(qx[0], qy[0], qx[1], qy[1], qx[2], qy[2]);
            const int s3 = orient(qx[0], qy[0], qx[1], qy[1], qx[3], qy[3]);
            const int t0 = orient(qx[2], qy[2], qx[3], qy[3], qx[0], qy[0]);
            const int t1 = orient(qx[2], qy[2], qx[3], qy[3], qx[1], qy[1]);
            const bool by_s = s2 == s3 && s2 != 0, by_t = t0 == t1 && t0 != 0;
            if (!by_s && !by_t)
                continue; // they meet at their places too
            double best = -1, bx[4] = {}, by[4] = {};
            for (int c = 0; c < 256; ++c) {
                double cost = 0;
                for (int k = 0; k < 4; ++k) {
                    px[k] = std::floor(qx[k]) + ((c >> (2 * k)) & 1);
                    py[k] = std::floor(qy[k]) + ((c >> (2 * k + 1)) & 1);
                    cost += (px[k] - qx[k]) * (px[k] - qx[k]) + (py[k] - qy[k]) * (py[k] - qy[k]);
                }
                if ((best >= 0 && cost >= best) || (px[0] == px[1] && py[0] == py[1]) ||
                    (px[2] == px[3] && py[2] == py[3]))
                    continue;
                if (by_s && (orient(px[0], py[0], px[1], py[1], px[2], py[2]) != s2 ||
                             orient(px[0], py[0], px[1], py[1], px[3], py[3]) != s3))
                    continue;
                if (by_t && (orient(px[2], py[2], px[3], py[3], px[0], py[0]) != t0 ||
                             orient(px[2], py[2], px[3], py[3], px[1], py[1]) != t1))
                    continue;
                best = cost;
                std::copy(px, px + 4, bx);
                std::copy(py, py + 4, by);
            }
            if (best < 0)
                continue;
            for (int k = 0; k < 4; ++k) {
                out->x[e[k]] = static_cast<float>(bx[k]);
                out->y[e[k]] = static_cast<float>(by[k]);
                if (closing[e[k]] >= 0) {
                    out->x[closing[e[k]]] = out->x[e[k]];
                    out->y[closing[e[k]]] = out->y[e[k]];
                }
            }
            moved = true;
        }
    }
    // The tip of a needle between two straight sides: where the rounding
    // put the far end of the shorter side across the longer side's line (the
    // other way from where it lay at the places), the curve run arriving at
    // that end crosses the longer side just below the tip, in a lens too
    // thin for the crossing search. That end goes to the grid point around
    // its place nearest to it that lies on its side of the line.
    static std::vector<int> from; // per point, the side that starts there
    from.assign(static_cast<std::size_t>(out->count), -1);
    for (std::size_t s = 0; s < sides.size(); ++s)
        from[static_cast<std::size_t>(sides[s].a)] = static_cast<int>(s);
    for (const Side& s : sides) {
        const int t = from[static_cast<std::size_t>(s.b)];
        if (t < 0)
            continue;
        const int p0 = s.a, tip = s.b, p1 = sides[static_cast<std::size_t>(t)].b;
        if (p0 == p1)
            continue;
        const double ux = static_cast<double>(out->x[tip]) - out->x[p0],
                     uy = static_cast<double>(out->y[tip]) - out->y[p0];
        const double vx = static_cast<double>(out->x[p1]) - out->x[tip],
                     vy = static_cast<double>(out->y[p1]) - out->y[tip];
        if (ux * vx + uy * vy >= 0.0)
            continue; // no needle's tip
        const bool first_shorter = ux * ux + uy * uy <= vx * vx + vy * vy;
        const int end = first_shorter ? p0 : p1, other = first_shorter ? p1 : p0;
        const int want =
            orient(fx[tip], fy[tip], fx[other], fy[other], fx[end], fy[end]);
        const double lx0 = out->x[tip], ly0 = out->y[tip], lx1 = out->x[other],
                     ly1 = out->y[other];
        if (want == 0 || orient(lx0, ly0, lx1, ly1, out->x[end], out->y[end]) == want)
            continue;
        moved = move_end(end, [&](double px, double py) {
                    return orient(lx0, ly0, lx1, ly1, px, py) == want;
                }) ||
                moved;
    }
    // The tip of a needle between a straight side and a curve run: where
    // the two run a hair apart, the rounding can put the straight side's
    // far end across a chord of the curve run beside it (the other way from
    // where it lay at the places), and the arc there crosses the side. That
    // end goes to the grid point around its place nearest to it that lies
    // on its side of each such chord, where one does.
    for (const Side& s : sides) {
        for (int dir = 0; dir < 2; ++dir) {
            // dir 0: the side arrives at the tip and the run leaves it;
            // dir 1: the run arrives at the tip and the side leaves it.
            const int tip = dir == 0 ? s.b : s.a, end = dir == 0 ? s.a : s.b;
            if (end == tip)
                continue;
            int first = tip; // the tip's contour
            while (first > 0 && out->labels[first] != 12)
                --first;
            const int after = next_contour_start(out->labels, first + 1, out->count);
            const int step = dir == 0 ? 1 : -1;
            int c1 = tip + step;
            if (dir == 1 && tip == first && closing[first] >= 0)
                c1 = closing[first] - 1;
            if (c1 < first || c1 >= after || out->labels[c1] != 14)
                continue;
            const double ux = static_cast<double>(fx[tip]) - fx[end],
                         uy = static_cast<double>(fy[tip]) - fy[end];
            const double vx = static_cast<double>(fx[c1]) - fx[tip],
                         vy = static_cast<double>(fy[c1]) - fy[tip];
            if (ux * vx + uy * vy >= 0.0)
                continue; // no needle's tip
            // The chords of the run (from the tip) within a step of the
            // end's place, each with the side it holds the end on.
            int chord[8][3];
            int chords = 0;
            for (int a = tip, b = c1; chords < 8;) {
                const double ax = fx[a], ay = fy[a], bx = fx[b], by = fy[b];
                const double dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
                if (len2 > 0) {
                    double t = ((fx[end] - ax) * dx + (fy[end] - ay) * dy) / len2;
                    t = std::fmin(1.0, std::fmax(0.0, t));
                    const double ex = ax + t * dx - fx[end], ey = ay + t * dy - fy[end];
                    const int want = orient(ax, ay, bx, by, fx[end], fy[end]);
                    if (ex * ex + ey * ey <= 1.0 && want != 0) {
                        chord[chords][0] = a;
                        chord[chords][1] = b;
                        chord[chords][2] = want;
                        ++chords;
                    }
                }
                if (out->labels[b] != 14)
                    break;
                const int nb = b + step;
                if (nb < first || nb >= after || nb == end)
                    break;
                a = b;
                b = nb;
            }
            const auto holds = [&](double px, double py) {
                for (int k = 0; k < chords; ++k)
                    if (orient(out->x[chord[k][0]], out->y[chord[k][0]], out->x[chord[k][1]],
                               out->y[chord[k][1]], px, py) != chord[k][2])
                        return false;
                return true;
            };
            if (chords == 0 || holds(out->x[end], out->y[end]))
                continue;
            moved = move_end(end, holds) || moved;
        }
    }
    // A point two contours share (a counter touching its outer contour at a
    // corner of both, where a hairline stroke runs to nothing): the curve
    // runs leaving it on the two contours can run within a hair of each
    // other there, and on whole units the rounding of their next points can
    // turn the one a hair across the other's arc beside the shared point, in
    // a lens too thin for the tests of the chords. Where the reading crosses,
    // a point next to the shared one on either contour goes to the grid point
    // around its place, the nearest to it first, that leaves the reading
    // crossing nowhere, where one does; else two such points beside one
    // shared point do, where a pair does.
    static std::vector<int> owner, by_place;
    owner.assign(static_cast<std::size_t>(out->count), -1);
    by_place.clear();
    for (int i = 0; i < out->count;) {
        const int j = next_contour_start(out->labels, i + 1, out->count);
        if (closing[static_cast<std::size_t>(i)] >= 0)
            for (int k = i; k < j - 1; ++k) { // the closing point aside
                owner[static_cast<std::size_t>(k)] = i;
                by_place.push_back(k);
            }
        i = j;
    }
    std::sort(by_place.begin(), by_place.end(), [&](int a, int b) {
        return fx[a] < fx[b] || (fx[a] == fx[b] && (fy[a] < fy[b] || (fy[a] == fy[b] && a < b)));
    });
    struct Try {
        double cost, x, y;
        int point;
        std::size_t at; // the shared point it is next to, in by_place
    };
    static std::vector<Try> tries;
    tries.clear();
    // The point before and after k on its closed contour.
    const auto neighbours = [&](int k, int* two) {
        const int first = owner[static_cast<std::size_t>(k)];
        const int last = closing[static_cast<std::size_t>(first)];
        two[0] = k == first ? last - 1 : k - 1;
        two[1] = k + 1 == last ? first : k + 1;
    };
    // The points shared with another contour, on the grid too.
    static std::vector<char> shared;
    shared.assign(static_cast<std::size_t>(out->count), 0);
    for (std::size_t a = 0; a + 1 < by_place.size(); ++a) {
        const int p = by_place[a], q = by_place[a + 1];
        if (fx[p] == fx[q] && fy[p] == fy[q] && owner[p] != owner[q] && out->x[p] == out->x[q] &&
            out->y[p] == out->y[q])
            shared[static_cast<std::size_t>(p)] = shared[static_cast<std::size_t>(q)] = 1;
    }
    for (std::size_t a = 0; a + 1 < by_place.size(); ++a) {
        const int p = by_place[a], q = by_place[a + 1];
        if (!shared[static_cast<std::size_t>(p)] || fx[p] != fx[q] || fy[p] != fy[q] ||
            owner[p] == owner[q])
            continue;
        int near[4];
        neighbours(p, near);
        neighbours(q, near + 2);
        for (const int k : near) {
            if (shared[static_cast<std::size_t>(k)])
                continue; // a shared point stays where the rounding put it
            for (int c = 0; c < 4; ++c) {
                const double gx = std::floor(static_cast<double>(fx[k])) + (c & 1);
                const double gy = std::floor(static_cast<double>(fy[k])) + (c >> 1);
                if (gx == out->x[k] && gy == out->y[k])
                    continue;
                tries.push_back({(gx - fx[k]) * (gx - fx[k]) + (gy - fy[k]) * (gy - fy[k]), gx,
                                 gy, k, a});
            }
        }
    }
    // (Once the engine's reading crosses there, a move is taken where that
    // reading, and the same read finer, crosses nowhere: two arcs leaving
    // the shared point within a hair of each other.)
    const auto reads_crossing = [&] {
        return tov::outline_reading_crosses(out->count, out->labels, out->x, out->y) ||
               reading_crosses_by_a_hair(out->count, out->labels, out->x, out->y);
    };
    const auto put = [&](int point, float px, float py) {
        const std::size_t k = static_cast<std::size_t>(point);
        out->x[k] = px;
        out->y[k] = py;
        if (closing[k] >= 0) {
            out->x[closing[k]] = px;
            out->y[closing[k]] = py;
        }
    };
    if (!tries.empty() && tov::outline_reading_crosses(out->count, out->labels, out->x, out->y)) {
        std::stable_sort(tries.begin(), tries.end(),
                         [](const Try& a, const Try& b) { return a.cost < b.cost; });
        for (const Try& t : tries) {
            const std::size_t k = static_cast<std::size_t>(t.point);
            const float was_x = out->x[k], was_y = out->y[k];
            put(t.point, static_cast<float>(t.x), static_cast<float>(t.y));
            if (!reads_crossing()) {
                moved = true;
                break;
            }
            put(t.point, was_x, was_y);
        }
        // Where the two contours touch along one line through the shared
        // point, their arcs can cross on both sides of it, and no one point
        // settles both: two points next to the same shared point, each to a
        // grid point around its place, the pair the least moved first.
        if (!moved) {
            struct Pair {
                double cost;
                std::size_t a, b;
            };
            static std::vector<Pair> pairs;
            pairs.clear();
            for (std::size_t a = 0; a < tries.size(); ++a)
                for (std::size_t b = a + 1; b < tries.size(); ++b)
                    if (tries[a].at == tries[b].at && tries[a].point != tries[b].point)
                        pairs.push_back({tries[a].cost + tries[b].cost, a, b});
            std::stable_sort(pairs.begin(), pairs.end(),
                             [](const Pair& u, const Pair& v) { return u.cost < v.cost; });
            for (const Pair& pr : pairs) {
                const Try &t = tries[pr.a], &w = tries[pr.b];
                const std::size_t i = static_cast<std::size_t>(t.point),
                                  j = static_cast<std::size_t>(w.point);
                const float tx = out->x[i], ty = out->y[i], wx = out->x[j], wy = out->y[j];
                put(t.point, static_cast<float>(t.x), static_cast<float>(t.y));
                put(w.point, static_cast<float>(w.x), static_cast<float>(w.y));
                if (!reads_crossing()) {
                    moved = true;
                    break;
                }
                put(w.point, wx, wy);
                put(t.point, tx, ty);
            }
        }
    }
    // A hairline wall between curve runs of two contours (a counter's side
    // running a hair from its holder's): each point rounded to its nearest
    // unit can go across the line of the other side, and the arcs through
    // them swap over. Where the reading crosses, each point of a curve run
    // within a unit and a half of a chord of another contour (at their
    // places) goes to the grid point around its place nearest to it that
    // does not lie nearer that chord's way than its place (the two sides
    // move apart, the wall growing by less than a unit); those moves are kept
    // where the reading then crosses nowhere. Where that leaves it crossing,
    // so are the moves that also take in the chords of the point's own
    // contour that run back beside it (with own): the two sides of a needle
    // a hair wide, a thin counter's tip between two curve runs, where a
    // curve point half a unit from the other side goes across it. Where
    // that too leaves it crossing, the pieces of the reading on the grid
    // that run back beside a point are taken in as well, and the point goes
    // to the grid point around its place farthest from the nearest (with
    // by_reading): a long arc through few points bulges by units off its
    // chord, across a hairline ring two units wide up to the other side,
    // whose points lie two units from that arc's chord (none moved), and
    // where the rounding already put them a hair away from the arc, the
    // arc still went across.
    struct Piece {
        float x0, y0, x1, y1;
    };
    static std::vector<Piece> pieces;
    const auto read_pieces = [&] {
        pieces.clear();
        const tov::HlContourSet* set = outline_as_read(out->count, out->labels, out->x, out->y);
        if (!set)
            return false;
        static std::vector<double> px, py;
        for (int c = 1; c <= set->contour_count; ++c) {
            const int f = set->contour_first(c) - 1, e = set->contour_last(c) - 1;
            for (int i = f; i <= e; ++i) {
                const int next = i < e ? i + 1 : f;
                px.assign(1, set->x[i]);
                py.assign(1, set->y[i]);
                tov::hl_arc_inner_points(*set, i, next, 0.01, px, py);
                px.push_back(set->x[next]);
                py.push_back(set->y[next]);
                for (std::size_t k = 0; k + 1 < px.size(); ++k)
                    pieces.push_back({static_cast<float>(px[k]), static_cast<float>(py[k]),
                                      static_cast<float>(px[k + 1]),
                                      static_cast<float>(py[k + 1])});
            }
        }
        return true;
    };
    const auto push_walls_apart = [&](bool own, bool by_reading) {
        constexpr double kNear = 1.5;
        const auto curve_point = [&](int k) {
            return out->labels[k] == 14 || out->labels[k] == 15;
        };
        struct Move {
            int point;
            float x, y, was_x, was_y;
        };
        static std::vector<Move> moves;
        moves.clear();
        for (int p = 0; p < out->count; ++p) {
            const int first = owner[static_cast<std::size_t>(p)];
            if (first < 0 || p == closing[static_cast<std::size_t>(first)])
                continue;
            int two[2];
            neighbours(p, two);
            if (!curve_point(p) && !curve_point(two[0]) && !curve_point(two[1]))
                continue;
            const double px = fx[p], py = fy[p];
            // The way the contour runs through p (for the chords of its own).
            const double wx = static_cast<double>(fx[two[1]]) - fx[two[0]],
                         wy = static_cast<double>(fy[two[1]]) - fy[two[0]];
            double best = kNear * kNear, dx = 0, dy = 0;
            // The nearest point of the side from (ax, ay) along (ux, uy), kept
            // where it is the nearest yet and not the point itself.
            const auto nearer = [&](double ax, double ay, double ux, double uy) {
                const double len2 = ux * ux + uy * uy;
                double t = len2 > 0 ? ((px - ax) * ux + (py - ay) * uy) / len2 : 0.0;
                t = std::clamp(t, 0.0, 1.0);
                const double ex = px - (ax + t * ux), ey = py - (ay + t * uy);
                const double d2 = ex * ex + ey * ey;
                if (d2 < best && d2 > 0) {
                    best = d2;
                    dx = ex;
                    dy = ey;
                }
            };
            for (int a = 0; a + 1 < out->count; ++a) {
                const int other = owner[static_cast<std::size_t>(a)];
                if (other < 0 || a == closing[static_cast<std::size_t>(other)])
                    continue;
                const double ax = fx[a], ay = fy[a];
                const double ux = fx[a + 1] - ax, uy = fy[a + 1] - ay;
                if (other == first &&
                    (!own || a == p || a + 1 == p ||
                     (p == first && a + 1 == closing[static_cast<std::size_t>(first)]) ||
                     ux * wx + uy * wy >= 0))
                    continue;
                if (std::fabs(px - ax) > kNear + std::fabs(ux) ||
                    std::fabs(py - ay) > kNear + std::fabs(uy))
                    continue;
                nearer(ax, ay, ux, uy);
            }
            // (A piece that runs back beside the point, none that leaves
            // the point's place on the grid: its own sides there.)
            for (std::size_t q = 0; by_reading && q < pieces.size(); ++q) {
                const Piece& pc = pieces[q];
                const double ax = pc.x0, ay = pc.y0;
                const double ux = static_cast<double>(pc.x1) - ax,
                             uy = static_cast<double>(pc.y1) - ay;
                if (ux * wx + uy * wy >= 0 ||
                    std::fabs(px - ax) > kNear + std::fabs(ux) ||
                    std::fabs(py - ay) > kNear + std::fabs(uy) ||
                    (pc.x0 == out->x[p] && pc.y0 == out->y[p]) ||
                    (pc.x1 == out->x[p] && pc.y1 == out->y[p]))
                    continue;
                nearer(ax, ay, ux, uy);
            }
            if (dx == 0 && dy == 0)
                continue;
            // (By the reading, the grid point farthest from its way.)
            bool found = false;
            double cost = 0, gx = 0, gy = 0;
            for (int c = 0; c < 4; ++c) {
                const double cx = std::floor(px) + (c & 1), cy = std::floor(py) + (c >> 1);
                const double away = (cx - px) * dx + (cy - py) * dy;
                const double e =
                    by_reading ? -away : (cx - px) * (cx - px) + (cy - py) * (cy - py);
                if (away < 0 || (found && e >= cost))
                    continue;
                found = true;
                cost = e;
                gx = cx;
                gy = cy;
            }
            if (!found || (gx == out->x[p] && gy == out->y[p]))
                continue;
            moves.push_back({p, static_cast<float>(gx), static_cast<float>(gy), out->x[p],
                             out->y[p]});
        }
        for (const Move& m : moves)
            put(m.point, m.x, m.y);
        if (!moves.empty() && !reads_crossing())
            return true;
        for (auto m = moves.rbegin(); m != moves.rend(); ++m)
            put(m->point, m->was_x, m->was_y);
        return false;
    };
    if (reads_crossing() &&
        (push_walls_apart(false, false) || push_walls_apart(true, false) ||
         (read_pieces() && push_walls_apart(true, true))))
        moved = true;
    return moved;
}

void round_off_the_ink(letter_outline* out);

} // namespace

float stored_char_grid(int n, const float* x, const float* y, float lsb, float rsb)
{
    if (n <= 0)
        return 1.0f;
    // The character header as the writer makes it, its widths rounded, and
    // the box as the store's coder keeps it (x from the left end).
    float xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    array_minmax(x, n, &xmin, &xmax);
    array_minmax(y, n, &ymin, &ymax);
    float head[16] = {};
    head[9] = lsb;
    head[10] = xmax - xmin;
    head[11] = rsb;
    head[8] = head[9] + head[10] + head[11];
    head_round_widths(head);
    head[12] = 0;
    head[13] = xmax - xmin;
    head[14] = ymin;
    head[15] = ymax;
    float m = 32767;
    for (int i = 8; i <= 15; ++i)
        m = std::fmax(m, std::fabs(head[i]));
    m = std::fmax(m, head[13] - head[12] + 1);
    m = std::fmax(m, head[15] - head[14] + 1);
    if (!std::isfinite(m))
        return 1.0f;
    return m <= 32767 ? 1.0f : std::trunc(m / 32767.0f) + 1.0f;
}

namespace {

// Whether the points put on the grid (out, in steps) turn some closed
// contour of the character the other way than its points' places before
// the rounding (px, py, in steps) did: a sliver thinner than the rounding
// (a counter a hair wide where strokes meet), its points moved across each
// other's line, turns against its depth as the font holds it though it
// crosses nothing. Each contour is read through its curves; only one whose
// chords enclose little for their length (a move of the points by half a
// step each, across, could turn it) is read so.
bool rounding_turns_a_contour(const letter_outline& out, const float* px, const float* py)
{
    static std::unique_ptr<letter_outline> placed;
    bool have_placed = false;
    for (int i = 0; i < out.count;) {
        const int j = next_contour_start(out.labels, i + 1, out.count);
        const int last = j - 1; // the closing point, the twin of i
        if (last - i >= 3 && out.x[last] == out.x[i] && out.y[last] == out.y[i] &&
            px[last] == px[i] && py[last] == py[i]) {
            // The length is bounded first by the sum of the sides' steps
            // along both axes (each at least its side's hypot, a millionth
            // more covering the roundings of both sums many times over): a
            // contour whose areas both lie beyond the reach so bounded lies
            // beyond the reach itself, and its length is not measured.
            double before = 0.0, after = 0.0, steps = 0.0;
            for (int k = i; k < last; ++k) {
                before += static_cast<double>(px[k]) * py[k + 1] -
                          static_cast<double>(px[k + 1]) * py[k];
                after += static_cast<double>(out.x[k]) * out.y[k + 1] -
                         static_cast<double>(out.x[k + 1]) * out.y[k];
                steps += std::fabs(static_cast<double>(px[k + 1]) - px[k]) +
                         std::fabs(static_cast<double>(py[k + 1]) - py[k]);
            }
            const double bound = 2.0 * (steps * (1.0 + 1e-6)) + 2.0 * (last - i) + 1.0;
            if (std::fabs(before) > bound && std::fabs(after) > bound) {
                i = j;
                continue;
            }
            double length = 0.0;
            for (int k = i; k < last; ++k)
                length += std::hypot(static_cast<double>(px[k + 1]) - px[k],
                                     static_cast<double>(py[k + 1]) - py[k]);
            // Twice the area swept by the sides moving half a step each way
            // across, and the corners' share, bound what the rounding changes.
            const double reach = 2.0 * length + 2.0 * (last - i);
            if (std::fabs(before) <= reach || std::fabs(after) <= reach) {
                if (!have_placed) {
                    if (!placed)
                        placed = std::make_unique<letter_outline>();
                    std::copy(out.labels, out.labels + out.count, placed->labels);
                    std::copy(px, px + out.count, placed->x);
                    std::copy(py, py + out.count, placed->y);
                    placed->count = out.count;
                    have_placed = true;
                }
                const double was = twice_area_as_read(placed.get(), i, last, before);
                const double is = twice_area_as_read(&out, i, last, after);
                if ((was > 0.0 && is < 0.0) || (was < 0.0 && is > 0.0))
                    return true;
            }
        }
        i = j;
    }
    return false;
}

// Moves the corners of the character (in whole steps) that lie within a
// twentieth of a step of an arc of their own contour, on their sides' side
// of it, or across a side of it, to the grid points beside them clear of
// those sides (see hl_move_corners_off_own_sides): true where some corner
// moved and the character then crosses nowhere, as read or at a point it
// passes twice; else it stays as it was (false).
bool corners_moved_off_own_arcs(letter_outline* out)
{
    const int n = out->count;
    static std::vector<float> kx, ky;
    kx.assign(out->x, out->x + n);
    ky.assign(out->y, out->y + n);
    if (!tov::hl_move_corners_off_own_sides(n, out->labels, out->x, out->y, nullptr, true))
        return false;
    if (!tov::outline_contours_cross(n, out->labels, out->x, out->y) &&
        !crosses_at_repeated_point(n, out->labels, out->x, out->y) &&
        !tov::outline_reading_crosses(n, out->labels, out->x, out->y) &&
        !reading_crosses_by_a_hair(n, out->labels, out->x, out->y) &&
        !point_on_own_side(n, out->labels, out->x, out->y))
        return true;
    std::copy(kx.begin(), kx.end(), out->x);
    std::copy(ky.begin(), ky.end(), out->y);
    return false;
}

// finish_stroked_char on the character's points as they came; with
// sides_apart, its points on the grid with its thin straight sides kept
// apart (keep_thin_sides_apart), false where none needs that.
bool finish_stroked_char_as_read(int* n, int16_t* labels, float* x, float* y, int capacity,
                                 float grid, bool sides_apart = false)
{
    const int count = *n;
    if (count < 4 || count > kLetterCapacity)
        return count <= kLetterCapacity;
    if (!(grid >= 1.0f && grid <= 32767.0f))
        return false;
    static std::unique_ptr<letter_outline> held;
    if (!held)
        held = std::make_unique<letter_outline>();
    letter_outline& out = *held;
    // The points as the font will hold them, in steps of the grid: the
    // writer keeps x from the character's left end and y from its bottom in
    // whole steps, each rounded to the nearest step (here put back at the
    // character's place, its left end in whole steps, and counted in steps).
    float xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    array_minmax(x, count, &xmin, &xmax);
    array_minmax(y, count, &ymin, &ymax);
    float low = ymin / grid;
    const float x0 = static_cast<float>(nint_f32(xmin / grid));
    const float y0 = static_cast<float>(anint_f32(&low));
    std::copy(labels, labels + count, out.labels);
    int rounded = 0; // the points put on the grid so far
#if defined(__SSE2__)
    // Four points at a time while each step count lies in [0, 2^31), as
    // nint_f32 takes such a count (the nearest whole number, halves up):
    // the same float operations, the sum with a half in doubles, cut to an
    // integer.
    {
        const __m128 low_x = _mm_set1_ps(xmin), step = _mm_set1_ps(grid),
                     one = _mm_set1_ps(1.0f), at_x = _mm_set1_ps(x0), at_y = _mm_set1_ps(y0),
                     top = _mm_set1_ps(2147483648.0f);
        const auto nearest_less_one = [&](__m128 v, __m128* r) {
            const __m128 counted =
                _mm_and_ps(_mm_cmpge_ps(v, _mm_setzero_ps()), _mm_cmplt_ps(v, top));
            if (_mm_movemask_ps(counted) != 0xf) return false;
            const __m128d half = _mm_set1_pd(0.5);
            const __m128i lo = _mm_cvttpd_epi32(_mm_add_pd(_mm_cvtps_pd(v), half));
            const __m128i hi =
                _mm_cvttpd_epi32(_mm_add_pd(_mm_cvtps_pd(_mm_movehl_ps(v, v)), half));
            *r = _mm_cvtepi32_ps(_mm_sub_epi32(_mm_unpacklo_epi64(lo, hi), _mm_set1_epi32(1)));
            return true;
        };
        for (; rounded + 4 <= count; rounded += 4) {
            const int i = rounded;
            const __m128 vx =
                _mm_add_ps(_mm_div_ps(_mm_sub_ps(_mm_loadu_ps(x + i), low_x), step), one);
            const __m128 vy =
                _mm_sub_ps(_mm_add_ps(_mm_div_ps(_mm_loadu_ps(y + i), step), one), at_y);
            __m128 rx, ry;
            if (!nearest_less_one(vx, &rx) || !nearest_less_one(vy, &ry)) break;
            _mm_storeu_ps(out.x + i, _mm_add_ps(rx, at_x));
            _mm_storeu_ps(out.y + i, _mm_add_ps(ry, at_y));
        }
    }
#endif
    for (int i = rounded; i < count; ++i) {
        out.x[i] = static_cast<float>(nint_f32((x[i] - xmin) / grid + 1.0f) - 1) + x0;
        out.y[i] = static_cast<float>(nint_f32(y[i] / grid + 1.0f - y0) - 1) + y0;
    }
    out.count = count;
    out.status = GEN_OK;
    out.merge_status = 0;
    // The points' places before the rounding, in steps (for the passes that
    // choose grid points around them).
    static std::vector<float> fx, fy;
    const auto places = [&] {
        fx.resize(static_cast<std::size_t>(count));
        fy.resize(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            fx[i] = (x[i] - xmin) / grid + x0;
            fy[i] = y[i] / grid;
        }
    };
    if (sides_apart) {
        places();
        if (!keep_thin_sides_apart(&out, fx.data(), fy.data()))
            return false;
    }
    // (Where no two sides come near enough to cross as the engine reads
    // them, the engine's search is not needed.)
    bool near = tov::outline_may_cross(count, out.labels, out.x, out.y);
    bool crossing = (near && tov::outline_contours_cross(count, out.labels, out.x, out.y)) ||
                    crosses_at_repeated_point(count, out.labels, out.x, out.y) ||
                    few_corners_meet_themselves(count, out.labels, out.x, out.y);
    // A straight stroke thinner than a step, its sides swapped over by the
    // rounding, is put on the grid points around its corners that keep it
    // simple.
    bool rerounded = false;
    if (crossing) {
        places();
        rerounded = reround_thin_polygons(&out, fx.data(), fy.data());
        if (rerounded) {
            near = tov::outline_may_cross(count, out.labels, out.x, out.y);
            crossing = (near && tov::outline_contours_cross(count, out.labels, out.x, out.y)) ||
                       crosses_at_repeated_point(count, out.labels, out.x, out.y) ||
                       few_corners_meet_themselves(count, out.labels, out.x, out.y);
        }
    }
    // A contour that the rounding turns the other way gets the letters'
    // finish too (which turns every contour by its depth).
    if (!crossing) {
        places();
        crossing = rounding_turns_a_contour(out, fx.data(), fy.data());
    }
    // A point on a side of its own contour is a touch (which the engine's
    // search, near or not, lets pass): it gets the letters' finish, and the
    // character is left out where that leaves it crossing.
    if (!crossing && point_on_own_side(count, out.labels, out.x, out.y))
        crossing = true;
    // So does a needle whose sides the rounding swapped over below its tip.
    if (!crossing && near && needle_tip_sides_cross(count, out.labels, out.x, out.y))
        crossing = true;
    // The engine's reading of its arcs must be simple contours apart from
    // each other too (curve runs rounded onto each other, an arc bulging
    // across a side, or crossing each other by a hair: the straight sides of
    // a hairline stroke less than a unit wide, rounded across each other at
    // a shallow angle, in a lens thinner than the engine's contact band):
    // such a character gets the letters' finish where that keeps its region
    // within 3 steps, and is judged as below otherwise, but not left as it
    // is. (A thin stroke put back on the grid points around its corners is
    // taken as that leaves it.)
    const bool reads_crossing =
        !crossing && !rerounded && near &&
        (tov::outline_reading_crosses(count, out.labels, out.x, out.y) ||
         reading_crosses_by_a_hair(count, out.labels, out.x, out.y));
    if (reads_crossing) {
        static std::unique_ptr<letter_outline> read;
        if (!read)
            read = std::make_unique<letter_outline>();
        *read = out;
        if (!finish_letter(read.get()) && read->count > 0 && read->count <= capacity &&
            tov::union_covers_input(count, out.labels, out.x, out.y, read->count, read->labels,
                                    read->x, read->y, 3.0)) {
            std::copy(read->labels, read->labels + read->count, labels);
            for (int i = 0; i < read->count; ++i) {
                x[i] = read->x[i] * grid;
                y[i] = read->y[i] * grid;
            }
            *n = read->count;
            return true;
        }
    }
    if (!crossing && !turns_straight_back(count, out.labels, out.x, out.y) &&
        !(near && crosses_two_sides_on(count, out.labels, out.x, out.y)) &&
        !straighten_arcs_across_sides(&out)) {
        if (reads_crossing)
            return false;
        // A corner that the rounding put within a twentieth of a unit of an
        // arc of its own contour, on its sides' side of it (the inner end of
        // a stroke's side meeting a long curve run of the contour's other
        // side at a sharp corner), touches the contour there: the searches
        // read a touch, yet the arc read through chords passes the corner.
        // It goes to the grid point beside it clear of the arc, where that
        // leaves the character crossing nowhere as read.
        const bool off_arcs = near && corners_moved_off_own_arcs(&out);
        // A contour that the rounding brings twice through one point touches
        // itself there without crossing (a hairline stroke narrowed to
        // nothing where it meets a stroke across it): it is cut there into
        // its loops, which meet in that point, where they cross nowhere as
        // read; else it stays as below.
        if (touches_itself_at_a_point(count, out.labels, out.x, out.y)) {
            static std::unique_ptr<letter_outline> cut;
            if (!cut)
                cut = std::make_unique<letter_outline>();
            *cut = out;
            if (cut_touching_loops_apart(cut.get()) && cut->count > 0 &&
                cut->count <= capacity) {
                std::copy(cut->labels, cut->labels + cut->count, labels);
                for (int i = 0; i < cut->count; ++i) {
                    x[i] = cut->x[i] * grid;
                    y[i] = cut->y[i] * grid;
                }
                *n = cut->count;
                return true;
            }
        }
        if (rerounded || sides_apart || off_arcs) {
            for (int i = 0; i < count; ++i) {
                x[i] = out.x[i] * grid;
                y[i] = out.y[i] * grid;
            }
        }
        return true;
    }
    // It crosses there, runs straight back along itself, crosses itself at a
    // spike's base within the crossing search's contact band, or an arc
    // leaving a sharp corner bulges across the straight side before it in a
    // lens too thin for the crossing test: it gets the letters' finish (in steps of
    // the grid). Where that leaves it
    // crossing (or needs more room than the arrays have), a character that
    // did not cross as the engine reads it stays as it was.
    if (finish_letter(&out) || out.count <= 0 || out.count > capacity ||
        needle_tip_sides_cross(out.count, out.labels, out.x, out.y))
        return !crossing && !reads_crossing && !sides_apart;
    std::copy(out.labels, out.labels + out.count, labels);
    for (int i = 0; i < out.count; ++i) {
        x[i] = out.x[i] * grid;
        y[i] = out.y[i] * grid;
    }
    *n = out.count;
    return true;
}

// finish_stroked_char_as_read on a copy of the character (k points in ml,
// mx, my, grown here to capacity), taken into the character where that
// settles it within the points the writer takes and its region stays within
// 3 steps of the character's. A copy of the character's own points that
// comes back point for point, each on a grid point around its place (its
// thin sides kept apart with no finish after), and whose reading crosses
// nowhere, is taken as it is: it is the character on the grid as much as
// the rounding to the nearest steps is, which is taken as it stands where
// it crosses nothing, however far the arcs through the moved points swing
// (a hairline stroke's long curve runs through few points swing by more
// than 3 steps on the grid alone). The region check would refuse it there,
// and also where a counter runs within a hair of its holder's side: it
// reads such a counter as ink of its own.
bool take_finished_copy(int* n, int16_t* labels, float* x, float* y, int capacity, float grid,
                        int k, bool sides_apart, std::vector<int16_t>& ml, std::vector<float>& mx,
                        std::vector<float>& my)
{
    const int count = *n;
    ml.resize(static_cast<std::size_t>(capacity));
    mx.resize(static_cast<std::size_t>(capacity));
    my.resize(static_cast<std::size_t>(capacity));
    if (!finish_stroked_char_as_read(&k, ml.data(), mx.data(), my.data(), capacity, grid,
                                     sides_apart) ||
        k <= 0 || k > std::min({capacity, kLetterCapacity, kSkeletonMaxPoints}))
        return false;
    // (Each point is measured from its place as the rounding reads it, x
    // from the character's left end put on a whole step: a grid point around
    // that place can lie up to a step and a half from the point's own x.)
    bool on_grid_only = sides_apart && k == count;
    float xmin = 0, xmax = 0;
    if (on_grid_only)
        array_minmax(x, count, &xmin, &xmax);
    const float x0 = static_cast<float>(nint_f32(xmin / grid));
    for (int i = 0; i < count && on_grid_only; ++i)
        on_grid_only = ml[i] == labels[i] &&
                       std::fabs(mx[i] / grid - ((x[i] - xmin) / grid + x0)) <= 1.0f &&
                       std::fabs(my[i] / grid - y[i] / grid) <= 1.0f;
    on_grid_only =
        on_grid_only && !tov::outline_reading_crosses(k, ml.data(), mx.data(), my.data());
    if (!on_grid_only && !tov::union_covers_input(count, labels, x, y, k, ml.data(), mx.data(),
                                                  my.data(), 3.0 * grid))
        return false;
    std::copy(ml.begin(), ml.begin() + k, labels);
    std::copy(mx.begin(), mx.begin() + k, x);
    std::copy(my.begin(), my.begin() + k, y);
    *n = k;
    return true;
}

// finish_stroked_char's second try: the character read through curve points
// along its arcs.
bool finish_read_along_arcs(int* n, int16_t* labels, float* x, float* y, int capacity,
                            float grid)
{
    const int count = *n;
    if (count < 4 || count > kLetterCapacity || !(grid >= 1.0f && grid <= 32767.0f))
        return false;
    static std::unique_ptr<tov::HlContourSet> scratch;
    if (!scratch)
        scratch = std::make_unique<tov::HlContourSet>();
    static std::vector<int16_t> ml;
    static std::vector<float> mx, my;
    const int room = std::min({capacity, kLetterCapacity, kSkeletonMaxPoints});
    int mn = 0;
    if (!tov::hl_mark_tight_arcs(*scratch, count, labels, x, y, 1e30, 0.0, 0.5 * grid, room, mn,
                                 ml, mx, my) ||
        mn <= count || mn > room)
        return false;
    return take_finished_copy(n, labels, x, y, capacity, grid, mn, false, ml, mx, my);
}

// The roads of finish_stroked_char, tried in turn on the character as it
// came.
bool finish_stroked_char_by_roads(int* n, int16_t* labels, float* x, float* y, int capacity,
                                  float grid)
{
    if (finish_stroked_char_as_read(n, labels, x, y, capacity, grid))
        return true;
    // A hairline stroke read through few points: on whole steps each point
    // moves by up to half a step and the arcs through them swing by a few
    // steps, across a ring a few steps wide or onto the contour's own other
    // side, and where the finish settles that, its region moves off the
    // stroke. Read through curve points along its arcs (on chords within half
    // a step of them), the character keeps its shape on whole steps; it is
    // taken where that is settled within the points the writer takes and
    // its region stays within 3 steps of the stroked one.
    if (finish_read_along_arcs(n, labels, x, y, capacity, grid))
        return true;
    // A hairline stroke about a step wide whose straight sides the rounding
    // swapped over, or a needle's tip whose sides it swapped: its points on
    // the grid points that keep them apart, taken where that is settled and
    // its region stays within 3 steps.
    const int count = *n;
    if (count < 4 || count > kLetterCapacity || !(grid >= 1.0f && grid <= 32767.0f))
        return false;
    static std::vector<int16_t> ml;
    static std::vector<float> mx, my;
    ml.assign(labels, labels + count);
    mx.assign(x, x + count);
    my.assign(y, y + count);
    if (take_finished_copy(n, labels, x, y, capacity, grid, count, true, ml, mx, my))
        return true;
    // A hairline stroke's ink thinner than a step between a counter and the
    // contour holding it: on the nearest steps their long arcs cross in a
    // lens, and the finish, settling that, cuts the stroke through. Its
    // points beside another contour taken off the ink keep the two apart
    // (see round_off_the_ink); taken where that is settled and its region
    // stays within 3 steps.
    static std::unique_ptr<letter_outline> off;
    if (!off)
        off = std::make_unique<letter_outline>();
    float xmin = 0, xmax = 0;
    array_minmax(x, count, &xmin, &xmax);
    const float x0 = static_cast<float>(nint_f32(xmin / grid));
    std::copy(labels, labels + count, off->labels);
    for (int i = 0; i < count; ++i) {
        off->x[i] = (x[i] - xmin) / grid + x0;
        off->y[i] = y[i] / grid;
    }
    off->count = count;
    off->status = GEN_OK;
    off->merge_status = 0;
    round_off_the_ink(off.get());
    ml.assign(off->labels, off->labels + count);
    mx.resize(static_cast<std::size_t>(count));
    my.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        mx[i] = off->x[i] * grid;
        my[i] = off->y[i] * grid;
    }
    return take_finished_copy(n, labels, x, y, capacity, grid, count, false, ml, mx, my);
}

// finish_stroked_char_by_roads on the character with one run of its
// smoothed corners (label 15) after another read as corners again, the
// first that settles taken into the character.
bool settle_with_flat_ends_as_corners(int* n, int16_t* labels, float* x, float* y, int capacity,
                                      float grid)
{
    const int count = *n;
    if (count < 4 || count > kLetterCapacity || capacity < count)
        return false;
    static std::vector<int16_t> cl;
    static std::vector<float> cx, cy;
    for (int i = 0; i < count;) {
        if (labels[i] != 15) {
            ++i;
            continue;
        }
        int j = i;
        while (j < count && labels[j] == 15)
            ++j;
        cl.assign(labels, labels + count);
        std::fill(cl.begin() + i, cl.begin() + j, static_cast<int16_t>(13));
        cl.resize(static_cast<std::size_t>(capacity));
        cx.assign(x, x + count);
        cx.resize(static_cast<std::size_t>(capacity));
        cy.assign(y, y + count);
        cy.resize(static_cast<std::size_t>(capacity));
        int k = count;
        if (finish_stroked_char_by_roads(&k, cl.data(), cx.data(), cy.data(), capacity, grid) &&
            k > 0 && k <= capacity) {
            std::copy(cl.begin(), cl.begin() + k, labels);
            std::copy(cx.begin(), cx.begin() + k, x);
            std::copy(cy.begin(), cy.begin() + k, y);
            *n = k;
            return true;
        }
        i = j;
    }
    return false;
}

} // namespace

bool finish_stroked_char(int* n, int16_t* labels, float* x, float* y, int capacity, float grid)
{
    if (finish_stroked_char_by_roads(n, labels, x, y, capacity, grid))
        return true;
    const int count = *n;
    if (count < 4 || count > kLetterCapacity || capacity < count)
        return false;
    // A flat end of the nib that the corner passes made smooth (its corners
    // read as points the curve runs pass through on their tangents) can
    // bend a hairline stroke's long curve run beside it across the stroke's
    // other side, in a lens thinner than a unit, which no rounding settles
    // within its region. Where nothing above settles the character, each
    // such end in turn is read with its corners, as the union left them,
    // and the character taken as the first settles.
    if (settle_with_flat_ends_as_corners(n, labels, x, y, capacity, grid))
        return true;
    // A contour that runs out to a point and back (its start, one point and
    // the start again: a stroke of no width) encloses nothing, but the
    // rounding can put it across a side of another contour, and the finish
    // reads it as an open run and keeps it so. Where nothing above settles
    // the character, it is finished again without such contours, its region
    // the same.
    static std::vector<int16_t> kl;
    static std::vector<float> kx, ky;
    kl.clear();
    kx.clear();
    ky.clear();
    for (int i = 0; i < count;) {
        const int j = next_contour_start(labels, i + 1, count);
        if (!(j - i == 3 && x[j - 1] == x[i] && y[j - 1] == y[i])) {
            kl.insert(kl.end(), labels + i, labels + j);
            kx.insert(kx.end(), x + i, x + j);
            ky.insert(ky.end(), y + i, y + j);
        }
        i = j;
    }
    int k = static_cast<int>(kl.size());
    if (k == count || k < 4)
        return false;
    kl.resize(static_cast<std::size_t>(capacity));
    kx.resize(static_cast<std::size_t>(capacity));
    ky.resize(static_cast<std::size_t>(capacity));
    const bool settled =
        finish_stroked_char_by_roads(&k, kl.data(), kx.data(), ky.data(), capacity, grid);
    if (!settled || k <= 0 || k > capacity)
        return false;
    std::copy(kl.begin(), kl.begin() + k, labels);
    std::copy(kx.begin(), kx.begin() + k, x);
    std::copy(ky.begin(), ky.begin() + k, y);
    *n = k;
    return true;
}

namespace {

// The letter's points that lie within a few units of another contour (its
// chords through the curve points), or of a part of their own contour that
// lies further than twice that along it, in whole units each taken to the
// unit on the side of its contour away from the ink (by the way the contour
// runs there, its neighbours' chord), the others to their nearest: the ink
// grows there by less than a unit, and a counter lying less than a unit
// inside its outer contour keeps clear of it, as does the tip of a stroke
// beside another stroke of its contour across a slit thinner than a unit (a
// counter open to the outside through it: with every point on its nearest
// unit, the union joined the tip to a corner across the slit's mouth, and
// the counter so closed poked out across the edge by a hair there). Where
// the way has no part across an axis, that coordinate goes to its nearest
// unit.
void round_off_the_ink(letter_outline* out)
{
    constexpr double kNear = 2.5; // a point's moves on both sides, and more
    turn_by_depth(out);
    struct Contour {
        int first, last; // last: the closing point
        float box[4];
    };
    static std::vector<Contour> cs;
    cs.clear();
    // How far along its contour each point lies from the contour's start.
    static std::vector<double> along;
    along.assign(static_cast<std::size_t>(std::max(out->count, 0)), 0.0);
    // Every contour now keeps the ink on one side: the side its largest
    // contour (an outer one) holds its inside on.
    double largest = 0;
    for (int i = 0; i < out->count;) {
        int j = i + 1;
        j = next_contour_start(out->labels, j, out->count);
        const int last = j - 1, m = last - i;
        bool closed = m >= 3 && out->x[last] == out->x[i] && out->y[last] == out->y[i];
        for (int k = i; k <= last && closed; ++k)
            closed = std::isfinite(out->x[k]) && std::isfinite(out->y[k]);
        if (closed) {
            Contour c{i, last, {}};
            array_minmax(out->x + i, m + 1, &c.box[0], &c.box[1]);
            array_minmax(out->y + i, m + 1, &c.box[2], &c.box[3]);
            cs.push_back(c);
            double area = 0;
            for (int k = i; k < last; ++k)
                area += static_cast<double>(out->x[k]) * out->y[k + 1] -
                        static_cast<double>(out->x[k + 1]) * out->y[k];
            if (std::fabs(area) > std::fabs(largest)) largest = area;
            for (int k = i; k < last; ++k) {
                const double dx = static_cast<double>(out->x[k + 1]) - out->x[k];
                const double dy = static_cast<double>(out->y[k + 1]) - out->y[k];
                along[k + 1] = along[k] + std::hypot(dx, dy);
            }
        }
        i = j;
    }
    const double ink_left = largest > 0 ? 1.0 : -1.0;
    // Whether point p, at (px, py), of contour c lies within kNear of a
    // chord of another contour, or of a chord of c whose ends both lie
    // further than 2 kNear along c from p (either way round).
    const auto near_other = [&](std::size_t c, int p, double px, double py) {
        const double round_c = along[cs[c].last];
        const auto far_along = [&](int e) {
            const double d = std::fabs(along[e] - along[p]);
            return std::fmin(d, round_c - d) > 2 * kNear;
        };
        for (std::size_t d = 0; d < cs.size(); ++d) {
            if (px < cs[d].box[0] - kNear || px > cs[d].box[1] + kNear ||
                py < cs[d].box[2] - kNear || py > cs[d].box[3] + kNear)
                continue;
            for (int k = cs[d].first; k < cs[d].last; ++k) {
                if (d == c && !(far_along(k) && far_along(k + 1))) continue;
                const double ax = out->x[k], ay = out->y[k];
                const double ux = out->x[k + 1] - ax, uy = out->y[k + 1] - ay;
                const double len = ux * ux + uy * uy;
                double t = len > 0 ? ((px - ax) * ux + (py - ay) * uy) / len : 0.0;
                t = std::clamp(t, 0.0, 1.0);
                const double dx = ax + t * ux - px, dy = ay + t * uy - py;
                if (dx * dx + dy * dy <= kNear * kNear) return true;
            }
        }
        return false;
    };
    static std::vector<float> rx, ry;
    for (std::size_t c = 0; c < cs.size(); ++c) {
        const int i = cs[c].first, last = cs[c].last, m = last - i;
        rx.resize(static_cast<std::size_t>(m));
        ry.resize(static_cast<std::size_t>(m));
        for (int k = 0; k < m; ++k) {
            const int p = i + k, a = i + (k + m - 1) % m, b = i + (k + 1) % m;
            float x = out->x[p], y = out->y[p];
            rx[k] = static_cast<float>(anint_f32(&x));
            ry[k] = static_cast<float>(anint_f32(&y));
            x = out->x[p];
            y = out->y[p];
            if (!near_other(c, p, x, y)) continue;
            // Away from the ink: to the right of the way for ink on its left.
            const double nx = ink_left * (static_cast<double>(out->y[b]) - out->y[a]);
            const double ny = -ink_left * (static_cast<double>(out->x[b]) - out->x[a]);
            if (nx != 0) rx[k] = nx > 0 ? std::ceil(x) : std::floor(x);
            if (ny != 0) ry[k] = ny > 0 ? std::ceil(y) : std::floor(y);
        }
        for (int k = 0; k < m; ++k) {
            out->x[i + k] = rx[k];
            out->y[i + k] = ry[k];
        }
        out->x[last] = out->x[i];
        out->y[last] = out->y[i];
    }
}

// The letter's points in whole units, each point that lies within a unit
// of a chord of the letter (but the two of its own) on the one of the four
// grid points around it nearest to it that keeps it on the side it lay on
// of every such chord, the others on their nearest unit: a corner a few
// tenths of a unit outside the straight side of another stroke, put on its
// nearest unit, can land across that side by a hair, which the overlap
// removal reads as a touch and leaves as it is. A point that no grid point
// around it keeps on all its sides goes to its nearest unit; with
// move_chord_ends, the ends of each chord it then lies across go instead to
// the grid points around them, nearest first, that keep it on its side (a
// needle's tip a tenth of a unit above a long side whose far end the
// rounding lifts by half a unit: no grid point around the tip lies above
// the side as rounded, the far end put on the unit below its place keeps
// the tip above).
void round_keeping_sides(letter_outline* out, bool move_chord_ends)
{
    constexpr double kNear = 1.0;
    struct Chord {
        int a, b; // its points
        float box[4];
    };
    static std::vector<Chord> chords;
    static std::vector<int> owner; // the first point of each point's contour
    static std::vector<int> closing; // each point's contour's closing point
    chords.clear();
    const int n = out->count;
    owner.assign(static_cast<std::size_t>(std::max(n, 0)), -1);
    closing.assign(static_cast<std::size_t>(std::max(n, 0)), -1);
    for (int i = 0; i < n;) {
        int j = i + 1;
        j = next_contour_start(out->labels, j, n);
        const int last = j - 1;
        bool closed = last - i >= 3 && out->x[last] == out->x[i] && out->y[last] == out->y[i];
        for (int k = i; k <= last && closed; ++k)
            closed = std::isfinite(out->x[k]) && std::isfinite(out->y[k]);
        if (closed) {
            for (int k = i; k <= last; ++k) {
                owner[k] = i;
                closing[k] = last;
            }
            for (int k = i; k < last; ++k) {
                Chord c{k, k + 1, {}};
                c.box[0] = std::fmin(out->x[k], out->x[k + 1]) - static_cast<float>(kNear);
                c.box[1] = std::fmax(out->x[k], out->x[k + 1]) + static_cast<float>(kNear);
                c.box[2] = std::fmin(out->y[k], out->y[k + 1]) - static_cast<float>(kNear);
                c.box[3] = std::fmax(out->y[k], out->y[k + 1]) + static_cast<float>(kNear);
                chords.push_back(c);
            }
        }
        i = j;
    }
    static std::vector<float> rx, ry;
    rx.resize(static_cast<std::size_t>(std::max(n, 0)));
    ry.resize(static_cast<std::size_t>(std::max(n, 0)));
    for (int i = 0; i < n; ++i) {
        float x = out->x[i], y = out->y[i];
        rx[i] = static_cast<float>(anint_f32(&x));
        ry[i] = static_cast<float>(anint_f32(&y));
    }
    const auto side = [](double ax, double ay, double bx, double by, double px, double py) {
        const double v = (bx - ax) * (py - ay) - (by - ay) * (px - ax);
        return (v > 0.0) - (v < 0.0);
    };
    static std::vector<const Chord*> near;
    static std::vector<float> kx, ky; // the points' places as kept
    kx.assign(rx.begin(), rx.end());
    ky.assign(ry.begin(), ry.end());
    // Points no grid point kept, each with a chord it lies beside.
    static std::vector<std::pair<int, const Chord*>> unkept;
    unkept.clear();
    for (int i = 0; i < n; ++i) {
        if (owner[i] < 0 || i == closing[i]) continue;
        const double px = out->x[i], py = out->y[i];
        // The point's twin closing its contour shares its chords.
        const int twin = i == owner[i] ? closing[i] : i;
        near.clear();
        for (const Chord& c : chords) {
            if (px < c.box[0] || px > c.box[1] || py < c.box[2] || py > c.box[3]) continue;
            if (c.a == i || c.b == i || c.a == twin || c.b == twin) continue;
            const double ax = out->x[c.a], ay = out->y[c.a];
            const double ux = out->x[c.b] - ax, uy = out->y[c.b] - ay;
            const double len2 = ux * ux + uy * uy;
            if (!(len2 > 0.0)) continue;
            // Only a chord the point lies beside (not beyond its ends) has a
            // side the point keeps.
            const double t = ((px - ax) * ux + (py - ay) * uy) / len2;
            if (!(t > 0.0 && t < 1.0)) continue;
            const double dx = ax + t * ux - px, dy = ay + t * uy - py;
            if (dx * dx + dy * dy <= kNear * kNear &&
                side(ax, ay, out->x[c.b], out->y[c.b], px, py) != 0)
                near.push_back(&c);
        }
        if (near.empty()) continue;
        // Its nearest unit, then the grid points around it, nearest first.
        const double fx = std::floor(px), fy = std::floor(py);
        std::array<std::pair<double, double>, 5> around = {
            {{rx[i], ry[i]}, {fx, fy}, {fx + 1, fy}, {fx, fy + 1}, {fx + 1, fy + 1}}};
        std::stable_sort(around.begin() + 1, around.end(), [&](const auto& u, const auto& v) {
            return std::hypot(u.first - px, u.second - py) <
                   std::hypot(v.first - px, v.second - py);
        });
        bool kept = false;
        for (const auto& g : around) {
            bool keeps = true;
            for (const Chord* c : near) {
                const int was =
                    side(out->x[c->a], out->y[c->a], out->x[c->b], out->y[c->b], px, py);
                if (side(rx[c->a], ry[c->a], rx[c->b], ry[c->b], g.first, g.second) != was) {
                    keeps = false;
                    break;
                }
            }
            if (keeps) {
                kx[i] = static_cast<float>(g.first);
                ky[i] = static_cast<float>(g.second);
                kept = true;
                break;
            }
        }
        if (!kept && move_chord_ends)
            for (const Chord* c : near)
                unkept.push_back({i, c});
    }
    // The chords that points no grid point kept lie across, their ends moved.
    for (const auto& [i, c] : unkept) {
        const double px = out->x[i], py = out->y[i];
        const int was = side(out->x[c->a], out->y[c->a], out->x[c->b], out->y[c->b], px, py);
        // A contour's closing point stands for its first point.
        const int a = c->a == closing[c->a] ? owner[c->a] : c->a;
        const int b = c->b == closing[c->b] ? owner[c->b] : c->b;
        if (side(kx[a], ky[a], kx[b], ky[b], kx[i], ky[i]) == was)
            continue;
        const auto grid_around = [&](int e) {
            const double fx = std::floor(out->x[e]), fy = std::floor(out->y[e]);
            return std::array<std::pair<double, double>, 4>{
                {{fx, fy}, {fx + 1, fy}, {fx, fy + 1}, {fx + 1, fy + 1}}};
        };
        const auto ga = grid_around(a), gb = grid_around(b);
        double best = -1;
        std::pair<double, double> to_a, to_b;
        for (const auto& u : ga)
            for (const auto& v : gb) {
                if (side(u.first, u.second, v.first, v.second, kx[i], ky[i]) != was)
                    continue;
                const double moved = std::hypot(u.first - out->x[a], u.second - out->y[a]) +
                                     std::hypot(v.first - out->x[b], v.second - out->y[b]);
                if (best < 0 || moved < best) {
                    best = moved;
                    to_a = u;
                    to_b = v;
                }
            }
        if (best < 0)
            continue;
        kx[a] = static_cast<float>(to_a.first);
        ky[a] = static_cast<float>(to_a.second);
        kx[b] = static_cast<float>(to_b.first);
        ky[b] = static_cast<float>(to_b.second);
    }
    for (int i = 0; i < n; ++i) {
        if (owner[i] >= 0 && i == closing[i]) {
            kx[i] = kx[owner[i]];
            ky[i] = ky[owner[i]];
        }
        out->x[i] = kx[i];
        out->y[i] = ky[i];
    }
}

// The points of a finish that settled the letter become the letter's.
void take_points(letter_outline* out, const letter_outline& from)
{
    std::copy(from.labels, from.labels + from.count, out->labels);
    std::copy(from.x, from.x + from.count, out->x);
    std::copy(from.y, from.y + from.count, out->y);
    out->count = from.count;
}

// Whether a letter finished in steps of grid units crosses as the font holds
// it, its points grid times as far out: the engine reads a curve run as arcs
// only where their radii are long enough in units, so a thin lens of curve
// points read as lines in steps of the grid can read as arcs that cross at
// full size. (The crossing searches of finish_letter.)
bool crosses_at_full_size(const letter_outline& l, float grid)
{
    if (!(grid > 1.0f) || l.merge_status != 0 || l.count <= 0 || l.count > kLetterCapacity)
        return false;
    static std::unique_ptr<letter_outline> full;
    if (!full)
        full = std::make_unique<letter_outline>();
    const int n = l.count;
    std::copy(l.labels, l.labels + n, full->labels);
    for (int i = 0; i < n; ++i) {
        full->x[i] = l.x[i] * grid;
        full->y[i] = l.y[i] * grid;
    }
    full->count = n;
    return letter_reading_crosses(n, full->labels, full->x, full->y);
}

} // namespace

bool finish_letter_on_grid(letter_outline* out, float grid)
{
    if (grid > 1.0f) {
        for (int i = 0; i < out->count; ++i) {
            out->x[i] /= grid;
            out->y[i] /= grid;
        }
    }
    // The letter as it came, for a second finish where the first crosses.
    static std::unique_ptr<letter_outline> held;
    if (!held)
        held = std::make_unique<letter_outline>();
    const int count = std::clamp(out->count, 0, kLetterCapacity);
    std::copy(out->labels, out->labels + count, held->labels);
    std::copy(out->x, out->x + count, held->x);
    std::copy(out->y, out->y + count, held->y);
    held->count = count;
    held->status = out->status;
    held->merge_status = out->merge_status;
    const int graze_steps = tov::hl_graze_steps();
    // A finish settles the letter only where it crosses nowhere at full
    // size either (see crosses_at_full_size); one that does goes on as one
    // that crosses to the finishes below.
    const auto finish = [grid](letter_outline* l, bool fold_corners = false) {
        return finish_letter(l, fold_corners) || crosses_at_full_size(*l, grid);
    };
    bool crossing = finish(out);
    // A first finish whose union stepped a point off a graze and that lies
    // further than 3 units from the letter as it came is tried again as one
    // that crosses below (on whole units a curve point beside a needle's tip
    // turned the chord to it by degrees, and the long arc before it swung
    // units off, sagging a hair across the needle's other side: the union
    // steps off that lens, and the letter is simple but off). Where none of
    // those settles, it stands.
    static std::unique_ptr<letter_outline> first;
    bool strays = false;
    if (!crossing && tov::hl_graze_steps() != graze_steps && held->merge_status == 0 &&
        count > 0 && out->count > 0 &&
        !tov::union_covers_input(count, held->labels, held->x, held->y, out->count, out->labels,
                                 out->x, out->y, 3.0)) {
        if (!first)
            first = std::make_unique<letter_outline>();
        *first = *out;
        strays = true;
        crossing = true;
    }
    // Ink thinner than a unit can let a counter cross or run along its
    // outer contour once every point goes to its nearest unit: the points
    // beside another contour taken off the ink instead keep the contours
    // apart (each coordinate moves by less than a unit). Where that crosses
    // too, the first finish stands.
    static std::unique_ptr<letter_outline> came;
    // With such a first finish, the finishes below settle the letter only
    // where they lie within 3 units of it as it came.
    const auto near_as_came = [&](const letter_outline& l) {
        return !strays || tov::union_covers_input(count, came->labels, came->x, came->y, l.count,
                                                  l.labels, l.x, l.y, 3.0);
    };
    if (crossing && held->merge_status == 0 && count > 0) {
        if (!came)
            came = std::make_unique<letter_outline>();
        *came = *held;
        round_off_the_ink(held.get());
        if (!finish(held.get()) && held->count > 0 && near_as_came(*held)) {
            take_points(out, *held);
            crossing = false;
        }
    }
    // Where both cross, the letter as it came is finished again with the
    // corners of its folds kept (a needle's tip that goes leaves the curve
    // points beside it corners), as it stands and then with curve points
    // along its arcs (on chords within half a unit of them, as read before
    // the rounding): a side read through few points, each put on whole
    // units, swings by a few units between them, across ink thinner than a
    // unit beside a counter. Each also with the points beside another
    // contour taken off the ink.
    if (crossing && held->merge_status == 0 && count > 0) {
        static std::unique_ptr<tov::HlContourSet> scratch;
        if (!scratch)
            scratch = std::make_unique<tov::HlContourSet>();
        static std::vector<int16_t> ml;
        static std::vector<float> mx, my;
        int mn = 0;
        for (int variant = 0; variant < 4 && crossing; ++variant) {
            if (variant == 2 && !tov::hl_mark_tight_arcs(*scratch, count, came->labels, came->x,
                                                         came->y, 1e30, 0.0, 0.5,
                                                         kLetterCapacity, mn, ml, mx, my))
                break;
            if (variant < 2) {
                *held = *came;
            } else {
                std::copy(ml.begin(), ml.begin() + mn, held->labels);
                std::copy(mx.begin(), mx.begin() + mn, held->x);
                std::copy(my.begin(), my.begin() + mn, held->y);
                held->count = mn;
            }
            if (variant % 2 == 1)
                round_off_the_ink(held.get());
            // A finish that leaves nothing of the letter settles nothing.
            if (finish(held.get(), true) || held->count <= 0 || !near_as_came(*held))
                continue;
            take_points(out, *held);
            crossing = false;
        }
    }
    // Where all cross, the letter as it came is finished again with its
    // points that lie within a unit of another side kept on their side of
    // it, as it stands and with curve points along its arcs (with
    // move_chord_ends, see round_keeping_sides).
    const auto finish_keeping_sides = [&](bool move_chord_ends) {
        for (int variant = 0; variant < 2 && crossing; ++variant) {
            if (variant == 0) {
                *held = *came;
            } else {
                int mn = 0;
                static std::unique_ptr<tov::HlContourSet> arcs;
                if (!arcs)
                    arcs = std::make_unique<tov::HlContourSet>();
                static std::vector<int16_t> ml;
                static std::vector<float> mx, my;
                if (!tov::hl_mark_tight_arcs(*arcs, count, came->labels, came->x, came->y,
                                             1e30, 0.0, 0.5, kLetterCapacity, mn, ml, mx, my))
                    break;
                std::copy(ml.begin(), ml.begin() + mn, held->labels);
                std::copy(mx.begin(), mx.begin() + mn, held->x);
                std::copy(my.begin(), my.begin() + mn, held->y);
                held->count = mn;
                held->merge_status = came->merge_status;
            }
            round_keeping_sides(held.get(), move_chord_ends);
            if (finish(held.get()) || held->count <= 0 || !near_as_came(*held))
                continue;
            take_points(out, *held);
            crossing = false;
        }
    };
    if (crossing && came && held->merge_status == 0 && count > 0)
        finish_keeping_sides(false);
    // Where all cross, a curve run may pass its end corner in its middle,
    // through points the fullness of textura curves put on that corner: the
    // letter as it came is finished again without those points. (Only here:
    // where the letter settles with them, the run does pass through its
    // corner there, and keeps that shape.)
    if (crossing && came && came->merge_status == 0 && count > 0) {
        *held = *came;
        if (drop_curve_points_on_their_run_ends(held.get()) && !finish(held.get()) &&
            held->count > 0 && near_as_came(*held)) {
            take_points(out, *held);
            crossing = false;
        }
    }
    // Where all cross still, a point that no grid point around it keeps
    // beside a side has that side's ends moved instead.
    if (crossing && came && came->merge_status == 0 && count > 0)
        finish_keeping_sides(true);
    if (crossing && strays) {
        take_points(out, *first);
        crossing = false;
    }
    // Where all cross still, a needle's tip may have its straight side
    // leave along the tangent of the arc that ends there, crossing it a few
    // tenths of a unit from the tip (see straighten_arcs_across_sides): the
    // letter as it came is finished again, on whole units, with the curve
    // points beside such tips made corners.
    if (crossing && came && came->merge_status == 0 && count > 0) {
        *held = *came;
        round_to_units(held.get());
        if (straighten_arcs_across_sides(held.get(), true) && !finish(held.get()) &&
            held->count > 0) {
            take_points(out, *held);
            crossing = false;
        }
    }
    // Where that crosses still, the rounding can have left the tip a fold
    // whose going makes the curve point beside it the new tip, its arc
    // leaving that point past the straight side it turns back from: the tips
    // are looked for again once the folds have gone (as the finish takes
    // them out).
    if (crossing && came && came->merge_status == 0 && count > 0) {
        *held = *came;
        round_to_units(held.get());
        tov::drop_contour_folds(held->count, held->labels, held->x, held->y, 1.0f, false,
                                fold_corners_keep_a_contour(*held));
        if (straighten_arcs_across_sides(held.get(), true) && !finish(held.get()) &&
            held->count > 0) {
            take_points(out, *held);
            crossing = false;
        }
    }
    if (grid > 1.0f) {
        for (int i = 0; i < out->count; ++i) {
            out->x[i] *= grid;
            out->y[i] *= grid;
        }
    }
    return crossing;
}

namespace {

// Why a finished letter cannot go into the font as it stands, or null: the
// font keeps the points of a character in whole units within a span of
// 32767 (a wider character is stored on a coarser grid, which moves its
// points), and it may hold no contour that crosses itself or another
// (crossing, as the finish found). A letter whose overlap removal failed
// keeps its unmerged contours: its warning has said so.
const char* unwritable(const letter_outline* out, bool crossing)
{
    if (out->count <= 0)
        return nullptr;
    float xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    array_minmax(out->x, out->count, &xmin, &xmax);
    array_minmax(out->y, out->count, &ymin, &ymax);
    if (!(xmax - xmin <= 32767.0f && ymax - ymin <= 32767.0f))
        return "spans more units than a character holds";
    if (crossing)
        return "has contours that cross after rounding to whole units";
    return nullptr;
}


void say(const generator_message& message, const char* format, const char* path)
{
    if (!message)
        return;
    std::string text(format);
    size_t at = text.find("%s");
    if (at != std::string::npos)
        text.replace(at, 2, path);
    message(0, text.c_str());
}

void say(const generator_message& message, const std::string& text)
{
    if (message)
        message(0, text.c_str());
}

bool finite_param(const float* v) { return v && std::isfinite(*v); }

} // namespace

namespace {

// The output font of a comparison on its unit: opened (or made) by the first
// step that writes into it and kept open by the steps of one comparison, so
// that the font is read and written back once rather than at every step.
struct OutputFont {
    bool open = false;
    char field[kStorePathField] = {};
    char kind = 's';
};

// Opens the font at path (its field in f.field) on the output unit, a new
// one when new_file is 1 or none is there. A new font goes over the file of
// the last comparison where there is one (the write-back cuts it to the new
// font's length). 0 or the store's status.
int open_output(OutputFont& f, const char* path, int new_file, int16_t* image,
                const generator_message& message)
{
    int32_t fn = 1, unit = kOutputFontUnit, size = kFontBufferWords, st = SEQ_NO_FILE;
    f.kind = 's';
    if (new_file != 1)
        rws(&fn, &unit, f.field, image, &size, &f.kind, &st, kStorePathField);
    if (st == SEQ_NO_FILE) {
        rws_create_over(&unit, f.field, kStorePathField, &f.kind, &st);
        if (st != 0) {
            say(message, "Cannot open temporary vdx file %s", path);
            return st;
        }
        init_new_font_image(image, kFontBufferWords, "testwrite", "vx", 9, 2);
        image[59] = 10000;
        image[60] = 15000;
        image[62] = 3750;
    } else if (st != 0) {
        say(message, "Error during open temporary file %s", path);
        return st;
    }
    f.open = true;
    return 0;
}

// Writes the header and directory of the open output font and closes it;
// the status of the write-back.
int close_output(OutputFont& f, int16_t* image)
{
    int32_t fn = 3, unit = kOutputFontUnit, size = kFontBufferWords, st = 0;
    rws(&fn, &unit, f.field, image, &size, &f.kind, &st, kStorePathField);
    const int written = st;
    fn = 5;
    rws(&fn, &unit, f.field, image, &size, &f.kind, &st, kStorePathField);
    f.open = false;
    return written;
}

// One step of a comparison into the output font f (opened here when it is
// not open yet); with keep_open the font stays open for the next step unless
// the step failed after opening it.

void generate_step(const skeleton_font* skeleton, const float* W, const float* T,
                   const float* alpha, const float* alpha2, const int* second_model,
                   const float* x_height, const float* ascender, const float* descender,
                   const float* italic, const float* stretch, const float* textura,
                   const int* style, const char* path, const char* letters,
                   const int* new_file, const int* refchar, int* status,
                   const generator_message& message, OutputFont& f, bool keep_open)
{
    *status = 0;
    // The model builder refuses unusable pens; the values it does not read
    // are checked here.
    if (!finite_param(italic) || !finite_param(textura) || !style || !letters || !new_file ||
        !refchar || !second_model) {
        *status = GENERATE_BAD_MODEL;
        return;
    }
    char field[kStorePathField];
    if (!pad_store_path(path, field)) {
        say(message, std::string("[ERROR] The path of the temporary font does not fit the font "
                                 "store's field of 255 characters: ") +
                         (path ? path : ""));
        *status = GENERATE_BAD_PATH;
        return;
    }

    DriverBuffers& b = g_driver;
    if (!b.allocate()) {
        *status = GENERATE_NO_MEMORY;
        return;
    }

    // 1 to 4. The model, textura corners, stroke parts, second model.
    pen_params pp;
    pp.pen_width = *W;
    pp.pen_angle = *alpha;
    pp.second_angle = *alpha2;
    pp.second_model = *second_model;
    pp.x_height = *x_height;
    pp.ascender = *ascender;
    pp.descender = *descender;
    pp.stretch = *stretch;
    pp.textura = *textura;
    // (The model is made afresh from its parameters: nothing of the last
    // step's stays in it.)
    pen_model* model = b.model;
    const int model_status = make_pen_model(&pp, model);
    if (model_status != GEN_OK) {
        say(message, model_status == GEN_BAD_RADIUS
                         ? "[ERROR] No pen model: the pen is too wide for the bowl of the "
                           "letters at this x-height."
                         : "[ERROR] No pen model: a pen or height value is not usable.");
        *status = GENERATE_BAD_MODEL;
        return;
    }
    // The pen thickness is checked after the pen itself, so that a width
    // that is not usable is named as such.
    if (!finite_param(T) || !(*T >= 0.0f)) {
        say(message, "[ERROR] No pen model: the pen thickness is not usable.");
        *status = GENERATE_BAD_MODEL;
        return;
    }
    // The x-height line goes into a 16-bit header word: a model whose line
    // does not fit is refused before anything is written.
    const float x_line = std::trunc(model->y_top);
    if (!(x_line >= -32768.0f && x_line <= 32767.0f)) {
        say(message, "[ERROR] No pen model: the x-height line does not fit the font's "
                     "header word (-32768 to 32767 units).");
        *status = GENERATE_BAD_MODEL;
        return;
    }

    // 5, 6. The output font: a new one in step 1, else the one of step 1.
    if (!f.open) {
        std::memcpy(f.field, field, kStorePathField);
        const int opened = open_output(f, path, *new_file, b.image, message);
        if (opened != 0) {
            *status = opened;
            return;
        }
    }
    char& kind = f.kind;
    b.image[61] = static_cast<int16_t>(x_line);

    int32_t image_cap = kFontBufferWords, data_cap = kFontBufferWords;
    auto write = [&](int number, int count, const int16_t* labels, const float* x,
                     const float* y, float lsb, float rsb) {
        int32_t num = number, cnt = count, written = 0;
        testwrite_vdx_record(path, &num, &cnt, labels, x, y, &lsb, &rsb, b.image, &image_cap,
                             b.data, &data_cap, &kind, &written);
        if (written != 0) {
            // The step fails with the status of its last failing write.
            *status = written;
            say(message, "[ERROR] Character " + std::to_string(number) +
                             " could not be written into the temporary font (status " +
                             std::to_string(written) + ").");
        }
    };

    // 7. The reference character: the first 168 model points.
    letter_outline* out = b.letter;
    const model_points& mp = model->points;
    std::memcpy(out->labels, mp.labels, kModelPointCount * sizeof(int16_t));
    std::memcpy(out->x, mp.x, kModelPointCount * sizeof(float));
    std::memcpy(out->y, mp.y, kModelPointCount * sizeof(float));
    stretch_x(out->x, out->y, kModelPointCount, *stretch);
    slant_points(out->x, out->y, kModelPointCount, *italic);
    if (*refchar > 0)
        write(*refchar, kReferencePointCount, out->labels, out->x, out->y,
              model->half_pen_width, model->half_pen_width);

    // 8. The ascender corner height, for the stroked characters.
    float H = model->ascender_corner;

    // 9. The requested letters, each once, in alphabetical order.
    letter_params lp;
    lp.style = *style;
    lp.textura = *textura;
    lp.pen_width = *W;
    lp.pen_thickness = *T;
    const float L = model->left_reference, R = model->right_reference;
    const float w = model->counter_width;
    const float Lj = R - w, Rm = R + w;
    const float stem77 = mp.x[77];
    for (int k = 0; k < 26; ++k) {
        const char c = kAlphabet[k];
        if (!std::strchr(letters, c))
            continue;
        const int number = 301 + k;
        out->count = 0;
        out->status = GEN_OK;
        out->merge_status = 0;
        letter_recipe recipe = letter_recipe_for(c);
        const int built = recipe(model, &lp, out);
        if (built != GEN_OK || out->count <= 0 || out->count > kLetterCapacity) {
            // No sound construction for these parameters: the letter is left
            // out rather than written empty or broken.
            say(message, std::string("[WARNING] Letter ") + c + " could not be built (status " +
                             std::to_string(built != GEN_OK ? built : GEN_DEGENERATE) +
                             "); it is left out.");
            continue;
        }
        if (out->merge_status == kMergeTooLarge) {
            say(message, std::string("[WARNING] Overlap removal of letter ") + c +
                             " gave more points than a letter holds; its contours stay "
                             "unmerged.");
        } else if (out->merge_status != 0) {
            say(message, std::string("[WARNING] Overlap removal of letter ") + c +
                             " failed (status " + std::to_string(out->merge_status) +
                             "); its contours stay unmerged.");
        }
        const int contoured = contour_letter_outline(number, &out->count, out->labels, out->x,
                                                     out->y, kLetterCapacity, T, alpha);
        if (contoured != 0 || out->count <= 0) {
            say(message, std::string("[WARNING] Contouring of letter ") + c +
                             " with the pen thickness failed (status " +
                             std::to_string(contoured) + "); it is left out.");
            continue;
        }
        if (static_cast<double>(*textura) > 0.01 && kRules[k].fullness)
            scale_curve_fullness(out, *textura);
        slant_points(out->x, out->y, out->count, *italic);
        float xmin = 0, xmax = 0;
        array_minmax(out->x, out->count, &xmin, &xmax);
        stretch_x(out->x, out->y, out->count, *stretch);
        float lsb = 50, rsb = 50;
        switch (kRules[k].left) {
        case Side::FromLeft: lsb = xmin - L; break;
        case Side::FromLj: lsb = xmin - Lj; break;
        default: lsb = 50; break;
        }
        switch (kRules[k].right) {
        case Side::ToRight: rsb = R - xmax; break;
        case Side::ToRm: rsb = Rm - xmax; break;
        case Side::ToStem77: rsb = stem77 + 50 - xmax; break;
        case Side::SameAsLeft: rsb = lsb; break;
        default: rsb = 50; break;
        }
        // The letter is finished on the grid the font will store it on.
        const float grid =
            stored_char_grid(out->count, out->x, out->y, lsb * *stretch, rsb * *stretch);
        const bool crossing = finish_letter_on_grid(out, grid);
        if (const char* fault = unwritable(out, crossing)) {
            say(message, std::string("[WARNING] Letter ") + c + " " + fault + "; it is left out.");
            continue;
        }
        write(number, out->count, out->labels, out->x, out->y, lsb * *stretch, rsb * *stretch);
    }

    // 10. The space character: no points, the counter width as its advance.
    write(999, 0, out->labels, out->x, out->y, w, 0.0f);

    // 11. The capitals, digits and signs of the skeleton.
    if (skeleton && std::strstr(letters, kCapitals)) {
        for (int number : kStrokedChars) {
            if (!find_skeleton_char(skeleton, number))
                continue;
            int num = number;
            int ic = image_cap, dc = data_cap;
            int cst = gen_capital(skeleton, &num, W, T, alpha, textura, stretch, italic,
                                  ascender, &H, b.image, &ic, b.data, &dc, &kind);
            if (cst != 0) {
                // The character cannot be drawn with this pen or written: it
                // is left out and said so, and the step still succeeds so
                // that the other characters are shown. A broken font shows
                // in the status of the header write below.
                say(message, cst == STROKE_CROSSING
                                 ? "[WARNING] Character " + std::to_string(number) +
                                       " has contours that cross after rounding to whole "
                                       "units; it is left out."
                                 : "[WARNING] Character " + std::to_string(number) +
                                       " could not be stroked (status " +
                                       std::to_string(cst) + "); it is left out.");
            }
        }
    }

    // 12. Header and directory, close (at the end of the comparison when
    // the steps share the open font).
    if (keep_open && *status == 0)
        return;
    const int written = close_output(f, b.image);
    if (written != 0 && *status == 0)
        *status = written;
}

} // namespace

void generate_letters(const skeleton_font* skeleton, const float* W, const float* T,
                      const float* alpha, const float* alpha2, const int* second_model,
                      const float* x_height, const float* ascender, const float* descender,
                      const float* italic, const float* stretch, const float* textura,
                      const int* style, const char* path, const char* letters,
                      const int* new_file, const int* refchar, int* status,
                      const generator_message& message)
{
    OutputFont f;
    generate_step(skeleton, W, T, alpha, alpha2, second_model, x_height, ascender, descender,
                  italic, stretch, textura, style, path, letters, new_file, refchar, status,
                  message, f, false);
}

void comparison_letter_groups(const std::string& angle_exceptions,
                              const std::string& stretch_exceptions, std::string groups[4])
{
    for (int g = 0; g < 4; ++g)
        groups[g].clear();
    for (const char* c = kGroupedLetters; *c; ++c) {
        bool in_stretch = stretch_exceptions.find(*c) != std::string::npos;
        bool in_angle = angle_exceptions.find(*c) != std::string::npos;
        groups[(in_stretch ? 1 : 0) + (in_angle ? 2 : 0)] += *c;
    }
}

int run_comparison(const skeleton_font* skeleton, const comparison_params& p, const char* path,
                   int* step, const generator_message& message,
                   const comparison_progress& progress)
{
    std::string groups[4];
    comparison_letter_groups(p.angle_exceptions, p.stretch_exceptions, groups);
    const float one = 1.0f;
    struct Step {
        const char* letters;
        int second;
        const float* stretch;
        int new_file;
        int refchar;
        bool run;
    } steps[5] = {
        {groups[0].c_str(), 0, &p.stretch, 1, 1, true},
        {groups[1].c_str(), 0, &one, 0, 1, !groups[1].empty()},
        {groups[2].c_str(), 1, &p.stretch, 0, 0, !groups[2].empty()},
        {groups[3].c_str(), 1, &one, 0, 0, !groups[3].empty()},
        {kCapitals, 0, &p.stretch, 0, 0, skeleton != nullptr},
    };
    OutputFont font;
    int last = 0;
    for (int i = 0; i < 5; ++i) {
        if (!steps[i].run)
            continue;
        if (progress) {
            progress(i + 1);
        } else if (message) {
            std::string text = "step " + std::to_string(i + 1) + " of 5 ";
            message(0, text.c_str());
        }
        int status = 0;
        generate_step(skeleton, &p.pen_width, &p.pen_thickness, &p.pen_angle, &p.second_angle,
                      &steps[i].second, &p.x_height, &p.ascender, &p.descender, &p.italic,
                      steps[i].stretch, &p.textura, &p.style, path, steps[i].letters,
                      &steps[i].new_file, &steps[i].refchar, &status, message, font, true);
        last = i;
        if (status != 0) {
            // What the earlier steps wrote is kept.
            if (font.open)
                close_output(font, g_driver.image);
            if (step)
                *step = i + 1;
            return status;
        }
    }
    // The font is written back once, after the last step.
    const int written = font.open ? close_output(font, g_driver.image) : 0;
    if (step)
        *step = written != 0 ? last + 1 : 0;
    return written;
}

bool make_temporary_font_path(std::string* folder, std::string* font_path)
{
    const char* base = std::getenv("TMPDIR");
    std::string templ = (base && *base) ? base : "/tmp";
    templ += "/tovXXXXXX";
    std::string buf = templ;
    if (!::mkdtemp(&buf[0]))
        return false;
    std::string font = buf + "/tov.vdx";
    if (font.size() > static_cast<size_t>(kSeqMaxPath)) {
        ::rmdir(buf.c_str());
        return false;
    }
    *folder = buf;
    *font_path = font;
    return true;
}

void remove_temporary_font_path(const std::string& folder, const std::string& font_path)
{
    if (!font_path.empty())
        ::unlink(font_path.c_str());
    if (!folder.empty())
        ::rmdir(folder.c_str());
}
