// Independent checks of the cmap editing form on real fonts: every font of
// DejaVu (formats 4, 6 and 12) and a small font that fontTools builds with
// formats 0, 2, 4 and 14 (default and non-default sequences).
//
// - Our decoding gives the mappings that fontTools reads (glyph 0 aside;
//   default sequences resolved through the Unicode subtable).
// - Our encoding of the form decompiles in fontTools to the same mappings.
// - A font with our cmap in place of its own passes ots-sanitize and keeps
//   the subtables that ots keeps, and FreeType maps every code (every
//   sequence) of the original to the original's glyph.
#include <gtest/gtest.h>

#include <map>
#include <cstring>
#include <set>
#include <sstream>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include "sfnt_test_font.h"

using namespace sfnttest;

namespace {

// Prints one keyword-led text block per group of three arguments, in the form parse() reads back.
// Given raw bytes, the script replaces the font's table before it calls getBestCmap, so the
// default sequences of a re-encoded table resolve through the re-encoded Unicode mappings and not
// through the original ones. A default sequence whose base code is unmapped prints glyph 0 with
// its default mark still set. The 'kept' line appears only if a sanitised font is named.
const char* kDump = R"PY(
import sys
from fontTools.ttLib import TTFont, newTable
# Arguments: groups of (font, cmap bytes or -, sanitised font or -).
args = sys.argv[1:]
for k in range(0, len(args), 3):
    path, raw, sanitised = args[k:k + 3]
    font = TTFont(path)
    if raw != '-':
        table = newTable('cmap')
        table.decompile(open(raw, 'rb').read(), font)
        font['cmap'] = table
    cmap = font['cmap']
    best = cmap.getBestCmap() or {}
    print('font', path, raw)
    for st in cmap.tables:
        print('sub', st.platformID, st.platEncID, st.format)
        if st.format == 14:
            for sel, seqs in sorted(st.uvsDict.items()):
                for code, name in seqs:
                    if name is None:
                        gid = font.getGlyphID(best[code]) if code in best else 0
                        print('v', code, sel, gid, 1)
                    else:
                        print('v', code, sel, font.getGlyphID(name), 0)
        else:
            for code, name in sorted(st.cmap.items()):
                print('m', code, font.getGlyphID(name))
    if sanitised != '-':
        print('kept', ' '.join('%d,%d,%d' % (t.platformID, t.platEncID, t.format)
                               for t in TTFont(sanitised)['cmap'].tables))
    print('end')
)PY";

// The glyph choices force particular encodings. The codes from 0x4E00 step through glyphs by 7
// modulo 64, so no single format 4 delta covers them. In format 2, leads 0x81 and 0x83 start at
// glyphs 150 and 160 and step alike (150, 155 against 160, 165), a constant difference of 10. Lead
// 0x82 leaves out every third trail byte (0x40, 0x43 and so on), which gives gaps, and 0x84 counts
// through 40 glyphs and starts again. Format 0 glyphs stay at or below 200, since each must fit in
// one byte.
const char* kBuildSmall = R"PY(
import sys
from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib.tables._c_m_a_p import CmapSubtable

names = ['.notdef'] + ['g%d' % i for i in range(1, 400)]
fb = FontBuilder(1000, isTTF=True)
fb.setupGlyphOrder(names)
uni = {c: names[1 + c - 0x20] for c in range(0x20, 0x7F)}
for i, c in enumerate(range(0x4E00, 0x4E40)):
    uni[c] = names[100 + (i * 7) % 64]
uvs = [(0x4E00, 0xE0100, None), (0x4E01, 0xE0100, None), (0x4E02, 0xE0100, 'g300'),
       (0x4E05, 0xE0100, None), (0x4E00, 0xE0101, 'g301'), (0x4E03, 0xE0101, None),
       (0x4E06, 0xE0101, 'g103'), (0x30, 0xFE00, None), (0x31, 0xFE00, 'g350')]
fb.setupCharacterMap(uni, uvs=uvs)
pen = TTGlyphPen(None)
pen.moveTo((0, 0)); pen.lineTo((0, 100)); pen.lineTo((100, 0)); pen.closePath()
glyph = pen.glyph()
fb.setupGlyf({n: glyph for n in names})
fb.setupHorizontalMetrics({n: (500, 0) for n in names})
fb.setupHorizontalHeader(ascent=800, descent=-200)
fb.setupNameTable({'familyName': 'CmapTest', 'styleName': 'Regular'})
fb.setupOS2()
fb.setupPost()
cmap = fb.font['cmap']
# Format 0, Macintosh Roman, glyphs below 256.
f0 = CmapSubtable.newSubtable(0)
f0.platformID, f0.platEncID, f0.language = 1, 0, 0
f0.cmap = {c: names[(c * 3) % 200 + 1] for c in range(0x20, 0x100) if c % 5}
# Format 2, Macintosh Japanese: single bytes and four lead bytes, two of
# them with one pattern of glyphs.
f2 = CmapSubtable.newSubtable(2)
f2.platformID, f2.platEncID, f2.language = 1, 1, 0
m2 = {c: names[1 + c - 0x20] for c in range(0x20, 0x7F)}
trails = [t for t in range(0x40, 0xFD) if t != 0x7F]
for lead, base in ((0x81, 150), (0x82, 210), (0x83, 160), (0x84, 150)):
    for k, t in enumerate(trails):
        if lead == 0x82 and k % 3 == 0:
            continue
        m2[(lead << 8) | t] = names[base + (k * 5) % 180 if lead != 0x84 else base + k % 40]
f2.cmap = m2
cmap.tables.extend([f0, f2])
fb.save(sys.argv[1])
)PY";

// One subtable's mappings as fontTools reads them: (code, selector) to
// glyph, glyph 0 left out; default sequences marked.
struct Sub {
    int platform = 0, encoding = 0, format = 0;
    std::map<std::pair<uint32_t, uint32_t>, uint32_t> map;
    std::set<std::pair<uint32_t, uint32_t>> defaults;
};

// What one argument group of kDump printed. The entries of kept are "platform,encoding,format"
// strings, the same form that key() makes, and stay empty for a group without a sanitised font.
struct Dump {
    std::vector<Sub> subs;
    std::vector<std::string> kept;
};

// Reads word by word and lets the leading keyword decide how many fields follow; "end" and unknown
// words are passed over. "font" must come before "sub", and "sub" before "m" or "v", because each
// adds to the last element of its vector. A font path must hold no white space, or its remainder
// would be read as further words.
std::vector<Dump> parse(const std::string& text)
{
    std::vector<Dump> dumps;
    std::istringstream in(text);
    std::string word;
    while (in >> word) {
        if (word == "font") {
            dumps.emplace_back();
            std::string path, raw;
            in >> path >> raw;
        } else if (word == "sub") {
            Sub s;
            in >> s.platform >> s.encoding >> s.format;
            dumps.back().subs.push_back(s);
        } else if (word == "m") {
            uint32_t code, gid;
            in >> code >> gid;
            // Plain codes get the selector 0xE0100, the value that entries without a selector
            // carry in the editing form, so that this map can be compared directly with the one
            // from mapping_of().
            if (gid)
                dumps.back().subs.back().map[{code, 0xE0100}] = gid;
        } else if (word == "v") {
            uint32_t code, sel, gid, isDefault;
            in >> code >> sel >> gid >> isDefault;
            if (gid)
                dumps.back().subs.back().map[{code, sel}] = gid;
            // Recorded even for glyph 0, which the map leaves out. The marks are kept apart from
            // the map because a default sequence rewritten as an explicit mapping to the same
            // glyph would leave the map unchanged; only this set shows the difference.
            if (isDefault)
                dumps.back().subs.back().defaults.insert({code, sel});
        } else if (word == "kept") {
            std::string line;
            // The list has no count and may be empty, so it is bounded by the end of its line.
            // Reading words straight from the main stream would swallow the following "end" and
            // the next block.
            std::getline(in, line);
            std::istringstream kl(line);
            std::string k;
            while (kl >> k)
                dumps.back().kept.push_back(k);
        }
    }
    return dumps;
}

// Brings a decoded subtable into the shape of Sub::map, so that one equality check covers missing,
// extra and wrong mappings alike.
std::map<std::pair<uint32_t, uint32_t>, uint32_t> mapping_of(const SfntCmapEditSubtable& s)
{
    std::map<std::pair<uint32_t, uint32_t>, uint32_t> m;
    for (uint32_t i = 0; i < s.codes.count; ++i) {
        const SfntCmapCodeEntry& e = s.codes.entries[i];
        // The first non-zero glyph wins if a code and selector pair occurs twice. Zero entries are
        // dropped before the duplicate test, so a zero does not hide a later real mapping.
        if (e.glyph != 0 && !m.count({e.code, e.selector}))
            m[{e.code, e.selector}] = e.glyph;
    }
    return m;
}

// Must match the '%d,%d,%d' of the 'kept' line in kDump, since the strings are compared as they
// are: key(3, 1, 4) gives "3,1,4".
std::string key(int p, int e, int f)
{
    return std::to_string(p) + "," + std::to_string(e) + "," + std::to_string(f);
}

// Checks one font: decoding, re-encoding, ots-sanitize and FreeType.
class CmapOracle : public ::testing::Test {
protected:
    // One scratch directory serves the whole suite. File names come only from a font's index, so
    // each test overwrites the f0 files of the one before.
    static std::string dir;
    static void SetUpTestSuite() { dir = scratch_dir("cmap_oracle"); }
    static void TearDownTestSuite() { remove_dir(dir); }

    // Works in two passes. The first decodes and re-encodes each font, writes the files and
    // collects arguments; one Python run then reads them all, and the second pass compares the
    // results. A failed ASSERT leaves this function at once, so later fonts go unchecked, while a
    // failed EXPECT lets the comparison go on.
    void check_fonts(const std::vector<std::string>& fonts)
    {
        struct Job {
            std::string font, raw, rebuilt, sanitised;
            // Copying a Job copies only this pointer. The decoded form is needed until the second
            // pass has compared it, and is freed once, through the copy held in jobs.
            SfntCmapEdit* edit = nullptr;
        };
        std::vector<Job> jobs;
        std::string args;
        for (size_t i = 0; i < fonts.size(); ++i) {
            Job j;
            j.font = fonts[i];
            FontTables tables;
            ASSERT_TRUE(read_font(j.font, &tables)) << j.font;
            // Points into tables, so assigning the new bytes through it below changes what
            // write_font() puts into the rebuilt font.
            std::vector<uint8_t>* cmap = tables.find("cmap");
            ASSERT_NE(cmap, nullptr) << j.font;
            ASSERT_EQ(SfntExtIntCmapEdit(cmap->data(), &j.edit, static_cast<uint32_t>(cmap->size())), 0)
                << j.font;
            uint8_t* data = nullptr;
            uint32_t length = 0;
            ASSERT_EQ(SfntIntExtCmapEdit(j.edit, &data, &length), 0) << j.font;
            // The encoder hands over a malloc'ed buffer that the caller must free; the vector
            // keeps its own copy.
            std::vector<uint8_t> ours(data, data + length);
            std::free(data);
            const std::string stem = dir + "/f" + std::to_string(i);
            j.raw = stem + ".cmap";
            j.rebuilt = stem + ".ttf";
            j.sanitised = stem + "_ots.ttf";
            ASSERT_TRUE(write_file(j.raw, ours));
            *cmap = ours;
            ASSERT_TRUE(write_font(j.rebuilt, tables));
            int rc = 0;
            std::string log = run("ots-sanitize '" + j.rebuilt + "' '" + j.sanitised + "' 2>&1", &rc);
            EXPECT_EQ(rc, 0) << j.font << ": " << log;
            // Two groups per font: the original alone, then the same font with our cmap bytes and
            // the sanitised result. The later indexing relies on this order.
            args += " '" + j.font + "' - -  '" + j.font + "' '" + j.raw + "' '" + j.sanitised + "'";
            jobs.push_back(j);
        }
        const std::string script = dir + "/dump.py";
        ASSERT_TRUE(write_file(script, std::vector<uint8_t>(kDump, kDump + std::strlen(kDump))));
        int rc = 0;
        // The error stream is not merged here, unlike in the other script and sanitizer runs,
        // because this output is parsed and stray text could be taken for keywords.
        const std::string out = run(std::string(TOV_PYTHON3) + " " + script + args, &rc);
        ASSERT_EQ(rc, 0) << out;
        const std::vector<Dump> dumps = parse(out);
        // Guards the indexing below: font i has its original at 2 * i and its re-encoded dump at 2
        // * i + 1, so font 3 uses dumps 6 and 7.
        ASSERT_EQ(dumps.size(), 2 * jobs.size());

        FT_Library ft = nullptr;
        ASSERT_EQ(FT_Init_FreeType(&ft), 0);
        for (size_t i = 0; i < jobs.size(); ++i) {
            const Job& j = jobs[i];
            const Dump& original = dumps[2 * i];
            const Dump& again = dumps[2 * i + 1];
            // Subtables are paired by position, so both counts must agree before k can index all
            // three lists.
            ASSERT_EQ(original.subs.size(), j.edit->numTables) << j.font;
            ASSERT_EQ(again.subs.size(), original.subs.size()) << j.font;
            std::set<std::string> expectKept;
            // The subtables the sanitizer is expected to keep, where the original has them. Others
            // must be gone from its output: the small font's "1,1,2" is not listed, so finding it
            // among the kept ones fails the test.
            const std::set<std::string> otsKeeps = {"0,3,4", "3,1,4", "3,10,12", "0,5,14", "1,0,0"};
            for (size_t k = 0; k < original.subs.size(); ++k) {
                const Sub& o = original.subs[k];
                const SfntCmapEditSubtable& s = j.edit->subtables[k];
                ASSERT_EQ(o.platform, s.platformID);
                ASSERT_EQ(o.encoding, s.encodingID);
                ASSERT_EQ(o.format, s.format);
                EXPECT_EQ(mapping_of(s), o.map) << j.font << " subtable " << key(o.platform, o.encoding, o.format);
                EXPECT_EQ(again.subs[k].map, o.map) << j.font << " re-encoded " << key(o.platform, o.encoding, o.format);
                EXPECT_EQ(again.subs[k].format, o.format);
                // Default sequences are written as defaults again.
                EXPECT_EQ(again.subs[k].defaults, o.defaults) << j.font;
                if (otsKeeps.count(key(o.platform, o.encoding, o.format)))
                    expectKept.insert(key(o.platform, o.encoding, o.format));
            }
            EXPECT_EQ(std::set<std::string>(again.kept.begin(), again.kept.end()), expectKept) << j.font;

            // FreeType on the font with our cmap.
            FT_Face face = nullptr;
            ASSERT_EQ(FT_New_Face(ft, j.rebuilt.c_str(), 0, &face), 0) << j.font;
            for (const Sub& o : original.subs) {
                if (o.format == 14) {
                    // Variant lookup needs a Unicode charmap to be active, and an earlier turn of
                    // this loop may have selected another one.
                    ASSERT_EQ(FT_Select_Charmap(face, FT_ENCODING_UNICODE), 0);
                    for (const auto& m : o.map)
                        EXPECT_EQ(FT_Face_GetCharVariantIndex(face, m.first.first, m.first.second), m.second)
                            << j.font << " U+" << std::hex << m.first.first << " " << m.first.second;
                    continue;
                }
                // Platform and encoding alone could match a subtable of another format, so the
                // format is compared too. If several charmaps match, the last one is used.
                int found = -1;
                for (int c = 0; c < face->num_charmaps; ++c)
                    if (face->charmaps[c]->platform_id == o.platform &&
                        face->charmaps[c]->encoding_id == o.encoding &&
                        FT_Get_CMap_Format(face->charmaps[c]) == o.format)
                        found = c;
                ASSERT_GE(found, 0) << j.font << " has no charmap " << key(o.platform, o.encoding, o.format);
                ASSERT_EQ(FT_Set_Charmap(face, face->charmaps[found]), 0);
                // Counts every mismatch but prints only the first four, so a broken subtable does
                // not flood the log; the check after the loop reports the total.
                size_t wrong = 0;
                for (const auto& m : o.map)
                    if (FT_Get_Char_Index(face, m.first.first) != m.second && ++wrong < 5)
                        ADD_FAILURE() << j.font << " " << key(o.platform, o.encoding, o.format) << " code "
                                      << m.first.first << ": FreeType "
                                      << FT_Get_Char_Index(face, m.first.first) << ", original " << m.second;
                EXPECT_EQ(wrong, 0u);
            }
            FT_Done_Face(face);
        }
        FT_Done_FreeType(ft);
        // Taken by reference because the free function needs the address of the stored pointer.
        for (Job& j : jobs)
            SfntFreeCmapEdit(&j.edit);
    }
};

std::string CmapOracle::dir;

// Looks only for ots-sanitize. A Python without fontTools does not skip the tests: its script
// exits with an error, which fails them.
bool have_tools()
{
    int rc = 0;
    run("command -v ots-sanitize >/dev/null 2>&1", &rc);
    return rc == 0;
}

}  // namespace

TEST_F(CmapOracle, DejaVuFonts)
{
    if (!have_tools())
        GTEST_SKIP() << "ots-sanitize is not installed";
    std::vector<std::string> fonts;
    for (const char* name : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSansMono.ttf",
                             "DejaVuSansMono-Bold.ttf", "DejaVuSerif.ttf", "DejaVuSerif-Bold.ttf"}) {
        const std::string path = std::string("/usr/share/fonts/truetype/dejavu/") + name;
        // Fonts that cannot be opened are left out, so a partial installation is still tested with
        // what it has.
        if (std::ifstream(path).good())
            fonts.push_back(path);
    }
    if (fonts.empty())
        GTEST_SKIP() << "DejaVu is not installed";
    check_fonts(fonts);
}

TEST_F(CmapOracle, SmallFontWithFormats0And2And14)
{
    if (!have_tools())
        GTEST_SKIP() << "ots-sanitize is not installed";
    const std::string script = dir + "/build_small.py";
    const std::string font = dir + "/small.ttf";
    ASSERT_TRUE(write_file(script, std::vector<uint8_t>(kBuildSmall, kBuildSmall + std::strlen(kBuildSmall))));
    int rc = 0;
    // The error stream is merged so that a Python traceback shows up in the failure message.
    const std::string out = run(std::string(TOV_PYTHON3) + " " + script + " " + font + " 2>&1", &rc);
    ASSERT_EQ(rc, 0) << out;
    check_fonts({font});
}
