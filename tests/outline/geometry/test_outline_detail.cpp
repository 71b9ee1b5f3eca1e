#include <gtest/gtest.h>

#include "outline/outline_messages_capture.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "outline/geometry/geometry.h"

namespace {

const double kPi = 3.14159265358979323846;

struct Outline {
    std::vector<int16_t> labels;
    std::vector<float> x, y;
    std::vector<int16_t> khead = std::vector<int16_t>(200);
    void add(int16_t l, double px, double py)
    {
        labels.push_back(l);
        x.push_back(static_cast<float>(px));
        y.push_back(static_cast<float>(py));
    }
    int n() const { return static_cast<int>(labels.size()); }
    // Builds the header and runs the analysis.
    VdxDetailPoint* detail()
    {
        int status = -1;
        fkhvdx(labels.data(), x.data(), y.data(), n(), khead.data(), 200, &status);
        EXPECT_EQ(status, 0);
        return vdxdetail(n(), khead.data(), labels.data(), x.data(), y.data());
    }
};

Outline square(bool ccw)
{
    Outline o;
    o.add(12, 0, 0);
    if (ccw) {
        o.add(13, 100, 0);
        o.add(13, 100, 100);
        o.add(13, 0, 100);
    } else {
        o.add(13, 0, 100);
        o.add(13, 100, 100);
        o.add(13, 100, 0);
    }
    o.add(13, 0, 0);
    return o;
}

Outline circle(int m, double r, bool ccw)
{
    Outline o;
    for (int i = 0; i <= m; ++i) {
        double a = (ccw ? 1 : -1) * 2 * kPi * i / m;
        o.add(i == 0 ? 12 : 14, r * std::cos(a), r * std::sin(a));
    }
    o.x[m] = o.x[0];
    o.y[m] = o.y[0];
    return o;
}

// A corner and an S-shaped run of curve points ending in a corner, or with
// tangent_end in a tangent point followed by one more corner.
void add_s_run_contour(Outline& o, bool tangent_end)
{
    o.add(12, 0, -200);
    o.add(13, 0, 0);
    for (int i = 1; i <= 5; ++i)
        o.add(14, 60 * i, 80 * std::sin(2 * kPi * i / 6));
    if (tangent_end) {
        o.add(15, 360, 0);
        o.add(13, 360, -200);
    } else {
        o.add(13, 360, 0);
    }
    o.add(13, 0, -200);
}

}  // namespace

TEST(VdxDetail, SquareTurnsByQuarterTurnsWithItsOrientation)
{
    for (bool ccw : {true, false}) {
        Outline o = square(ccw);
        VdxDetailPoint* t = o.detail();
        ASSERT_NE(t, nullptr);
        for (int i = 0; i < 5; ++i) {
            EXPECT_NEAR(t[i].dphi, (ccw ? 1 : -1) * kPi / 2, 1e-6) << i;
            EXPECT_EQ(t[i].infl, 0);
            EXPECT_EQ(t[i].islike, 0);
            EXPECT_EQ(t[i].has_circles, 0);
            EXPECT_FLOAT_EQ(t[i].weg, 100.0f);
        }
        EXPECT_EQ(t[0].ke, 12);
        EXPECT_EQ(t[0].ke_eff, 13);
        free_and_clear(&t);
        EXPECT_EQ(t, nullptr);
    }
}

TEST(VdxDetail, CircleOfCurvePointsHasBiarcsOfItsRadius)
{
    for (bool ccw : {true, false}) {
        Outline o = circle(8, 500, ccw);
        VdxDetailPoint* t = o.detail();
        ASSERT_NE(t, nullptr);
        for (int i = 0; i <= 8; ++i) {
            EXPECT_EQ(t[i].has_circles, 1) << i;
            EXPECT_NEAR(t[i].r1, ccw ? 500 : -500, 5) << i;
            EXPECT_NEAR(t[i].r2, ccw ? 500 : -500, 5) << i;
            EXPECT_EQ(t[i].infl, 0);
            // Arc length of an eighth of the circle.
            EXPECT_NEAR(t[i].weg, 2 * kPi * 500 / 8, 3) << i;
            EXPECT_NEAR(t[i].dphi, 0, 1e-6);
        }
        free_and_clear(&t);
    }
}

TEST(VdxDetail, SShapedRunMarksItsInflection)
{
    Outline o;
    add_s_run_contour(o, false);
    VdxDetailPoint* t = o.detail();
    ASSERT_NE(t, nullptr);
    // The curvature changes sign at the middle curve point (180, 0).
    for (int i = 0; i < o.n(); ++i)
        EXPECT_EQ(t[i].infl, i == 4 ? 1 : 0) << i;
    free_and_clear(&t);
}

// The turns-only table agrees with the full one in every value it fills.
TEST(VdxDetail, TurnsOnlyTableMatchesTheFullOne)
{
    Outline mixed;
    add_s_run_contour(mixed, true);
    for (Outline o : {square(true), circle(8, 500, false), mixed}) {
        VdxDetailPoint* full = o.detail();
        VdxDetailPoint* turns =
            vdxdetail_turns(o.n(), o.khead.data(), o.labels.data(), o.x.data(), o.y.data());
        ASSERT_NE(full, nullptr);
        ASSERT_NE(turns, nullptr);
        for (int i = 0; i < o.n(); ++i) {
            EXPECT_EQ(turns[i].ke, full[i].ke);
            EXPECT_EQ(turns[i].ke_eff, full[i].ke_eff);
            EXPECT_EQ(turns[i].cein, full[i].cein) << i;
            EXPECT_EQ(turns[i].sein, full[i].sein) << i;
            EXPECT_EQ(turns[i].caus, full[i].caus) << i;
            EXPECT_EQ(turns[i].saus, full[i].saus) << i;
            EXPECT_EQ(turns[i].dphi, full[i].dphi) << i;
            EXPECT_EQ(turns[i].has_circles, 0);
        }
        free_and_clear(&full);
        free_and_clear(&turns);
    }
}

// Rows made contour by contour, each alone into a table of stale rows, are
// bit for bit those of the whole table; a range outside the points is refused.
TEST(VdxDetail, ContourRowsMatchTheWholeTable)
{
    Outline o = circle(8, 500, true);
    const Outline sq = square(false);
    for (int i = 0; i < sq.n(); ++i)
        o.add(sq.labels[i], sq.x[i] + 2000, sq.y[i]);
    add_s_run_contour(o, true);
    int status = -1;
    fkhvdx(o.labels.data(), o.x.data(), o.y.data(), o.n(), o.khead.data(), 200, &status);
    ASSERT_EQ(status, 0);
    VdxDetailPoint* whole =
        vdxdetail_turns(o.n(), o.khead.data(), o.labels.data(), o.x.data(), o.y.data());
    ASSERT_NE(whole, nullptr);
    std::vector<VdxDetailPoint> rows(static_cast<size_t>(o.n()));
    for (VdxDetailPoint& r : rows)
        r.dphi = r.cein = r.tcos = 7.0f;
    const int spans[3][2] = {{1, 9}, {10, 14}, {15, 24}};
    // Last contour first, so that no contour finds the work of the one before it.
    for (int c = 2; c >= 0; --c)
        EXPECT_EQ(vdxdetail_turns_contour(o.n(), spans[c][0], spans[c][1], o.labels.data(),
                                          o.x.data(), o.y.data(), rows.data()),
                  0);
    for (int i = 0; i < o.n(); ++i) {
        const VdxDetailPoint &a = rows[static_cast<size_t>(i)], &b = whole[i];
        EXPECT_EQ(a.ke, b.ke) << i;
        EXPECT_EQ(a.ke_eff, b.ke_eff) << i;
        for (auto f : {&VdxDetailPoint::X, &VdxDetailPoint::Y, &VdxDetailPoint::tcos,
                       &VdxDetailPoint::tsin, &VdxDetailPoint::gwork, &VdxDetailPoint::ccos,
                       &VdxDetailPoint::csin, &VdxDetailPoint::clen, &VdxDetailPoint::sein,
                       &VdxDetailPoint::cein, &VdxDetailPoint::saus, &VdxDetailPoint::caus,
                       &VdxDetailPoint::dphi})
            EXPECT_EQ(std::memcmp(&(a.*f), &(b.*f), sizeof(float)), 0) << i;
    }
    // Made for the corners only, the corners' rows are those of the whole
    // table and the other rows stay as they were.
    std::vector<VdxDetailPoint> corners(static_cast<size_t>(o.n()));
    for (VdxDetailPoint& r : corners)
        r.dphi = r.cein = r.tcos = 7.0f;
    const std::vector<VdxDetailPoint> stale = corners;
    int made = 0;
    for (int c = 2; c >= 0; --c)
        EXPECT_EQ(vdxdetail_turns_contour_labelled(o.n(), spans[c][0], spans[c][1],
                                                   o.labels.data(), o.x.data(), o.y.data(), 13,
                                                   corners.data()),
                  0);
    for (int i = 0; i < o.n(); ++i) {
        const VdxDetailPoint &a = corners[static_cast<size_t>(i)];
        const VdxDetailPoint &b = o.labels[static_cast<size_t>(i)] == 13
                                      ? rows[static_cast<size_t>(i)]
                                      : stale[static_cast<size_t>(i)];
        made += o.labels[static_cast<size_t>(i)] == 13;
        EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << i;
    }
    EXPECT_GT(made, 0);
    EXPECT_LT(made, o.n());
    free_and_clear(&whole);
    const VdxDetailPoint before = rows[0];
    EXPECT_EQ(vdxdetail_turns_contour(o.n(), 0, 9, o.labels.data(), o.x.data(), o.y.data(),
                                      rows.data()),
              1);
    EXPECT_EQ(vdxdetail_turns_contour(o.n(), 15, 25, o.labels.data(), o.x.data(), o.y.data(),
                                      rows.data()),
              1);
    EXPECT_EQ(std::memcmp(&before, &rows[0], sizeof before), 0);
}

// The direction change at a corner made from the curve runs beside it alone
// is the contour rows' to the bit, whatever corners were asked about before:
// random contours of corners, curve and tangent points (runs of one chord, a
// closing curve or tangent point, points on top of each other, runs that
// turn back), the corners asked about in a random order.
TEST(VdxDetail, CornerTurnsFromTheirRunsMatchTheContourRows)
{
    uint32_t seed = 2024;
    auto next = [&]() {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    VdxCornerRuns runs;
    int asked = 0;
    for (int round = 0; round < 400; ++round) {
        Outline o;
        std::vector<std::pair<int, int>> spans;
        const int contours = 1 + static_cast<int>(next() % 3);
        for (int c = 0; c < contours; ++c) {
            const int m = 3 + static_cast<int>(next() % 14);
            const int first = o.n() + 1;
            const double cx = 3000.0 * c, r = 200 + next() % 400;
            for (int i = 0; i < m; ++i) {
                double a = 2 * kPi * i / m + 0.3 * ((next() % 1000) / 1000.0 - 0.5);
                double rr = r * (0.6 + 0.8 * ((next() % 1000) / 1000.0));
                int16_t label = i == 0 ? 12 : static_cast<int16_t>(13 + next() % 3);
                if (i > 0 && next() % 9 == 0) {  // a point on top of the one before
                    o.add(label, o.x.back(), o.y.back());
                    continue;
                }
                o.add(label, cx + rr * std::cos(a), rr * std::sin(a));
            }
            o.add(static_cast<int16_t>(13 + next() % 3), o.x[first - 1], o.y[first - 1]);
            spans.emplace_back(first, o.n());
        }
        std::vector<VdxDetailPoint> rows(static_cast<size_t>(o.n()));
        for (const auto& sp : spans)
            ASSERT_EQ(vdxdetail_turns_contour_labelled(o.n(), sp.first, sp.second,
                                                       o.labels.data(), o.x.data(), o.y.data(),
                                                       13, rows.data()),
                      0);
        std::vector<std::pair<int, int>> corners;  // contour, point
        for (size_t c = 0; c < spans.size(); ++c)
            for (int k = spans[c].first; k < spans[c].second; ++k)
                if (o.labels[static_cast<size_t>(k)] == 13)
                    corners.emplace_back(static_cast<int>(c), k);
        for (size_t i = corners.size(); i > 1; --i)
            std::swap(corners[i - 1], corners[next() % i]);
        vdxdetail_corner_runs_reset(&runs, o.n());
        for (const auto& ck : corners) {
            const auto& sp = spans[static_cast<size_t>(ck.first)];
            float dphi = 7.0f;
            ASSERT_EQ(vdxdetail_corner_turn(&runs, o.n(), sp.first, sp.second, o.labels.data(),
                                            o.x.data(), o.y.data(), ck.second, &dphi),
                      0)
                << round << " " << ck.second;
            const float want = rows[static_cast<size_t>(ck.second)].dphi;
            EXPECT_EQ(std::memcmp(&dphi, &want, sizeof dphi), 0)
                << round << " " << ck.second << " " << dphi << " " << want;
            ++asked;
        }
        // A point that is no corner of the contour is refused.
        float dphi = 0.0f;
        EXPECT_EQ(vdxdetail_corner_turn(&runs, o.n(), spans[0].first, spans[0].second,
                                        o.labels.data(), o.x.data(), o.y.data(),
                                        spans[0].first - 1, &dphi),
                  1);
    }
    EXPECT_GT(asked, 1000);
}

TEST(VdxDetail, FlatStretchMarks)
{
    // One curve point on a straight line between two corners: a flat
    // stretch (13, 13) marks only the point itself.
    Outline a;
    a.add(12, 0, 0);
    a.add(13, 100, 0);
    a.add(14, 200, 0);
    a.add(13, 300, 0);
    a.add(13, 150, 200);
    a.add(13, 0, 0);
    VdxDetailPoint* t = a.detail();
    ASSERT_NE(t, nullptr);
    std::vector<int> got;
    for (int i = 0; i < a.n(); ++i)
        got.push_back(t[i].islike);
    EXPECT_EQ(got, (std::vector<int>{0, 0, 13, 0, 0, 0}));
    free_and_clear(&t);

    // Two curve points: the first is marked (13, 14) -> 13 with 15 for its
    // neighbour, then the second (14, 13) marks 15, 13 and 13 for the corner.
    Outline b;
    b.add(12, 0, 0);
    b.add(13, 100, 0);
    b.add(14, 200, 0);
    b.add(14, 300, 0);
    b.add(13, 400, 0);
    b.add(13, 200, 200);
    b.add(13, 0, 0);
    t = b.detail();
    ASSERT_NE(t, nullptr);
    got.clear();
    for (int i = 0; i < b.n(); ++i)
        got.push_back(t[i].islike);
    EXPECT_EQ(got, (std::vector<int>{0, 0, 15, 13, 13, 0, 0}));
    free_and_clear(&t);
}

TEST(VdxDetail, CornerAfterCurvedStartReadsNothingBeforeTheContour)
{
    // The start position is a curve point (closing label 14) and a corner
    // follows it: the tangent arriving at that corner is taken from the
    // closing point, never from before the arrays.
    Outline o;
    o.add(12, 0, 100);
    o.add(13, 100, 0);
    o.add(13, 0, -100);
    o.add(14, -70, 0);
    o.add(14, 0, 100);
    VdxDetailPoint* t = o.detail();
    ASSERT_NE(t, nullptr);
    EXPECT_FLOAT_EQ(t[1].cein, t[4].tcos);
    EXPECT_FLOAT_EQ(t[1].sein, t[4].tsin);
    for (int i = 0; i < o.n(); ++i)
        EXPECT_TRUE(std::isfinite(t[i].dphi));
    free_and_clear(&t);
}

TEST(VdxDetail, DegenerateInputs)
{
    Outline one;
    one.add(12, 5, 5);
    VdxDetailPoint* t = one.detail();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t[0].ke, 12);
    EXPECT_EQ(t[0].X, 5.0f);
    free_and_clear(&t);

    int16_t empty[2] = {0, 2};
    t = vdxdetail(0, empty, nullptr, nullptr, nullptr);
    EXPECT_NE(t, nullptr);
    free_and_clear(&t);

    // A header that names more points than the arrays hold is refused.
    Outline s = square(true);
    int status = 0;
    fkhvdx(s.labels.data(), s.x.data(), s.y.data(), 5, s.khead.data(), 200, &status);
    OutlineMessagesCapture messages;
    t = vdxdetail(4, s.khead.data(), s.labels.data(), s.x.data(), s.y.data());
    std::string out = messages.take();
    EXPECT_EQ(t, nullptr);
    EXPECT_EQ(out, "<vdxdetail> bad status vdx4poi 2, exiting \n");
}

TEST(VdxDetail, AccessorsCountRowsFromOne)
{
    Outline o = square(true);
    VdxDetailPoint* t = o.detail();
    ASSERT_NE(t, nullptr);
    float weg = 0;
    vdxdetail_length(t, 2, &weg);
    EXPECT_FLOAT_EQ(weg, 100.0f);
    float v[13];
    vdxdetail_directions(t, 2, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8],
                         &v[9], &v[10], &v[11], &v[12]);
    EXPECT_NEAR(v[10], 0, 1e-6);         // in: along +x
    EXPECT_NEAR(v[11], kPi / 2, 1e-6);  // out: along +y
    int infl = 7;
    vdxdetail_inflection(t, 2, &infl);
    EXPECT_EQ(infl, 0);
    free_and_clear(&t);
}

TEST(VdxDetail, DumpOfASquare)
{
    Outline o = square(true);
    VdxDetailPoint* t = o.detail();
    ASSERT_NE(t, nullptr);
    testing::internal::CaptureStdout();
    vdxdetail_dump(o.n(), t);
    std::string out = testing::internal::GetCapturedStdout();
    free_and_clear(&t);
    const char* expected =
        "ind  ke       X       Y   C      S      G      C0      S0        DS   sein   cein   saus"
        "   caus    wrein   wraus   dphideg weg\n"
        "  0  12       0       0   0.00   0.00   0.00   1.00    0.00     100  -1.00   0.00   0.00"
        "   1.00     -90       0      90    100\n"
        "  1  13     100       0   0.00   0.00   0.00   0.00    1.00     100   0.00   1.00   1.00"
        "   0.00       0      90      90    100\n"
        "  2  13     100     100   0.00   0.00   0.00  -1.00    0.00     100   1.00   0.00   0.00"
        "  -1.00      90     180      90    100\n"
        "  3  13       0     100   0.00   0.00   0.00   0.00   -1.00     100   0.00  -1.00  -1.00"
        "   0.00     180     -90      90    100\n"
        "  4  13       0       0   0.00   0.00   0.00   0.00    0.00       0  -1.00   0.00   0.00"
        "   1.00     -90       0      90    100\n";
    EXPECT_EQ(out, expected);
}
