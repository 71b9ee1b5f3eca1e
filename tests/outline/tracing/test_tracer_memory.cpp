// The tracer's work memory, the chain-code steps and the conversion mode.
#include "outline/geometry/geometry.h"
#include "outline/tracing/tracing.h"

#include <gtest/gtest.h>

namespace {

struct TracerTest : ::testing::Test {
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

TEST_F(TracerTest, WorkMemoryAllocation)
{
    EXPECT_EQ(getVfMem(0, 128), 87);
    EXPECT_EQ(tracer_state().mem, nullptr);
    ASSERT_EQ(error_structure().depth, 1);
    EXPECT_EQ(error_structure().levels[0].position, 1);
    EXPECT_STREQ(error_structure().levels[0].name, "getVfMem");
    EXPECT_EQ(error_structure().text_number, 87);
    EXPECT_EQ(getVfMem(1024, -1), 87);

    ASSERT_EQ(getVfMem(1024, 128), 0);
    VfMem* mem = tracer_state().mem;
    ASSERT_NE(mem, nullptr);
    EXPECT_EQ(mem->step_count, 0);
    EXPECT_EQ(mem->contour_count, 0);
    EXPECT_EQ(mem->step_capacity, 1024);
    EXPECT_EQ(mem->contour_capacity, 128);
    mem->dx[1023] = 7;  // the whole capacity is usable
    mem->contours[127].steps = 3;

    ScInput& s = tracer_state().scan;
    s.number = 5;
    s.advance = 10.f;
    s.lsb = 1.f;
    s.width = 8.f;
    s.rsb = 1.f;
    s.xmin = 1.f;
    s.xmax = 9.f;
    s.ymin = -2.f;
    s.ymax = 12.f;
    vfmem_copy_params();
    const float expected[8] = {40.f, 4.f, 32.f, 4.f, 1.f, 9.f, -2.f, 12.f};
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(mem->params[k], expected[k]) << k;

    ve_free();
    EXPECT_EQ(tracer_state().mem, nullptr);
    ve_free();  // nothing to free
}

TEST_F(TracerTest, NextDirection)
{
    struct Case {
        int16_t flags[8];
        int previous, code, status;
    };
    const Case cases[] = {
        {{1, 0, 0, 0, 0, 0, 0, 0}, 0, 2, 0},  // the start: free, then covered
        {{0, 0, 0, 0, 0, 0, 0, 0}, 0, 0, 3},  // no free neighbour
        {{1, 1, 1, 1, 1, 1, 1, 1}, 0, 0, 3},  // no covered neighbour
        {{0, 0, 0, 1, 1, 1, 1, 1}, 0, 1, 0},  // the search wraps from index 7 to 0
        // From code 3 the search starts at index (2 + 4) mod 8 + 2 = 0.
        {{0, 1, 1, 1, 1, 1, 1, 1}, 3, 1, 0},
        {{1, 1, 1, 0, 1, 1, 1, 1}, 3, 4, 0},
        {{1, 1, 1, 1, 1, 1, 1, 0}, 1, 8, 0},  // from code 1 the search starts at index 6
        {{1, 1, 1, 1, 1, 1, 1, 1}, 5, 0, 3},  // all free: stops after one turn
        {{0, 0, 0, 0, 0, 0, 0, 0}, 9, 0, 3},  // no such previous code
    };
    for (const Case& c : cases) {
        int code = -1, status = -1;
        chain_next_direction(c.flags, c.previous, &code, &status);
        EXPECT_EQ(code, c.code) << "previous " << c.previous;
        EXPECT_EQ(status, c.status) << "previous " << c.previous;
    }
}

TEST_F(TracerTest, SubPixelOffsets)
{
    struct Case {
        int16_t codes[4];
        int32_t dx, dy;
    };
    const Case cases[] = {
        {{1, 1, 1, 1}, 0, -2}, {{3, 3, 3, 3}, -2, 0}, {{5, 5, 5, 5}, 2, 0},
        {{1, 2, 1, 2}, -2, -2}, {{1, 3, 1, 3}, -4, 0}, {{8, 8, 8, 8}, 0, 0},
    };
    for (const Case& c : cases) {
        int32_t dx = 99, dy = 99;
        EXPECT_EQ(feinp3(c.codes, &dx, &dy), 0);
        EXPECT_EQ(dx, c.dx);
        EXPECT_EQ(dy, c.dy);
    }
    const int16_t bad[4] = {1, 0, 1, 9};
    int32_t dx = 99, dy = 99;
    EXPECT_EQ(feinp3(bad, &dx, &dy), 1);
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, 0);
}

TEST_F(TracerTest, ConversionMode)
{
    QZAQffFuncCharTraceParameter p{};
    p.modus = 2;
    p.tol = 1.5;
    p.smo = 2.0;
    p.sli = 3.0;
    p.cor = 30.0;
    ve_conversion_mode(&p);
    const TraceParams& t = tracer_state().params;
    EXPECT_EQ(t.curve_flag, 1);
    EXPECT_EQ(t.tolerance, 6.0);
    EXPECT_EQ(t.smoothing, 8.0);
    EXPECT_EQ(t.slide, 12.0);
    EXPECT_DOUBLE_EQ(t.corner_angle, 30.0 * 0.017453293 - 1e-5);

    p.tol = 0.0;  // polygons only, although the lengths are set
    ve_conversion_mode(&p);
    EXPECT_EQ(t.curve_flag, 0);
    EXPECT_EQ(t.tolerance, 0.0);
    EXPECT_EQ(t.smoothing, 8.0);

    p.modus = 0;  // the values stay, the switch is on again
    p.smo = 100.0;
    ve_conversion_mode(&p);
    EXPECT_EQ(t.curve_flag, 1);
    EXPECT_EQ(t.smoothing, 8.0);
    p.modus = 3;
    ve_conversion_mode(&p);
    EXPECT_EQ(t.curve_flag, 0);
}

} // namespace
