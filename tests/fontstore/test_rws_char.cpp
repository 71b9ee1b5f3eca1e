// The character record: life cycle, capacity, accessors, selection, copy,
// compare and header recompute.
#include "fontstore/fontstore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

// rws_char_free takes the address of a pointer. Here that is the deleter's own parameter, so the
// unique_ptr's copy is not touched by the call.
struct CharDeleter {
    void operator()(RwsChar* ch) const { rws_char_free(&ch); }
};
using CharPtr = std::unique_ptr<RwsChar, CharDeleter>;

CharPtr new_char() { return CharPtr(rws_char_new()); }

// Counter-clockwise squares of side w at (x0, y0), as 5 points each.
void add_square(std::vector<int16_t>& t, std::vector<float>& x, std::vector<float>& y, float x0,
                float y0, float w)
{
    // The corners run lower left, lower right, upper right, upper left, and the fifth point
    // repeats the first to close the square. For (120, 10) and w = 100 that gives x = 120, 220,
    // 220, 120, 120 and y = 10, 10, 110, 110, 10.
    const float px[] = {x0, x0 + w, x0 + w, x0, x0};
    const float py[] = {y0, y0, y0 + w, y0 + w, y0};
    for (int i = 0; i < 5; ++i) {
        // Kind 12 opens a contour and 13 continues it, so squares appended to the same arrays
        // still count as separate contours.
        t.push_back(i == 0 ? 12 : 13);
        x.push_back(px[i]);
        y.push_back(py[i]);
    }
}

// A record holding the given squares (x0, y0, w triples).
CharPtr char_with_squares(std::initializer_list<std::array<float, 3>> squares)
{
    CharPtr ch = new_char();
    std::vector<int16_t> t;
    std::vector<float> x, y;
    for (const auto& s : squares)
        add_square(t, x, y, s[0], s[1], s[2]);
    // EXPECT rather than ASSERT, because a fatal gtest assertion may only stand in a function that
    // returns void.
    EXPECT_EQ(rws_char_set_points(ch.get(), static_cast<int>(t.size()), t.data(), x.data(), y.data()), 0);
    return ch;
}

// Builds a hint code block: a 4-byte length that counts itself, then the 16-bit words. Three words
// give 4 + 2 * 3 = 10 bytes, the length the copy test reads back. The caller releases the block
// with std::free.
RwsHintCode* make_code(std::initializer_list<uint16_t> words)
{
    uint32_t len = 4 + 2 * static_cast<uint32_t>(words.size());
    auto* bytes = static_cast<unsigned char*>(std::malloc(len));
    std::memcpy(bytes, &len, 4);
    size_t i = 4;
    for (uint16_t w : words) {
        std::memcpy(bytes + i, &w, 2);
        i += 2;
    }
    return reinterpret_cast<RwsHintCode*>(bytes);
}

}  // namespace

// Pins the answer to a null record: status-returning calls give 103, counts 0, the number -1 and
// pointers null. Two null records compare as different, not as equal.
TEST(RwsChar, NullRecordAnswersNeutrally)
{
    EXPECT_EQ(rws_char_status(nullptr), 103);
    EXPECT_EQ(rws_char_alloc(nullptr), 103);
    EXPECT_EQ(rws_char_npoints(nullptr), 0);
    EXPECT_EQ(rws_char_number(nullptr), -1);
    EXPECT_EQ(rws_char_x(nullptr), nullptr);
    // With no record to read, the second argument comes back as the default body.
    EXPECT_EQ(rws_char_body(nullptr, 15000), 15000);
    EXPECT_STREQ(rws_char_name(nullptr), "ZAQNONAME");
    EXPECT_EQ(rws_char_set_points(nullptr, 0, nullptr, nullptr, nullptr), 103);
    EXPECT_EQ(rws_char_clear(nullptr), 103);
    EXPECT_EQ(rws_char_copy(nullptr, nullptr), 103);
    EXPECT_EQ(rws_char_compare(nullptr, nullptr, 1), 1);
    EXPECT_EQ(rws_char_selection(nullptr, 5), nullptr);
    EXPECT_EQ(rws_char_contour_ptr(nullptr, 0, nullptr, nullptr), nullptr);
    // Nothing is returned here or by the free below; the test only needs both calls to come back.
    rws_char_set_status(nullptr, 3);
    RwsChar* none = nullptr;
    rws_char_free(&none);
}

// A new record has no arrays until an accessor needs them. The check for a null head must
// therefore stand before the first call of rws_char_x, which creates them.
TEST(RwsChar, FreshRecordAllocatesOnFirstUse)
{
    CharPtr ch = new_char();
    ASSERT_TRUE(ch);
    EXPECT_EQ(rws_char_npoints(ch.get()), 0);
    EXPECT_EQ(rws_char_number(ch.get()), -1);
    EXPECT_EQ(ch->head, nullptr);  // the accessors above did not allocate
    float* x = rws_char_x(ch.get());
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x[0], 0);
    EXPECT_EQ(x[29999], 0);  // zero-filled
    EXPECT_EQ(rws_char_types(ch.get())[29999], 0);
    EXPECT_EQ(rws_char_points_cap(ch.get()), 30000);
    // The contour array has two leading words and six words per contour, so 1000 slots take 2 + 6
    // * 1000 = 6002.
    EXPECT_EQ(*rws_char_contours_len(ch.get()), 6002);
    EXPECT_EQ(rws_char_contour_slots(ch.get()), 1000);
    EXPECT_EQ(ch->scan_runs_cap, 60000);
    EXPECT_EQ(ch->scan_lines_cap, 30000);
    // The scan runs share their memory with the x coordinates, so writing one overwrites the
    // other; a record holds either an outline or scan data.
    EXPECT_EQ(reinterpret_cast<void*>(ch->scan_runs), reinterpret_cast<void*>(ch->x));
    EXPECT_EQ(rws_char_contour_count(ch.get()), 0);
    // Only the arrays go and their capacity drops to 0; the record itself stays valid and can
    // still be read.
    rws_char_free_arrays(ch.get());
    EXPECT_EQ(ch->head, nullptr);
    EXPECT_EQ(ch->points_cap, 0);
    EXPECT_EQ(ch->number, -1);
}

// The second argument picks the mode: 0 refuses a request above the capacity, 1 only ever grows,
// and 2 also cuts down to the size asked for.
TEST(RwsChar, ResizePoints)
{
    CharPtr ch = new_char();
    // The refused request still creates the default arrays, which is why the capacity reads 30000
    // two lines on and the direct writes after it have memory to go to.
    EXPECT_EQ(rws_char_resize_points(ch.get(), 0, 40000), 106);
    EXPECT_EQ(rws_char_status(ch.get()), 106);
    EXPECT_EQ(ch->points_cap, 30000);
    // The last old slot and a kind are marked so that the growth to 40000 can be seen to carry the
    // old contents over.
    ch->x[29999] = 7;
    ch->types[0] = 12;
    ASSERT_EQ(rws_char_resize_points(ch.get(), 1, 40000), 0);
    EXPECT_EQ(ch->points_cap, 40000);
    EXPECT_EQ(ch->scan_runs_cap, 80000);
    EXPECT_EQ(ch->x[29999], 7);
    EXPECT_EQ(ch->types[0], 12);
    EXPECT_EQ(ch->x[39999], 0);  // new space zero-filled
    EXPECT_EQ(ch->y[30000], 0);

    EXPECT_EQ(rws_char_resize_points(ch.get(), 1, 10), 0);  // growing only: unchanged
    EXPECT_EQ(ch->points_cap, 40000);
    // Set by hand to exceed the coming capacity of 10, so that the shrink has a point count to
    // cut.
    ch->npoints = 20;
    ASSERT_EQ(rws_char_resize_points(ch.get(), 2, 10), 0);
    EXPECT_EQ(ch->points_cap, 10);
    EXPECT_EQ(ch->types[0], 12);
    EXPECT_EQ(ch->npoints, 10);  // never more points than the arrays hold
    EXPECT_EQ(rws_char_resize_points(ch.get(), 0, 0), 0);  // only makes sure arrays exist
    EXPECT_EQ(ch->points_cap, 10);

    // The selection follows the point arrays.
    ASSERT_NE(rws_char_selection(ch.get(), 5), nullptr);
    // Growing from 10 to 12 keeps the ten set flags and adds two cleared ones, so new slots never
    // start out selected.
    ASSERT_EQ(rws_char_resize_points(ch.get(), 1, 12), 0);
    EXPECT_EQ(ch->sel[9], 1);
    EXPECT_EQ(ch->sel[11], 0);

    EXPECT_EQ(rws_char_reserve_points(ch.get(), 1, 20, 100), 0);
    EXPECT_EQ(ch->points_cap, 50);
}

// Contour slots resize apart from the points. The expected lengths all follow 2 + 6 * slots: 2 for
// none, 14 for two and 20 for three.
TEST(RwsChar, ResizeContours)
{
    CharPtr ch = char_with_squares({{0, 0, 100}, {200, 0, 100}, {400, 0, 100}});
    EXPECT_EQ(rws_char_resize_contours(ch.get(), 0, 2000), 107);
    EXPECT_EQ(ch->contours_len, 6002);
    // Mode 3 with 0 slots leaves just the two leading words and drops the contour records, while
    // the points stay in place.
    ASSERT_EQ(rws_char_resize_contours(ch.get(), 3, 0), 0);
    EXPECT_EQ(ch->contours_len, 2);
    EXPECT_EQ(rws_char_contour_count(ch.get()), 0);  // cut to the records that fit
    ASSERT_EQ(rws_char_resize_contours(ch.get(), 1, 2), 0);
    EXPECT_EQ(ch->contours_len, 14);
    // The records are derived from the points, so they can be made again after being cut. Three
    // squares need three slots, and the rebuild grows the array from 14 to 20 words by itself.
    EXPECT_EQ(rws_char_rebuild_contours(ch.get()), 0);
    EXPECT_EQ(rws_char_contour_count(ch.get()), 3);
    EXPECT_EQ(ch->contours_len, 20);
}

TEST(RwsChar, SetPointsUpdatesHeaderAndContours)
{
    // The second square spans 140..160 by 30..50 and lies inside the first, so the extents come
    // from the first alone and the second gets depth 1.
    CharPtr ch = char_with_squares({{120, 10, 100}, {140, 30, 20}});
    EXPECT_EQ(rws_char_npoints(ch.get()), 10);
    float* h = ch->head;
    // Head slot 7 holds the point count, 12 to 15 hold xmin, xmax, ymin and ymax, and 10 the box
    // width, here 220 - 120 = 100.
    EXPECT_EQ(h[7], 10);
    EXPECT_EQ(h[12], 120);
    EXPECT_EQ(h[13], 220);
    EXPECT_EQ(h[14], 10);
    EXPECT_EQ(h[15], 110);
    EXPECT_EQ(h[10], 100);
    EXPECT_EQ(h[2], 3);
    EXPECT_EQ(h[5], 12);
    EXPECT_EQ(h[16], 1);
    ASSERT_EQ(rws_char_contour_count(ch.get()), 2);
    int first = -1, count = -1;
    // The two outputs are the index of the contour's first point and the number of contours in the
    // record, not the number of points in this contour.
    int16_t* rec = rws_char_contour_ptr(ch.get(), 1, &first, &count);
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(first, 5);
    EXPECT_EQ(count, 2);
    int16_t sense, depth, spare;
    uint16_t np;
    int32_t f;
    // A third argument of 0 reads the record's fields into the outputs; 1 writes them from the
    // same pointers.
    rws_char_contour_info(ch.get(), 1, 0, &sense, &depth, &spare, &np, &f);
    EXPECT_EQ(sense, 1);
    EXPECT_EQ(depth, 1);
    EXPECT_EQ(np, 5);
    EXPECT_EQ(f, 5);
    // First and last contour, out of range.
    rws_char_contour_info(ch.get(), 0, 0, &sense, &depth, &spare, &np, &f);
    EXPECT_EQ(f, 0);
    EXPECT_EQ(depth, 0);
    // An index past the last contour returns null and also sets the point count to 0, so no value
    // of the previous contour is left in it.
    EXPECT_EQ(rws_char_contour_info(ch.get(), 2, 0, &sense, &depth, &spare, &np, &f), nullptr);
    EXPECT_EQ(np, 0);
    EXPECT_EQ(rws_char_contour_ptr(ch.get(), -1, nullptr, nullptr), nullptr);
    int16_t new_sense = -1;
    // Null pointers leave their fields alone, so only the sense changes. It lands at index 4: two
    // leading words, then the third word of the first record.
    rws_char_contour_info(ch.get(), 0, 1, &new_sense, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(ch->contours[4], -1);

    // Passing the record's own arrays only changes the count within the capacity.
    EXPECT_EQ(rws_char_set_npoints(ch.get(), 5), 0);
    // Lowering the count hides the second square without erasing it, which is why raising the
    // count to 10 again brings both contours back.
    EXPECT_EQ(rws_char_contour_count(ch.get()), 1);
    EXPECT_EQ(h[13], 220);
    EXPECT_EQ(rws_char_set_npoints(ch.get(), 10), 0);  // the points kept their values
    EXPECT_EQ(rws_char_contour_count(ch.get()), 2);
    // One point above the capacity is refused with 106 and the old count stays, since this call
    // does not grow the arrays.
    EXPECT_EQ(rws_char_set_npoints(ch.get(), 30001), 106);
    EXPECT_EQ(rws_char_npoints(ch.get()), 10);
    EXPECT_EQ(rws_char_set_points(ch.get(), 3, nullptr, ch->x, ch->y), 101);

    // A bigger outline grows the arrays.
    std::vector<int16_t> t(40000, 14);
    std::vector<float> x(40000, 1.0f), y(40000, 2.0f);
    t[0] = 12;
    // Marks t[0] and t[20000] as contour starts. The two contours then have 20000 points each,
    // below the limit of 32767 that the next test covers.
    for (int i = 1; i < 40000; i += 20000)
        t[i - 1] = 12;
    ASSERT_EQ(rws_char_set_points(ch.get(), 40000, t.data(), x.data(), y.data()), 0);
    EXPECT_EQ(ch->points_cap, 40000);
    EXPECT_EQ(rws_char_contour_count(ch.get()), 2);
}

TEST(RwsChar, ContourOfMoreThan32767PointsGivesStatus)
{
    CharPtr ch = new_char();
    // With just the first kind set to 12, all 32768 points fall into a single contour, one more
    // than a signed 16-bit count can hold. The result is 108, both as return value and as stored
    // status.
    std::vector<int16_t> t(32768, 14);
    std::vector<float> x(32768), y(32768);
    t[0] = 12;
    for (int i = 0; i < 32768; ++i)
        x[i] = static_cast<float>(i);
    EXPECT_EQ(rws_char_set_points(ch.get(), 32768, t.data(), x.data(), y.data()), 108);
    EXPECT_EQ(rws_char_status(ch.get()), 108);
}

// The right bearing is what the advance leaves after the left bearing and the box width: 300 - 120
// - 100 = 80.
TEST(RwsChar, UpdateHeaderShift)
{
    CharPtr ch = char_with_squares({{120, 0, 100}});
    rws_char_set_advance(ch.get(), 300);
    rws_char_set_lsb(ch.get(), 120);
    ASSERT_EQ(rws_char_update_header(ch.get(), 0, 0), 0);
    float rsb = rws_char_rsb(ch.get());
    EXPECT_EQ(rsb, 80);
    // A second argument of 1 moves the outline so that its xmin becomes 0. The width stays 100 and
    // the left bearing is kept, so the right bearing does not change either.
    ASSERT_EQ(rws_char_update_header(ch.get(), 1, 0), 0);
    EXPECT_EQ(ch->x[0], 0);
    EXPECT_EQ(ch->x[1], 100);
    EXPECT_EQ(rws_char_xmin(ch.get()), 0);
    EXPECT_EQ(rws_char_xmax(ch.get()), 100);
    EXPECT_EQ(rws_char_lsb(ch.get()), 120);
    EXPECT_EQ(rws_char_rsb(ch.get()), rsb);

    // A point with a negative kind does not count for the extents.
    ch->types[2] = -13;
    // Point 1 still lies at x = 100, so xmax stays 100 although this point is moved far outside.
    ch->x[2] = 5000;
    rws_char_update_header(ch.get(), 0, 0);
    EXPECT_EQ(rws_char_xmax(ch.get()), 100);
}

// Outline format 5 makes the record hold scan data instead of points. The format has to be set
// first, as the scan calls refuse a record of another format with 105.
TEST(RwsChar, ScanLineCharacter)
{
    CharPtr ch = new_char();
    rws_char_set_outline_format(ch.get(), 5);
    EXPECT_EQ(rws_char_set_points(ch.get(), 0, nullptr, nullptr, nullptr), 0);
    // With no points, the extents are all set to 1 in this format, which makes the box width 0.
    EXPECT_EQ(rws_char_xmin(ch.get()), 1);
    EXPECT_EQ(rws_char_ymax(ch.get()), 1);
    EXPECT_EQ(rws_char_box_width(ch.get()), 0);
    EXPECT_EQ(ch->contours[0], 0);
    EXPECT_EQ(ch->contours[1], 2);
    int16_t t[5] = {12, 13, 13, 13, 13};
    float x[5] = {0}, y[5] = {0};
    // A scan-line record takes no outline, even when the points would fit.
    EXPECT_EQ(rws_char_set_points(ch.get(), 5, t, x, y), 105);

    EXPECT_EQ(rws_char_set_scan_type(ch.get(), -21), 0);
    EXPECT_EQ(rws_char_scan_type(ch.get()), -21);
    EXPECT_EQ(rws_char_scan_runs_cap(ch.get()), 60000);
    EXPECT_EQ(rws_char_scan_run_count(ch.get()), 29998);
    // The first two entries of scan_lines are counts and the line data starts behind them, so
    // rws_char_scan_lines returns the array plus 2.
    ch->scan_lines[0] = 7;  // run words
    ch->scan_lines[1] = 2;  // line words
    EXPECT_EQ(rws_char_scan_first_count(ch.get()), 7);
    EXPECT_EQ(rws_char_scan_line_count(ch.get()), 2);
    EXPECT_EQ(rws_char_scan_lines(ch.get()), ch->scan_lines + 2);
    EXPECT_EQ(rws_char_used_slots(ch.get()), 5);  // max(7/2 + 1, 2 + 3)
    ch->scan_lines[0] = 20;
    // The run words now decide: 20 / 2 + 1 = 11 is more than the 2 + 3 = 5 slots of the line
    // words.
    EXPECT_EQ(rws_char_used_slots(ch.get()), 11);
    ch->scan_lines[1] = 1 << 30;  // corrupt count: never beyond the arrays
    EXPECT_EQ(rws_char_used_slots(ch.get()), 30000);
    // A valid count goes back in before the record is copied and compared below.
    ch->scan_lines[1] = 2;
    EXPECT_EQ(rws_char_contour_count(ch.get()), 0);

    CharPtr other = new_char();
    EXPECT_EQ(rws_char_set_scan_type(other.get(), 21), 105);
    EXPECT_EQ(rws_char_scan_runs(other.get()), nullptr);
    EXPECT_EQ(rws_char_scan_type(other.get()), 0);

    // Copies carry the scan data.
    ch->scan_runs[19] = 33;
    // These are the last entries in use: run word 19 of 20, and index 3 after two counts and two
    // line words. A copy that stopped one entry short would miss them.
    ch->scan_lines[3] = 44;
    CharPtr copy(rws_char_dup(ch.get()));
    EXPECT_EQ(copy->scan_runs[19], 33);
    EXPECT_EQ(copy->scan_lines[3], 44);
    EXPECT_EQ(rws_char_compare(ch.get(), copy.get(), 1), 0);
    copy->scan_runs[19] = 34;
    EXPECT_EQ(rws_char_compare(ch.get(), copy.get(), 1), 1);
}

TEST(RwsChar, MetricsFlagsAndNames)
{
    CharPtr ch = new_char();
    rws_char_set_lsb(ch.get(), 50);
    // The width is written straight into the header, so the right bearing is 500 - 50 - 400 = 50.
    // The write relies on the lsb setter having created the head array.
    ch->head[10] = 400;
    rws_char_set_advance(ch.get(), 500);
    EXPECT_EQ(rws_char_rsb(ch.get()), 50);
    rws_char_set_number(ch.get(), 65);
    EXPECT_EQ(ch->head[3], 65);
    EXPECT_EQ(std::string(rws_char_name(ch.get())), "ZAQ65");
    rws_char_set_number(ch.get(), -1);
    EXPECT_STREQ(rws_char_name(ch.get()), "ZAQNONAME");

    rws_char_set_flags(ch.get(), 0x8000 | 0x10000);
    // The autohint flag is returned as its bit, 0x8000, while the vertical metrics flag 0x10000 is
    // returned as plain 1.
    EXPECT_EQ(rws_char_autohint(ch.get()), 0x8000);
    EXPECT_EQ(rws_char_vmetrics_flag(ch.get()), 1);
    rws_char_set_autohint(ch.get(), 0);
    EXPECT_EQ(rws_char_autohint(ch.get()), 0);
    // The bits below 0x10 are not part of the selection mode and are dropped: 0x1F is stored as
    // 0x10.
    rws_char_set_selection_mode(ch.get(), 0x1F);
    EXPECT_EQ(rws_char_selection_mode(ch.get()), 0x10);

    // User statuses are stored 1000 higher, which keeps them apart from the record's own codes
    // such as 101 to 108.
    EXPECT_EQ(rws_char_set_user_status(ch.get(), 7), 1007);
    EXPECT_EQ(rws_char_status(ch.get()), 1007);
    EXPECT_EQ(rws_char_user_status(ch.get()), 7);

    EXPECT_EQ(rws_scan_type_to_flags(-21), 0x6000u);
    EXPECT_EQ(rws_scan_type_from_flags(0x6000), -21);
    EXPECT_EQ(rws_scan_type_to_flags(11), 0u);
    // An unknown type maps to the same flags as type 11, so it would read back as 11.
    EXPECT_EQ(rws_scan_type_to_flags(99), 0u);
    EXPECT_EQ(rws_scan_type_from_flags(0), 11);

    // The bottom bearing follows the rule of the right one: height advance 1000 less top bearing
    // 100 less box height 900 gives 0. The box height is 700 - (-200).
    rws_char_set_metrics(ch.get(), 3, 600, 20, 1000, 100);
    ch->head[14] = -200;
    ch->head[15] = 700;
    EXPECT_EQ(rws_char_bsb(ch.get()), 0);
    EXPECT_EQ(rws_char_box_height(ch.get()), 900);
    double xmin = 1, ymax = 0;
    rws_char_box(ch.get(), &xmin, nullptr, nullptr, &ymax);
    EXPECT_EQ(ymax, 700);
    ch->head[4] = 2.5f;
    ch->head[16] = -2.5f;
    // Header floats are rounded to the nearest integer with halves going away from zero: 2.5 gives
    // 3 and -2.5 gives -3.
    EXPECT_EQ(rws_char_next_number(ch.get()), 3);
    EXPECT_EQ(rws_char_unit(ch.get()), -3);
    EXPECT_EQ(rws_char_body(ch.get(), 15000), 15000);
    rws_char_set_body(ch.get(), 1000);
    EXPECT_EQ(rws_char_body(ch.get(), 15000), 1000);
    // The contour and header words take 2 bytes each. Each point slot takes 10: a 2-byte kind and
    // two 4-byte floats.
    EXPECT_EQ(rws_char_record_size(ch.get()), (6002 + 288) * 2 + 30000 * 10);
}

// The header is a derived copy of the record's own fields. Mode 0 reads it, mode 1 writes all but
// number and point count, and mode 2 writes those two as well; null pointers are skipped.
TEST(RwsChar, HeaderGetAndSet)
{
    CharPtr ch = char_with_squares({{0, 0, 100}});
    rws_char_set_number_widths(ch.get(), 97, 300, 10);
    int number = 0, next = 0, type = 0, np = 0, unit = 0;
    double adv = 0, xmax = 0;
    rws_char_header(ch.get(), 0, &number, &next, &type, &np, &adv, nullptr, nullptr, nullptr,
                    nullptr, &xmax, nullptr, nullptr, &unit);
    EXPECT_EQ(number, 97);
    EXPECT_EQ(np, 5);
    EXPECT_EQ(adv, 300);
    EXPECT_EQ(xmax, 100);
    EXPECT_EQ(unit, 1);
    int new_number = 5, new_np = 9, new_next = 98;
    double new_adv = 400;
    rws_char_header(ch.get(), 1, &new_number, &new_next, nullptr, &new_np, &new_adv, nullptr,
                    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(ch->head[3], 97);  // mode 1 leaves number and npoints
    EXPECT_EQ(ch->head[4], 98);
    EXPECT_EQ(ch->head[8], 400);
    EXPECT_EQ(ch->advance, 300);  // only the header changes
    rws_char_header(ch.get(), 2, &new_number, nullptr, nullptr, &new_np, nullptr, nullptr,
                    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(ch->head[3], 5);
    EXPECT_EQ(ch->head[7], 9);
    // Refreshing the header takes the values from the record's fields again, so direct header
    // edits are lost: number 5 goes back to 97 and advance 400 to 300.
    rws_char_update_header(ch.get(), 0, 0);
    EXPECT_EQ(ch->head[3], 97);
    EXPECT_EQ(ch->head[8], 300);
}

// The second argument of rws_char_selection picks the action: 1 makes the array if needed, 2
// returns it only when something in use is selected, 4 frees it and 5 sets every flag.
TEST(RwsChar, Selection)
{
    CharPtr ch = new_char();
    // Without point arrays, the selection has no entries and the arrays stay absent.
    int32_t* s = rws_char_selection(ch.get(), 1);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(ch->head, nullptr);
    rws_char_alloc(ch.get());  // the selection then grows with the arrays
    // A write to the last slot is valid only because allocating the point arrays also enlarged the
    // existing selection.
    ch->sel[29999] = 1;
    rws_char_selection(ch.get(), 4);
    EXPECT_EQ(ch->sel, nullptr);

    s = rws_char_selection(ch.get(), 5);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s[0], 1);
    EXPECT_EQ(s[29999], 1);
    EXPECT_EQ(rws_char_selection(ch.get(), 2), nullptr);  // mode 0: nothing in use

    CharPtr sq = char_with_squares({{0, 0, 100}, {200, 0, 100}, {400, 0, 100}});
    // Four flags for three contours: the last one, 9, must not be copied. Any nonzero flag counts
    // as selected, so 5 and 1 give a count of 2.
    const int32_t flags[] = {0, 5, 1, 9};
    ASSERT_EQ(rws_char_set_selection(sq.get(), flags, 0x20), 0);
    EXPECT_EQ(rws_char_selection_len(sq.get()), 3);
    EXPECT_EQ(sq->sel[2], 1);
    EXPECT_EQ(sq->sel[3], 0);  // only the entries in use were copied
    EXPECT_EQ(rws_char_selected_count(sq.get()), 2);
    EXPECT_EQ(rws_char_selection(sq.get(), 2), sq->sel);  // something selected: kept

    const int32_t pflags[] = {0, 1, 7, 0};
    // The point count is lowered before the flags are set, because it decides how many of them are
    // read; pflags has just four.
    rws_char_set_npoints(sq.get(), 4);
    ASSERT_EQ(rws_char_set_selection(sq.get(), pflags, 0x10), 0);
    // Returns the number of entries gone through, 4, not the number selected afterwards, which is
    // 2. Any nonzero flag, such as the 7, becomes 0.
    EXPECT_EQ(rws_char_invert_selection(sq.get()), 4);
    EXPECT_EQ(sq->sel[0], 1);
    EXPECT_EQ(sq->sel[1], 0);
    EXPECT_EQ(sq->sel[2], 0);
    EXPECT_EQ(sq->sel[3], 1);
    // The selection adds one 4-byte flag per point slot, which raises the size from 10 to 14 bytes
    // each.
    EXPECT_EQ(rws_char_record_size(sq.get()), (6002 + 288) * 2 + 30000 * 14);
    ASSERT_EQ(rws_char_set_selection(sq.get(), nullptr, 0x10), 0);
    EXPECT_EQ(sq->sel, nullptr);
    EXPECT_EQ(rws_char_invert_selection(sq.get()), 0);
}

// A copy takes over contents and capacities and owns separate arrays, hint code and selection. The
// source gets a value in each of these areas first.
TEST(RwsChar, CopyAndDup)
{
    CharPtr src = char_with_squares({{0, 0, 100}, {20, 20, 40}});
    rws_char_set_metrics(src.get(), 66, 500, 20, 1000, 50);
    rws_char_set_body(src.get(), 15000);
    rws_char_set_outline_format(src.get(), 1);
    src->spare = 9;
    src->head[50] = 4.5f;
    RwsHintCode* code = make_code({1, 6, 3});
    rws_char_set_instr(src.get(), code);
    // Freed at once, since the record keeps its own copy of the code.
    std::free(code);
    const int32_t sel[] = {1, 0};
    rws_char_set_selection(src.get(), sel, 0x20);
    // Makes the source larger than the default 30000, so the target has to grow to hold the copy.
    rws_char_resize_points(src.get(), 1, 31000);

    CharPtr dst = char_with_squares({{5, 5, 5}});
    ASSERT_EQ(rws_char_copy(dst.get(), src.get()), 0);
    EXPECT_EQ(dst->points_cap, 31000);
    EXPECT_EQ(dst->contours_len, 6002);
    EXPECT_EQ(rws_char_compare(dst.get(), src.get(), 1), 0);
    EXPECT_EQ(dst->head[50], 4.5f);
    EXPECT_EQ(dst->spare, 9);
    EXPECT_EQ(rws_char_contour_count(dst.get()), 2);
    ASSERT_NE(dst->instr, nullptr);
    EXPECT_NE(dst->instr, src->instr);
    EXPECT_EQ(InstrBlockLength(dst->instr), 10u);
    ASSERT_NE(dst->sel, nullptr);
    EXPECT_EQ(dst->sel[0], 1);
    EXPECT_EQ(rws_char_selection_mode(dst.get()), 0x20);

    EXPECT_EQ(rws_char_copy(src.get(), src.get()), 0);
    CharPtr dup(rws_char_dup(src.get()));
    EXPECT_EQ(rws_char_compare(dup.get(), src.get(), 1), 0);

    // A copy of a record without arrays has none either.
    CharPtr bare = new_char();
    // Setting the body creates no arrays, so this record is still bare when it is copied over one
    // that has arrays and hint code.
    rws_char_set_body(bare.get(), 5);
    ASSERT_EQ(rws_char_copy(dup.get(), bare.get()), 0);
    EXPECT_EQ(dup->head, nullptr);
    EXPECT_EQ(dup->body, 5);
    EXPECT_EQ(dup->instr, nullptr);

    // Copying null clears.
    ASSERT_EQ(rws_char_copy(dst.get(), nullptr), 0);
    EXPECT_EQ(rws_char_number(dst.get()), -1);
    EXPECT_EQ(rws_char_npoints(dst.get()), 0);
    EXPECT_EQ(dst->instr, nullptr);
    EXPECT_EQ(dst->sel, nullptr);
    EXPECT_EQ(dst->points_cap, 31000);  // capacities are kept
}

// Comparing gives 0 for equal and 1 for different. The last argument decides whether the character
// number counts.
TEST(RwsChar, CompareRules)
{
    CharPtr a = char_with_squares({{0, 0, 100}});
    CharPtr b(rws_char_dup(a.get()));
    rws_char_set_body(a.get(), 15000);
    EXPECT_EQ(rws_char_compare(a.get(), b.get(), 1), 0);  // b's unset body takes a's
    // The rule for an unset body works one way only, so the swapped call differs. It also shows
    // that the call above did not write the body into b.
    EXPECT_EQ(rws_char_compare(b.get(), a.get(), 1), 1);
    rws_char_set_body(b.get(), 15000);

    // Selection and hint code are not compared.
    rws_char_selection(b.get(), 5);
    RwsHintCode* code = make_code({1, 6, 0});
    rws_char_set_instr(b.get(), code);
    std::free(code);
    EXPECT_EQ(rws_char_compare(a.get(), b.get(), 1), 0);

    rws_char_set_number(b.get(), 12);
    EXPECT_EQ(rws_char_compare(a.get(), b.get(), 0), 0);
    EXPECT_EQ(rws_char_compare(a.get(), b.get(), 1), 1);

    // Each entry is one change that must make a copy differ. The negative zero entry shows that
    // coordinates are not compared with ==, for which 0.0f and -0.0f are equal.
    struct Change {
        const char* what;
        void (*apply)(RwsChar*);
    } changes[] = {
        {"advance", [](RwsChar* c) { rws_char_set_advance(c, 1); }},
        {"lsb", [](RwsChar* c) { rws_char_set_lsb(c, 1); }},
        {"vmetrics flag", [](RwsChar* c) { rws_char_set_vmetrics_flag(c, 1); }},
        {"format", [](RwsChar* c) { rws_char_set_outline_format(c, 2); }},
        {"autohint", [](RwsChar* c) { rws_char_set_autohint(c, 1); }},
        {"kind", [](RwsChar* c) { c->types[4] = 14; }},
        {"negative zero", [](RwsChar* c) { c->y[0] = -0.0f; }},
        {"last y", [](RwsChar* c) { c->y[4] = 1; }},
        {"count", [](RwsChar* c) { rws_char_set_npoints(c, 4); }},
    };
    for (const Change& ch : changes) {
        // A fresh copy in each round keeps the changes from adding up, so a failure points to the
        // one named in the message.
        CharPtr c(rws_char_dup(a.get()));
        ch.apply(c.get());
        EXPECT_EQ(rws_char_compare(a.get(), c.get(), 0), 1) << ch.what;
    }
    // Vertical metrics count only when the flag is set on both.
    CharPtr v1(rws_char_dup(a.get())), v2(rws_char_dup(a.get()));
    rws_char_set_tsb(v2.get(), 7);
    EXPECT_EQ(rws_char_compare(v1.get(), v2.get(), 0), 0);
    rws_char_set_vmetrics_flag(v1.get(), 1);
    rws_char_set_vmetrics_flag(v2.get(), 1);
    EXPECT_EQ(rws_char_compare(v1.get(), v2.get(), 0), 1);
}

TEST(RwsChar, CompareRange)
{
    CharPtr a = char_with_squares({{0, 0, 100}, {300, 50, 100}});
    float dx = -1, dy = -1;
    // The second square is the first moved by (300, 50).
    EXPECT_EQ(rws_char_compare_range(a.get(), a.get(), 0, 5, 5, &dx, &dy), 0);
    // The offset is the second range minus the first. An empty range, as in the next call, matches
    // and resets both offsets to 0.
    EXPECT_EQ(dx, 300);
    EXPECT_EQ(dy, 50);
    EXPECT_EQ(rws_char_compare_range(a.get(), a.get(), 0, 5, 0, &dx, &dy), 0);
    EXPECT_EQ(dx, 0);
    // Ranges running past the last point, negative starts.
    EXPECT_EQ(rws_char_compare_range(a.get(), a.get(), 0, 6, 5, &dx, &dy), 1);
    // A negative start is refused. The call before it fails because 6 + 5 = 11 runs past the 10
    // points.
    EXPECT_EQ(rws_char_compare_range(a.get(), a.get(), -1, 0, 1, &dx, &dy), 1);
    // n < 0: up to the end; two tails of different lengths differ.
    EXPECT_EQ(rws_char_compare_range(a.get(), a.get(), 5, 5, -1, &dx, &dy), 0);
    // The tails hold one point (9) and two points (8 and 9). The next call starts behind the last
    // point.
    EXPECT_EQ(rws_char_compare_range(a.get(), a.get(), 9, 8, -1, &dx, &dy), 1);
    EXPECT_EQ(rws_char_compare_range(a.get(), a.get(), 11, 0, -1, &dx, &dy), 1);
    a->types[9] = 14;
    EXPECT_EQ(rws_char_compare_range(a.get(), a.get(), 0, 5, 5, &dx, &dy), 1);
}

// The origin is the box corner moved out by the bearings: x = 100 - 30 = 70 and y = 150 + 20 =
// 170. Later the bearings are worked out from this stored origin.
TEST(RwsChar, OriginAndBearings)
{
    CharPtr ch = char_with_squares({{100, -50, 200}});
    rws_char_set_lsb(ch.get(), 30);
    rws_char_set_tsb(ch.get(), 20);
    rws_char_update_origin(ch.get());
    EXPECT_EQ(ch->xorigin, 70);
    EXPECT_EQ(ch->yorigin, 170);
    CharPtr other = new_char();
    rws_char_copy_origin(other.get(), ch.get());
    EXPECT_EQ(other->xorigin, 70);
    for (int i = 0; i < 5; ++i)
        ch->x[i] += 10, ch->y[i] -= 5;
    // The extents have to be refreshed before the bearings, which are taken from them: 110 - 70 =
    // 40 on the left and 170 - 145 = 25 at the top.
    rws_char_update_header(ch.get(), 0, 0);
    rws_char_update_bearings(ch.get());
    EXPECT_EQ(rws_char_lsb(ch.get()), 40);
    EXPECT_EQ(rws_char_tsb(ch.get()), 25);
}

// Clearing resets values, flags and selection but keeps the allocated point arrays, so the record
// can be filled again without a new allocation.
TEST(RwsChar, ClearKeepsCapacities)
{
    CharPtr ch = char_with_squares({{0, 0, 100}});
    rws_char_set_metrics(ch.get(), 7, 1, 2, 3, 4);
    rws_char_set_body(ch.get(), 10);
    rws_char_set_flags(ch.get(), 0x8011);
    rws_char_selection(ch.get(), 5);
    ASSERT_EQ(rws_char_clear(ch.get()), 0);
    EXPECT_EQ(ch->npoints, 0);
    EXPECT_EQ(ch->number, -1);
    EXPECT_EQ(ch->advance, 0);
    EXPECT_EQ(ch->tsb, 0);
    EXPECT_EQ(ch->body, 0);
    EXPECT_EQ(ch->flags, 0u);
    EXPECT_EQ(ch->sel, nullptr);
    EXPECT_EQ(ch->points_cap, 30000);
    EXPECT_EQ(rws_char_contour_count(ch.get()), 0);
}
