// PostScript font and file names: cleaning a font name into a PostScript
// name, the 5-3-3 abbreviation of a name to a file-name stem, the family
// prefix, the checks that a name and the file names made from it stay
// within 31 characters, and names composed from style bits.
//
// Names hold at most 255 characters (longer results are cut there); file
// names must stay below 32 characters. The naming mode (0 by default) and the
// preset file-name stem are program-wide: mode 1 uses the preset stem, when
// one is set, and other family rules.
#pragma once

#include <cstdint>
#include <string>

constexpr size_t kPsNameMax = 255;
constexpr size_t kPsFileNameLimit = 32;  // file names have fewer characters

// The naming state, one per program, and its reset (for tests).
struct PsNameContext {
    int16_t mode = 0;
    std::string presetStem;
};
PsNameContext& psname_context();
void psname_reset();

void psname_set_mode(int16_t mode);
int16_t psname_mode();

// 1 when name is not empty and holds none of the characters a PostScript
// name may not hold (blank . ( ) % [ ] { } < > / ; , : ` ' ~ ^ \ " 0xBC 0xED).
int psname_chars_ok(const char* name);
// An upper-case first letter (a lower-case one raised, anything else gets
// an "F" in front), the invalid characters dropped.
std::string psname_clean(const char* name);
// The first five characters of the first word and three of every further
// word (words start at an upper-case letter or a hyphen; hyphen words and a
// leading "ITC-" give nothing): Helvetica-BoldOblique gives HelveBolObl.
std::string psname_abbreviate(const char* name);
std::string psname_family_prefix(const char* family, const char* name);
// The stem and ".psf" (no extension with a non-empty family), ".afm", ".scr".
std::string psname_psf_file(const char* name, const char* family);
std::string psname_afm_file(const char* name);
std::string psname_scr_file(const char* name, const char* second);
int psname_family_ok(const char* family);
int psname_valid(const char* name, const char* family);
// The leading valid part of text shortened until it is a usable family
// name; returns the last check.
int psname_fit(const char* text, std::string* name);
// The cleaned base name with the suffixes of the style bits (0x01 Bold,
// 0x02 Italic, 0x04 Underline, 0x08 Outline, 0x10 Shadow, 0x20 Condens, 0x40
// Extend; none: Normal), shortened until valid; returns the last check.
int psname_from_style(const char* base, int bits, std::string* name);
// The file name cut at its first dot with ".S1", ".AFM" or ".SC" and number.
std::string psname_ext_s1(const char* file);
std::string psname_ext_afm(const char* file);
std::string psname_ext_sc(const char* file, int16_t number);
// The name, a blank and the two Shift-JIS characters 0x8ADB and 0x8ABF.
std::string psname_add_jp_suffix(const char* name);
