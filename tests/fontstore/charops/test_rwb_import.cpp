// EPS and SVG import into a new record, with readers that fill the record from small fixtures.
#include "record_fixture.h"

#include <cstdlib>
#include <cstring>

using namespace charops_test;

namespace {

// A 72 x 36 point rectangle at (100, 200) in PostScript points.
int eps_rectangle(const char*, float* head, int16_t* kinds, float* x, float* y, int capacity)
{
    // The fifth point repeats the first, so the contour arrives already closed. The offset from
    // the origin lets the test see that the import moves the drawing.
    const float px[5] = {100, 172, 172, 100, 100}, py[5] = {200, 200, 236, 236, 200};
    if (capacity < 5)
        return 17;
    for (int i = 0; i < 5; ++i) {
        kinds[i] = i == 0 ? 12 : 13;
        x[i] = px[i];
        y[i] = py[i];
    }
    // The reader reports its point count through the float header, not through the return value,
    // which carries the status.
    head[RWS_HEAD_NPOINTS] = 5;
    return 0;
}

int eps_count_beyond(const char*, float* head, int16_t* kinds, float* x, float* y, int)
{
    // One valid point is written but a count of 1e9 is reported, so the import has to limit the
    // count itself.
    kinds[0] = 12;
    x[0] = y[0] = 0;
    head[RWS_HEAD_NPOINTS] = 1e9f;
    return 0;
}

// Fails before writing any output, so whatever the record holds afterwards comes from the import.
int eps_failing(const char*, float*, int16_t*, float*, float*, int) { return 17; }

// Attribute texts are heap copies because the import frees them; a string literal handed over
// directly could not be freed. Null stays null, for an attribute without a value.
char* text(const char* s) { return s ? strdup(s) : nullptr; }

// A cubic square from (50, -20) to (250, 180); attributes from the globals below.
const char* g_upm = "";
const char* g_view_box = "";
const char* g_adv = "";
uint32_t g_cubic = 1, g_quadratic = 0, g_left_out = 0, g_illustrator = 0;

// Stands in for a parser: it puts the outline straight into the context's record, then reports
// curve kinds and attributes separately. The metrics are left to the import to derive.
int svg_square(const char*, SvgImportContext* c, SvgGlyphInfo* info)
{
    Points p;
    add_square(p, 50, -20, 200);
    rws_char_set_points(c->character, p.n(), p.k.data(), p.x.data(), p.y.data());
    c->has_cubic = g_cubic;
    c->has_quadratic = g_quadratic;
    c->left_out = g_left_out;
    info->units_per_em = text(g_upm);
    info->view_box = text(g_view_box);
    info->horiz_adv_x = text(g_adv);
    info->horiz_origin_x = text("");
    info->vert_origin_y = nullptr;  // named but without value
    info->is_illustrator = g_illustrator;
    // The height from which an Illustrator drawing is mirrored; it matters when is_illustrator is
    // set.
    info->frame_ymax = 300;
    return 0;
}

int svg_failing(const char*, SvgImportContext*, SvgGlyphInfo* info)
{
    info->font_family = text("Lost");  // freed by the import
    return 14;
}

// Sets every global the square reader uses, flags included. Nothing is restored on destruction, so
// a test has to construct one before importing or it inherits the values of an earlier test.
struct SvgGlobals {
    SvgGlobals(const char* upm, const char* vb, const char* adv)
    {
        g_upm = upm;
        g_view_box = vb;
        g_adv = adv;
        g_cubic = 1;
        g_quadratic = g_left_out = g_illustrator = 0;
    }
};

}  // namespace

TEST(ImportEps, SeventyTwoPointsBecome2540Units)
{
    // The scale is 2540 / 72, one inch in hundredths of a millimetre, so 72 points become 2540 and
    // 36 become 1270. The body of 999.5 is rounded to 1000.
    CharPtr ch(rwb_import_eps("drawing.eps", 999.5, eps_rectangle));
    ASSERT_NE(ch, nullptr);
    EXPECT_EQ(rws_char_status(ch.get()), 0);
    EXPECT_EQ(rws_char_outline_format(ch.get()), RWS_FORMAT_CUBIC);
    ASSERT_EQ(rws_char_npoints(ch.get()), 5);
    EXPECT_EQ(ch->x[0], 0.0f);
    EXPECT_EQ(ch->y[0], 0.0f);
    EXPECT_NEAR(ch->x[1], 2540.0, 1e-3);
    EXPECT_NEAR(ch->y[2], 1270.0, 1e-3);
    // The advance is the width of the scaled box, which leaves both side bearings at zero.
    EXPECT_NEAR(rws_char_advance(ch.get()), 2540.0, 1e-3);
    EXPECT_EQ(rws_char_lsb(ch.get()), 0.0);
    EXPECT_NEAR(rws_char_rsb(ch.get()), 0.0, 1e-3);
    EXPECT_EQ(rws_char_body(ch.get(), 0), 1000);
    EXPECT_EQ(rws_char_vadvance(ch.get()), 1000.0);
    EXPECT_EQ(rws_char_contour_count(ch.get()), 1);
}

TEST(ImportEps, FailuresLeaveAnEmptyRecordWithStatus)
{
    CharPtr failed(rwb_import_eps("x.eps", 1000, eps_failing));
    EXPECT_EQ(rws_char_user_status(failed.get()), 17);
    EXPECT_EQ(rws_char_npoints(failed.get()), 0);
    CharPtr none(rwb_import_eps("x.eps", 1000, nullptr));
    EXPECT_EQ(rws_char_user_status(none.get()), RWB_IMPORT_NO_READER);
    // A body that is not a number is reported in the record status, not in the user status that
    // carries reader results, and no points are kept.
    CharPtr bad_body(rwb_import_eps("x.eps", std::nan(""), eps_rectangle));
    EXPECT_EQ(rws_char_status(bad_body.get()), RWS_BAD_ARGUMENT);
    EXPECT_EQ(rws_char_npoints(bad_body.get()), 0);
    // A reader's count beyond the arrays is held to them.
    CharPtr beyond(rwb_import_eps("x.eps", 1000, eps_count_beyond));
    EXPECT_LE(rws_char_npoints(beyond.get()), rws_char_points_cap(beyond.get()));
}

TEST(ImportSvg, MetricsFromAttributes)
{
    {
        // Without units per em or an advance, the view box supplies body and advance.
        SvgGlobals g("", "0 0 2048 2048", "");
        CharPtr ch(rwb_import_svg("glyph.svg", svg_square));
        EXPECT_EQ(rws_char_status(ch.get()), 0);
        EXPECT_EQ(rws_char_body(ch.get(), 0), 2048);
        EXPECT_EQ(rws_char_advance(ch.get()), 2048.0);
        EXPECT_EQ(rws_char_vadvance(ch.get()), 2048.0);
    }
    {
        // With no attributes at all, body and advance fall back to 1000. The bearings follow from
        // the box: xmin is 50, and the top at 180 gives 0 - 180 = -180.
        SvgGlobals g("", "", "");
        CharPtr ch(rwb_import_svg("plain.svg", svg_square));
        EXPECT_EQ(rws_char_body(ch.get(), 0), 1000);
        EXPECT_EQ(rws_char_advance(ch.get()), 1000.0);
        EXPECT_EQ(rws_char_lsb(ch.get()), 50.0);
        EXPECT_EQ(rws_char_tsb(ch.get()), -180.0);
        EXPECT_EQ(rws_char_outline_format(ch.get()), RWS_FORMAT_CUBIC);
        EXPECT_EQ(rws_char_npoints(ch.get()), 5);
    }
    {
        // Units per em takes precedence over the view box and is rounded to a whole body, while
        // the advance keeps its fraction.
        SvgGlobals g("1000.4", "0 0 2048 2048", "612.5");
        CharPtr ch(rwb_import_svg("font.svg", svg_square));
        EXPECT_EQ(rws_char_body(ch.get(), 0), 1000);
        EXPECT_EQ(rws_char_advance(ch.get()), 612.5);
    }
}

TEST(ImportSvg, WarningsMixedKindsAndIllustrator)
{
    SvgGlobals g("", "", "");
    // Left-out elements are a warning: the status is set but the five points stay, unlike the
    // mixed case below, which empties the record.
    g_left_out = 1;
    CharPtr arcs(rwb_import_svg("arc.svg", svg_square));
    EXPECT_EQ(rws_char_user_status(arcs.get()), RWB_IMPORT_LEFT_OUT);
    EXPECT_EQ(rws_char_npoints(arcs.get()), 5);

    g_left_out = 0;
    // The cubic flag is still set, so both curve kinds are reported, and one record has a single
    // outline format.
    g_quadratic = 1;
    CharPtr mixed(rwb_import_svg("mixed.svg", svg_square));
    EXPECT_EQ(rws_char_user_status(mixed.get()), RWB_IMPORT_MIXED);
    EXPECT_EQ(rws_char_npoints(mixed.get()), 0);

    g_cubic = 0;
    CharPtr quad(rwb_import_svg("quad.svg", svg_square));
    EXPECT_EQ(rws_char_outline_format(quad.get()), RWS_FORMAT_QUADRATIC);

    g_cubic = 1;
    g_quadratic = 0;
    g_illustrator = 1;
    CharPtr ai(rwb_import_svg("ai.svg", svg_square));
    ASSERT_EQ(rws_char_npoints(ai.get()), 5);
    EXPECT_EQ(ai->y[0], 320.0f);  // 300 - (-20)
    EXPECT_EQ(ai->x[0], 50.0f);

    CharPtr failed(rwb_import_svg("bad.svg", svg_failing));
    // The reader's own code is passed on unchanged as the user status.
    EXPECT_EQ(rws_char_user_status(failed.get()), 14);
    EXPECT_EQ(rws_char_npoints(failed.get()), 0);
    CharPtr none(rwb_import_svg("x.svg", nullptr));
    EXPECT_EQ(rws_char_user_status(none.get()), RWB_IMPORT_NO_READER);
}
