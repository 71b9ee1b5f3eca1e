// Channel snapping of outline coordinates.
#include <gtest/gtest.h>

#include <vector>

#include "outline/rebuild/rebuild.h"
#include "tests/outline/labelled_outline.h"

using testing_outline::Outline;

namespace {

// With nx and ny left at 0 there are no channels at the start; a test either fills in xch and nx
// itself or has them collected by the call.
struct Channels {
    std::vector<float> xch = std::vector<float>(20), ych = std::vector<float>(20);
    int nx = 0, ny = 0;
    std::vector<float> work = std::vector<float>(200);
    float header[17] = {};
};

// Snaps the outline in place, after its header has been brought up to date with the points just
// added. The address of collect is that of the local parameter, so a change made to it does not
// reach the test, whereas nx, ny and the channel values do come back in c.
void snap(Outline& o, Channels& c, float tol, int collect, float slant = 0.0f)
{
    o.header();
    channelize_outline(o.labels.data(), o.x.data(), o.y.data(), o.n(), c.xch.data(), &c.nx,
                       c.ych.data(), &c.ny, 20, c.work.data(), c.header, o.khead.data(), &collect,
                       0, 0, nullptr, nullptr, tol, slant, 1, 0, nullptr);
}

}  // namespace

TEST(ChannelSnapping, CornersWithinTheToleranceMoveOntoTheChannel)
{
    Outline o(32);
    o.add(12, 100, 0);
    o.add(13, 300, 0);
    o.add(13, 300, 100);
    o.add(13, 102, 100);
    // At half a unit from the channel this point is well inside the tolerance, so only its label,
    // 1000 above a plain 13, holds it in place. The label loop at the end shows that the mark is
    // gone afterwards.
    o.add(1013, 101.5, 150);  // kept by the caller
    o.add(13, 105, 200);
    o.add(13, 100, 0);
    Channels c;
    c.xch[0] = 101;
    c.nx = 1;
    snap(o, c, 3, 0);
    EXPECT_EQ(o.x[0], 101);  // the start moves with the closing corner
    EXPECT_EQ(o.x[3], 101);
    EXPECT_EQ(o.x[4], 101.5f);
    // 105 is 4 units from the channel at 101, beyond the tolerance of 3.
    EXPECT_EQ(o.x[5], 105);
    EXPECT_EQ(o.x[6], 101);
    for (int16_t l : o.labels)
        EXPECT_TRUE(l >= 12 && l <= 15) << l;
}

TEST(ChannelSnapping, CurvePointsFollowTheirAnchorsInProportion)
{
    Outline o(32);
    o.add(12, 0, -50);
    o.add(15, 98, 0);
    o.add(14, 150.5, 60);
    o.add(15, 203, 100);
    o.add(13, 0, 100);
    o.add(13, 0, -50);
    Channels c;
    c.xch[0] = 100;
    c.xch[1] = 200;
    c.nx = 2;
    snap(o, c, 3, 0);
    EXPECT_EQ(o.x[1], 100);
    EXPECT_EQ(o.x[3], 200);
    // The anchors go from 98 and 203 to 100 and 200. The point lies (150.5 - 98) / 105 = 0.5 of
    // the way between them and stays halfway, at 150. No y channels are given, so its y is kept.
    EXPECT_FLOAT_EQ(o.x[2], 150);
    EXPECT_EQ(o.y[2], 60);
}

TEST(ChannelSnapping, CollectedChannelsAndTheShear)
{
    // Two stems at x 99/101 and 400/402 give channels 100 and 401.
    Outline o(32);
    o.add(12, 99, 0);
    o.add(13, 400, 0);
    o.add(13, 402, 700);
    o.add(13, 101, 700);
    o.add(13, 99, 0);
    Channels c;
    snap(o, c, 3, 1);
    ASSERT_EQ(c.nx, 2);
    EXPECT_EQ(o.x[0], 100);
    EXPECT_EQ(o.x[3], 100);
    EXPECT_EQ(o.x[1], 401);
    EXPECT_EQ(o.x[2], 401);
    EXPECT_EQ(o.y[0], 0);
    EXPECT_EQ(o.y[2], 700);

    // With a slant (the tangent of the italic angle, negative for a forward
    // lean) the outline is snapped upright and sheared back, rounded per point.
    Outline s(32);
    const float t = 0.2f;
    s.add(12, 100 + 0 * t, 0);
    s.add(13, 300, 0);
    s.add(13, 300 + 700 * t, 700);
    s.add(13, 101 + 700 * t, 700);
    s.add(13, 100, 0);
    Channels d;
    d.xch[0] = 100;
    d.nx = 1;
    // At height 700 the shear is 140: the corner at 241 stands at 101 when upright, snaps to 100
    // and returns to 240. The right side stands at 300, far from the only channel.
    snap(s, d, 3, 0, -t);
    EXPECT_EQ(s.x[3], 100 + 700 * t);
    EXPECT_EQ(s.x[0], 100);
}

TEST(ChannelSnapping, WithoutChannelsOnlyTheMarksGo)
{
    Outline o(32);
    o.add(12, 0, 0);
    o.add(14, 50, 20);
    o.add(14, 100, 0);
    o.add(14, 50, -20);
    o.add(14, 0, 0);
    o.add(12, 500, 0);
    o.add(113, 600, 0);  // a cut corner keeps its label
    o.add(13, 600, 100);
    o.add(13, 500, 0);
    std::vector<float> x0 = o.x;
    Channels c;
    snap(o, c, 3, 0);
    // Exact equality is meant here: with no channel to move to, not even a curve point may be
    // recomputed with a small error.
    EXPECT_EQ(o.x, x0);
    EXPECT_EQ(o.labels[6], 113);
    EXPECT_EQ(o.labels[1], 14);
}
