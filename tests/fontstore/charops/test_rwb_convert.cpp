// The conversion entry: parameters, the nine pairs, body rescaling, grid rounding, hints, the
// scan-line cases and round trips of a square, a circle and an S-curve.
#include "record_fixture.h"

#include <cstdlib>
#include <cstring>
#include <limits>

using namespace charops_test;

namespace {

// A small hint code of two words.
void give_hints(RwsChar* ch)
{
    // The length word counts itself: 4 bytes of length and two 16-bit words make 8. The buffer is
    // freed before returning, so the helper relies on the setter keeping its own copy.
    uint32_t len = 8;
    auto* bytes = static_cast<unsigned char*>(std::malloc(len));
    std::memcpy(bytes, &len, 4);
    const uint16_t words[2] = {0x1234, 0x5678};
    std::memcpy(bytes + 4, words, 4);
    rws_char_set_instr(ch, reinterpret_cast<RwsHintCode*>(bytes));
    std::free(bytes);
}

// The largest distance of the points of a digitised record from a reference curve given as a
// dense polyline.
double distance_from(const RwsChar* ch, const std::vector<std::pair<double, double>>& ref)
{
    // Takes the nearest segment for each point, then the worst of those distances. The measure
    // runs one way: a stretch of the curve that no point covers goes unnoticed, and a record
    // without points gives 0. A NaN coordinate gives 1e300, because fmin passes over the NaN
    // distance and leaves best at its starting value.
    double worst = 0;
    for (int i = 0; i < ch->npoints; ++i) {
        double best = 1e300;
        for (size_t j = 0; j + 1 < ref.size(); ++j) {
            const double ax = ref[j].first, ay = ref[j].second;
            const double vx = ref[j + 1].first - ax, vy = ref[j + 1].second - ay;
            const double l2 = vx * vx + vy * vy;
            // Position of the foot of the perpendicular along the segment, clamped below to its
            // ends. For the segment (0,0)-(10,0) and the point (12,5), t is 1.2, becomes 1, and
            // the distance is hypot(2,5), about 5.39. A segment of length zero takes t = 0 and so
            // counts as a single point instead of dividing by zero.
            double t = l2 > 0 ? ((ch->x[i] - ax) * vx + (ch->y[i] - ay) * vy) / l2 : 0;
            t = std::fmax(0.0, std::fmin(1.0, t));
            best = std::fmin(best, std::hypot(ax + t * vx - ch->x[i], ay + t * vy - ch->y[i]));
        }
        worst = std::fmax(worst, best);
    }
    return worst;
}

} // namespace

TEST(RwbConvert, Parameters)
{
    ocp_param a, b;
    ocp_param_init(&a);
    EXPECT_EQ(a.flags, 0);
    EXPECT_EQ(a.tdo, 1.0f);
    EXPECT_EQ(a.tex, 30.0f);
    EXPECT_EQ(a.tol, 15.0f);
    EXPECT_EQ(ocp_param_differs(&a, ocp_param_init(&b)), 0);
    // A null set counts as different even from one that holds the defaults, although the
    // conversion itself treats null as the defaults.
    EXPECT_EQ(ocp_param_differs(&a, nullptr), 1);
    EXPECT_EQ(ocp_param_with_tol(25.0f, &b)->tol, 25.0f);
    EXPECT_EQ(ocp_param_differs(&a, &b), 1);
    // Both sets get the same values, yet they must compare as different, since NaN is unequal to
    // itself. A set holding a NaN therefore never matches, not even its twin.
    ocp_param_set(2.0f, 40.0f, std::numeric_limits<float>::quiet_NaN(), &a);
    ocp_param_set(2.0f, 40.0f, std::numeric_limits<float>::quiet_NaN(), &b);
    EXPECT_EQ(a.tdo, 2.0f);
    EXPECT_EQ(ocp_param_differs(&a, &b), 1);
    EXPECT_EQ(ocp_param_init(nullptr), nullptr);
}

TEST(RwbConvert, NullParametersAreTheDefaults)
{
    Points p;
    add_vdx_circle(p, 500, 500, 400, 12);
    // The conversion works in place, so comparing two runs takes two equal records.
    CharPtr a = make_char(RWS_FORMAT_DIGITISED, p, 1000, 1000, 100);
    CharPtr b = make_char(RWS_FORMAT_DIGITISED, p, 1000, 1000, 100);
    ocp_param d;
    ASSERT_EQ(rwb_convert(a.get(), 0, RWS_FORMAT_CUBIC, 0, nullptr), 0);
    ASSERT_EQ(rwb_convert(b.get(), 0, RWS_FORMAT_CUBIC, 0, ocp_param_init(&d)), 0);
    expect_same_record(a.get(), b.get());
    EXPECT_EQ(rwb_convert(nullptr, 0, 1, 0, nullptr), RWS_NO_CHAR);
}

TEST(RwbConvert, BodyRescalingAndHints)
{
    Points p;
    add_be_circle(p, 500, 400, 300);
    CharPtr ch = make_char(RWS_FORMAT_CUBIC, p, 1000, 900, 200);
    rws_char_set_vadvance(ch.get(), 1200);
    rws_char_set_tsb(ch.get(), 100);
    give_hints(ch.get());
    // Body 0: nothing changes, the hints stay.
    CharPtr before(rws_char_dup(ch.get()));
    ASSERT_EQ(rwb_convert(ch.get(), 0, RWS_FORMAT_CUBIC, 0, nullptr), 0);
    expect_same_record(ch.get(), before.get());
    // Body 2048: everything times 2.048.
    ASSERT_EQ(rwb_convert(ch.get(), 2048, RWS_FORMAT_CUBIC, 0, nullptr), 0);
    EXPECT_EQ(ch->body, 2048);
    // The points below are compared for exact equality, so the factor must be the single-precision
    // quotient. A double 2.048 differs from it in the late digits and could break the match.
    const float f = 2048.0f / 1000.0f;
    for (int i = 0; i < ch->npoints; ++i) {
        EXPECT_EQ(ch->x[i], f * p.x[i]);
        EXPECT_EQ(ch->y[i], f * p.y[i]);
    }
    EXPECT_DOUBLE_EQ(ch->advance, 900.0 * f);
    EXPECT_DOUBLE_EQ(ch->lsb, 200.0 * f);
    EXPECT_DOUBLE_EQ(ch->vadvance, 1200.0 * f);
    EXPECT_DOUBLE_EQ(ch->tsb, 100.0 * f);
    // The circle has its centre at x = 500 and radius 300, so its right edge is 800 before scaling
    // and 1638.4 after.
    EXPECT_FLOAT_EQ(rws_char_xmax(ch.get()), 800 * f);
    EXPECT_NE(ch->instr, nullptr);
    // A record without a body of its own is not rescaled and keeps none.
    CharPtr nobody = make_char(RWS_FORMAT_CUBIC, p, 0, 900, 200);
    // With body 0 there is no ratio to scale by. The call still reports success, so the return
    // value does not tell a caller that the size stayed the same.
    ASSERT_EQ(rwb_convert(nobody.get(), 2048, RWS_FORMAT_CUBIC, 0, nullptr), 0);
    EXPECT_EQ(nobody->body, 0);
    EXPECT_EQ(nobody->x[0], p.x[0]);
    // A change of form drops the hints; VDX to VDX keeps them.
    Points v;
    add_vdx_circle(v, 500, 500, 400, 12);
    CharPtr d = make_char(RWS_FORMAT_DIGITISED, v, 1000, 1000, 100);
    give_hints(d.get());
    // This call has to come first: the quadratic conversion after it removes the hints from the
    // same record.
    ASSERT_EQ(rwb_convert(d.get(), 0, RWS_FORMAT_DIGITISED, 0, nullptr), 0);
    EXPECT_NE(d->instr, nullptr);
    ASSERT_EQ(rwb_convert(d.get(), 0, RWS_FORMAT_QUADRATIC, 0, nullptr), 0);
    EXPECT_EQ(d->instr, nullptr);
    EXPECT_EQ(rws_char_outline_format(d.get()), RWS_FORMAT_QUADRATIC);
}

TEST(RwbConvert, RefusedPairsLeaveTheRecordAsItWas)
{
    Points p;
    add_square(p, 0, 0, 100);
    CharPtr ch = make_char(RWS_FORMAT_DIGITISED, p, 1000, 200, 0);
    give_hints(ch.get());
    CharPtr before(rws_char_dup(ch.get()));
    EXPECT_EQ(rwb_convert(ch.get(), 0, RWS_FORMAT_SCAN, 0, nullptr), 112);
    expect_same_record(ch.get(), before.get());
    EXPECT_NE(ch->instr, nullptr);
    EXPECT_EQ(rwb_convert(ch.get(), 0, 3, 0, nullptr), 112);
    expect_same_record(ch.get(), before.get());
    // A coordinate that is not a number: refused, unchanged.
    ch->x[2] = std::numeric_limits<float>::quiet_NaN();
    // Asking for body 2048 makes a half-done job visible: if rescaling ran before the coordinates
    // were checked, the body would no longer be 1000. The record's own form is in the list too, so
    // the check also covers conversions without a change of form.
    for (int format : {RWS_FORMAT_DIGITISED, RWS_FORMAT_CUBIC, RWS_FORMAT_QUADRATIC})
        EXPECT_EQ(rwb_convert(ch.get(), 2048, format, 0, nullptr), RWS_BAD_ARGUMENT);
    EXPECT_EQ(ch->body, 1000);
    EXPECT_EQ(rws_char_outline_format(ch.get()), RWS_FORMAT_DIGITISED);
    // Scan lines: only the conversion that changes nothing.
    CharPtr scan(rws_char_new());
    rws_char_set_outline_format(scan.get(), RWS_FORMAT_SCAN);
    rws_char_set_scan_type(scan.get(), 21);
    rws_char_set_body(scan.get(), 1000);
    give_hints(scan.get());
    // The three refusals that follow each change one argument of this accepted call: the scan
    // type, the body, then the form.
    EXPECT_EQ(rwb_convert(scan.get(), 1000, RWS_FORMAT_SCAN, 21, nullptr), 0);
    EXPECT_EQ(rwb_convert(scan.get(), 1000, RWS_FORMAT_SCAN, 22, nullptr), 112);
    EXPECT_EQ(rwb_convert(scan.get(), 2048, RWS_FORMAT_SCAN, 21, nullptr), 112);
    EXPECT_EQ(rwb_convert(scan.get(), 1000, RWS_FORMAT_CUBIC, 21, nullptr), 112);
    EXPECT_EQ(rws_char_outline_format(scan.get()), RWS_FORMAT_SCAN);
    EXPECT_EQ(scan->body, 1000);
    EXPECT_NE(scan->instr, nullptr);
}

TEST(RwbConvert, GridRounding)
{
    Points p;
    // Body 15000 on a grid of 1000 gives steps of 15 units, and the values lie on either side of a
    // half step. 22 / 15 = 1.47 goes to 1 step, or 15; -23 / 15 = -1.53 goes to -2 steps, or -30,
    // where cutting off the fraction would give -15.
    p.add(12, 22, -23);
    p.add(13, -23, 22);
    p.add(13, 22, -23);
    CharPtr ch = make_char(RWS_FORMAT_DIGITISED, p, 15000, 100, 0);
    EXPECT_EQ(rwb_round_to_grid(ch.get(), 1000), 0);
    EXPECT_FLOAT_EQ(ch->x[0], 15.0f);
    EXPECT_FLOAT_EQ(ch->y[0], -30.0f);
    EXPECT_FLOAT_EQ(ch->x[1], -30.0f);
    // Grid 0 means no rounding: the call succeeds and the points stay put.
    EXPECT_EQ(rwb_round_to_grid(ch.get(), 0), 0);
    EXPECT_FLOAT_EQ(ch->x[0], 15.0f);
    // The grid members convert first: VDX for a QQ file comes out whole in its grid.
    Points v;
    add_vdx_circle(v, 7000, 7000, 5000, 16);
    CharPtr g = make_char(RWS_FORMAT_DIGITISED, v, 15000, 15000, 2000);
    ASSERT_EQ(rwb_grid_vdx_qq(g.get(), 1000, nullptr), 0);
    EXPECT_EQ(rws_char_outline_format(g.get()), RWS_FORMAT_QUADRATIC);
    for (int i = 0; i < g->npoints; ++i) {
        // One grid step is 15000 / 1000 = 15 units, so each coordinate divided by 15 must be
        // whole, control points included. The margin only absorbs float error.
        const double u = g->x[i] / 15.0;
        EXPECT_NEAR(u, std::round(u), 1e-3) << i;
    }
    // A fresh record is needed because g is quadratic by now. From here each call takes the form
    // an earlier one left: h goes to cubic and back, and g serves as the quadratic input at the
    // end.
    CharPtr h = make_char(RWS_FORMAT_DIGITISED, v, 15000, 15000, 2000);
    ASSERT_EQ(rwb_grid_vdx_be(h.get(), 1000, nullptr), 0);
    ASSERT_EQ(rwb_grid_be_vdx(h.get(), 0, nullptr), 0);
    EXPECT_EQ(rws_char_outline_format(h.get()), RWS_FORMAT_DIGITISED);
    EXPECT_EQ(rwb_grid_qq_qq(g.get(), 0, nullptr), 0);
}

TEST(RwbConvert, AllPairsAndRoundTrips)
{
    // A square, a circle and an S-curve, each digitised, taken round every cycle of forms and
    // back to the digitised form: the advance and the contours stay, and every point of the
    // result lies within 2 units (the tolerance is 1 unit at body 1000, the quadratic form
    // adds its rounding to whole units) of the shape the digitised points were taken from.
    struct Shape {
        Points p;
        std::vector<std::pair<double, double>> curve;
    };
    std::vector<Shape> shapes(3);
    // The square has five points, the last repeating the first, so the polyline copied from it
    // includes the closing side.
    add_square(shapes[0].p, 100, 100, 600);
    for (int i = 0; i < 5; ++i)
        shapes[0].curve.emplace_back(shapes[0].p.x[i], shapes[0].p.y[i]);
    add_vdx_circle(shapes[1].p, 450, 400, 350, 16);
    // Half-degree steps keep the chords within about 0.003 units of the true circle at radius 350,
    // negligible against the limit of 2.
    for (int i = 0; i <= 720; ++i)
        shapes[1].curve.emplace_back(450 + 350 * std::cos(kPi * i / 360),
                                     400 + 350 * std::sin(kPi * i / 360));
    {
        Shape& s = shapes[2];
        // Both bows of the S are halves of an ellipse with half axes 250 and 180. The lower one,
        // centred at height 200, ends at 380, just where the upper one, centred at 560, begins.
        auto arc = [](double a, double cy) {
            return std::make_pair(400 + 250 * std::cos(a), cy + 180 * std::sin(a));
        };
        s.p.add(12, 400, 20);
        // The loop leaves out both ends of the arc, since the start point and the joint are added
        // on their own; otherwise they would appear twice.
        for (int i = 1; i < 9; ++i) {
            const auto q = arc(-kPi / 2 + kPi * i / 9, 200);
            s.p.add(14, q.first, q.second);
        }
        s.p.add(14, 400, 380);
        for (int i = 1; i < 9; ++i) {
            // The angle now decreases, so the path bends the other way while still heading left
            // through the joint. That gives a smooth inflection at (400, 380).
            const auto q = arc(-kPi / 2 - kPi * i / 9, 560);
            s.p.add(14, q.first, q.second);
        }
        s.p.add(13, 400, 740);
        // Two straight lines, by way of (100, 740), lead back to the start and close the contour.
        s.p.add(13, 100, 740);
        s.p.add(13, 400, 20);
        for (int i = 0; i <= 360; ++i)
            s.curve.push_back(arc(-kPi / 2 + kPi * i / 360, 200));
        for (int i = 1; i <= 360; ++i)
            s.curve.push_back(arc(-kPi / 2 - kPi * i / 360, 560));
        s.curve.emplace_back(100, 740);
        s.curve.emplace_back(400, 20);
    }
    // The 0 pads the two-step cycles to three entries and ends the inner loop early. Each cycle
    // finishes in the digitised form, so the final points can be measured against the curve.
    const int cycles[4][3] = {{RWS_FORMAT_CUBIC, RWS_FORMAT_DIGITISED, 0},
                              {RWS_FORMAT_QUADRATIC, RWS_FORMAT_DIGITISED, 0},
                              {RWS_FORMAT_CUBIC, RWS_FORMAT_QUADRATIC, RWS_FORMAT_DIGITISED},
                              {RWS_FORMAT_QUADRATIC, RWS_FORMAT_CUBIC, RWS_FORMAT_DIGITISED}};
    for (size_t s = 0; s < shapes.size(); ++s) {
        CharPtr original = make_char(RWS_FORMAT_DIGITISED, shapes[s].p, 1000, 800, 100);
        for (const auto& cycle : cycles) {
            // Each cycle starts from a new copy, so rounding from one cycle does not carry over
            // into the next.
            CharPtr ch(rws_char_dup(original.get()));
            for (int format : cycle) {
                if (format == 0)
                    break;
                // A failure ends the whole test, because the next step would start from a record
                // in the wrong form.
                ASSERT_EQ(rwb_convert(ch.get(), 0, format, 0, nullptr), 0)
                    << "shape " << s << " to " << format;
                EXPECT_EQ(rws_char_outline_format(ch.get()), format);
                EXPECT_NEAR(ch->advance, 800.0, 0.01) << "shape " << s << " to " << format;
                EXPECT_EQ(rws_char_contour_count(ch.get()), 1);
            }
            EXPECT_LT(distance_from(ch.get(), shapes[s].curve), 2.0)
                << "shape " << s << " cycle " << cycle[0] << cycle[1] << cycle[2];
            if (s == 0) {
                // The square comes back with its four corners in place.
                ASSERT_EQ(ch->npoints, 5);
                // The count asserted above keeps these reads within the five points. Positions may
                // drift by a hundredth of a unit, but the point kinds must match exactly.
                for (int i = 0; i < 5; ++i) {
                    EXPECT_NEAR(ch->x[i], shapes[0].p.x[i], 1e-2);
                    EXPECT_EQ(ch->types[i], shapes[0].p.k[i]);
                }
            }
        }
    }
}
