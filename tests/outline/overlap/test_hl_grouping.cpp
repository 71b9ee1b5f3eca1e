// Boxes, nesting, chains and passes, areas and the contact search of the
// working contour set.
#include "hl_test_shapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

using namespace tov;
using namespace hltest;

namespace {

void one_set(HlContourSet &s) {
    s.set_end[0] = s.set_end[1] = s.contour_count;
    s.mode_word = 2;
}

std::vector<std::vector<int>> passes(const HlContourSet &s) {
    std::vector<std::vector<int>> out;
    int from = 0;
    for (int p = 0; p < s.pass_count; ++p) {
        out.emplace_back(s.pass_list.begin() + from, s.pass_list.begin() + s.pass_end[p]);
        from = s.pass_end[p];
    }
    return out;
}

} // namespace

namespace {

// The box of segment i of s (ending at element next): its ends, widened to
// the extreme points of its circle that an arc passes (from left to right of
// the centre it passes the top or the bottom, from above to below the
// leftmost or the rightmost point, by its turn). The shapes hold no NaN.
HlContourSet::Box segment_box(const HlContourSet &s, int i, int next) {
    const float x0 = s.x[i], y0 = s.y[i], x1 = s.x[next], y1 = s.y[next];
    HlContourSet::Box b;
    b.xmin = std::min(x0, x1);
    b.xmax = std::max(x0, x1);
    b.ymin = std::min(y0, y1);
    b.ymax = std::max(y0, y1);
    if (hl_kind_unit(s.kind[i]) == 0) return b;
    const float cx = s.cx[i], cy = s.cy[i], a = std::fabs(s.r[i]);
    const bool cw = s.r[i] <= 0.f;
    if ((x0 < cx) != (x1 < cx)) {
        if ((x1 < cx) ? !cw : cw) b.ymax = std::max(b.ymax, cy + a);
        else b.ymin = std::min(b.ymin, cy - a);
    }
    if ((y0 < cy) != (y1 < cy)) {
        if ((y1 < cy) ? !cw : cw) b.xmin = std::min(b.xmin, cx - a);
        else b.xmax = std::max(b.xmax, cx + a);
    }
    return b;
}

// Whether contour_set_boxes left s as the segment boxes say: every
// segment's box that of segment_box to the bit, every contour's box the
// segment boxes taken in in their order, the kinds without their marks and
// set 2's marked where their boxes meet set 1's (with kinds0 the kinds
// before).
void expect_segment_boxes(const HlContourSet &s, const std::vector<int> &kinds0,
                          const char *what) {
    int first_contour = 1;
    for (int g = 0; g < 2; ++g) {
        for (int k = first_contour; k <= s.set_end[g]; ++k) {
            const int f = s.contour_first(k) - 1, l = s.contour_last(k) - 1;
            HlContourSet::Box cb;
            for (int i = f; i <= l; ++i) {
                const HlContourSet::Box b = segment_box(s, i, i == l ? f : i + 1);
                EXPECT_EQ(std::memcmp(&b, &s.seg_box[i], sizeof b), 0)
                    << what << ": contour " << k << " segment " << i - f;
                cb.xmax = std::max(cb.xmax, b.xmax);
                cb.xmin = std::min(cb.xmin, b.xmin);
                cb.ymax = std::max(cb.ymax, b.ymax);
                cb.ymin = std::min(cb.ymin, b.ymin);
                const int unit = hl_kind_unit(kinds0[i]);
                const HlContourSet::Box &o = s.set_box[0];
                const bool marked = g == 1 && s.mode_word != 1 && b.xmax >= o.xmin &&
                                    b.xmin <= o.xmax && b.ymax >= o.ymin && b.ymin <= o.ymax;
                EXPECT_EQ(s.kind[i], unit + (marked ? 10 : 0))
                    << what << ": contour " << k << " segment " << i - f;
            }
            EXPECT_EQ(std::memcmp(&cb, &s.box[k - 1], sizeof cb), 0) << what << ": contour " << k;
        }
        first_contour = s.set_end[g] + 1;
    }
}

} // namespace

// The segments of a contour are boxed four at a time and the last ones
// (with the closing one) by themselves, through vector lanes where the
// point lists reach far enough beyond them: contours of every length up to
// nine, straight and of arcs (some passing their circle's extremes),
// marked and unmarked, and a contour that ends the point lists.
TEST(HlGrouping, BoxesAreTheSegmentBoxesForEveryContourLength) {
    auto s = std::make_unique<HlContourSet>();
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> at(-100.f, 100.f);
    for (int n = 1; n <= 9; ++n) {
        std::vector<std::pair<float, float>> pts;
        for (int i = 0; i < n; ++i) pts.emplace_back(at(rng), at(rng));
        add_polygon(*s, pts);
        add_circle(*s, at(rng), at(rng), n % 2 ? 30.f : -30.f, n, 10.0 * n);
    }
    const int half = s->contour_count / 2;
    // Marks left from before go, and come back only where boxes meet.
    for (int i = 0; i < s->point_count; i += 3) s->kind[i] += 10;
    std::vector<int> kinds0(s->kind.begin(), s->kind.begin() + s->point_count);
    s->set_end[0] = half;
    s->set_end[1] = s->contour_count;
    s->mode_word = 0;
    contour_set_boxes(*s);
    expect_segment_boxes(*s, kinds0, "two sets");

    // A contour whose last points are the last the lists hold.
    s->reset();
    std::vector<std::pair<float, float>> big;
    const int m = HlContourSet::kMaxPoints - 6;
    for (int i = 0; i < m; ++i) {
        const double a = 6.283185307179586 * i / m;
        big.emplace_back(static_cast<float>(200 * std::cos(a)), static_cast<float>(200 * std::sin(a)));
    }
    ASSERT_EQ(add_polygon(*s, big), 0);
    ASSERT_EQ(add_circle(*s, 0.f, 0.f, 40.f, 6, 15.0), 0);
    ASSERT_EQ(s->point_count, HlContourSet::kMaxPoints);
    kinds0.assign(s->kind.begin(), s->kind.begin() + s->point_count);
    one_set(*s);
    contour_set_boxes(*s);
    expect_segment_boxes(*s, kinds0, "full lists");
}

TEST(HlGrouping, NestingOfALetterWithTwoHoles) {
    HlContourSet s;
    add_rect(s, 0, 0, 100, 200);
    add_rect(s, 20, 20, 80, 90, false);
    add_rect(s, 20, 110, 80, 180, false);
    one_set(s);
    contour_set_boxes(s);
    int status = -1;
    contour_set_nesting(s, status);
    ASSERT_EQ(status, 0);
    const int count[3] = {0, 1, 1}, parent[3] = {0, 1, 1}, sense[3] = {1, -1, -1};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(s.encl_count[k], count[k]);
        EXPECT_EQ(s.parent[k], parent[k]);
        EXPECT_EQ(s.sense[k], sense[k]);
        EXPECT_EQ(s.level[k], 1);
    }
}

TEST(HlGrouping, DeepNestingModulusAndLimit) {
    HlContourSet s;
    for (int k = 0; k < 4; ++k) add_rect(s, 10.f * k, 10.f * k, 100.f - 10.f * k, 100.f - 10.f * k);
    one_set(s);
    s.level_modulus = 2;
    contour_set_boxes(s);
    int status = -1;
    contour_set_nesting(s, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(s.encl_count[3], 3);
    EXPECT_EQ(s.sense[3], -1);
    EXPECT_EQ(s.level[3], 2);
    EXPECT_EQ(s.parent[3], 3);

    // Thirty-one enclosing contours are one too many.
    s.reset();
    for (int k = 0; k < 32; ++k) add_rect(s, 2.f * k, 2.f * k, 200.f - 2.f * k, 200.f - 2.f * k);
    one_set(s);
    contour_set_boxes(s);
    contour_set_nesting(s, status);
    EXPECT_EQ(status, 1);
}

TEST(HlGrouping, CoincidentContoursFailNesting) {
    HlContourSet s;
    add_rect(s, 0, 0, 100, 100);
    add_rect(s, 0, 0, 100, 100);
    one_set(s);
    contour_set_boxes(s);
    int status = 0;
    contour_set_nesting(s, status);
    EXPECT_EQ(status, 1);
}

TEST(HlGrouping, ChainsAndPasses) {
    HlContourSet s;
    // One contour: no pass.
    add_rect(s, 0, 0, 10, 10);
    hl_form_chains_and_passes(s);
    EXPECT_EQ(s.chain_count, 1);
    EXPECT_EQ(s.pass_count, 0);
    // Two shapes side by side: two chains in one pass.
    s.reset();
    add_rect(s, 0, 0, 10, 10);
    add_rect(s, 2, 2, 8, 8, false);
    add_rect(s, 50, 0, 60, 10);
    hl_form_chains_and_passes(s);
    ASSERT_EQ(s.chain_count, 2);
    EXPECT_EQ(s.chain_end[0], 2);
    EXPECT_EQ(s.chain_disjoint[1], 0);
    EXPECT_EQ(passes(s), (std::vector<std::vector<int>>{{1, 2, 3}}));
    // Two overlapping circles: two chains, two passes.
    s.reset();
    add_circle(s, 0, 0, 100, 8);
    add_circle(s, 120, 0, 100, 8);
    hl_form_chains_and_passes(s);
    EXPECT_EQ(s.chain_count, 2);
    EXPECT_EQ(passes(s), (std::vector<std::vector<int>>{{1}, {2}}));
    // A square in the notch of an L, inside the L's box but outside it:
    // a disjoint chain that stays in the same pass.
    s.reset();
    add_polygon(s, {{0, 0}, {100, 0}, {100, 30}, {30, 30}, {30, 100}, {0, 100}});
    add_rect(s, 50, 50, 80, 80);
    hl_form_chains_and_passes(s);
    ASSERT_EQ(s.chain_count, 2);
    EXPECT_EQ(s.chain_disjoint[1], 1);
    EXPECT_EQ(passes(s), (std::vector<std::vector<int>>{{1, 2}}));
}

TEST(HlSearch, BoxesAndAreas) {
    HlContourSet s;
    add_rect(s, 0, 0, 10, 10);
    add_circle(s, 0, 0, 50, 2, 0);   // two half circles, counter-clockwise
    add_circle(s, 0, 0, 50, 8, 0);   // arcs of up to a quarter circle
    add_circle(s, 0, 0, -50, 8, 10); // clockwise
    one_set(s);
    contour_set_boxes(s);
    EXPECT_FLOAT_EQ(s.box[1].ymax, 50.f);
    EXPECT_FLOAT_EQ(s.box[1].ymin, -50.f);
    EXPECT_FLOAT_EQ(s.box[1].xmin, -50.f);
    hl_contour_areas(s);
    EXPECT_FLOAT_EQ(s.area[0], 200.f);
    const float circle2 = static_cast<float>(2 * std::acos(-1.0) * 2500);
    EXPECT_NEAR(s.area[2], circle2, circle2 * 1e-5);
    EXPECT_NEAR(s.area[3], -circle2, circle2 * 1e-5);
}

// A segment's kind without its mark is the remainder by ten for every kind,
// marked or not, including the values no loader writes.
TEST(HlSearch, KindWithoutItsMark) {
    for (const int kind : {0, 1, 2, 9, 10, 11, 12, 19, 20, 21, 31, 99, 101, -1, -9, -10, -11,
                           2147483647, -2147483647 - 1})
        EXPECT_EQ(hl_kind_unit(kind), kind % 10) << kind;
}

TEST(HlSearch, TwoOverlappingSquares) {
    HlContourSet s;
    add_rect(s, 0, 0, 100, 100);
    add_rect(s, 50, 50, 150, 150);
    s.set_end[0] = 1;
    s.set_end[1] = 2;
    s.mode_word = 0;
    contour_set_boxes(s);
    int status = -1;
    hl_find_intersections(s, 1, 3, status);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(s.entry_count, 6);
    int crossings = 0;
    for (int e = 0; e < s.entry_count; ++e) {
        if (s.entry_kind[e] != 1) continue;
        ++crossings;
        const float x = s.entry[0][e].x, y = s.entry[0][e].y;
        EXPECT_TRUE((x == 100.f && y == 50.f) || (x == 50.f && y == 100.f));
        EXPECT_EQ(s.entry[0][e].contour, 1);
        EXPECT_EQ(s.entry[1][e].contour, 2);
    }
    EXPECT_EQ(crossings, 2);
    // Each contact's entry and exit share an id; the crossing has its own.
    std::vector<int> ids(s.entry_id.begin(), s.entry_id.begin() + 6);
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 1, 3, 4, 3}));

    // Disjoint sets: no entries; an empty set 2: nothing searched.
    s.reset();
    add_rect(s, 0, 0, 100, 100);
    add_rect(s, 110, 0, 200, 100);
    s.set_end[0] = 1;
    s.set_end[1] = 2;
    s.mode_word = 0;
    contour_set_boxes(s);
    hl_find_intersections(s, 1, 3, status);
    EXPECT_EQ(s.entry_count, 0);
    s.mode_word = 2;
    hl_find_intersections(s, 1, 3, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(s.entry_count, 0);
}

namespace {

// Every pair of segments (set 1 before set 2, both in their order) whose
// boxes meet within 1, through the kernel for its kinds, with the ids the
// search gives the kernel's groups: what the search must find.
struct Entry {
    float x[2], y[2], pos[2];
    int code[2], segment[2], contour[2], kind, id;
    bool operator==(const Entry &o) const {
        for (int k = 0; k < 2; ++k)
            if (std::memcmp(&x[k], &o.x[k], sizeof(float)) != 0 ||
                std::memcmp(&y[k], &o.y[k], sizeof(float)) != 0 ||
                std::memcmp(&pos[k], &o.pos[k], sizeof(float)) != 0 || code[k] != o.code[k] ||
                segment[k] != o.segment[k] || contour[k] != o.contour[k])
                return false;
        return kind == o.kind && id == o.id;
    }
};

bool boxes_meet(const HlContourSet::Box &a, const HlContourSet::Box &b) {
    return a.xmax + 1.f >= b.xmin && a.xmin - 1.f <= b.xmax && a.ymax + 1.f >= b.ymin &&
           a.ymin - 1.f <= b.ymax;
}

std::vector<Entry> all_pairs(const HlContourSet &s) {
    std::vector<Entry> out;
    const int c1 = s.set_end[0], n = s.set_end[1];
    int next_id = 0;
    const HlContourSet::Box &set2 = s.set_box[1];
    auto in_set2 = [&](const HlContourSet::Box &a) {
        return a.xmax >= set2.xmin && a.xmin <= set2.xmax && a.ymax >= set2.ymin &&
               a.ymin <= set2.ymax;
    };
    for (int a = 1; a <= c1; ++a)
        for (int i = s.contour_first(a) - 1; i < s.contour_last(a); ++i) {
            const int ni = i == s.contour_last(a) - 1 ? s.contour_first(a) - 1 : i + 1;
            const HlContourSet::Box &sa = s.seg_box[static_cast<std::size_t>(i)];
            if (!in_set2(s.box[a - 1]) || !in_set2(sa)) continue;
            for (int b = c1 + 1; b <= n; ++b) {
                if (!boxes_meet(s.box[b - 1], s.box[a - 1]) || !boxes_meet(s.box[b - 1], sa))
                    continue;
                for (int j = s.contour_first(b) - 1; j < s.contour_last(b); ++j) {
                    if (s.kind[j] < 10 || !boxes_meet(s.seg_box[static_cast<std::size_t>(j)], sa))
                        continue;
                    const int nj = j == s.contour_last(b) - 1 ? s.contour_first(b) - 1 : j + 1;
                    const bool arc_a = s.kind[i] % 10 == 1, arc_b = s.kind[j] % 10 == 1;
                    HlContact c;
                    int ca = 0;
                    if (!arc_a && !arc_b) {
                        hl_contact_line_line(s.x[i], s.y[i], s.x[ni], s.y[ni], s.x[j], s.y[j],
                                             s.x[nj], s.y[nj], c);
                    } else if (!arc_a) {
                        hl_contact_line_arc(s.x[i], s.y[i], s.x[ni], s.y[ni], s.x[j], s.y[j],
                                            s.x[nj], s.y[nj], s.cx[j], s.cy[j], s.r[j], c);
                    } else if (!arc_b) {
                        ca = 1;
                        hl_contact_line_arc(s.x[j], s.y[j], s.x[nj], s.y[nj], s.x[i], s.y[i],
                                            s.x[ni], s.y[ni], s.cx[i], s.cy[i], s.r[i], c);
                    } else {
                        hl_contact_arc_arc(s.x[i], s.y[i], s.x[ni], s.y[ni], s.cx[i], s.cy[i],
                                           s.r[i], s.x[j], s.y[j], s.x[nj], s.y[nj], s.cx[j],
                                           s.cy[j], s.r[j], c);
                    }
                    int id_of_group[HlContact::kMaxPoints + 1] = {};
                    for (int q = 0; q < c.count; ++q) {
                        if (c.kind[q] == 0 || c.kind[q] == 5) continue;
                        const int g = c.group[q];
                        const bool known = g >= 0 && g <= HlContact::kMaxPoints;
                        if (!known || id_of_group[g] == 0) {
                            ++next_id;
                            if (known) id_of_group[g] = next_id;
                        }
                        Entry e{};
                        const int col[2] = {ca, 1 - ca}, seg[2] = {i + 1, j + 1}, ctr[2] = {a, b};
                        for (int k = 0; k < 2; ++k) {
                            e.x[k] = c.x[col[k]][q];
                            e.y[k] = c.y[col[k]][q];
                            e.pos[k] = c.pos[col[k]][q];
                            e.code[k] = c.code[col[k]][q];
                            e.segment[k] = seg[k];
                            e.contour[k] = ctr[k];
                        }
                        e.kind = c.kind[q];
                        e.id = known ? id_of_group[g] : next_id;
                        out.push_back(e);
                    }
                }
            }
        }
    return out;
}

std::vector<Entry> found(const HlContourSet &s) {
    std::vector<Entry> out;
    for (int e = 0; e < s.entry_count; ++e) {
        Entry x{};
        for (int k = 0; k < 2; ++k) {
            const HlContourSet::EntrySide &E = s.entry[k][static_cast<std::size_t>(e)];
            x.x[k] = E.x;
            x.y[k] = E.y;
            x.pos[k] = E.pos;
            x.code[k] = E.code;
            x.segment[k] = E.segment;
            x.contour[k] = E.contour;
        }
        x.kind = s.entry_kind[static_cast<std::size_t>(e)];
        x.id = s.entry_id[static_cast<std::size_t>(e)];
        out.push_back(x);
    }
    return out;
}

// A closed contour of n points around (zx,zy) at radius about R: straight
// segments and arcs (about the centre, bulging or not) in random turn.
void add_wobbly(HlContourSet &s, std::mt19937 &rng, float zx, float zy, float R, int n) {
    std::uniform_real_distribution<float> u(0.f, 1.f);
    std::vector<float> x, y, cx, cy, r;
    std::vector<int> kind;
    const double k = 2 * std::acos(-1.0) / n;
    for (int i = 0; i < n; ++i) {
        const float rad = R * (0.8f + 0.4f * u(rng));
        x.push_back(zx + rad * static_cast<float>(std::cos(k * i)));
        y.push_back(zy + rad * static_cast<float>(std::sin(k * i)));
        const bool arc = u(rng) < 0.5f;
        kind.push_back(arc ? 1 : 0);
        cx.push_back(zx);
        cy.push_back(zy);
        r.push_back(arc ? rad : 0.f);
    }
    hl_set_append_contour(s, n, x.data(), y.data(), kind.data(), cx.data(), cy.data(), r.data(),
                          nullptr);
}

} // namespace

TEST(HlSearch, FindsWhatEveryPairOfMeetingBoxesGives) {
    // Random sets: a few contours in set 1, set 2 of contours of 1 to 20
    // points (their segments fill chunks partly and fully), some of them far
    // away, some with a point that is no finite number or a huge one.
    std::mt19937 rng(17);
    std::uniform_real_distribution<float> u(0.f, 1.f);
    int with_entries = 0;
    for (int round = 0; round < 150; ++round) {
        HlContourSet s;
        const int n1 = 1 + static_cast<int>(u(rng) * 3), n2 = 1 + static_cast<int>(u(rng) * 5);
        for (int c = 0; c < n1; ++c)
            add_wobbly(s, rng, 100 * u(rng), 100 * u(rng), 20 + 40 * u(rng),
                       3 + static_cast<int>(u(rng) * 30));
        for (int c = 0; c < n2; ++c) {
            const float far = u(rng) < 0.2f ? 1000.f : 0.f;
            add_wobbly(s, rng, far + 100 * u(rng), 100 * u(rng), 5 + 40 * u(rng),
                       1 + static_cast<int>(u(rng) * 20));
        }
        if (round % 10 == 3) s.x[static_cast<std::size_t>(s.point_count - 1)] = std::nanf("");
        if (round % 10 == 7) s.y[static_cast<std::size_t>(s.point_count - 1)] = 1e30f;
        s.set_end[0] = n1;
        s.set_end[1] = n1 + n2;
        s.mode_word = 0;
        contour_set_boxes(s);
        int status = -1;
        hl_find_intersections(s, 1, 3, status);
        ASSERT_EQ(status, 0) << round;
        const std::vector<Entry> want = all_pairs(s);
        EXPECT_TRUE(found(s) == want) << "round " << round << ": " << s.entry_count << " entries, "
                                      << want.size() << " expected";
        with_entries += !want.empty();
    }
    EXPECT_GT(with_entries, 100);
}

// Two contours meet where some pair of their segments whose boxes come
// within 1 of each other (the first's also of the second contour's box) is
// in contact: random pairs of 1 to 20 segments, lines and arcs, near and
// apart, some with a point that is no number.
TEST(HlGrouping, ContoursMeetWhereAPairOfNearSegmentsDoes) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> u(0.f, 1.f);
    // Segment boxes as contour_set_boxes makes them, the closed overlap of
    // the first grown by 1, and the kernel for a pair (straight segment
    // first).
    auto near = [](const HlContourSet::Box &p, const HlContourSet::Box &q) {
        return p.xmax + 1.f >= q.xmin && p.xmin - 1.f <= q.xmax && p.ymax + 1.f >= q.ymin &&
               p.ymin - 1.f <= q.ymax;
    };
    auto contact = [](const HlContourSet &s, int i, int ni, int j, int nj) {
        HlContact c;
        const bool arc_i = hl_kind_unit(s.kind[i]) == 1, arc_j = hl_kind_unit(s.kind[j]) == 1;
        if (!arc_i && !arc_j)
            hl_contact_line_line(s.x[i], s.y[i], s.x[ni], s.y[ni], s.x[j], s.y[j], s.x[nj],
                                 s.y[nj], c);
        else if (!arc_i)
            hl_contact_line_arc(s.x[i], s.y[i], s.x[ni], s.y[ni], s.x[j], s.y[j], s.x[nj],
                                s.y[nj], s.cx[j], s.cy[j], s.r[j], c);
        else if (!arc_j)
            hl_contact_line_arc(s.x[j], s.y[j], s.x[nj], s.y[nj], s.x[i], s.y[i], s.x[ni],
                                s.y[ni], s.cx[i], s.cy[i], s.r[i], c);
        else
            hl_contact_arc_arc(s.x[i], s.y[i], s.x[ni], s.y[ni], s.cx[i], s.cy[i], s.r[i],
                               s.x[j], s.y[j], s.x[nj], s.y[nj], s.cx[j], s.cy[j], s.r[j], c);
        return c.count;
    };
    auto reference = [&](const HlContourSet &s, int a, int b) {
        const int fa = s.contour_first(a) - 1, la = s.contour_last(a) - 1;
        const int fb = s.contour_first(b) - 1, lb = s.contour_last(b) - 1;
        for (int i = fa; i <= la; ++i) {
            const int ni = i == la ? fa : i + 1;
            if (!near(s.seg_box[i], s.box[b - 1])) continue;
            for (int j = fb; j <= lb; ++j)
                if (near(s.seg_box[i], s.seg_box[j]) && contact(s, i, ni, j, j == lb ? fb : j + 1) > 0)
                    return 1;
        }
        return 0;
    };
    int met = 0, apart = 0;
    for (int round = 0; round < 200; ++round) {
        HlContourSet s;
        add_wobbly(s, rng, 50.f, 50.f, 10 + 30 * u(rng), 1 + static_cast<int>(u(rng) * 20));
        add_wobbly(s, rng, 100 * u(rng), 100 * u(rng), 5 + 30 * u(rng),
                   1 + static_cast<int>(u(rng) * 20));
        if (round % 10 == 3) s.x[static_cast<std::size_t>(s.point_count - 1)] = std::nanf("");
        one_set(s);
        contour_set_boxes(s);
        for (int a = 1; a <= 2; ++a) {
            const int want = reference(s, a, 3 - a);
            EXPECT_EQ(contours_intersect(s, a, 3 - a), want) << "round " << round << ", " << a;
            (want != 0 ? met : apart) += 1;
        }
    }
    EXPECT_GT(met, 50);
    EXPECT_GT(apart, 50);
}

namespace {

// Equal, or both no number (a zero's sign aside).
bool same_value(float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); }

} // namespace

// The boxes of random sets whose contours have from 1 to 20 points (the
// segments are boxed four at a time with a tail), some with a point that is
// no number or a huge one, or two points in a row whose x is no number (a
// segment's box then has bounds that are no number): a segment's box holds
// its ends and is theirs where it is straight, a contour's box is its
// segments' together (bounds that are no number passed over), and a
// segment of set 2 is marked exactly where its box meets set 1's.
TEST(HlSearch, BoxesAndMarksOfContoursOfEveryLength) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> u(0.f, 1.f);
    int marked = 0, unmarked = 0;
    for (int round = 0; round < 100; ++round) {
        HlContourSet s;
        const int n1 = 1 + static_cast<int>(u(rng) * 3), n2 = 1 + static_cast<int>(u(rng) * 5);
        for (int c = 0; c < n1 + n2; ++c)
            add_wobbly(s, rng, 100 * u(rng) + (c >= n1 && u(rng) < 0.2f ? 300.f : 0.f),
                       100 * u(rng), 5 + 40 * u(rng), 1 + static_cast<int>(u(rng) * 20));
        if (round % 10 == 3) s.x[static_cast<std::size_t>(s.point_count / 2)] = std::nanf("");
        if (round % 10 == 7) s.y[static_cast<std::size_t>(s.point_count / 3)] = 1e30f;
        if (round % 10 == 5 && s.point_count >= 3) {
            const std::size_t p = static_cast<std::size_t>(s.point_count / 2);
            s.x[p] = s.x[p + 1] = std::nanf("");
        }
        s.set_end[0] = n1;
        s.set_end[1] = n1 + n2;
        s.mode_word = 0;
        contour_set_boxes(s);
        const HlContourSet::Box &set1 = s.set_box[0];
        for (int k = 1; k <= s.contour_count; ++k) {
            const int f = s.contour_first(k) - 1, l = s.contour_last(k) - 1;
            HlContourSet::Box cb;
            for (int i = f; i <= l; ++i) {
                const int j = i == l ? f : i + 1;
                const HlContourSet::Box &b = s.seg_box[static_cast<std::size_t>(i)];
                const float x0 = s.x[i], x1 = s.x[j], y0 = s.y[i], y1 = s.y[j];
                if (hl_kind_unit(s.kind[i]) == 0) {
                    EXPECT_TRUE(same_value(b.xmin, std::fmin(x0, x1)) &&
                                same_value(b.xmax, std::fmax(x0, x1)) &&
                                same_value(b.ymin, std::fmin(y0, y1)) &&
                                same_value(b.ymax, std::fmax(y0, y1)))
                        << "round " << round << " segment " << i;
                } else if (std::isfinite(x0 + x1 + y0 + y1)) {
                    EXPECT_TRUE(b.xmin <= std::fmin(x0, x1) && b.xmax >= std::fmax(x0, x1) &&
                                b.ymin <= std::fmin(y0, y1) && b.ymax >= std::fmax(y0, y1))
                        << "round " << round << " segment " << i;
                }
                cb.xmin = std::fmin(cb.xmin, b.xmin);
                cb.xmax = std::fmax(cb.xmax, b.xmax);
                cb.ymin = std::fmin(cb.ymin, b.ymin);
                cb.ymax = std::fmax(cb.ymax, b.ymax);
                const bool meets = b.xmax >= set1.xmin && b.xmin <= set1.xmax &&
                                   b.ymax >= set1.ymin && b.ymin <= set1.ymax;
                const bool mark = s.kind[i] >= 10;
                EXPECT_EQ(mark, k > n1 && meets) << "round " << round << " segment " << i;
                if (k > n1) ++(mark ? marked : unmarked);
            }
            const HlContourSet::Box &box = s.box[static_cast<std::size_t>(k - 1)];
            EXPECT_TRUE(same_value(box.xmin, cb.xmin) && same_value(box.xmax, cb.xmax) &&
                        same_value(box.ymin, cb.ymin) && same_value(box.ymax, cb.ymax))
                << "round " << round << " contour " << k;
        }
    }
    EXPECT_GT(marked, 500);
    EXPECT_GT(unmarked, 100);
}

// The areas of contours of every length (their segments' shares are made
// four at a time with a tail): the same with every arc's kind given as 21,
// which the areas count as an arc too, one segment after the other, to the
// bit; and a polygon's as its formula gives it.
TEST(HlSearch, AreasOfContoursOfEveryLength) {
    const double pi = std::acos(-1.0);
    int arcs = 0;
    for (int n = 3; n <= 16; ++n) {
        // An ellipse of n curve points, read as biarcs of many radii, then
        // a polygon of n corners.
        std::vector<int16_t> labels;
        std::vector<float> x, y;
        for (int i = 0; i <= n; ++i) {
            const double a = 2 * pi * (i % n) / n + 0.1;
            labels.push_back(i == 0 ? 12 : 14);
            x.push_back(static_cast<float>(300 + 90 * std::cos(a)));
            y.push_back(static_cast<float>(200 + 40 * std::sin(a)));
        }
        for (int i = 0; i <= n; ++i) {
            const double a = 2 * pi * (i % n) / n;
            labels.push_back(i == 0 ? 12 : 13);
            x.push_back(static_cast<float>(300 + 40 * std::cos(a)));
            y.push_back(static_cast<float>(500 + 40 * std::sin(a)));
        }
        HlContourSet s;
        int st = 0;
        hl_build_polygon(s, static_cast<int>(labels.size()), labels.data(), x.data(), y.data(), st);
        ASSERT_EQ(st, 0);
        ASSERT_EQ(s.contour_count, 2);
        one_set(s);
        contour_set_boxes(s);
        HlContourSet t = s;
        for (int i = 0; i < t.point_count; ++i)
            if (t.kind[static_cast<std::size_t>(i)] == 1) {
                t.kind[static_cast<std::size_t>(i)] = 21;
                ++arcs;
            }
        hl_contour_areas(s);
        hl_contour_areas(t);
        EXPECT_EQ(std::memcmp(&s.area[0], &t.area[0], sizeof(float)), 0) << n;
        const double polygon = n * 1600.0 * std::sin(2 * pi / n);
        EXPECT_NEAR(s.area[1], polygon, polygon * 1e-5) << n;
    }
    EXPECT_GT(arcs, 100);
}

// Quarter arcs whose ratio of chord product to squared radius rounds beyond
// 1 (the area clamps it to 1): eight of them around one circle twice, once
// as arcs of kind 1 (taken four at a time) and once of kind 21 (one after
// the other), give the same area to the bit.
TEST(HlSearch, AreaOfQuarterArcsClampsTheirRatioAlike) {
    const double pi = std::acos(-1.0);
    bool beyond = false;
    for (int trial = 0; trial < 2000 && !beyond; ++trial) {
        const float kx = 37.f + 0.37f * trial, ky = 11.f + 0.11f * trial, r = 3.f + 0.7f * trial;
        const double a0 = 0.013 * trial;
        std::vector<float> x, y, cx(8, kx), cy(8, ky), rad(8, r);
        std::vector<int> kind(8, 1);
        for (int i = 0; i < 8; ++i) {
            x.push_back(kx + r * static_cast<float>(std::cos(a0 + i * pi / 2)));
            y.push_back(ky + r * static_cast<float>(std::sin(a0 + i * pi / 2)));
        }
        for (int i = 0; i < 8 && !beyond; ++i) {
            const int j = (i + 1) % 8;
            const float c = (x[i] - kx) * (y[j] - ky) - (x[j] - kx) * (y[i] - ky);
            beyond = c / (r * r) > 1.f;
        }
        if (!beyond) continue;
        HlContourSet s;
        hl_set_append_contour(s, 8, x.data(), y.data(), kind.data(), cx.data(), cy.data(),
                              rad.data(), nullptr);
        one_set(s);
        contour_set_boxes(s);
        HlContourSet t = s;
        for (int i = 0; i < 8; ++i) t.kind[static_cast<std::size_t>(i)] = 21;
        hl_contour_areas(s);
        hl_contour_areas(t);
        EXPECT_EQ(std::memcmp(&s.area[0], &t.area[0], sizeof(float)), 0) << trial;
        EXPECT_NEAR(s.area[0], 4 * pi * r * r, 1e-3 * r * r) << trial;
    }
    EXPECT_TRUE(beyond);
}

// The arcsines kept from earlier areas give the areas to the bit: thousands
// of arcs of different ratios (more than share an entry of the memory)
// give the same areas worked out afresh, again from what is kept, and
// after the memory is forgotten.
TEST(HlSearch, AreasFromKeptArcsinesMatchFreshOnes) {
    const double pi = std::acos(-1.0);
    HlContourSet s;
    int arcs = 0;
    for (int k = 0; k < 200; ++k) {
        const int n = 5 + k % 31;
        const float r = (k % 2 ? 1.f : -1.f) * (7.f + 1.37f * k);
        ASSERT_EQ(add_circle(s, 13.f * k, 29.f - 3.f * k, r, n, 0.7 * k), 0);
        arcs += n;
    }
    ASSERT_GT(arcs, 3000);
    one_set(s);
    contour_set_boxes(s);
    hl_forget_arcsines();
    hl_contour_areas(s);
    const std::vector<float> fresh(s.area.begin(), s.area.begin() + s.contour_count);
    hl_contour_areas(s);
    const std::vector<float> kept(s.area.begin(), s.area.begin() + s.contour_count);
    hl_forget_arcsines();
    hl_contour_areas(s);
    const std::vector<float> again(s.area.begin(), s.area.begin() + s.contour_count);
    ASSERT_EQ(fresh.size(), 200u);
    EXPECT_EQ(std::memcmp(fresh.data(), kept.data(), fresh.size() * sizeof(float)), 0);
    EXPECT_EQ(std::memcmp(fresh.data(), again.data(), fresh.size() * sizeof(float)), 0);
    for (int k = 0; k < 200; ++k) {
        const double r = 7.0 + 1.37 * k, twice = (k % 2 ? 2.0 : -2.0) * pi * r * r;
        EXPECT_NEAR(fresh[static_cast<std::size_t>(k)], twice, 1e-3 * r * r) << k;
    }
}

namespace {

// What a set holds in its members (the parts in use), for comparing sets.
std::vector<double> contents(const HlContourSet &s) {
    std::vector<double> v = {double(s.point_count), double(s.contour_count), double(s.set_end[0]),
                             double(s.set_end[1]), double(s.mode_word), double(s.slot_origin[0]),
                             double(s.slot_end[1]), double(s.set_box[0].xmax),
                             double(s.set_box[1].ymin), double(s.level_modulus),
                             double(s.entry_count), double(s.chain_count), double(s.pass_count)};
    for (int p = 0; p < s.point_count; ++p)
        for (double d : {double(s.x[p]), double(s.y[p]), double(s.cx[p]), double(s.cy[p]),
                         double(s.r[p]), double(s.kind[p]), double(s.label[p]),
                         double(s.seg_box[p].xmin)})
            v.push_back(d);
    for (int c = 0; c < s.contour_count; ++c)
        for (double d : {double(s.last_point[c]), double(s.box[c].ymax), double(s.encl_count[c]),
                         double(s.parent[c]), double(s.sense[c]), double(s.level[c]),
                         double(s.area[c]), double(s.enclosers[c * HlContourSet::kMaxEnclosers])})
            v.push_back(d);
    for (int e = 0; e < s.entry_count; ++e)
        for (double d : {double(s.entry[0][e].x), double(s.entry[1][e].pos),
                         double(s.entry[1][e].contour), double(s.entry_kind[e]),
                         double(s.entry_id[e])})
            v.push_back(d);
    return v;
}

} // namespace

// Swapping two sets exchanges everything they hold.
TEST(HlSearch, SwapExchangesTheSets) {
    HlContourSet a, b;
    add_rect(a, 0, 0, 100, 100);
    add_rect(a, 10, 10, 90, 90);
    add_circle(a, 100, 50, 30, 4, 0);
    a.set_end[0] = 2;
    a.set_end[1] = a.contour_count;
    a.mode_word = 0;
    a.slot_origin[0] = 3.f;
    a.slot_end[1] = 7.f;
    contour_set_boxes(a);
    hl_contour_areas(a);
    int st = 0;
    contour_set_nesting(a, st);
    ASSERT_EQ(st, 0);
    hl_find_intersections(a, 1, 0, st);
    ASSERT_EQ(st, 0);
    ASSERT_GT(a.entry_count, 0);
    add_circle(b, 0, 0, -50, 8, 10);
    one_set(b);
    b.level_modulus = 2;
    contour_set_boxes(b);
    hl_contour_areas(b);
    hl_form_chains_and_passes(b);
    const std::vector<double> ca = contents(a), cb = contents(b);
    a.swap(b);
    EXPECT_EQ(contents(a), cb);
    EXPECT_EQ(contents(b), ca);
    b.swap(a);
    EXPECT_EQ(contents(a), ca);
    EXPECT_EQ(contents(b), cb);
}
