// The generator's output font through the whole-font conversion: digitised to cubic and back,
// and through the conversion entry of the character record.
#include "road_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace road_test;

namespace {

struct QuietOutput {
    QuietOutput() { testing::internal::CaptureStdout(); }
    ~QuietOutput() { testing::internal::GetCapturedStdout(); }
};

// A dense polyline of every contour of a cubic character (labels 12, 13, 15 on the curve, 14
// control points in pairs).
std::vector<std::vector<std::pair<double, double>>> flatten_cubic(const ReadChar& c)
{
    std::vector<std::vector<std::pair<double, double>>> out;
    const int n = static_cast<int>(c.labels.size());
    for (int i = 0; i < n;) {
        std::vector<std::pair<double, double>> poly{{c.x[i], c.y[i]}};
        int j = i + 1;
        while (j < n && c.labels[j] != 12) {
            if (c.labels[j] == 14 && j + 2 < n) {
                for (int m = 1; m <= 64; ++m) {
                    const double t = m / 64.0, u = 1 - t;
                    poly.emplace_back(
                        u * u * u * c.x[j - 1] + 3 * u * u * t * c.x[j] +
                            3 * u * t * t * c.x[j + 1] + t * t * t * c.x[j + 2],
                        u * u * u * c.y[j - 1] + 3 * u * u * t * c.y[j] +
                            3 * u * t * t * c.y[j + 1] + t * t * t * c.y[j + 2]);
                }
                j += 3;
            } else {
                poly.emplace_back(c.x[j], c.y[j]);
                ++j;
            }
        }
        out.push_back(poly);
        i = j;
    }
    return out;
}

double distance_to(const std::vector<std::vector<std::pair<double, double>>>& polys, double px,
                   double py)
{
    double best = 1e300;
    for (const auto& poly : polys)
        for (size_t k = 0; k + 1 < poly.size(); ++k) {
            const double ax = poly[k].first, ay = poly[k].second;
            const double vx = poly[k + 1].first - ax, vy = poly[k + 1].second - ay;
            const double l2 = vx * vx + vy * vy;
            double t = l2 > 0 ? ((px - ax) * vx + (py - ay) * vy) / l2 : 0;
            t = std::fmax(0.0, std::fmin(1.0, t));
            best = std::fmin(best, std::hypot(ax + t * vx - px, ay + t * vy - py));
        }
    return best;
}

} // namespace

TEST(GeneratedFontConversion, DigitisedToCubicAndBack)
{
    TempDir dir;
    const std::string vdx = dir.file("t.vdx"), be = dir.file("t.be"), back = dir.file("b.vdx");
    comparison_params p;
    int step = 0;
    {
        QuietOutput q;
        ASSERT_EQ(run_comparison(nullptr, p, vdx.c_str(), &step, nullptr), 0);
    }
    std::vector<std::string> said;
    auto sink = [&](int, const char* t) { said.push_back(t); };
    int status = -1;
    ASSERT_EQ(conv_font_1to1(vdx.c_str(), be.c_str(), "vx", "be", 0, 1, &status, sink), 0);
    EXPECT_TRUE(said.empty()) << said.front();
    int st = 0;
    const auto digitised = read_font(vdx, false, &st);
    ASSERT_EQ(st, 0);
    const auto cubic = read_font(be, true, &st);
    ASSERT_EQ(st, 0);
    ASSERT_EQ(cubic.size(), digitised.size());
    ASSERT_GE(cubic.size(), 26u);
    double worst = 0;
    for (size_t c = 0; c < cubic.size(); ++c) {
        const ReadChar& b = cubic[c];
        const ReadChar& d = digitised[c];
        EXPECT_EQ(b.number, d.number);
        // Whole side bearings that add up to the advance, the advance kept to its unit.
        EXPECT_EQ(b.head[8], b.head[9] + b.head[10] + b.head[11]) << b.number;
        EXPECT_EQ(b.head[9], std::round(b.head[9])) << b.number;
        // The advance is taken as the sum of the stored parts, which may differ by a unit.
        EXPECT_NEAR(b.head[8], d.head[8], 1.0) << b.number;
        // The cubic outline passes the digitised points (read, like the cubic one, relative to
        // the box) within the fitting tolerance.
        const auto polys = flatten_cubic(b);
        const double dx = b.head[12] - d.head[12];
        for (size_t i = 0; i < d.labels.size(); ++i)
            worst = std::max(worst, distance_to(polys, d.x[i] + dx, d.y[i]));
    }
    EXPECT_LT(worst, 15.0 + 1.0);  // the tolerance in a 15000 body, and the stored whole units
    said.clear();
    ASSERT_EQ(conv_font_1to1(be.c_str(), back.c_str(), "be", "vx", 0, 1, &status, sink), 0);
    EXPECT_TRUE(said.empty());
    const auto again = read_font(back, false, &st);
    ASSERT_EQ(st, 0);
    ASSERT_EQ(again.size(), cubic.size());
    for (size_t c = 0; c < again.size(); ++c) {
        EXPECT_EQ(again[c].number, cubic[c].number);
        EXPECT_NEAR(again[c].head[8], cubic[c].head[8], 1.0) << again[c].number;
    }
}
