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
