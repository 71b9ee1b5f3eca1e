// Corner passes over a stroked outline in the pen frame (x along the nib's
// width, y along its thickness). Sweeping the rectangular nib leaves short
// flat ends and small corners where a swept curve meets the next piece; the
// passes relabel or remove them so that the letter reads as drawn.
#include "generator/letter_generation.h"

#include "outline/geometry/geometry.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Ten degrees computed with pi taken as 3.1415, and about 45 degrees.
constexpr double kSmallTurn = 0.17452777777777778;
constexpr double kMediumTurn = 0.785;
constexpr double kPenSlack = 10.0;

enum class Pass { A, B, C, D };

// The outline analysis of the last pass with the outline it was made for.
// The four passes run one after the other on one outline and mostly change
// nothing: a pass whose outline is bit for bit the last one's takes the
// analysis over instead of making it again.
struct DetailCache {
    std::vector<int16_t> labels, khead;
    std::vector<float> x, y;
    VdxDetailPoint* detail = nullptr;

    ~DetailCache() { free_and_clear(&detail); }
    bool holds(int n, const int16_t* l, const float* px, const float* py, const int16_t* kh,
               size_t kwords) const
    {
        const size_t m = static_cast<size_t>(n);
        return detail && labels.size() == m && khead.size() == kwords &&
               std::memcmp(labels.data(), l, m * sizeof(int16_t)) == 0 &&
               std::memcmp(x.data(), px, m * sizeof(float)) == 0 &&
               std::memcmp(y.data(), py, m * sizeof(float)) == 0 &&
               std::memcmp(khead.data(), kh, kwords * sizeof(int16_t)) == 0;
    }
    const VdxDetailPoint* get(int n, const int16_t* l, const float* px, const float* py,
                              const int16_t* kh)
    {
        int contours = 0, points = 0;
        get_contour_count(kh, &contours, &points);
        const size_t kwords = 2 + 6 * static_cast<size_t>(contours > 0 ? contours : 0);
        if (holds(n, l, px, py, kh, kwords))
            return detail;
        free_and_clear(&detail);
        detail = vdxdetail_turns(n, kh, l, px, py);
        if (detail) {
            labels.assign(l, l + n);
            x.assign(px, px + n);
            y.assign(py, py + n);
            khead.assign(kh, kh + kwords);
        }
        return detail;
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
