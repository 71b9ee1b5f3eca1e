// Growing the tracer's work memory and the pixel neighbourhoods read from the
// run table.
#include "outline/geometry/geometry.h"
#include "outline/tracing/tracing.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

// Checks that the work arrays can grow without losing stored steps and contours, and that
// neighbour flags read from the run table agree with a plain coverage function. Tracer and error
// state are shared between tests, so the fixture resets both before and after each one. Image
// publishes its vectors through the scan state, where pixel_neighbours_rle finds them. That
// function either computes all eight flags or updates those of the previous pixel, and the two
// ways are compared.
struct RasterSupport : ::testing::Test {
    void SetUp() override
    {
        tracer_state_reset();
        error_clear();
    }
    void TearDown() override
    {
        tracer_state_reset();
        error_clear();
    }
};

TEST_F(RasterSupport, GrowWorkMemory)
{
    EXPECT_EQ(updVfMem(0, 0, 0, 0), 87);
    EXPECT_EQ(error_structure().levels[0].position, 1);
    EXPECT_STREQ(error_structure().levels[0].name, "updVfMem");
    EXPECT_EQ(updVfMem(0, 100, 0, 0), 88);  // no work memory
    ASSERT_EQ(getVfMem(4, 2), 0);
    VfMem* mem = tracer_state().mem;
    for (int s = 0; s < 4; ++s)
        mem->dx[s] = static_cast<int16_t>(s + 1);
    mem->contours[1].steps = 9;
    // Each used count is paired with a new capacity, steps first, then contours: 4 steps and 2
    // contours must survive. The VfMem record stays in place, so mem is still valid here, but
    // array pointers must be read from it again.
    ASSERT_EQ(updVfMem(4, 2048, 2, 128), 0);
    EXPECT_EQ(mem->step_capacity, 2048);
    EXPECT_EQ(mem->contour_capacity, 128);
    EXPECT_EQ(mem->dx[3], 4);
    EXPECT_EQ(mem->contours[1].steps, 9);
    // Touching the last slots, 2047 and 127, lets a memory checker notice arrays shorter than the
    // recorded capacities.
    mem->dx[2047] = 1;
    mem->contours[127].steps = 1;
}

#if !defined(__SANITIZE_ADDRESS__)
// AddressSanitizer by default aborts on an oversized request instead of returning null, hence the
// guard around this test.
TEST_F(RasterSupport, FailedGrowthKeepsTheArrays)
{
    ASSERT_EQ(getVfMem(4, 2), 0);
    VfMem* mem = tracer_state().mem;
    mem->contours[1].steps = 9;
    VfContour* before = mem->contours;
    // INT_MAX records of 28 bytes: more than the machine gives.
    const int st = updVfMem(0, 0, 2, INT_MAX);
    if (st == 0)
        GTEST_SKIP() << "the system gave 60 GB";
    EXPECT_EQ(st, 83);
    EXPECT_EQ(mem->contours, before);
    EXPECT_EQ(mem->contour_capacity, 2);
    EXPECT_EQ(mem->contours[1].steps, 9);
    EXPECT_EQ(error_structure().levels[0].position, 5);
}
#endif

// Lines (from 1): 1 empty, 2 covers 3..8, 3 covers 1..10 and 13..14,
// 4 covers 5..6, 5 empty.
struct Image {
    std::vector<int16_t> runs = {32000, 2, 8, 32000, 0, 10, 12, 14, 32000, 4, 6, 32000, 32000};
    std::vector<int32_t> lines = {0, 1, 4, 9, 12}, counts = {0, 2, 4, 2, 0};
    Image()
    {
        // The scan state holds bare pointers into this object's vectors, so the Image must outlive
        // every call that reads them.
        ScInput& s = tracer_state().scan;
        s.runs = runs.data();
        s.lines = lines.data();
        s.counts = counts.data();
        s.run_words = static_cast<int32_t>(runs.size());
        s.line_count = 5;
    }
    static bool covered(int L, int b)
    {
        switch (L) {
        case 2: return b >= 3 && b <= 8;
        case 3: return (b >= 1 && b <= 10) || (b >= 13 && b <= 14);
        case 4: return b >= 5 && b <= 6;
        default: return false;
        }
    }
};

TEST_F(RasterSupport, WholeNeighbourhood)
{
    Image img;
    // Index k runs once around the pixel from (L - 1, b + 1); odd k share its line or column, even
    // k are diagonal.
    const int dL[8] = {-1, 0, 1, 1, 1, 0, -1, -1}, db[8] = {1, 1, 1, 0, -1, -1, -1, 0};
    for (int L = 1; L <= 5; ++L) {
        for (int b = 0; b <= 16; ++b) {
            int16_t n[8];
            pixel_neighbours_rle(1, 0, L, b, n);
            for (int k = 0; k < 8; ++k)
                EXPECT_EQ(n[k], Image::covered(L + dL[k], b + db[k]) ? 0 : 1)
                    << L << " " << b << " N" << k;
        }
    }
    // Inside a wide run with empty lines around: only N1 and N5 covered.
    Image wide;
    wide.runs = {32000, 0, 20, 32000, 32000};
    wide.lines = {0, 1, 4};
    wide.counts = {0, 2, 0};
    // Constructing wide already redirected the scan state; it is set again because the vectors and
    // sizes have changed since.
    tracer_state().scan.runs = wide.runs.data();
    tracer_state().scan.lines = wide.lines.data();
    tracer_state().scan.counts = wide.counts.data();
    tracer_state().scan.run_words = 5;
    tracer_state().scan.line_count = 3;
    int16_t n[8];
    pixel_neighbours_rle(1, 0, 2, 10, n);
    const int16_t expected[8] = {1, 0, 1, 1, 1, 0, 1, 1};
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(n[k], expected[k]) << k;
    // A run ending at b + 1 covers N1; one starting at b + 1 does not.
    pixel_neighbours_rle(1, 0, 2, 19, n);
    EXPECT_EQ(n[1], 0);
    wide.runs = {32000, 11, 20, 32000, 32000};
    pixel_neighbours_rle(1, 0, 2, 10, n);
    EXPECT_EQ(n[1], 1);
}

TEST_F(RasterSupport, StepUpdatesMatchTheWholeComputation)
{
    Image img;
    const int dL[8] = {-1, 0, 1, 1, 1, 0, -1, -1}, db[8] = {1, 1, 1, 0, -1, -1, -1, 0};
    int checked = 0;
    for (int L = 2; L <= 4; ++L) {
        for (int b = 1; b <= 14; ++b) {
            if (!Image::covered(L, b))
                continue;
            for (int m = 1; m <= 8; ++m) {
                const int L2 = L + dL[m - 1], b2 = b + db[m - 1];
                if (!Image::covered(L2, b2))
                    continue;
                int16_t step[8], whole[8];
                pixel_neighbours_rle(1, 0, L, b, step);
                // In update mode the array must hold the flags of the pixel just left, and m is
                // the 1-based direction of the move, hence m - 1 in the offsets.
                pixel_neighbours_rle(0, m, L2, b2, step);
                pixel_neighbours_rle(1, 0, L2, b2, whole);
                for (int k = 0; k < 8; ++k)
                    EXPECT_EQ(step[k], whole[k]) << L << " " << b << " m " << m << " N" << k;
                ++checked;
            }
        }
    }
    // Guards against a loop that skips everything: the image gives 40 adjacent pairs, each walked
    // both ways, so 80 moves.
    EXPECT_GT(checked, 40);
    int16_t n[8] = {1, 0, 1, 0, 1, 0, 1, 0};
    pixel_neighbours_rle(0, 9, 3, 5, n);  // no such step: unchanged
    EXPECT_EQ(n[0], 1);
    EXPECT_EQ(n[1], 0);
}

} // namespace
