// The glyph generator's parameter record: which kinds of glyphs it builds
// and how it places, scales and shifts their components.
#pragma once

#include <cstdint>

struct CN_PARAM;

// Bits of GlyphGenParameter::kinds.
enum GlyphGenKind : uint32_t {
    kGenLatin = 0x1,
    kGenCyrillic = 0x2,
    kGenGreek = 0x4,
    kGenVietnamese = 0x8,
    kGenLigatures = 0x10,
    kGenRomanNumerals = 0x20,
    kGenInferiors = 0x40,
    kGenSuperiors = 0x80,
    kGenNumerators = 0x100,
    kGenDenominators = 0x200,
    kGenFractions = 0x400,
    kGenSmallCaps = 0x800,
    kGenAccentedSmallCaps = 0x1000,
};

// Bits of GlyphGenParameter::layout.
enum GlyphGenLayout : uint32_t {
    kGenFractionsMonospaced = 0x1,
    kGenRomanMonospaced = 0x2,
};

// The lengths are for a font of 15000 units per em
// (scaleGlyphGenParameter brings them to the font's em).
struct GlyphGenParameter {
    uint32_t kinds;
    uint32_t layout;
    int32_t accentShift1;        // upper case, first level
    int32_t accentShift2;        // upper case, second level
    int32_t accentShiftBelow;    // upper case, below
    int32_t denominatorShiftY;
    int32_t inferiorShiftY;
    int32_t superiorShiftY;
    int32_t numeratorShiftY;
    int32_t smallCapsAccentShiftY;
    float denominatorFactorX, denominatorFactorY;
    float denominatorContourX, denominatorContourY;
    float inferiorFactorX, inferiorFactorY;
    float inferiorContourX, inferiorContourY;
    float smallCapsFactorX, smallCapsFactorY;
    float smallCapsContourX, smallCapsContourY;
    double romanTotalWidth;
    double fractionsTotalWidth;
};

// Zeroes the record and sets the defaults.
void initGlyphGenParameter(GlyphGenParameter& p);
// Multiplies the eight shifts, the six contour values and the two total
// widths by factor, rounding half away from zero; the factors stay.
void scaleGlyphGenParameter(GlyphGenParameter& p, double factor);

// The contouring of a generated glyph's components: for inferiors (4), small
// caps (7) and denominators (12) contour 1 takes that kind's contour x and
// y, both factors become 1 and with_original 0; true when the contour x or y
// is not 0. Other categories leave the record alone and give false.
bool setCnParamForCategory(CN_PARAM& cn, const GlyphGenParameter& p, int category);
