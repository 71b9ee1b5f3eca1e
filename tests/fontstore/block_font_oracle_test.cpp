// Independent check: DejaVu Sans' glyphs, read with fontTools, written into a
// block font through the handle and read back; advances and boxes must equal
// fontTools' values.
#include "fontstore/fontstore.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "block_raw.h"

namespace {

// Runs a Python script over the system font, parses the text it prints, and sends each glyph
// through one RwsFont handle and one reused RwsChar. Writing, saving and closing all come before
// the font is reopened for reading, so the compared values come from the file. Widths, boxes and
// points are then checked against the parsed numbers. The test is skipped where the font is not
// installed.
const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Prints one upem line, then per glyph a glyph line followed by its contour lines, an order the
// parser relies on. Composite and empty glyphs are skipped, so each printed glyph has its own
// points. Bit 0 of a point's flags tells whether it lies on the curve.
const char* kScript = R"PY(
import sys
from fontTools.ttLib import TTFont
f = TTFont(sys.argv[1])
glyf = f['glyf']; hmtx = f['hmtx']
print('upem', f['head'].unitsPerEm)
for code, name in sorted(f.getBestCmap().items()):
    if code > 0x24F: break
    g = glyf[name]
    if g.isComposite() or g.numberOfContours <= 0: continue
    g.recalcBounds(glyf)
    adv, lsb = hmtx[name]
    coords, ends, flags = g.getCoordinates(glyf)
    print('glyph', code, adv, lsb, g.xMin, g.yMin, g.xMax, g.yMax, len(ends))
    start = 0
    for e in ends:
        pts = [(coords[i][0], coords[i][1], flags[i] & 1) for i in range(start, e + 1)]
        print('contour', len(pts), ' '.join('%d %d %d' % p for p in pts))
        start = e + 1
)PY";

// kinds, x and y run in parallel over all contours of the glyph, in font units.
struct Glyph {
    int code = 0, adv = 0, lsb = 0, xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    std::vector<int16_t> kinds;
    std::vector<float> x, y;
};

} // namespace

TEST(BlockFontOracle, DejaVuSansGlyphsKeepTheirAdvancesAndBoxes)
{
    if (std::FILE* probe = std::fopen(kFont, "rb"))
        std::fclose(probe);
    else
        GTEST_SKIP() << "DejaVu Sans is not installed";
    std::string script = blocktest::temp_path("oracle.py");
    {
        std::FILE* s = std::fopen(script.c_str(), "w");
        ASSERT_NE(s, nullptr);
        std::fputs(kScript, s);
        std::fclose(s);
    }
    std::string cmd = std::string(TOV_PYTHON3) + " " + script + " " + kFont;
    std::FILE* p = ::popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    // A failed script, for instance without fontTools, stops the test here before partial output
    // is parsed.
    ASSERT_EQ(::pclose(p), 0);
    std::remove(script.c_str());

    std::istringstream in(out);
    std::string word;
    int upem = 0;
    std::vector<Glyph> glyphs;
    while (in >> word) {
        if (word == "upem") {
            in >> upem;
        } else if (word == "glyph") {
            Glyph g;
            int contours;
            in >> g.code >> g.adv >> g.lsb >> g.xmin >> g.ymin >> g.xmax >> g.ymax >> contours;
            glyphs.push_back(g);
        } else if (word == "contour") {
            int count;
            in >> count;
            Glyph& g = glyphs.back();
            float fx = 0, fy = 0;
            for (int i = 0; i < count; ++i) {
                int x, y, on;
                in >> x >> y >> on;
                // 12 opens a contour, 13 is a later point on the curve, 14 one off it. A start
                // followed by flags 1 and 0 gives 12, 13, 14, and the closing 13 comes after the
                // loop.
                g.kinds.push_back(static_cast<int16_t>(i == 0 ? 12 : on ? 13 : 14));
                g.x.push_back(static_cast<float>(x));
                g.y.push_back(static_cast<float>(y));
                if (i == 0) {
                    fx = static_cast<float>(x);
                    fy = static_cast<float>(y);
                }
            }
            // A closed contour repeats its first point.
            g.kinds.push_back(13);
            g.x.push_back(fx);
            g.y.push_back(fy);
        }
    }
    // The body size written below is also 2048, so font units are stored without scaling.
    ASSERT_EQ(upem, 2048);
    // Without a lower bound, an empty parse would let the loops below pass without comparing
    // anything.
    ASSERT_GT(glyphs.size(), 150u);

    std::string path = blocktest::temp_path("dejavu.iq");
    // A file left by an earlier run would add its characters to the count checked below.
    std::remove(path.c_str());
    RwsFont* font = rws_font_new(0);
    ASSERT_EQ(rws_open(font, path.c_str(), nullptr, RWS_OPEN_WRITE_CREATE), 0);
    int32_t body = 2048;
    RwsFontItems it;
    it.BodySize = &body;
    rws_font_info_items(font, 1, it);
    RwsChar* ch = rws_char_new();
    for (const Glyph& g : glyphs) {
        ASSERT_EQ(rws_char_set_points(ch, static_cast<int>(g.kinds.size()), g.kinds.data(),
                                      g.x.data(), g.y.data()), 0);
        rws_char_set_number_widths(ch, g.code, g.adv, g.lsb);
        ASSERT_EQ(rwbs_write(font, ch), 0) << g.code;
    }
    ASSERT_EQ(rwbs_save(font), 0);
    rws_close(font);
    ASSERT_EQ(rws_open(font, path.c_str(), nullptr, RWS_OPEN_READ), 0);
    EXPECT_EQ(rws_font_body_size(font), 2048);
    EXPECT_EQ(rws_font_char_count(font), static_cast<int>(glyphs.size()));
    for (const Glyph& g : glyphs) {
        ASSERT_EQ(rwbs_read(font, ch, g.code, 0), 0) << g.code;
        EXPECT_EQ(ch->advance, g.adv) << g.code;
        EXPECT_EQ(ch->lsb, g.lsb) << g.code;
        double xmin, xmax, ymin, ymax;
        rws_char_box(ch, &xmin, &xmax, &ymin, &ymax);
        // Only the width is compared, because x comes back measured from the left edge of the box;
        // y keeps its place.
        EXPECT_EQ(xmax - xmin, g.xmax - g.xmin) << g.code;
        EXPECT_EQ(ymin, g.ymin) << g.code;
        EXPECT_EQ(ymax, g.ymax) << g.code;
        // Must hold before the loop, which indexes the arrays of ch by the expected count.
        ASSERT_EQ(ch->npoints, static_cast<int>(g.kinds.size()));
        for (size_t i = 0; i < g.kinds.size(); ++i) {
            // With xmin 16, a point written at x 16 is read back as 0, and adding 16 restores it.
            EXPECT_EQ(ch->x[i] + g.xmin, g.x[i]);
            EXPECT_EQ(ch->y[i], g.y[i]);
        }
    }
    rws_char_free(&ch);
    rws_font_free(&font);
    std::remove(path.c_str());
}
