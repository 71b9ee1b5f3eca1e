// Digitising on a character record.
#include "record_fixture.h"

using namespace charops_test;

// Traces two contours through the digitising calls and checks the record they leave: seven points
// for the first and four for the second, each ending in a closing point that no call passed in.
TEST(RwbDigitise, ImporterBuildsClosedContours)
{
    CharPtr ch(rws_char_new());
    rwb_dig_begin(ch.get());
    rwb_dig_start_point(ch.get(), 0, 0);
    rwb_dig_corner_point(ch.get(), 100, 0);
    // One call appends three points, two control points of kind 14 and the end point of kind 13,
    // at indices 2 to 4.
    rwb_dig_cubic(ch.get(), 150, 0, 150, 100, 100, 100);
    rwb_dig_corner_point(ch.get(), 0, 100);
    // A new start point closes the first contour (auto-close).
    rwb_dig_start_point(ch.get(), 20, 20);
    rwb_dig_curve_point(ch.get(), 40, 20);
    rwb_dig_point(ch.get(), 40, 40, 15);
    // Ending closes the second contour as well, which is where the point at index 10 comes from.
    rwb_dig_end(ch.get());
    EXPECT_EQ(ch->status, 0);
    EXPECT_EQ(ch->flags & DIG_BITS, 0u);
    EXPECT_EQ(ch->spare, 0);
    const int16_t kinds[] = {12, 13, 14, 14, 13, 13, 13, 12, 14, 15, 13};
    ASSERT_EQ(rws_char_npoints(ch.get()), 11);
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(ch->types[i], kinds[i]) << i;
    EXPECT_EQ(ch->x[6], 0.0f);
    EXPECT_EQ(ch->y[6], 0.0f);
    EXPECT_EQ(ch->x[10], 20.0f);
    EXPECT_EQ(rws_char_contour_count(ch.get()), 2);
    // The box covers control points: the cubic itself reaches x = 137.5 at its middle, while its
    // handles lie at 150.
    EXPECT_EQ(rws_char_xmax(ch.get()), 150.0f);
}

TEST(RwbDigitise, RefusedAppendsStickUntilTheArraysArePrepared)
{
    CharPtr ch(rws_char_new());
    rwb_dig_begin(ch.get());
    rwb_dig_corner_point(ch.get(), 1, 1);  // no contour open
    EXPECT_EQ(ch->status, RWB_DIG_REFUSED);
    EXPECT_EQ(rws_char_npoints(ch.get()), 0);
    rwb_dig_start_point(ch.get(), 0, 0);   // refused as well: the status stays
    EXPECT_EQ(rws_char_npoints(ch.get()), 0);
    // A new begin clears the refused status; without it this start point would be turned away like
    // the one before.
    rwb_dig_begin(ch.get());
    rwb_dig_start_point(ch.get(), 0, 0);
    EXPECT_EQ(ch->status, 0);
    rwb_dig_append_char(ch.get(), ch.get());  // never into itself
    // Bit 0x800 refuses everything.
    ch->flags |= DIG_LOCKED;
    rwb_dig_corner_point(ch.get(), 5, 5);
    EXPECT_EQ(ch->status, RWB_DIG_REFUSED);
    // The count is still the one start point, so neither the self-append nor the locked append
    // added anything.
    EXPECT_EQ(rws_char_npoints(ch.get()), 1);
    // Outside digitising nothing is appended either.
    CharPtr idle(rws_char_new());
    rwb_dig_start_point(idle.get(), 0, 0);
    EXPECT_EQ(idle->status, RWB_DIG_REFUSED);
}

TEST(RwbDigitise, ResumeSnapAndOpenContours)
{
    CharPtr ch(rws_char_new());
    rwb_dig_begin(ch.get());
    // Begin has switched auto-close on. Clearing the bit before the second start point is what
    // leaves the first contour at two points.
    ch->flags &= ~static_cast<uint32_t>(DIG_AUTOCLOSE);
    rwb_dig_start_point(ch.get(), 0, 0);
    rwb_dig_corner_point(ch.get(), 10, 0);
    rwb_dig_start_point(ch.get(), 100, 0);  // the first contour stays open
    rwb_dig_corner_point(ch.get(), 200, 0);
    rwb_dig_corner_point(ch.get(), 200, 100);
    EXPECT_EQ(rwb_dig_snap_close(ch.get(), 4.0f), 0);  // far from the start
    rwb_dig_corner_point(ch.get(), 101, 1);
    // The last point is about 1.41 units from (100, 0), so it is moved onto the start instead of
    // another point being added; the count stays at 6.
    EXPECT_EQ(rwb_dig_snap_close(ch.get(), 4.0f), 1);
    EXPECT_EQ(ch->x[5], 100.0f);
    EXPECT_EQ(ch->y[5], 0.0f);
    EXPECT_EQ(ch->flags & DIG_OPEN, 0u);
    rwb_dig_end(ch.get());
    ASSERT_EQ(rws_char_npoints(ch.get()), 6);

    // The last contour is closed: resume opens nothing.
    rwb_dig_resume(ch.get(), 1);
    EXPECT_EQ(ch->flags & (DIG_ACTIVE | DIG_OPEN | DIG_AUTOCLOSE), DIG_ACTIVE | DIG_AUTOCLOSE);
    EXPECT_EQ(rwb_dig_contour_start(ch.get()), 0);
    // Append an open contour, end without auto-close, resume: it is open at its start.
    rwb_dig_start_point(ch.get(), 300, 0);
    rwb_dig_corner_point(ch.get(), 310, 0);
    // Resume with 1 has set the bit again, so it must be cleared here or the end would append a
    // closing point.
    ch->flags &= ~static_cast<uint32_t>(DIG_AUTOCLOSE);
    rwb_dig_end(ch.get());
    ASSERT_EQ(rws_char_npoints(ch.get()), 8);
    rwb_dig_resume(ch.get(), 0);
    EXPECT_EQ(ch->flags & DIG_OPEN, DIG_OPEN);
    EXPECT_EQ(rwb_dig_contour_start(ch.get()), 6);
    // Snapping needs more than three points in the contour.
    EXPECT_EQ(rwb_dig_snap_close(ch.get(), 1e6f), 0);
    rwb_dig_close_contour(ch.get());
    EXPECT_EQ(rws_char_npoints(ch.get()), 9);
    EXPECT_EQ(ch->x[8], 300.0f);
}

TEST(RwbDigitise, RunsRecordsAndGrowth)
{
    CharPtr ch(rws_char_new());
    rwb_dig_begin(ch.get());
    rwb_dig_start_point(ch.get(), 0, 0);
    const int16_t k[] = {13, 14, 13};
    const float xs[] = {5, 10, 20}, ys[] = {5, 30, 5};
    // The run is shifted as a whole so that its first point lands on (100, 0): the shift is (95,
    // -5), which takes (10, 30) to (105, 25).
    rwb_dig_points_at(ch.get(), 100, 0, k, xs, ys, 3);
    ASSERT_EQ(rws_char_npoints(ch.get()), 4);
    EXPECT_EQ(ch->x[1], 100.0f);
    EXPECT_EQ(ch->y[1], 0.0f);
    EXPECT_EQ(ch->x[2], 105.0f);
    EXPECT_EQ(ch->y[2], 25.0f);
    rwb_dig_points_at(ch.get(), 0, 0, k, xs, ys, 0);
    EXPECT_EQ(rws_char_npoints(ch.get()), 4);
    rwb_dig_close_contour(ch.get());
    // Another record appended whole, then a long contour that crosses the first capacity.
    CharPtr other(rws_char_new());
    rwb_dig_begin(other.get());
    rwb_dig_start_point(other.get(), 1, 1);
    rwb_dig_corner_point(other.get(), 2, 1);
    rwb_dig_end(other.get());
    rwb_dig_append_char(ch.get(), other.get());
    // Four points plus the closing one, then two digitised points plus the one that auto-close
    // added at the end.
    EXPECT_EQ(rws_char_npoints(ch.get()), 5 + 3);
    EXPECT_EQ(rws_char_points_cap(ch.get()), 30000);
    rwb_dig_start_point(ch.get(), 0, 0);
    while (rws_char_npoints(ch.get()) < 30000)
        rwb_dig_corner_point(ch.get(), 1, static_cast<float>(rws_char_npoints(ch.get())));
    EXPECT_EQ(rws_char_points_cap(ch.get()), 30000);
    rwb_dig_corner_point(ch.get(), 2, 2);  // the 30001st point
    // The arrays grow when a point no longer fits, not when they become full, and the capacity
    // doubles.
    EXPECT_EQ(rws_char_points_cap(ch.get()), 60000);
    EXPECT_EQ(ch->status, 0);
    // The tolerance is compared with the squared distance, limit included: 9 + 16 = 25.
    EXPECT_EQ(dig_within_tolerance(0, 0, 3, 4, 25.0f), 1);
    EXPECT_EQ(dig_within_tolerance(0, 0, 3, 4, 24.9f), 0);
    EXPECT_EQ(dig_directions_aligned(0, 0, 10, 0, 20, 0.5f), 1);
    EXPECT_EQ(dig_directions_aligned(0, 0, 10, 0, 20, 2), 0);
}
