// Interactive digitising by press, move and release, and the single-call placing.
#include "record_fixture.h"

#include <random>
#include <string>

using namespace charops_test;

namespace {

constexpr float kTol2 = 25.0f;  // a pick distance of 5 units

// An open contour (start 12, then the given kinds).
CharPtr open_contour(int format, const Points& p) { return make_char(format, p, 1000, 600, 0); }

Points square_start()
{
    Points p;
    p.add(12, 0, 0);
    p.add(13, 100, 0);
    p.add(13, 100, 100);
    p.add(13, 0, 100);
    return p;
}

void expect_points(const RwsChar* ch, const std::vector<int16_t>& kinds,
                   const std::vector<std::pair<float, float>>& xy)
{
    ASSERT_EQ(ch->npoints, static_cast<int>(kinds.size()));
    for (int i = 0; i < ch->npoints; ++i) {
        EXPECT_EQ(ch->types[i], kinds[i]) << i;
        if (i < static_cast<int>(xy.size())) {
            EXPECT_FLOAT_EQ(ch->x[i], xy[i].first) << i;
            EXPECT_FLOAT_EQ(ch->y[i], xy[i].second) << i;
        }
    }
}

// After every event: digitising ended, the header counts the points, every contour starts with
// a start point, coordinates are finite, and a cubic outline has its control points in pairs
// between on-curve points.
void expect_valid(const RwsChar* ch, const std::string& where)
{
    SCOPED_TRACE(where);
    EXPECT_EQ(ch->flags & DIG_BITS, 0u);
    ASSERT_LE(ch->npoints, ch->points_cap);
    if (ch->npoints == 0)
        return;
    EXPECT_EQ(ch->types[0], 12);
    int starts = 0, run = 0;
    for (int i = 0; i < ch->npoints; ++i) {
        ASSERT_TRUE(std::isfinite(ch->x[i]) && std::isfinite(ch->y[i])) << i;
        ASSERT_GE(ch->types[i], 12) << i;
        ASSERT_LE(ch->types[i], 15) << i;
        starts += ch->types[i] == 12;
        if (rws_char_outline_format(ch) == 2) {
            if (ch->types[i] == 14) {
                ++run;
                ASSERT_LE(run, 2) << i;
            } else {
                ASSERT_TRUE(run == 0 || run == 2) << i;
                ASSERT_FALSE(ch->types[i] == 12 && run != 0) << i;
                run = 0;
            }
        }
    }
    EXPECT_EQ(rws_char_contour_count(ch), starts);
    EXPECT_EQ(static_cast<int>(ch->head[RWS_HEAD_NPOINTS]), ch->npoints);
}

struct Messages {
    std::vector<std::string> texts;
    static void take(void* context, const char* text)
    {
        static_cast<Messages*>(context)->texts.emplace_back(text);
    }
};

}  // namespace

TEST(RwbDigGestures, DigitisedPressMoveRelease)
{
    dig_state st{};
    // Kind 5 with the last point near the start snaps it there: nothing added, result 1.
    Points p = square_start();
    p.add(13, 2, 1);
    CharPtr ch = open_contour(1, p);
    EXPECT_EQ(rwb_dig_press(ch.get(), 5, 500, 500, kTol2, &st), 1);
    ASSERT_EQ(ch->npoints, 5);
    EXPECT_EQ(ch->x[4], 0.0f);
    EXPECT_EQ(ch->y[4], 0.0f);
    expect_valid(ch.get(), "snap");
    // Far from it a closing corner is appended: result 1 as well.
    p.x[4] = 10;
    ch = open_contour(1, p);
    EXPECT_EQ(rwb_dig_press(ch.get(), 5, 500, 500, kTol2, &st), 1);
    ASSERT_EQ(ch->npoints, 6);
    EXPECT_EQ(ch->types[5], 13);
    EXPECT_EQ(ch->x[5], 0.0f);

    // A whole gesture: a start, a curve point dragged and released near the start.
    ch = make_char(1, Points{}, 1000, 600, 0);
    EXPECT_EQ(rwb_dig_press(ch.get(), 1, 0, 0, kTol2, &st), 1);
    EXPECT_EQ(st.point, 0);
    EXPECT_EQ(rwb_dig_release(ch.get(), 1, 0, 0, kTol2, &st), 0);
    EXPECT_EQ(rwb_dig_press(ch.get(), 2, 100, 0, kTol2, &st), 1);
    EXPECT_EQ(rwb_dig_press(ch.get(), 3, 100, 100, kTol2, &st), 1);
    EXPECT_EQ(rwb_dig_press(ch.get(), 4, 50, 150, kTol2, &st), 1);
    EXPECT_EQ(st.point, 3);
    EXPECT_EQ(rwb_dig_move(ch.get(), 5, 0, 0, kTol2, &st), 0);  // kind 5 does not move
    EXPECT_EQ(ch->x[3], 50.0f);
    EXPECT_EQ(rwb_dig_move(ch.get(), 4, 40, 140, kTol2, &st), 1);
    EXPECT_EQ(rwb_dig_release(ch.get(), 4, 40, 140, kTol2, &st), 0);  // far: stays open
    EXPECT_EQ(rwb_dig_press(ch.get(), 2, 50, 50, kTol2, &st), 1);
    EXPECT_EQ(rwb_dig_move(ch.get(), 2, 3, -2, kTol2, &st), 1);
    EXPECT_EQ(rwb_dig_release(ch.get(), 2, 3, -2, kTol2, &st), 1);  // snapped shut
    expect_points(ch.get(), {12, 13, 14, 15, 13},
                  {{0, 0}, {100, 0}, {100, 100}, {40, 140}, {0, 0}});
    expect_valid(ch.get(), "gesture");
    // Closed now: a move does nothing, a release snaps nothing, a corner is refused.
    EXPECT_EQ(rwb_dig_move(ch.get(), 2, 9, 9, kTol2, &st), 0);
    EXPECT_EQ(rwb_dig_release(ch.get(), 2, 9, 9, kTol2, &st), 0);
    EXPECT_EQ(rwb_dig_press(ch.get(), 2, 9, 9, kTol2, &st), 0);
    EXPECT_EQ(ch->npoints, 5);
    // Other outline forms and kinds change nothing.
    EXPECT_EQ(rwb_dig_press(ch.get(), 7, 9, 9, kTol2, &st), 0);
    EXPECT_EQ(rwb_dig_press(nullptr, 1, 9, 9, kTol2, &st), 0);
    CharPtr scan(rws_char_new());
    rws_char_set_outline_format(scan.get(), 5);
    EXPECT_EQ(rwb_dig_press(scan.get(), 1, 9, 9, kTol2, &st), 0);
    EXPECT_EQ(rwb_dig_click(scan.get(), 1, 9, 9, kTol2), 0);
}

TEST(RwbDigGestures, TailStates)
{
    struct Case {
        std::vector<int16_t> kinds;
        std::vector<std::pair<float, float>> xy;
        int tail;
    };
    const std::vector<Case> cases = {
        {{12}, {{0, 0}}, 0},
        {{12, 13}, {{0, 0}, {10, 0}}, 1},
        {{12, 13, 13}, {{0, 0}, {10, 0}, {10, 10}}, 2},
        {{12, 14, 14, 13}, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 3},
        {{12, 14, 13, 13}, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 4},
        {{12, 14, 14, 15}, {{0, 0}, {5, 5}, {5, 5}, {5, 5}}, 5},
        {{12, 14, 14, 15}, {{0, 0}, {4, 5}, {5, 5}, {5, 5}}, 6},
    };
    for (const Case& c : cases) {
        Points p;
        for (size_t i = 0; i < c.kinds.size(); ++i)
            p.add(c.kinds[i], c.xy[i].first, c.xy[i].second);
        CharPtr ch = open_contour(2, p);
        rwb_dig_resume(ch.get(), 0);
        EXPECT_EQ(rwb_dig_tail_state(ch.get()), c.tail) << c.kinds.size();
        rwb_dig_end(ch.get());
    }
    // The empty outline is tail 0: a press of kinds 2 to 6 only tries to append a corner.
    for (int kind = 2; kind <= 6; ++kind) {
        CharPtr ch(rws_char_new());
        rws_char_set_outline_format(ch.get(), 2);
        EXPECT_EQ(rwb_dig_tail_state(ch.get()), 0);
        EXPECT_EQ(rwb_dig_press(ch.get(), kind, 5, 5, kTol2, nullptr), 0) << kind;
        EXPECT_EQ(ch->npoints, 0) << kind;
    }
}

TEST(RwbDigGestures, CubicSmoothPointDrag)
{
    dig_state st{};
    Points p;
    p.add(12, 0, 0);
    p.add(13, 100, 0);
    // A press of kind 3 appends a corner, not a curve point.
    CharPtr ch = open_contour(2, p);
    EXPECT_EQ(rwb_dig_press(ch.get(), 3, 200, 100, kTol2, &st), 1);
    EXPECT_EQ(st.point, 2);
    EXPECT_EQ(st.moved, 0);
    expect_points(ch.get(), {12, 13, 13}, {{0, 0}, {100, 0}, {200, 100}});
    // Dragging it far: the corner becomes the end of a section from (100, 0) with its second
    // handle mirroring the pointer, a tangent point, and a collapsed section follows.
    ASSERT_EQ(rwb_dig_move(ch.get(), 3, 300, 100, kTol2, &st), 1);
    EXPECT_EQ(st.moved, 1);
    expect_points(ch.get(), {12, 13, 14, 14, 15, 14, 14, 15},
                  {{0, 0}, {100, 0}, {100, 6}, {100, 100}, {200, 100},
                   {300, 100}, {300, 100}, {300, 100}});
    // The first handle leaves its start by 1 + 5 along the start tangent ((100,0)->(100,100)).
    EXPECT_FLOAT_EQ(ch->x[2], 100.0f);
    EXPECT_FLOAT_EQ(ch->y[2], 6.0f);
    expect_valid(ch.get(), "drag");
    // Further moves (tail 5) keep the handles mirrored about the smooth point.
    EXPECT_EQ(rwb_dig_move(ch.get(), 3, 250, 150, kTol2, &st), 1);
    EXPECT_EQ(ch->npoints, 8);
    EXPECT_FLOAT_EQ(ch->x[3], 150.0f);
    EXPECT_FLOAT_EQ(ch->y[3], 50.0f);
    for (int i = 5; i < 8; ++i) {
        EXPECT_EQ(ch->x[i], 250.0f);
        EXPECT_EQ(ch->y[i], 150.0f);
    }
    EXPECT_EQ(rwb_dig_release(ch.get(), 3, 250, 150, kTol2, &st), 1);
    EXPECT_EQ(ch->npoints, 8);
    // The next corner places the collapsed section's end: no point is added, result 2; a
    // corner press opens the collapsed last handle by 0.3 * 5 along the end tangent.
    EXPECT_EQ(rwb_dig_press(ch.get(), 2, 250, 300, kTol2, &st), 2);
    ASSERT_EQ(ch->npoints, 8);
    EXPECT_EQ(ch->types[7], 13);
    EXPECT_EQ(ch->x[7], 250.0f);
    EXPECT_EQ(ch->y[7], 300.0f);
    EXPECT_FLOAT_EQ(ch->x[6], 250.0f);
    EXPECT_FLOAT_EQ(ch->y[6], 298.5f);
    expect_valid(ch.get(), "placed");

    // Kind 4 in the first situation adds two points and leaves the end a corner.
    ch = open_contour(2, p);
    rwb_dig_press(ch.get(), 4, 200, 100, kTol2, &st);
    ASSERT_EQ(rwb_dig_move(ch.get(), 4, 300, 100, kTol2, &st), 1);
    expect_points(ch.get(), {12, 13, 14, 14, 13}, {{0, 0}, {100, 0}, {100, 6}, {100, 100}});
    // Its release does nothing.
    const RwsChar* before = ch.get();
    std::vector<float> xs(before->x, before->x + before->npoints);
    EXPECT_EQ(rwb_dig_release(ch.get(), 4, 300, 100, kTol2, &st), 0);
    EXPECT_EQ(std::vector<float>(ch->x, ch->x + ch->npoints), xs);
    // Near the last point a drag of kind 3 changes nothing yet.
    ch = open_contour(2, p);
    rwb_dig_press(ch.get(), 3, 200, 100, kTol2, &st);
    EXPECT_EQ(rwb_dig_move(ch.get(), 3, 203, 100, kTol2, &st), 0);
    EXPECT_EQ(ch->npoints, 3);
}

TEST(RwbDigGestures, CubicClosing)
{
    dig_state st{};
    // A smooth point dragged, then kind 5: the collapsed end goes to the start, the release
    // pulls its last handle out towards the section's first handle.
    Points p;
    p.add(12, 0, 0);
    p.add(13, 100, 0);
    CharPtr ch = open_contour(2, p);
    rwb_dig_press(ch.get(), 3, 100, 100, kTol2, &st);
    rwb_dig_move(ch.get(), 3, 60, 160, kTol2, &st);
    rwb_dig_release(ch.get(), 3, 60, 160, kTol2, &st);
    ASSERT_EQ(ch->npoints, 8);
    EXPECT_EQ(rwb_dig_press(ch.get(), 5, 999, 999, kTol2, &st), 2);
    EXPECT_EQ(rwb_dig_release(ch.get(), 5, 999, 999, kTol2, &st), 1);
    ASSERT_EQ(ch->npoints, 8);
    EXPECT_EQ(ch->x[7], 0.0f);
    EXPECT_EQ(ch->y[7], 0.0f);
    float len = std::hypot(ch->x[6], ch->y[6]);
    EXPECT_NEAR(len, 1.5f, 1e-4f);
    EXPECT_NEAR(ch->x[6] / len, 60.0f / std::hypot(60.0f, 160.0f), 1e-4f);
    expect_valid(ch.get(), "closed by kind 5");
    int first, last, closed;
    ASSERT_EQ(rws_char_contour_range(ch.get(), 0, &first, &last, &closed), 0);
    EXPECT_EQ(closed, 1);

    // A corner press near the start after a smooth point closes there as well.
    ch = open_contour(2, p);
    rwb_dig_press(ch.get(), 3, 100, 100, kTol2, &st);
    rwb_dig_move(ch.get(), 3, 60, 160, kTol2, &st);
    rwb_dig_release(ch.get(), 3, 60, 160, kTol2, &st);
    EXPECT_EQ(rwb_dig_press(ch.get(), 3, 2, 2, kTol2, &st), 2);
    EXPECT_EQ(ch->x[7], 0.0f);
    rwb_dig_release(ch.get(), 3, 2, 2, kTol2, &st);
    expect_valid(ch.get(), "closed near the start");
    ASSERT_EQ(rws_char_contour_range(ch.get(), 0, &first, &last, &closed), 0);
    EXPECT_EQ(closed, 1);

    // Kind 5 on a plain open contour appends the closing corner; the press reports 0, the
    // release 1.
    Points q = square_start();
    ch = open_contour(2, q);
    EXPECT_EQ(rwb_dig_press(ch.get(), 5, 50, 50, kTol2, &st), 0);
    EXPECT_EQ(st.point, 4);
    EXPECT_EQ(rwb_dig_release(ch.get(), 5, 50, 50, kTol2, &st), 1);
    expect_points(ch.get(), {12, 13, 13, 13, 13}, {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}});
}

TEST(RwbDigGestures, CubicContinueAlongTheTangent)
{
    dig_state st{};
    // Tail 2: the corner goes onto the ray that continues the last line, and its moves stay
    // on the ray of the last two points.
    Points p;
    p.add(12, 0, 0);
    p.add(13, 100, 0);
    p.add(13, 200, 0);
    CharPtr ch = open_contour(2, p);
    EXPECT_EQ(rwb_dig_press(ch.get(), 6, 300, 40, kTol2, &st), 1);
    EXPECT_FLOAT_EQ(ch->x[3], 300.0f);
    EXPECT_FLOAT_EQ(ch->y[3], 0.0f);
    EXPECT_EQ(st.x, 100.0f);  // the anchor: point n-2 before the press
    // Behind the end the pointer is held at the end point.
    EXPECT_EQ(rwb_dig_press(ch.get(), 6, 50, 40, kTol2, &st), 1);
    EXPECT_FLOAT_EQ(ch->x[4], 300.0f);
    EXPECT_EQ(rwb_dig_move(ch.get(), 6, 250, 30, kTol2, &st), 1);
    EXPECT_FLOAT_EQ(ch->x[4], 300.0f);  // held at the ray's start
    EXPECT_EQ(rwb_dig_move(ch.get(), 6, 420, 30, kTol2, &st), 1);
    EXPECT_FLOAT_EQ(ch->x[4], 420.0f);
    EXPECT_FLOAT_EQ(ch->y[4], 0.0f);

    // After a proper section (tail 3) near the start: the new section starts with the last
    // handle mirrored, the end becomes a tangent point, the second handle leaves the start
    // against the first section's direction.
    Points c;
    c.add(12, 0, 0);
    c.add(13, 100, 0);
    c.add(14, 150, 0);
    c.add(14, 200, 50);
    c.add(13, 200, 100);
    ch = open_contour(2, c);
    EXPECT_EQ(rwb_dig_press(ch.get(), 6, -2, 1, kTol2, &st), 3);
    expect_points(ch.get(), {12, 13, 14, 14, 15, 14, 14, 13},
                  {{0, 0}, {100, 0}, {150, 0}, {200, 50}, {200, 100}, {200, 150}, {-2, 0},
                   {-2, 1}});
    EXPECT_EQ(st.point, 7);
    EXPECT_EQ(st.x, 100.0f);
    // Its drag mirrors the pointer about the start, held on the first line's backward ray.
    EXPECT_EQ(rwb_dig_move(ch.get(), 6, 30, -50, kTol2, &st), 1);
    EXPECT_FLOAT_EQ(ch->x[6], -30.0f);
    EXPECT_FLOAT_EQ(ch->y[6], 0.0f);
    expect_valid(ch.get(), "smooth close");

    // Kind 6 on a collapsed section removes its two control points.
    Points k;
    k.add(12, 0, 0);
    k.add(13, 100, 0);
    k.add(14, 150, 50);
    k.add(14, 150, 50);
    k.add(15, 150, 50);
    ch = open_contour(2, k);
    EXPECT_EQ(rwb_dig_press(ch.get(), 6, 0, 0, kTol2, &st), 0);
    expect_points(ch.get(), {12, 13, 15}, {{0, 0}, {100, 0}, {150, 50}});
}

TEST(RwbDigGestures, QuadraticRelease)
{
    dig_state st{};
    Points p;
    p.add(12, 0, 0);
    p.add(14, 100, 0);
    p.add(14, 100, 100);
    p.add(14, 0, 100);
    CharPtr ch = open_contour(4, p);
    EXPECT_EQ(rwb_dig_press(ch.get(), 2, 3, 2, kTol2, &st), 1);
    // Closing by snapping inserts the two implied points between the three control points.
    EXPECT_EQ(rwb_dig_release(ch.get(), 2, 3, 2, kTol2, &st), 1 + 2);
    expect_points(ch.get(), {12, 14, 13, 14, 13, 14, 13},
                  {{0, 0}, {100, 0}, {100, 50}, {100, 100}, {50, 100}, {0, 100}, {0, 0}});
    expect_valid(ch.get(), "qq");
    // Tangent points are refused with a message.
    Messages m;
    rwb_set_message_sink(&Messages::take, &m);
    ch = open_contour(4, p);
    EXPECT_EQ(rwb_dig_press(ch.get(), 4, 50, 50, kTol2, &st), 0);
    EXPECT_EQ(rwb_dig_click(ch.get(), 4, 50, 50, kTol2), 0);
    rwb_set_message_sink(nullptr, nullptr);
    EXPECT_EQ(ch->npoints, 4);
    ASSERT_EQ(m.texts.size(), 2u);
    EXPECT_EQ(m.texts[0], "qq tangent points not yet supported");
}

TEST(RwbDigGestures, SingleCallPlacing)
{
    // Digitised: start, three points, the last snapped onto the start.
    CharPtr ch = make_char(1, Points{}, 1000, 600, 0);
    EXPECT_EQ(rwb_dig_click(ch.get(), 1, 0, 0, kTol2), 1);
    EXPECT_EQ(rwb_dig_click(ch.get(), 2, 100, 0, kTol2), 1);
    EXPECT_EQ(rwb_dig_click(ch.get(), 3, 100, 100, kTol2), 1);
    EXPECT_EQ(rwb_dig_click(ch.get(), 4, 1, 1, kTol2), 1);
    expect_points(ch.get(), {12, 13, 14, 15}, {{0, 0}, {100, 0}, {100, 100}, {0, 0}});
    // Closed: kind 5 adds nothing more.
    EXPECT_EQ(rwb_dig_click(ch.get(), 5, 1, 1, kTol2), 0);

    // Quadratic: kind 5 closes and inserts the implied points, and always reports 1.
    ch = make_char(4, Points{}, 1000, 600, 0);
    rwb_dig_click(ch.get(), 1, 0, 0, kTol2);
    EXPECT_EQ(rwb_dig_click(ch.get(), 3, 100, 0, kTol2), 1);
    EXPECT_EQ(rwb_dig_click(ch.get(), 3, 100, 100, kTol2), 1);
    EXPECT_EQ(rwb_dig_click(ch.get(), 5, 0, 0, kTol2), 1);
    expect_points(ch.get(), {12, 14, 13, 14, 13},
                  {{0, 0}, {100, 0}, {100, 50}, {100, 100}, {0, 0}});

    // The cubic placing of the last section: (S, P, P, P) -> (S, P, Q, Q) -> (S, P, Q, R).
    Points b;
    b.add(12, 0, 0);
    b.add(13, 100, 0);
    ch = open_contour(2, b);
    rwb_dig_resume(ch.get(), 0);
    EXPECT_EQ(rwb_dig_cubic_tail(ch.get()), 0);
    EXPECT_EQ(rwb_dig_be_point(ch.get(), 150, 50, 14), 1);
    EXPECT_EQ(rwb_dig_cubic_tail(ch.get()), 1);
    EXPECT_EQ(rwb_dig_be_point(ch.get(), 150, 100, 14), 2);
    EXPECT_EQ(rwb_dig_cubic_tail(ch.get()), 2);
    EXPECT_EQ(rwb_dig_be_point(ch.get(), 100, 150, 14), 3);
    EXPECT_EQ(rwb_dig_cubic_tail(ch.get()), 3);
    expect_points(ch.get(), {12, 13, 14, 14, 13},
                  {{0, 0}, {100, 0}, {150, 50}, {150, 100}, {100, 150}});
    // An unknown kind reports the class; a smooth continuation mirrors the last handle.
    EXPECT_EQ(rwb_dig_be_point(ch.get(), 0, 150, 99), 3);
    EXPECT_EQ(ch->npoints, 5);
    EXPECT_EQ(rwb_dig_be_point(ch.get(), 0, 150, 14), 2);
    EXPECT_FLOAT_EQ(ch->x[5], 50.0f);
    EXPECT_FLOAT_EQ(ch->y[5], 200.0f);
    EXPECT_EQ(rwb_dig_be_point(ch.get(), 0, 50, 13), 3);  // class 2: the end moves
    EXPECT_EQ(ch->y[7], 50.0f);
    EXPECT_EQ(rwb_dig_be_point(ch.get(), -50, 50, 13), 0);  // class 3: a corner follows
    EXPECT_EQ(ch->npoints, 9);
    rwb_dig_end(ch.get());
    EXPECT_EQ(rwb_dig_be_point(ch.get(), 0, 0, 13), 0);  // digitising has ended

    // The single call on a cubic record keeps it a valid outline.
    ch = make_char(2, Points{}, 1000, 600, 0);
    rwb_dig_click(ch.get(), 1, 0, 0, kTol2);
    rwb_dig_click(ch.get(), 2, 100, 0, kTol2);
    rwb_dig_click(ch.get(), 3, 150, 50, kTol2);
    rwb_dig_click(ch.get(), 3, 150, 100, kTol2);
    rwb_dig_click(ch.get(), 4, 100, 150, kTol2);
    rwb_dig_click(ch.get(), 2, 0, 150, kTol2);
    EXPECT_EQ(rwb_dig_click(ch.get(), 5, 0, 150, kTol2), 1);
    expect_valid(ch.get(), "clicks");
    int first, last, closed;
    ASSERT_EQ(rws_char_contour_range(ch.get(), 0, &first, &last, &closed), 0);
    EXPECT_EQ(closed, 1);
}

// Random gestures on every outline form: every event leaves a valid record.
TEST(RwbDigGestures, RandomGesturesKeepTheRecordValid)
{
    std::mt19937 rng(27111);
    // Mostly points of the open contour; now and then a new contour, a close or a stray kind.
    const int kinds[] = {1, 2, 2, 3, 3, 3, 3, 4, 4, 5, 6, 6, 6, 0, 7, 2, 3, 6, 4, 3};
    std::uniform_int_distribution<int> kind_of(0, 19);
    std::uniform_real_distribution<float> coord(-50.0f, 350.0f);
    std::uniform_int_distribution<int> moves_of(0, 4);
    for (int format : {1, 2, 4}) {
        for (int round = 0; round < 60; ++round) {
            CharPtr ch = make_char(format, Points{}, 1000, 600, 0);
            dig_state st{};
            dig_state_reset(&st);
            for (int g = 0; g < 25; ++g) {
                int kind = kinds[kind_of(rng)];
                // As the editor does: a corner or curve point without an open contour starts one.
                int first = 0, last = 0, closed = 1;
                const int nc = rws_char_contour_count(ch.get());
                if (nc > 0)
                    rws_char_contour_range(ch.get(), nc - 1, &first, &last, &closed);
                if ((kind == 2 || kind == 3) && closed)
                    kind = 1;
                float x = coord(rng), y = coord(rng);
                // Now and then press on the start point or the last point.
                if (ch->npoints > 0 && g % 7 == 3) {
                    x = ch->x[0];
                    y = ch->y[0];
                }
                const std::string where = "format " + std::to_string(format) + " round " +
                                          std::to_string(round) + " gesture " +
                                          std::to_string(g) + " kind " + std::to_string(kind);
                rwb_dig_press(ch.get(), kind, x, y, kTol2, &st);
                expect_valid(ch.get(), where + " press");
                for (int m = moves_of(rng); m > 0; --m) {
                    x += coord(rng) * 0.2f - 30.0f;
                    y += coord(rng) * 0.2f - 30.0f;
                    rwb_dig_move(ch.get(), kind, x, y, kTol2, &st);
                    expect_valid(ch.get(), where + " move");
                }
                rwb_dig_release(ch.get(), kind, x, y, kTol2, &st);
                expect_valid(ch.get(), where + " release");
                if (HasFatalFailure() || HasFailure())
                    return;
            }

        }
    }
}

// Random single calls on every outline form keep the record valid as well.
TEST(RwbDigGestures, RandomClicksKeepTheRecordValid)
{
    std::mt19937 rng(27112);
    const int kinds[] = {1, 2, 2, 3, 3, 3, 4, 4, 5, 0};
    std::uniform_int_distribution<int> kind_of(0, 9);
    std::uniform_real_distribution<float> coord(-50.0f, 350.0f);
    for (int format : {1, 2, 4}) {
        for (int round = 0; round < 40; ++round) {
            CharPtr ch = make_char(format, Points{}, 1000, 600, 0);
            for (int c = 0; c < 20; ++c) {
                const int kind = ch->npoints == 0 ? 1 : kinds[kind_of(rng)];
                float x = coord(rng), y = coord(rng);
                if (c % 6 == 5) {
                    x = ch->x[0] + 1;
                    y = ch->y[0];
                }
                rwb_dig_click(ch.get(), kind, x, y, kTol2);
                expect_valid(ch.get(), "format " + std::to_string(format) + " round " +
                                           std::to_string(round) + " click " +
                                           std::to_string(c) + " kind " + std::to_string(kind));
                if (HasFailure())
                    return;
            }
        }
    }
}
