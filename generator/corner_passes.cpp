// Corner passes over a stroked outline in the pen frame (x along the nib's
// width, y along its thickness). Sweeping the rectangular nib leaves short
// flat ends and small corners where a swept curve meets the next piece; the
// passes relabel or remove them so that the letter reads as drawn.
#include "generator/letter_generation.h"

#include "outline/geometry/geometry.h"

#include <cmath>
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// Ten degrees computed with pi taken as 3.1415, and about 45 degrees.
constexpr double kSmallTurn = 0.17452777777777778;
constexpr double kMediumTurn = 0.785;
constexpr double kPenSlack = 10.0;

enum class Pass { A, B, C, D };

// A size of direction change, less than a right angle, with the tangents of
// sizes a millionth of it above and below: a change whose directions' cross
// and dot products (c, d) put it beyond those is told from them alone, far
// beyond the rounding of the float angle of the two (atan2).
struct TurnLimit {
    double size, above, below;
    explicit TurnLimit(double s)
        : size(s), above(std::tan(s * (1 + 1e-6))), below(std::tan(s * (1 - 1e-6)))
    {
    }
    // 1 where the change clearly exceeds the size, -1 where it clearly does
    // not, 0 where the angle tells.
    int clearly(float c, float d) const
    {
        const double cross = std::fabs(static_cast<double>(c)), dot = d;
        if (dot > 0.0) {
            if (cross > dot * above) return 1;
            if (cross < dot * below) return -1;
            return 0;
        }
        return (dot < 0.0 || (dot == 0.0 && cross > 0.0)) ? 1 : 0;
    }
};
const TurnLimit kSmall(kSmallTurn), kMedium(kMediumTurn);

// The outline analysis of the last pass with the outline it was made for.
// The four passes run one after the other on one outline and mostly change
// a few contours or none: the direction changes of a contour whose points are
// bit for bit those of the same contour last time are taken over (a
// contour's rows depend on its own points only) instead of being made again.
// A pass reads the direction change at a corner only (a pass only turns
// corners into other points, so a point whose turn it reads is a corner in
// the outline as the pass found it), and of the corners only those its test
// comes to: each is made when a pass first reads it, from the tangents of
// the curve runs beside it (vdxdetail_corner_turn_sides), from the outline as the
// pass found it.
struct DetailCache {
    std::vector<int16_t> labels;
    std::vector<float> x, y;
    std::vector<std::pair<int, int>> spans;  // 0-based first and last point of each contour
    std::vector<std::pair<int, int>> next_spans;  // those of the outline being taken (kept room)
    std::vector<float> turns, next_turns;    // the direction change of each point
    // The cross and dot products of its directions, where they stand for it.
    std::vector<float> cross, next_cross, dot, next_dot;
    std::vector<char> known, next_known;     // 1: its turn made, 2: its products
    std::vector<VdxDetailPoint> rows;        // a contour's rows where a corner needs them
    VdxCornerRuns runs;
    bool runs_ready = false;  // whether runs has been reset for the outline of begin
    int n = 0;

    bool same_contour(size_t c, int f, int l, const int16_t* pl, const float* px,
                      const float* py) const
    {
        if (c >= spans.size() || spans[c].second - spans[c].first != l - f)
            return false;
        const size_t o = static_cast<size_t>(spans[c].first), m = static_cast<size_t>(l - f + 1);
        return std::memcmp(labels.data() + o, pl + f, m * sizeof(int16_t)) == 0 &&
               std::memcmp(x.data() + o, px + f, m * sizeof(float)) == 0 &&
               std::memcmp(y.data() + o, py + f, m * sizeof(float)) == 0;
    }
    void forget()
    {
        labels.clear();
        x.clear();
        y.clear();
        spans.clear();
        known.clear();
    }
    // Takes the outline of a pass: false when its contour header does not
    // describe its points.
    bool begin(int count, const int16_t* l, const float* px, const float* py, const int16_t* kh)
    {
        int contours = 0, points = 0;
        get_contour_count(kh, &contours, &points);
        std::vector<std::pair<int, int>>& now = next_spans;
        now.clear();
        bool in_order = true;  // the contours one after the other, apart
        for (int c = 1; c <= contours; ++c) {
            int sense = 0, depth = 0, first = 0, last = 0, status = 0;
            vdx4poi(kh, c, &sense, &depth, &first, &last, &status);
            if (status != 0 || first < 1 || last < first || last > count) {
                forget();
                return false;
            }
            in_order = in_order && (now.empty() || first - 1 > now.back().second);
            now.emplace_back(first - 1, last - 1);
        }
        if (in_order && count == n && now == spans)
            take_in_place(l, px, py);
        else
            take_moved(count, l, px, py);
        n = count;
        runs_ready = false;
        return true;
    }
    // The outline of a pass whose contours lie where the last one's did (a
    // pass before that only relabelled points): the contours that changed
    // forget their turns and take the new points, the others keep theirs.
    void take_in_place(const int16_t* l, const float* px, const float* py)
    {
        int from = 0;  // the first point not yet taken
        auto take = [&](int a, int b) {  // points a..b - 1
            std::copy(l + a, l + b, labels.begin() + a);
            std::copy(px + a, px + b, x.begin() + a);
            std::copy(py + a, py + b, y.begin() + a);
        };
        for (size_t k = 0; k < spans.size(); ++k) {
            const int f = spans[k].first, e = spans[k].second;
            take(from, f);
            if (!same_contour(k, f, e, l, px, py)) {
                std::fill(known.begin() + f, known.begin() + e + 1, 0);
                take(f, e + 1);
            }
            from = e + 1;
        }
        take(from, n);
    }
    // Any other outline: the turns of each contour that is bit for bit one
    // of the last outline's (in its place among them) are taken over.
    void take_moved(int count, const int16_t* l, const float* px, const float* py)
    {
        next_turns.resize(static_cast<size_t>(count));
        next_cross.resize(static_cast<size_t>(count));
        next_dot.resize(static_cast<size_t>(count));
        next_known.assign(static_cast<size_t>(count), 0);
        for (size_t k = 0; k < next_spans.size(); ++k) {
            const int f = next_spans[k].first, e = next_spans[k].second;
            if (same_contour(k, f, e, l, px, py)) {
                const int o = spans[k].first, m = e - f + 1;
                std::copy(turns.begin() + o, turns.begin() + o + m, next_turns.begin() + f);
                std::copy(cross.begin() + o, cross.begin() + o + m, next_cross.begin() + f);
                std::copy(dot.begin() + o, dot.begin() + o + m, next_dot.begin() + f);
                std::copy(known.begin() + o, known.begin() + o + m, next_known.begin() + f);
            }
        }
        turns.swap(next_turns);
        cross.swap(next_cross);
        dot.swap(next_dot);
        known.swap(next_known);
        spans.swap(next_spans);
        labels.assign(l, l + count);
        x.assign(px, px + count);
        y.assign(py, py + count);
    }
    // Whether the size of the direction change at point i (0-based) of
    // contour c (0-based) of the outline of begin exceeds limit (less than a
    // right angle), into *more; made when first read, from the products of
    // its directions where they tell it clearly (the angle, of float
    // rounding, is made where they do not); false when it cannot be made.
    bool turn_exceeds(size_t c, int i, const TurnLimit& limit, bool* more)
    {
        if (c >= spans.size() || i < spans[c].first || i > spans[c].second)
            return false;
        const size_t p = static_cast<size_t>(i);
        if (!known[p]) {
            const int first = spans[c].first + 1, last = spans[c].second + 1;
            // The runs are reset for the outline when a turn is first made
            // for it (many passes find every turn they read made before).
            if (!runs_ready) {
                vdxdetail_corner_runs_reset(&runs, n);
                runs_ready = true;
            }
            if (vdxdetail_corner_turn_sides(&runs, n, first, last, labels.data(), x.data(),
                                            y.data(), i, &cross[p], &dot[p]) != 0) {
                // The contour's rows as a whole, for every corner of it.
                rows.resize(static_cast<size_t>(n));
                if (vdxdetail_turns_contour_labelled(n, first, last, labels.data(), x.data(),
                                                     y.data(), 13, rows.data()) != 0)
                    return false;
                for (int q = first - 1; q < last; ++q) {
                    if (labels[static_cast<size_t>(q)] != 13)
                        continue;
                    turns[static_cast<size_t>(q)] = rows[static_cast<size_t>(q)].dphi;
                    known[static_cast<size_t>(q)] = 1;
                }
                if (labels[p] != 13)
                    return false;
            } else {
                known[p] = 2;
            }
        }
        if (known[p] == 2) {
            const int clear = limit.clearly(cross[p], dot[p]);
            if (clear != 0) {
                *more = clear > 0;
                return true;
            }
            turns[p] = vdxdetail_turn_of(cross[p], dot[p]);
            known[p] = 1;
        }
        *more = std::fabs(static_cast<double>(turns[p])) > limit.size;
        return true;
    }
};
DetailCache g_detail;

// Visits every corner after the first point of every contour and applies
// the pass's test and change. Returns true when pass C marked a point.
template <Pass pass>
bool run_pass(int n, int16_t* labels, const float* x, const float* y, const int16_t* khead,
              double W, double T)
{
    if (!g_detail.begin(n, labels, x, y, khead))
        return false;
    bool failed = false;
    size_t contour = 0;
    // Whether the size of the direction change at point i of the contour in
    // hand exceeds limit, made on its first reading (a change that cannot be
    // made reads as none).
    auto turn_exceeds = [&](int i, const TurnLimit& limit) {
        bool more = false;
        if (!g_detail.turn_exceeds(contour, i, limit, &more)) {
            failed = true;
            return false;
        }
        return more;
    };
    bool marked = false;
    // The contours as begin read them from the header.
    for (contour = 0; contour < g_detail.spans.size() && !failed; ++contour) {
        const int f = g_detail.spans[contour].first, l = g_detail.spans[contour].second;
        if (l - f < 2)
            continue;
        // The neighbours of a corner p after the contour's first point, as
        // nextind gives them on the closed contour: after the closing point
        // comes f + 1, before f + 1 the closing point.
        for (int p = f + 1; p <= l; ++p) {
            if (labels[p] != 13)
                continue;
            const int prev = p == f + 1 ? l : p - 1;
            const int next = p == l ? f + 1 : p + 1;
            switch (pass) {
            case Pass::A:
            case Pass::B: {
                // Neither the corner nor its neighbour the closing point, so
                // the point after the neighbour is the next one in the arrays.
                if (p == l || next == l)
                    break;
                const int next2 = next + 1;
                if (labels[prev] != 14 || labels[next] != 13 || labels[next2] != 14)
                    break;
                // The short side's span first: the turns are read only where
                // it is the pen's (their reading cannot fail here, every
                // neighbour being a curve point or a corner).
                double ddx = std::fabs(static_cast<double>(x[p]) - x[next]);
                double ddy = std::fabs(static_cast<double>(y[p]) - y[next]);
                const bool across = pass == Pass::A
                                        ? ddx <= kPenSlack && std::fabs(ddy - T) <= kPenSlack
                                        : ddy <= kPenSlack && std::fabs(ddx - W) <= kPenSlack;
                if (!across || turn_exceeds(p, kSmall) || turn_exceeds(next, kSmall))
                    break;
                const int16_t label = pass == Pass::A ? 14 : 15;
                labels[p] = label;
                labels[next] = label;
                break;
            }
            case Pass::C:
                if (p == l || labels[prev] != 14 || labels[next] != 14)
                    break;
                // Likewise the span across first.
                if (!(std::fabs(std::fabs(static_cast<double>(x[prev]) - x[next]) - T) <=
                      kPenSlack) ||
                    turn_exceeds(p, kMedium))
                    break;
                labels[p] = 0;
                marked = true;
                break;
            case Pass::D:
                if (labels[prev] + labels[next] == 27 && !turn_exceeds(p, kSmall))
                    labels[p] = 15;
                break;
            }
            // A turn that could not be made ends the pass (whose marks are
            // then taken back below).
            if (failed)
                break;
        }
    }
    if (failed) {
        // No analysis for a contour: the pass leaves the outline as it came.
        std::copy(g_detail.labels.begin(), g_detail.labels.end(), labels);
        g_detail.forget();
        return false;
    }
    return marked;
}

template <Pass pass>
void corner_pass(int* n, int16_t* labels, float* x, float* y, int16_t* khead, int khead_cap,
                 const float* W, const float* T, int* status)
{
    *status = 0;
    if (*n <= 0)
        return;
    bool marked = run_pass<pass>(*n, labels, x, y, khead, *W, *T);
    if (pass == Pass::C && marked) {
        compact_points(n, labels, x, y);
        fkhvdx(labels, x, y, *n, khead, khead_cap, status);
    }
}

} // namespace

void corner_pass_a(int* n, int16_t* labels, float* x, float* y, int16_t* khead, int khead_cap,
                   const float* W, const float* T, int* status)
{
    corner_pass<Pass::A>(n, labels, x, y, khead, khead_cap, W, T, status);
}

void corner_pass_b(int* n, int16_t* labels, float* x, float* y, int16_t* khead, int khead_cap,
                   const float* W, const float* T, int* status)
{
    corner_pass<Pass::B>(n, labels, x, y, khead, khead_cap, W, T, status);
}

void corner_pass_c(int* n, int16_t* labels, float* x, float* y, int16_t* khead, int khead_cap,
                   const float* W, const float* T, int* status)
{
    corner_pass<Pass::C>(n, labels, x, y, khead, khead_cap, W, T, status);
}

void corner_pass_d(int* n, int16_t* labels, float* x, float* y, int16_t* khead, int khead_cap,
                   const float* W, const float* T, int* status)
{
    corner_pass<Pass::D>(n, labels, x, y, khead, khead_cap, W, T, status);
}
