// Mirroring, folding and guideline adjusting of a character's selection.
#include "fontstore/fontstore.h"
#include "outline/guidelines/guidelines.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace {

struct CharDeleter {
    void operator()(RwsChar* ch) const { rws_char_free(&ch); }
};
using CharPtr = std::unique_ptr<RwsChar, CharDeleter>;

struct Points {
    std::vector<int16_t> t;
    std::vector<float> x, y;
    void polygon(const std::vector<std::array<float, 2>>& pts)
    {
        for (size_t i = 0; i <= pts.size(); ++i) {
            t.push_back(i == 0 ? 12 : 13);
            x.push_back(pts[i % pts.size()][0]);
            y.push_back(pts[i % pts.size()][1]);
        }
    }
    int n() const { return static_cast<int>(t.size()); }
};

CharPtr digitised(const Points& p)
{
    CharPtr ch(rws_char_new());
    rws_char_set_outline_format(ch.get(), RWS_FORMAT_DIGITISED);
    EXPECT_EQ(rws_char_set_points(ch.get(), p.n(), p.t.data(), p.x.data(), p.y.data()), 0);
    return ch;
}

void select_points(RwsChar* ch, int from, int to)
{
    std::vector<int32_t> flags(static_cast<size_t>(ch->npoints), 0);
    for (int i = from; i <= to; ++i)
        flags[static_cast<size_t>(i)] = 1;
    ASSERT_EQ(rws_char_set_selection(ch, flags.data(), RWS_FLAG_SEL_POINTS), 0);
}

void select_contours(RwsChar* ch, std::vector<int32_t> flags)
{
    flags.resize(static_cast<size_t>(ch->points_cap), 0);
    ASSERT_EQ(rws_char_set_selection(ch, flags.data(), RWS_FLAG_SEL_CONTOURS), 0);
}

TEST(MirrorFold, MirrorModes)
{
    Points p;
    p.polygon({{100, 0}, {300, 0}, {120, 50}});
    p.polygon({{500, 500}, {600, 500}, {600, 600}});
    CharPtr ch = digitised(p);
    select_points(ch.get(), 0, 3);
    int mode = 1;
    EXPECT_EQ(rwb_mirror_or_fold(ch.get(), &mode), 0);
    EXPECT_EQ(ch->x[2], 280.f);  // 120 within 100..300
    EXPECT_EQ(ch->x[1], 100.f);
    EXPECT_EQ(ch->y[2], 50.f);
    EXPECT_EQ(ch->x[4], 500.f);  // not selected
    mode = 3;  // through the centre (200, 25) of the box
    EXPECT_EQ(rwb_mirror_or_fold(ch.get(), &mode), 0);
    EXPECT_EQ(ch->x[2], 120.f);
    EXPECT_EQ(ch->y[2], 0.f);
    EXPECT_EQ(ch->y[0], 50.f);
    for (int bad : {0, -1, 12})
        EXPECT_EQ(rwb_mirror(ch.get(), bad), 101) << bad;
    EXPECT_EQ(rwb_mirror_or_fold(ch.get(), nullptr), 0);

    // Contour mode: the second contour, upside down in its own box.
    select_contours(ch.get(), {0, 1});
    EXPECT_EQ(rwb_mirror(ch.get(), 2), 0);
    EXPECT_EQ(ch->y[4], 600.f);
    EXPECT_EQ(ch->y[6], 500.f);
    EXPECT_EQ(ch->y[2], 0.f);

    // Without a selection nothing happens.
    CharPtr plain = digitised(p);
    EXPECT_EQ(rwb_mirror(plain.get(), 1), 0);
    EXPECT_EQ(plain->x[2], 120.f);
}

TEST(MirrorFold, FoldAppendsTheFoldedPoints)
{
    Points p;
    p.polygon({{1000, 0}, {1100, 0}, {1100, 100}});  // stays
    p.polygon({{0, 0}, {400, 0}, {400, 100}, {100, 100}, {100, 300}, {0, 300}});  // an L
    CharPtr ch = digitised(p);
    select_contours(ch.get(), {0, 1});
    int mode = RWB_FOLD_QUADRANT_III;  // steps 3 (left half) then 1 (lower half)
    ASSERT_EQ(rwb_mirror_or_fold(ch.get(), &mode), 0);
    // The unselected triangle first, unchanged; then the fold.
    ASSERT_GT(ch->npoints, 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(ch->x[i], p.x[static_cast<size_t>(i)]);
        EXPECT_EQ(ch->y[i], p.y[static_cast<size_t>(i)]);
    }
    EXPECT_EQ(ch->types[4], 12);
    // The left lower quarter (0..200 x 0..150) mirrored to both sides: the
    // L's foot and stem become a frame around a hole.
    EXPECT_EQ(rws_char_contour_count(ch.get()), 3);
    float xmin = 1e9f, xmax = -1e9f, ymin = 1e9f, ymax = -1e9f;
    for (int i = 4; i < ch->npoints; ++i) {
        xmin = std::min(xmin, ch->x[i]);
        xmax = std::max(xmax, ch->x[i]);
        ymin = std::min(ymin, ch->y[i]);
        ymax = std::max(ymax, ch->y[i]);
    }
    EXPECT_EQ(xmin, 0.f);
    EXPECT_EQ(xmax, 400.f);
    EXPECT_EQ(ymin, 0.f);
    EXPECT_EQ(ymax, 300.f);
    EXPECT_EQ(rws_char_selected_count(ch.get()), 0);
    float header_x = ch->head[RWS_HEAD_XMAX];
    EXPECT_EQ(header_x, 1100.f);

    // Other formats are left alone; a fold of another mode moves the
    // selection behind the rest unchanged.
    CharPtr cubic = digitised(p);
    rws_char_set_outline_format(cubic.get(), RWS_FORMAT_CUBIC);
    select_points(cubic.get(), 4, 10);
    EXPECT_EQ(rwb_fold(cubic.get(), 4), 0);
    EXPECT_EQ(cubic->x[4], 0.f);
    CharPtr moved = digitised(p);
    select_points(moved.get(), 0, 3);
    EXPECT_EQ(rwb_fold(moved.get(), 12), 0);
    EXPECT_EQ(moved->x[0], 0.f);
    EXPECT_EQ(moved->x[7], 1000.f);
    EXPECT_EQ(moved->types[7], 12);
}

TEST(MirrorFold, FailingStepAndGrowth)
{
    // 10001 selected points: more than the merge takes, the first step
    // fails and the record stays as it was.
    Points big;
    std::vector<std::array<float, 2>> ring;
    for (int k = 0; k < 10000; ++k)
        ring.push_back({static_cast<float>(k), static_cast<float>(k % 2)});
    big.polygon(ring);
    CharPtr ch = digitised(big);
    select_points(ch.get(), 0, big.n() - 1);
    EXPECT_EQ(rwb_fold(ch.get(), RWB_FOLD_QUADRANT_I), 1);
    EXPECT_EQ(ch->npoints, big.n());
    EXPECT_EQ(ch->x[5], 5.f);
    EXPECT_EQ(rws_char_selected_count(ch.get()), big.n());

    // A record whose arrays hold the input only: the fold result grows them.
    Points l;
    l.polygon({{0, 0}, {400, 0}, {400, 100}, {100, 100}, {100, 300}, {0, 300}});
    CharPtr small = digitised(l);
    ASSERT_EQ(rws_char_resize_points(small.get(), RWS_RESIZE_SHRINK, l.n()), 0);
    select_points(small.get(), 0, l.n() - 1);
    ASSERT_EQ(rwb_fold(small.get(), RWB_FOLD_LEFT_TO_RIGHT), 0);  // a U of 9 points
    EXPECT_GT(small->npoints, l.n());
    EXPECT_GE(small->points_cap, small->npoints);
}

TEST(MirrorFold, GuidelineAdjust)
{
    ZaqGuidelines g;
    guideline_param_init(&g);
    guideline_add_vertical(&g, 60.f);
    guideline_add_horizontal(&g, 100.f);
    ZaqGlAdjustParam a;
    gl_adjust_param_init(&a);
    a.selection_mode = 1;

    Points p;
    p.polygon({{50, 80}, {52, 10}, {0, 0}});
    p.polygon({{300, 300}, {400, 300}, {400, 400}});
    CharPtr ch = digitised(p);
    rws_char_set_lsb(ch.get(), 20.0);  // guideline x = point x + lsb - xmin = x + 20
    select_points(ch.get(), 0, 1);
    ASSERT_EQ(rwb_guideline_adjust(ch.get(), &g, &a), 0);
    EXPECT_EQ(ch->x[0], 40.f);  // 50 + 20 = 70 lies 10 from x = 60
    EXPECT_EQ(ch->y[0], 80.f);
    EXPECT_EQ(ch->x[1], 40.f);  // each point on its own
    EXPECT_EQ(ch->y[1], 10.f);
    EXPECT_EQ(ch->x[2], 0.f);

    // Contour mode: the contour moves by the snap of its point nearest to the
    // reference; without a reference it does not move.
    select_contours(ch.get(), {0, 1});
    a.selection_mode = 2;
    ASSERT_EQ(rwb_guideline_adjust(ch.get(), &g, &a), 0);
    EXPECT_EQ(ch->x[4], 300.f);
    a.ref_x = 390.f;
    a.ref_y = 390.f;
    a.adjust_mode = 2;
    guideline_add_horizontal(&g, 420.f);
    ASSERT_EQ(rwb_guideline_adjust(ch.get(), &g, &a), 0);
    EXPECT_EQ(ch->y[6], 420.f);  // (400, 400) snapped up by 20
    EXPECT_EQ(ch->y[4], 320.f);  // and the whole contour with it
    EXPECT_EQ(ch->x[4], 300.f);
    EXPECT_EQ(ch->y[0], 80.f);   // the first contour is not selected
    EXPECT_EQ(rwb_guideline_adjust(ch.get(), nullptr, &a), 0);
    guideline_param_clear(&g);
}

} // namespace

namespace {

TEST(HintAppend, ListsMadeAndGrownOnDemand)
{
    RwsIiChar ch;
    rws_iichar_init(&ch);
    const int16_t item[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(rws_hint_append(0, item, &ch), 0);
    EXPECT_EQ(rws_hint_append(27, item, &ch), 0);
    EXPECT_EQ(ch.hints, nullptr);  // nothing made for a kind outside 1..26
    ASSERT_EQ(rws_hint_append(RWS_HINT_RELVERTLINE, item, &ch), 0);
    ASSERT_NE(ch.hints, nullptr);
    const RwsHintList& l = ch.hints->list[RWS_HINT_RELVERTLINE - 1];
    const int words = l.usNumOfBytes / 2;
    ASSERT_GT(words, 0);
    const int16_t second[8] = {9, 9, 9, 9, 9, 9, 9, 9};
    ASSERT_EQ(rws_hint_append(RWS_HINT_RELVERTLINE, second, &ch), 0);
    EXPECT_EQ(l.usNumOfInstr, 2);
    EXPECT_EQ(l.capacity, 2);
    EXPECT_EQ(l.items[0], 1);
    EXPECT_EQ(l.items[words], 9);
    EXPECT_EQ(rws_hint_append(1, item, nullptr), 103);
    rws_iichar_free_contents(&ch);
}

} // namespace
