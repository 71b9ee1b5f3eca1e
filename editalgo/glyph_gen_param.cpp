/*
 * Fills a glyph generation record with defaults, scales its lengths to another em size, and picks
 * from it the contour strengths for one glyph category. The record has to be initialised before it
 * is scaled. Scaling works in place on whatever the record holds, so a second call compounds the
 * first. The category lookup copies the lengths as they then stand, so it belongs after scaling.
 */
#include "editalgo/glyph_gen_param.h"

#include "editalgo/cn_param.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

void initGlyphGenParameter(GlyphGenParameter& p)
{
    // Clears kinds and layout too, so no glyph kind is selected until the caller sets bits.
    std::memset(&p, 0, sizeof p);
    p.accentShift1 = 2000;
    p.accentShift2 = 4000;
    p.accentShiftBelow = -11250;
    p.denominatorShiftY = 0;
    p.inferiorShiftY = -1500;
    p.superiorShiftY = 5100;
    p.numeratorShiftY = 3600;
    p.smallCapsAccentShiftY = 1500;
    p.denominatorFactorX = 0.63f;
    p.denominatorFactorY = 0.59f;
    p.denominatorContourX = 80;
    p.denominatorContourY = 50;
    p.inferiorFactorX = 0.5f;
    p.inferiorFactorY = 0.45f;
    p.inferiorContourX = 100;
    p.inferiorContourY = 90;
    p.smallCapsFactorX = 0.81f;
    p.smallCapsFactorY = 0.78f;
    p.smallCapsContourX = 160;
    p.smallCapsContourY = 100;
    p.romanTotalWidth = 15000;
    p.fractionsTotalWidth = 12000;
}

namespace {

// std::round rounds half away from zero.
int32_t scaled(int32_t v, double f)
{
    // With a factor of 1000/15000, 4000 gives 266.67 and so 267. The limits are tested before the
    // cast because converting an out-of-range double to int32_t is undefined.
    const double r = std::round(v * f);
    if (r >= 2147483647.0)
        return INT32_MAX;
    if (r <= -2147483648.0)
        return INT32_MIN;
    return static_cast<int32_t>(r);
}

// Contours stay float but take whole values: 50 at 1000/15000 becomes 3.
float scaled(float v, double f) { return static_cast<float>(std::round(v * f)); }

} // namespace

void scaleGlyphGenParameter(GlyphGenParameter& p, double factor)
{
    for (int32_t* v : {&p.accentShift1, &p.accentShift2, &p.accentShiftBelow, &p.denominatorShiftY,
                       &p.inferiorShiftY, &p.superiorShiftY, &p.numeratorShiftY,
                       &p.smallCapsAccentShiftY})
        *v = scaled(*v, factor);
    for (float* v : {&p.denominatorContourX, &p.denominatorContourY, &p.inferiorContourX,
                     &p.inferiorContourY, &p.smallCapsContourX, &p.smallCapsContourY})
        *v = scaled(*v, factor);
    p.romanTotalWidth = std::round(p.romanTotalWidth * factor);
    p.fractionsTotalWidth = std::round(p.fractionsTotalWidth * factor);
}

bool setCnParamForCategory(CN_PARAM& cn, const GlyphGenParameter& p, int category)
{
    float x, y;
    switch (category) {
    case 4:
        x = p.inferiorContourX;
        y = p.inferiorContourY;
        break;
    case 7:
        x = p.smallCapsContourX;
        y = p.smallCapsContourY;
        break;
    case 12:
        x = p.denominatorContourX;
        y = p.denominatorContourY;
        break;
    default:
        return false;
    }
    cn.contour1x = x;
    cn.contour1y = y;
    cn.factor_x = 1;
    cn.factor_y = 1;
    cn.with_original = 0;
    // Contours that scaling has rounded to 0 in both directions give false, although cn has been
    // filled in.
    return x != 0 || y != 0;
}
