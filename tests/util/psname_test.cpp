// PostScript font and file names: cleaning, abbreviation, family prefixes,
// the length checks and names from style bits, in both naming modes.
#include "util/util.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The naming mode and preset stem live in one shared context. The guard resets it on entry and
// exit, so no setting leaks into the next test. The reset comes before the assignments, which it
// could otherwise undo.
struct Mode {
    explicit Mode(int16_t m, const char* preset = "")
    {
        psname_reset();
        psname_set_mode(m);
        psname_context().presetStem = preset;
    }
    ~Mode() { psname_reset(); }
};

} // namespace

// Cleaning drops blanks and parentheses, raises the first letter and puts "F" before a leading
// digit. An abbreviation starts a new part at each capital and keeps five characters of the first
// part and three of later ones: "Helvetica-BoldOblique" gives "Helve", "Bol" and "Obl". The
// leading "ITC-" is skipped.
TEST(PsName, CleanAbbreviateAndPrefix)
{
    const struct {
        const char* in;
        const char* clean;
        const char* abbreviation;
    } cases[] = {
        {"times new roman", "Timesnewroman", "times"},
        {"3D Font", "F3DFont", "3D Fon"},
        {"Foo(Bar)", "FooBar", "Foo(Bar"},
        {"Helvetica-BoldOblique", "Helvetica-BoldOblique", "HelveBolObl"},
        {"ITC-Garamond", "ITC-Garamond", "Garam"},
        {"TimesNewRoman", "TimesNewRoman", "TimesNewRom"},
        {"Foo-bar", "Foo-bar", "Foo"},
        {"A", "A", "A"},
        {"Regular", "Regular", "Regul"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(psname_clean(c.in), c.clean);
        EXPECT_EQ(psname_abbreviate(c.in), c.abbreviation);
    }
    EXPECT_EQ(psname_clean(std::string(300, 'x').c_str()).size(), 255u);
    // The prefix ends before the next capitalised word, but a run of capitals at the start, as in
    // "ABCFoo", does not end it.
    EXPECT_EQ(psname_family_prefix("HelveticaNeueBold", nullptr), "Helvetica");
    EXPECT_EQ(psname_family_prefix("ABCFoo bar", "ignored"), "ABCFoobar");
    {
        // In mode 1 the second argument, when given, replaces the name: "SabonRe1" yields "Sabon".
        Mode m(1);
        EXPECT_EQ(psname_family_prefix("Garamond-Bold", nullptr), "Garamond");
        EXPECT_EQ(psname_family_prefix("Family", "SabonRe1"), "Sabon");
        EXPECT_EQ(psname_family_prefix("Ro1", nullptr), "Ro1");
    }
}

TEST(PsName, FileNamesAndChecks)
{
    EXPECT_EQ(psname_psf_file("Helvetica-Bold", ""), "HelveBol.psf");
    EXPECT_EQ(psname_psf_file("Helvetica-Bold", "Helvetica"), "HelveBol");
    EXPECT_EQ(psname_afm_file("Helvetica-Bold"), "HelveBol.afm");
    // The second argument has no effect here; in mode 1 without a preset stem it supplies the file
    // name.
    EXPECT_EQ(psname_scr_file("times roman", "Other"), "Times.scr");
    EXPECT_EQ(psname_chars_ok(""), 0);
    EXPECT_EQ(psname_chars_ok("a\xED"), 0);
    EXPECT_EQ(psname_valid("ITC-", ""), 0);
    EXPECT_EQ(psname_valid("Times Roman", ""), 0);
    EXPECT_EQ(psname_valid("Helvetica-Bold", "Helvetica"), 1);
    EXPECT_EQ(psname_valid("Helvetica-Bold", "Times"), 0);
    EXPECT_EQ(psname_valid("ABCDEFGHIJKLMNOPQRSTUVWXYZABC", ""), 0);  // stem too long
    EXPECT_EQ(psname_family_ok(""), 0);
    EXPECT_EQ(psname_family_ok("a:b"), 0);
    EXPECT_EQ(psname_family_ok("Helvetica"), 1);

    std::string name;
    EXPECT_EQ(psname_fit("My Font", &name), 1);
    EXPECT_EQ(name, "My");
    EXPECT_EQ(psname_fit("(x", &name), 1);
    EXPECT_EQ(name, "F");
    // These 34 letters are cut to 27, the alphabet plus one "A". The 29 letters refused above were
    // too long.
    EXPECT_EQ(psname_fit("ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGH", &name), 1);
    EXPECT_EQ(name, "ABCDEFGHIJKLMNOPQRSTUVWXYZA");

    // Declared after the other checks because it holds until the end of the test. A preset stem
    // takes precedence over both the font name and the second argument.
    Mode m(1, "stem");
    EXPECT_EQ(psname_psf_file("Helvetica-Bold", ""), "stem.psf");
    EXPECT_EQ(psname_scr_file("times", "Other"), "stem.scr");
    psname_context().presetStem.clear();
    EXPECT_EQ(psname_scr_file("times", "Other"), "Other.scr");
    EXPECT_EQ(psname_family_ok("ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGH"), 1);  // no length rule
}

TEST(PsName, NamesFromStyleBitsAndExtensions)
{
    std::string name;
    EXPECT_EQ(psname_from_style("Times", 0x03, &name), 1);
    EXPECT_EQ(name, "TimesBoldItalic");
    EXPECT_EQ(psname_from_style("Times", 0, &name), 1);
    EXPECT_EQ(name, "TimesNormal");
    // All seven low bits are set, and their words follow in bit order, lowest first.
    EXPECT_EQ(psname_from_style("times", 0x7F, &name), 1);
    EXPECT_EQ(name, "TimesBoldItalicUnderlineOutlineShadowCondensExtend");
    EXPECT_EQ(psname_from_style(std::string(300, 'x').c_str(), 0x01, &name), 1);
    EXPECT_EQ(name.size(), 255u);  // no room left for "Bold"
    {
        Mode m(1);
        EXPECT_EQ(psname_from_style("Garamond-Bold", 0x01, &name), 1);
        // Mode 1 returns the family prefix without any style word.
        EXPECT_EQ(name, "Garamond");
    }

    EXPECT_EQ(psname_ext_sc("font.ib", 12), "font.SC12");
    EXPECT_EQ(psname_ext_afm("noext"), "noext.AFM");
    // The extension is cut at the first dot, not the last.
    EXPECT_EQ(psname_ext_s1("a.b.c"), "a.S1");
    EXPECT_EQ(psname_add_jp_suffix("Mincho"), "Mincho \x8A\xDB\x8A\xBF");
}
