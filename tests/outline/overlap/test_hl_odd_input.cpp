// Odd outlines through the public entries of the overlap merge and the contouring: each call
// ends within a time bound with a status, and a refusal leaves the outline as it came.
#include "outline/contouring/contouring.h"
#include "outline/geometry/geometry.h"
#include "outline/overlap/overlap.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

struct Odd {
    std::vector<int16_t> l;
    std::vector<float> x, y;
    // A closed contour through the points, each labelled as given (the first starts it).
    void contour(const std::vector<std::array<float, 2>> &p, const std::vector<int16_t> &labels) {
        for (std::size_t i = 0; i < p.size(); ++i) {
            l.push_back(i == 0 ? 12 : labels[i % labels.size()]);
            x.push_back(p[i][0]);
            y.push_back(p[i][1]);
        }
        l.push_back(13);
        x.push_back(p[0][0]);
        y.push_back(p[0][1]);
    }
    int n() const { return static_cast<int>(l.size()); }
};

// Runs check in a child process that gets seconds to finish; the test fails when it runs
// over, dies, or check returns false.
void within(int seconds, const std::string &name, const std::function<bool()> &check) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        alarm(static_cast<unsigned>(seconds));
        _exit(check() ? 0 : 2);
    }
    int ws = 0;
    ASSERT_EQ(waitpid(pid, &ws, 0), pid);
    if (WIFSIGNALED(ws)) {
        ADD_FAILURE() << name << ": "
                      << (WTERMSIG(ws) == SIGALRM ? "ran over " + std::to_string(seconds) + " s"
                                                  : "died of signal " + std::to_string(WTERMSIG(ws)));
        return;
    }
    EXPECT_TRUE(WIFEXITED(ws) && WEXITSTATUS(ws) == 0) << name << ": wrong answer";
}

bool same(const Odd &o, const int16_t *l, const float *x, const float *y, int n) {
    if (n != o.n()) return false;
    for (int i = 0; i < n; ++i)
        if (l[i] != o.l[i] || std::memcmp(&x[i], &o.x[i], sizeof(float)) != 0 ||
            std::memcmp(&y[i], &o.y[i], sizeof(float)) != 0)
            return false;
    return true;
}

bool all_finite(const float *x, const float *y, int n) {
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(x[i]) || !std::isfinite(y[i])) return false;
    return true;
}

// The union: status 0 with finite points, or 1 with the outline as it came; a point that is
// not finite, or lies beyond ten million units, is always refused.
bool union_answers(const Odd &o, bool refused) {
    std::vector<int16_t> l(10001, 0);
    std::vector<float> x(10001, 0.f), y(10001, 0.f), s1(1000), s2(1000), s3(1000);
    std::copy(o.l.begin(), o.l.end(), l.begin());
    std::copy(o.x.begin(), o.x.end(), x.begin());
    std::copy(o.y.begin(), o.y.end(), y.begin());
    float header[17] = {};
    header[7] = static_cast<float>(o.n());
    int step = 1, substep = 1, mode = 3, status = -1;
    hl_driver(&step, &substep, &mode, l.data(), x.data(), y.data(), s1.data(), s2.data(),
              s3.data(), header, &status);
    const int n = static_cast<int>(header[7]);
    if (status == 1) return same(o, l.data(), x.data(), y.data(), n);
    return !refused && status == 0 && n >= 0 && n <= 10000 && all_finite(x.data(), y.data(), n);
}

// The contouring with a pen of the given widths: status 0 with finite points, or 1 with the
// outline as it came.
bool contouring_answers(const Odd &o, float wx, float wy, bool refused) {
    const int capacity = 20000;
    std::vector<int16_t> l(capacity, 0), khead(1000);
    std::vector<float> x(capacity, 0.f), y(capacity, 0.f);
    std::vector<std::vector<float>> w(9, std::vector<float>(capacity));
    float *work[9];
    for (int k = 0; k < 9; ++k) work[k] = w[k].data();
    std::copy(o.l.begin(), o.l.end(), l.begin());
    std::copy(o.x.begin(), o.x.end(), x.begin());
    std::copy(o.y.begin(), o.y.end(), y.begin());
    contouring_settings_defaults();
    lgcn_parameters(wx, wy, 1.0f, 0, 1, 0, 0.0f, 2000.0f, 0.1f, 2.0f, 2.0f, 5.0f, 0.1f, 0.00001f,
                    50.0f, 0.1f, nullptr);
    int n = o.n(), status = 0;
    if (fkhvdx(l.data(), x.data(), y.data(), n, khead.data(), 1000, nullptr) != 0) return true;
    lgcn(l.data(), x.data(), y.data(), capacity, work, khead.data(), 1000, &n, 0, &status);
    if (status == 1) return same(o, l.data(), x.data(), y.data(), n);
    return !refused && status == 0 && all_finite(x.data(), y.data(), n);
}

struct OddCase {
    const char *name;
    Odd outline;
    bool refused;       // a point that is not finite
    bool far = false;   // a point beyond ten million units: the union refuses it
};

std::vector<OddCase> odd_cases() {
    std::vector<OddCase> cases;
    const std::vector<int16_t> corners{13}, curves{14}, mixed{14, 13, 14};
    const std::vector<std::array<float, 2>> square{{0, 0}, {400, 0}, {400, 400}, {0, 400}};
    auto with = [&](const char *name, std::vector<std::array<float, 2>> p,
                    const std::vector<int16_t> &labels, bool refused = false, bool far = false) {
        OddCase c{name, {}, refused, far};
        c.outline.contour(p, labels);
        // A second contour overlapping the first, so that the merge has work.
        c.outline.contour({{200, 200}, {600, 200}, {600, 600}, {200, 600}}, curves);
        cases.push_back(std::move(c));
    };
    with("not a number", {{0, 0}, {400, 0}, {kNaN, 400}, {0, 400}}, mixed, true);
    with("infinite", {{0, 0}, {kInf, 0}, {400, 400}, {0, 400}}, mixed, true);
    with("huge", {{0, 0}, {3e38f, 0}, {400, 4e37f}, {0, 400}}, mixed, false, true);
    with("far off", {{-2e9f, -2e9f}, {2e9f, -2e9f}, {2e9f, 2e9f}, {-2e9f, 2e9f}}, curves, false,
         true);
    with("just beyond reach", {{0, 0}, {400, 0}, {400, 10000001.f}, {0, 400}}, corners, false,
         true);
    with("one point", {{100, 100}}, corners);
    with("two curve points", {{100, 100}, {300, 300}}, curves);
    with("three curve points", {{0, 0}, {300, 10}, {20, 280}}, curves);
    with("curve points on one place", {{0, 0}, {400, 0}, {400, 0}, {400, 0}, {0, 400}}, curves);
    with("nearly one place", {{0, 0}, {400, 0}, {400.001f, 0.001f}, {399.999f, 0}, {0, 400}},
         curves);
    with("curve points in line", {{0, 0}, {100, 0}, {200, 0}, {300, 0}, {400, 0}, {200, 300}},
         curves);
    // Curve points that double back on themselves: every tangent turns against its chord.
    with("curve doubling back",
         {{0, 0}, {400, 0}, {0, 1}, {400, 2}, {0, 3}, {400, 400}, {0, 400}}, curves);
    with("zigzag of curve points",
         {{0, 0}, {50, 300}, {100, -300}, {150, 300}, {200, -300}, {250, 300}, {300, 0},
          {150, 500}},
         curves);
    with("square", square, corners);
    return cases;
}

TEST(OddInput, UnionsEndWithAStatus) {
    for (const OddCase &c : odd_cases())
        within(20, c.name, [&] { return union_answers(c.outline, c.refused || c.far); });
}

TEST(OddInput, ContouringsEndWithAStatus) {
    for (const OddCase &c : odd_cases())
        for (const float w : {0.5f, 40.f})
            within(20, std::string(c.name) + " width " + std::to_string(w),
                   [&] { return contouring_answers(c.outline, w, w / 2, c.refused); });
}

} // namespace
