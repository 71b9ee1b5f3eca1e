// Letter assembly primitives.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "generator/generator.h"
#include "generator/generator_internal.h"

namespace {

std::unique_ptr<letter_outline> empty_outline()
{
    auto o = std::make_unique<letter_outline>();
    o->count = 0;
    o->status = GEN_OK;
    return o;
}

void add(letter_outline* o, int16_t label, float x, float y)
{
    ASSERT_EQ(append_translated_points(&label, &x, &y, 1, 0.0f, 0.0f, o), GEN_OK);
}

TEST(LetterAssembly, AppendsKeepLabelsAndRefuseAFullOutline)
{
    auto model = std::make_unique<model_points>();
    model->count = 3;
    for (int i = 0; i < 3; ++i) {
        model->labels[i] = static_cast<int16_t>(12 + i);
        model->x[i] = 10.0f * i;
        model->y[i] = -1.0f * i;
    }
    auto o = empty_outline();
    stroke_part part{};
    part.count = 3;
    for (int i = 0; i < 3; ++i) {
        part.index[i] = 2 - i;
        part.label[i] = 14 - i;  // 14, 13, 12
    }
    EXPECT_EQ(append_stroke_part(model.get(), o.get(), &part), GEN_OK);
    ASSERT_EQ(o->count, 3);
    EXPECT_EQ(o->labels[0], 14);
    EXPECT_EQ(o->labels[2], 13);  // a stroke part never starts a contour
    EXPECT_EQ(o->x[0], 20.0f);
    EXPECT_EQ(o->y[2], 0.0f);
    part.count = 0;
    EXPECT_EQ(append_stroke_part(model.get(), o.get(), &part), GEN_OK);
    EXPECT_EQ(o->count, 3);

    // A model index outside the model is refused.
    EXPECT_EQ(append_pen_point(model.get(), o.get(), 3, 13), GEN_DEGENERATE);
    EXPECT_EQ(o->count, 3);

    // Fill up to the capacity: the next write is refused and the count stays.
    auto full = empty_outline();
    for (int i = 0; i < kLetterCapacity; ++i)
        ASSERT_EQ(append_pen_point(model.get(), full.get(), 1, 13), GEN_OK);
    EXPECT_EQ(append_pen_point(model.get(), full.get(), 1, 13), GEN_OUTLINE_FULL);
    EXPECT_EQ(append_stroke_part(model.get(), full.get(), &part), GEN_OUTLINE_FULL);
    float x = 0, y = 0;
    int16_t l = 12;
    EXPECT_EQ(append_translated_points(&l, &x, &y, 1, 0, 0, full.get()), GEN_OUTLINE_FULL);
    EXPECT_EQ(full->count, kLetterCapacity);
}

TEST(LetterAssembly, MovingAPointAlongALine)
{
    float x2 = 10.0f, y2 = 20.0f;
    line_y_at_x(0.0f, 0.0f, &x2, &y2, 5.0f);
    EXPECT_EQ(x2, 5.0f);
    EXPECT_EQ(y2, 10.0f);
    line_x_at_y(0.0f, 0.0f, &x2, &y2, 4.0f);
    EXPECT_EQ(x2, 2.0f);
    EXPECT_EQ(y2, 4.0f);
    // Horizontal (vertical) lines leave the point where it is.
    float hx = 7.0f, hy = 1.0005f;
    line_x_at_y(0.0f, 1.0f, &hx, &hy, 50.0f);
    EXPECT_EQ(hx, 7.0f);
    EXPECT_EQ(hy, 1.0005f);
    float vx = 3.0005f, vy = 9.0f;
    line_y_at_x(3.0f, 0.0f, &vx, &vy, 50.0f);
    EXPECT_EQ(vx, 3.0005f);
    EXPECT_EQ(vy, 9.0f);
}

TEST(LetterAssembly, ProjPullsTowardsTheChord)
{
    struct proj_case {
        float px, py, factor;
        int status;
        float wx, wy;
    };
    // Chord (0,0)-(10,0).
    const proj_case cases[] = {
        {4.0f, 6.0f, 0.0f, 0, 4.0f, 6.0f},   // factor 0: unchanged
        {4.0f, 6.0f, 1.0f, 0, 4.0f, 0.0f},   // factor 1: on the chord
        {4.0f, 6.0f, 0.5f, 0, 4.0f, 3.0f},   // halfway
        {14.0f, 3.0f, 0.5f, 1, 10.0f, 0.0f},  // foot beyond B: onto B
        {-2.0f, 3.0f, 0.5f, 1, 0.0f, 0.0f},  // foot before A: onto A
    };
    for (const proj_case& c : cases) {
        SCOPED_TRACE(c.px);
        float x = c.px, y = c.py;
        EXPECT_EQ(proj(&x, &y, 0.0f, 0.0f, 10.0f, 0.0f, c.factor), c.status);
        EXPECT_EQ(x, c.wx);
        EXPECT_EQ(y, c.wy);
    }
}

TEST(LetterAssembly, CurveFullnessMovesCurveRunsTowardsTheirChords)
{
    auto o = empty_outline();
    // Contour 1: corner (0,0), curve points bulging above the chord to
    // (40,0), corner (40,-10), back. Contour 2: corners only.
    add(o.get(), 12, 0, 0);
    add(o.get(), 14, 10, 8);
    add(o.get(), 14, 20, 12);
    add(o.get(), 14, 30, 8);
    add(o.get(), 13, 40, 0);
    add(o.get(), 13, 40, -10);
    add(o.get(), 13, 0, 0);
    add(o.get(), 12, 100, 0);
    add(o.get(), 13, 110, 0);
    add(o.get(), 13, 110, 10);
    add(o.get(), 13, 100, 0);
    auto before = std::make_unique<letter_outline>(*o);
    EXPECT_EQ(scale_curve_fullness(o.get(), 0.5f), GEN_OK);
    // Each curve point moves halfway towards its foot on the chord y = 0.
    EXPECT_EQ(o->x[1], 10.0f);
    EXPECT_EQ(o->y[1], 4.0f);
    EXPECT_EQ(o->y[2], 6.0f);
    EXPECT_EQ(o->y[3], 4.0f);
    for (int i : {0, 4, 5, 6, 7, 8, 9, 10}) {
        EXPECT_EQ(o->x[i], before->x[i]);
        EXPECT_EQ(o->y[i], before->y[i]);
    }

    // A curve run that ends at the closing point takes it as its chord end.
    auto w = empty_outline();
    add(w.get(), 12, 0, 0);
    add(w.get(), 13, 20, 0);
    add(w.get(), 14, 20, 20);
    add(w.get(), 14, 0, 20);
    add(w.get(), 13, 0, 0);
    EXPECT_EQ(scale_curve_fullness(w.get(), 1.0f), GEN_OK);
    // Chord (20,0)-(0,0): both points drop onto y = 0.
    EXPECT_EQ(w->y[2], 0.0f);
    EXPECT_EQ(w->y[3], 0.0f);
    EXPECT_EQ(w->x[2], 20.0f);
    EXPECT_EQ(w->x[3], 0.0f);
}

// Triangles of a pen with dx 100, e 40, x-height line at 1000.
serif_triangles small_triangles()
{
    serif_triangles t{};
    t.top.count = t.bottom.count = 4;
    const float top[4][2] = {{0, 940}, {-150, 1000}, {150, 1000}, {0, 940}};
    const float bottom[4][2] = {{0, 60}, {-150, 0}, {150, 0}, {0, 60}};
    for (int i = 0; i < 4; ++i) {
        t.top.labels[i] = t.bottom.labels[i] = i == 0 ? 12 : 13;
        t.top.x[i] = top[i][0];
        t.top.y[i] = top[i][1];
        t.bottom.x[i] = bottom[i][0];
        t.bottom.y[i] = bottom[i][1];
    }
    return t;
}

TEST(LetterAssembly, DiagonalStrokeEnds)
{
    const serif_triangles t = small_triangles();
    auto o = empty_outline();
    // A stroke end on the x-height line: edge A-B, other corner D.
    add(o.get(), 12, 0, 0);         // A
    add(o.get(), 13, 500, 1000);    // B
    add(o.get(), 13, 600, 1000);    // D
    for (int mode : {0, 5, -1}) {
        EXPECT_EQ(diagonal_stroke_end(mode, o.get(), 0, 1, 2, &t), GEN_OK);
        EXPECT_EQ(o->count, 3);
    }
    EXPECT_EQ(diagonal_stroke_end(1, o.get(), 0, 1, 2, &t), GEN_OK);
    ASSERT_EQ(o->count, 7);
    EXPECT_EQ(o->labels[3], 12);
    EXPECT_EQ(o->labels[6], 13);
    // W 300, G 200, phi = atan2(60, 150), psi = atan2(1000, 500).
    const double phi = std::atan2(60.0, 150.0), psi = std::atan2(1000.0, 500.0);
    const double k = 200.0 / (std::sin(psi - phi) / std::sin(3.141592654 - phi - psi) + 1);
    const double dx = 150.0 + static_cast<int>(500.0f - static_cast<float>(k));
    EXPECT_NEAR(o->x[3], dx, 1e-3);
    EXPECT_EQ(o->y[3], 940.0f);
    EXPECT_NEAR(o->x[4], dx - 150, 1e-3);
    EXPECT_EQ(o->y[4], 1000.0f);
    // The near end of the base lies on a whole unit.
    EXPECT_EQ(o->x[4], std::floor(o->x[4]));
    // Mode 3: bottom triangle extending to the left.
    EXPECT_EQ(diagonal_stroke_end(3, o.get(), 0, 1, 2, &t), GEN_OK);
    EXPECT_EQ(o->count, 11);
    EXPECT_EQ(o->y[8], 0.0f);
    // Indices outside the outline are refused.
    EXPECT_EQ(diagonal_stroke_end(1, o.get(), 0, 11, 2, &t), GEN_DEGENERATE);
    EXPECT_EQ(o->count, 11);
}

// The recipes' stroke ends: a triangle goes on an end that its cut put on
// the base line and whose edge its near side meets inside the letter's
// reach; otherwise the end keeps none (status 0, nothing appended), where
// the plain construction would set it far along the line.
TEST(LetterAssembly, RecipeStrokeEndsKeepTrianglesBesideTheStroke)
{
    const serif_triangles t = small_triangles();
    const letter_reach wide{{-2000, 3000, -2000, 3000}};
    const letter_reach narrow{{300, 700, 0, 1100}};  // the sides meet at x 248
    struct Case {
        const char* what;
        float ax, ay, bx, by;
        const letter_reach* reach;
        bool placed;
    };
    for (const Case& c : {
             Case{"end on the line", 0, 0, 500, 1000, &wide, true},
             Case{"end short of the line (its cut refused)", 0, 0, 500, 900, &wide, false},
             Case{"edge nearly along the line", -100000, 998, 500, 1000, &wide, false},
             Case{"sides meeting outside the reach", 0, 920, 500, 1000, &narrow, false},
         }) {
        SCOPED_TRACE(c.what);
        auto o = empty_outline();
        add(o.get(), 12, c.ax, c.ay);  // A
        add(o.get(), 13, c.bx, c.by);  // B
        add(o.get(), 13, 600, c.by);   // D
        EXPECT_EQ(outline_diagonal_stroke_end(*c.reach, 1, o.get(), 0, 1, 2, &t), GEN_OK);
        ASSERT_EQ(o->count, c.placed ? 7 : 3);
        if (!c.placed) continue;
        // Where it is placed, it is the plain construction's triangle.
        auto plain = empty_outline();
        for (int i = 0; i < 3; ++i) add(plain.get(), o->labels[i], o->x[i], o->y[i]);
        ASSERT_EQ(diagonal_stroke_end(1, plain.get(), 0, 1, 2, &t), GEN_OK);
        for (int i = 3; i < 7; ++i) {
            EXPECT_EQ(o->x[i], plain->x[i]);
            EXPECT_EQ(o->y[i], plain->y[i]);
        }
    }
}

}  // namespace

namespace {

// Whether (px, py) lies inside the outline's contours by parity (each contour
// as the polygon of its points).
bool inside_outline(const letter_outline& o, float px, float py)
{
    bool in = false;
    for (int i = 0; i < o.count;) {
        int j = i + 1;
        while (j < o.count && o.labels[j] != 12) ++j;
        for (int k = i; k + 1 < j; ++k) {
            const float ax = o.x[k], ay = o.y[k], bx = o.x[k + 1], by = o.y[k + 1];
            if ((ay > py) != (by > py) && px < ax + (py - ay) * (bx - ax) / (by - ay)) in = !in;
        }
        i = j;
    }
    return in;
}

// A square of corners from (x0, y0) to (x1, y1), counter-clockwise or not.
void add_square(letter_outline* o, float x0, float y0, float x1, float y1, bool ccw)
{
    const float xs[4] = {x0, x1, x1, x0};
    const float ys[4] = {y0, y0, y1, y1};
    for (int k = 0; k < 4; ++k) {
        const int q = ccw ? k : (4 - k) % 4;
        add(o, k == 0 ? 12 : 13, xs[q], ys[q]);
    }
    add(o, 13, xs[0], ys[0]);
}

}  // namespace

// A counter listed after a contour other than its outer one: the merge of
// the letter keeps it a hole (the merge takes a hole only right after the
// contour that holds it), whether the other contour overlaps the outer one
// or lies apart.
TEST(LetterAssembly, OverlapRemovalKeepsACounterListedAfterAnotherContour)
{
    struct Case {
        const char* name;
        float bx0, bx1;  // the other square's left and right
    };
    for (const Case& c : {Case{"overlapping", 800.0f, 1400.0f}, Case{"apart", 1500.0f, 2000.0f}}) {
        SCOPED_TRACE(c.name);
        auto o = empty_outline();
        add_square(o.get(), 0.0f, 0.0f, 1000.0f, 1000.0f, true);
        add_square(o.get(), c.bx0, 200.0f, c.bx1, 600.0f, true);
        add_square(o.get(), 300.0f, 300.0f, 600.0f, 700.0f, false);  // the first one's hole
        ASSERT_EQ(remove_overlaps(o.get(), 'o'), GEN_OK);
        EXPECT_EQ(o->merge_status, 0);
        EXPECT_FALSE(inside_outline(*o, 450.0f, 500.0f));  // the counter
        EXPECT_TRUE(inside_outline(*o, 150.0f, 500.0f));   // the outer square's ink
        EXPECT_TRUE(inside_outline(*o, 0.5f * (c.bx0 + c.bx1), 400.0f));  // the other square
        EXPECT_FALSE(inside_outline(*o, c.bx1 + 50.0f, 400.0f));          // beyond it
    }
}

namespace {

// The winding number of the outline's contours around (px, py).
int winding_of_outline(const letter_outline& o, float px, float py)
{
    int w = 0;
    for (int i = 0; i < o.count;) {
        int j = i + 1;
        while (j < o.count && o.labels[j] != 12) ++j;
        for (int k = i; k < j; ++k) {
            const int n = k + 1 < j ? k + 1 : i;
            const double ax = o.x[k], ay = o.y[k], bx = o.x[n], by = o.y[n];
            const double side = (bx - ax) * (py - ay) - (px - ax) * (by - ay);
            if (ay <= py && by > py && side > 0) ++w;
            if (ay > py && by <= py && side < 0) --w;
        }
        i = j;
    }
    return w;
}

double twice_area_of(const letter_outline& o, int first, int end)
{
    double a = 0.0;
    for (int i = first, j = end - 1; i < end; j = i, ++i)
        a += static_cast<double>(o.x[j]) * o.y[i] - static_cast<double>(o.x[i]) * o.y[j];
    return a;
}

}  // namespace

// x's with basic serifs, their strokes and serif triangles as the recipe
// builds them before the union: the arm built inside out (turning
// counter-clockwise) first, the thick stroke (clockwise), then the triangles
// of 3 corners. A bottom triangle turns counter-clockwise, against the
// strokes; lying inside the thick stroke's end (wider than the triangle's
// base), it reads as a triangular hole in the stroke's foot. Turned as the
// largest contour turns, every triangle winds with the strokes, and the
// union of the letter holds it as ink.
TEST(LetterAssembly, SerifTrianglesTurnAsTheLettersInk)
{
    struct Case {
        const char* name;
        std::vector<std::vector<float>> contours;  // corners x0 y0 x1 y1 ..., not closed
    };
    const Case cases[] = {
        {"one bottom triangle inside the stroke's end",
         {{-1100.77f, 1793.98f, 11042.8f, 9243.22f, 7371.39f, 7449.24f, -4772.17f, 0},
          {3030.13f, 0, -1605.78f, 9243.22f, 3240.49f, 9243.22f, 7876.4f, 0},
          {5090.87f, 3260.64f, 3106.75f, 0, 7075, 0}}},
        {"two top and two bottom triangles, one of them turning against",
         {{74.22f, 1164.78f, 8652.86f, 9496.4f, 6805.3f, 8331.62f, -1773.35f, 0},
          {6012.05f, 0, -6210.06f, 9496.4f, 867.47f, 9496.4f, 13089.58f, 0},
          {-1330.04f, 6204.42f, -3382.09f, 9496.4f, 722, 9496.4f},
          {8208.04f, 3291.99f, 6156, 0, 10260.09f, 0},
          {399.04f, 6204.42f, -1653, 9496.4f, 2451.09f, 9496.4f},
          {6480.96f, 3291.99f, 4428.91f, 0, 8533, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto o = empty_outline();
        std::vector<int> firsts;
        for (const auto& corners : c.contours) {
            firsts.push_back(o->count);
            for (size_t k = 0; k < corners.size(); k += 2)
                add(o.get(), k == 0 ? 12 : 13, corners[k], corners[k + 1]);
            add(o.get(), 13, corners[0], corners[1]);
        }
        firsts.push_back(o->count);
        const int triangles = firsts[2];
        auto before = std::make_unique<letter_outline>(*o);
        turn_serif_triangles_as_ink(o.get(), triangles);
        ASSERT_EQ(o->count, before->count);
        // The strokes stay as they came.
        for (int i = 0; i < triangles; ++i) {
            EXPECT_EQ(o->x[i], before->x[i]);
            EXPECT_EQ(o->y[i], before->y[i]);
        }
        const bool ink_ccw = twice_area_of(*o, firsts[1], firsts[2]) > 0.0;
        for (size_t t = 2; t + 1 < firsts.size(); ++t) {
            const int f = firsts[t], e = firsts[t + 1];
            // Each triangle keeps its first and closing points and its corners.
            EXPECT_EQ(o->labels[f], 12);
            EXPECT_EQ(o->x[f], before->x[f]);
            EXPECT_EQ(o->x[e - 1], o->x[f]);
            EXPECT_EQ(o->y[e - 1], o->y[f]);
            EXPECT_EQ(o->x[f + 1] + o->x[f + 2], before->x[f + 1] + before->x[f + 2]);
            EXPECT_EQ(twice_area_of(*o, f, e) > 0.0, ink_ccw);
            const float cx = (o->x[f] + o->x[f + 1] + o->x[f + 2]) / 3;
            const float cy = (o->y[f] + o->y[f + 1] + o->y[f + 2]) / 3;
            EXPECT_NE(winding_of_outline(*o, cx, cy), 0);
        }
        // The union holds every triangle as ink.
        auto merged = std::make_unique<letter_outline>(*o);
        ASSERT_EQ(remove_overlaps(merged.get(), 'x'), GEN_OK);
        EXPECT_EQ(merged->merge_status, 0);
        for (size_t t = 2; t + 1 < firsts.size(); ++t) {
            const int f = firsts[t];
            const float cx = (o->x[f] + o->x[f + 1] + o->x[f + 2]) / 3;
            const float cy = (o->y[f] + o->y[f + 1] + o->y[f + 2]) / 3;
            EXPECT_TRUE(inside_outline(*merged, cx, cy));
        }
    }
}
