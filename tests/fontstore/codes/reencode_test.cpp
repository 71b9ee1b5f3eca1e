// Re-encoding: renumbering through a layout file with its messages, skipped
// characters and refusals, failures that leave no target, plain copies
// between every pair of outline formats, the body size, the sense of
// rotation, the improver's refusal, and the Windows-1252 mapping against
// Python's codec.
#include "fontstore/fontstore.h"
#include "outline/outline.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "codes_test_util.h"

using codestest::Messages;
using codestest::read_file;
using codestest::temp_path;
using codestest::write_file;

namespace {

// Owns a font handle; the free function takes the address of the pointer. Leaving the scope
// releases the font, also when an ASSERT returns early.
struct Font {
    RwsFont* f = rws_font_new(0);
    ~Font() { rws_font_free(&f); }
};

struct Char {
    RwsChar* c = rws_char_new();
    ~Char() { rws_char_free(&c); }
};

bool exists(const std::string& path)
{
    // stat follows symbolic links, so a link whose target is gone counts as absent.
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// A closed square and, for cubic and quadratic fonts, a closed curved
// contour inside it, in the form of the format.
void set_outline(RwsChar* ch, int format, float s)
{
    // Kind 12 starts a contour and 13 ends a straight line. In the curved contour 14 marks curve
    // points and 15 the end of a curve piece. Each contour repeats its first point at the end. A
    // format other than 1, 2 or 4 gets the square alone.
    std::vector<int16_t> k;
    std::vector<float> x, y;
    auto add = [&](int16_t kind, float px, float py) {
        k.push_back(kind);
        x.push_back(px);
        y.push_back(py);
    };
    // Outer square, counter-clockwise in y-up coordinates.
    add(12, 0, 0);
    add(13, s, 0);
    add(13, s, s);
    add(13, 0, s);
    add(13, 0, 0);
    // The inner contour is centred and reaches from s/4 to 3s/4, so it lies wholly inside the
    // square and the largest x of the character stays s. It runs counter-clockwise like the
    // square, which gives the rotation test something to turn.
    const float c = s / 2, r = s / 4;
    if (format == 1) {
        // A digitised circle of curve points.
        add(12, c + r, c);
        add(14, c, c + r);
        add(14, c - r, c);
        add(14, c, c - r);
        add(14, c + r, c);
    } else if (format == 2) {
        // 0.5523 times the radius is the usual distance of the control points for a quarter circle
        // drawn as a cubic curve. Each quarter takes two control points of kind 14 and an end
        // point of kind 15.
        const float h = r * 0.5523f;
        add(12, c + r, c);
        add(14, c + r, c + h);
        add(14, c + h, c + r);
        add(15, c, c + r);
        add(14, c - h, c + r);
        add(14, c - r, c + h);
        add(15, c - r, c);
        add(14, c - r, c - h);
        add(14, c - h, c - r);
        add(15, c, c - r);
        add(14, c + h, c - r);
        add(14, c + r, c - h);
        add(15, c + r, c);
    } else if (format == 4) {
        // A quadratic quarter has a single control point, at the corner of the box around the
        // contour, and then its end point of kind 15.
        add(12, c + r, c);
        add(14, c + r, c + r);
        add(15, c, c + r);
        add(14, c - r, c + r);
        add(15, c - r, c);
        add(14, c - r, c - r);
        add(15, c, c - r);
        add(14, c + r, c - r);
        add(15, c + r, c);
    }
    ASSERT_EQ(rws_char_set_points(ch, static_cast<int>(k.size()), k.data(), x.data(), y.data()), 0);
}

// A font of the characters numbers, each a square of its own size.
void make_font(const std::string& path, const std::vector<int>& numbers, int body = 0)
{
    // Starts without a file left by an earlier run, so the font holds just the characters written
    // below.
    std::remove(path.c_str());
    Font font;
    ASSERT_EQ(rws_open(font.f, path.c_str(), nullptr, RWS_OPEN_WRITE_CREATE), 0) << path;
    if (body) {
        // The item list holds a pointer to the value, so b must live until the call below has
        // returned.
        int32_t b = body;
        RwsFontItems it;
        it.BodySize = &b;
        rws_font_info_items(font.f, 1, it);
    }
    // The outline format is asked from the opened font, whose kind follows the extension of the
    // path, so one helper serves all the formats tested.
    const int format = rws_font_outline_format(font.f);
    for (int n : numbers) {
        Char ch;
        rws_char_init_for_font(font.f, ch.c, n);
        // The size marks the origin of a character: 65 has a largest x of 165, 66 has 166. After
        // renumbering, the x therefore still tells which source character was copied.
        set_outline(ch.c, format, static_cast<float>(100 + n));
        ASSERT_EQ(rwbs_write(font.f, ch.c), 0) << n;
    }
    ASSERT_EQ(rwbs_save(font.f), 0);
}

// The characters of a font: number -> point count and largest x.
std::map<int, std::pair<int, float>> characters(const std::string& path, int* format = nullptr,
                                                int* body = nullptr)
{
    std::map<int, std::pair<int, float>> out;
    Font font;
    // A font that cannot be opened gives an empty map, and the size checks of the callers then
    // fail.
    if (rws_open(font.f, path.c_str(), nullptr, RWS_OPEN_READ) != 0)
        return out;
    if (format)
        *format = rws_font_outline_format(font.f);
    if (body)
        *body = rws_font_body_size(font.f);
    Char ch;
    // Starts before the first character and asks each time for the next one after n. n must take
    // the number just read, or the loop would read the same character again. Any status but 0 ends
    // it.
    for (int n = -1; rwbs_read(font.f, ch.c, n, 1) == 0;) {
        n = ch.c->number;
        out[n] = {ch.c->npoints, rws_char_xmax(ch.c)};
    }
    return out;
}

// The rows cover each outcome: 65 has two targets (65 and 97), 66 has one (200), 97 wants the 200
// already taken by 66, and 98 has no row at all.
const char kLayout[] = "Version 002.000\nStarttable\nZAQNum;UNINum;PSName\n"
                       "65;65;A\n"
                       "65;97;a\n"
                       "66;200;B\n"
                       "97;200;c\n"
                       "Endtable\n";

} // namespace

TEST(Reencode, RenumbersThroughTheLayoutFile)
{
    const std::string src = temp_path("src.vdx"), dst = temp_path("dst.vdx");
    const std::string cha = temp_path("map.cha");
    write_file(cha, kLayout);
    make_font(src, {65, 66, 97, 98});
    Messages::list().clear();
    const ReencodeSpec request{cha.c_str(), "ZAQNum", "UNINum"};
    // The refused 97 and the unmapped 98 are left out and the status is -2, but the target is
    // written with the remaining characters.
    EXPECT_EQ(zaq2zaq(src.c_str(), dst.c_str(), 0, -1, 0, nullptr, &request, Messages::sink), -2);
    EXPECT_EQ(Messages::list(),
              (std::vector<std::string>{
                  "re-encoding from \"ZAQNum\" to \"UNINum\"",
                  "using CHA file \"" + cha + "\"",
                  "2 target codes for source code 65 (0x41)",
                  "target code 1: 65 (0x41)",
                  "target code 2: 97 (0x61)",
                  "refused to override multiple target code 200 (0xc8) from source code 97 (0x61)",
                  "missing target code for source code 98 (0x62)",
              }));
    const auto got = characters(dst);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got.at(65).second, 165);  // the source's 65, twice
    EXPECT_EQ(got.at(97).second, 165);
    EXPECT_EQ(got.at(200).second, 166);  // the source's 66; its 97 was refused

    // Without a request the numbers stay; without messages nothing is said.
    EXPECT_EQ(zaq2zaq(src.c_str(), dst.c_str(), 0, -1, 0, nullptr, nullptr, nullptr), 0);
    // The target of the first run held 65, 97 and 200. Four characters now, the number in the
    // source, show that it was replaced and not added to; a merge would give five.
    EXPECT_EQ(characters(dst).size(), 4u);
    for (const std::string& p : {src, dst, cha})
        std::remove(p.c_str());
}

TEST(Reencode, FailuresLeaveNoTarget)
{
    const std::string src = temp_path("fail.vdx"), dst = temp_path("fail_out.vdx");
    const std::string cha = temp_path("fail.cha");
    write_file(cha, kLayout);
    make_font(src, {65});
    const ReencodeSpec byName{cha.c_str(), "PSName", "UNINum"};
    const std::string none = temp_path("none.cha");
    const ReencodeSpec missing{none.c_str(), "ZAQNum", "UNINum"};
    const ReencodeSpec noKey{cha.c_str(), "ZAQNum", "CID"};
    const ReencodeSpec incomplete{cha.c_str(), nullptr, "UNINum"};
    // The requests fail for different reasons: source codes must be numbers, the layout file must
    // exist, both columns must be in it, and no text of the request may be null. The last case has
    // no request and fails on the improve argument alone.
    const struct {
        const char* what;
        const ReencodeSpec* request;
        int improve;
        int status;
    } cases[] = {
        {"names as source codes", &byName, 0, 1003},
        {"no layout file", &missing, 0, 1003},
        {"no such column", &noKey, 0, 1003},
        {"a text missing", &incomplete, 0, 1001},
        {"improvement asked for", nullptr, 1, kImproverNotBuilt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // An old target and its lock file are put in place, so the checks show that a failure
        // removes both and leaves no outdated font that could pass for the result.
        write_file(dst, "an old target");
        write_file(dst + "_LOCK", "");
        EXPECT_EQ(zaq2zaq(src.c_str(), dst.c_str(), 0, -1, c.improve, nullptr, c.request, nullptr),
                  c.status);
        EXPECT_FALSE(exists(dst));
        EXPECT_FALSE(exists(dst + "_LOCK"));
    }
    // A source that cannot be read.
    EXPECT_EQ(zaq2zaq(temp_path("absent.vdx").c_str(), dst.c_str(), 0, -1, 0, nullptr, nullptr,
                      nullptr),
              2);
    EXPECT_FALSE(exists(dst));
    for (const std::string& p : {src, cha})
        std::remove(p.c_str());
}

TEST(Reencode, RefusesToCopyAFontOntoItself)
{
    const std::string src = temp_path("self.vdx"), link = temp_path("self_link.vdx");
    make_font(src, {65, 66});
    const std::string before = read_file(src);
    std::remove(link.c_str());
    // The link gives the same file a second name, so comparing path texts is not enough to
    // recognise it.
    ASSERT_EQ(::symlink(src.c_str(), link.c_str()), 0);
    EXPECT_EQ(zaq2zaq(src.c_str(), src.c_str(), 0, -1, 0, nullptr, nullptr, nullptr), 101);
    EXPECT_EQ(zaq2zaq(src.c_str(), link.c_str(), 0, -1, 0, nullptr, nullptr, nullptr), 101);
    EXPECT_EQ(zaq2zaq(link.c_str(), src.c_str(), 0, -1, 0, nullptr, nullptr, nullptr), 101);
    // The refusal must come before the target is removed or opened for writing, since either would
    // destroy the source.
    EXPECT_EQ(read_file(src), before);
    EXPECT_EQ(zaq2zaq(nullptr, src.c_str(), 0, -1, 0, nullptr, nullptr, nullptr), 101);
    EXPECT_EQ(zaq2zaq(src.c_str(), nullptr, 0, -1, 0, nullptr, nullptr, nullptr), 101);
    std::remove(link.c_str());
    std::remove(src.c_str());
}

TEST(Reencode, PlainCopiesBetweenEveryPairOfOutlineFormats)
{
    const char* exts[] = {"vdx", "be", "qq", "ii", "ib", "iq"};
    // Runs parallel to exts: formats[t] is the outline format expected from a file with the
    // extension exts[t].
    const int formats[] = {1, 2, 4, 1, 2, 4};
    for (const char* from : exts) {
        const std::string src = temp_path(std::string("pair_src.") + from);
        make_font(src, {65, 66});
        for (int t = 0; t < 6; ++t) {
            const char* to = exts[t];
            SCOPED_TRACE(std::string(from) + " to " + to);
            const std::string dst = temp_path(std::string("pair_dst.") + to);
            ASSERT_EQ(zaq2zaq(src.c_str(), dst.c_str(), 0, -1, 0, nullptr, nullptr, nullptr), 0);
            int format = 0;
            const auto got = characters(dst, &format);
            ASSERT_EQ(got.size(), 2u);
            EXPECT_EQ(format, formats[t]);
            // The square of character 66 has the side 100 + 66 = 166; the tolerance of 1 allows
            // for rounding in the conversion.
            EXPECT_NEAR(got.at(66).second, 166, 1);
            // The square alone has five points, so more than five show that the inner contour was
            // converted too.
            EXPECT_GT(got.at(66).first, 5);
            std::remove(dst.c_str());
        }
        std::remove(src.c_str());
    }
    // Scan lines to scan lines: the characters' runs copied as they are.
    const std::string sc = temp_path("scan.sc"), sc2 = temp_path("scan2.sc");
    // 32000 ends a scan line. The seven numbers form three lines: one run from 3 to 9, an empty
    // line, and the same run again.
    const std::vector<int16_t> runs = {3, 9, 32000, 32000, 3, 9, 32000};
    {
        std::remove(sc.c_str());
        Font font;
        ASSERT_EQ(rws_open(font.f, sc.c_str(), nullptr, RWS_OPEN_WRITE_CREATE), 0);
        Char ch;
        rws_char_init_for_font(font.f, ch.c, 80);
        // The buffer must have room for the seven numbers before they are copied straight into it.
        ASSERT_GE(rws_char_scan_runs_cap(ch.c), 7);
        std::copy(runs.begin(), runs.end(), ch.c->scan_runs);
        // First the length of the runs, 7, and the number of lines, 3, then where each line starts
        // in the runs, counted from 1: 1, 4 and 5.
        const int32_t lines[] = {7, 3, 1, 4, 5};
        std::copy(lines, lines + 5, ch.c->scan_lines);
        ASSERT_EQ(rwbs_write(font.f, ch.c), 0);
        ASSERT_EQ(rwbs_save(font.f), 0);
    }
    EXPECT_EQ(zaq2zaq(sc.c_str(), sc2.c_str(), 0, -1, 0, nullptr, nullptr, nullptr), 0);
    Font copy;
    ASSERT_EQ(rws_open(copy.f, sc2.c_str(), nullptr, RWS_OPEN_READ), 0);
    Char back;
    ASSERT_EQ(rwbs_read(copy.f, back.c, 80, 0), 0);
    EXPECT_EQ(std::vector<int16_t>(back.c->scan_runs, back.c->scan_runs + 7), runs);
    EXPECT_EQ(rws_char_scan_line_count(back.c), 3);
    std::remove(sc.c_str());
    std::remove(sc2.c_str());
}

TEST(Reencode, BodySizeAndSenseOfRotation)
{
    const std::string src = temp_path("body.vdx"), dst = temp_path("body.ii");
    make_font(src, {65}, 2000);
    int body = 0;
    ASSERT_EQ(zaq2zaq(src.c_str(), dst.c_str(), 0, -1, 0, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(characters(dst, nullptr, &body).at(65).second, 165);
    EXPECT_EQ(body, 2000);  // the source's
    // A body size of 0 keeps the source's, and another value scales the outlines with it: from
    // 2000 to 4000 the largest x goes from 165 to 330.
    ASSERT_EQ(zaq2zaq(src.c_str(), dst.c_str(), 4000, -1, 0, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(characters(dst, nullptr, &body).at(65).second, 330);
    EXPECT_EQ(body, 4000);

    // Mode 4: -1 at odd depth, +1 at even depth.
    for (int mode : {1, 2, 4}) {
        // Both contours of the source turn the same way. Modes 1 and 2 ask for one sense
        // throughout, and mode 4 for opposite senses where one contour lies directly inside the
        // other, so a copy that left the points alone could not pass all three.
        SCOPED_TRACE(mode);
        ASSERT_EQ(zaq2zaq(src.c_str(), dst.c_str(), 0, mode, 0, nullptr, nullptr, nullptr), 0);
        Font font;
        ASSERT_EQ(rws_open(font.f, dst.c_str(), nullptr, RWS_OPEN_READ), 0);
        Char ch;
        ASSERT_EQ(rwbs_read(font.f, ch.c, 65, 0), 0);
        ASSERT_EQ(rws_char_contour_count(ch.c), 2);
        for (int c = 0; c < 2; ++c) {
            int16_t sense = 0, depth = 0;
            rws_char_contour_info(ch.c, c, 0, &sense, &depth, nullptr, nullptr, nullptr);
            const int wanted = mode == 1 ? -1 : mode == 2 ? 1 : (depth % 2 ? -1 : 1);
            EXPECT_EQ(sense, wanted) << c;
        }
    }
    std::remove(src.c_str());
    std::remove(dst.c_str());
}

TEST(Reencode, Windows1252AgainstPythonsCodec)
{
    // The code points above 255 that the code page has, as Python maps them.
    const std::string script = temp_path("cp1252.py");
    // The script prints a pair of numbers for each code point that the codec can encode; the
    // others, surrogates included, raise the error and are skipped.
    write_file(script, "for u in range(0x100, 0x10000):\n"
                       "    try:\n"
                       "        b = chr(u).encode('cp1252')\n"
                       "    except UnicodeEncodeError:\n"
                       "        continue\n"
                       "    print(u, b[0])\n");
    std::FILE* p = ::popen((std::string(TOV_PYTHON3) + " " + script).c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::map<unsigned, unsigned> python;
    unsigned u = 0, b = 0;
    while (std::fscanf(p, "%u %u", &u, &b) == 2)
        python[u] = b;
    // A status of 0 shows that the script ran to its end; without it a crash would look like a
    // short list.
    ASSERT_EQ(::pclose(p), 0);
    std::remove(script.c_str());
    // The codec fills 27 of the 32 places from 0x80 to 0x9F, all with code points above 255.
    ASSERT_EQ(python.size(), 27u);
    // The euro sign and the Z with caron are left out of the mapping; the
    // minus sign becomes a hyphen.
    python.erase(0x20AC);
    python.erase(0x017D);
    python.erase(0x017E);
    python[0x2212] = 0x2D;
    // The counter is wider than 16 bits, so it can pass 0xFFFF and end the loop.
    for (unsigned c = 0; c <= 0xFFFF; ++c) {
        // Codes up to 0xFF stay as they are, those from 0x80 to 0x9F included. Above that the
        // table decides, and anything not in it becomes 0x2A, an asterisk; that now holds for the
        // erased 0x20AC as well. Asking count first keeps the [] from adding empty entries to the
        // map.
        const unsigned want = c <= 0xFF ? c : python.count(c) ? python[c] : 0x2A;
        ASSERT_EQ(unicode_to_cp1252(static_cast<uint16_t>(c)), want) << std::hex << c;
    }
}
