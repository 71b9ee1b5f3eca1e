// Contouring of a lowercase letter with the pen thickness: the outline that
// the recipe built with the pen width grows by half the thickness on each
// side across the nib's direction.
#include "generator/letter_generation.h"
#include "generator/generator_internal.h"

#include "util/util.h"
#include "outline/geometry/geometry.h"
#include "outline/contouring/contouring.h"
#include "outline/overlap/overlap.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr float kQuarterTurn = 1.5707963f;
constexpr int kLetterKheadWords = 1000;
// Status of a contouring whose result crossed itself or lost ink where
// no road from the united letter gave a sound one.
constexpr int kUnsettled = 2;

// The contouring settings of the letters (see contouring_settings.h). The
// contouring drops closed contours below an area limit as specks: at an
// offset below kThinOffset, which moves a letter's sides so little that its
// small counters stay open (a thin counter of 900 square units by a hairline
// pen's terminal), only below the limit the contouring itself lowers to
// right after such an offset, at every step.
constexpr float kThinOffset = 10.0f;
constexpr float kSpeckArea = 2000.0f, kThinSpeckArea = 100.0f;
void set_letter_contouring(float width)
{
    static const float table[44] = {};
    lgcn_parameters(width, 0.0f, 1.0f, 2, 1, 0, 0.0f,
                    width < kThinOffset ? kThinSpeckArea : kSpeckArea, 0.1f, 2.0f, 2.0f, 5.0f,
                    0.1f, 0.00001f, 50.0f, 0.1f, table);
}

// How far (units) a point of a letter may lie outside its contouring, past
// the share kLostShare of the offset, before the contouring counts as having
// lost ink there (the contouring reads curves through their points). A lobe
// drawn inside out and thinner than the pen shrinks past itself and turns
// right way out again, its sides short of the letter's by its thickness less
// the offset: a hairline one and a half offsets thick falls short by exactly
// half the offset, so the share stays below one half.
constexpr double kLostInk = 2.0;
constexpr double kLostShare = 0.44;
// Contoured from the loops of the region its contours wind, every part of a
// letter grows: a point of it may lie outside the contouring read as arcs by
// no more than the offset's rebuilding of the curves moves it, a tenth of
// the offset.
constexpr double kLoopsLostShare = 0.1;
// How far a curve of a letter may bulge past the box of its points, as a
// share of the letter's size.
constexpr double kCurveBulge = 0.05;
// The share of a letter's area by which its contouring from its loops may
// lie beyond the letter grown across the nib (the offset rebuilds curves as
// arcs).
constexpr double kLoopsBeyondShare = 0.002;
// How near (units) a point of a contour may come to another side of it to
// touch it there, for the cutting of a letter that touches itself into its
// loops (the crossing search reads sides within a tenth of a unit as
// touching).
constexpr float kLoopTouch = 0.5f;
// How far (units) inside a letter's edge a contouring may pass before the
// ink it leaves out there counts: a part left out thinner than twice this is
// none at whole units.
constexpr double kThinMiss = 1.5;
// The share of the contouring's width within which a point of a contour of
// the first contouring may lie off the letter's ink across the nib for the
// contour to read as lying in the grown ink (drop_holes_in_the_ink): each
// contour of the grown region has its ends across the nib the whole width
// off the ink.
constexpr double kHoleReachShare = 0.75;
// The least room (points) in which a letter is contoured from its union.
constexpr int kUnitedRoom = 10000;

// Whether (px, py) lies inside the contour of points first to before end,
// read even-odd as the polygon through its points.
bool inside_chords(const float* x, const float* y, int first, int end, double px, double py)
{
    bool in = false;
    for (int k = first; k + 1 < end; ++k) {
        const double ax = x[k], ay = y[k], bx = x[k + 1], by = y[k + 1];
        if ((ay > py) != (by > py) && px < ax + (py - ay) * (bx - ax) / (by - ay)) in = !in;
    }
    return in;
}

// Whether every point of outline a lies inside outline b (its contours read
// even-odd as polygons through their points) or within slack of a side of b.
bool holds_points(int na, const float* xa, const float* ya, int nb, const int16_t* lb,
                  const float* xb, const float* yb, double slack)
{
    for (int p = 0; p < na; ++p) {
        const double px = xa[p], py = ya[p];
        bool in = false;
        double near = slack * slack;
        bool close = false;
        for (int k = 0; k + 1 < nb && !close; ++k) {
            if (lb[k + 1] == 12) continue;
            const double ax = xb[k], ay = yb[k], bx = xb[k + 1], by = yb[k + 1];
            if ((ay > py) != (by > py) && px < ax + (py - ay) * (bx - ax) / (by - ay)) in = !in;
            const double dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
            double t = len2 > 0.0 ? ((px - ax) * dx + (py - ay) * dy) / len2 : 0.0;
            t = std::min(1.0, std::max(0.0, t));
            const double ex = ax + t * dx - px, ey = ay + t * dy - py;
            close = ex * ex + ey * ey <= near;
        }
        if (!close && !in) return false;
    }
    return true;
}

// Twice the signed area of the contour of points i to j - 1 (its last point
// repeats its first), counterclockwise positive.
double twice_area(int i, int j, const float* x, const float* y)
{
    double a = 0.0;
    for (int k = i; k + 1 < j; ++k)
        a += static_cast<double>(x[k]) * y[k + 1] - static_cast<double>(x[k + 1]) * y[k];
    return a;
}

// Whether more than half of the outline of the contour of points first to
// before end, by length, lies inside one contour of the outline (count
// points) that turns the way ink_turn says, read even-odd as the polygon
// through its points: each side is asked at the middles of its quarters,
// each answer standing for a quarter of its length. letter_counters gives
// every side's answers a vote alike, and a thin loop whose short sides lie
// between its holder's curves and their chords, outside the polygon, counts
// as half outside it (a piece of a counter between two of its crossings,
// 330 units long and 12 across, whose ends meet the outer contour in
// notches).
bool mostly_within_ink(int count, const int16_t* labels, const float* x, const float* y,
                       int first, int end, int ink_turn)
{
    double total = 0.0;
    for (int k = first; k + 1 < end; ++k)
        total += std::hypot(static_cast<double>(x[k + 1]) - x[k],
                            static_cast<double>(y[k + 1]) - y[k]);
    if (!(total > 0.0))
        return false;
    for (int i = 0; i < count;) {
        int j = i + 1;
        while (j < count && labels[j] != 12) ++j;
        const double a = twice_area(i, j, x, y);
        if (i != first && a != 0.0 && (a > 0.0 ? 1 : -1) == ink_turn) {
            double in = 0.0;
            for (int k = first; k + 1 < end; ++k) {
                const double dx = static_cast<double>(x[k + 1]) - x[k];
                const double dy = static_cast<double>(y[k + 1]) - y[k];
                const double quarter = std::hypot(dx, dy) / 4.0;
                for (int q = 0; q < 4; ++q) {
                    const double t = (q + 0.5) / 4.0;
                    if (inside_chords(x, y, i, j, x[k] + t * dx, y[k] + t * dy))
                        in += quarter;
                }
            }
            if (2.0 * in > total)
                return true;
        }
        i = j;
    }
    return false;
}

// The sense of the largest contour of the outline: +1 counterclockwise,
// -1 clockwise, 0 for no area.
int largest_contour_turn(int count, const int16_t* labels, const float* x, const float* y)
{
    double largest = 0.0;
    for (int i = 0; i < count;) {
        int j = i + 1;
        while (j < count && labels[j] != 12) ++j;
        const double a = twice_area(i, j, x, y);
        if (std::fabs(a) > std::fabs(largest)) largest = a;
        i = j;
    }
    return largest > 0.0 ? 1 : largest < 0.0 ? -1 : 0;
}

// The letter's contours (count points) with each that turns against the
// largest and crosses itself (a bowl's counter drawn with lobes inside out
// along the bowl's edge) taken apart: the loops where it winds the way it
// turns, each a counter where it lies in the ink, go to ll/lx/ly with every
// other contour as it came; the loops of the region where it winds at all
// go to il/ix/iy, all ink (where it winds against its turn it adds ink, and
// where it winds its way it takes away only what its counters take). Its
// outer loops that lie within the ink are turned over, with the holes that
// follow each, to turn as the ink: turning as the counter did, the union
// would read them by their winding as counters of the ink they lie in (the
// lens of an o whose counter crosses itself) where they are meant as ink.
// A loop of its own turn's cut that turns as the ink and is one of the
// loops where it winds at all, drawn the other way round, bounds a piece
// where it winds against its turn (the tail beyond the crossing of a lens
// whose tip runs on along a needle): ink, which it goes in once as, turning
// as the ink. Handed over both ways round, the pair would read as a piece
// cut out of itself (a notch beside the needle, where the union fills it).
// false where the loops do not fit in limit points together.
bool counters_as_loops(int count, const int16_t* labels, const float* x, const float* y,
                       int limit, std::vector<int16_t>* ll, std::vector<float>* lx,
                       std::vector<float>* ly, std::vector<int16_t>* il, std::vector<float>* ix,
                       std::vector<float>* iy)
{
    const int ink_turn = largest_contour_turn(count, labels, x, y);
    ll->clear();
    lx->clear();
    ly->clear();
    il->clear();
    ix->clear();
    iy->clear();
    std::vector<int16_t> cl;
    std::vector<float> cx, cy;
    // Appends the contour of points i .. j - 1 to l/px/py, cut into loops by
    // untangle where that is given; false where they do not fit.
    const auto append = [&](int i, int j, std::vector<int16_t>* l, std::vector<float>* px,
                            std::vector<float>* py,
                            int (*untangle)(int, int&, int16_t*, float*, float*, bool&, float)) {
        int m = j - i;
        const int room = std::max(0, limit - static_cast<int>(ll->size() + il->size()));
        if (m > room)
            return false;
        cl.assign(labels + i, labels + j);
        cx.assign(x + i, x + j);
        cy.assign(y + i, y + j);
        cl.resize(static_cast<std::size_t>(room));
        cx.resize(static_cast<std::size_t>(room));
        cy.resize(static_cast<std::size_t>(room));
        bool changed = false;
        if (untangle && untangle(room, m, cl.data(), cx.data(), cy.data(), changed, 0.02f) != 0)
            return false;
        if (m < 0 || m > room)
            return false;
        l->insert(l->end(), cl.begin(), cl.begin() + m);
        px->insert(px->end(), cx.begin(), cx.begin() + m);
        py->insert(py->end(), cy.begin(), cy.begin() + m);
        return true;
    };
    // The loop of points p .. q - 1 (its last repeating its first) in a and
    // that of r .. s in b: whether one is the other drawn the other way
    // round, point by point and role by role (the role of a loop's first
    // point is its closing twin's label).
    const auto reversed_loops = [](const std::vector<int16_t>& al, const std::vector<float>& ax,
                                   const std::vector<float>& ay, std::size_t p, std::size_t q,
                                   const std::vector<int16_t>& bl, const std::vector<float>& bx,
                                   const std::vector<float>& by, std::size_t r, std::size_t s) {
        constexpr float kSame = 0.001f;
        if (q - p != s - r || q - p < 4)
            return false;
        const std::size_t m = q - p - 1;
        const auto role = [](const std::vector<int16_t>& l, std::size_t first, std::size_t k,
                             std::size_t n) { return k == 0 ? l[first + n] : l[first + k]; };
        for (std::size_t shift = 0; shift < m; ++shift) {
            bool same = true;
            for (std::size_t k = 0; k < m && same; ++k) {
                const std::size_t a = (shift + m - k) % m;
                same = std::fabs(ax[p + a] - bx[r + k]) <= kSame &&
                       std::fabs(ay[p + a] - by[r + k]) <= kSame &&
                       role(al, p, a, m) == role(bl, r, k, m);
            }
            if (same)
                return true;
        }
        return false;
    };
    // Takes out of ll, from element own on, each loop turning as the ink
    // that il holds from element first on drawn the other way round, and
    // tells per loop of il from first on whether it was so held.
    const auto drop_loops_held_both_ways = [&](std::size_t first, std::size_t own) {
        std::vector<std::pair<std::size_t, std::size_t>> loops;
        for (std::size_t r = first; r < il->size();) {
            std::size_t t = r + 1;
            while (t < il->size() && (*il)[t] != 12) ++t;
            loops.emplace_back(r, t);
            r = t;
        }
        std::vector<bool> held(loops.size(), false);
        std::size_t kept = own;
        for (std::size_t p = own; p < ll->size();) {
            std::size_t q = p + 1;
            while (q < ll->size() && (*ll)[q] != 12) ++q;
            const double a = twice_area(static_cast<int>(p), static_cast<int>(q), lx->data(),
                                        ly->data());
            bool drop = false;
            if (a != 0.0 && (a > 0.0 ? 1 : -1) == ink_turn)
                for (std::size_t k = 0; k < loops.size() && !drop; ++k)
                    if (!held[k] && reversed_loops(*ll, *lx, *ly, p, q, *il, *ix, *iy,
                                                   loops[k].first, loops[k].second))
                        drop = held[k] = true;
            if (!drop) {
                std::copy(ll->begin() + p, ll->begin() + q, ll->begin() + kept);
                std::copy(lx->begin() + p, lx->begin() + q, lx->begin() + kept);
                std::copy(ly->begin() + p, ly->begin() + q, ly->begin() + kept);
                kept += q - p;
            }
            p = q;
        }
        ll->resize(kept);
        lx->resize(kept);
        ly->resize(kept);
        return held;
    };
    // Turns over the outer loops of il from element first on that lie within
    // ink of the letter (read as its counters are, or by the length of their
    // outline: see mostly_within_ink), or that held tells were held both
    // ways round (one for each loop of il from first on), each with its
    // holes.
    const auto turn_loops_within_ink = [&](int first, const std::vector<bool>& held) {
        const int end = static_cast<int>(il->size());
        std::vector<int16_t> tl(labels, labels + count);
        std::vector<float> tx(x, x + count), ty(y, y + count);
        tl.insert(tl.end(), il->begin() + first, il->end());
        tx.insert(tx.end(), ix->begin() + first, ix->end());
        ty.insert(ty.end(), iy->begin() + first, iy->end());
        const std::vector<bool> within =
            letter_counters(static_cast<int>(tl.size()), tl.data(), tx.data(), ty.data());
        std::size_t c = 0;
        for (int i = 0; i < count; ++c) {
            int j = i + 1;
            while (j < count && labels[j] != 12) ++j;
            i = j;
        }
        bool over = false;
        for (int p = first, k = 0; p < end; ++c, ++k) {
            int q = p + 1;
            while (q < end && (*il)[static_cast<std::size_t>(q)] != 12) ++q;
            const double a = twice_area(p, q, ix->data(), iy->data());
            const int tp = count + (p - first), tq = count + (q - first);
            if ((a > 0.0 ? 1 : -1) != ink_turn)
                over = (c < within.size() && within[c]) ||
                       (static_cast<std::size_t>(k) < held.size() && held[k]) ||
                       mostly_within_ink(static_cast<int>(tl.size()), tl.data(), tx.data(),
                                         ty.data(), tp, tq, ink_turn);
            if (over)
                reverse_points(p + 1, q, il->data(), ix->data(), iy->data());
            p = q;
        }
    };
    for (int i = 0; i < count;) {
        int j = i + 1;
        while (j < count && labels[j] != 12) ++j;
        const double a = twice_area(i, j, x, y);
        if (ink_turn != 0 && a != 0.0 && (a > 0.0 ? 1 : -1) != ink_turn &&
            tov::some_contour_crosses_itself(j - i, labels + i, x + i, y + i)) {
            const std::size_t first = il->size();
            if (!append(i, j, il, ix, iy, tov::untangle_outline))
                return false;
            const std::size_t own = ll->size();
            if (!append(i, j, ll, lx, ly, tov::untangle_outline_along_turn))
                return false;
            turn_loops_within_ink(static_cast<int>(first), drop_loops_held_both_ways(first, own));
        } else if (!append(i, j, ll, lx, ly, nullptr)) {
            return false;
        }
        i = j;
    }
    return true;
}

// The region of the united ink of a letter (n points in ul/ux/uy, room for
// capacity) and its counters (holes points in kl/kx/ky) that cross it: the
// counters united with each other, then the ink less the counters, and the
// parts of the counters outside the ink (a lobe drawn inside out, whose
// inner side crossed over its outer one: it winds, so it is ink), the
// result in ul/ux/uy. Those parts meet the ink less the counters only in
// the points where their sides crossed. Its count, or 0 where a step fails
// or a contour of the result crosses another (the ink's arrays in any state
// then).
int ink_less_crossing_counters(int n, int holes, int16_t* ul, float* ux, float* uy,
                               const int16_t* kl, const float* kx, const float* ky,
                               int capacity)
{
    constexpr int kUnionPoints = 10000;
    if (holes < 1 || holes > kUnionPoints || capacity > kUnionPoints)
        return 0;
    const tov::HlCountersByTurn by_turn;
    std::vector<int16_t> cl(kl, kl + holes);
    std::vector<float> cx(kx, kx + holes), cy(ky, ky + holes);
    cl.resize(kUnionPoints);
    cx.resize(kUnionPoints);
    cy.resize(kUnionPoints);
    std::vector<float> scratch(kUnionPoints);
    float header[17] = {};
    header[7] = static_cast<float>(holes);
    int step = 1, substep = 1, mode = 3, st = 0;
    hl_driver(&step, &substep, &mode, cl.data(), cx.data(), cy.data(), scratch.data(),
              scratch.data(), scratch.data(), header, &st);
    const float united = header[7];
    if (st != 0 || !(united >= 1.0f && united + n <= static_cast<float>(capacity)))
        return 0;
    const int counters = static_cast<int>(united);
    // The counters less the ink, in arrays of their own.
    std::vector<int16_t> ol(kUnionPoints);
    std::vector<float> ox(kUnionPoints), oy(kUnionPoints);
    std::copy(cl.begin(), cl.begin() + counters, ol.begin());
    std::copy(cx.begin(), cx.begin() + counters, ox.begin());
    std::copy(cy.begin(), cy.begin() + counters, oy.begin());
    std::copy(ul, ul + n, ol.begin() + counters);
    std::copy(ux, ux + n, ox.begin() + counters);
    std::copy(uy, uy + n, oy.begin() + counters);
    int outside = counters + n;
    combine_two_outlines(1, kUnionPoints, &outside, ol.data(), ox.data(), oy.data(),
                         counters + 1, &st);
    if (st != 0)
        return 0;
    // The ink less the counters.
    std::copy(cl.begin(), cl.begin() + counters, ul + n);
    std::copy(cx.begin(), cx.begin() + counters, ux + n);
    std::copy(cy.begin(), cy.begin() + counters, uy + n);
    int total = n + counters;
    combine_two_outlines(1, capacity, &total, ul, ux, uy, n + 1, &st);
    if (st != 0 || total < 1 || total + outside > capacity)
        return 0;
    std::copy(ol.begin(), ol.begin() + outside, ul + total);
    std::copy(ox.begin(), ox.begin() + outside, ux + total);
    std::copy(oy.begin(), oy.begin() + outside, uy + total);
    total += outside;
    if (!tov::outline_contours_cross(total, ul, ux, uy))
        return total;
    // The two parts read their shared points through arcs of their own and
    // may cross by a hair there: united, they meet.
    float whole[17] = {};
    whole[7] = static_cast<float>(total);
    hl_driver(&step, &substep, &mode, ul, ux, uy, scratch.data(), scratch.data(), scratch.data(),
              whole, &st);
    if (st != 0 || !(whole[7] >= 1.0f && whole[7] <= static_cast<float>(capacity)))
        return 0;
    total = static_cast<int>(whole[7]);
    if (tov::outline_contours_cross(total, ul, ux, uy))
        return 0;
    return total;
}

// One closed contour of an outline as a ring of its points, the closing
// twin left out and its label the role of the first point.
struct RingPoint {
    int16_t label;
    float x, y;
};

// How far (units) from a piece of a curve run a cut of the letter's
// winding region may lie and still cut that piece (the cuts lie on the
// pieces as the overlap engine reads them).
constexpr double kCutReach = 1.0;

// Whether some point of cuts lies within kCutReach of the piece of the
// loaded set that starts at point p (array element) and ends at q.
bool piece_is_cut(const tov::HlContourSet& set, std::size_t p, std::size_t q,
                  const std::vector<std::pair<float, float>>& cuts)
{
    const double ax = set.x[p], ay = set.y[p], bx = set.x[q], by = set.y[q];
    const bool arc = set.kind[p] % 10 == 1 && set.r[p] != 0.0f;
    double a0 = 0.0, sweep = 0.0, rad = 0.0;
    const int k = arc ? arc_pieces(ax, ay, bx, by, set.cx[p], set.cy[p], set.r[p], 0.05, &a0,
                                   &sweep, &rad)
                      : 1;
    const auto at = [&](int i, double* px, double* py) {
        if (!arc || i == 0 || i == k) {
            *px = i == 0 ? ax : bx;
            *py = i == 0 ? ay : by;
            return;
        }
        const double a = a0 + sweep * i / k;
        *px = set.cx[p] + rad * std::cos(a);
        *py = set.cy[p] + rad * std::sin(a);
    };
    for (const auto& c : cuts) {
        double sx, sy;
        at(0, &sx, &sy);
        for (int i = 1; i <= k; ++i) {
            double ex, ey;
            at(i, &ex, &ey);
            const double dx = ex - sx, dy = ey - sy, len2 = dx * dx + dy * dy;
            double t = len2 > 0.0 ? ((c.first - sx) * dx + (c.second - sy) * dy) / len2 : 0.0;
            t = std::min(1.0, std::max(0.0, t));
            if (std::hypot(sx + t * dx - c.first, sy + t * dy - c.second) <= kCutReach)
                return true;
            sx = ex;
            sy = ey;
        }
    }
    return false;
}

// The outline (n points) with its curve runs that some point of cuts cuts
// (piece_is_cut), or every run where cuts is empty, pinned to the arcs the
// overlap engine reads them as: curve points put along each arc, cutting it
// into pieces within `within` units of their chords, every biarc joint a
// curve point, and a curve point that starts or ends a straight piece (a
// piece of a curve run turning both ways, which the engine reads as its
// chord) a corner. A curve cut somewhere between its points and read again
// from the points left on its piece then keeps its course; every other run
// stays as it came. The pinned outline in pl/px/py; false where it does not
// load or passes limit points.
bool pin_cut_curves_to_arcs(int n, const int16_t* labels, const float* x, const float* y,
                            const std::vector<std::pair<float, float>>& cuts, double within,
                            int limit, std::vector<int16_t>* pl, std::vector<float>* px,
                            std::vector<float>* py)
{
    static std::unique_ptr<tov::HlContourSet> kept;
    if (!kept) kept = std::make_unique<tov::HlContourSet>();
    tov::HlContourSet* set = kept.get();
    set->reset();
    std::vector<float> wx(x, x + n), wy(y, y + n);
    int st = 0;
    tov::hl_build_polygon(*set, n, labels, wx.data(), wy.data(), st);
    if (st != 0)
        return false;
    const auto straight = [set](std::size_t k) {
        return set->kind[k] % 10 != 1 || set->r[k] == 0.0f;
    };
    const auto inside_run = [set](std::size_t k) {
        return set->label[k] == 0 || set->label[k] == 14;
    };
    pl->clear();
    px->clear();
    py->clear();
    std::vector<bool> pinned; // per piece of the contour: its run is pinned
    for (int c = 1; c <= set->contour_count; ++c) {
        const std::size_t f = static_cast<std::size_t>(set->contour_first(c) - 1);
        const std::size_t l = static_cast<std::size_t>(set->contour_last(c) - 1);
        const std::size_t m = l - f + 1;
        const auto next = [&](std::size_t k) { return k < l ? k + 1 : f; };
        const auto before = [&](std::size_t k) { return k > f ? k - 1 : l; };
        // The runs: the pieces between points that are neither curve points
        // nor joints, or the whole contour where it has no such point.
        std::size_t anchor = f;
        while (anchor <= l && inside_run(anchor)) ++anchor;
        if (anchor > l) anchor = f;
        pinned.assign(m, false);
        for (std::size_t done = 0; done < m;) {
            std::size_t k = anchor, pieces = 0;
            bool cut = false;
            do {
                cut = cut || cuts.empty() || piece_is_cut(*set, k, next(k), cuts);
                ++pieces;
                k = next(k);
            } while (done + pieces < m && inside_run(k));
            for (std::size_t i = 0, j = anchor; i < pieces; ++i, j = next(j))
                pinned[j - f] = cut;
            done += pieces;
            anchor = k;
        }
        // The role of point k: pinned where a piece beside it is.
        const auto role = [&](std::size_t k) {
            const int label = set->label[k];
            if (!pinned[k - f] && !pinned[before(k) - f])
                return label;
            if (!inside_run(k))
                return label;
            return straight(k) || straight(before(k)) ? 13 : 14;
        };
        const std::size_t start = pl->size();
        for (std::size_t k = f; k <= l; ++k) {
            // A joint of a run left as it came is no point of the letter.
            if (set->label[k] == 0 && !pinned[k - f] && k != f)
                continue;
            pl->push_back(static_cast<int16_t>(k == f ? 12 : role(k)));
            px->push_back(set->x[k]);
            py->push_back(set->y[k]);
            if (!pinned[k - f] || straight(k))
                continue;
            const std::size_t q = next(k);
            double a0, sweep, rad;
            const int pieces = arc_pieces(set->x[k], set->y[k], set->x[q], set->y[q], set->cx[k],
                                          set->cy[k], set->r[k], within, &a0, &sweep, &rad);
            for (int i = 1; i < pieces; ++i) {
                const double a = a0 + sweep * i / pieces;
                pl->push_back(14);
                px->push_back(static_cast<float>(set->cx[k] + rad * std::cos(a)));
                py->push_back(static_cast<float>(set->cy[k] + rad * std::sin(a)));
            }
            if (pl->size() > static_cast<std::size_t>(limit))
                return false;
        }
        if (pl->size() > start) {
            const int closing = role(f);
            pl->push_back(static_cast<int16_t>(closing == 0 ? 14 : closing));
            px->push_back((*px)[start]);
            py->push_back((*py)[start]);
        }
        if (pl->size() > static_cast<std::size_t>(limit))
            return false;
    }
    return true;
}

// How near (units) the pinned curves of a letter follow its arcs where its
// winding region is cut at its crossings (pin_cut_curves_to_arcs), nearest
// first: the curves read again through the pinned points stay within about
// twice that of the arcs, and a nearer pinning can take more points than
// the union of the loops has room for.
constexpr double kPinWithin[] = {0.25, 0.5, 1.0, 2.0};

bool point_inside_ring(const std::vector<float>& x, const std::vector<float>& y, int turn,
                       double* px, double* py);

// Turns against the largest of them the loops of a region (n points, contours
// that neither cross themselves nor each other) that lie inside an odd number
// of the others but turn as the largest: the holes of the region. Each loop
// is read as the polygon through its points, its depth at a point just
// inside it beside the middle of its longest side.
void turn_holes_against_the_ink(int n, int16_t* labels, float* x, float* y)
{
    std::vector<std::pair<int, int>> loops; // first, end (the closing twin at end - 1)
    for (int i = 0; i < n;) {
        int j = i + 1;
        while (j < n && labels[j] != 12) ++j;
        if (j - i >= 4) loops.emplace_back(i, j);
        i = j;
    }
    if (loops.size() < 2) return;
    const auto area = [&](int i, int j) {
        double a = 0.0;
        for (int k = i; k + 1 < j; ++k)
            a += static_cast<double>(x[k]) * y[k + 1] - static_cast<double>(x[k + 1]) * y[k];
        return a / 2.0;
    };
    std::vector<double> areas;
    std::size_t largest = 0;
    for (std::size_t c = 0; c < loops.size(); ++c) {
        areas.push_back(area(loops[c].first, loops[c].second));
        if (std::fabs(areas[c]) > std::fabs(areas[largest])) largest = c;
    }
    if (areas[largest] == 0.0) return;
    const int ink = areas[largest] > 0.0 ? 1 : -1;
    const auto winds = [&](int i, int j, double px, double py) {
        int w = 0;
        for (int k = i; k + 1 < j; ++k) {
            const double ax = x[k], ay = y[k], bx = x[k + 1], by = y[k + 1];
            const double c = (bx - ax) * (py - ay) - (px - ax) * (by - ay);
            if (ay <= py && by > py && c > 0.0) ++w;
            else if (ay > py && by <= py && c < 0.0) --w;
        }
        return w != 0;
    };
    std::vector<std::size_t> holes;
    for (std::size_t c = 0; c < loops.size(); ++c) {
        if (c == largest || areas[c] == 0.0 || (areas[c] > 0.0 ? 1 : -1) != ink) continue;
        const int i = loops[c].first, j = loops[c].second;
        const std::vector<float> rx(x + i, x + j), ry(y + i, y + j);
        double px = 0.0, py = 0.0;
        if (!point_inside_ring(rx, ry, ink, &px, &py)) continue;
        int depth = 0;
        for (std::size_t d = 0; d < loops.size(); ++d)
            if (d != c && std::fabs(areas[d]) > std::fabs(areas[c]) &&
                winds(loops[d].first, loops[d].second, px, py))
                ++depth;
        if (depth % 2 == 1) holes.push_back(c);
    }
    for (const std::size_t c : holes)
        reverse_points(loops[c].first + 1, loops[c].second, labels, x, y);
}

// The region where all the contours of a letter wind together (n points;
// room for limit), in contours that cross neither themselves nor each other:
// the ink where a counter crosses a stroke drawn twice stays ink. Every
// contour is joined into the first one, where they come closest at a
// corner of each, by a cut there and back that winds nothing, and the one
// contour is cut at its crossings into the loops of its nonzero winding
// (once more with near sides read as touching where those loops miss that
// region), a point within touch of another side of the contour touching it
// there. The count of the result, or 0 (the arrays in any state) where a
// contour is not closed or has no corner, or the loops fail or pass limit.
// (wind_letter_contours below: made once per input while it is kept.)
int wind_contours_afresh(int n, int16_t* labels, float* x, float* y, int limit, float touch)
{
    std::vector<std::vector<RingPoint>> rings;
    for (int i = 0; i < n;) {
        int j = i + 1;
        while (j < n && labels[j] != 12) ++j;
        const int last = j - 1;
        if (labels[i] != 12 || last - i < 3 || x[last] != x[i] || y[last] != y[i]) return 0;
        std::vector<RingPoint> r;
        r.push_back({labels[last], x[i], y[i]});
        for (int k = i + 1; k < last; ++k) r.push_back({labels[k], x[k], y[k]});
        rings.push_back(std::move(r));
        i = j;
    }
    if (rings.empty()) return 0;
    std::vector<RingPoint> whole = rings[0];
    for (std::size_t c = 1; c < rings.size(); ++c) {
        const std::vector<RingPoint>& r = rings[c];
        double best = -1.0;
        std::size_t bp = 0, bq = 0;
        for (std::size_t p = 0; p < whole.size(); ++p) {
            if (whole[p].label != 13) continue;
            for (std::size_t q = 0; q < r.size(); ++q) {
                if (r[q].label != 13) continue;
                const double dx = static_cast<double>(whole[p].x) - r[q].x;
                const double dy = static_cast<double>(whole[p].y) - r[q].y;
                const double d = dx * dx + dy * dy;
                if (best < 0.0 || d < best) {
                    best = d;
                    bp = p;
                    bq = q;
                }
            }
        }
        if (best < 0.0) return 0;
        std::vector<RingPoint> joined(whole.begin(), whole.begin() + bp + 1);
        for (std::size_t k = 0; k <= r.size(); ++k) joined.push_back(r[(bq + k) % r.size()]);
        joined.insert(joined.end(), whole.begin() + bp, whole.end());
        whole = std::move(joined);
    }
    const int m = static_cast<int>(whole.size()) + 1;
    if (m > limit) return 0;
    for (int k = 0; k + 1 < m; ++k) {
        labels[k] = whole[static_cast<std::size_t>(k)].label;
        x[k] = whole[static_cast<std::size_t>(k)].x;
        y[k] = whole[static_cast<std::size_t>(k)].y;
    }
    labels[m - 1] = labels[0];
    labels[0] = 12;
    x[m - 1] = x[0];
    y[m - 1] = y[0];
    int count = m;
    bool changed = false;
    if (tov::untangle_outline(limit, count, labels, x, y, changed, touch) != 0 || count < 1)
        return 0;
    // The cutting reads each loop's turn beside a stretch of it, and a hole
    // can come out turning as the ink (a g's counter run down the bowl's
    // side and back up along it, sharing a corner with the outer contour
    // that winds twice about it): the offset would fill it.
    turn_holes_against_the_ink(count, labels, x, y);
    return count;
}

// Whether n floats at v are w's first n to the bit (w holds at least n).
bool same_bits(const float* v, const std::vector<float>& w, std::size_t n)
{
    return n == 0 || std::memcmp(v, w.data(), n * sizeof(float)) == 0;
}

// Whether the n points in l, x, y are the outline kept in kl, kx, ky, to the
// bit.
bool same_outline(std::size_t n, const int16_t* l, const float* x, const float* y,
                  const std::vector<int16_t>& kl, const std::vector<float>& kx,
                  const std::vector<float>& ky)
{
    return kl.size() == n && std::equal(l, l + n, kl.begin()) && same_bits(x, kx, n) &&
           same_bits(y, ky, n);
}

// The regions wind_letter_contours made, by their input. The roads read the
// region of a letter as it came again and again (for the cuts of each
// pinning, for the loops, and every road once more with the offset's miters
// unfolded), letters drawn alike read some of the same ones, and
// the cutting gives one answer for one input, so each is made once while it
// is kept: the latest kMost of them, the oldest making room for the next.
struct LetterWindings {
    struct Entry {
        int limit = 0;
        float touch = 0.0f;
        std::vector<int16_t> in_labels, out_labels;
        std::vector<float> in_x, in_y, out_x, out_y;
        int count = 0;
    };
    static constexpr std::size_t kMost = 64; // a letter makes a handful to a dozen
    std::vector<Entry> entries;
    std::size_t oldest = 0; // once full, the entry the next one takes the place of

    const Entry* find(int n, const int16_t* l, const float* x, const float* y, int limit,
                      float touch) const
    {
        const auto m = static_cast<std::size_t>(n);
        for (const Entry& e : entries)
            if (e.limit == limit && std::memcmp(&e.touch, &touch, sizeof touch) == 0 &&
                same_outline(m, l, x, y, e.in_labels, e.in_x, e.in_y))
                return &e;
        return nullptr;
    }
};

LetterWindings& letter_windings()
{
    thread_local LetterWindings windings;
    return windings;
}

// The region all the contours of a letter wind together, as
// wind_contours_afresh gives it, made once per input while it is kept (see
// LetterWindings; the arrays past the count are left as they came on a
// repeat).
int wind_letter_contours(int n, int16_t* labels, float* x, float* y, int limit,
                         float touch = 0.02f)
{
    if (n <= 0)
        return 0; // no ring
    LetterWindings& windings = letter_windings();
    if (const LetterWindings::Entry* e = windings.find(n, labels, x, y, limit, touch)) {
        std::copy(e->out_labels.begin(), e->out_labels.end(), labels);
        std::copy(e->out_x.begin(), e->out_x.end(), x);
        std::copy(e->out_y.begin(), e->out_y.end(), y);
        return e->count;
    }
    LetterWindings::Entry e;
    e.limit = limit;
    e.touch = touch;
    e.in_labels.assign(labels, labels + n);
    e.in_x.assign(x, x + n);
    e.in_y.assign(y, y + n);
    e.count = wind_contours_afresh(n, labels, x, y, limit, touch);
    if (e.count > 0) {
        e.out_labels.assign(labels, labels + e.count);
        e.out_x.assign(x, x + e.count);
        e.out_y.assign(y, y + e.count);
    }
    const int count = e.count;
    if (windings.entries.size() < LetterWindings::kMost) {
        windings.entries.push_back(std::move(e));
    } else {
        windings.entries[windings.oldest] = std::move(e);
        windings.oldest = (windings.oldest + 1) % LetterWindings::kMost;
    }
    return count;
}

// The cuts of the region where all the contours of a letter (count points)
// wind together: the corners of its loops (wind_letter_contours) that are
// no corners of the letter, none where that region is not cut or the
// cutting fails.
std::vector<std::pair<float, float>> winding_region_cuts(int count, const int16_t* labels,
                                                         const float* x, const float* y)
{
    constexpr int kUnionPoints = 10000;
    std::vector<std::pair<float, float>> corners, cuts;
    if (count <= 0 || count > kUnionPoints)
        return cuts;
    std::vector<int16_t> cl(labels, labels + count);
    std::vector<float> cx(x, x + count), cy(y, y + count);
    cl.resize(kUnionPoints);
    cx.resize(kUnionPoints);
    cy.resize(kUnionPoints);
    const int loops = wind_letter_contours(count, cl.data(), cx.data(), cy.data(), kUnionPoints);
    for (int k = 0; k < count; ++k) {
        // A contour's start takes the role of its closing point.
        int end = k + 1;
        if (labels[k] == 12)
            while (end < count && labels[end] != 12) ++end;
        if (labels[k] == 13 || (labels[k] == 12 && labels[end - 1] == 13))
            corners.emplace_back(x[k], y[k]);
    }
    std::sort(corners.begin(), corners.end());
    for (int k = 0; k < loops; ++k)
        if (cl[k] == 13 &&
            !std::binary_search(corners.begin(), corners.end(), std::make_pair(cx[k], cy[k])))
            cuts.emplace_back(cx[k], cy[k]);
    return cuts;
}

// Per contour of a letter (count points) whose counters are marked in
// counter: whether it is ink lying whole within a counter (every point
// inside it) and crossing no other contour of ink, an island of ink in a
// bowl's counter. The union of the ink alone would find such an island
// within ink of its own turn and take it for nothing of the region.
std::vector<bool> islands_in_counters(int count, const int16_t* labels, const float* x,
                                      const float* y, const std::vector<bool>& counter)
{
    std::vector<std::pair<int, int>> cs; // first point, one past the last
    for (int i = 0; i < count;) {
        int j = i + 1;
        while (j < count && labels[j] != 12) ++j;
        cs.emplace_back(i, j);
        i = j;
    }
    std::vector<bool> island(cs.size(), false);
    const auto inside = [&](std::size_t c, double px, double py) {
        return inside_chords(x, y, cs[c].first, cs[c].second, px, py);
    };
    std::vector<int16_t> pl;
    std::vector<float> px, py;
    const auto append = [&](std::size_t c) {
        pl.insert(pl.end(), labels + cs[c].first, labels + cs[c].second);
        px.insert(px.end(), x + cs[c].first, x + cs[c].second);
        py.insert(py.end(), y + cs[c].first, y + cs[c].second);
    };
    for (std::size_t c = 0; c < cs.size(); ++c) {
        if (counter[c] || cs[c].second - cs[c].first < 4) continue;
        for (std::size_t k = 0; k < cs.size() && !island[c]; ++k) {
            if (!counter[k]) continue;
            bool all = true;
            for (int p = cs[c].first; p < cs[c].second && all; ++p) all = inside(k, x[p], y[p]);
            island[c] = all;
        }
        for (std::size_t e = 0; e < cs.size() && island[c]; ++e) {
            if (e == c || counter[e]) continue;
            pl.clear();
            px.clear();
            py.clear();
            append(c);
            append(e);
            island[c] = !tov::outline_contours_cross(static_cast<int>(pl.size()), pl.data(),
                                                     px.data(), py.data());
        }
    }
    return island;
}

// The unions of a letter's ink made while one letter is contoured, by their
// input. The roads from the united letter unite the same ink again and again
// (each reading of its counters, and every road once more with the offset's
// miters unfolded); the merge gives one answer for one input, so each union
// is made once per letter. Cleared as each letter's contouring starts.
struct LetterUnions {
    struct Entry {
        bool by_turn = false;
        std::vector<int16_t> in_labels, out_labels;
        std::vector<float> in_x, in_y, out_x, out_y;
        int status = 0;
        float header[17] = {};
    };
    static constexpr std::size_t kMost = 32; // a letter makes a handful
    std::vector<Entry> entries;

    void clear() { entries.clear(); }

    // The entry for the m points in l, x, y read with by_turn, or null.
    const Entry* find(int m, const int16_t* l, const float* x, const float* y,
                      bool by_turn) const
    {
        const auto n = static_cast<std::size_t>(m);
        for (const Entry& e : entries)
            if (e.by_turn == by_turn && same_outline(n, l, x, y, e.in_labels, e.in_x, e.in_y))
                return &e;
        return nullptr;
    }
};

LetterUnions& letter_unions()
{
    thread_local LetterUnions unions;
    return unions;
}

// The union of the letter's ink (step 1 of the merge driver, counters read by
// their turn where by_turn is set) in ul, ux, uy (m points, with the merge's
// room), its status in *st and its header in header: made once per input
// while a letter is contoured. On failure the arrays keep their input, as
// the merge leaves them.
void unite_ink_once(int m, int16_t* ul, float* ux, float* uy, float* scratch, float* header,
                    int* st, bool by_turn)
{
    LetterUnions& unions = letter_unions();
    if (const LetterUnions::Entry* e = unions.find(m, ul, ux, uy, by_turn)) {
        *st = e->status;
        std::copy(e->header, e->header + 17, header);
        std::copy(e->out_labels.begin(), e->out_labels.end(), ul);
        std::copy(e->out_x.begin(), e->out_x.end(), ux);
        std::copy(e->out_y.begin(), e->out_y.end(), uy);
        return;
    }
    LetterUnions::Entry e;
    e.by_turn = by_turn;
    e.in_labels.assign(ul, ul + m);
    e.in_x.assign(ux, ux + m);
    e.in_y.assign(uy, uy + m);
    int step = 1, substep = 1, mode = 3;
    const bool read_by_turn = tov::hl_read_counters_by_turn(by_turn);
    hl_driver(&step, &substep, &mode, ul, ux, uy, scratch, scratch, scratch, header, st);
    tov::hl_read_counters_by_turn(read_by_turn);
    e.status = *st;
    std::copy(header, header + 17, e.header);
    const float united = header[7];
    if (*st == 0 && united >= 1.0f && united <= 10000.0f) {
        const auto n = static_cast<std::size_t>(united);
        e.out_labels.assign(ul, ul + n);
        e.out_x.assign(ux, ux + n);
        e.out_y.assign(uy, uy + n);
    }
    if (unions.entries.size() < LetterUnions::kMost)
        unions.entries.push_back(std::move(e));
}

// The ink of a letter whose contours cross themselves or each other united
// into contours that cross neither (the region where they wind), its
// counters kept, each turning against the united ink and after its outer
// contour. The way kCountersAsLoops takes its counters that cross
// themselves apart first (counters_as_loops), and fails where none does;
// kCountersTakenOut takes counters that cross the united ink or each other
// out of it (ink_less_crossing_counters) instead of putting them back as
// they came. *crossed (where given) tells whether counters put back cross
// the ink or each other. Where wind is set, the letter is first cut into
// the loops of the region all its contours wind together
// (wind_letter_contours), and those loops are read the way given instead;
// where pin is more than 0 too, its curves are pinned to their arcs to
// within pin units first (pin_cut_curves_to_arcs), so that the curves cut at
// the crossings keep their course; where every_curve is set as well, every
// curve run is pinned, cut or not. false, the letter unchanged, when the
// union fails or leaves more than limit points. Islands of ink within a
// counter (islands_in_counters) are held back with the counters and go back
// as they came, turning with the ink, after them.
constexpr int kCountersAsTheyCame = 0;
constexpr int kCountersAsLoops = 1;
constexpr int kCountersTakenOut = 2;
bool unite_letter_contours(int* count, int16_t* labels, float* x, float* y, int limit,
                           int way = kCountersAsTheyCame, bool* crossed = nullptr,
                           bool wind = false, double pin = 0.0, float touch = 0.02f,
                           bool every_curve = false)
{
    if (crossed)
        *crossed = false;
    constexpr int kUnionPoints = 10000;
    if (*count <= 0 || *count > kUnionPoints)
        return false;
    std::vector<int16_t> wl;
    std::vector<float> wx, wy;
    int source_count = *count;
    const int16_t* source_labels = labels;
    const float* source_x = x;
    const float* source_y = y;
    if (wind) {
        if (pin > 0.0) {
            const std::vector<std::pair<float, float>> cuts =
                every_curve ? std::vector<std::pair<float, float>>()
                            : winding_region_cuts(*count, labels, x, y);
            if (!pin_cut_curves_to_arcs(*count, labels, x, y, cuts, pin, kUnionPoints, &wl, &wx,
                                        &wy))
                return false;
        } else {
            wl.assign(labels, labels + *count);
            wx.assign(x, x + *count);
            wy.assign(y, y + *count);
        }
        const int wn = static_cast<int>(wl.size());
        wl.resize(kUnionPoints);
        wx.resize(kUnionPoints);
        wy.resize(kUnionPoints);
        source_count =
            wind_letter_contours(wn, wl.data(), wx.data(), wy.data(), kUnionPoints, touch);
        if (source_count < 1)
            return false;
        source_labels = wl.data();
        source_x = wx.data();
        source_y = wy.data();
    }
    std::vector<int16_t> ll(source_labels, source_labels + source_count), il;
    std::vector<float> lx(source_x, source_x + source_count),
        ly(source_y, source_y + source_count), ix, iy;
    if (way == kCountersAsLoops &&
        (!counters_as_loops(source_count, source_labels, source_x, source_y, kUnionPoints, &ll,
                            &lx, &ly, &il, &ix, &iy) ||
         il.empty()))
        return false;
    const int letter_count = static_cast<int>(ll.size());
    const std::vector<bool> counter =
        letter_counters(letter_count, ll.data(), lx.data(), ly.data());
    std::vector<bool> island =
        islands_in_counters(letter_count, ll.data(), lx.data(), ly.data(), counter);
    // Ink of islands alone is united as it came.
    bool other_ink = false;
    for (std::size_t c = 0; c < island.size(); ++c)
        other_ink = other_ink || (!counter[c] && !island[c]);
    if (!other_ink)
        island.assign(island.size(), false);
    std::vector<int16_t> ul(kUnionPoints), kl, sl;
    std::vector<float> ux(kUnionPoints), uy(kUnionPoints), scratch(kUnionPoints), kx, ky, sx, sy;
    int m = 0;
    for (int i = 0, c = 0; i < letter_count; ++c) {
        int j = i + 1;
        while (j < letter_count && ll[static_cast<std::size_t>(j)] != 12) ++j;
        for (int k = i; k < j; ++k) {
            const std::size_t uk = static_cast<std::size_t>(k);
            if (counter[static_cast<std::size_t>(c)]) {
                kl.push_back(ll[uk]);
                kx.push_back(lx[uk]);
                ky.push_back(ly[uk]);
            } else if (island[static_cast<std::size_t>(c)]) {
                sl.push_back(ll[uk]);
                sx.push_back(lx[uk]);
                sy.push_back(ly[uk]);
            } else {
                ul[m] = ll[uk];
                ux[m] = lx[uk];
                uy[m] = ly[uk];
                ++m;
            }
        }
        i = j;
    }
    std::copy(il.begin(), il.end(), ul.begin() + m);
    std::copy(ix.begin(), ix.end(), ux.begin() + m);
    std::copy(iy.begin(), iy.end(), uy.begin() + m);
    m += static_cast<int>(il.size());
    float header[17] = {};
    header[7] = static_cast<float>(m);
    int st = 0;
    // The letter's counters turn against its ink; the loops of counters that
    // cross themselves go into the union as ink.
    unite_ink_once(m, ul.data(), ux.data(), uy.data(), scratch.data(), header, &st, il.empty());
    const float united = header[7];
    const int holes = static_cast<int>(kl.size());
    const int islands = static_cast<int>(sl.size());
    if (st != 0 || !(united >= 1.0f && united + holes + islands <= static_cast<float>(limit)))
        return false;
    const int n = static_cast<int>(united);
    if (tov::outline_contours_cross(n, ul.data(), ux.data(), uy.data()))
        return false; // no sounder than the letter as it came
    // The union writes its contours in its own sense, which need not be the
    // letter's: each counter goes back turning against the largest united
    // contour, or the offset would read it as ink.
    const int ink_turn = largest_contour_turn(n, ul.data(), ux.data(), uy.data());
    for (int i = 0; i < holes;) {
        int j = i + 1;
        while (j < holes && kl[static_cast<std::size_t>(j)] != 12) ++j;
        double a = 0.0;
        for (int k = i; k + 1 < j; ++k)
            a += static_cast<double>(kx[k]) * ky[k + 1] - static_cast<double>(kx[k + 1]) * ky[k];
        if (ink_turn != 0 && (a > 0.0 ? 1 : -1) == ink_turn)
            reverse_points(i + 1, j, kl.data(), kx.data(), ky.data());
        i = j;
    }
    for (int i = 0; i < islands;) {
        int j = i + 1;
        while (j < islands && sl[static_cast<std::size_t>(j)] != 12) ++j;
        const double a = twice_area(i, j, sx.data(), sy.data());
        if (ink_turn != 0 && a != 0.0 && (a > 0.0 ? 1 : -1) != ink_turn)
            reverse_points(i + 1, j, sl.data(), sx.data(), sy.data());
        i = j;
    }
    std::copy(ul.begin(), ul.begin() + n, labels);
    std::copy(ux.begin(), ux.begin() + n, x);
    std::copy(uy.begin(), uy.begin() + n, y);
    std::copy(kl.begin(), kl.end(), labels + n);
    std::copy(kx.begin(), kx.end(), x + n);
    std::copy(ky.begin(), ky.end(), y + n);
    *count = n + holes;
    // Counters that cross the united ink (a hairline bowl's counter poking
    // out across its edge) or each other may be read by the merge of the
    // offsets as ink of their own and filled: where take_out is set, they
    // are united and taken out of the ink instead, their parts outside it
    // kept as ink.
    const bool take_out = way == kCountersTakenOut;
    const bool counters_cross =
        holes > 0 && (take_out || crossed) && tov::outline_contours_cross(*count, labels, x, y);
    if (crossed)
        *crossed = counters_cross;
    if (take_out && counters_cross) {
        const int settled = ink_less_crossing_counters(n, holes, ul.data(), ux.data(),
                                                       uy.data(), kl.data(), kx.data(),
                                                       ky.data(), kUnionPoints);
        if (settled > 0 && settled + islands <= limit) {
            std::copy(ul.begin(), ul.begin() + settled, labels);
            std::copy(ux.begin(), ux.begin() + settled, x);
            std::copy(uy.begin(), uy.begin() + settled, y);
            *count = settled;
        }
    }
    std::copy(sl.begin(), sl.end(), labels + *count);
    std::copy(sx.begin(), sx.end(), x + *count);
    std::copy(sy.begin(), sy.end(), y + *count);
    *count += islands;
    // Each counter right after its outer contour, where the merge of the
    // offsets looks for it; the holes of the union touch their outer
    // contours where the letter's contours crossed.
    keep_counters_after_outer_contours(*count, labels, x, y, true);
    return true;
}

// How far (units) a curve point may lie off the circle through its
// neighbours for thin_curve_runs to take it out.
constexpr double kSpareCurvePoint = 0.5;

// The distance of (px, py) from the circle through a, b and c, or from the
// line through a and c where the three lie nearly on one line.
double off_circle(double ax, double ay, double bx, double by, double cx, double cy, double px,
                  double py)
{
    const double bax = bx - ax, bay = by - ay, cax = cx - ax, cay = cy - ay;
    const double d = 2.0 * (bax * cay - bay * cax);
    const double b2 = bax * bax + bay * bay, c2 = cax * cax + cay * cay;
    const double len = std::sqrt(c2);
    if (!(len > 0.0)) return HUGE_VAL;
    if (!(std::fabs(d) > 1e-9 * (b2 + c2)))
        return std::fabs(cax * (py - ay) - cay * (px - ax)) / len;
    const double ux = (cay * b2 - bay * c2) / d, uy = (bax * c2 - cax * b2) / d;
    const double r = std::hypot(ux, uy);
    return std::fabs(std::hypot(px - ax - ux, py - ay - uy) - r);
}

// Takes out every other curve point of the long curve runs of an outline (n
// points, each contour closed on its first point) where its run is read
// through the points left as it was: a curve point between curve points
// goes where it lies within kSpareCurvePoint of the circle through the point
// kept before it and the two after it, and of the circle through the two
// kept before it and the one after; the point after one taken out stays.
// Returns the count left.
int thin_curve_runs(int n, int16_t* labels, float* x, float* y)
{
    int w = 0;
    for (int first = 0; first < n;) {
        const int end = next_contour_start(labels, first + 1, n);
        const int start = w;
        bool dropped = false;
        for (int i = first; i < end; ++i) {
            const bool inner = i > first && i + 2 < end && labels[i] == 14 &&
                               labels[i + 1] == 14 && w - start >= 2 && labels[w - 1] == 14;
            if (inner && !dropped) {
                const double d1 = off_circle(x[w - 1], y[w - 1], x[i + 1], y[i + 1], x[i + 2],
                                             y[i + 2], x[i], y[i]);
                const double d2 = off_circle(x[w - 2], y[w - 2], x[w - 1], y[w - 1], x[i + 1],
                                             y[i + 1], x[i], y[i]);
                if (d1 <= kSpareCurvePoint && d2 <= kSpareCurvePoint) {
                    dropped = true;
                    continue;
                }
            }
            dropped = false;
            labels[w] = labels[i];
            x[w] = x[i];
            y[w] = y[i];
            ++w;
        }
        first = end;
    }
    return w;
}

// Whether the letter's contouring nests its contours by the samples that are
// no points of the contour they may lie in (nest_off_shared_points); off
// unless contour_letter_outline sets it for a letter no road settled.
bool nesting_off_shared_points = false;

// Whether (px, py) is a point of the contour first0 to last0 (0-based).
bool is_contour_point(const float* x, const float* y, int first0, int last0, float px, float py)
{
    for (int i = first0; i <= last0; ++i)
        if (x[i] == px && y[i] == py)
            return true;
    return false;
}

// The nesting of the outline's contours (its header khead, as fkhvdx built
// it) read again where a sample of a contour is a point of the contour it
// may lie in. fkhvdx nests a contour in another where more than half of a
// few of its points lie inside that one, and reads a point of the other
// contour inside or outside as the ray from it happens to pass that
// contour's sides: a counter that shares two of its three corners with its
// holder (its side running along the holder's, the ink between them a unit
// wide at most) is read outside it. Such samples are left out of that
// pair's verdict (where some are left), and the depth changes by the
// verdicts that change, written into khead where write is set. Returns
// whether some depth changes.
bool nest_off_shared_points(const float* x, const float* y, int16_t* khead, bool write)
{
    const int nc = khead_contour_count(khead);
    bool changed = false;
    for (int b = 0; b < nc; ++b) {
        int depth = 0, fb = 0, lb = 0;
        if (get_contour_range0(khead, b, nullptr, &depth, &fb, &lb) != 0)
            continue;
        const int mb = lb - fb + 1;
        if (mb < 4 || x[fb] != x[lb] || y[fb] != y[lb])
            continue;
        // The samples fkhvdx reads.
        const int samples = std::min(mb - 1, 5);
        int delta = 0;
        for (int k = 0; k < nc; ++k) {
            int fk = 0, lk = 0;
            if (k == b || get_contour_span0(khead, k, &fk, &lk) != 0)
                continue;
            if (lk - fk < 3 || x[fk] != x[lk] || y[fk] != y[lk])
                continue;
            int inside = 0, shared = 0, inside_off = 0;
            for (int j = 1; j <= samples; ++j) {
                const int idx = fb + nint_f32(static_cast<float>(mb - 1) *
                                              static_cast<float>(j - 1) /
                                              static_cast<float>(samples));
                const bool in =
                    point_in_contour(x, y, fk + 1, lk + 1, x[idx], y[idx], nullptr) != 1;
                inside += in ? 1 : 0;
                if (is_contour_point(x, y, fk, lk, x[idx], y[idx]))
                    ++shared;
                else
                    inside_off += in ? 1 : 0;
            }
            if (shared == 0 || shared == samples)
                continue;
            const bool was = inside >= samples / 2 + 1;
            const bool now = inside_off >= (samples - shared) / 2 + 1;
            delta += static_cast<int>(now) - static_cast<int>(was);
        }
        if (delta == 0)
            continue;
        changed = true;
        if (write)
            khead[2 + 6 * b + 3] = static_cast<int16_t>(std::max(depth + delta, 0));
    }
    return changed;
}

// Whether the letter's outline (count points, as contour_letter_by_roads
// takes it), turned as its contouring turns it, has a contour that
// nest_off_shared_points nests otherwise than fkhvdx.
bool letter_nests_off_shared_points(int count, const int16_t* labels, const float* x,
                                    const float* y, float alpha)
{
    if (count <= 0 || labels[0] != 12 || next_contour_start(labels, 1, count) == count)
        return false;
    std::vector<float> tx(x, x + count), ty(y, y + count);
    rotate_points(count, tx.data(), ty.data(), 0.0f, 0.0f, kQuarterTurn - alpha);
    std::vector<int16_t> khead(kLetterKheadWords);
    return fkhvdx(labels, tx.data(), ty.data(), count, khead.data(), kLetterKheadWords,
                  nullptr) == 0 &&
           nest_off_shared_points(tx.data(), ty.data(), khead.data(), false);
}

// One contouring of the outline turned by `turn`: status of the contouring;
// *count is the contoured count on success. The points are left turned.
int contour_turned(int* count, int16_t* labels, float* x, float* y, int capacity,
                   float* const work[9], int16_t* khead, float turn)
{
    rotate_points(*count, x, y, 0.0f, 0.0f, turn);
    int st = 0, status = 1;
    int n = *count;
    // Of the header the contouring reads the contours' count and each one's
    // points and depth. An outline of one contour from its first point on
    // lies in no other: fkhvdx finds it at depth 0, and its header is the one
    // make_khead_from_labels writes with that depth, which fails just where
    // fkhvdx would (a contour too long, or no room for one). The turn and the
    // box of the contour fkhvdx would take too go unread.
    const bool one_contour = n > 0 && labels[0] == 12 && next_contour_start(labels, 1, n) == n;
    if (one_contour) {
        st = make_khead_from_labels(labels, n, khead, kLetterKheadWords);
        if (st == 0)
            khead[2 + 3] = 0; // the depth of the contour
    } else {
        st = fkhvdx(labels, x, y, n, khead, kLetterKheadWords, nullptr);
        if (st == 0 && nesting_off_shared_points && n > 0 && labels[0] == 12)
            nest_off_shared_points(x, y, khead, true);
    }
    // The header of the result is read by nothing here (every contouring of
    // the letter builds its own first): the contouring builds none.
    if (st == 0)
        lgcn(labels, x, y, capacity, work, khead, kLetterKheadWords, &n, 0, &status, false);
    if (status == 0 && n >= 0 && n <= capacity)
        *count = n;
    return status;
}

// The most area an outline can gain by growing across the nib by width
// (along x): each side moves by at most width, sweeping at most width times
// its height, and a mitred corner reaches some widths past it.
double growth_bound(int count, const int16_t* labels, const float* y, float width)
{
    double height = 0.0;
    int corners = 0;
    for (int k = 0; k + 1 < count; ++k) {
        if (labels[k + 1] == 12) continue;
        height += std::fabs(static_cast<double>(y[k + 1]) - y[k]);
        corners += labels[k + 1] == 13;
    }
    return static_cast<double>(width) * height + 4.0 * corners * width * width;
}

// How near (units) the chords of an outline read as arcs follow the arcs.
constexpr double kArcWithin = 0.1;

// Points of a reading as arcs, written in place: kept from one reading to
// the next for their room, which grows before each arc by the most points
// the arc can add, so that no point is checked for room as it is written.
struct ArcPoints {
    std::vector<int16_t> l;
    std::vector<float> x, y;
    std::size_t n = 0;

    // Room for `more` points after the n written.
    void room(std::size_t more)
    {
        if (n + more <= l.size()) return;
        const std::size_t size = std::max(2 * l.size(), n + more + 1024);
        l.resize(size);
        x.resize(size);
        y.resize(size);
    }
    void put(int16_t label, float px, float py)
    {
        l[n] = label;
        x[n] = px;
        y[n] = py;
        ++n;
    }
};

// The most points halve_arc puts in at depth 8.
constexpr std::size_t kHalvedPoints = 255;

// The points an arc from a to b about c (counterclockwise for r > 0, of
// radius |r|) is cut at, in order into out, its ends left out: halved at the
// middle of its sweep until each piece lies within `within` of its chord, or
// `depth` times (out has room for 2^depth - 1 points). The pieces are taken
// first half first, the second halves waiting on a stack (at most depth of
// them; the readings halve 8 times, far within its kStack), each written
// after the piece before it.
// (Written into its one caller: most arcs end at the first halving, and the
// call cost as much as the test.)
inline __attribute__((always_inline)) void halve_arc(double ax, double ay, double bx,
                                                     double by, double cx, double cy,
                                                     double r, double within, int depth,
                                                     ArcPoints& out)
{
    struct Piece {
        double ax, ay, bx, by;
        int depth;
    };
    constexpr int kStack = 32;
    Piece waiting[kStack];
    int waits = 0;
    const double turn = r > 0.0 ? 1.0 : -1.0;
    const double radius = std::fabs(r), limit = within * within;
    const double least = 1e-9 * radius; // the shortest sum of the radii taken as a direction
    for (;;) {
        const double ux = ax - cx, uy = ay - cy, vx = bx - cx, vy = by - cy;
        const double cross = turn * (ux * vy - uy * vx);
        // The middle of the sweep lies along the sum of the radii where the
        // arc sweeps less than half a turn, against it where more, across the
        // first radius where exactly half.
        double wx = ux + vx, wy = uy + vy;
        if (cross < 0.0) {
            wx = -wx;
            wy = -wy;
        }
        double len = std::sqrt(wx * wx + wy * wy);
        bool whole = false;
        if ((cross == 0.0 && ux * vx + uy * vy <= 0.0) || !(len > least)) {
            wx = -turn * uy;
            wy = turn * ux;
            len = std::sqrt(wx * wx + wy * wy);
            whole = !(len > 0.0);
        }
        if (!whole) {
            const double mx = cx + radius * wx / len, my = cy + radius * wy / len;
            const double sx = mx - 0.5 * (ax + bx), sy = my - 0.5 * (ay + by);
            if (!(depth <= 0 || sx * sx + sy * sy <= limit) && waits < kStack) {
                waiting[waits++] = Piece{mx, my, bx, by, depth - 1};
                bx = mx;
                by = my;
                --depth;
                continue;
            }
        }
        if (waits == 0) return;
        const Piece& next = waiting[--waits];
        out.put(13, static_cast<float>(next.ax), static_cast<float>(next.ay));
        ax = next.ax;
        ay = next.ay;
        bx = next.bx;
        by = next.by;
        depth = next.depth;
    }
}

// The outline as the overlap engine reads it (each curve run a chain of
// biarcs), every arc followed to within `within` units, as contours of
// corners in ol/ox/oy; false where it does not load. Halved (halve_arc), the
// arcs are cut without angles taken: cheaper, at up to 256 pieces an arc
// and in other places than the even cuts of their sweep.
bool read_as_arcs(int count, const int16_t* labels, const float* x, const float* y,
                  std::vector<int16_t>* ol, std::vector<float>* ox, std::vector<float>* oy,
                  double within = kArcWithin, bool halved = false)
{
    // The set is kept from call to call: a fresh one clears room for the
    // most points any set holds, many times what a letter needs.
    static std::unique_ptr<tov::HlContourSet> kept;
    if (!kept) kept = std::make_unique<tov::HlContourSet>();
    tov::HlContourSet* set = kept.get();
    set->reset();
    static std::vector<float> px, py; // the load moves closing points: a copy, kept for its room
    px.assign(x, x + count);
    py.assign(y, y + count);
    int st = 0;
    tov::hl_build_polygon(*set, count, labels, px.data(), py.data(), st);
    if (st != 0)
        return false;
    static ArcPoints out;
    out.n = 0;
    for (int c = 1; c <= set->contour_count; ++c) {
        const int f = set->contour_first(c), l = set->contour_last(c);
        const std::size_t start = out.n;
        for (int p = f; p <= l; ++p) {
            const int q = p < l ? p + 1 : f;
            const std::size_t up = static_cast<std::size_t>(p - 1);
            const double ax = set->x[up], ay = set->y[up];
            // The point, the arc's points and the closing point.
            out.room(kHalvedPoints + 2);
            out.put(out.n == start ? 12 : 13, static_cast<float>(ax), static_cast<float>(ay));
            if (tov::hl_kind_unit(set->kind[up]) != 1 || set->r[up] == 0.0f)
                continue;
            const double cx = set->cx[up], cy = set->cy[up], r = set->r[up];
            const std::size_t uq = static_cast<std::size_t>(q - 1);
            if (halved) {
                halve_arc(ax, ay, set->x[uq], set->y[uq], cx, cy, r, within, 8, out);
                continue;
            }
            double a0, sweep, rad;
            const int k =
                arc_pieces(ax, ay, set->x[uq], set->y[uq], cx, cy, r, within, &a0, &sweep, &rad);
            for (int i = 1; i < k; ++i) {
                const double a = a0 + sweep * i / k;
                out.put(13, static_cast<float>(cx + rad * std::cos(a)),
                        static_cast<float>(cy + rad * std::sin(a)));
            }
        }
        if (out.n > start) {
            out.room(1);
            out.put(13, out.x[start], out.y[start]);
        }
    }
    ol->assign(out.l.begin(), out.l.begin() + static_cast<std::ptrdiff_t>(out.n));
    ox->assign(out.x.begin(), out.x.begin() + static_cast<std::ptrdiff_t>(out.n));
    oy->assign(out.y.begin(), out.y.begin() + static_cast<std::ptrdiff_t>(out.n));
    return true;
}

// The area of the region where the contours of an outline read as arcs
// (read_as_arcs) wind (nonzero winding), however they turn, nest or overlap:
// band by band between the heights of its points, the stretches across each
// band where the winding is not zero, as trapezoids.
double reading_area(const std::vector<int16_t>& al, const std::vector<float>& ax,
                    const std::vector<float>& ay)
{
    struct Edge {
        double ylo, yhi, xlo, xhi;
        int up;
    };
    std::vector<Edge> edges;
    std::vector<double> heights;
    for (std::size_t k = 0; k + 1 < al.size(); ++k) {
        heights.push_back(ay[k]);
        if (al[k + 1] == 12 || ay[k] == ay[k + 1]) continue;
        const bool up = ay[k] < ay[k + 1];
        const std::size_t lo = up ? k : k + 1, hi = up ? k + 1 : k;
        edges.push_back({ay[lo], ay[hi], ax[lo], ax[hi], up ? 1 : -1});
    }
    std::sort(heights.begin(), heights.end());
    heights.erase(std::unique(heights.begin(), heights.end()), heights.end());
    std::sort(edges.begin(), edges.end(),
              [](const Edge& a, const Edge& b) { return a.ylo < b.ylo; });
    struct Cut {
        double mid, at_lo, at_hi;
        int up;
    };
    std::vector<const Edge*> active;
    std::vector<Cut> cuts;
    std::size_t next = 0;
    double sum = 0.0;
    for (std::size_t b = 0; b + 1 < heights.size(); ++b) {
        const double lo = heights[b], hi = heights[b + 1], mid = 0.5 * (lo + hi);
        while (next < edges.size() && edges[next].ylo <= lo) active.push_back(&edges[next++]);
        active.erase(std::remove_if(active.begin(), active.end(),
                                    [&](const Edge* e) { return e->yhi <= lo; }),
                     active.end());
        cuts.clear();
        for (const Edge* e : active) {
            const auto at = [e](double h) {
                return e->xlo + (e->xhi - e->xlo) * (h - e->ylo) / (e->yhi - e->ylo);
            };
            cuts.push_back({at(mid), at(lo), at(hi), e->up});
        }
        std::sort(cuts.begin(), cuts.end(),
                  [](const Cut& a, const Cut& c) { return a.mid < c.mid; });
        int winding = 0;
        for (std::size_t c = 0; c + 1 < cuts.size(); ++c) {
            winding += cuts[c].up;
            if (winding != 0)
                sum += 0.5 * ((cuts[c + 1].at_lo - cuts[c].at_lo) +
                              (cuts[c + 1].at_hi - cuts[c].at_hi)) * (hi - lo);
        }
    }
    return sum;
}

// The area of the region where the contours of an outline wind (nonzero
// winding), read through its arcs as the overlap engine reads them
// (reading_area). false where it does not load.
bool area_as_arcs(int count, const int16_t* labels, const float* x, const float* y,
                  double* area)
{
    std::vector<int16_t> al;
    std::vector<float> ax, ay;
    if (!read_as_arcs(count, labels, x, y, &al, &ax, &ay))
        return false;
    *area = reading_area(al, ax, ay);
    return true;
}

struct LoopPoint {
    int16_t label;
    float x, y;
};

// How the contours of an outline wind around (px, py), read as polygons
// through the corners of the arcs (read_as_arcs): counterclockwise positive.
int winding_at(const std::vector<int16_t>& l, const std::vector<float>& x,
               const std::vector<float>& y, double px, double py)
{
    int w = 0;
    for (std::size_t k = 0; k + 1 < l.size(); ++k) {
        if (l[k + 1] == 12) continue;
        const double ax = x[k], ay = y[k], bx = x[k + 1], by = y[k + 1];
        const double c = (bx - ax) * (py - ay) - (px - ax) * (by - ay);
        if (ay <= py && by > py && c > 0.0) ++w;
        else if (ay > py && by <= py && c < 0.0) --w;
    }
    return w;
}

// Whether some one contour of an outline read as polygons through the
// corners of its arcs (read_as_arcs) winds round (px, py).
bool in_some_contour(const std::vector<int16_t>& l, const std::vector<float>& x,
                     const std::vector<float>& y, double px, double py)
{
    int w = 0;
    for (std::size_t k = 0; k + 1 < l.size(); ++k) {
        if (l[k + 1] == 12) {
            if (w != 0) return true;
            continue;
        }
        const double ax = x[k], ay = y[k], bx = x[k + 1], by = y[k + 1];
        const double c = (bx - ax) * (py - ay) - (px - ax) * (by - ay);
        if (ay <= py && by > py && c > 0.0) ++w;
        else if (ay > py && by <= py && c < 0.0) --w;
    }
    return w != 0;
}

// A point just inside the closed polygon ring (last point repeating the
// first) turning by `turn`: beside the middle of its longest side, on its
// inner side; false for a ring with no side.
bool point_inside_ring(const std::vector<float>& x, const std::vector<float>& y, int turn,
                       double* px, double* py)
{
    double longest = 0.0;
    for (std::size_t k = 0; k + 1 < x.size(); ++k) {
        const double dx = static_cast<double>(x[k + 1]) - x[k];
        const double dy = static_cast<double>(y[k + 1]) - y[k];
        const double len = std::hypot(dx, dy);
        if (len <= longest) continue;
        longest = len;
        // Inside lies to the left of a side of a counterclockwise ring.
        const double step = std::min(0.05, 0.01 * len) / len * turn;
        *px = 0.5 * (static_cast<double>(x[k]) + x[k + 1]) - dy * step;
        *py = 0.5 * (static_cast<double>(y[k]) + y[k + 1]) + dx * step;
    }
    return longest > 0.0;
}

// Lobes of the loops drawn inside out, turned the right way and set apart.
// The loops that the cutting leaves may still pass a corner more than once
// (a serif tip of a thin pen, a sliver hanging from the stem's edge at one
// corner, its far side lying along the stem's edge through that corner),
// and a lobe between two passes may turn against its contour while the
// letter winds inside it: the offset, which moves the sides of a contour
// outwards by its overall turn, moves the lobe's sides inwards, it shrinks
// to a speck and goes, and the tip is lost. Each such lobe becomes a contour
// of its own turning as the contour it hung from, for the offset to grow it
// and the merge to join it to the ink it touches. A corner lying on a
// straight side of its contour (within touch) counts as a pass there.
// letter is the letter's outline read as arcs (read_as_arcs), whose winding
// tells ink. false where the outline does not fit in capacity points or a
// lobe does not load; true else, with *changed telling whether a lobe was
// set apart.
bool set_apart_inside_out_lobes(int* count, int16_t* labels, float* x, float* y, int capacity,
                                const std::vector<int16_t>& letter_labels,
                                const std::vector<float>& letter_x,
                                const std::vector<float>& letter_y, bool* changed)
{
    constexpr double touch = 0.02;
    constexpr int kMostLobes = 64;
    *changed = false;
    const int n = *count;
    // Each closed contour without the copy of its first point that closes
    // it, the first point's label its true one (the copy's).
    struct Contour {
        std::vector<LoopPoint> points;
        bool closed;
    };
    std::vector<Contour> contours;
    for (int i = 0; i < n;) {
        int j = i + 1;
        while (j < n && labels[j] != 12) ++j;
        Contour c;
        c.closed = j - i >= 4 && x[j - 1] == x[i] && y[j - 1] == y[i];
        for (int k = i; k < (c.closed ? j - 1 : j); ++k)
            c.points.push_back({labels[k], x[k], y[k]});
        if (c.closed) c.points[0].label = labels[j - 1];
        contours.push_back(c);
        i = j;
    }
    const auto corner = [](int16_t l) { return l == 12 || l == 13; };
    // The turn of a contour (+1 counterclockwise, -1 clockwise, 0 none) as
    // the arcs of its points read.
    const auto turn_of = [](const std::vector<LoopPoint>& c, int from, int points, int* turn,
                            std::vector<float>* rx, std::vector<float>* ry) {
        std::vector<int16_t> ll, rl;
        std::vector<float> lx, ly;
        const int m = static_cast<int>(c.size());
        for (int k = 0; k <= points; ++k) {
            const LoopPoint& p = c[(from + k) % m];
            ll.push_back(k == 0 ? 12 : k == points ? c[from].label : p.label);
            lx.push_back(k == points ? c[from].x : p.x);
            ly.push_back(k == points ? c[from].y : p.y);
        }
        if (!read_as_arcs(points + 1, ll.data(), lx.data(), ly.data(), &rl, rx, ry))
            return false;
        const double a = twice_area(0, static_cast<int>(rx->size()), rx->data(), ry->data());
        *turn = a > 0.0 ? 1 : a < 0.0 ? -1 : 0;
        return true;
    };
    std::vector<Contour> lobes;
    for (auto& contour : contours) {
        std::vector<LoopPoint>& c = contour.points;
        if (!contour.closed || c.size() < 6)
            continue;
        int contour_turn = 0;
        std::vector<float> rx, ry;
        if (!turn_of(c, 0, static_cast<int>(c.size()), &contour_turn, &rx, &ry))
            return false;
        if (contour_turn == 0)
            continue;
        // Corners lying on straight sides of their contour become passes.
        for (std::size_t v = 0; v < c.size() && c.size() < 4000; ++v) {
            if (!corner(c[v].label)) continue;
            for (std::size_t a = 0; a < c.size(); ++a) {
                const std::size_t b = (a + 1) % c.size();
                if (a == v || b == v || !corner(c[a].label) || !corner(c[b].label)) continue;
                const double ax = c[a].x, ay = c[a].y, dx = c[b].x - ax, dy = c[b].y - ay;
                const double len2 = dx * dx + dy * dy;
                if (len2 <= 0.0) continue;
                const double t = ((c[v].x - ax) * dx + (c[v].y - ay) * dy) / len2;
                const double ex = ax + t * dx - c[v].x, ey = ay + t * dy - c[v].y;
                if (t <= 0.0 || t >= 1.0 || ex * ex + ey * ey > touch * touch ||
                    std::hypot(c[v].x - ax, c[v].y - ay) <= touch ||
                    std::hypot(c[v].x - c[b].x, c[v].y - c[b].y) <= touch)
                    continue;
                c.insert(c.begin() + static_cast<std::ptrdiff_t>(b == 0 ? c.size() : b),
                         LoopPoint{13, c[v].x, c[v].y});
                if (v > a) ++v;
                break;
            }
        }
        // The lobes between two passes of a corner, the shortest first.
        bool again = true;
        while (again && lobes.size() < static_cast<std::size_t>(kMostLobes)) {
            again = false;
            const int m = static_cast<int>(c.size());
            for (int span = 3; span <= m - 3 && !again; ++span)
                for (int i = 0; i < m && !again; ++i) {
                    const int j = (i + span) % m;
                    if (!corner(c[i].label) || !corner(c[j].label) ||
                        std::hypot(c[i].x - c[j].x, c[i].y - c[j].y) > touch)
                        continue;
                    int lobe_turn = 0;
                    double px = 0.0, py = 0.0;
                    if (!turn_of(c, i, span, &lobe_turn, &rx, &ry))
                        return false;
                    if (lobe_turn != -contour_turn ||
                        !point_inside_ring(rx, ry, lobe_turn, &px, &py) ||
                        winding_at(letter_labels, letter_x, letter_y, px, py) == 0)
                        continue;
                    // Turned as its contour: its points backwards from the
                    // corner it leaves and comes back to.
                    Contour lobe{{{13, c[i].x, c[i].y}}, true};
                    for (int k = span - 1; k >= 1; --k) lobe.points.push_back(c[(i + k) % m]);
                    lobes.push_back(lobe);
                    std::vector<LoopPoint> rest;
                    for (int k = 0; k < m - span + 1; ++k) rest.push_back(c[(j + k) % m]);
                    rest.pop_back();
                    // The rest starts where the lobe hung, or at the
                    // contour's own start where that stays in it.
                    c = rest;
                    again = true;
                }
        }
    }
    if (lobes.empty())
        return true;
    contours.insert(contours.end(), lobes.begin(), lobes.end());
    std::size_t total = 0;
    for (const auto& c : contours) total += c.points.size() + (c.closed ? 1 : 0);
    if (total > static_cast<std::size_t>(capacity))
        return false;
    int k = 0;
    for (const auto& c : contours) {
        for (std::size_t p = 0; p < c.points.size(); ++p, ++k) {
            labels[k] = p == 0 ? 12 : c.points[p].label;
            x[k] = c.points[p].x;
            y[k] = c.points[p].y;
        }
        if (c.closed) {
            labels[k] = c.points[0].label;
            x[k] = c.points[0].x;
            y[k] = c.points[0].y;
            ++k;
        }
    }
    *count = k;
    *changed = true;
    return true;
}

// The sides of an outline (labels/x/y, its contours closed) filed by the
// bands of height they span, so that its stretches can be read at many
// heights without walking every side each time.
struct SideBands {
    const std::vector<int16_t>& l;
    const std::vector<float>& x;
    const std::vector<float>& y;
    double low = 0.0, band = 1.0;
    int bands = 0;
    // The sides (by first point) of band i, in order: side[first[i]] up to
    // side[first[i + 1]].
    std::vector<int> first, side;
    std::vector<std::pair<double, int>> cuts;
    // Read even-odd (a contouring, whose contours the finish turns by their
    // depth) in place of by winding (a letter).
    bool by_depth = false;

    // Into as many bands as the outline has points, at most `most`.
    SideBands(const std::vector<int16_t>& labels, const std::vector<float>& px,
              const std::vector<float>& py, std::size_t most = 4096)
        : l(labels), x(px), y(py)
    {
        const std::size_t n = std::min({l.size(), x.size(), y.size()});
        if (n < 2) return;
        const auto [ylo, yhi] = std::minmax_element(y.begin(), y.begin() + n);
        bands = static_cast<int>(std::max<std::size_t>(std::min(n, most), 1));
        low = *ylo;
        band = (static_cast<double>(*yhi) - low) / bands;
        if (!(band > 0.0)) band = 1.0;
        // Counted first, then filled band by band in the order of the sides;
        // the bands each side spans are read once, for both passes (kept
        // from one filing to the next for their room).
        static thread_local std::vector<int> spans;
        spans.resize(2 * n);
        first.assign(static_cast<std::size_t>(bands) + 1, 0);
        for (std::size_t k = 0; k + 1 < n; ++k) {
            if (l[k + 1] == 12) continue;
            const double a = y[k], b = y[k + 1];
            const int from = at(std::min(a, b)), to = at(std::max(a, b));
            spans[2 * k] = from;
            spans[2 * k + 1] = to;
            for (int i = from; i <= to; ++i) ++first[static_cast<std::size_t>(i) + 1];
        }
        for (int i = 0; i < bands; ++i)
            first[static_cast<std::size_t>(i) + 1] += first[static_cast<std::size_t>(i)];
        side.resize(static_cast<std::size_t>(first[static_cast<std::size_t>(bands)]));
        static thread_local std::vector<int> next;
        next.assign(first.begin(), first.end() - 1);
        for (std::size_t k = 0; k + 1 < n; ++k) {
            if (l[k + 1] == 12) continue;
            const int from = spans[2 * k], to = spans[2 * k + 1];
            for (int i = from; i <= to; ++i)
                side[static_cast<std::size_t>(next[static_cast<std::size_t>(i)]++)] =
                    static_cast<int>(k);
        }
    }
    // The band of height h: floor((h - low) / band) within 0 .. bands - 1
    // (truncated where it lies between).
    int at(double h) const
    {
        const double f = (h - low) / band;
        if (!(f >= 1.0)) return 0;
        if (f >= bands - 1) return bands - 1;
        return static_cast<int>(f);
    }
};

// The stretches where an outline winds along a line, from the cuts of its
// sides with the line (where, +1 up or -1 down; sorted here), in order, none
// meeting the next; where by_depth, the stretches inside an odd count of its
// contours (a contouring as the finish writes it: every contour turning by
// its depth, so that a contour inside another turning its way is a counter).
void stretches_of_cuts(std::vector<std::pair<double, int>>* cuts,
                       std::vector<std::pair<double, double>>* out, bool by_depth = false)
{
    out->clear();
    const std::size_t m = cuts->size();
    // Fewer than two cuts bound no stretch.
    if (m < 2) return;
    // Sorted as std::sort sorts them: a run of up to 16 cuts by its
    // insertion pass alone (the same steps, written here on the cuts in
    // place).
    std::pair<double, int>* const c = cuts->data();
    if (m == 2) {
        // Two cuts, the most common count (a side crossed once): the pass
        // takes the second before the first only where it is less.
        if (c[1] < c[0]) std::swap(c[0], c[1]);
    } else if (m > 16) {
        std::sort(c, c + m);
    } else {
        for (std::size_t i = 1; i < m; ++i) {
            const std::pair<double, int> v = c[i];
            std::size_t j = i;
            if (v < c[0]) {
                for (; j > 0; --j) c[j] = c[j - 1];
            } else {
                for (; v < c[j - 1]; --j) c[j] = c[j - 1];
            }
            c[j] = v;
        }
    }
    int winding = 0;
    for (std::size_t k = 0; k + 1 < m; ++k) {
        winding += by_depth ? 1 : c[k].second;
        if (by_depth ? winding % 2 == 0 : winding == 0) continue;
        if (!out->empty() && out->back().second >= c[k].first)
            out->back().second = c[k + 1].first;
        else
            out->emplace_back(c[k].first, c[k + 1].first);
    }
}

// The stretches across the height h where the contours of an outline read
// as polygons (read_as_arcs) wind (or lie inside an odd count of them, where
// the bands are read by depth), in order, none meeting the next.
void stretches_at(SideBands& s, double h, std::vector<std::pair<double, double>>* out)
{
    std::vector<std::pair<double, int>>& cuts = s.cuts;
    cuts.clear();
    out->clear();
    if (s.bands == 0) return;
    const int b = s.at(h);
    const int end = s.first[static_cast<std::size_t>(b) + 1];
    for (int j = s.first[static_cast<std::size_t>(b)]; j < end; ++j) {
        const int k = s.side[static_cast<std::size_t>(j)];
        const double ay = s.y[k], by = s.y[k + 1];
        if ((ay <= h) == (by <= h)) continue;
        const double at = s.x[k] + (static_cast<double>(s.x[k + 1]) - s.x[k]) * (h - ay) / (by - ay);
        cuts.emplace_back(at, by > ay ? 1 : -1);
    }
    stretches_of_cuts(&cuts, out, s.by_depth);
}

// Each side of an outline (labels/x/y, n points, its contours closed) put
// where it crosses the count finite heights hb, rising with b (each at most
// the next), as stretches_at tests it: put(b, at, up) for each height b the
// side crosses, where and which way (+1 up, -1 down), in the order of the
// sides; a side with a NaN end is handed to odd(k) instead. The side from ay
// to by passes that test at just the heights from the count of those below
// its lower end up to the count of those below its upper one (none where
// the ends lie level). below(v) counts the heights under v (-1 for NaN):
// from the count under the point before, moved by comparing with the
// heights themselves (a point lies near the one before).
template <typename Put, typename Odd>
void put_sides_at_rising_heights(const std::vector<int16_t>& l, const std::vector<float>& x,
                                 const std::vector<float>& y, std::size_t n, const double* hb,
                                 int count, Put put, Odd odd)
{
    if (n == 0) return;
    int before = 0;
    const auto below = [&](double v) {
        if (!(v == v)) return -1;
        int c = before;
        while (c > 0 && !(hb[c - 1] < v)) --c;
        while (c < count && hb[c] < v) ++c;
        before = c;
        return c;
    };
    int from_below = below(y[0]);
    for (std::size_t k = 0; k + 1 < n; ++k) {
        const int side_from = from_below, to_below = below(y[k + 1]);
        from_below = to_below;
        if (l[k + 1] == 12 || side_from == to_below) continue;
        if (side_from < 0 || to_below < 0) {
            odd(k);
            continue;
        }
        const double ay = y[k], by = y[k + 1];
        const double xk = x[k], run = static_cast<double>(x[k + 1]) - x[k], rise = by - ay;
        const int up = by > ay ? 1 : -1;
        const int first = std::min(side_from, to_below), end = std::max(side_from, to_below);
        for (int b = first; b < end; ++b) put(b, xk + run * (hb[b] - ay) / rise, up);
    }
}

// The stretches of an outline (labels/x/y, its contours closed) at the
// heights lo + (b + 0.5) * band, b < count, each as stretches_at reads it,
// into out[b]: each side put where it crosses, in one pass over the sides;
// cuts is scratch of count entries. by_depth as for stretches_of_cuts.
void stretches_at_heights(const std::vector<int16_t>& l, const std::vector<float>& x,
                          const std::vector<float>& y, double lo, double band, int count,
                          std::vector<std::pair<double, int>>* cuts,
                          std::vector<std::pair<double, double>>* out, bool by_depth = false)
{
    // The heights, each reckoned once (kept from call to call for their room).
    static thread_local std::vector<double> heights;
    heights.resize(static_cast<std::size_t>(std::max(count, 0)));
    for (int b = 0; b < count; ++b) {
        cuts[b].clear();
        heights[static_cast<std::size_t>(b)] = lo + (b + 0.5) * band;
    }
    const double* const hb = heights.data();
    const std::size_t n = std::min({l.size(), x.size(), y.size()});
    // Side k put where it crosses, read at the heights between its ends.
    const auto put_by_test = [&](std::size_t k) {
        const double ay = y[k], by = y[k + 1];
        // The heights between the side's ends, one more each way for the
        // rounding of the division; the test below is stretches_at's.
        const double from = (std::min(ay, by) - lo) / band - 0.5;
        const double to = (std::max(ay, by) - lo) / band - 0.5;
        if (!(to >= -1.0) || !(from <= count)) return;
        // floor(from) clamped to 0 and ceil(to) clamped to count - 1, by
        // truncation where the value lies between (from is no NaN, to at
        // least -1).
        const int first = from > 0.0 ? static_cast<int>(from) : 0;
        int last = count - 1;
        if (to < last) {
            const int t = static_cast<int>(to);
            last = t < to ? t + 1 : t;
        }
        const double xk = x[k], run = static_cast<double>(x[k + 1]) - x[k], rise = by - ay;
        const int up = by > ay ? 1 : -1;
        for (int b = first; b <= last; ++b) {
            const double h = hb[b];
            if ((ay <= h) == (by <= h)) continue;
            cuts[b].emplace_back(xk + run * (h - ay) / rise, up);
        }
    };
    // The heights rise with b (each step of their sum rounds the same way
    // up). A side with a NaN end is read by the test.
    if (!(count > 0 && std::isfinite(lo) && std::isfinite(band) && band >= 0.0)) {
        for (std::size_t k = 0; k + 1 < n; ++k)
            if (l[k + 1] != 12) put_by_test(k);
    } else {
        put_sides_at_rising_heights(
            l, x, y, n, hb, count,
            [&](int b, double at, int up) { cuts[b].emplace_back(at, up); }, put_by_test);
    }
    for (int b = 0; b < count; ++b) stretches_of_cuts(&cuts[b], &out[b], by_depth);
}

// The stretches of an outline (labels/x/y, its contours closed, every y
// finite) at the count finite heights hs, in any order, each as
// stretches_at reads it, into out[i]: each side put where it crosses, in one
// pass over the sides with the heights taken rising; cuts is scratch of
// count entries. Read by winding, as a letter.
void stretches_at_listed_heights(const std::vector<int16_t>& l, const std::vector<float>& x,
                                 const std::vector<float>& y, const double* hs, int count,
                                 std::vector<std::pair<double, int>>* cuts,
                                 std::vector<std::pair<double, double>>* out)
{
    // The heights rising, each with its place in hs (kept from call to call
    // for their room).
    static thread_local std::vector<std::pair<double, int>> order;
    static thread_local std::vector<double> rising;
    order.resize(static_cast<std::size_t>(std::max(count, 0)));
    rising.resize(order.size());
    for (int i = 0; i < count; ++i) {
        cuts[i].clear();
        order[static_cast<std::size_t>(i)] = {hs[i], i};
    }
    std::sort(order.begin(), order.end());
    for (std::size_t b = 0; b < order.size(); ++b) rising[b] = order[b].first;
    const std::size_t n = std::min({l.size(), x.size(), y.size()});
    put_sides_at_rising_heights(
        l, x, y, n, rising.data(), count,
        [&](int b, double at, int up) {
            cuts[order[static_cast<std::size_t>(b)].second].emplace_back(at, up);
        },
        [&](std::size_t k) {
            // (No side has a NaN end here; read by the test all the same.)
            const double ay = y[k], by = y[k + 1];
            for (int i = 0; i < count; ++i)
                if ((ay <= hs[i]) != (by <= hs[i]))
                    cuts[i].emplace_back(
                        x[k] + (static_cast<double>(x[k + 1]) - x[k]) * (hs[i] - ay) / (by - ay),
                        by > ay ? 1 : -1);
        });
    for (int i = 0; i < count; ++i) stretches_of_cuts(&cuts[i], &out[i]);
}

// The length of the stretches of a (in order, none meeting the next) that no
// stretch of b (in order of their starts) covers. Where trimmed, a's
// stretches are read as trimmed_stretches leaves them (in place: those
// wider than twice kThinMiss, each kThinMiss short at both ends).
template <bool trimmed = false>
double uncovered_length(const std::vector<std::pair<double, double>>& a,
                        const std::vector<std::pair<double, double>>& b)
{
    double missed = 0.0;
    std::size_t c = 0;
    const std::size_t nb = b.size();
    for (const auto& t : a) {
        if (trimmed && !(t.second - t.first > 2.0 * kThinMiss)) continue;
        const std::pair<double, double> s =
            trimmed ? std::pair<double, double>(t.first + kThinMiss, t.second - kThinMiss) : t;
        double from = s.first;
        while (c < nb && b[c].second <= from) ++c;
        for (std::size_t k = c; k < nb && b[k].first < s.second; ++k) {
            if (b[k].first > from) missed += b[k].first - from;
            from = std::max(from, b[k].second);
            if (from >= s.second) break;
        }
        if (from < s.second) missed += s.second - from;
    }
    return missed;
}

// Whether some part of a stretch of a (in order, none meeting the next) lies
// in none of the nb stretches of b (in order of their starts):
// uncovered_length(a, b) > 0 (a sum of lengths each above 0), told at the
// first such part.
bool uncovered_somewhere(const std::vector<std::pair<double, double>>& a,
                         const std::pair<double, double>* b, std::size_t nb)
{
    std::size_t c = 0;
    for (const auto& s : a) {
        double from = s.first;
        while (c < nb && b[c].second <= from) ++c;
        for (std::size_t k = c; k < nb && b[k].first < s.second; ++k) {
            if (b[k].first > from) return true;
            from = std::max(from, b[k].second);
            if (from >= s.second) break;
        }
        if (from < s.second) return true;
    }
    return false;
}

// The stretches of `at` wider than twice kThinMiss, each kThinMiss short at
// both ends, into *ink.
void trimmed_stretches(const std::vector<std::pair<double, double>>& at,
                       std::vector<std::pair<double, double>>* ink)
{
    ink->clear();
    for (const auto& s : at)
        if (s.second - s.first > 2.0 * kThinMiss)
            ink->emplace_back(s.first + kThinMiss, s.second - kThinMiss);
}

// How far (radians) a contour turns at the tip of a fold: straight back but
// for the fold's width at its base (a unit) over its length (from 6 units).
constexpr double kFoldTurn = 170.0 / 180.0 * 3.14159265358979;

// How wide (units) a stretch of a letter may be and still be a fold: a
// contour running straight back along itself (a stroke the recipe drew to
// nothing), which holds no ink.
constexpr double kFoldWidth = 0.01;

// The height of step k of 2 steps + 1 across the nib about h, from
// h - width (k = -steps) to h + width (k = steps).
inline double reach_height(double h, double width, int steps, int k)
{
    const double f = k / static_cast<double>(steps);
    return h + f * width;
}

// The reach of a letter at the height h grown across the nib by width each
// way, then by width all round (read at 2 steps + 1 heights across the nib,
// reach_height(h, width, steps, k) for k from -steps to steps), and round
// each mitred corner (x, y, how far it mitres), into *reach in order of their
// starts; read(k, height) gives the letter's stretches at the height of k,
// as stretches_at reads them. A fold of the letter (a stretch no wider than
// kFoldWidth) reaches nowhere: the offset grows it into a stroke of the
// pen's thickness that the letter does not hold (a sliver between sides
// crossing each other is no fold: see reach_at). Where given_h is set, the
// caller has the letter's stretches at h itself (at_h), and they are taken
// for that height.
template <bool given_h, typename Read>
void reach_about(double h, double width, int steps,
                 const std::vector<std::array<double, 3>>& corners,
                 std::vector<std::pair<double, double>>* reach,
                 const std::vector<std::pair<double, double>>* at_h, Read read)
{
    reach->clear();
    for (int k = -steps; k <= steps; ++k) {
        const double f = k / static_cast<double>(steps);
        const double side = width * (1.0 + std::sqrt(1.0 - f * f));
        // At k = 0 the height is h + 0 * width, h itself for a finite width.
        const bool own = given_h && k == 0 && std::isfinite(width);
        for (const auto& p : own ? *at_h : read(k, reach_height(h, width, steps, k)))
            if (p.second - p.first > kFoldWidth)
                reach->emplace_back(p.first - side, p.second + side);
    }
    for (const auto& c : corners) {
        const double dy = h - c[1];
        if (std::fabs(dy) < c[2]) {
            const double half = std::sqrt(c[2] * c[2] - dy * dy);
            reach->emplace_back(c[0] - half, c[0] + half);
        }
    }
    std::sort(reach->begin(), reach->end());
}

// Whether the stretch from a to b across the height h of an outline (as
// stretches_at reads it, no wider than a fold) lies between two of its sides
// that run across each other rather than along each other: sides sharing no
// point, one of which ends farther than kFoldWidth from the line of the other
// (a hairline stroke whose sides cross at a slant of a few thousandths of a
// degree, thinner than a fold for a hundred units about the crossing while it
// holds ink all along). A fold runs straight back along itself: its sides meet
// at its tip or lie along each other's lines.
bool sliver_between_crossing_sides(const SideBands& s, double h, double a, double b)
{
    if (s.bands == 0) return false;
    const int band = s.at(h);
    const int end = s.first[static_cast<std::size_t>(band) + 1];
    int left = -1, right = -1;
    for (int j = s.first[static_cast<std::size_t>(band)]; j < end; ++j) {
        const int k = s.side[static_cast<std::size_t>(j)];
        const double ay = s.y[k], by = s.y[k + 1];
        if ((ay <= h) == (by <= h)) continue;
        const double at = s.x[k] + (static_cast<double>(s.x[k + 1]) - s.x[k]) * (h - ay) / (by - ay);
        if (at == a && left < 0) left = k;
        if (at == b && right < 0 && k != left) right = k;
    }
    if (left < 0 || right < 0) return false;
    const auto px = [&](int k, int e) { return static_cast<double>(s.x[k + e]); };
    const auto py = [&](int k, int e) { return static_cast<double>(s.y[k + e]); };
    for (int e = 0; e < 2; ++e)
        for (int f = 0; f < 2; ++f)
            if (px(left, e) == px(right, f) && py(left, e) == py(right, f)) return false;
    // How far the ends of side k lie from the line of side o, the farther.
    const auto off_line = [&](int k, int o) {
        const double dx = px(o, 1) - px(o, 0), dy = py(o, 1) - py(o, 0);
        const double len = std::hypot(dx, dy);
        if (!(len > 0.0)) return 0.0;
        double most = 0.0;
        for (int e = 0; e < 2; ++e)
            most = std::max(most, std::fabs(dx * (py(k, e) - py(o, 0)) -
                                            dy * (px(k, e) - px(o, 0))) /
                                      len);
        return most;
    };
    return off_line(left, right) > kFoldWidth || off_line(right, left) > kFoldWidth;
}

// reach_about with the letter's stretches read from its sides in bands;
// part is scratch.
template <bool given_h = false>
void reach_at(SideBands& letter, double h, double width, int steps,
              const std::vector<std::array<double, 3>>& corners,
              std::vector<std::pair<double, double>>* reach,
              std::vector<std::pair<double, double>>* part,
              const std::vector<std::pair<double, double>>* at_h = nullptr)
{
    reach_about<given_h>(h, width, steps, corners, reach, at_h,
                         [&](int, double height) -> const std::vector<std::pair<double, double>>& {
                             stretches_at(letter, height, part);
                             // A sliver between sides crossing each other is
                             // ink, however thin: it reaches as a stretch
                             // twice a fold's width about its middle would.
                             for (auto& p : *part)
                                 if (!(p.second - p.first > kFoldWidth) &&
                                     sliver_between_crossing_sides(letter, height, p.first,
                                                                   p.second)) {
                                     const double mid = 0.5 * (p.first + p.second);
                                     p = {std::min(p.first, mid - kFoldWidth),
                                          std::max(p.second, mid + kFoldWidth)};
                                 }
                             return *part;
                         });
}

// The area of the contouring (read as arcs, turned so that the nib lies
// along x) beyond the letter (likewise) grown across the nib by width each
// way, then by width all round, and round each corner of the letter points
// (corners, turned) that turns by more than 45 degrees as far as the offset
// mitres it (width / cos of half its turn, at most 135 degrees): band by
// band between the heights of the contouring's points, as the oracle of the
// contouring measures it. The growth all round is read at nine heights.
double area_beyond_growth(const std::vector<int16_t>& letter_labels,
                          const std::vector<float>& letter_x, const std::vector<float>& letter_y,
                          const std::vector<std::array<double, 3>>& mitres,
                          const std::vector<int16_t>& grown_labels,
                          const std::vector<float>& grown_x, const std::vector<float>& grown_y,
                          double width)
{
    std::vector<double> heights(grown_y.begin(), grown_y.end());
    heights.insert(heights.end(), letter_y.begin(), letter_y.end());
    // About the tip of a fold of the letter (its contour turning straight
    // back), which reaches nowhere while the offset grows it into a stroke,
    // the bands are read every quarter width out to two widths.
    for (std::size_t k = 1; k + 1 < letter_labels.size(); ++k) {
        if (letter_labels[k] == 12 || letter_labels[k + 1] == 12) continue;
        const double ix = letter_x[k] - letter_x[k - 1], iy = letter_y[k] - letter_y[k - 1];
        const double ox = letter_x[k + 1] - letter_x[k], oy = letter_y[k + 1] - letter_y[k];
        const double li = std::hypot(ix, iy), lo = std::hypot(ox, oy);
        if (!(li > 0.0 && lo > 0.0) || (ix * ox + iy * oy) / (li * lo) > std::cos(kFoldTurn))
            continue;
        for (int q = -8; q <= 8; ++q) heights.push_back(letter_y[k] + 0.25 * q * width);
    }
    std::sort(heights.begin(), heights.end());
    heights.erase(std::unique(heights.begin(), heights.end()), heights.end());
    std::vector<std::pair<double, double>> grown, reach, part;
    SideBands grown_sides(grown_labels, grown_x, grown_y);
    grown_sides.by_depth = true;
    SideBands letter_sides(letter_labels, letter_x, letter_y);
    double beyond = 0.0;
    for (std::size_t b = 0; b + 1 < heights.size(); ++b) {
        const double lo = heights[b], hi = heights[b + 1], mid = 0.5 * (lo + hi);
        stretches_at(grown_sides, mid, &grown);
        if (grown.empty()) continue;
        reach_at(letter_sides, mid, width, 4, mitres, &reach, &part);
        // The length of each grown stretch that no reach covers.
        const double out = uncovered_length(grown, reach);
        beyond += out * (hi - lo);
    }
    return beyond;
}

// The heights at which the corners of a reading are read (reach_about): a
// corner mitres no farther than kMostMitre widths (1.01 / cos 67.5 degrees,
// some 2.64), and one at least that far from every one of the heights reaches
// none of them.
constexpr double kMostMitre = 2.7;
struct CornerHeights {
    const std::vector<double>& heights;
    double width;

    // Whether a corner at height cy may reach one of the heights (a NaN
    // height or width may).
    bool near(double cy) const
    {
        for (const double h : heights)
            if (!(std::fabs(h - cy) >= kMostMitre * width)) return true;
        return false;
    }
    // Whether a point at height cy lies out of reach below the lowest of the
    // heights or above the highest (they rise, and are not empty).
    bool beyond(double cy) const
    {
        const double reach = kMostMitre * width;
        return cy + reach <= heights.front() || cy - reach >= heights.back();
    }
};

// A corner whose sides' cosine lies above this (some 168.5 degrees) turns
// by less than kFoldTurn, however its turn is rounded: of a corner left out,
// the turn is taken only below it.
constexpr double kNoFoldCos = -0.98;

// The corners of an outline (labels, points turned) that turn by more than
// 45 degrees, as (x, y, how far the offset by width mitres them), read on
// the points as they are; *sharp tells whether one turns nearly straight
// back (by more than kFoldTurn: it may be a fold's tip). Where tips is
// given, the corners among them that turn so at the tip of a wedge, whose
// shorter side ends farther than kFoldWidth from the line of the longer one,
// go there too. Where only is given, the corners that reach none of its
// heights are left out (of *sharp they still tell; see kNoFoldCos).
std::vector<std::array<double, 3>> corners_as_drawn(int count, const int16_t* labels,
                                                    const float* x, const float* y, double width,
                                                    bool* sharp,
                                                    std::vector<std::array<double, 3>>* tips,
                                                    const CornerHeights* only = nullptr)
{
    std::vector<std::array<double, 3>> out;
    out.reserve(16); // a letter has some corners to a few dozen: grown once or twice
    *sharp = false;
    for (int i = 0; i < count;) {
        int j = i + 1;
        while (j < count && labels[j] != 12) ++j;
        // Points i .. j - 2, the last repeating the first at j - 1.
        const int n = j - 1 - i;
        for (int k = 0; n >= 3 && k < n; ++k) {
            const int p = i + (k + n - 1) % n, c = i + k, q = i + (k + 1) % n;
            // The offset mitres a curve point where its contour turns by
            // enough to be a cusp (kOffsetCuspCos) as a corner.
            const bool corner = labels[c] == 13 || (k == 0 && labels[j - 1] == 13);
            if (!corner && !(k > 0 && labels[c] == 14)) continue;
            // A curve point out of reach of every height is left out before
            // it is read as a cusp (which is never sharp, see below).
            if (!corner && only && only->beyond(y[c])) continue;
            const double ix = x[c] - x[p], iy = y[c] - y[p], ox = x[q] - x[c], oy = y[q] - y[c];
            if (!corner) {
                const double dot = ix * ox + iy * oy;
                const double lengths2 = (ix * ix + iy * iy) * (ox * ox + oy * oy);
                if (!(dot < 0.0 && dot * dot > kOffsetCuspCos * kOffsetCuspCos * lengths2 &&
                      dot * dot < kOffsetFoldCos * kOffsetFoldCos * lengths2))
                    continue;
            }
            // Of a corner left out only whether it turns sharply is read: a
            // cusp does not (it turns by less than 150 degrees), nor a corner
            // whose sides turn by a right angle or less.
            const bool left_out = only && !only->near(y[c]);
            if (left_out && (!corner || !(ix * ox + iy * oy < 0.0))) continue;
            const double li = std::hypot(ix, iy), lo = std::hypot(ox, oy);
            if (li == 0.0 || lo == 0.0) continue;
            const double cosine = (ix * ox + iy * oy) / (li * lo);
            if (left_out && cosine > kNoFoldCos) continue;
            const double turn = std::acos(std::max(-1.0, std::min(1.0, cosine)));
            *sharp = *sharp || turn > kFoldTurn;
            if (left_out) continue;
            if (turn > kQuarterTurn / 2.0)
                out.push_back({x[c], y[c],
                               1.01 * width / std::cos(std::min(turn, 1.5 * kQuarterTurn) / 2.0)});
            if (tips && turn > kFoldTurn &&
                std::fabs(ix * oy - iy * ox) / std::max(li, lo) > kFoldWidth)
                tips->push_back(out.back());
        }
        i = j;
    }
    return out;
}

// How many contours an outline of count points (labels) has.
int contour_count(int count, const int16_t* labels)
{
    int contours = 0;
    for (int i = 0; i < count; ++i)
        contours += i == 0 || labels[i] == 12;
    return contours;
}

// Adds to *out the corners as drawn (corners_as_drawn) of every contour of an
// outline (labels, points turned) that goes whole with its folds while it
// holds ink: wider on average than a fold (twice its area over its length
// above kFoldWidth). Such a contour is a needle, a stroke a unit wide or less
// along its length (a letter drawn at a hairline pen, each arm a sliver from
// the crossing to its end): its sides hold ink the offset grows into a
// stroke of the pen's thickness, and that stroke ends at both of its ends as
// the offset mitres the needle's corners there. Its stretches are ink to the
// reach, but without its corners the ends of the grown stroke lie beyond the
// growth all round read at a few heights (an arm's end grown by 700 units,
// read 18 units short).
void add_corners_of_needles(int count, const int16_t* labels, const float* x, const float* y,
                            double width, const CornerHeights* only,
                            std::vector<std::array<double, 3>>* out)
{
    std::vector<int16_t> one_labels;
    std::vector<float> one_x, one_y;
    for (int i = 0; i < count;) {
        int j = i + 1;
        while (j < count && labels[j] != 12) ++j;
        double area = 0.0, length = 0.0;
        for (int k = i; k + 1 < j; ++k) {
            area += static_cast<double>(x[k]) * y[k + 1] - static_cast<double>(x[k + 1]) * y[k];
            length += std::hypot(static_cast<double>(x[k + 1]) - x[k],
                                 static_cast<double>(y[k + 1]) - y[k]);
        }
        if (std::fabs(area) > kFoldWidth * length) {
            one_labels.assign(labels + i, labels + j);
            one_x.assign(x + i, x + j);
            one_y.assign(y + i, y + j);
            int m = j - i;
            tov::drop_contour_folds(m, one_labels.data(), one_x.data(), one_y.data(), 1.0f);
            if (m <= 0) {
                bool sharp = false;
                const std::vector<std::array<double, 3>> corners =
                    corners_as_drawn(j - i, labels + i, x + i, y + i, width, &sharp, nullptr,
                                     only);
                out->insert(out->end(), corners.begin(), corners.end());
            }
        }
        i = j;
    }
}

// The corners of an outline (labels, points turned) that turn by more than
// 45 degrees, as (x, y, how far the offset by width mitres them), its folds
// out first where a corner turns nearly straight back: the tip of a stroke
// drawn to nothing, and the corner where it leaves its contour, are no
// corners of the letter (see kFoldWidth). Where only is given, the corners
// that reach none of its heights are left out (see corners_as_drawn).
std::vector<std::array<double, 3>> mitred_corners(int count, const int16_t* labels,
                                                  const float* x, const float* y, double width,
                                                  const CornerHeights* only = nullptr)
{
    bool sharp = false;
    std::vector<std::array<double, 3>> tips;
    std::vector<std::array<double, 3>> out =
        corners_as_drawn(count, labels, x, y, width, &sharp, &tips, only);
    if (!sharp || count <= 0)
        return out;
    std::vector<int16_t> kept_labels(labels, labels + count);
    std::vector<float> kept_x(x, x + count), kept_y(y, y + count);
    int n = count;
    if (tov::drop_contour_folds(n, kept_labels.data(), kept_x.data(), kept_y.data(), 1.0f) == 0)
        return out;
    // The tip of a wedge thinner at its base than a fold may be (a stroke
    // drawn to a hairline, a unit wide where it leaves its contour) goes with
    // the folds, while its sides hold ink the offset grows into a stroke of
    // the pen's thickness: that stroke ends about the tip as the offset
    // mitres it, a sharp corner's reach. A fold running straight back along
    // itself has no such tip.
    out = corners_as_drawn(n, kept_labels.data(), kept_x.data(), kept_y.data(), width, &sharp,
                           nullptr, only);
    out.insert(out.end(), tips.begin(), tips.end());
    if (contour_count(n, kept_labels.data()) < contour_count(count, labels))
        add_corners_of_needles(count, labels, x, y, width, only, &out);
    return out;
}

// The area a contouring (grown_labels/x/y, read as arcs, turned) grows
// beyond the reach of the letter (letter_labels/x/y, read as arcs, turned;
// its own points turned in count, labels, x, y) round the corners its
// offset by width mitres (area_beyond_growth), read against allowed. The
// corners are read on the letter's contours (mitred_corners), their folds
// out: a fold holds no ink, and the region the letter winds does not turn
// where the contour does there. Contours that cross themselves or each
// other can run back along one another elsewhere too, and the region then
// turns where no contour does: a stem's side drawn up from the foot of a
// slanted stroke and later down over itself past that foot holds no ink
// there, and where the stroke meets the side running on down the region
// turns by 127 degrees while the contour turns by 53 (an f of a seeded
// sweep), the offset of the region mitring that corner twice as far out.
// Where the contouring grows beyond allowed and the letter's contours
// cross, it is read once more round the corners of the region they wind as
// well (those of their union, unite_letter_contours).
double area_beyond_reach(const std::vector<int16_t>& letter_labels,
                         const std::vector<float>& letter_x, const std::vector<float>& letter_y,
                         int count, const int16_t* labels, const float* x, const float* y,
                         const std::vector<int16_t>& grown_labels,
                         const std::vector<float>& grown_x, const std::vector<float>& grown_y,
                         double width, double allowed)
{
    std::vector<std::array<double, 3>> corners = mitred_corners(count, labels, x, y, width);
    const double beyond = area_beyond_growth(letter_labels, letter_x, letter_y, corners,
                                             grown_labels, grown_x, grown_y, width);
    constexpr int kRegionRoom = 10000;
    if (!(beyond > allowed) || count <= 0 || count > kRegionRoom ||
        !tov::outline_contours_cross(count, labels, x, y))
        return beyond;
    std::vector<int16_t> ul(labels, labels + count);
    std::vector<float> ux(x, x + count), uy(y, y + count);
    ul.resize(kRegionRoom);
    ux.resize(kRegionRoom);
    uy.resize(kRegionRoom);
    int um = count;
    if (!unite_letter_contours(&um, ul.data(), ux.data(), uy.data(), kRegionRoom))
        return beyond;
    bool sharp = false;
    const std::vector<std::array<double, 3>> region =
        corners_as_drawn(um, ul.data(), ux.data(), uy.data(), width, &sharp, nullptr);
    if (region.empty())
        return beyond;
    corners.insert(corners.end(), region.begin(), region.end());
    return area_beyond_growth(letter_labels, letter_x, letter_y, corners, grown_labels, grown_x,
                              grown_y, width);
}

// Whether a contouring (al/ax/ay, read as arcs, turned) grows beyond the
// reach of the letter (n points, turned, its nonzero area letter_area) by
// more than the share kLoopsBeyondShare of that area: a side bulging where
// the offset reads a curve away from the letter's. true also where the
// letter does not read as arcs.
bool beyond_reach(int n, const int16_t* letter_labels, const float* letter_x,
                  const float* letter_y, double letter_area, const std::vector<int16_t>& al,
                  const std::vector<float>& ax, const std::vector<float>& ay, float width)
{
    std::vector<int16_t> tl;
    std::vector<float> tx, ty;
    const double allowed = kLoopsBeyondShare * letter_area;
    return !read_as_arcs(n, letter_labels, letter_x, letter_y, &tl, &tx, &ty) ||
           area_beyond_reach(tl, tx, ty, n, letter_labels, letter_x, letter_y, al, ax, ay, width,
                             allowed) > allowed;
}

// The letter (labels/x/y, *count points, as it came) contoured from the
// loops of the region its contours wind (nonzero winding), their folds out
// first: where a contour crosses itself, the offset of each contour keeps
// only its widest piece, and the union of the letter may fail on contours
// that run back along themselves. true with the contouring (still turned) in
// the arrays where it is sound: the loops within the letter's reach, no
// contour crossing, every point of the letter held and no more ink than
// growing the letter can give (a counter filled); false, the arrays in any
// state, else. A point within touch of another side of its contour touches it
// there, and the contour is cut there too.
bool contour_letter_loops(int* count, int16_t* labels, float* x, float* y, int capacity,
                          float* const work[9], int16_t* khead, float turn, float width,
                          float touch = 0.02f)
{
    int m = *count;
    tov::drop_contour_folds(m, labels, x, y, 1.0f);
    if (m <= 0)
        return false;
    // The letter as the engine reads its arcs, in its own frame and turned.
    std::vector<int16_t> letter_labels;
    std::vector<float> letter_x, letter_y;
    if (!read_as_arcs(m, labels, x, y, &letter_labels, &letter_x, &letter_y))
        return false;
    std::vector<float> hx(x, x + m), hy(y, y + m);
    const std::vector<int16_t> hl(labels, labels + m);
    rotate_points(m, hx.data(), hy.data(), 0.0f, 0.0f, turn);
    const int held = m;
    bool cut = false;
    if (tov::untangle_outline(std::min(capacity / 2, 10000), m, labels, x, y, cut, touch) != 0 ||
        !cut)
        return false;
    // The cuts lie on the contours: a loop point far outside the letter's
    // box (a crossing of two curves nearly along each other, put far off)
    // is no loop of it.
    const auto [xlo, xhi] = std::minmax_element(hx.begin(), hx.end());
    const auto [ylo, yhi] = std::minmax_element(hy.begin(), hy.end());
    const double bulge = kCurveBulge * std::hypot(*xhi - *xlo, *yhi - *ylo);
    std::vector<float> lx(x, x + m), ly(y, y + m);
    rotate_points(m, lx.data(), ly.data(), 0.0f, 0.0f, turn);
    for (int k = 0; k < m; ++k)
        if (!(lx[k] >= *xlo - bulge && lx[k] <= *xhi + bulge && ly[k] >= *ylo - bulge &&
              ly[k] <= *yhi + bulge))
            return false;
    bool lobes = false;
    if (!set_apart_inside_out_lobes(&m, labels, x, y, std::min(capacity / 2, 10000),
                                    letter_labels, letter_x, letter_y, &lobes))
        return false;
    keep_counters_after_outer_contours(m, labels, x, y, true);
    lx.assign(x, x + m);
    ly.assign(y, y + m);
    rotate_points(m, lx.data(), ly.data(), 0.0f, 0.0f, turn);
    // The region the letter winds and the contouring's, read through the
    // arcs of their curves: chords, put through other points in the
    // contouring, can differ by more than the growth where a curve runs long
    // between its points; and the loops may overlap or turn each their own
    // way (a contour the cutting left whole keeps its sense).
    double loops_area = 0.0;
    if (!area_as_arcs(held, hl.data(), hx.data(), hy.data(), &loops_area))
        return false;
    const double most = loops_area + growth_bound(m, labels, ly.data(), width) +
                        0.01 * std::fabs(loops_area);
    if (contour_turned(&m, labels, x, y, capacity, work, khead, turn) != 0)
        return false;
    // The finish of the offset (flat points out) can leave a contour
    // crossing itself by a hair where a stem's slit meets a bowl's tip: it is
    // cut into the loops of the region it winds the way it turns, as the
    // merge of the offsets settles the crossings it leaves.
    if (tov::some_contour_crosses_itself(m, labels, x, y)) {
        bool settled = false;
        if (tov::untangle_outline_along_turn(std::min(capacity, 10000), m, labels, x, y,
                                             settled, 0.5f) != 0)
            return false;
    }
    // Every point of the letter inside the contouring as the engine reads
    // its curves (their chords may pass a point the arcs hold).
    std::vector<int16_t> al;
    std::vector<float> ax, ay;
    const double slack = kLoopsLostShare * width + kLostInk;
    double grown_area = 0.0;
    if (tov::outline_contours_cross(m, labels, x, y) ||
        !read_as_arcs(m, labels, x, y, &al, &ax, &ay) ||
        !holds_points(held, hx.data(), hy.data(), static_cast<int>(al.size()), al.data(),
                      ax.data(), ay.data(), slack) ||
        !area_as_arcs(m, labels, x, y, &grown_area) || !(grown_area <= most))
        return false;
    // Nothing grown beyond the letter's reach (a side bulging where the
    // offset reads a curve away from the letter's).
    if (beyond_reach(held, hl.data(), hx.data(), hy.data(), loops_area, al, ax, ay, width))
        return false;
    *count = m;
    return true;
}

// The stretches that lie in both a and b (each in order, none meeting the
// next), in order.
std::vector<std::pair<double, double>> common_stretches(
    const std::vector<std::pair<double, double>>& a, const std::vector<std::pair<double, double>>& b)
{
    std::vector<std::pair<double, double>> out;
    for (std::size_t i = 0, j = 0; i < a.size() && j < b.size();) {
        const double from = std::max(a[i].first, b[j].first);
        const double to = std::min(a[i].second, b[j].second);
        if (from < to) out.emplace_back(from, to);
        if (a[i].second < b[j].second) ++i;
        else ++j;
    }
    return out;
}

// The area of the region an outline winds (letter, read as arcs), shrunk by
// kThinMiss all round, that the region a contouring winds (grown, likewise)
// leaves out: band by band between the heights of their points (and of the
// letter's points kThinMiss above and below), the stretches of the letter
// that no stretch of the contouring covers. The letter is shrunk at each
// height to the stretches it holds there and kThinMiss above and below, each
// kThinMiss short at both ends: a part left out thinner than twice that
// along an edge of the letter is none at whole units.
double area_left_out(const std::vector<int16_t>& letter_labels,
                     const std::vector<float>& letter_x, const std::vector<float>& letter_y,
                     const std::vector<int16_t>& grown_labels, const std::vector<float>& grown_x,
                     const std::vector<float>& grown_y)
{
    std::vector<double> heights(grown_y.begin(), grown_y.end());
    for (const float h : letter_y) {
        heights.push_back(h);
        heights.push_back(h - kThinMiss);
        heights.push_back(h + kThinMiss);
    }
    std::sort(heights.begin(), heights.end());
    heights.erase(std::unique(heights.begin(), heights.end()), heights.end());
    std::vector<std::pair<double, double>> at, below, above, cover, ink;
    SideBands grown_sides(grown_labels, grown_x, grown_y);
    grown_sides.by_depth = true;
    SideBands letter_sides(letter_labels, letter_x, letter_y);
    double out = 0.0;
    for (std::size_t b = 0; b + 1 < heights.size(); ++b) {
        const double lo = heights[b], hi = heights[b + 1], mid = 0.5 * (lo + hi);
        stretches_at(letter_sides, mid, &at);
        trimmed_stretches(at, &ink);
        if (ink.empty()) continue;
        stretches_at(letter_sides, mid - kThinMiss, &below);
        stretches_at(letter_sides, mid + kThinMiss, &above);
        ink = common_stretches(common_stretches(ink, below), above);
        if (ink.empty()) continue;
        stretches_at(grown_sides, mid, &cover);
        const double missed = uncovered_length(ink, cover);
        out += missed * (hi - lo);
    }
    return out;
}

// A letter as it came (turned) and a contouring of it (turned), each read
// through its arcs (read_as_arcs), with the letter's own points turned (for
// the corners its offset mitres, mitred_corners): what the reach and ink
// checks of a contouring read.
struct ContouringReading {
    std::vector<int16_t> letter_labels, grown_labels;
    std::vector<float> letter_x, letter_y, grown_x, grown_y;
    std::vector<float> turned_x, turned_y;
    const int16_t* labels = nullptr; // the letter's, as it came
};

// The corners of the letter of a reading that its offset by width mitres
// (those that reach one of only's heights, where given).
std::vector<std::array<double, 3>> reading_corners(const ContouringReading& r, double width,
                                                   const CornerHeights* only = nullptr)
{
    return mitred_corners(static_cast<int>(r.turned_x.size()), r.labels, r.turned_x.data(),
                          r.turned_y.data(), width, only);
}

// How near (units) the quick reading of a contouring and its letter follows
// their arcs (see may_leave_reach).
constexpr double kGateWithin = 1.0;

// The reading of a contouring (labels/x/y, m points, turned) of the letter
// as it came (n0 points, in its own frame) into *r: its arcs followed to
// within kArcWithin, or halved to within kGateWithin where quick; false
// where either outline does not read as arcs.
bool read_contouring(int n0, const int16_t* letter_labels, const float* letter_x,
                     const float* letter_y, int m, const int16_t* labels, const float* x,
                     const float* y, float turn, bool quick, ContouringReading* r)
{
    std::vector<float>& hx = r->turned_x;
    std::vector<float>& hy = r->turned_y;
    hx.assign(letter_x, letter_x + n0);
    hy.assign(letter_y, letter_y + n0);
    rotate_points(n0, hx.data(), hy.data(), 0.0f, 0.0f, turn);
    r->labels = letter_labels;
    const double within = quick ? kGateWithin : kArcWithin;
    return read_as_arcs(m, labels, x, y, &r->grown_labels, &r->grown_x, &r->grown_y, within,
                        quick) &&
           read_as_arcs(n0, letter_labels, hx.data(), hy.data(), &r->letter_labels,
                        &r->letter_x, &r->letter_y, within, quick);
}

// Whether a contouring (labels/x/y, m points, turned) grows beyond the reach
// of the letter as it came (n0 points, in its own frame) by more than the
// share a contouring from the loops may (beyond_reach), or leaves out more
// of the region the letter winds, shrunk by kThinMiss (area_left_out), than
// that share of the letter's area: a counter that took ink with it (a stroke
// inked twice where the counter crosses it still winds). The contouring is
// read by the depth of its contours, as the finish writes it: a contour
// inside another that turns its way (a shut counter drawn inside out, ink by
// the letter's winding, that the offset kept as a counter) is a counter.
// true also where either outline does not read as arcs.
bool leaves_reach_or_ink_afresh(int n0, const int16_t* letter_labels, const float* letter_x,
                                const float* letter_y, int m, const int16_t* labels,
                                const float* x, const float* y, float turn, float width)
{
    ContouringReading r;
    if (!read_contouring(n0, letter_labels, letter_x, letter_y, m, labels, x, y, turn, false,
                         &r))
        return true;
    const double allowed =
        kLoopsBeyondShare * std::fabs(reading_area(r.letter_labels, r.letter_x, r.letter_y));
    return area_beyond_reach(r.letter_labels, r.letter_x, r.letter_y,
                             static_cast<int>(r.turned_x.size()), r.labels, r.turned_x.data(),
                             r.turned_y.data(), r.grown_labels, r.grown_x, r.grown_y, width,
                             allowed) > allowed ||
           area_left_out(r.letter_labels, r.letter_x, r.letter_y, r.grown_labels, r.grown_x,
                         r.grown_y) > allowed;
}

// The answers of leaves_reach_or_ink while one letter is contoured, by their
// input. The roads contour the same outline again and again (a union that
// comes out as another road's, every road once more with the offset's miters
// unfolded) and hold each contouring to the letter's reach and ink; the check
// gives one answer for one input, so each is read once per letter. Cleared as
// each letter's contouring starts.
struct ReachChecks {
    struct Entry {
        std::vector<int16_t> letter_labels, labels;
        std::vector<float> letter_x, letter_y, x, y;
        float turn = 0.0f, width = 0.0f;
        bool leaves = false;
    };
    static constexpr std::size_t kMost = 64; // a letter reads some dozens
    std::vector<Entry> entries;

    void clear() { entries.clear(); }

    const Entry* find(int n0, const int16_t* ll, const float* lx, const float* ly, int m,
                      const int16_t* l, const float* x, const float* y, float turn,
                      float width) const
    {
        const auto n = static_cast<std::size_t>(n0), k = static_cast<std::size_t>(m);
        for (const Entry& e : entries)
            if (std::memcmp(&e.turn, &turn, sizeof turn) == 0 &&
                std::memcmp(&e.width, &width, sizeof width) == 0 &&
                same_outline(k, l, x, y, e.labels, e.x, e.y) &&
                same_outline(n, ll, lx, ly, e.letter_labels, e.letter_x, e.letter_y))
                return &e;
        return nullptr;
    }
};

ReachChecks& reach_checks()
{
    thread_local ReachChecks checks;
    return checks;
}

// leaves_reach_or_ink_afresh, read once per input while a letter is
// contoured (see ReachChecks).
bool leaves_reach_or_ink(int n0, const int16_t* letter_labels, const float* letter_x,
                         const float* letter_y, int m, const int16_t* labels, const float* x,
                         const float* y, float turn, float width)
{
    if (n0 < 0 || m < 0)
        return leaves_reach_or_ink_afresh(n0, letter_labels, letter_x, letter_y, m, labels, x,
                                          y, turn, width);
    ReachChecks& checks = reach_checks();
    if (const ReachChecks::Entry* e = checks.find(n0, letter_labels, letter_x, letter_y, m,
                                                  labels, x, y, turn, width))
        return e->leaves;
    const bool leaves = leaves_reach_or_ink_afresh(n0, letter_labels, letter_x, letter_y, m,
                                                   labels, x, y, turn, width);
    if (checks.entries.size() < ReachChecks::kMost) {
        ReachChecks::Entry e;
        e.letter_labels.assign(letter_labels, letter_labels + n0);
        e.letter_x.assign(letter_x, letter_x + n0);
        e.letter_y.assign(letter_y, letter_y + n0);
        e.labels.assign(labels, labels + m);
        e.x.assign(x, x + m);
        e.y.assign(y, y + m);
        e.turn = turn;
        e.width = width;
        e.leaves = leaves;
        checks.entries.push_back(std::move(e));
    }
    return leaves;
}

// Whether a contouring (its reading r) may fail leaves_reach_or_ink, read
// cheaply: both outlines read at kGateHeights heights evenly over both (the
// letter's reach read at five heights about each), their arcs halved to
// within kGateWithin, against kGateShare of the share those checks allow. A
// letter losing ink or growing beyond its reach by that share does so over
// several of those heights. The arcs are read, not the chords through the
// points: a curve run long between its points bulges far from its chord,
// and a contouring short of such a bulge of the letter, or bulging past the
// reach, can lose or grow several times the share with its chords well
// within it. A loss in a strip thinner than the heights lie apart is read at
// one height or none: at an eighth of the share, the thinnest such loss of a
// wide sweep of the sliders (a strip 70 units high along the foot of a g,
// the heights some 130 apart, losing just the share) reads twice the bound.
constexpr int kGateHeights = 48;
constexpr double kGateShare = 0.125;
bool may_leave_reach(const ContouringReading& r, float width)
{
    if (r.letter_y.size() < 2 || r.grown_y.size() < 2) return true;
    const auto [glo, ghi] = std::minmax_element(r.grown_y.begin(), r.grown_y.end());
    const auto [llo, lhi] = std::minmax_element(r.letter_y.begin(), r.letter_y.end());
    const double lo = std::min(*glo, *llo), hi = std::max(*ghi, *lhi);
    const double band = (hi - lo) / kGateHeights;
    // Kept from letter to letter for their room.
    static std::vector<std::pair<double, int>> cuts[kGateHeights];
    static std::vector<std::pair<double, double>> letter_at[kGateHeights],
        grown_at[kGateHeights];
    stretches_at_heights(r.letter_labels, r.letter_x, r.letter_y, lo, band, kGateHeights, cuts,
                         letter_at);
    stretches_at_heights(r.grown_labels, r.grown_x, r.grown_y, lo, band, kGateHeights, cuts,
                         grown_at, true);
    static std::vector<std::pair<double, double>> reach, part; // kept for their room
    static std::vector<std::pair<double, double>> grown_room;  // likewise
    // The bands about whose heights the reach is read, in order.
    static std::vector<int> about;
    about.clear();
    double area = 0.0, out = 0.0, beyond = 0.0;
    for (int b = 0; b < kGateHeights; ++b) {
        const std::vector<std::pair<double, double>>& at = letter_at[b];
        const std::vector<std::pair<double, double>>& cover = grown_at[b];
        for (const auto& s : at) area += s.second - s.first;
        out += uncovered_length<true>(at, cover);
        // The letter's stretches at h grown by twice the width lie within
        // its reach: where they cover the contouring, the reach about h is
        // not read. Its folds reach nowhere (see reach_about).
        // (Written into room kept from band to band: only the first wide
        // ones are read.)
        if (grown_room.size() < at.size()) grown_room.resize(at.size());
        std::size_t wide = 0;
        for (const auto& s : at)
            if (s.second - s.first > kFoldWidth)
                grown_room[wide++] = {s.first - 2.0 * width, s.second + 2.0 * width};
        if (uncovered_somewhere(cover, grown_room.data(), wide)) about.push_back(b);
    }
    if (!about.empty()) {
        // The heights of those bands, rising. The corners are read only about
        // them (the reach about each takes those that reach it).
        static std::vector<double> about_heights; // kept for its room
        about_heights.clear();
        for (const int b : about) about_heights.push_back(lo + (b + 0.5) * band); // rising
        const CornerHeights only{about_heights, width};
        const std::vector<std::array<double, 3>> corners = reading_corners(r, width, &only);
        // The letter's stretches at the heights about each of those, but
        // h itself, read in one pass over its sides where the width, every
        // height and the height of every point of the letter are finite
        // (kAboutSteps each way); else from its sides in bands.
        constexpr int kAboutSteps = 2, kAbout = 2 * kAboutSteps;
        static std::vector<double> heights;
        static std::vector<std::vector<std::pair<double, int>>> about_cuts;
        static std::vector<std::vector<std::pair<double, double>>> about_at;
        const std::size_t count = kAbout * about.size();
        heights.resize(count);
        if (about_at.size() < count) {
            about_cuts.resize(count);
            about_at.resize(count);
        }
        bool finite = std::isfinite(width) &&
                      std::all_of(r.letter_y.begin(), r.letter_y.end(),
                                  [](float v) { return std::isfinite(v); });
        for (std::size_t i = 0; i < about.size(); ++i) {
            const double h = about_heights[i];
            for (int k = -kAboutSteps, j = 0; k <= kAboutSteps; ++k) {
                if (k == 0) continue;
                const double at = reach_height(h, width, kAboutSteps, k);
                finite = finite && std::isfinite(at);
                heights[kAbout * i + static_cast<std::size_t>(j++)] = at;
            }
        }
        std::optional<SideBands> letter;
        if (finite)
            stretches_at_listed_heights(r.letter_labels, r.letter_x, r.letter_y, heights.data(),
                                        static_cast<int>(count), about_cuts.data(),
                                        about_at.data());
        else
            letter.emplace(r.letter_labels, r.letter_x, r.letter_y, kGateHeights);
        for (std::size_t i = 0; i < about.size(); ++i) {
            const int b = about[i];
            const double h = about_heights[i];
            const auto read = [&](int k,
                                  double height) -> const std::vector<std::pair<double, double>>& {
                if (!finite) {
                    stretches_at(*letter, height, &part);
                    return part;
                }
                return about_at[kAbout * i + static_cast<std::size_t>(k < 0 ? k + kAboutSteps
                                                                            : k + kAboutSteps - 1)];
            };
            reach_about<true>(h, width, kAboutSteps, corners, &reach, &letter_at[b], read);
            beyond += uncovered_length(grown_at[b], reach);
        }
    }
    const double allowed = kGateShare * kLoopsBeyondShare * area;
    return !(out <= allowed) || !(beyond <= allowed);
}

// The contours of a contouring (labels/x/y, *count points, turned) that turn
// against its largest one and lie wholly where the letter (its outline read
// as arcs, turned) winds: growing the letter only adds ink, so no hole of the
// grown region lies in the letter's ink. The offset of a short jog in a side
// by a pen far wider than the letter's parts there lands deep in the ink, and
// the loops its offset sides close with their neighbours' can read as such a
// hole. Where partly is set, the holes that lie in the ink only in part go
// too: the offset of a curve nearly along the nib by a pen far wider than
// the letter (its sides moving by the root of their slope, far for a little
// of it) can close a loop across the letter's edge, a hole partly in its
// ink and partly in the growth beyond. Where thin is given, a contour other
// than the largest thinner than that on average (twice its area over its
// length) that lies in the ink in part goes too, whichever way it turns.
// Where reach is given, a point within reach of the ink across the nib
// (along x: the contouring is turned so) counts as one in the ink, and a
// contour other than the largest is read whichever way it turns: each
// contour of the grown region has points the whole width off the ink across
// the nib (its ends across the nib, at the least), so a contour no point of
// which lies that far out is none of its contours (turning as a hole it
// would cut the grown ink, and turning as the ink inside the largest, read
// by its depth as the finish writes it, it would too). They are taken out;
// false where there is none.
bool drop_holes_in_the_ink(int* count, int16_t* labels, float* x, float* y,
                           const std::vector<int16_t>& letter_labels,
                           const std::vector<float>& letter_x, const std::vector<float>& letter_y,
                           bool partly = false, double thin = 0.0, double reach = 0.0)
{
    std::vector<std::pair<int, int>> cs; // first point, one past the last
    std::vector<double> area;
    for (int i = 0; i < *count;) {
        int j = i + 1;
        while (j < *count && labels[j] != 12) ++j;
        cs.emplace_back(i, j);
        area.push_back(twice_area(i, j, x, y));
        i = j;
    }
    std::size_t largest = 0;
    for (std::size_t c = 0; c < cs.size(); ++c)
        if (std::fabs(area[c]) > std::fabs(area[largest])) largest = c;
    if (cs.size() < 2 || area[largest] == 0.0)
        return false;
    const auto in_ink = [&](double px, double py) {
        return winding_at(letter_labels, letter_x, letter_y, px, py) != 0;
    };
    // The letter's stretches across the nib, filed once where first asked.
    std::optional<SideBands> bands;
    std::vector<std::pair<double, double>> at;
    const auto within_reach = [&](double px, double py) {
        if (!(reach > 0.0)) return false;
        if (!bands) bands.emplace(letter_labels, letter_x, letter_y);
        stretches_at(*bands, py, &at);
        return std::any_of(at.begin(), at.end(), [&](const std::pair<double, double>& t) {
            return px >= t.first - reach && px <= t.second + reach;
        });
    };
    std::vector<bool> drop(cs.size(), false);
    bool any = false;
    for (std::size_t c = 0; c < cs.size(); ++c) {
        // A thin contour is read whichever way it turns: twisted where its
        // sides cross, its lobes wind both ways and its whole turn says
        // nothing of them.
        bool is_thin = false;
        if (thin > 0.0 && c != largest) {
            double length = 0.0;
            for (int k = cs[c].first; k + 1 < cs[c].second; ++k)
                length += std::hypot(x[k + 1] - x[k], y[k + 1] - y[k]);
            is_thin = std::fabs(area[c]) < thin * length;
        }
        const bool either_turn = is_thin || (reach > 0.0 && c != largest);
        if (!either_turn && ((area[c] > 0.0) == (area[largest] > 0.0) || area[c] == 0.0))
            continue;
        // Where partly, a hole goes where some point of it lies in the ink
        // and every other lies outside every contour of the letter, where
        // only the growth reaches: one reaching into a counter of the letter
        // may hold the counter the growth leaves open, and stays.
        bool inside = true, touches = false;
        for (int k = cs[c].first; inside && k + 1 < cs[c].second; ++k)
            for (int q = 0; inside && q < 4; ++q) {
                const double t = q / 4.0;
                const double px = x[k] + t * (x[k + 1] - x[k]), py = y[k] + t * (y[k + 1] - y[k]);
                if (in_ink(px, py))
                    touches = true;
                else
                    inside = (partly && !in_some_contour(letter_labels, letter_x, letter_y, px,
                                                         py)) ||
                             within_reach(px, py);
            }
        if (is_thin) {
            inside = true;
            for (int k = cs[c].first; !touches && k + 1 < cs[c].second; ++k)
                for (int q = 0; !touches && q < 4; ++q) {
                    const double t = q / 4.0;
                    touches = in_ink(x[k] + t * (x[k + 1] - x[k]), y[k] + t * (y[k + 1] - y[k]));
                }
        }
        drop[c] = inside && touches;
        any = any || drop[c];
    }
    if (!any)
        return false;
    int n = 0;
    for (std::size_t c = 0; c < cs.size(); ++c) {
        if (drop[c]) continue;
        for (int k = cs[c].first; k < cs[c].second; ++k, ++n) {
            labels[n] = labels[k];
            x[n] = x[k];
            y[n] = y[k];
        }
    }
    *count = n;
    return true;
}

// Whether some contour of the outline, read alone, has two sides that come
// near enough to cross as the engine reads them (tov::outline_may_cross):
// where none has, no contour crosses itself.
bool some_contour_may_cross_itself(int count, const int16_t* labels, const float* x,
                                   const float* y)
{
    for (int i = 0; i < count;) {
        int j = i + 1;
        while (j < count && labels[j] != 12) ++j;
        if (tov::outline_may_cross(j - i, labels + i, x + i, y + i)) return true;
        i = j;
    }
    return false;
}

// How much of the reach and ink of the letter as it came (n0 points, in its
// own frame) a contouring (m points, turned) misses: the area it grows
// beyond the letter's reach and the area of the letter, shrunk by
// kThinMiss, it leaves out, together (what leaves_reach_or_ink holds to a
// share of the letter). Infinite where either outline does not read as
// arcs.
double reach_and_ink_missed(int n0, const int16_t* letter_labels, const float* letter_x,
                            const float* letter_y, int m, const int16_t* labels, const float* x,
                            const float* y, float turn, float width)
{
    ContouringReading r;
    if (!read_contouring(n0, letter_labels, letter_x, letter_y, m, labels, x, y, turn, false,
                         &r))
        return HUGE_VAL;
    return area_beyond_growth(r.letter_labels, r.letter_x, r.letter_y, reading_corners(r, width),
                              r.grown_labels, r.grown_x, r.grown_y, width) +
           area_left_out(r.letter_labels, r.letter_x, r.letter_y, r.grown_labels, r.grown_x,
                         r.grown_y);
}

// Whether a contouring (labels/x/y, m points, turned) of the letter as it
// came (n0 points, in its own frame) falls short of the growth somewhere
// along the letter's edge. The offset moves each side of the letter across
// the nib (along x, turned) by the width times the root of its tangent's
// share across the nib, away from the ink of a contour turning the way its
// depth says; a lobe drawn inside out has its sides moved into its own ink
// instead, and where it is thinner than the growth it goes, its part of the
// letter's edge left with no growth at all. Each point of the letter's edge
// (the middle of each side of its reading as arcs, where the letter winds on
// one side of it alone along x) moved away from its ink by that much must
// lie inside the contouring or within kLoopsLostShare of the width and
// kLostInk of its edge. true also where either outline does not read as
// arcs.
bool grows_short(int n0, const int16_t* letter_labels, const float* letter_x,
                 const float* letter_y, int m, const int16_t* labels, const float* x,
                 const float* y, float turn, float width)
{
    static ContouringReading r; // kept for its room, as the work arrays
    if (!read_contouring(n0, letter_labels, letter_x, letter_y, m, labels, x, y, turn, true,
                         &r))
        return true;
    const double slack = kLoopsLostShare * width + kLostInk;
    const std::vector<int16_t>& l = r.letter_labels;
    const std::vector<float>& lx = r.letter_x;
    const std::vector<float>& ly = r.letter_y;
    static std::vector<float> px, py;
    px.clear();
    py.clear();
    for (std::size_t k = 0; k + 1 < l.size(); ++k) {
        if (l[k + 1] == 12) continue;
        const double dx = static_cast<double>(lx[k + 1]) - lx[k];
        const double dy = static_cast<double>(ly[k + 1]) - ly[k];
        const double len = std::hypot(dx, dy);
        if (!(len > 0.0)) continue;
        const double move = width * std::sqrt(std::fabs(dy) / len);
        // A side the offset moves by no more than the slack cannot fall
        // short by more.
        if (!(move > slack)) continue;
        const double mx = 0.5 * (static_cast<double>(lx[k]) + lx[k + 1]);
        const double my = 0.5 * (static_cast<double>(ly[k]) + ly[k + 1]);
        const double e = std::min(0.05, 0.25 * std::fabs(dy));
        const bool left = winding_at(l, lx, ly, mx - e, my) != 0;
        const bool right = winding_at(l, lx, ly, mx + e, my) != 0;
        if (left == right) continue; // within the ink, or a fold
        px.push_back(static_cast<float>(left ? mx + move : mx - move));
        py.push_back(static_cast<float>(my));
    }
    return !holds_points(static_cast<int>(px.size()), px.data(), py.data(),
                         static_cast<int>(r.grown_labels.size()), r.grown_labels.data(),
                         r.grown_x.data(), r.grown_y.data(), slack);
}

} // namespace

int arc_pieces(double ax, double ay, double bx, double by, double cx, double cy, double r,
               double within, double* a0, double* sweep, double* rad)
{
    const double two_pi = 2.0 * std::acos(-1.0);
    *a0 = std::atan2(ay - cy, ax - cx);
    double s = std::atan2(by - cy, bx - cx) - *a0;
    if (r > 0.0)
        while (s < 0.0) s += two_pi;
    else
        while (s > 0.0) s -= two_pi;
    *sweep = s;
    *rad = std::hypot(ax - cx, ay - cy);
    const double step = 2.0 * std::acos(std::max(0.0, 1.0 - within / std::fabs(r)));
    return std::min(200,
                    std::max(1, static_cast<int>(std::ceil(std::fabs(s) / std::max(step, 1e-6)))));
}

std::vector<bool> letter_counters(int count, const int16_t* labels, const float* x,
                                  const float* y)
{
    std::vector<std::pair<int, int>> cs; // first point, one past the last
    std::vector<double> area;
    for (int i = 0; i < count;) {
        int j = i + 1;
        while (j < count && labels[j] != 12) ++j;
        const double a = twice_area(i, j, x, y);
        cs.emplace_back(i, j);
        area.push_back(a);
        i = j;
    }
    std::vector<bool> counter(cs.size(), false);
    std::size_t largest = 0;
    for (std::size_t c = 0; c < cs.size(); ++c)
        if (std::fabs(area[c]) > std::fabs(area[largest])) largest = c;
    if (cs.empty() || area[largest] == 0.0)
        return counter;
    const auto inside = [&](std::size_t c, double px, double py) {
        return inside_chords(x, y, cs[c].first, cs[c].second, px, py);
    };
    const auto ink_turn = [&](std::size_t c) { return (area[c] > 0.0) == (area[largest] > 0.0); };
    for (std::size_t c = 0; c < cs.size(); ++c) {
        if (ink_turn(c)) continue;
        for (std::size_t b = 0; b < cs.size() && !counter[c]; ++b) {
            if (!ink_turn(b)) continue;
            int in = 0, all = 0;
            for (int k = cs[c].first; k + 1 < cs[c].second; ++k)
                for (int q = 0; q < 4; ++q, ++all) {
                    const double t = (q + 0.5) / 4.0;
                    in += inside(b, x[k] + t * (x[k + 1] - x[k]), y[k] + t * (y[k + 1] - y[k]));
                }
            counter[c] = 2 * in > all;
        }
    }
    return counter;
}

namespace {

// The shares of the contouring's width within which a point whose sides turn
// back reads as a fold for the last road of contour_letter_by_roads, nearest
// first, each twice the one before.
constexpr float kWideFoldShares[] = {1.0f / 256.0f, 1.0f / 128.0f, 1.0f / 64.0f, 1.0f / 32.0f,
                                     1.0f / 16.0f};

// One contouring of the letter by every road (contour_letter_outline).
int contour_letter_by_roads(int* count, int16_t* labels, float* x, float* y, int capacity,
                            const float* T, const float* alpha)
{
    const float width = std::max(*T, 5.0f) / 2.0f;
    // The contouring works in the upper half of the arrays: a letter of more
    // points than half of them (never more than 10000) is left as it is,
    // before any road is tried (a road from the united letter would only
    // spend its time on a result that cannot be taken).
    if (*count <= 0 || *count > std::min(capacity / 2, 10000))
        return 1;
    // The work arrays, kept from one letter to the next for their room. The
    // contouring reads no element of them it has not written for the letter,
    // so they are not cleared.
    static std::vector<float> kept[9];
    static std::vector<int16_t> kept_khead;
    float* work[9] = {};
    // Zeroed as a block (a fill of the vector walks it word by word).
    kept_khead.resize(kLetterKheadWords);
    std::memset(kept_khead.data(), 0, sizeof(int16_t) * kLetterKheadWords);
    int16_t* khead = kept_khead.data();
    for (int k = 0; k < 9; ++k) {
        if (kept[k].size() < static_cast<size_t>(capacity))
            kept[k].resize(static_cast<size_t>(capacity));
        work[k] = kept[k].data();
    }
    int status = 1;
    {
        // The outline as it came in: a failure gives it back to the bit (the
        // turn there and back would move its points by rounding). Kept from
        // one letter to the next for their room, as the work arrays.
        const int n0 = std::min(*count, capacity);
        static std::vector<int16_t> kept_labels;
        static std::vector<float> kept_x, kept_y;
        kept_labels.assign(labels, labels + n0);
        kept_x.assign(x, x + n0);
        kept_y.assign(y, y + n0);
        const std::vector<int16_t>& saved_labels = kept_labels;
        const std::vector<float>& saved_x = kept_x;
        const std::vector<float>& saved_y = kept_y;
        set_letter_contouring(width);
        const float turn = kQuarterTurn - *alpha;
        const bool tangled = some_contour_may_cross_itself(n0, labels, x, y) &&
                             tov::some_contour_crosses_itself(n0, labels, x, y);
        int n = n0;
        status = contour_turned(&n, labels, x, y, capacity, work, khead, turn);
        // The offset reads each contour by its nesting depth; contours of the
        // letter that cross themselves can leave pieces of their offsets that
        // cross each other (a counter of the crossing poking out across the
        // letter's edge, a lobe drawn inside out), or none that cross but
        // lost ink (a lobe drawn inside out shrunk instead of grown, a loop
        // dropped): a point of the letter then lies outside the contouring.
        // Then the letter is contoured again from the region its contours
        // wind, united first, and that result is taken where its contours no
        // longer cross, once united again where they do.
        const bool crossing = status == 0 && tov::outline_contours_cross(n, labels, x, y);
        bool lost = false;
        if (status == 0 && tangled && !crossing) {
            std::vector<float> tx(saved_x), ty(saved_y);
            rotate_points(n0, tx.data(), ty.data(), 0.0f, 0.0f, turn);
            lost = !holds_points(n0, tx.data(), ty.data(), n, labels, x, y,
                                 kLostShare * width + kLostInk);
        }
        // Every first contouring is held to the letter's reach and must hold
        // its ink, as the other roads' are: with no crossing left, the offset
        // may still have lost a piece of the letter (a bowl running back
        // along its spine, a side cut inside the letter) or read a curve away
        // from the letter's. A cheap reading at a few heights passes the
        // letters far within both first. Where no other road does better,
        // the letter fails as a lost one does: written from that contouring
        // it would be short or bulging with no word said.
        if (status == 0 && !crossing && !lost) {
            static ContouringReading quick; // kept for its room, as the work arrays
            if (!read_contouring(n0, saved_labels.data(), saved_x.data(), saved_y.data(), n,
                                 labels, x, y, turn, true, &quick) ||
                may_leave_reach(quick, width))
                lost = leaves_reach_or_ink(n0, saved_labels.data(), saved_x.data(),
                                           saved_y.data(), n, labels, x, y, turn, width);
        }
        // A first contouring that holds the letter can still keep a hole a
        // few units wide that the letter's pen does not draw: a stroke drawn
        // back along itself a few units off (a g whose descender comes to
        // nothing, its lowered bowl running along the bowl and back) twists
        // where its passes cross, and the slit between them, where the
        // letter winds nothing, grown across the nib leaves a sliver of a
        // hole lying partly in the letter's ink and partly in the slit (or a
        // sliver crossing itself, its lobes turning both ways, the larger as
        // the ink, the smaller cutting holes in it). Thinner than
        // 2 * kThinMiss it is none at whole units; written as it stands it
        // is a contour of its own, which the textura fullness and the
        // rounding can carry out of the ink and fold over itself. Wider, it
        // still lies wholly in the grown ink, its points in the letter's ink
        // or in the slit, nearer the ink across the nib than the width by
        // which the ends of each contour of the grown region lie off it (a g
        // whose descender runs back along itself some fifty units off,
        // twisted where its passes meet: a contour five units wide turning
        // as the ink inside the ink, written as a hole by its depth, that
        // the textura fullness carried out below the bowl). Where the
        // letter's contours cross themselves, such slivers go with the holes
        // lying wholly in the ink and the contours, either way they turn,
        // lying in it or within kHoleReachShare of the width of it across
        // the nib (drop_holes_in_the_ink), and what is left is held to the
        // letter's reach and ink as the other roads are.
        if (status == 0 && !crossing && !lost && tangled) {
            static ContouringReading r; // kept for its room, as the work arrays
            static std::vector<int16_t> hl;
            static std::vector<float> hx, hy;
            hl.assign(labels, labels + n);
            hx.assign(x, x + n);
            hy.assign(y, y + n);
            int m = n;
            if (read_contouring(n0, saved_labels.data(), saved_x.data(), saved_y.data(), n,
                                labels, x, y, turn, false, &r) &&
                drop_holes_in_the_ink(&m, hl.data(), hx.data(), hy.data(), r.letter_labels,
                                      r.letter_x, r.letter_y, false, 2.0 * kThinMiss,
                                      kHoleReachShare * width) &&
                !leaves_reach_or_ink(n0, saved_labels.data(), saved_x.data(), saved_y.data(), m,
                                     hl.data(), hx.data(), hy.data(), turn, width)) {
                n = m;
                std::copy(hl.begin(), hl.begin() + m, labels);
                std::copy(hx.begin(), hx.begin() + m, x);
                std::copy(hy.begin(), hy.begin() + m, y);
            }
        }
        // A first contouring of a letter whose contours cross themselves can
        // hold every point of the letter and lose no ink that counts by area
        // while a lobe drawn inside out was shrunk instead of grown (a foot
        // serif wedge whose curve dips below its chord: the foot some 170
        // units short of its growth, the shrunk curve's offset closing lenses
        // with the bowl's grown bottom). Such a contouring is tried once from
        // the united letter (below); where that does not settle it, it stays.
        const bool short_growth =
            status == 0 && tangled && !crossing && !lost &&
            grows_short(n0, saved_labels.data(), saved_x.data(), saved_y.data(), n, labels, x, y,
                        turn, width);
        // A first contouring whose contours cross, kept for the last road;
        // one that grows short, kept where no road settles it.
        std::vector<int16_t> first_labels;
        std::vector<float> first_x, first_y;
        if (crossing || (status == 0 && lost) || short_growth) {
            first_labels.assign(labels, labels + n);
            first_x.assign(x, x + n);
            first_y.assign(y, y + n);
        }
        bool finished = false; // the result in the letter's frame, in whole units
        // A contouring that fails (its merge leaves contours crossing
        // themselves that no union settles) is tried from the united letter
        // too.
        if (status != 0 || crossing || lost || short_growth) {
            int m = n0;
            // The roads from the united letter work in a room of their own,
            // wider than the letter's: the union of a letter whose curves are
            // pinned to their arcs can take more than half the letter's room,
            // and its offset more again before the clean-up takes points out.
            // The letter takes a contouring from there only where it fits its
            // own room.
            const int room = std::max(capacity, kUnitedRoom);
            static std::vector<float> room_kept[9]; // kept for their room
            static std::vector<int16_t> room_labels, room_khead;
            static std::vector<float> room_x, room_y;
            float* room_work[9] = {};
            // The contouring of the united letter, its counters read the
            // way given (unite_letter_contours), or of the loops of the
            // region all its contours wind (wind). Where not_crossed is set,
            // none where the counters put back cross the united ink or each
            // other (*crossed tells). Where folds_out is set, the letter's
            // folds go first (tov::drop_contour_folds), and the road fails
            // where it has none (a fold: a point whose sides turn back with
            // it less than fold from the longer one's line); the region all
            // the contours wind is cut where a point comes within touch of
            // another side. Where every_curve is set, a pinning (pin) pins
            // every curve of the letter, not only those the region's cuts
            // cut.
            const auto contour_united = [&](int way, bool* crossed, bool wind,
                                            double pin = 0.0, bool not_crossed = false,
                                            bool folds_out = false, float touch = 0.02f,
                                            bool every_curve = false, float fold = 1.0f) {
                room_labels.assign(static_cast<size_t>(room), 0);
                room_x.assign(static_cast<size_t>(room), 0.0f);
                room_y.assign(static_cast<size_t>(room), 0.0f);
                room_khead.assign(kLetterKheadWords, 0);
                // The contouring's work arrays are not cleared, as the
                // letter's are not: it reads no element it has not written.
                for (int k = 0; k < 9; ++k) {
                    if (room_kept[k].size() < static_cast<size_t>(room))
                        room_kept[k].resize(static_cast<size_t>(room));
                    room_work[k] = room_kept[k].data();
                }
                int16_t* const ul = room_labels.data();
                float* const ux = room_x.data();
                float* const uy = room_y.data();
                std::copy(saved_labels.begin(), saved_labels.end(), ul);
                std::copy(saved_x.begin(), saved_x.end(), ux);
                std::copy(saved_y.begin(), saved_y.end(), uy);
                int um = n0;
                if (folds_out && (tov::drop_contour_folds(um, ul, ux, uy, fold) == 0 || um <= 0))
                    return false;
                bool united = unite_letter_contours(&um, ul, ux, uy, std::min(room / 2, 10000),
                                                    way, crossed, wind, pin, touch, every_curve);
                if (united && not_crossed && crossed && *crossed)
                    return false;
                if (united)
                    united = contour_turned(&um, ul, ux, uy, room, room_work, room_khead.data(),
                                            turn) == 0;
                // Parts of the united letter that came close (a lobe touching
                // the body in a point) grow into each other: their union is
                // the grown region. The spikes the offset leaves at sharp
                // corners go first: the union reads them as crossings of
                // their own.
                if (united && tov::outline_contours_cross(um, ul, ux, uy)) {
                    tov::drop_contour_folds(um, ul, ux, uy, 1.0f);
                    const std::vector<int16_t> grown_labels(ul, ul + um);
                    const std::vector<float> grown_x(ux, ux + um), grown_y(uy, uy + um);
                    united = unite_letter_contours(&um, ul, ux, uy, std::min(room / 2, 10000),
                                                   way) &&
                             !tov::outline_contours_cross(um, ul, ux, uy);
                    // Where the ink does not unite without its counters, or
                    // the counters put back cross the united ink, the grown
                    // outline is united as a whole, its counters with it, as
                    // the merge of the offsets does where its merge group by
                    // group fails.
                    if (!united) {
                        um = static_cast<int>(grown_labels.size());
                        std::copy(grown_labels.begin(), grown_labels.end(), ul);
                        std::copy(grown_x.begin(), grown_x.end(), ux);
                        std::copy(grown_y.begin(), grown_y.end(), uy);
                        int st = 1;
                        unite_grown_outline(room, &um, ul, ux, uy, &st);
                        united = st == 0 && !tov::outline_contours_cross(um, ul, ux, uy);
                    }
                }
                // The united letter's contouring is held to the letter's
                // reach as the contouring from its loops is (the union can
                // take a road the offset then reads a curve of away from the
                // letter's), and must hold the letter's ink (a counter put
                // back across the ink can take ink with it).
                // The union writes its curves through points within half a
                // unit of their arcs: arcs thousands of units across (a
                // letter squeezed to a sliver of its width at a wide pen)
                // take a point every hundred units or so, and their
                // contouring can outgrow the letter's room. Where it does,
                // the curve points its runs are read through as well without
                // go first.
                if (united && um > capacity) um = thin_curve_runs(um, ul, ux, uy);
                if (!united || um > capacity ||
                    leaves_reach_or_ink(n0, saved_labels.data(), saved_x.data(), saved_y.data(),
                                        um, ul, ux, uy, turn, width))
                    return false;
                m = um;
                std::copy(ul, ul + um, labels);
                std::copy(ux, ux + um, x);
                std::copy(uy, uy + um, y);
                return true;
            };
            // Counters put back across the united ink are taken out of it
            // first. Where a counter pokes out across the ink's edge, the
            // part of it outside the ink is ink (the letter winds there),
            // but the offset reads the counter by its nesting and shrinks it
            // into that part: where the part is wider across the nib than
            // the offset, a strip of it along the ink's edge is left out
            // (up to 0.4 % of a hairline g). Put back as they came, such
            // counters are contoured only where taking them out fails. A
            // counter that crosses itself is read whole by the union (ink
            // where it winds at all): where that fails too, it is taken
            // apart into the loops of its own turn and the ink it adds.
            bool crossed = false;
            bool better = contour_united(kCountersAsTheyCame, &crossed, false, 0.0, true);
            // A first contouring that only grows short takes this road alone,
            // held to growing in full too: the roads below read its counters
            // and crossings otherwise than the letter does, or cut it, and a
            // letter that holds its reach and ink and crosses nothing keeps
            // its first contouring where the plain union does not settle it.
            if (short_growth && better &&
                grows_short(n0, saved_labels.data(), saved_x.data(), saved_y.data(), m, labels,
                            x, y, turn, width))
                better = false;
            if (!short_growth) {
                if (!better && crossed) {
                    better = contour_united(kCountersTakenOut, nullptr, false);
                    if (!better)
                        better = contour_united(kCountersAsTheyCame, nullptr, false);
                }
                if (!better && tangled)
                    better = contour_united(kCountersAsLoops, nullptr, false);
                // A first contouring whose contours only cross (a piece of a
                // shrunk counter poking out across the grown edge of the ink,
                // which no union of the ink with its counters put back settles)
                // is settled as the letter's finish settles contours that still
                // cross: the counters taken out of the united ink, in whole
                // units. Taken finished where no contour crosses then and every
                // point of the letter lies inside. (A caller's arrays may hold
                // more than a letter outline: a first contouring beyond that
                // takes no such road.)
                if (!better && crossing &&
                    first_labels.size() <= static_cast<std::size_t>(kLetterCapacity)) {
                    auto letter = std::make_unique<letter_outline>();
                    const int k = static_cast<int>(first_labels.size());
                    std::copy(first_labels.begin(), first_labels.end(), letter->labels);
                    std::copy(first_x.begin(), first_x.end(), letter->x);
                    std::copy(first_y.begin(), first_y.end(), letter->y);
                    rotate_points(k, letter->x, letter->y, 0.0f, 0.0f, -turn);
                    letter->count = k;
                    letter->status = 0;
                    letter->merge_status = 0;
                    finished = !finish_letter(letter.get()) && letter->count > 0 &&
                               letter->count <= capacity &&
                               holds_points(n0, saved_x.data(), saved_y.data(), letter->count,
                                            letter->labels, letter->x, letter->y,
                                            kLostShare * width + kLostInk);
                    // Held to the letter's reach and ink as every other road is: taking
                    // the counters out of the united ink can take ink with them where a
                    // piece of the grown bowl crosses a counter.
                    if (finished) {
                        const int k2 = letter->count;
                        std::vector<float> fx(letter->x, letter->x + k2);
                        std::vector<float> fy(letter->y, letter->y + k2);
                        rotate_points(k2, fx.data(), fy.data(), 0.0f, 0.0f, turn);
                        finished = !leaves_reach_or_ink(n0, saved_labels.data(), saved_x.data(),
                                                        saved_y.data(), k2, letter->labels,
                                                        fx.data(), fy.data(), turn, width);
                    }
                    if (finished) {
                        m = letter->count;
                        std::copy(letter->labels, letter->labels + m, labels);
                        std::copy(letter->x, letter->x + m, x);
                        std::copy(letter->y, letter->y + m, y);
                        better = true;
                    }
                }
                // Contours that cross themselves and run back along themselves
                // (serifs and stems of thin pens drawn over each other) may
                // neither unite nor grow: they are cut into the loops of the
                // region they wind and contoured from those. That contouring is
                // held to the letter's reach and ink as the others are: the cut
                // loops' points may all lie on the contouring while a part of the
                // letter between them is left out (a bowl's counter taken out
                // across the stem drawn over it, a counter of the loops laid over
                // a stroke drawn twice).
                if (!better && tangled) {
                    std::copy(saved_labels.begin(), saved_labels.end(), labels);
                    std::copy(saved_x.begin(), saved_x.end(), x);
                    std::copy(saved_y.begin(), saved_y.end(), y);
                    m = n0;
                    better = contour_letter_loops(&m, labels, x, y, capacity, work, khead, turn,
                                                  width) &&
                             !leaves_reach_or_ink(n0, saved_labels.data(), saved_x.data(),
                                                  saved_y.data(), m, labels, x, y, turn, width);
                }
                // A stroke drawn twice where a counter crosses it (a bowl over
                // a stem) winds twice, and the counter's winding leaves it ink,
                // where every road above reads it by nesting as a counter: the
                // letter is contoured from the region all its contours wind
                // together. The cutting of that region at the crossings reads
                // each curve cut there again from the points left on its piece,
                // which can take the piece far off the letter's arc (a hairline
                // bowl's long curves cut where its counter crosses it; a round
                // stroke end cut near its tip, read back as little more than its
                // chord, tens of units short and still within the checks' share
                // of the letter): the curves cut are pinned to their arcs first,
                // as near as the room allows. Where that region is cut, the
                // contouring of the loops as they are cut is taken where no
                // pinning settles the letter or where it misses no more of the
                // letter's reach and ink (reach_and_ink_missed): the offset of
                // curves read through points close together can leave pieces of
                // its own behind (a thick pen's d written with a sliver of its
                // ink taken out as a counter). Where nothing is cut (or the
                // cutting fails), the loops come first and then every curve is
                // pinned: the offset then reads them through points close
                // together, and keeps pieces of ink standing apart that the
                // offset of the letter as it came lost (o's and b's at thin
                // pens).
                if (!better) {
                    const bool cut =
                        !winding_region_cuts(n0, saved_labels.data(), saved_x.data(),
                                             saved_y.data())
                             .empty();
                    if (!cut)
                        better = contour_united(kCountersAsTheyCame, nullptr, true);
                    for (const double pin : kPinWithin)
                        if (!better)
                            better = contour_united(kCountersAsTheyCame, nullptr, true, pin);
                    if (cut) {
                        std::vector<int16_t> pinned_labels;
                        std::vector<float> pinned_x, pinned_y;
                        double pinned_missed = HUGE_VAL;
                        if (better) {
                            pinned_labels.assign(labels, labels + m);
                            pinned_x.assign(x, x + m);
                            pinned_y.assign(y, y + m);
                            pinned_missed = reach_and_ink_missed(
                                n0, saved_labels.data(), saved_x.data(), saved_y.data(), m, labels,
                                x, y, turn, width);
                        }
                        const bool loops = contour_united(kCountersAsTheyCame, nullptr, true);
                        if (!loops ||
                            (better && !(reach_and_ink_missed(n0, saved_labels.data(),
                                                              saved_x.data(), saved_y.data(), m,
                                                              labels, x, y, turn,
                                                              width) <= pinned_missed))) {
                            if (better) {
                                m = static_cast<int>(pinned_labels.size());
                                std::copy(pinned_labels.begin(), pinned_labels.end(), labels);
                                std::copy(pinned_x.begin(), pinned_x.end(), x);
                                std::copy(pinned_y.begin(), pinned_y.end(), y);
                            }
                        }
                        better = better || loops;
                    }
                }
                // A contour that touches itself without crossing (a serif
                // wedge whose curve meets its straight side at a curve point and
                // goes on past it, the tip beyond drawn inside out) reads as
                // one loop, and the offset shrinks the tip: it is cut where it
                // touches itself, within kLoopTouch, into the loops of the
                // region it winds and contoured from those, held to the letter's
                // reach and ink as the others are.
                if (!better && !tangled) {
                    std::copy(saved_labels.begin(), saved_labels.end(), labels);
                    std::copy(saved_x.begin(), saved_x.end(), x);
                    std::copy(saved_y.begin(), saved_y.end(), y);
                    m = n0;
                    better = contour_letter_loops(&m, labels, x, y, capacity, work, khead, turn,
                                                  width, kLoopTouch) &&
                             !leaves_reach_or_ink(n0, saved_labels.data(), saved_x.data(),
                                                  saved_y.data(), m, labels, x, y, turn, width);
                }
                // Holes of a first contouring lying in the letter's ink are none
                // of the grown region's (drop_holes_in_the_ink): a first
                // contouring that lost ink there is taken without them where
                // that settles it; where it does not, without the holes that
                // lie in the ink in part too (what they leave beyond the ink is
                // held to the letter's reach).
                if (!better && status == 0 && !crossing && lost) {
                    ContouringReading r;
                    bool read = false;
                    for (const bool partly : {false, true}) {
                        if (better) break;
                        m = static_cast<int>(first_labels.size());
                        std::copy(first_labels.begin(), first_labels.end(), labels);
                        std::copy(first_x.begin(), first_x.end(), x);
                        std::copy(first_y.begin(), first_y.end(), y);
                        if (!read) {
                            read = read_contouring(n0, saved_labels.data(), saved_x.data(),
                                                   saved_y.data(), m, labels, x, y, turn, false,
                                                   &r);
                            if (!read) break;
                        }
                        better = drop_holes_in_the_ink(&m, labels, x, y, r.letter_labels,
                                                       r.letter_x, r.letter_y, partly) &&
                                 !leaves_reach_or_ink(n0, saved_labels.data(), saved_x.data(),
                                                      saved_y.data(), m, labels, x, y, turn, width);
                    }
                }
                // A fold of the letter (a side running straight back along
                // itself: a stroke the recipe drew to nothing, or a stem's side
                // drawn up past a notch and back) holds no ink and reaches
                // nowhere, while the offset grows it into a stroke of the pen's
                // thickness the letter does not hold. Where no road above
                // settles the letter, it is contoured from its union once more
                // with its folds out first, as its loops are, held to its reach
                // and ink as the others are.
                if (!better)
                    better = contour_united(kCountersAsTheyCame, nullptr, false, 0.0, false, true);
                // A lens-shaped counter can end at a corner that the outer
                // contour and a curve of the counter itself pass too, the curve
                // a tenth of a unit or so off the corner as the engine reads its
                // arcs: cut at the crossings alone, the region all the contours
                // wind keeps the curve going on past the corner, and the lens is
                // read as ink. Where no road above settles the letter, that
                // region is cut once more with a point reading a side within
                // kLoopTouch as touching it, its cut curves pinned to their arcs
                // as above and then as cut, held to the letter's reach and ink as
                // the others are.
                for (const double pin : kPinWithin)
                    if (!better)
                        better = contour_united(kCountersAsTheyCame, nullptr, true, pin, false,
                                                false, kLoopTouch);
                if (!better)
                    better = contour_united(kCountersAsTheyCame, nullptr, true, 0.0, false, false,
                                            kLoopTouch);
                // A counter the union keeps whole can still cross the grown ink
                // once contoured (a lens-shaped counter whose tip is a corner of
                // the outer contour: the ink grown across the nib closes over
                // the tip while the counter shrinks towards it), and the union
                // of the grown outline then reads it as ink and fills it. Where
                // no road above settles the letter and the counters put back did
                // not cross the united ink (the road that takes them out was not
                // taken), they are taken out of it too, held to the letter's
                // reach and ink as the others are.
                if (!better && !crossed)
                    better = contour_united(kCountersTakenOut, nullptr, false);
                // The region all the contours wind can fall into pieces that
                // touch in a point where neither crosses the other (a hairline
                // bowl whose wall runs to nothing where the outer contour meets
                // its counter), and the offset grows each piece into the other
                // there. The merge of the offsets then cuts the curves that end
                // at that point some tens of units from it, and reads each from
                // the points left on its piece: a long arc of the counter from
                // such a point is read as little more than its chord, its bulge
                // grown into the counter. No cut of the region marks those
                // curves for pinning. Where no road above settles the letter,
                // it is contoured from that region once more with every curve
                // pinned to its arcs, nearest first, held to the letter's reach
                // and ink as the others are.
                for (const double pin : kPinWithin)
                    if (!better)
                        better = contour_united(kCountersAsTheyCame, nullptr, true, pin, false,
                                                false, 0.02f, true);
                // A stroke end drawn to a point can zigzag a unit or two off
                // its own line (up, back down past its start and up again, two
                // units aside), too far off for a fold as the road above reads
                // one. Grown by a pen hundreds of units wide, the offset of its
                // sides, nearly along the nib, runs far out and back and tears
                // a notch into the ink beside it. A jog where two strokes meet
                // along an edge does the same: the edge steps back by a few
                // units and goes on (three units back, two off its line, at a
                // pen 686 units thick tears a notch 45 units deep), and so does
                // an edge that zigzags back along itself for a long way (where an
                // arm's curve meets the stem: up, some 950 units back down and up
                // again, each pass 20 to 40 units off the last, at a pen 959
                // units thick tears a notch of 550,000 square units into the
                // ink). Where no road above settles the letter and the pen is
                // wide enough, the folds go first read within a share of the
                // pen's width (kWideFoldShares, nearest first), the letter held
                // to its reach and ink as above.
                for (const float share : kWideFoldShares)
                    if (!better && width * share > 1.0f)
                        better = contour_united(kCountersAsTheyCame, nullptr, false, 0.0, false,
                                                true, 0.02f, false, width * share);
            }
            // Where no road settles the letter, the first contouring is no
            // answer either: its contours cross or it lost ink, and a letter
            // written from it would be broken with no word said. The
            // contouring fails then and the caller reports the letter.
            if (better) {
                n = m;
                status = 0;
            } else if (short_growth) {
                n = static_cast<int>(first_labels.size());
                std::copy(first_labels.begin(), first_labels.end(), labels);
                std::copy(first_x.begin(), first_x.end(), x);
                std::copy(first_y.begin(), first_y.end(), y);
            } else if (status == 0) {
                status = kUnsettled;
            }
        }
        if (status != 0) {
            std::copy(saved_labels.begin(), saved_labels.end(), labels);
            std::copy(saved_x.begin(), saved_x.end(), x);
            std::copy(saved_y.begin(), saved_y.end(), y);
            *count = n0;
        } else {
            *count = n;
            if (!finished)
                rotate_points(*count, x, y, 0.0f, 0.0f, -turn);
        }
    }
    return status;
}

} // namespace

namespace {

// How near (units) a curve point may lie to a corner beside it before the
// contouring reads the letter without it (drop_curve_points_at_corners).
constexpr float kCurvePointAtCorner = 0.5f;

// Whether the curve point i of a contour (first to last, points points)
// lies within kCurvePointAtCorner of a corner beside it, where the contour
// keeps four points without it.
bool curve_point_at_corner(const int16_t* labels, const float* x, const float* y, int first,
                           int last, int points, int i)
{
    if (labels[i] != 14 || i == first || i + 1 >= last || points <= 4)
        return false;
    for (const int j : {i - 1, i + 1}) {
        const float dx = x[j] - x[i], dy = y[j] - y[i];
        if ((labels[j] == 12 || labels[j] == 13) &&
            dx * dx + dy * dy < kCurvePointAtCorner * kCurvePointAtCorner)
            return true;
    }
    return false;
}

// The letter's outline (count points) without the curve points that lie
// within kCurvePointAtCorner of a corner beside them (curve_point_at_corner).
// A bowl or a hook can start a hair off the stem's corner (0.07 units at a
// pen 0.01 mm thick): written in whole units the curve starts on the corner,
// but offset, so short a span may turn any way, and the curve read through
// it runs off the letter's by tens of units (45 across a curve 1270 units
// long at an x-height of 100 mm), which every road's contouring then fails
// as lost ink. Where any may be dropped, the outline as it came is kept in
// came_labels/came_x/came_y first (they stay empty where none is near).
void drop_curve_points_at_corners(int* count, int16_t* labels, float* x, float* y,
                                  std::vector<int16_t>* came_labels, std::vector<float>* came_x,
                                  std::vector<float>* came_y)
{
    const int n = *count;
    // Most letters have none: they are read only.
    bool any = false;
    for (int i = 1; i + 1 < n && !any; ++i) {
        if (labels[i] != 14) continue;
        for (const int j : {i - 1, i + 1}) {
            const float dx = x[j] - x[i], dy = y[j] - y[i];
            any = any || dx * dx + dy * dy < kCurvePointAtCorner * kCurvePointAtCorner;
        }
    }
    if (!any)
        return;
    came_labels->assign(labels, labels + n);
    came_x->assign(x, x + n);
    came_y->assign(y, y + n);
    int kept = 0;
    for (int first = 0; first < n;) {
        int last = first + 1;
        while (last < n && labels[last] != 12) ++last;
        int points = last - first;
        for (int i = first; i < last; ++i) {
            if (curve_point_at_corner(labels, x, y, first, last, points, i)) {
                --points;
                continue;
            }
            labels[kept] = labels[i];
            x[kept] = x[i];
            y[kept] = y[i];
            ++kept;
        }
        first = last;
    }
    *count = kept;
}

} // namespace

int contour_letter_outline(int number, int* count, int16_t* labels, float* x, float* y,
                           int capacity, const float* T, const float* alpha)
{
    (void)number;
    letter_unions().clear();
    reach_checks().clear();
    offset_context().miters_would_unfold = false;
    offset_context().tipped_counters_would_stay = false;
    // The letter is contoured without its curve points at corners; a failure
    // gives it back as it came.
    std::vector<int16_t> came_labels;
    std::vector<float> came_x, came_y;
    const int came = *count;
    if (came > 0 && came <= capacity)
        drop_curve_points_at_corners(count, labels, x, y, &came_labels, &came_x, &came_y);
    // The contouring works in the upper half of the letter's room, and a
    // letter of more points is left out by every road. The overlap removal
    // writes its curves through points within half a unit of their arcs, so
    // a letter grown thousands of units across at a wide pen (a k of 532
    // points at an x-height of 100 mm and a pen 50 mm wide) can take more.
    // Such a letter is read with the curve points its runs are read through
    // as well without taken out first (thin_curve_runs), as the roads from
    // the united letter read theirs.
    if (came > 0 && came <= capacity && *count > std::min(capacity / 2, 10000)) {
        if (came_labels.empty()) {
            came_labels.assign(labels, labels + came);
            came_x.assign(x, x + came);
            came_y.assign(y, y + came);
        }
        *count = thin_curve_runs(*count, labels, x, y);
    }
    const auto give_back = [&](int status) {
        if (status != 0 && !came_labels.empty()) {
            std::copy(came_labels.begin(), came_labels.end(), labels);
            std::copy(came_x.begin(), came_x.end(), x);
            std::copy(came_y.begin(), came_y.end(), y);
            *count = came;
        }
        return status;
    };
    const int status = contour_letter_by_roads(count, labels, x, y, capacity, T, alpha);
    // Offset across the nib only, a corner whose sides run nearly along the
    // nib can have its miter point fall back along a curve beside it, and the
    // curve, run on to that point and back, is read nearly straight where the
    // letter's bows: a long curve of a bowl ending in a corner at a thick pen
    // falls short of the letter's edge by some 14 units along it. Where no
    // road settles the letter, it is contoured again by every road with both
    // offset ends of such corners kept (OffsetContext::unfold_miters); the
    // outline came back as it was. Where no offset of any road met such a
    // corner (miters_would_unfold stayed clear), the roads would run again
    // step for step as they ran (the same outline, settings and unions, and
    // every offset the same), to the same failure.
    if (status == 0)
        return give_back(status);
    int again = status;
    // Every road once more with one setting on.
    const auto roads_with = [&](bool& setting) {
        setting = true;
        const int st = contour_letter_by_roads(count, labels, x, y, capacity, T, alpha);
        setting = false;
        return st;
    };
    if (offset_context().miters_would_unfold) {
        again = roads_with(offset_context().unfold_miters);
        if (again == 0)
            return give_back(again);
    }
    // A counter of a grown offset can keep the tip of a swallowtail where its
    // loops were cut, a few units inside the ink (a counter closed by two
    // serifs grown shut, its side stepping a unit back against the nib), and
    // the rebuild drops it as a swallowtail lying in the ink: the counter is
    // filled and every road fails. Where no road settles the letter (with the
    // miters unfolded either), it is contoured again by every road with such
    // counters kept (OffsetContext::keep_tipped_counters). Where no rebuild
    // met one (tipped_counters_would_stay stayed clear), the roads would run
    // as they ran.
    if (offset_context().tipped_counters_would_stay) {
        again = roads_with(offset_context().keep_tipped_counters);
        if (again == 0)
            return give_back(again);
    }
    // A counter that shares corners with its holder (its side running along
    // the holder's a unit off at most) can be read outside it, its shared
    // corners read outside as the ray from them happens to pass the holder's
    // sides: every road then grows it as ink and fills it. Where no road
    // settles the letter, it is contoured again by every road with the
    // contours nested by the samples that are no points of the contour they
    // may lie in (nest_off_shared_points), where that nests some contour of
    // the letter otherwise; else the roads would run as they ran.
    if (!letter_nests_off_shared_points(*count, labels, x, y, *alpha))
        return give_back(again);
    return give_back(roads_with(nesting_off_shared_points));
}
