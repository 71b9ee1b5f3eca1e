// The metrics arithmetic of the batch and generator functions, every mode.

// The core headers come before Qt's: Qt defines "slots" as a macro.
#include "fontstore/fontstore.h"

#include <gtest/gtest.h>

#include "gui/fontfiles/qzaqbatchmetrics.h"

namespace {

// A record with advance 600, lsb 50 and its box from x 50 to 550.
RwsChar *record()
{
    RwsChar *ch = rws_char_new();
    int16_t kinds[4] = {12, 13, 13, 13};
    float x[4] = {50, 550, 550, 50}, y[4] = {0, 0, 700, 700};
    rws_char_set_points(ch, 4, kinds, x, y);
    rws_char_set_metrics(ch, 65, 600, 50, 1000, 100.5);
    return ch;
}

TEST(BatchMetrics, EveryMode)
{
    RwsChar *ch = record();
    const double r = rws_char_rsb(ch);
    ASSERT_EQ(r, 50.0);
    BatchMetricsParameter p;
    initBatchMetricsParameter(p);
    EXPECT_EQ(p.mode, 49u);
    EXPECT_EQ(p.twid, 15000.0);
    EXPECT_EQ(p.flsb, 1.0);
    EXPECT_EQ(p.font.charIndex(), -1);
    struct Case {
        uint32_t mode;
        double advance, lsb;
    };
    p.alsb = 80;
    p.arsb = 20;
    p.dlsb = 10;
    p.drsb = -5;
    p.flsb = 2;
    p.frsb = 0.5;
    p.twid = 1000;
    const Case cases[] = {
        {0x31, 600 + 30 - 30, 80}, {0x11, 630, 80}, {0x21, 570, 50},
        {0x32, 605, 60},           {0x12, 610, 60}, {0x22, 595, 50},
        {0x33, 625, 100},          {0x13, 650, 100}, {0x23, 575, 50},
        {4, 1000, 250},            {5, 1000, 250},  {6, 1000, 250},
        {0, 600, 50},              {7, 600, 50},    {0x30, 600, 50},
    };
    for (const Case &c : cases) {
        p.mode = c.mode;
        double a = -1, l = -1, v = -1, t = -1;
        EXPECT_EQ(batchMetrics(ch, &p, &a, &l, &v, &t), 0);
        EXPECT_EQ(a, c.advance) << std::hex << c.mode;
        EXPECT_EQ(l, c.lsb) << std::hex << c.mode;
        EXPECT_EQ(v, 1000.0);
        EXPECT_EQ(t, 101.0);  // only the top bearing is rounded
    }
    // Mode 5 with no side bearings falls back to half the difference.
    float x0[4] = {0, 600, 600, 0}, y0[4] = {0, 0, 700, 700};
    int16_t kinds[4] = {12, 13, 13, 13};
    rws_char_set_points(ch, 4, kinds, x0, y0);
    rws_char_set_metrics(ch, 65, 600, 0, 1000, 100);
    p.mode = 5;
    double a = 0, l = 0;
    batchMetrics(ch, &p, &a, &l, nullptr, nullptr);
    EXPECT_EQ(a, 1000.0);
    EXPECT_EQ(l, 200.0);
    rws_char_free(&ch);

    a = l = 5;
    double v = 5, t = 5;
    batchMetrics(nullptr, &p, &a, &l, &v, &t);
    EXPECT_EQ(a + l + v + t, 0.0);
}

} // namespace
