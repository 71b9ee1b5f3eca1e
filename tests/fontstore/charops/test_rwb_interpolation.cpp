// Interpolation of two character records: compatibility marks, preparation results and the
// blend with its origin shifts, alignment and contour selection.
#include "record_fixture.h"

#include "outline/outline.h"

#include <cstdlib>
#include <string>
#include <vector>

using namespace charops_test;

namespace {

struct Said {
    std::vector<std::string> texts;
    static void take(void* ctx, const char* t) { static_cast<Said*>(ctx)->texts.emplace_back(t); }
};

struct SaidScope {
    Said said;
    SaidScope() { rwb_set_message_sink(&Said::take, &said); }
    ~SaidScope() { rwb_set_message_sink(nullptr, nullptr); }
};

// A triangle contour starting at (x0, y0); kind of its second point given.
void add_triangle(Points& p, double x0, double y0, double w, int16_t second = 13)
{
    p.add(12, x0, y0);
    p.add(second, x0 + w, y0);
    p.add(13, x0 + w / 2, y0 + w);
    p.add(13, x0, y0);
}

CharPtr empty_char(int format)
{
    CharPtr ch(rws_char_new());
    rws_char_set_outline_format(ch.get(), format);
    EXPECT_EQ(rws_char_alloc(ch.get()), 0);
    return ch;
}

std::vector<int32_t> selection(RwsChar* ch)
{
    const int32_t* s = rws_char_selection(ch, 0);
    if (s == nullptr)
        return {};
    return std::vector<int32_t>(s, s + rws_char_selection_len(ch));
}

} // namespace

TEST(RwbInterpol, FactorsReproduceTheSourcesShiftedToTheTargetOrigin)
{
    Points pa, pb;
    add_square(pa, 100, 0, 200);  // xmin 100, lsb 100: origin 0
    add_square(pb, 150, 10, 300); // xmin 150, lsb 50: origin 100, so dxB = -100
    CharPtr a = make_char(1, pa, 1000, 400, 100);
    CharPtr b = make_char(1, pb, 1000, 500, 50);
    struct Case {
        float f;
        double x0, y0, w;
    } cases[] = {{0.0f, 100, 0, 200}, {1.0f, 50, 10, 300}, {0.5f, 75, 5, 250}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.f);
        CharPtr t = empty_char(1);
        ASSERT_EQ(rwb_interpol(t.get(), a.get(), b.get(), c.f, c.f, 0, 0, 0x4), 0);
        Points want;
        add_square(want, c.x0, c.y0, c.w);
        ASSERT_EQ(rws_char_npoints(t.get()), want.n());
        for (int i = 0; i < want.n(); ++i) {
            EXPECT_EQ(rws_char_types(t.get())[i], want.k[static_cast<size_t>(i)]);
            EXPECT_NEAR(rws_char_x(t.get())[i], want.x[static_cast<size_t>(i)], 1e-3);
            EXPECT_NEAR(rws_char_y(t.get())[i], want.y[static_cast<size_t>(i)], 1e-3);
        }
        EXPECT_NEAR(rws_char_advance(t.get()), 400 + 100 * c.f, 1e-6);
    }
}

TEST(RwbInterpol, AlignmentModesShiftTheBlendedCorner)
{
    Points pa, pb;
    add_square(pa, 0, 0, 200);
    add_square(pb, 100, 50, 100);
    CharPtr a = make_char(1, pa, 1000, 200, 0);
    CharPtr b = make_char(1, pb, 1000, 200, 100);  // origin 0 as well
    // Mode 1 with B's shape: B's lower left corner lands on A's.
    CharPtr t = empty_char(1);
    ASSERT_EQ(rwb_interpol(t.get(), a.get(), b.get(), 1, 1, 0, 0, 1), 0);
    EXPECT_NEAR(rws_char_x(t.get())[0], 0, 1e-4);
    EXPECT_NEAR(rws_char_y(t.get())[0], 0, 1e-4);
    EXPECT_NEAR(rws_char_x(t.get())[2], 100, 1e-4);
    // Mode 2 with A's shape: on B's corner; mode 3 at one half shifts nothing.
    t = empty_char(1);
    ASSERT_EQ(rwb_interpol(t.get(), a.get(), b.get(), 0, 0, 0, 0, 2), 0);
    EXPECT_NEAR(rws_char_x(t.get())[0], 100, 1e-4);
    EXPECT_NEAR(rws_char_y(t.get())[0], 50, 1e-4);
    t = empty_char(1);
    ASSERT_EQ(rwb_interpol(t.get(), a.get(), b.get(), 0.5f, 0.5f, 0, 0, 3), 0);
    EXPECT_NEAR(rws_char_x(t.get())[0], 50, 1e-4);
    EXPECT_NEAR(rws_char_y(t.get())[0], 25, 1e-4);
}

TEST(RwbInterpol, OnlySelectedContoursAreAppendedAndMismatchesRefuse)
{
    Points pa, pb;
    add_square(pa, 0, 0, 100);
    add_triangle(pa, 200, 0, 100);
    add_square(pb, 0, 0, 200);
    add_triangle(pb, 300, 0, 200);
    CharPtr a = make_char(1, pa, 1000, 400, 0);
    CharPtr b = make_char(1, pb, 1000, 500, 0);
    // A target with a point of its own keeps it.
    Points pt;
    pt.add(12, 0, 0);
    CharPtr t = make_char(1, pt, 1000, 0, 0);
    rws_char_set_selection_mode(a.get(), RWS_FLAG_SEL_CONTOURS);
    int32_t* s = rws_char_selection(a.get(), 3);
    ASSERT_NE(s, nullptr);
    s[1] = 1;
    ASSERT_EQ(rwb_interpol(t.get(), a.get(), b.get(), 0, 0, 0, 0, 0), 0);
    ASSERT_EQ(rws_char_npoints(t.get()), 1 + 4);
    EXPECT_FLOAT_EQ(rws_char_x(t.get())[1], 200);

    // Different contour counts: 101 and the target unchanged.
    Points pc;
    add_square(pc, 0, 0, 100);
    CharPtr c = make_char(1, pc, 1000, 400, 0);
    EXPECT_EQ(rwb_interpol(t.get(), a.get(), c.get(), 0.5f, 0.5f, 0, 0, 0), 101);
    EXPECT_EQ(rws_char_npoints(t.get()), 5);
    // A label that differs: 101 and the count stays.
    Points pd;
    add_square(pd, 0, 0, 100);
    add_triangle(pd, 200, 0, 100, 14);
    CharPtr d = make_char(1, pd, 1000, 400, 0);
    EXPECT_EQ(rwb_interpol(t.get(), a.get(), d.get(), 0.5f, 0.5f, 0, 0, 0), 101);
    EXPECT_EQ(rws_char_npoints(t.get()), 5);
    // Scan lines are not blended.
    CharPtr e = empty_char(5);
    EXPECT_EQ(rwb_interpol(t.get(), e.get(), e.get(), 0, 0, 0, 0, 0), 101);
}

TEST(RwbInterpol, CubicTangentPointsGoBackOnTheirNeighboursLine)
{
    // A tangent point in both sources between two corners: blended off the line, it moves
    // onto the line of its blended neighbours.
    Points pa, pb;
    pa.add(12, 0, 0);
    pa.add(15, 100, 10);
    pa.add(13, 200, 0);
    pa.add(13, 100, 200);
    pa.add(13, 0, 0);
    pb = pa;
    pb.y[1] = 30;
    CharPtr a = make_char(2, pa, 1000, 200, 0);
    CharPtr b = make_char(2, pb, 1000, 200, 0);
    CharPtr t = empty_char(2);
    ASSERT_EQ(rwb_interpol(t.get(), a.get(), b.get(), 0.5f, 0.5f, 0, 0, 0), 0);
    EXPECT_NEAR(rws_char_x(t.get())[1], 100, 1e-4);
    EXPECT_NEAR(rws_char_y(t.get())[1], 0, 1e-4);
    // A tangent point against a corner blends (both read as corners) and stays where blended.
    pb.k[1] = 13;
    CharPtr c = make_char(2, pb, 1000, 200, 0);
    t = empty_char(2);
    ASSERT_EQ(rwb_interpol(t.get(), a.get(), c.get(), 0.5f, 0.5f, 0, 0, 0), 0);
    EXPECT_NEAR(rws_char_y(t.get())[1], 20, 1e-4);
}

TEST(RwbMarkCompatibleContours, MarksByClosedStateCountAndMappedLabels)
{
    Points pa, pb;
    add_triangle(pa, 0, 0, 100, 15);  // tangent point
    add_triangle(pa, 200, 0, 100);
    add_triangle(pb, 0, 0, 150, 13);  // corner at the same place
    add_triangle(pb, 200, 0, 100);
    // Cubic: a tangent point against a corner is compatible.
    CharPtr a = make_char(2, pa, 1000, 0, 0);
    CharPtr b = make_char(2, pb, 1000, 0, 0);
    EXPECT_EQ(rwb_mark_compatible_contours(a.get(), b.get()), 1);
    EXPECT_EQ(rws_char_selection_mode(a.get()), RWS_FLAG_SEL_CONTOURS);
    EXPECT_EQ(selection(a.get()), (std::vector<int32_t>{1, 1}));
    // Digitised: it is not.
    a = make_char(1, pa, 1000, 0, 0);
    b = make_char(1, pb, 1000, 0, 0);
    EXPECT_EQ(rwb_mark_compatible_contours(a.get(), b.get()), 0);
    EXPECT_EQ(selection(a.get()), (std::vector<int32_t>{0, 1}));
    // Same count, one contour open: unmarked.
    Points pc = pb;
    pc.x[7] = 250;
    CharPtr c = make_char(1, pc, 1000, 0, 0);
    a = make_char(1, pb, 1000, 0, 0);
    EXPECT_EQ(rwb_mark_compatible_contours(a.get(), c.get()), 0);
    EXPECT_EQ(selection(a.get()), (std::vector<int32_t>{1, 0}));
    // Different forms: 0 and nothing marked.
    CharPtr q = make_char(4, pb, 1000, 0, 0);
    CharPtr fresh = make_char(2, pb, 1000, 0, 0);
    EXPECT_EQ(rwb_mark_compatible_contours(fresh.get(), q.get()), 0);
    EXPECT_EQ(rws_char_selection(fresh.get(), 0), nullptr);
    EXPECT_EQ(rwb_mark_compatible_contours(nullptr, q.get()), 0);
}

TEST(RwbMarkInpolContours, MarksContoursMatchedOnBothSides)
{
    Points pa;
    add_triangle(pa, 0, 0, 100);
    add_triangle(pa, 200, 0, 100);
    CharPtr a = make_char(1, pa, 1000, 0, 0);
    const int16_t* kh = rws_char_contours(a.get());
    inpol_status* s = new_inpol_status(kh, kh);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->ncont_a, 2);
    for (int c = 0; c < 2; ++c) {
        inpol_set_whole_contour(c, kh, s->cont_a, s->ncont_a, 1);
        inpol_set_whole_contour(c, kh, s->cont_b, s->ncont_b, 1);
    }
    EXPECT_EQ(s->cont_a[1].elements[0].von, 4u);
    EXPECT_EQ(s->cont_a[1].elements[0].bis, 7u);
    EXPECT_EQ(rwb_mark_inpol_contours(s, a.get()), 1);
    EXPECT_EQ(selection(a.get()), (std::vector<int32_t>{1, 1}));
    // An orange element on the right side unmarks its contour.
    s->cont_b[0].elements[0].state = 2;
    EXPECT_EQ(rwb_mark_inpol_contours(s, a.get()), 0);
    EXPECT_EQ(selection(a.get()), (std::vector<int32_t>{0, 1}));
    {
        testing::internal::CaptureStdout();
        dump_inpol_status(s);  // through the outline receiver: nothing on standard output
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    }
    free_inpol_status(s);
    std::free(s);
    // Different contour counts: 0 and nothing marked.
    Points pb;
    add_triangle(pb, 0, 0, 100);
    CharPtr b = make_char(1, pb, 1000, 0, 0);
    s = new_inpol_status(kh, rws_char_contours(b.get()));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(rwb_mark_inpol_contours(s, a.get()), 0);
    EXPECT_EQ(selection(a.get()), (std::vector<int32_t>{0, 0}));
    free_inpol_status(s);
    free_inpol_status(nullptr);
    std::free(s);
}

TEST(RwbInterpolPrepare, ResultsOfTheChecksAndForms)
{
    Points pa, pb;
    add_triangle(pa, 0, 0, 100);
    add_triangle(pb, 10, 0, 200);
    {
        SaidScope m;
        CharPtr e1 = empty_char(2), e2 = empty_char(2);
        EXPECT_EQ(rwb_interpol_prepare(e1.get(), e2.get(), 0), 0);
        EXPECT_EQ(m.said.texts, (std::vector<std::string>{"No digs. Nothing to prepare",
                                                          "One contour has no digs"}));
    }
    {
        SaidScope m;
        CharPtr e = empty_char(2);
        CharPtr b = make_char(2, pb, 1000, 0, 0);
        EXPECT_EQ(rwb_interpol_prepare(e.get(), b.get(), 0), 2);
        EXPECT_EQ(m.said.texts, (std::vector<std::string>{"One contour has no digs"}));
    }
    {
        SaidScope m;
        CharPtr a = make_char(2, pa, 1000, 0, 0);
        CharPtr q = make_char(4, pb, 1000, 0, 0);
        EXPECT_EQ(rwb_interpol_prepare(a.get(), q.get(), 0), 2);
        EXPECT_EQ(m.said.texts, (std::vector<std::string>{"Different outline types"}));
    }
    // Cubic and quadratic pairs: the preparation engine does not prepare yet, so 2; the
    // tangent points have become corners all the same.
    for (int format : {2, 4}) {
        Points pt = pa;
        pt.k[1] = 15;
        CharPtr a = make_char(format, pt, 1000, 0, 0);
        CharPtr b = make_char(format, pb, 1000, 0, 0);
        EXPECT_EQ(rwb_interpol_prepare(a.get(), b.get(), 0x208), 2);
        EXPECT_EQ(rws_char_types(a.get())[1], 13);
        EXPECT_EQ(rws_char_npoints(a.get()), 4);
    }
    // Digitised pairs take the compatibility test's answer; the points move by the left side
    // bearing.
    {
        CharPtr a = make_char(1, pa, 1000, 200, 30);
        CharPtr b = make_char(1, pb, 1000, 300, 0);
        EXPECT_EQ(rwb_interpol_prepare(a.get(), b.get(), 0), 0);
        EXPECT_EQ(rws_char_npoints(a.get()), 4);
        EXPECT_FLOAT_EQ(rws_char_x(a.get())[1], 130);
        EXPECT_EQ(selection(a.get()), (std::vector<int32_t>{1}));
        Points pc = pb;
        pc.k[1] = 14;
        CharPtr c = make_char(1, pc, 1000, 300, 0);
        EXPECT_EQ(rwb_interpol_prepare(a.get(), c.get(), 0), 1);
    }
    EXPECT_EQ(rwb_interpol_prepare(nullptr, nullptr, 0), 2);
}

TEST(RwbInpolStatus, GivesNoneWithoutTheAnalysisOrForDifferentForms)
{
    Points pa;
    add_triangle(pa, 0, 0, 100);
    CharPtr a = make_char(2, pa, 1000, 0, 0);
    CharPtr b = make_char(2, pa, 1000, 0, 0);
    CharPtr q = make_char(4, pa, 1000, 0, 0);
    EXPECT_EQ(rwb_inpol_status(a.get(), q.get(), 0, nullptr, nullptr), nullptr);
    EXPECT_EQ(rwb_inpol_status(a.get(), b.get(), 0x200, "A", "B"), nullptr);
}
