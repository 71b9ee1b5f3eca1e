// Cubic to digitised conversion of a character record.
#include "record_fixture.h"

#include <limits>

using namespace charops_test;

TEST(RwbBeToVdx, KeepsAdvanceAndOrigin)
{
    // A circle of radius 200 around (250, 300): xmin 50, left side bearing 50 (origin 0).
    Points p;
    add_be_circle(p, 250, 300, 200);
    CharPtr ch = make_char(RWS_FORMAT_CUBIC, p, 1000, 600, 50);
    // The conversion rewrites the record in place, so the checks that follow read the same ch. The
    // source holds 13 points, one start and three for each of four cubic sections, and the
    // flattened circle needs more.
    ASSERT_EQ(rwb_be_to_vdx(ch.get(), 0), 0);
    EXPECT_EQ(rws_char_outline_format(ch.get()), RWS_FORMAT_DIGITISED);
    EXPECT_GT(rws_char_npoints(ch.get()), 13);
    EXPECT_EQ(rws_char_advance(ch.get()), 600.0);
    const float xmin = rws_char_xmin(ch.get());
    EXPECT_NEAR(xmin, 50.0f, 1e-3);
    // The bearing is compared exactly with the measured xmin, not with 50, because the conversion
    // may shift xmin by up to 1e-3 and the two must stay in step.
    EXPECT_DOUBLE_EQ(rws_char_lsb(ch.get()), static_cast<double>(xmin) - 0.0);
    const float* h = rws_char_head(ch.get());
    EXPECT_FLOAT_EQ(h[RWS_HEAD_TWIDTH], 600.0f);
    EXPECT_FLOAT_EQ(h[RWS_HEAD_RSB], 600.0f - h[RWS_HEAD_XMAX]);
    EXPECT_EQ(rws_char_contour_count(ch.get()), 1);
    EXPECT_EQ(rws_char_points_cap(ch.get()), 30000);
}

TEST(RwbBeToVdx, NonFiniteRecordIsRefusedUnchanged)
{
    Points p;
    add_be_circle(p, 250, 300, 200);
    CharPtr ch = make_char(RWS_FORMAT_CUBIC, p, 1000, 600, 50);
    ch->x[4] = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(rwb_be_to_vdx(ch.get(), 0), RWS_BAD_ARGUMENT);
    EXPECT_EQ(rws_char_outline_format(ch.get()), RWS_FORMAT_CUBIC);
    EXPECT_EQ(rws_char_npoints(ch.get()), 13);
    // NaN never equals itself, so isnan is needed to show that the bad coordinate is still there.
    EXPECT_TRUE(std::isnan(ch->x[4]));
    EXPECT_EQ(rwb_be_to_vdx(nullptr, 0), RWS_NO_CHAR);
}
