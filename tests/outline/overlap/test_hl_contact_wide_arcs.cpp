// Contact kernels against arcs of half a circle and more: tables of known
// contacts, a geometric check on random pairs, and degenerate input.
#include "outline/overlap/overlap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

using namespace tov;

namespace {

const double kPi = std::acos(-1.0);

struct Arc {
    float x1, y1, x2, y2, zx, zy, r;
};

// Arc about (zx,zy) from angle a0 to a1 in degrees, running counter-clockwise
// for r > 0 and clockwise for r < 0.
Arc arc_deg(float zx, float zy, float r, double a0, double a1) {
    const double k = kPi / 180.0, R = std::fabs(r);
    return {static_cast<float>(zx + R * std::cos(a0 * k)),
            static_cast<float>(zy + R * std::sin(a0 * k)),
            static_cast<float>(zx + R * std::cos(a1 * k)),
            static_cast<float>(zy + R * std::sin(a1 * k)),
            zx,
            zy,
            r};
}

void line_arc(float x1, float y1, float x2, float y2, const Arc &a, HlContact &c) {
    hl_contact_line_arc(x1, y1, x2, y2, a.x1, a.y1, a.x2, a.y2, a.zx, a.zy, a.r, c);
}

void arc_arc(const Arc &a, const Arc &b, HlContact &c) {
    hl_contact_arc_arc(a.x1, a.y1, a.x2, a.y2, a.zx, a.zy, a.r, b.x1, b.y1, b.x2, b.y2, b.zx, b.zy,
                       b.r, c);
}

// Running angle of the direction (dx,dy) from the arc's start, in [0, 2pi).
double run_angle(const Arc &a, double dx, double dy) {
    const double s = a.r > 0 ? 1.0 : -1.0;
    double t = s * (std::atan2(dy, dx) - std::atan2(a.y1 - a.zy, a.x1 - a.zx));
    t = std::fmod(t, 2 * kPi);
    return t < 0 ? t + 2 * kPi : t;
}

double arc_turn(const Arc &a) { return run_angle(a, a.x2 - a.zx, a.y2 - a.zy); }

// Exact distance of a point from the arc.
double dist_to_arc(const Arc &a, double px, double py) {
    const double dx = px - a.zx, dy = py - a.zy;
    const double R = std::fabs(a.r);
    if (run_angle(a, dx, dy) <= arc_turn(a)) return std::fabs(std::hypot(dx, dy) - R);
    return std::min(std::hypot(px - a.x1, py - a.y1), std::hypot(px - a.x2, py - a.y2));
}

double dist_to_line(double x1, double y1, double x2, double y2, double px, double py) {
    const double ux = x2 - x1, uy = y2 - y1, L2 = ux * ux + uy * uy;
    double t = L2 > 0 ? ((px - x1) * ux + (py - y1) * uy) / L2 : 0.0;
    t = std::max(0.0, std::min(1.0, t));
    return std::hypot(px - (x1 + t * ux), py - (y1 + t * uy));
}

// Least distance between a line and an arc, by dense sampling of the arc.
double line_arc_gap(double x1, double y1, double x2, double y2, const Arc &a) {
    const double turn = arc_turn(a), R = std::fabs(a.r), s = a.r > 0 ? 1.0 : -1.0;
    const double a0 = std::atan2(a.y1 - a.zy, a.x1 - a.zx);
    double best = 1e30;
    const int n = 20000;
    for (int i = 0; i <= n; ++i) {
        const double t = a0 + s * turn * i / n;
        best = std::min(
            best, dist_to_line(x1, y1, x2, y2, a.zx + R * std::cos(t), a.zy + R * std::sin(t)));
    }
    return best;
}

double arc_arc_gap(const Arc &a, const Arc &b) {
    const double turn = arc_turn(a), R = std::fabs(a.r), s = a.r > 0 ? 1.0 : -1.0;
    const double a0 = std::atan2(a.y1 - a.zy, a.x1 - a.zx);
    double best = 1e30;
    const int n = 20000;
    for (int i = 0; i <= n; ++i) {
        const double t = a0 + s * turn * i / n;
        best = std::min(best, dist_to_arc(b, a.zx + R * std::cos(t), a.zy + R * std::sin(t)));
    }
    return best;
}

// Points of the record that cross both segments (codes 0 and 0, not ignored).
int crossings(const HlContact &c) {
    int n = 0;
    for (int i = 0; i < c.count; ++i)
        if ((c.kind[i] == 1 || c.kind[i] == 5) && c.code[0][i] == 0 && c.code[1][i] == 0) ++n;
    return n;
}

// Checks that hold for every record: at most six points, each contact an
// entry, crossing points and an exit of one group, positions ordered along
// both segments.
void check_record(const HlContact &c) {
    ASSERT_GE(c.count, 0);
    ASSERT_LE(c.count, HlContact::kMaxPoints);
    int i = 0;
    while (i < c.count) {
        const int g = c.group[i];
        int e = i + 1;
        while (e < c.count && c.group[e] != g) ++e;
        ASSERT_LT(e, c.count) << "contact without an exit";
        EXPECT_TRUE(c.kind[i] == 10 || c.kind[i] == 15) << i;
        EXPECT_TRUE(c.kind[e] == 11 || c.kind[e] == 16) << e;
        for (int j = 0; j < 2; ++j) EXPECT_LE(c.pos[j][i], c.pos[j][e] + 1e-3f) << i << " " << j;
        i = e + 1;
    }
}

} // namespace

// A line against a half circle and the arcs beyond it: the teammate's case
// first, then both senses, crossing once and twice, touching and missing.
TEST(HlContactWideArcs, LineAgainstHalfCircle) {
    HlContact c;
    // (40,10)-(100,10) against the upper half circle of radius 50.
    hl_contact_line_arc(40, 10, 100, 10, 50, 0, -50, 0, 0, 0, 50, c);
    ASSERT_EQ(c.count, 3);
    EXPECT_EQ(c.kind[0], 10);
    EXPECT_EQ(c.kind[1], 1);
    EXPECT_EQ(c.kind[2], 11);
    const float hc = std::sqrt(2400.f);
    EXPECT_NEAR(c.x[0][1], hc, 1e-3);
    EXPECT_NEAR(c.pos[0][1], hc - 40, 1e-3);
    EXPECT_NEAR(c.pos[1][1], std::hypot(50 - hc, 10.f), 1e-3);
    // The same as the quarter arc that holds the crossing.
    HlContact q;
    hl_contact_line_arc(40, 10, 100, 10, 50, 0, 0, 50, 0, 0, 50, q);
    ASSERT_EQ(q.count, 3);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j) {
            EXPECT_EQ(c.code[j][i], q.code[j][i]);
            EXPECT_NEAR(c.pos[j][i], q.pos[j][i], 1e-3);
        }
}

struct LineCase {
    const char *name;
    float x1, y1, x2, y2;
    double a0, a1; // arc of radius 50 about the origin, counter-clockwise
    int contacts, crossings;
    bool clean; // every contact a clean crossing (kinds 10, 1, 11)
};

// Whether every contact of the record is entry, one crossing, exit of a
// clean crossing.
bool all_clean(const HlContact &c) {
    if (c.count % 3 != 0) return false;
    for (int i = 0; i < c.count; i += 3)
        if (c.kind[i] != 10 || c.kind[i + 1] != 1 || c.kind[i + 2] != 11) return false;
    return true;
}

TEST(HlContactWideArcs, LineTables) {
    const LineCase cases[] = {
        // Half circle 0..180 degrees.
        {"cuts twice", -100, 10, 100, 10, 0, 180, 2, 2, true},
        {"cuts once near start side", 40, 10, 100, 10, 0, 180, 1, 1, true},
        {"cuts through the top", 0, 0, 0, 100, 0, 180, 1, 1, true},
        {"tangent at the top", -30, 50.05f, 30, 50.05f, 0, 180, 1, 0, false},
        {"below the diameter", -100, -10, 100, -10, 0, 180, 0, 0, false},
        {"inside only", -20, 10, 20, 10, 0, 180, 0, 0, false},
        {"along the diameter, through both ends", -100, 0, 100, 0, 0, 180, 2, 0, false},
        // Three-quarter arc 0..270 degrees.
        {"3/4 cuts twice above", -100, 10, 100, 10, 0, 270, 2, 2, true},
        {"3/4 cuts once below", -100, -10, 100, -10, 0, 270, 1, 1, true},
        {"3/4 tangent at 180", -50.05f, -30, -50.05f, 30, 0, 270, 1, 0, false},
        {"3/4 tangent in the gap", 50.05f, -30, 50.05f, -5, 0, 270, 0, 0, false},
        {"3/4 through the centre", -100, -100, 100, 100, 0, 270, 2, 2, true},
        {"3/4 vertical right, once", 10, -100, 10, 100, 0, 270, 1, 1, true},
        // Arcs of 200 and 350 degrees.
        {"200 cuts once below", -100, -5, 100, -5, 0, 200, 1, 1, true},
        {"350 cuts twice", -100, -10, 100, -10, 0, 350, 2, 2, true},
    };
    for (const LineCase &t : cases) {
        for (int sense = 0; sense < 2; ++sense) {
            SCOPED_TRACE(std::string(t.name) + (sense ? " clockwise" : ""));
            const Arc a =
                sense == 0 ? arc_deg(0, 0, 50, t.a0, t.a1) : arc_deg(0, 0, -50, t.a1, t.a0);
            HlContact c;
            line_arc(t.x1, t.y1, t.x2, t.y2, a, c);
            check_record(c);
            int contacts = 0;
            for (int i = 0; i < c.count; ++i) contacts += c.kind[i] == 10 || c.kind[i] == 15;
            EXPECT_EQ(contacts, t.contacts);
            EXPECT_EQ(crossings(c), t.crossings);
            if (t.clean) {
                EXPECT_TRUE(all_clean(c));
            }
            for (int i = 0; i < c.count; ++i) {
                if (c.code[0][i] != 0 || c.code[1][i] != 0 || c.kind[i] == 0) continue;
                if (c.kind[i] != 1 && c.kind[i] != 5) continue;
                EXPECT_NEAR(std::hypot(c.x[1][i], c.y[1][i]), 50.0, 1e-3);
                EXPECT_LT(dist_to_line(t.x1, t.y1, t.x2, t.y2, c.x[0][i], c.y[0][i]), 1e-3);
                EXPECT_LT(dist_to_arc(a, c.x[1][i], c.y[1][i]), 1e-3);
            }
        }
    }
}

struct ArcCase {
    const char *name;
    Arc a, b; // both counter-clockwise; each is also run clockwise
    int contacts, crossings;
    bool clean;
};

TEST(HlContactWideArcs, ArcTables) {
    const ArcCase cases[] = {
        // Radius 50 about the origin and about (60,0) cross at (30,+-40).
        {"half against half, once", arc_deg(0, 0, 50, 0, 180), arc_deg(60, 0, 50, 90, 270), 1, 1,
         true},
        {"3/4 against half, twice", arc_deg(0, 0, 50, -90, 180), arc_deg(60, 0, 50, 90, 270), 2, 2,
         true},
        {"3/4 against 3/4, twice", arc_deg(0, 0, 50, -90, 180), arc_deg(60, 0, 50, 0, 270), 2, 2,
         true},
        {"half against a narrow arc past its end", arc_deg(0, 0, 50, 0, 180),
         arc_deg(60, 0, 50, 200, 260), 0, 0, false},
        {"narrow arc against half", arc_deg(0, 0, 50, 40, 70), arc_deg(60, 0, 50, 90, 270), 1, 1,
         true},
        // Near-tangencies at the top of the half circle (where it is cut).
        {"outer touch", arc_deg(0, 0, 50, 0, 180), arc_deg(0, 60.05f, 10, 180, 360), 1, 0, false},
        {"inner touch", arc_deg(0, 0, 50, 0, 180), arc_deg(0, 39.95f, 10, 0, 180), 1, 0, false},
        // Concentric arcs 0.05 apart overlap from 90 to 180 degrees; the
        // second also touches the first's start with its end.
        {"concentric", arc_deg(0, 0, 50, 0, 180), arc_deg(0, 0, 50.05f, 90, 350), 1, 0, false},
        {"concentric, end on start", arc_deg(0, 0, 50, 0, 180), arc_deg(0, 0, 50.05f, 90, 360), 2,
         0, false},
        {"concentric too far", arc_deg(0, 0, 50, 0, 180), arc_deg(0, 0, 50.2f, 90, 360), 0, 0,
         false},
        {"apart", arc_deg(0, 0, 50, 0, 270), arc_deg(101, 0, 50, 0, 270), 0, 0, false},
    };
    for (const ArcCase &t : cases) {
        for (int sense = 0; sense < 4; ++sense) {
            SCOPED_TRACE(std::string(t.name) + " sense " + std::to_string(sense));
            Arc a = t.a, b = t.b;
            if (sense & 1) a = {a.x2, a.y2, a.x1, a.y1, a.zx, a.zy, -a.r};
            if (sense & 2) b = {b.x2, b.y2, b.x1, b.y1, b.zx, b.zy, -b.r};
            HlContact c;
            arc_arc(a, b, c);
            check_record(c);
            int contacts = 0;
            for (int i = 0; i < c.count; ++i) contacts += c.kind[i] == 10 || c.kind[i] == 15;
            EXPECT_EQ(contacts, t.contacts);
            EXPECT_EQ(crossings(c), t.crossings);
            if (t.clean) {
                EXPECT_TRUE(all_clean(c));
            }
            for (int i = 0; i < c.count; ++i) {
                if (c.kind[i] != 1 && c.kind[i] != 5) continue;
                if (c.code[0][i] != 0 || c.code[1][i] != 0) continue;
                EXPECT_LT(dist_to_arc(a, c.x[0][i], c.y[0][i]), 1e-3);
                EXPECT_LT(dist_to_arc(b, c.x[1][i], c.y[1][i]), 1e-3);
            }
        }
    }
}

namespace {

// Crossings of the line with the circle of arc a, as running angles on the
// circle and parameters on the line (0..1 within the segment).
int line_circle(double x1, double y1, double x2, double y2, const Arc &a, double ang[2],
                double par[2]) {
    const double dx = x2 - x1, dy = y2 - y1, fx = x1 - a.zx, fy = y1 - a.zy;
    const double A = dx * dx + dy * dy, B = 2 * (fx * dx + fy * dy);
    const double C = fx * fx + fy * fy - double(a.r) * a.r;
    const double disc = B * B - 4 * A * C;
    if (disc <= 0) return 0;
    for (int k = 0; k < 2; ++k) {
        par[k] = (-B + (k ? 1 : -1) * std::sqrt(disc)) / (2 * A);
        ang[k] = run_angle(a, fx + par[k] * dx, fy + par[k] * dy);
    }
    return 2;
}

// Crossings of two circles: running angles on each.
int circle_circle(const Arc &a, const Arc &b, double angA[2], double angB[2]) {
    const double dx = b.zx - a.zx, dy = b.zy - a.zy, D = std::hypot(dx, dy);
    const double Ra = std::fabs(a.r), Rb = std::fabs(b.r);
    if (D < 1e-9) return 0;
    const double x = (D * D + Ra * Ra - Rb * Rb) / (2 * D), h2 = Ra * Ra - x * x;
    if (h2 <= 0) return 0;
    const double h = std::sqrt(h2);
    for (int k = 0; k < 2; ++k) {
        const double sg = k ? 1 : -1;
        const double px = a.zx + (x * dx - sg * h * dy) / D, py = a.zy + (x * dy + sg * h * dx) / D;
        angA[k] = run_angle(a, px - a.zx, py - a.zy);
        angB[k] = run_angle(b, px - b.zx, py - b.zy);
    }
    return 2;
}

// Whether a running angle lies well inside (1) or well outside (0) the arc,
// or near one of its ends (-1).
int angle_class(const Arc &a, double t, double margin) {
    const double turn = arc_turn(a);
    const double m = margin / std::fabs(a.r);
    if (t >= m && t <= turn - m) return 1;
    if (t > turn + m && t < 2 * kPi - m) return 0;
    return -1;
}

Arc random_arc(std::mt19937 &g, double zx, double zy, double R, double min_turn, double max_turn) {
    std::uniform_real_distribution<double> u(0.0, 1.0);
    const double a0 = 360 * u(g), turn = min_turn + (max_turn - min_turn) * u(g);
    const bool cw = u(g) < 0.5;
    return cw ? arc_deg(static_cast<float>(zx), static_cast<float>(zy), static_cast<float>(-R), a0,
                        a0 - turn)
              : arc_deg(static_cast<float>(zx), static_cast<float>(zy), static_cast<float>(R), a0,
                        a0 + turn);
}

} // namespace

// Random lines and arcs against wide arcs: a contact exactly where the two
// come within the tolerance, and the real crossings reported as such.
TEST(HlContactWideArcs, RandomPairsAgreeWithGeometry) {
    std::mt19937 g(20261216);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    int with_contact = 0, checked_crossings = 0;
    for (int n = 0; n < 400; ++n) {
        const double R = 2 + 58 * u(g);
        const Arc a = random_arc(g, 0, 0, R, 175, 355);
        HlContact c;
        if (n % 2 == 0) {
            // A line through a random point near the circle.
            const double pr = R * (0.8 + 0.4 * u(g)), pa = 2 * kPi * u(g), dir = 2 * kPi * u(g);
            const double len = R * (0.3 + 2.5 * u(g)), back = len * u(g);
            const double px = pr * std::cos(pa), py = pr * std::sin(pa);
            const float x1 = static_cast<float>(px - back * std::cos(dir));
            const float y1 = static_cast<float>(py - back * std::sin(dir));
            const float x2 = static_cast<float>(x1 + len * std::cos(dir));
            const float y2 = static_cast<float>(y1 + len * std::sin(dir));
            SCOPED_TRACE(::testing::Message()
                         << "line " << x1 << "," << y1 << " " << x2 << "," << y2 << " arc " << a.x1
                         << "," << a.y1 << " " << a.x2 << "," << a.y2 << " r " << a.r);
            line_arc(x1, y1, x2, y2, a, c);
            check_record(c);
            const double gap = line_arc_gap(x1, y1, x2, y2, a);
            if (gap < 0.07) {
                EXPECT_GT(c.count, 0) << gap;
            }
            if (gap > 0.3) {
                EXPECT_EQ(c.count, 0) << gap;
            }
            double ang[2], par[2];
            int real = 0;
            bool clear = true;
            const double L = std::hypot(double(x2) - x1, double(y2) - y1);
            // A nearly tangent line gives no crossing point.
            const double h = std::fabs((double(x2) - x1) * y1 - (double(y2) - y1) * x1) / L;
            if (std::fabs(h - R) < 0.3) clear = false;
            for (int k = 0, m = line_circle(x1, y1, x2, y2, a, ang, par); k < m; ++k) {
                const int ca = angle_class(a, ang[k], 0.3);
                const double ml = 0.3 / L;
                const int cl = par[k] >= ml && par[k] <= 1 - ml
                                   ? 1
                                   : (par[k] < -ml || par[k] > 1 + ml ? 0 : -1);
                if (ca < 0 || cl < 0) clear = false;
                real += ca == 1 && cl == 1;
            }
            if (clear) {
                EXPECT_EQ(crossings(c), real);
                ++checked_crossings;
            }
        } else {
            const double R2 = 2 + 58 * u(g);
            const double D = (R + R2 + 1) * u(g), da = 2 * kPi * u(g);
            const Arc b = random_arc(g, D * std::cos(da), D * std::sin(da), R2, 5, 355);
            SCOPED_TRACE(::testing::Message()
                         << "arc " << a.x1 << "," << a.y1 << " " << a.x2 << "," << a.y2 << " r "
                         << a.r << " arc " << b.x1 << "," << b.y1 << " " << b.x2 << "," << b.y2
                         << " c " << b.zx << "," << b.zy << " r " << b.r);
            arc_arc(a, b, c);
            check_record(c);
            const double gap = arc_arc_gap(a, b);
            if (gap < 0.07) {
                EXPECT_GT(c.count, 0) << gap;
            }
            if (gap > 0.3) {
                EXPECT_EQ(c.count, 0) << gap;
            }
            double angA[2], angB[2];
            int real = 0;
            bool clear = true;
            const int m = circle_circle(a, b, angA, angB);
            for (int k = 0; k < m; ++k) {
                const int ca = angle_class(a, angA[k], 0.3), cb = angle_class(b, angB[k], 0.3);
                if (ca < 0 || cb < 0) clear = false;
                real += ca == 1 && cb == 1;
            }
            // Circles that nearly touch give no crossing point.
            const double Dc = std::hypot(double(b.zx) - a.zx, double(b.zy) - a.zy);
            if (std::fabs(Dc - (R + R2)) < 0.3 || std::fabs(Dc - std::fabs(R - R2)) < 0.3)
                clear = false;
            if (clear) {
                EXPECT_EQ(crossings(c), real);
                ++checked_crossings;
            }
        }
        with_contact += c.count > 0;
    }
    // The draw must exercise both outcomes.
    EXPECT_GT(with_contact, 50);
    EXPECT_GT(checked_crossings, 50);
}

// Either side of the band about a half circle's circle (which is cut into
// pieces): a line or a concentric or facing arc just inside the band meets
// it, one just beyond meets none.
TEST(HlContactWideArcs, BandEdgesOfTheCircle) {
    struct Case {
        const char *name;
        float offset; // beyond the circle of radius 50 (units)
        bool meets;
    };
    const Case cases[] = {{"inside the band", 0.09f, true}, {"beyond the band", 0.11f, false}};
    const Arc upper = arc_deg(0, 0, 50, 0, 180), wide = arc_deg(0, 0, 50, -10, 190);
    for (const Case &k : cases) {
        HlContact c;
        // A line above the top, and one across the circle's side below the
        // arc's ends.
        line_arc(-10, 50 + k.offset, 10, 50 + k.offset, upper, c);
        EXPECT_EQ(c.count > 0, k.meets) << k.name << ": line at the top";
        line_arc(-50 - k.offset, -20, -50 - k.offset, 20, wide, c);
        EXPECT_EQ(c.count > 0, k.meets) << k.name << ": line at the side";
        // A concentric half circle just outside, and one whose circle lies
        // inside the other's.
        arc_arc(upper, arc_deg(0, 0, 50 + k.offset, 30, 150), c);
        EXPECT_EQ(c.count > 0, k.meets) << k.name << ": concentric, outside";
        arc_arc(arc_deg(0, 0, 50 + k.offset, 0, 180), arc_deg(0, 0, 50, 30, 150), c);
        EXPECT_EQ(c.count > 0, k.meets) << k.name << ": concentric, inside";
        arc_arc(wide, arc_deg(0.5f, 0, 49.5f - k.offset, -60, 60), c);
        EXPECT_EQ(c.count > 0, k.meets) << k.name << ": inner circle touching";
        // Two half circles facing each other across their tops.
        arc_arc(upper, arc_deg(0, 100 + k.offset, 50, 180, 360), c);
        EXPECT_EQ(c.count > 0, k.meets) << k.name << ": facing";
    }
}

// Degenerate input never divides by zero, loops or overfills the record.
TEST(HlContactWideArcs, DegenerateInput) {
    HlContact c;
    // An arc without a radius is met as its chord.
    hl_contact_line_arc(5, -5, 5, 5, 0, 0, 10, 0, 0, 0, 0, c);
    ASSERT_EQ(c.count, 3);
    EXPECT_EQ(c.kind[1], 1);
    EXPECT_FLOAT_EQ(c.pos[1][1], 5.f);
    hl_contact_arc_arc(0, 0, 10, 0, 0, 0, 0, 5, -5, 5, 5, 0, 0, 0, c);
    ASSERT_EQ(c.count, 3);
    EXPECT_EQ(c.kind[1], 1);
    // A zero-radius first arc against a real second arc: the chord is the
    // first column.
    const Arc q = arc_deg(0, 0, 10, 45, 135);
    hl_contact_arc_arc(-20, 8.5f, 20, 8.5f, 0, 0, 0, q.x1, q.y1, q.x2, q.y2, q.zx, q.zy, q.r, c);
    EXPECT_EQ(c.count, 6);
    EXPECT_NEAR(c.y[0][1], 8.5f, 1e-4);
    hl_contact_arc_arc(q.x1, q.y1, q.x2, q.y2, q.zx, q.zy, q.r, -20, 8.5f, 20, 8.5f, 0, 0, 0, c);
    EXPECT_EQ(c.count, 6);
    EXPECT_NEAR(c.y[1][1], 8.5f, 1e-4);
    // A point-like arc on a line: the point case, P3 and P4 in column 2.
    hl_contact_line_arc(0, 0, 10, 0, 5, 0.05f, 5.005f, 0.05f, 0, 100, 99.95f, c);
    ASSERT_EQ(c.count, 2);
    EXPECT_EQ(c.code[0][0], 3);
    EXPECT_EQ(c.code[1][0], 11);
    EXPECT_EQ(c.code[1][1], 22);
    EXPECT_FLOAT_EQ(c.x[1][1], 5.005f);
    // A point-like line on a half circle (cut in two at its top): one contact
    // around the point, coded 3 on the arc.
    hl_contact_line_arc(0, 50.05f, 0, 50.05f, 50, 0, -50, 0, 0, 0, 50, c);
    ASSERT_EQ(c.count, 2);
    EXPECT_EQ(c.code[0][0], 11);
    EXPECT_EQ(c.code[0][1], 22);
    EXPECT_EQ(c.code[1][0], 3);
    EXPECT_EQ(c.code[1][1], 3);
    EXPECT_LT(c.pos[1][0], c.pos[1][1]);
    EXPECT_NEAR(std::hypot(c.x[1][1] - c.x[1][0], c.y[1][1] - c.y[1][0]), 2 * std::sqrt(0.0075f),
                1e-4);

    // Odd shapes: checked only for a sound record.
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float odd[][7] = {
        {0, 0, 10, 0, 0, 0, 10},           // starts at its centre
        {10, 0, 10, 0, 0, 0, 10},          // coincident ends (point-like)
        {10, 0, 10.001f, 0, 0, 0, 1e-30f}, // tiny radius
        {10, 0, -10, 0, 0, 0, 1e-3f},      // radius far below the half chord
        {0.2f, 0, -0.2f, 0, 0, 0, 0.2f},   // half circle below the cut size
        {10, 0, -10, 0, 0, 0, 1e30f},      {1e30f, 0, -1e30f, 0, 0, 0, 1e30f},
        {inf, 0, -10, 0, 0, 0, 10},        {10, 0, -10, 0, 0, 0, inf},
        {nan, 0, -10, 0, 0, 0, 10},        {10, 0, -10, 0, nan, 0, 10},
        {10, 0, -10, 0, 0, 0, nan},
    };
    const float lines[][4] = {
        {-20, 0, 20, 0}, {0, 0, 0, 0}, {10, 0, 10, 0}, {nan, 0, 1, 1}, {0, -inf, 0, inf}};
    for (const auto &a : odd) {
        for (const auto &l : lines) {
            hl_contact_line_arc(l[0], l[1], l[2], l[3], a[0], a[1], a[2], a[3], a[4], a[5], a[6],
                                c);
            check_record(c);
        }
        for (const auto &b : odd) {
            hl_contact_arc_arc(a[0], a[1], a[2], a[3], a[4], a[5], a[6], b[0], b[1], b[2], b[3],
                               b[4], b[5], b[6], c);
            check_record(c);
        }
        // Against a healthy half circle.
        hl_contact_arc_arc(a[0], a[1], a[2], a[3], a[4], a[5], a[6], 10, 0, -10, 0, 0, 0.05f, 10,
                           c);
        check_record(c);
    }
    for (const auto &l : lines)
        for (const auto &m : lines) {
            hl_contact_line_line(l[0], l[1], l[2], l[3], m[0], m[1], m[2], m[3], c);
            check_record(c);
        }
}
