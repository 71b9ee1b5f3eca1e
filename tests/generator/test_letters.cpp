// Letter recipes a to z.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "generator/generator.h"
#include "generator/generator_internal.h"
#include "outline/geometry/geometry.h"

namespace {

pen_params default_params(float stretch = 1.0f)
{
    pen_params p;
    p.pen_width = 1000.0f;
    p.pen_angle = static_cast<float>(30.0 * 3.1415926 / 180.0);
    p.second_angle = static_cast<float>(45.0 * 3.1415926 / 180.0);
    p.x_height = 4000.0f;
    p.ascender = 3000.0f;
    p.descender = 3000.0f;
    p.stretch = stretch;
    return p;
}

struct generated {
    int status;
    std::unique_ptr<letter_outline> out;
};

generated make(const pen_model& m, char letter, int style, float textura)
{
    letter_params lp;
    lp.style = style;
    lp.textura = textura;
    lp.pen_width = m.params.pen_width;
    lp.pen_thickness = 100.0f;
    auto out = std::make_unique<letter_outline>();
    const int status = letter_recipe_for(letter)(&m, &lp, out.get());
    return {status, std::move(out)};
}

std::unique_ptr<pen_model> model_for(const pen_params& p)
{
    auto m = std::make_unique<pen_model>();
    EXPECT_EQ(make_pen_model(&p, m.get()), GEN_OK);
    return m;
}

// Contours as (first, last) index pairs; checks that each is closed: starts
// with label 12, ends with its first point again labelled 13, holds only
// labels 12 to 14 and finite coordinates.
std::vector<std::pair<int, int>> closed_contours(const letter_outline& o)
{
    std::vector<std::pair<int, int>> contours;
    int first = 0;
    while (first < o.count) {
        EXPECT_EQ(o.labels[first], 12) << "contour at " << first;
        int last = first + 1;
        while (last < o.count && o.labels[last] != 12) ++last;
        --last;
        EXPECT_GE(last - first, 3) << "contour at " << first;
        EXPECT_EQ(o.labels[last], 13) << "contour at " << first;
        EXPECT_EQ(o.x[last], o.x[first]) << "contour at " << first;
        EXPECT_EQ(o.y[last], o.y[first]) << "contour at " << first;
        for (int i = first; i <= last; ++i) {
            EXPECT_TRUE(std::isfinite(o.x[i]) && std::isfinite(o.y[i])) << "point " << i;
            EXPECT_TRUE(o.labels[i] >= 12 && o.labels[i] <= 14) << "point " << i;
        }
        contours.emplace_back(first, last);
        first = last + 1;
    }
    return contours;
}

TEST(Letters, EveryLetterInBothStylesWithAndWithoutTextura)
{
    for (float stretch : {1.0f, 1.5f}) {
        auto m = model_for(default_params(stretch));
        for (char c = 'a'; c <= 'z'; ++c) {
            for (int style : {kCurvedStemEndings, kBasicSerifs}) {
                for (float textura : {0.0f, 0.5f}) {
                    SCOPED_TRACE(std::string(1, c) + " style " + std::to_string(style) +
                                 " textura " + std::to_string(textura) + " stretch " +
                                 std::to_string(stretch));
                    generated g = make(*m, c, style, textura);
                    ASSERT_EQ(g.status, GEN_OK);
                    ASSERT_GT(g.out->count, 0);
                    closed_contours(*g.out);
                }
            }
        }
    }
}

TEST(Letters, PointAndContourCounts)
{
    auto m = model_for(default_params());
    struct counts {
        char letter;
        int style;
        int points, contours;
    };
    // k and v to y are the unions of their strokes (overlap removal). The arm
    // and the leg of k meet its stem in one point: one contour passes it twice.
    // A union writes a curve run that lies whole in its result through its
    // own points, and the joints of the biarcs through a run that a crossing
    // cut as curve points where they lie more than 100 units from both
    // neighbours, so that the run read back keeps the shape of its arcs.
    const counts cases[] = {
        {'i', kCurvedStemEndings, 21, 1}, {'i', kBasicSerifs, 11, 1},
        {'l', kCurvedStemEndings, 21, 1}, {'j', kCurvedStemEndings, 13, 1},
        {'j', kBasicSerifs, 7, 1},        {'v', kCurvedStemEndings, 23, 1},
        {'v', kBasicSerifs, 11, 1},       {'w', kCurvedStemEndings, 36, 1},
        {'w', kBasicSerifs, 19, 2},       {'x', kCurvedStemEndings, 57, 1},
        {'x', kBasicSerifs, 21, 1},       {'k', kCurvedStemEndings, 50, 1},
        {'k', kBasicSerifs, 22, 1},       {'y', kCurvedStemEndings, 33, 1},
        {'y', kBasicSerifs, 15, 1},       {'z', kCurvedStemEndings, 9, 1},
        {'z', kBasicSerifs, 9, 1},
    };
    for (const counts& c : cases) {
        SCOPED_TRACE(std::string(1, c.letter) + " style " + std::to_string(c.style));
        generated g = make(*m, c.letter, c.style, 0.0f);
        ASSERT_EQ(g.status, GEN_OK);
        EXPECT_EQ(g.out->count, c.points);
        EXPECT_EQ(closed_contours(*g.out).size(), static_cast<size_t>(c.contours));
    }
}

TEST(Letters, TexturaAddsStemCornersBetweenBowlArcs)
{
    auto m = model_for(default_params());
    // Letter and the textura corners its recipe puts between its bowl arcs.
    const std::map<char, std::vector<int>> corners = {
        {'b', {143, 146, 144}}, {'c', {141, 140, 139}}, {'d', {140, 139, 141}},
        {'e', {141, 140, 139}}, {'g', {140, 139, 141}}, {'o', {143, 146, 140, 139, 141, 144}},
        {'p', {143, 146, 144}}, {'q', {140, 139, 141}}};
    // Corner points of the outline at model point k (a union writes whole
    // units, hence the rounding allowance).
    auto corners_at = [&](const letter_outline& o, int k) {
        int hits = 0;
        for (int i = 0; i < o.count; ++i)
            hits += o.labels[i] == 13 &&
                    std::hypot(o.x[i] - m->points.x[k], o.y[i] - m->points.y[k]) < 0.75f;
        return hits;
    };
    for (const auto& [letter, ks] : corners) {
        SCOPED_TRACE(std::string(1, letter));
        const auto plain = make(*m, letter, kCurvedStemEndings, 0.0f);
        const auto off = make(*m, letter, kCurvedStemEndings, 0.01f);
        const auto on = make(*m, letter, kCurvedStemEndings, 0.02f);
        EXPECT_EQ(off.out->count, plain.out->count);
        for (int k : ks) {
            SCOPED_TRACE(k);
            EXPECT_EQ(corners_at(*plain.out, k), 0);
            EXPECT_EQ(corners_at(*on.out, k), 1);
        }
        // The e is the union of the c's contour and its bar: the walk of the
        // union writes its own points along the arcs, so only the corners are
        // counted there; the other letters gain exactly their corners.
        if (letter != 'e') {
            EXPECT_EQ(on.out->count, plain.out->count + static_cast<int>(ks.size()));
        }
    }
}

TEST(Letters, StylesDifferOnlyInTheirStemEndings)
{
    auto m = model_for(default_params());
    // A curved ending part has 8 points, a flag part 2, a slab part 4.
    const std::map<char, int> diff = {{'b', 6}, {'d', 12}, {'h', 6 + 4 + 4}, {'n', 6 + 4 + 4},
                                      {'m', 6 + 4 + 4 + 4}, {'u', 6 + 6 + 6}};
    for (const auto& [letter, d] : diff) {
        SCOPED_TRACE(std::string(1, letter));
        EXPECT_EQ(make(*m, letter, kCurvedStemEndings, 0.0f).out->count -
                      make(*m, letter, kBasicSerifs, 0.0f).out->count,
                  d);
    }
    // c, g and o do not depend on the style.
    for (char letter : {'c', 'g', 'o', 't', 'z'}) {
        generated a = make(*m, letter, kCurvedStemEndings, 0.0f);
        generated b = make(*m, letter, kBasicSerifs, 0.0f);
        ASSERT_EQ(a.out->count, b.out->count);
        for (int i = 0; i < a.out->count; ++i) EXPECT_EQ(a.out->x[i], b.out->x[i]);
    }
}

TEST(Letters, StemsAreAsWideAsThePenVector)
{
    for (float stretch : {1.0f, 1.5f}) {
        const pen_params p = default_params(stretch);
        auto m = model_for(p);
        const double dx = p.pen_width * std::cos(static_cast<double>(p.pen_angle)) / stretch;
        EXPECT_NEAR(m->dx, dx, 1e-3);
        for (char letter : {'i', 'n', 'l', 'h'}) {
            for (int style : {kCurvedStemEndings, kBasicSerifs}) {
                SCOPED_TRACE(std::string(1, letter) + " stretch " + std::to_string(stretch));
                generated g = make(*m, letter, style, 0.0f);
                // The left stem's four corners: 150 / 149 top left, 151 / 152
                // top right, 158 bottom right, 159 bottom left.
                bool left = false, right = false;
                for (int i = 0; i < g.out->count; ++i) {
                    if (g.out->labels[i] == 14) continue;
                    if (g.out->x[i] == m->tx - m->dx && g.out->y[i] == m->points.y[159])
                        left = true;
                    if (g.out->x[i] == m->tx && g.out->y[i] == m->points.y[158]) right = true;
                }
                EXPECT_TRUE(left);
                EXPECT_TRUE(right);
                EXPECT_EQ(m->points.x[159], m->tx - m->dx);
                EXPECT_EQ(m->points.x[158], m->tx);
            }
        }
    }
}

TEST(Letters, HairlinesOfAAndEAreTwoUnitsAcrossThePen)
{
    auto m = model_for(default_params());
    const double ux = m->dx / m->eff_width, uy = m->dy / m->eff_width;
    for (char letter : {'a', 'e'}) {
        SCOPED_TRACE(std::string(1, letter));
        generated g = make(*m, letter, kCurvedStemEndings, 0.0f);
        const auto contours = closed_contours(*g.out);
        ASSERT_EQ(contours.size(), 2u);
        // The union keeps the hairline: two long straight edges along the
        // pen, 2 units apart (whole-unit coordinates move each end by up to
        // 0.71).
        struct edge {
            double x, y;
        };
        std::vector<edge> along;
        for (const auto& [first, last] : contours) {
            for (int i = first; i < last; ++i) {
                if (g.out->labels[i] == 14 || g.out->labels[i + 1] == 14) continue;
                const double dx = g.out->x[i + 1] - g.out->x[i], dy = g.out->y[i + 1] - g.out->y[i];
                const double len = std::hypot(dx, dy);
                if (len > 500 && std::fabs(dx * uy - dy * ux) / len < 0.002)
                    along.push_back({g.out->x[i], g.out->y[i]});
            }
        }
        bool hairline = false;
        for (size_t i = 0; i < along.size(); ++i)
            for (size_t j = i + 1; j < along.size(); ++j) {
                const double off = std::fabs((along[j].x - along[i].x) * uy - (along[j].y - along[i].y) * ux);
                hairline = hairline || (off > 0.5 && off < 3.5);
            }
        EXPECT_TRUE(hairline);
    }
    // a: the hairline never reaches past the right stem's left edge: between
    // the bowl's top and bottom no point lies inside the stem.
    generated a = make(*m, 'a', kCurvedStemEndings, 0.0f);
    const float stem_left = m->points.x[155];
    for (int i = 0; i < a.out->count; ++i) {
        if (a.out->y[i] > 600 && a.out->y[i] < 3300) {
            EXPECT_TRUE(a.out->x[i] <= stem_left + 1 || a.out->x[i] >= stem_left + m->dx - 1)
                << a.out->x[i] << " " << a.out->y[i];
        }
    }
}

// The crossbar of f and t ends on a line through model point 77 along the
// pen's edge, the edge 55-56 of its left end. The second model turns that
// edge to its own angle: the bar's right end turns with it, so that both ends
// stay parallel and the bar stays beside the stem. (Following the first
// model's angle sent the end 26000 units and more to the left at small pen
// angles, and the letters were written that wide or left out.)
TEST(Letters, CrossbarEndFollowsTheEdgeOfTheModel)
{
    struct Case {
        float angle, second;
    };
    for (const Case& c : {Case{1, 30}, Case{1, 45}, Case{1, 60}, Case{30, 45}, Case{20, 60},
                          Case{30, 30}}) {
        for (int second : {0, 1}) {
            SCOPED_TRACE(std::to_string(c.angle) + " " + std::to_string(c.second) + " " +
                         std::to_string(second));
            pen_params p = default_params();
            p.pen_angle = static_cast<float>(c.angle / 180.0 * 3.1415926);
            p.second_angle = static_cast<float>(c.second / 180.0 * 3.1415926);
            p.second_model = second;
            auto m = model_for(p);
            const model_points& q = m->points;
            float end = 0.0f;
            ASSERT_TRUE(crossbar_end_x(m.get(), &end));
            EXPECT_NEAR(end, q.x[77] - (q.x[55] - q.x[56]), 0.5f);
            for (char letter : {'f', 't'}) {
                generated g = make(*m, letter, kCurvedStemEndings, 0.0f);
                ASSERT_EQ(g.status, GEN_OK) << letter;
                float xmin = 0, xmax = 0;
                array_minmax(g.out->x, g.out->count, &xmin, &xmax);
                EXPECT_GT(xmin, q.x[56] - 1.0f) << letter;
                EXPECT_LT(xmax - xmin, 6000.0f) << letter;
            }
        }
    }
}

TEST(Letters, DegenerateConstructionsGiveAStatus)
{
    // At pen angle 0 the crossbar of f and t has no height (dy = 0): its end
    // is x77, the limit of the formula that follows the pen angle, and both
    // letters are built.
    pen_params p = default_params();
    p.pen_angle = 0.0f;
    auto m = model_for(p);
    ASSERT_EQ(m->points.y[55], m->points.y[56]);
    for (char letter : {'f', 't'}) {
        SCOPED_TRACE(std::string(1, letter));
        generated g = make(*m, letter, kCurvedStemEndings, 0.0f);
        ASSERT_EQ(g.status, GEN_OK);
        closed_contours(*g.out);
        bool bar_end = false;
        for (int i = 0; i < g.out->count; ++i)
            bar_end = bar_end || (g.out->x[i] == m->points.x[77] && g.out->y[i] == m->points.y[56]);
        EXPECT_TRUE(bar_end);
    }
    // Every other letter is built or refused, never left open.
    for (char c = 'a'; c <= 'z'; ++c) {
        for (int style : {kCurvedStemEndings, kBasicSerifs}) {
            SCOPED_TRACE(std::string(1, c) + " style " + std::to_string(style));
            generated g = make(*m, c, style, 0.5f);
            if (g.status == GEN_OK)
                closed_contours(*g.out);
            else
                EXPECT_EQ(g.status, GEN_DEGENERATE);
        }
    }
    // z needs a pen thickness no larger than the pen width.
    auto d = model_for(default_params());
    letter_params lp;
    lp.pen_width = 1000.0f;
    lp.pen_thickness = 1200.0f;
    auto out = std::make_unique<letter_outline>();
    EXPECT_EQ(gen_letter_z(d.get(), &lp, out.get()), GEN_DEGENERATE);
    lp.pen_thickness = NAN;
    EXPECT_EQ(gen_letter_z(d.get(), &lp, out.get()), GEN_DEGENERATE);
    EXPECT_EQ(letter_recipe_for('A'), nullptr);
    EXPECT_EQ(letter_recipe_for('{'), nullptr);
}

TEST(Letters, ExtremePensBuildOrRefuseEveryLetter)
{
    // Pen angles at both ends of the range, a very thin and a very wide pen,
    // a tiny and a huge stretch: each letter is built with closed contours or
    // refused with a status (the sanitizer run checks that nothing overflows).
    struct pen {
        float angle_deg, width, stretch, x_height;
    };
    for (const pen& q : {pen{0.0f, 1000, 1, 4000}, pen{0.01f, 1000, 1, 4000},
                         pen{89.9f, 1000, 1, 4000}, pen{90.0f, 1000, 1, 4000},
                         pen{30.0f, 0.01f, 1, 4000}, pen{30.0f, 4000, 1, 9000},
                         pen{30.0f, 1000, 0.01f, 4000}, pen{30.0f, 1000, 100, 4000},
                         pen{60.0f, 1000, 2, 1500}}) {
        pen_params p = default_params(q.stretch);
        p.pen_angle = static_cast<float>(q.angle_deg / 180 * 3.1415926);
        p.pen_width = q.width;
        p.x_height = q.x_height;
        auto m = std::make_unique<pen_model>();
        const int st = make_pen_model(&p, m.get());
        if (st != GEN_OK) continue;
        for (char c = 'a'; c <= 'z'; ++c) {
            for (int style : {kCurvedStemEndings, kBasicSerifs}) {
                SCOPED_TRACE(std::string(1, c) + " angle " + std::to_string(q.angle_deg) +
                             " width " + std::to_string(q.width) + " stretch " +
                             std::to_string(q.stretch) + " style " + std::to_string(style));
                generated g = make(*m, c, style, 0.5f);
                if (g.status == GEN_OK)
                    closed_contours(*g.out);
                else
                    EXPECT_EQ(g.status, GEN_DEGENERATE);
            }
        }
    }
}

TEST(Letters, ZBarsAreAsHighAsThePenGives)
{
    auto m = model_for(default_params());
    generated g = make(*m, 'z', kCurvedStemEndings, 0.0f);
    ASSERT_EQ(g.out->count, 9);
    const double bar = 1.414 * 1000.0 / 2;
    EXPECT_NEAR(g.out->y[1] - g.out->y[0], bar, 0.01);   // top bar: Z0 .. Z1
    EXPECT_NEAR(g.out->y[4] - g.out->y[5], bar, 0.01);   // bottom bar: Z5 .. Z4
    // The diagonal's edges end on the bars' inner edges.
    EXPECT_NEAR(g.out->y[7], g.out->y[0], 0.01);
    EXPECT_NEAR(g.out->y[3], g.out->y[4], 0.01);
}

// The constructions of y keep their meeting points inside the model's letter
// box: lines that are parallel within the intersection's tolerance, or meet
// outside the box, count as lines that do not meet. The cases: the pen of a
// slider sweep (12.04 mm, 36 degrees, x-height 70.27 mm) with and without
// the second model, and a wide stretch whose foot serif line and tail edge
// are nearly parallel (they met at (-142459, -254080)).
TEST(Letters, YStaysInsideTheLetterBox)
{
    struct Case {
        float angle2, stretch, ascender, descender;
        int second;
    };
    for (const Case& c : {Case{45, 1, 3000, 3000, 1}, Case{45, 1, 3000, 3000, 0},
                          Case{31.59f, 1.96f, 4086, 228, 1}}) {
        pen_params p = default_params(c.stretch);
        p.pen_width = 1204.0f;
        p.pen_angle = static_cast<float>(36.0 / 180.0 * 3.1415926);
        p.x_height = 7027.0f;
        p.second_angle = static_cast<float>(c.angle2 / 180.0 * 3.1415926);
        p.second_model = c.second;
        p.ascender = c.ascender;
        p.descender = c.descender;
        auto m = model_for(p);
        const float* box = m->letter_box;
        for (int style : {kCurvedStemEndings, kBasicSerifs}) {
            SCOPED_TRACE("stretch " + std::to_string(c.stretch) + " style " +
                         std::to_string(style));
            generated g = make(*m, 'y', style, 0.0f);
            ASSERT_EQ(g.status, GEN_OK);
            closed_contours(*g.out);
            for (int i = 0; i < g.out->count; ++i) {
                EXPECT_TRUE(g.out->x[i] >= box[0] && g.out->x[i] <= box[1] &&
                            g.out->y[i] >= box[2] && g.out->y[i] <= box[3])
                    << i << ": " << g.out->x[i] << " " << g.out->y[i];
            }
        }
    }
}

// The serif cuts of the k at pen angle 60 with basic serifs: the arm's edge
// is nearly horizontal and met the x-height line at x = -32975, and the serif
// triangle set on that end landed near x = 198943, more units than a
// character holds. A cut outside the letter box counts as none: the arm keeps
// its corner and the letter spans the pen's few thousand units.
TEST(Letters, KSerifCutsStayNearTheLetter)
{
    pen_params p = default_params();
    p.pen_angle = static_cast<float>(60.0 / 180.0 * 3.1415926);
    auto m = model_for(p);
    generated g = make(*m, 'k', kBasicSerifs, 0.0f);
    ASSERT_EQ(g.status, GEN_OK);
    ASSERT_EQ(g.out->merge_status, 0);
    closed_contours(*g.out);
    float xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    for (int i = 0; i < g.out->count; ++i) {
        xmin = std::min(xmin, g.out->x[i]);
        xmax = std::max(xmax, g.out->x[i]);
        ymin = std::min(ymin, g.out->y[i]);
        ymax = std::max(ymax, g.out->y[i]);
    }
    EXPECT_LT(xmax - xmin, 32767.0f);
    EXPECT_LT(ymax - ymin, 32767.0f);
}

// Serif triangles on the diagonal strokes of k and x stay beside their
// strokes, at pens of the slider sweep whose letters reached tens of
// thousands of units out (and were left out of the font): a stroke edge
// nearly along the x-height line or the baseline, whose cut to that line is
// refused, put its triangle where the Part's formula sends it for an end on
// the line (x at 19 degrees, k at 41); a cut accepted only because an
// earlier far triangle had widened the box let the next one follow (x at
// 43 degrees); a triangle set at a stroke end that never reached the line
// (x at 35 degrees). Each model is taken as the comparison's steps take it:
// with and without the second model and the stretch.
TEST(Letters, SerifTrianglesStayBesideTheirStrokes)
{
    struct Case {
        float width, angle, x_height, ascender, descender, stretch, angle2;
    };
    const float deg = static_cast<float>(3.14159265358979 / 180.0);
    for (const Case& c : {Case{1701, 19.21f, 2253, 3552, 854, 1.31f, 41.45f},
                          Case{2816, 43.17f, 9994, 4819, 3852, 1.42f, 42.79f},
                          Case{4742, 35.48f, 8308, 1940, 1457, 0.87f, 27.65f},
                          Case{1283, 40.77f, 4316, 2391, 413, 1.79f, 7.75f}}) {
        int built = 0;
        for (int second : {0, 1}) {
            for (float stretch : {c.stretch, 1.0f}) {
                pen_params p = default_params(stretch);
                p.pen_width = c.width;
                p.pen_angle = c.angle * deg;
                p.x_height = c.x_height;
                p.ascender = c.ascender;
                p.descender = c.descender;
                p.second_angle = c.angle2 * deg;
                p.second_model = second;
                auto m = std::make_unique<pen_model>();
                // Some of these pens build no model unstretched.
                if (make_pen_model(&p, m.get()) != GEN_OK) continue;
                ++built;
                const float* box = m->letter_box;
                const float W = std::fabs(m->triangles.top.x[1] - m->triangles.top.x[2]);
                for (char letter : {'k', 'x'}) {
                    SCOPED_TRACE(std::string(1, letter) + " angle " + std::to_string(c.angle) +
                                 " second " + std::to_string(second) + " stretch " +
                                 std::to_string(stretch));
                    generated g = make(*m, letter, kBasicSerifs, 0.0f);
                    ASSERT_EQ(g.status, GEN_OK);
                    closed_contours(*g.out);
                    int outside = -1;
                    for (int i = 0; i < g.out->count && outside < 0; ++i)
                        if (!(g.out->x[i] >= box[0] - W && g.out->x[i] <= box[1] + W &&
                              g.out->y[i] >= box[2] && g.out->y[i] <= box[3]))
                            outside = i;
                    EXPECT_EQ(outside, -1) << g.out->x[outside < 0 ? 0 : outside] << " "
                                           << g.out->y[outside < 0 ? 0 : outside];
                }
            }
        }
        EXPECT_GE(built, 2) << c.angle;
    }
}


// Twice the signed area of the contour of points first .. last.
double twice_area(const letter_outline& o, int first, int last)
{
    double a = 0.0;
    for (int i = first, j = last; i <= last; j = i, ++i)
        a += static_cast<double>(o.x[j]) * o.y[i] - static_cast<double>(o.x[i]) * o.y[j];
    return a;
}

// Winding number of the outline about (px, py).
int winding(const letter_outline& o, double px, double py)
{
    int w = 0;
    for (const auto& c : closed_contours(o)) {
        for (int i = c.first; i < c.second; ++i) {
            const double ax = o.x[i], ay = o.y[i], bx = o.x[i + 1], by = o.y[i + 1];
            const double s = (bx - ax) * (py - ay) - (by - ay) * (px - ax);
            if (ay <= py && by > py && s > 0) ++w;
            if (ay > py && by <= py && s < 0) --w;
        }
    }
    return w;
}

// The x with basic serifs at a sweep's pen (width 1888, angle 21.29, x-height
// 4222, stretch 0.58, second pen angle 57.05): the second model turns the
// stems' top edges so far that the top-left corner of each stroke (150, 155)
// lies on the baseline and the bottom-right one (163, 158) on the x-height
// line. Each long edge of the strokes meets one of the lines far away; its
// cut at the other line slid its far end onto the corner lying there, and
// left two needles a fifth of a unit wide, whose union lost one of the four
// arms. Those edges keep their drawn ends: the letter holds every arm, and
// as much ink as either stroke.
TEST(Letters, XStrokesTurnedByTheSecondModelKeepTheirWidth)
{
    const float deg = static_cast<float>(3.14159265358979 / 180.0);
    pen_params p = default_params(0.58f);
    p.pen_width = 1888.0f;
    p.pen_angle = 21.29f * deg;
    p.second_angle = 57.05f * deg;
    p.second_model = 1;
    p.x_height = 4222.0f;
    p.ascender = 3602.0f;
    p.descender = 2697.0f;
    auto m = model_for(p);
    const float* x = m->points.x;
    const float* y = m->points.y;
    ASSERT_LT(y[150], 1.0f);
    ASSERT_GT(y[163], y[55] - 1.0f);
    generated g = make(*m, 'x', kBasicSerifs, 0.03f);
    ASSERT_EQ(g.status, GEN_OK);
    ASSERT_EQ(g.out->merge_status, 0);
    double ink = 0.0;
    for (const auto& c : closed_contours(*g.out)) ink += twice_area(*g.out, c.first, c.second);
    // Each stroke drawn by the pen: a parallelogram of its four corners.
    const int strokes[2][4] = {{150, 151, 163, 145}, {159, 155, 156, 158}};
    for (const auto& s : strokes) {
        double a = 0.0;
        for (int i = 0, j = 3; i < 4; j = i, ++i)
            a += static_cast<double>(x[s[j]]) * y[s[i]] - static_cast<double>(x[s[i]]) * y[s[j]];
        EXPECT_GE(std::fabs(ink), 0.99 * std::fabs(a));
    }
    // A point a quarter of the way in from each end of each stroke's long
    // diagonal, in each of the four arms.
    for (const auto& d : {std::pair<int, int>{150, 163}, std::pair<int, int>{163, 150},
                          std::pair<int, int>{155, 158}, std::pair<int, int>{158, 155}}) {
        const double px = x[d.first] + 0.25 * (x[d.second] - x[d.first]);
        const double py = y[d.first] + 0.25 * (y[d.second] - y[d.first]);
        EXPECT_NE(winding(*g.out, px, py), 0) << "arm from " << d.first << ": " << px << " " << py;
    }
}

}  // namespace
