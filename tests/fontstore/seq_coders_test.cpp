#include "fontstore/fontstore.h"
#include "seq_raw_words.h"
#include "seq_test_util.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

using seqtest::Rws;
using seqtest::temp_path;

namespace {

// A character given as points, with the buffers the entry points need.
struct Pts {
    float head[100] = {};
    std::vector<int16_t> khead = std::vector<int16_t>(64);
    std::vector<int16_t> data = std::vector<int16_t>(4096);
    std::vector<int16_t> t;
    std::vector<float> x, y;

    Pts(int number, std::vector<int16_t> kinds, std::vector<float> xs, std::vector<float> ys)
        : t(std::move(kinds)), x(std::move(xs)), y(std::move(ys))
    {
        head[2] = 3;
        head[3] = static_cast<float>(number);
        head[5] = 12;
        head[6] = 1;
        head[7] = static_cast<float>(t.size());
        float x0 = *std::min_element(x.begin(), x.end()), x1 = *std::max_element(x.begin(), x.end());
        float y0 = *std::min_element(y.begin(), y.end()), y1 = *std::max_element(y.begin(), y.end());
        head[9] = 10;
        head[10] = x1 - x0;
        head[11] = 10;
        head[8] = head[9] + head[10] + head[11];
        head[12] = x0;
        head[13] = x1;
        head[14] = y0;
        head[15] = y1;
        head[16] = 1;
    }
    void resize_points(size_t n)
    {
        t.resize(n);
        x.resize(n);
        y.resize(n);
    }
};

class SeqCoders : public testing::Test {
protected:
    void SetUp() override
    {
        seq_unit_table_reset();
        path = temp_path("coders");
        font = std::make_unique<Rws>(30, path);
        ASSERT_EQ(font->call(2), 0);
        rws_seq_header_init(font->image.data(), "CODERS", "vx", 6, 2);
    }
    void TearDown() override
    {
        font.reset();
        seq_unit_table_reset();
        std::remove(path.c_str());
    }
    int vdx(const char* cmd, const char* sub, int32_t* number, Pts& p)
    {
        int32_t size = static_cast<int32_t>(font->image.size());
        int32_t kc = static_cast<int32_t>(p.khead.size()), dc = static_cast<int32_t>(p.data.size());
        int32_t pc = static_cast<int32_t>(p.t.size()), st = -1;
        rwbvdx(cmd, &font->unit, number, &font->kind, sub, font->image.data(), &size, p.head,
               p.khead.data(), &kc, p.data.data(), &dc, p.t.data(), p.x.data(), p.y.data(), &pc, &st,
               static_cast<int32_t>(std::strlen(cmd)), 1, 2);
        return st;
    }
    int beqq(const char* cmd, int32_t* number, Pts& p)
    {
        int32_t size = static_cast<int32_t>(font->image.size());
        int32_t kc = static_cast<int32_t>(p.khead.size()), dc = static_cast<int32_t>(p.data.size());
        int32_t pc = static_cast<int32_t>(p.t.size()), st = -1;
        rws_be_qq_record_io(cmd, &font->unit, number, &font->kind, "be", nullptr, font->image.data(),
                            &size, p.head, p.khead.data(), &kc, p.data.data(), &dc, p.t.data(),
                            p.x.data(), p.y.data(), &pc, &st, static_cast<int32_t>(std::strlen(cmd)),
                            1, 2);
        return st;
    }
    int param(const char* cmd, const char* sub, float den, int32_t* number, Pts& p)
    {
        int32_t size = static_cast<int32_t>(font->image.size());
        int32_t kc = static_cast<int32_t>(p.khead.size()), dc = static_cast<int32_t>(p.data.size());
        int32_t pc = static_cast<int32_t>(p.t.size()), st = -1;
        rws_be_param_record_io(cmd, &font->unit, number, &font->kind, sub, &den, font->image.data(),
                               &size, p.head, p.khead.data(), &kc, p.data.data(), &dc, p.t.data(),
                               p.x.data(), p.y.data(), &pc, &st,
                               static_cast<int32_t>(std::strlen(cmd)), 1, 2);
        return st;
    }
    // Record words of the first character (it starts at file word 1025).
    std::vector<int> record(size_t n) const
    {
        return std::vector<int>(font->image.begin() + 1024, font->image.begin() + 1024 + static_cast<long>(n));
    }
    std::string path;
    std::unique_ptr<Rws> font;
};

Pts square(int number)
{
    return Pts(number, {12, 13, 13, 13, 13}, {0, 100, 100, 0, 0}, {0, 0, 100, 100, 0});
}

Pts blank_for(const Pts& p)
{
    Pts r(0, std::vector<int16_t>(p.t.size(), 0), std::vector<float>(p.t.size(), 0),
          std::vector<float>(p.t.size(), 0));
    std::memset(r.head, 0, sizeof r.head);
    return r;
}

} // namespace

TEST_F(SeqCoders, VxRecordMatchesGoldenWords)
{
    Pts p = square(65);
    int32_t n = 65;
    ASSERT_EQ(vdx("write", "vx", &n, p), 0);
    // Record words counted from 1: header 1..17, contour header 18..25, data 26..37.
    std::vector<int> golden = {
        0, 37, 3, 65, 0, 12, 1, 5, 120, 10, 100, 10, 0, 100, 0, 100, 1, // header
        0, 8, 0, 3, 1, 0, 0, 5,                                        // one contour, CCW
        0, 12, -1, 1, -101, -1, -101, -101, -1, -101, -1, -1,           // 12 (-,+), 13 (-,-)
    };
    EXPECT_EQ(record(golden.size()), golden);
    EXPECT_EQ(p.head[0], 0); // the caller's header stays as it was
    Pts r = blank_for(p);
    n = 65;
    ASSERT_EQ(vdx("read", "vx", &n, r), 0);
    EXPECT_EQ(r.t, p.t);
    EXPECT_EQ(r.x, p.x);
    EXPECT_EQ(r.y, p.y);
    EXPECT_EQ(r.head[7], 5);
    EXPECT_EQ(r.head[16], 1);
}

TEST_F(SeqCoders, BeRecordMatchesGoldenWordsAndATangentAfterACornerReadsAsCorner)
{
    Pts p(66, {12, 14, 14, 15, 13, 15}, {10, 40, 60, 60, 10, 10}, {20, 20, 40, 60, 60, 20});
    p.khead = {0, 8, 0, 0, 1, 0, 0, 0};
    p.khead.resize(64);
    int32_t n = 66;
    ASSERT_EQ(beqq("write", &n, p), 0);
    std::vector<int> golden = {
        0, 39, 3, 66, 0, 12, 1, 6, 70, 10, 50, 10, 0, 50, 20, 60, 1, // header: box from the points
        0, 8, 0, 3, 1, 0, 0, 6,                                      // address 3, count 6; sense kept
        0, 14, -1, 1, 31, 1, 51, 21, 51, -41, -1, -41, -1, -1,       // x + 1 - 10, y + 1 - 20
    };
    EXPECT_EQ(record(golden.size()), golden);
    Pts r = blank_for(p);
    n = 66;
    ASSERT_EQ(beqq("read", &n, r), 0);
    EXPECT_EQ(r.t, (std::vector<int16_t>{12, 14, 14, 15, 13, 13}));
    EXPECT_EQ(r.x, (std::vector<float>{0, 30, 50, 50, 0, 0})); // x less the minimum
    EXPECT_EQ(r.y, p.y);
}

TEST_F(SeqCoders, LargeValuesAreScaledAndTheCallersHeaderStays)
{
    Pts p = square(67);
    p.head[8] = 70000; // advance: s = trunc(70000 / 32767) + 1 = 3
    float before[100];
    std::memcpy(before, p.head, sizeof before);
    int32_t n = 67;
    ASSERT_EQ(vdx("write", "vx", &n, p), 0);
    EXPECT_EQ(std::memcmp(before, p.head, sizeof before), 0);
    EXPECT_EQ(font->image[1024 + 16], 3);     // Unit
    EXPECT_EQ(font->image[1024 + 8], 23333);  // 70000 / 3 rounded
    Pts r = blank_for(p);
    n = 67;
    ASSERT_EQ(vdx("read", "vx", &n, r), 0);
    EXPECT_EQ(r.head[8], 69999);
    EXPECT_EQ(r.x, (std::vector<float>{0, 99, 99, 0, 0})); // multiples of 3
    EXPECT_EQ(r.head[16], 1);
}

// Widths that add up still add up at a scale above 1, where each entry is
// rounded on its own: the right side bearing is what the others leave.
TEST_F(SeqCoders, ScaledWidthsStillAddUp)
{
    for (bool vx : {true, false}) {
        SCOPED_TRACE(vx ? "vx" : "be");
        const int32_t number = vx ? 70 : 71;
        Pts p = square(number);
        p.head[9] = 1611;   // halves at scale 2: 805.5, 15367.5, 1278.5, 17451.5
        p.head[10] = 30735;
        p.head[11] = 2557;
        p.head[8] = 34903;
        if (!vx) {
            p.khead = {0, 8, 0, 0, 1, 0, 0, 0};  // one contour, as the be coder needs it
            p.khead.resize(64);
        }
        int32_t n = number;
        ASSERT_EQ(vx ? vdx("write", "vx", &n, p) : beqq("write", &n, p), 0);
        Pts r = blank_for(p);
        n = number;
        ASSERT_EQ(vx ? vdx("read", "vx", &n, r) : beqq("read", &n, r), 0);
        EXPECT_EQ(r.head[8], 34904);
        EXPECT_EQ(r.head[9], 1612);
        EXPECT_EQ(r.head[10], 30736);
        EXPECT_EQ(r.head[11], r.head[8] - r.head[9] - r.head[10]);
    }
}

TEST_F(SeqCoders, VxShiftsByXMinAndSurvivesAStaleHeader)
{
    Pts p = square(68);
    for (float& v : p.x)
        v += 120;
    p.head[12] = 120;
    p.head[13] = 220;
    int32_t n = 68;
    ASSERT_EQ(vdx("write", "vx", &n, p), 0);
    Pts r = blank_for(p);
    n = 68;
    ASSERT_EQ(vdx("read", "vx", &n, r), 0);
    EXPECT_EQ(r.x, (std::vector<float>{0, 100, 100, 0, 0}));
    EXPECT_EQ(r.head[12], 0);
    EXPECT_EQ(r.head[13], 100);

    // A header whose box lies inside the points: nothing is lost.
    Pts q = square(69);
    q.head[12] = 50;
    q.head[14] = 50;
    q.head[15] = 60;
    n = 69;
    ASSERT_EQ(vdx("write", "vx", &n, q), 0);
    Pts s = blank_for(q);
    n = 69;
    ASSERT_EQ(vdx("read", "vx", &n, s), 0);
    EXPECT_EQ(s.t, q.t);
    EXPECT_EQ(s.y, q.y);
    EXPECT_EQ(s.x, q.x);
}

TEST_F(SeqCoders, ParamValuePointsAndConicApexes)
{
    Pts p(70, {12, 14, 13, 13}, {0, 0.25f, 100, 0}, {0, 7, 100, 0});
    p.khead = {0, 8, 0, 0, 1, 0, 0, 0};
    p.khead.resize(64);
    int32_t n = 70;
    ASSERT_EQ(param("write", "pa", 100, &n, p), 0);
    EXPECT_EQ(font->image[1024 + 25 + 4], -25); // value point: data words 5, 6
    EXPECT_EQ(font->image[1024 + 25 + 5], -100);
    Pts r = blank_for(p);
    r.y[1] = 7; // y of a value point is left as it was
    n = 70;
    ASSERT_EQ(param("read", "pa", 100, &n, r), 0);
    EXPECT_EQ(r.t, (std::vector<int16_t>{12, 14, 13, 13}));
    EXPECT_FLOAT_EQ(r.x[1], 0.25f);
    EXPECT_EQ(r.y[1], 7);

    // cn: apex (90, 90) between (0, 0) and (180, 0) with shape 0.5: the
    // control points lie two thirds of the way from each end to the apex.
    Pts c(71, {12, 13, 14, 15, 15}, {0, 90, 0.5f, 180, 0}, {0, 90, 0, 0, 0});
    c.khead = {0, 8, 0, 0, 1, 0, 0, 0};
    c.khead.resize(64);
    n = 71;
    ASSERT_EQ(param("write", "cn", 0, &n, c), 0);
    EXPECT_EQ(c.t[1], 14);
    EXPECT_FLOAT_EQ(c.x[1], 60);
    EXPECT_FLOAT_EQ(c.y[1], 60);
    EXPECT_FLOAT_EQ(c.x[2], 120);
    EXPECT_FLOAT_EQ(c.y[2], 60);
}

TEST_F(SeqCoders, ManyPointsStoreMinusTheContourCount)
{
    const int per = 20000;
    std::vector<int16_t> t;
    std::vector<float> x, y;
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < per; ++i) {
            t.push_back(i == 0 ? 12 : 14);
            float a = 6.2831853f * static_cast<float>(i) / per;
            x.push_back(1000 + 800 * std::cos(a) + 2000 * c);
            y.push_back(1000 + 800 * std::sin(a));
        }
    Pts p(72, t, x, y);
    p.data.resize(2 * t.size() + 2);
    int32_t n = 72;
    ASSERT_EQ(vdx("write", "vx", &n, p), 0);
    EXPECT_EQ(font->image[1024 + 7], -2);
    Pts r = blank_for(p);
    r.data.resize(p.data.size());
    n = 72;
    ASSERT_EQ(vdx("read", "vx", &n, r), 0);
    EXPECT_EQ(r.head[7], 2 * per);
    EXPECT_EQ(r.t, p.t);
    // Too small point arrays: 17, so the caller can grow them.
    Pts small = blank_for(square(0));
    small.data.resize(p.data.size());
    n = 72;
    EXPECT_EQ(vdx("read", "vx", &n, small), SEQ_NO_ROOM);
}

TEST_F(SeqCoders, UnknownSubformatKeepsTheDataWords)
{
    Pts p = square(73);
    int32_t n = 73;
    ASSERT_EQ(vdx("write", "vx", &n, p), 0);
    Pts raw = blank_for(p);
    n = 73;
    ASSERT_EQ(vdx("read", "zz", &n, raw), 0);
    EXPECT_EQ(raw.data[2], -1);
    EXPECT_EQ(raw.t, std::vector<int16_t>(5, 0)); // no points decoded
    raw.head[3] = 74;
    n = 74;
    ASSERT_EQ(vdx("write", "zz", &n, raw), 0);
    Pts back = blank_for(p);
    n = 74;
    ASSERT_EQ(vdx("read", "vx", &n, back), 0);
    EXPECT_EQ(back.x, p.x);
}

// A stored magnitude is the coordinate's place from 1 rounded to the nearest
// with halves up: at a scale above 1 the lowest place can come to exactly
// a half (the offset rounded up from a half), which is stored as 1; a point
// at no finite place cannot be stored.
TEST(SeqCoderValues, HalfPlacesRoundUpAndNaNIsRefused)
{
    struct Case {
        float x2;       // x of the third point
        int32_t status; // of the coder
        int16_t x2w;    // stored word of x of the third point
    };
    const float nan = std::nanf("");
    for (const Case& c : {Case{5, 0, -3}, Case{7, 0, -4}, Case{nan, SEQ_BAD_ARGUMENT, 0}}) {
        Pts p(1, {12, 13, 13, 13, 13}, {1, 5, c.x2, 1, 1}, {1, 1, 5, 5, 1});
        p.khead[1] = 8; // one contour
        p.head[8] = 40000; // s = trunc(40000 / 32767) + 1 = 2; x offset anint(1 / 2) = 1
        p.head[10] = 4;
        p.head[12] = 1;
        p.head[13] = 5;
        int32_t dc = static_cast<int32_t>(p.data.size()), kc = static_cast<int32_t>(p.khead.size());
        int32_t pc = static_cast<int32_t>(p.t.size()), st = -1;
        rws_be_coder("write", p.data.data(), &dc, p.head, p.khead.data(), &kc, p.t.data(),
                     p.x.data(), p.y.data(), &pc, &st, 5);
        ASSERT_EQ(st, c.status) << c.x2;
        if (st != 0) continue;
        EXPECT_EQ(p.head[16], 2);
        EXPECT_EQ(p.data[2], -1);    // 1 / 2 + 1 - 1 = 0.5: stored 1 (a start: x negative)
        EXPECT_EQ(p.data[3], 1);     // y likewise, positive
        EXPECT_EQ(p.data[6], c.x2w); // 2.5 gives 3 and 3.5 gives 4 (a corner: x negative)
    }
}

TEST_F(SeqCoders, DamagedStoredPointsGiveAStatus)
{
    Pts p = square(75);
    int32_t n = 75;
    ASSERT_EQ(vdx("write", "vx", &n, p), 0);
    // The contour header claims more points than the data words hold.
    font->image[1024 + 17 + 7] = 9;
    Pts r = blank_for(p);
    r.resize_points(20);
    n = 75;
    EXPECT_EQ(vdx("read", "vx", &n, r), SEQ_READ_ERROR);
    font->image[1024 + 17 + 7] = -3;
    EXPECT_EQ(vdx("read", "vx", &n, r), SEQ_READ_ERROR);
    font->image[1024 + 17 + 7] = 5;
    font->image[1024 + 16] = 0; // scale 0
    EXPECT_EQ(vdx("read", "vx", &n, r), SEQ_READ_ERROR);
}

TEST(ScanLineCoding, PacksFoldsAndUnpacks)
{
    // Lines: 3 empty, then 5 identical lines with runs (2,5) (10,12), then one
    // with a long run (1, 200).
    std::vector<int16_t> runs;
    std::vector<int32_t> lines(kScanLineTableCap, 0);
    int nl = 0;
    auto add = [&](std::vector<int16_t> r) {
        lines[2 + nl++] = static_cast<int32_t>(runs.size()) + 1;
        runs.insert(runs.end(), r.begin(), r.end());
        runs.push_back(32000);
    };
    for (int i = 0; i < 3; ++i)
        add({});
    for (int i = 0; i < 5; ++i)
        add({2, 5, 10, 12});
    add({1, 200});
    lines[0] = static_cast<int32_t>(runs.size());
    lines[1] = nl;
    float head[100] = {0, 0, 3, 1, 0, 12, 1, 0, 100, 0, 100, 0, 0, 100, 0, 10, 1};
    std::vector<int16_t> data(64, 0), khead(8, 7);
    int32_t dcap = 64, rcap = static_cast<int32_t>(runs.size()), lcap = kScanLineTableCap, st = -1;
    std::vector<int16_t> runs_in = runs;
    rws_sc_codec("write", 5, data.data(), &dcap, head, khead.data(), runs.data(), &rcap,
                 lines.data(), &lcap, &st);
    ASSERT_EQ(st, 0);
    // Values: 2 0 | 1 3 5 2 4 0 | 0 199 0 -> bytes, two per word, high first;
    // 199 takes two bytes (129, 71).
    std::vector<int> words = {0, 8, 0x0200, 0x0103, 0x0502, 0x0400, 0x0081, 0x4700};
    EXPECT_EQ(std::vector<int>(data.begin(), data.begin() + 8), words);
    EXPECT_EQ(khead[0], 0);
    EXPECT_EQ(khead[1], 2);
    EXPECT_EQ(head[1], 3 + 4 + 12 + 8);

    std::vector<int16_t> out(200, 0);
    std::vector<int32_t> out_lines(kScanLineTableCap, 0);
    int32_t ocap = 200;
    rws_sc_codec("read", 4, data.data(), &dcap, head, khead.data(), out.data(), &ocap,
                 out_lines.data(), &lcap, &st);
    ASSERT_EQ(st, 0);
    EXPECT_EQ(out_lines[1], nl);
    EXPECT_EQ(std::vector<int16_t>(out.begin(), out.begin() + out_lines[0]), runs_in);
    EXPECT_EQ(std::vector<int32_t>(out_lines.begin(), out_lines.begin() + 2 + nl),
              std::vector<int32_t>(lines.begin(), lines.begin() + 2 + nl));

    // WWRF does not fold: five lines coded one by one take more words.
    rws_sc_codec("WWRF", 4, data.data(), &dcap, head, khead.data(), runs.data(), &rcap,
                 lines.data(), &lcap, &st);
    ASSERT_EQ(st, 0);
    EXPECT_GT(data[1], 8);
    // Too little room, and metrics beyond 16 bits.
    int32_t tiny = 4;
    rws_sc_codec("write", 5, data.data(), &tiny, head, khead.data(), runs.data(), &rcap,
                 lines.data(), &lcap, &st);
    EXPECT_EQ(st, SEQ_NO_ROOM);
    head[8] = 40000;
    rws_sc_codec("write", 5, data.data(), &dcap, head, khead.data(), runs.data(), &rcap,
                 lines.data(), &lcap, &st);
    EXPECT_EQ(st, SEQ_SCAN_SCALE);
}

TEST(ScanLineCoding, DamagedStreamsGiveAStatus)
{
    float head[100] = {0, 0, 3, 1, 0, 12, 1, 0, 100, 0, 100, 0, 0, 100, 0, 10, 1};
    std::vector<int16_t> khead(2), out(8);
    std::vector<int32_t> lines(kScanLineTableCap);
    int32_t ocap = 8, lcap = kScanLineTableCap, st = -1;
    struct Case {
        std::vector<int16_t> data;
        int status;
    } cases[] = {
        {{0, 3, static_cast<int16_t>(0x0081)}, SEQ_READ_ERROR}, // value cut off
        {{0, 40, 0}, SEQ_READ_ERROR},                             // length beyond the buffer
        {{0, 3, 0x0105}, SEQ_READ_ERROR},                         // line without its end
        {{0, 4, 0x0105, 0x0505}, SEQ_READ_ERROR},
        {{0, 3, 0x7f00}, SEQ_NO_ROOM},                            // 127 more empty lines
    };
    for (Case& c : cases) {
        int32_t dcap = static_cast<int32_t>(c.data.size());
        rws_sc_codec("read", 4, c.data.data(), &dcap, head, khead.data(), out.data(), &ocap,
                     lines.data(), &lcap, &st);
        EXPECT_EQ(st, c.status);
    }
}

TEST_F(SeqCoders, ScanLineCharacterThroughTheFont)
{
    std::vector<int16_t> runs = {3, 9, 32000, 32000, 3, 9, 32000};
    std::vector<int32_t> lines(kScanLineTableCap, 0);
    lines[0] = 7;
    lines[1] = 3;
    lines[2] = 1;
    lines[3] = 4;
    lines[4] = 5;
    float head[100] = {0, 0, 3, 80, 0, 12, 5, 0, 10, 0, 10, 0, 0, 10, 0, 3, 1};
    std::vector<int16_t> khead(8), data(64);
    int32_t size = static_cast<int32_t>(font->image.size()), kc = 8, dc = 64, rc = 7, st = -1;
    int32_t n = 80;
    char cmd[5] = {'W', 'W', 'R', 'F', ' '};
    rws_sc_char_io(cmd, &font->unit, &n, &font->kind, font->image.data(), &size, head, khead.data(),
                   &kc, data.data(), &dc, runs.data(), &rc, lines.data(), &st, 5, 1);
    ASSERT_EQ(st, 0);
    EXPECT_EQ(std::string(cmd, 5), "write");
    std::vector<int16_t> out(16);
    std::vector<int32_t> out_lines(kScanLineTableCap);
    float h2[100] = {};
    int32_t oc = 16;
    char rd[] = "read";
    rws_sc_char_io(rd, &font->unit, &n, &font->kind, font->image.data(), &size, h2, khead.data(),
                   &kc, data.data(), &dc, out.data(), &oc, out_lines.data(), &st, 4, 1);
    ASSERT_EQ(st, 0);
    EXPECT_EQ(std::vector<int16_t>(out.begin(), out.begin() + 7), runs);
    EXPECT_EQ(out_lines[1], 3);
    EXPECT_EQ(h2[6], 5);
}

TEST(SeqCoderValues, VxWordsOfEachKindAndARefusedPointAfterAFullFour)
{
    // Eight points, two runs of four: halves round up, kinds 12 and 13 store
    // x negative, 13 and 15 y. A NaN among the second four refuses the
    // record at that point, with the words of the points before it written.
    const std::vector<int16_t> golden = {-1, 1,  -3, -2, 3, 2,  5,  -4,
                                         -5, -4, 7,  5,  7, -7, -8, -7};
    const float nan = std::nanf("");
    for (bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "refused" : "all stored");
        Pts p(1, {12, 13, 14, 15, 13, 14, 15, 13}, {0, 1.5f, 2.49f, 3.5f, 4, 5.5f, 6, 7},
              {0, 0.5f, 1, 2.5f, 3, 4, 5.5f, 6});
        if (refused)
            p.x[5] = nan;
        std::fill(p.data.begin(), p.data.end(), static_cast<int16_t>(999));
        int32_t dc = static_cast<int32_t>(p.data.size()), kc = static_cast<int32_t>(p.khead.size());
        int32_t pc = static_cast<int32_t>(p.t.size()), st = -1;
        rws_vx_coder("write", p.data.data(), &dc, p.head, p.khead.data(), &kc, p.t.data(),
                     p.x.data(), p.y.data(), &pc, &st, 5);
        ASSERT_EQ(st, refused ? SEQ_BAD_ARGUMENT : 0);
        const size_t written = refused ? 10 : golden.size();
        for (size_t i = 0; i < golden.size(); ++i)
            EXPECT_EQ(p.data[2 + i], i < written ? golden[i] : 999) << i;
    }
}
