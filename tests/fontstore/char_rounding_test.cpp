/*
 * Builds one-contour records and checks how rws_char_round_coords rounds points, header and
 * metrics under each policy. Policy 0 puts the box's left edge at 0 and coarsens the step until
 * the values fit. Policies 1 and 2 round to whole units, and 3 leaves the points alone.
 */
#include "fontstore/fontstore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

RwsChar* make_char(std::vector<float> x, std::vector<float> y, double advance, double lsb)
{
    RwsChar* ch = rws_char_new();
    rws_char_set_npoints(ch, static_cast<int>(x.size()));
    for (size_t i = 0; i < x.size(); ++i) {
        ch->types[i] = i == 0 ? 12 : 13;
        ch->x[i] = x[i];
        ch->y[i] = y[i];
    }
    rws_char_set_advance(ch, advance);
    rws_char_set_lsb(ch, lsb);
    return ch;
}

} // namespace

TEST(CharRounding, FitsIntoSixteenBitsWithTheSmallestStep)
{
    RwsChar* ch = make_char({10.4f, 200.6f, 100}, {0, 50, 100}, 250, 20);
    ASSERT_EQ(rws_char_round_coords(ch, 0), 0);
    EXPECT_EQ(ch->x[0], 0);
    EXPECT_EQ(ch->x[1], 190);
    EXPECT_EQ(ch->head[RWS_HEAD_XMIN], 0);
    EXPECT_EQ(ch->head[RWS_HEAD_XMAX], 190);
    rws_char_free(&ch);

    // An advance of 70000: step 3, every value a multiple of 3.
    ch = make_char({0, 1000, 2000}, {-100, 50, 5000}, 70000, 0);
    ch->vadvance = 12.6;
    ASSERT_EQ(rws_char_round_coords(ch, 0), 0);
    // Step 2 would still need 35000 steps, beyond 32767; step 3 needs 23333, and 23333 * 3 =
    // 69999.
    EXPECT_EQ(ch->head[RWS_HEAD_TWIDTH], 69999);
    EXPECT_EQ(ch->head[RWS_HEAD_YMIN], -99);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(std::fmod(ch->x[i], 3.0f), 0.0f);
        EXPECT_EQ(std::fmod(ch->y[i] - ch->head[RWS_HEAD_YMIN], 3.0f), 0.0f);
    }
    EXPECT_EQ(ch->vadvance, 13); // vertical metrics only whole
    rws_char_free(&ch);

    // A box of 32768 units counting both edges: step 2.
    ch = make_char({0, 32767}, {0, 0}, 100, 0);
    ASSERT_EQ(rws_char_round_coords(ch, 0), 0);
    // 32767 / 2 = 16383.5 goes up to 16384 steps, hence 32768.
    EXPECT_EQ(ch->head[RWS_HEAD_XMAX], 32768);
    rws_char_free(&ch);
}

TEST(CharRounding, RoundsToWholeUnitsWithTheBoxAtTheSideBearing)
{
    for (int policy : {1, 2}) {
        RwsChar* ch = make_char({10.4f, 200.6f}, {-5.5f, 300.5f}, 250.7, 20.2);
        ASSERT_EQ(rws_char_round_coords(ch, policy), 0);
        const float* h = ch->head;
        EXPECT_EQ(h[RWS_HEAD_XMIN], 20);
        // The box grows outwards: 20.2 + (200.6 - 10.4) = 210.4 goes up to 211, while the left
        // edge 20.2 goes down to 20.
        EXPECT_EQ(h[RWS_HEAD_XMAX], 211);
        EXPECT_EQ(h[RWS_HEAD_TWIDTH], 251);
        EXPECT_EQ(h[RWS_HEAD_LSB], 20);
        EXPECT_EQ(h[RWS_HEAD_CWIDTH], 191);
        // The rounded bearings and box width still add up to the advance: 20 + 191 + 40 = 251.
        EXPECT_EQ(h[RWS_HEAD_RSB], 40);
        EXPECT_EQ(h[RWS_HEAD_YMIN], -6);
        EXPECT_EQ(h[RWS_HEAD_YMAX], 301);
        EXPECT_EQ(ch->x[0], 20);
        EXPECT_EQ(ch->y[0], -6);
        rws_char_free(&ch);
    }
    RwsChar* ch = make_char({10.4f}, {1.5f}, 20, 0);
    ASSERT_EQ(rws_char_round_coords(ch, 3), 0);
    EXPECT_EQ(ch->x[0], 10.4f); // only the header refreshed
    rws_char_free(&ch);
    EXPECT_EQ(rws_char_round_coords(nullptr, 0), RWS_NO_CHAR);
}
