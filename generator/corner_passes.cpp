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

// The outline analysis of the last pass with the outline it was made for.
// The four passes run one after the other on one outline and mostly change
// a few contours or none: the rows of a contour whose points are bit for bit
// those of the same contour last time are taken over (a contour's rows
// depend on its own points only) instead of being made again. The rows hold
// what the passes read, the direction change of every point of a contour.
struct DetailCache {
    std::vector<int16_t> labels;
    std::vector<float> x, y;
    std::vector<std::pair<int, int>> spans;  // 0-based first and last point of each contour
    std::vector<VdxDetailPoint> rows, made;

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
    }
    const VdxDetailPoint* get(int n, const int16_t* l, const float* px, const float* py,
                              const int16_t* kh)
    {
        int contours = 0, points = 0;
        get_contour_count(kh, &contours, &points);
        made.resize(static_cast<size_t>(n));
        std::vector<std::pair<int, int>> now;
        now.reserve(static_cast<size_t>(std::max(contours, 0)));
        for (int c = 1; c <= contours; ++c) {
            int sense = 0, depth = 0, first = 0, last = 0, status = 0;
            vdx4poi(kh, c, &sense, &depth, &first, &last, &status);
            if (status != 0 || first < 1 || last < first || last > n) {
                forget();
                return nullptr;
            }
            const int f = first - 1, e = last - 1;
            const size_t k = now.size();
            if (same_contour(k, f, e, l, px, py))
                std::copy(rows.begin() + spans[k].first, rows.begin() + spans[k].second + 1,
                          made.begin() + f);
            else if (vdxdetail_turns_contour(n, first, last, l, px, py, made.data()) != 0) {
                forget();
                return nullptr;
            }
            now.emplace_back(f, e);
        }
        rows.swap(made);
        spans.swap(now);
        labels.assign(l, l + n);
        x.assign(px, px + n);
        y.assign(py, py + n);
        return rows.data();
    }
};
DetailCache g_detail;

// Visits every corner after the first point of every contour and applies
// the pass's test and change. Returns true when pass C marked a point.
bool run_pass(Pass pass, int n, int16_t* labels, const float* x, const float* y,
              const int16_t* khead, double W, double T, int* status)
{
    const VdxDetailPoint* detail = g_detail.get(n, labels, x, y, khead);
    if (!detail)
        return false;
    auto turn = [&](int i) { return std::fabs(static_cast<double>(detail[i].dphi)); };
    bool marked = false;
    int ncontours = khead_contour_count(khead);
    for (int c = 1; c <= ncontours; ++c) {
        int sense, depth, first1, last1;
        if (vdx4poi(khead, c, &sense, &depth, &first1, &last1, status) != 0)
            break;
        int f = first1 - 1, l = last1 - 1;
        if (f < 0 || l >= n || l - f < 2)
            continue;
        for (int p = f + 1; p <= l; ++p) {
            if (labels[p] != 13)
                continue;
            int prev = nextind(f, l, -1, p);
            int next = nextind(f, l, 1, p);
            switch (pass) {
            case Pass::A:
            case Pass::B: {
                int next2 = nextind(f, l, 1, next);
                if (labels[prev] != 14 || labels[next] != 13 || labels[next2] != 14)
                    break;
                if (p == l || next == l)
                    break;
                if (turn(p) > kSmallTurn || turn(next) > kSmallTurn)
                    break;
                double ddx = std::fabs(static_cast<double>(x[p]) - x[next]);
                double ddy = std::fabs(static_cast<double>(y[p]) - y[next]);
                if (pass == Pass::A && ddx <= kPenSlack && std::fabs(ddy - T) <= kPenSlack) {
                    labels[p] = 14;
                    labels[next] = 14;
                } else if (pass == Pass::B && ddy <= kPenSlack &&
                           std::fabs(ddx - W) <= kPenSlack) {
                    labels[p] = 15;
                    labels[next] = 15;
                }
                break;
            }
            case Pass::C:
                if (labels[prev] != 14 || labels[next] != 14 || p == l)
                    break;
                if (turn(p) > kMediumTurn)
                    break;
                if (std::fabs(std::fabs(static_cast<double>(x[prev]) - x[next]) - T) <=
                    kPenSlack) {
                    labels[p] = 0;
                    marked = true;
                }
                break;
            case Pass::D:
                if (labels[prev] + labels[next] == 27 && turn(p) <= kSmallTurn)
                    labels[p] = 15;
                break;
            }
        }
    }
    return marked;
}

void corner_pass(Pass pass, int* n, int16_t* labels, float* x, float* y, int16_t* khead,
                 int khead_cap, const float* W, const float* T, int* status)
{
    *status = 0;
    if (*n <= 0)
        return;
    bool marked = run_pass(pass, *n, labels, x, y, khead, *W, *T, status);
    if (pass == Pass::C && marked) {
        compact_points(n, labels, x, y);
        fkhvdx(labels, x, y, *n, khead, khead_cap, status);
    }
}

} // namespace

void corner_pass_a(int* n, int16_t* labels, float* x, float* y, int16_t* khead, int khead_cap,
                   const float* W, const float* T, int* status)
{
    corner_pass(Pass::A, n, labels, x, y, khead, khead_cap, W, T, status);
}

void corner_pass_b(int* n, int16_t* labels, float* x, float* y, int16_t* khead, int khead_cap,
                   const float* W, const float* T, int* status)
{
    corner_pass(Pass::B, n, labels, x, y, khead, khead_cap, W, T, status);
}

void corner_pass_c(int* n, int16_t* labels, float* x, float* y, int16_t* khead, int khead_cap,
                   const float* W, const float* T, int* status)
{
    corner_pass(Pass::C, n, labels, x, y, khead, khead_cap, W, T, status);
}

void corner_pass_d(int* n, int16_t* labels, float* x, float* y, int16_t* khead, int khead_cap,
                   const float* W, const float* T, int* status)
{
    corner_pass(Pass::D, n, labels, x, y, khead, khead_cap, W, T, status);
}
