// The knot list, the knots of a traced contour and the next run start of the
// scan input.
#include "outline/geometry/geometry.h"
#include "outline/tracing/tracing.h"

#include <gtest/gtest.h>

#include "outline/outline_messages_capture.h"

#include <vector>

namespace {

// Exercises the knot list by itself, then as filled from a hand-made traced contour, and finally
// the walk over run boundaries in the scan input. The list lives apart from the tracer state, so
// the fixture frees it separately. Within a test, ini_coknot starts an empty list again, and the
// arrays are fetched anew after that.
struct TraceHelpers : ::testing::Test {
    void SetUp() override
    {
        tracer_state_reset();
        free_coknot();
        error_clear();
    }
    void TearDown() override
    {
        tracer_state_reset();
        free_coknot();
        error_clear();
    }
};

TEST_F(TraceHelpers, KnotList)
{
    ASSERT_EQ(ini_coknot(), 0);
    EXPECT_EQ(knot_list().capacity, 256);
    const elchain_ref none{nullptr, 0.0};
    EXPECT_EQ(ins_coknot(13, 1.0, 2.0, none, 0), 0);
    OutlineMessagesCapture messages;
    EXPECT_EQ(ins_coknot(13, 1.0, 2.0, none, 0), 0);  // corner on corner: dropped
    EXPECT_EQ(messages.take(), "doppelter Eckpunkt !! \n");
    EXPECT_EQ(knot_list().count, 1);
    // A different kind at the same coordinates is an error, unlike the repeated corner above,
    // which returns 0; neither adds a knot.
    EXPECT_EQ(ins_coknot(14, 1.0, 2.0, none, 0), 94);
    EXPECT_EQ(knot_list().count, 1);
    EXPECT_EQ(error_structure().levels[0].position, 3);

    // Sorted: on the same record the greater distance comes first.
    elchain_point rec[3]{};
    ASSERT_EQ(ini_coknot(), 0);
    // The last argument 1 asks for sorted insertion. Knots arrive as 13, 14, 15 and must come out
    // as 15, 14, 13: rec[0] precedes rec[1], and on rec[1] distance 2.0 goes before 0.5. Distinct
    // x values keep the duplicate check out of play.
    ins_coknot(13, 10.0, 0.0, elchain_ref{&rec[1], 0.5}, 1);
    ins_coknot(14, 20.0, 0.0, elchain_ref{&rec[1], 2.0}, 1);
    ins_coknot(15, 30.0, 0.0, elchain_ref{&rec[0], 0.0}, 1);
    KnotKind* kinds;
    KnotCoords* coords;
    int count = 0;
    get_knot_arrays(&kinds, &coords, &count);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(kinds[0].kind, 15);
    EXPECT_EQ(kinds[1].kind, 14);
    EXPECT_EQ(kinds[2].kind, 13);

    // The 257th knot doubles the capacity.
    ASSERT_EQ(ini_coknot(), 0);
    for (int k = 0; k < 257; ++k)
        ASSERT_EQ(ins_coknot(13, k, 0.0, none, 0), 0);
    EXPECT_EQ(knot_list().capacity, 512);
    EXPECT_EQ(knot_list().count, 257);
}

TEST_F(TraceHelpers, KnotsOfATracedContour)
{
    ASSERT_EQ(getVfMem(16, 4), 0);
    VfMem* mem = tracer_state().mem;
    // Both contours share these arrays: steps 0 to 3 are a closed square, steps 4 and 5 belong to
    // contour 1.
    const int16_t dx[6] = {8, 0, -8, 0, 4, 0}, dy[6] = {0, 8, 0, -8, 0, 4};
    for (int s = 0; s < 6; ++s) {
        mem->dx[s] = dx[s];
        mem->dy[s] = dy[s];
    }
    mem->contours[0] = VfContour{4, 4, 4, 4, 8, 8, 64};
    mem->contours[1] = VfContour{6, 2, 100, 100, 4, 4, 0};
    mem->contour_count = 2;
    ASSERT_EQ(ini_coknot(), 0);
    EXPECT_EQ(trace_contour_knots(1), 0);
    KnotKind* kinds;
    KnotCoords* coords;
    int count = 0;
    get_knot_arrays(&kinds, &coords, &count);
    // One start knot plus one per step: (100, 100), (104, 100), (104, 104).
    ASSERT_EQ(count, 3);
    EXPECT_EQ(kinds[0].kind, 12);
    EXPECT_EQ(coords[0].x, 100.0);
    EXPECT_EQ(kinds[2].kind, 13);
    EXPECT_EQ(coords[2].x, 104.0);
    EXPECT_EQ(coords[2].y, 104.0);
    ASSERT_EQ(ini_coknot(), 0);
    trace_contour_knots(0);
    get_knot_arrays(&kinds, &coords, &count);
    // Four steps give five knots, the last back on the start (4, 4).
    EXPECT_EQ(count, 5);
    EXPECT_EQ(coords[4].x, 4.0);
    EXPECT_EQ(coords[4].y, 4.0);
    ASSERT_EQ(ini_coknot(), 0);
    trace_contour_knots(2);  // no such contour
    trace_contour_knots(-1);
    EXPECT_EQ(knot_list().count, 0);
}

TEST_F(TraceHelpers, NextRunStart)
{
    // Lines 1 and 4 are the empty lines around the image.
    std::vector<int16_t> runs = {32000, 3, 6, 10, 12, 32000, -3, -6, 8, 9, 32000, 32000};
    std::vector<int32_t> lines = {0, 1, 6, 11}, counts = {0, 4, 4, 0};
    ScInput& s = tracer_state().scan;
    s.runs = runs.data();
    s.lines = lines.data();
    s.counts = counts.data();
    s.run_words = static_cast<int32_t>(runs.size());
    s.line_count = 4;
    int found = 0, value = 0, position = 0, line = 1, flag = 0, done = 0;
    struct Step {
        int found, value, position, flag;
    };
    // A run start is taken one pixel on (the run covers the columns after it).
    const Step steps[] = {{2, 4, 1, -1}, {2, 6, 2, 1}, {2, 11, 3, -1}, {2, 12, 4, 1},
                          {3, 9, 3, -1}, {3, 9, 4, 1}};
    for (const Step& e : steps) {
        // Flag -1 marks a run start, 1 a run end. Pair 8, 9 covers only column 9, so both of its
        // boundaries give the value 9.
        scan_next_run_start(&found, &value, &position, &line, &flag, &done);
        ASSERT_EQ(done, 0);
        EXPECT_EQ(found, e.found);
        EXPECT_EQ(line, e.found);
        EXPECT_EQ(value, e.value);
        EXPECT_EQ(position, e.position);
        EXPECT_EQ(flag, e.flag);
    }
    scan_next_run_start(&found, &value, &position, &line, &flag, &done);
    // Reaching the closing empty line ends the walk; found and line move on to 4, but value keeps
    // its last result, so done must be tested first.
    EXPECT_EQ(done, 1);
    EXPECT_EQ(found, 4);
    EXPECT_EQ(line, 4);
    EXPECT_EQ(position, 5);
    EXPECT_EQ(value, 9);  // unchanged
}

} // namespace
