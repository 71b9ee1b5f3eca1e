// T-disconnection of a cubic outline: digitised, split along the connection
// of two marked corners, and fitted back keeping the unchanged sections.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "outline/rebuild/rebuild.h"
#include "tests/outline/labelled_outline.h"
#include "tests/outline/rebuild/rebuild_fixture.h"
#include "tests/outline/outline_messages_capture.h"

using testing_outline::Outline;

namespace {

constexpr int kCapacity = 2000;

// A T whose stem ends in a round cubic foot. The stem meets the bar at the
// corners (400, 600) and (200, 600), points 5 and 10.
Outline tee()
{
    Outline o;
    o.add(12, 200, 100);
    o.add(14, 200, -30);
    o.add(14, 400, -30);
    o.add(15, 400, 100);
    o.add(13, 400, 600);
    o.add(13, 600, 600);
    o.add(13, 600, 700);
    o.add(13, 0, 700);
    o.add(13, 0, 600);
    o.add(13, 200, 600);
    o.add(15, 200, 100);
    o.header();
    return o;
}

struct Prepared {
    Outline be = tee();
    Outline before = tee();
    int n = be.n();
    int status = -1;
    std::string said;

    int run(int i1, int i2)
    {
        be.room(kCapacity);
        const int capacity = kCapacity;
        OutlineMessagesCapture messages;
        discosubprepare(&capacity, be.khead.data(), be.labels.data(), be.x.data(), be.y.data(),
                        &n, nullptr, 4424, 300, &i1, &i2, 1, 1, &status);
        said = messages.take();
        return status;
    }
    bool unchanged() const
    {
        if (n != before.n())
            return false;
        for (int i = 0; i < n; ++i)
            if (be.labels[size_t(i)] != before.labels[size_t(i)] ||
                be.x[size_t(i)] != before.x[size_t(i)] || be.y[size_t(i)] != before.y[size_t(i)])
                return false;
        return true;
    }
};

}  // namespace

TEST(DiscoSubPrepare, SplitsTheTeeIntoBarAndStemKeepingTheCubicFoot)
{
    Prepared p;
    ASSERT_EQ(p.run(5, 10), 0) << p.said;
    EXPECT_EQ(p.said, "");
    // Nothing is refitted: the bar, then the stem with the foot's section as
    // it was; the joins of the foot come back as corners.
    const std::vector<std::vector<float>> expected = {
        {12, 400, 600}, {13, 600, 600}, {13, 600, 700}, {13, 0, 700},  {13, 0, 600},
        {13, 200, 600}, {13, 400, 600}, {12, 200, 600}, {13, 200, 100}, {14, 200, -30},
        {14, 400, -30}, {13, 400, 100}, {13, 400, 600}, {13, 200, 600}};
    ASSERT_EQ(p.n, static_cast<int>(expected.size()));
    for (int i = 0; i < p.n; ++i)
        EXPECT_EQ((std::vector<float>{float(p.be.labels[size_t(i)]), p.be.x[size_t(i)],
                                      p.be.y[size_t(i)]}),
                  expected[size_t(i)])
            << i;
}

TEST(DiscoSubPrepare, JoinsTheOuterContourAndTheHoleOfAnO)
{
    // Eight cubic sections each; the left points are the 13th of the outer
    // contour and the 38th, the 13th of the hole.
    Outline o;
    rebuild_test::add_circle(o, 0, 0, 500, 8, true, true);
    rebuild_test::add_circle(o, 0, 0, 300, 8, false, true);
    o.header();
    const Outline before = o;
    ASSERT_EQ(o.x[12], -500.0f);
    ASSERT_EQ(o.x[37], -300.0f);
    o.room(kCapacity);
    int n = before.n(), status = -1, i1 = 13, i2 = 38;
    const int capacity = kCapacity;
    OutlineMessagesCapture messages;
    discosubprepare(&capacity, o.khead.data(), o.labels.data(), o.x.data(), o.y.data(), &n,
                    nullptr, 4424, 300, &i1, &i2, 1, 2, &status);
    ASSERT_EQ(status, 0) << messages.take();
    // One contour from the outer left point over to the hole and back, with
    // every old section kept: all 32 control points are there as they were.
    EXPECT_EQ(n, before.n() + 1);
    EXPECT_EQ(o.labels[0], 12);
    EXPECT_EQ(o.x[0], -500.0f);
    EXPECT_EQ(o.x[size_t(n - 1)], -500.0f);
    int starts = 0, controls = 0;
    for (int i = 0; i < n; ++i) {
        starts += o.labels[size_t(i)] == 12;
        if (o.labels[size_t(i)] != 14)
            continue;
        for (int k = 0; k < before.n(); ++k)
            if (before.labels[size_t(k)] == 14 && before.x[size_t(k)] == o.x[size_t(i)] &&
                before.y[size_t(k)] == o.y[size_t(i)]) {
                ++controls;
                break;
            }
    }
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(controls, 32);
}

TEST(DiscoSubPrepare, FailuresSayWhyAndLeaveTheOutline)
{
    struct Case {
        const char* what;
        int i1, i2;
        const char* said;
    };
    const Case cases[] = {
        {"a control point is no point of the digitisation", 2, 10,
         "cannot find digs in vdx format !\n"},
        {"a point beyond the outline", 5, 40, "cannot find digs in vdx format !\n"},
        {"one corner twice", 5, 5, "discosubprepare: bad status discosub_ -1\n"},
        {"neighbouring corners", 5, 6, "discosubprepare: bad status discosub_ -2\n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Prepared p;
        EXPECT_EQ(p.run(k.i1, k.i2), 1);
        EXPECT_EQ(p.said, k.said);
        EXPECT_TRUE(p.unchanged());
    }
}

TEST(DiscoSubPrepare, SeededSweepOverCubicOutlines)
{
    // Cubic circles side by side or nested, cut or joined between two random
    // on-curve points: either the outline comes back unchanged with status 1,
    // or every old control point is kept and every contour is closed.
    uint32_t seed = 777;
    auto next = [&seed](int m) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % uint32_t(m));
    };
    int done = 0;
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        Outline o;
        const int contours = 1 + next(2);
        const bool nested = next(2) == 1;
        for (int c = 0; c < contours; ++c) {
            const double r = nested ? 800 - 400 * c : 300 + next(300);
            rebuild_test::add_circle(o, nested ? 0 : 2000 * c, 0, r, 3 + next(6), next(2) == 1,
                                     true);
        }
        o.header();
        const Outline before = o;
        std::vector<int> on_curve;
        for (int i = 0; i < o.n(); ++i)
            if (o.labels[size_t(i)] != 14)
                on_curve.push_back(i + 1);
        int i1 = on_curve[size_t(next(int(on_curve.size())))];
        int i2 = on_curve[size_t(next(int(on_curve.size())))];
        int c1 = 1, c2 = 1;
        for (int i = 1; i < o.n(); ++i)
            if (o.labels[size_t(i)] == 12) {
                c1 += i < i1;
                c2 += i < i2;
            }
        o.room(kCapacity);
        int n = before.n(), status = -1;
        const int capacity = kCapacity;
        OutlineMessagesCapture messages;
        discosubprepare(&capacity, o.khead.data(), o.labels.data(), o.x.data(), o.y.data(), &n,
                        nullptr, 4424, 300, &i1, &i2, c1, c2, &status);
        if (status != 0) {
            ASSERT_EQ(status, 1);
            EXPECT_NE(messages.take(), "");
            ASSERT_EQ(n, before.n());
            for (int i = 0; i < n; ++i)
                ASSERT_TRUE(o.x[size_t(i)] == before.x[size_t(i)] &&
                            o.y[size_t(i)] == before.y[size_t(i)] &&
                            o.labels[size_t(i)] == before.labels[size_t(i)]);
            continue;
        }
        ++done;
        int start = 0;
        for (int i = 1; i <= n; ++i)
            if (i == n || o.labels[size_t(i)] == 12) {
                EXPECT_EQ(o.x[size_t(start)], o.x[size_t(i - 1)]);
                EXPECT_EQ(o.y[size_t(start)], o.y[size_t(i - 1)]);
                start = i;
            }
        for (int k = 0; k < before.n(); ++k) {
            if (before.labels[size_t(k)] != 14)
                continue;
            bool kept = false;
            for (int i = 0; i < n && !kept; ++i)
                kept = o.x[size_t(i)] == before.x[size_t(k)] && o.y[size_t(i)] == before.y[size_t(k)];
            EXPECT_TRUE(kept) << k;
        }
    }
    EXPECT_GT(done, 20);
}
