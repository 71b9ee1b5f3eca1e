// The core headers come before Qt's: Qt defines "slots" as a macro.
#include "editalgo/editalgo.h"

#include "gui/glyph/character/qzaqglyphgenroutines.h"

#include <memory>
#include <vector>

#include "gui/fontfiles/qzaqbatchmetrics.h"
#include "gui/fontfiles/qzaqfffont.h"
#include "gui/glyph/character/qzaqffcharacter.h"
#include "gui/glyph/qzaqoutline.h"

// The result must be checked: on false the record keeps whatever mode and width an earlier
// category left in it.
bool setBatchMetricsForCategory(BatchMetricsParameter &metrics, const GlyphGenParameter &param,
                                int category)
{
    if (category == 2 && (param.layout & kGenFractionsMonospaced)) {
        metrics.mode = 4;
        metrics.twid = param.fractionsTotalWidth;
        return true;
    }
    if (category == 6 && (param.layout & kGenRomanMonospaced)) {
        metrics.mode = 4;
        metrics.twid = param.romanTotalWidth;
        return true;
    }
    return false;
}

bool categoryTransform(QTransform &out, int &mode, const QZAQffCharacter *character,
                       const GlyphGenParameter &param, int category)
{
    // A category without a shift of its own keeps 0 here, so small capitals go through the same
    // translation below and it moves nothing.
    double fx = 1, fy = 1, shift = 0;
    switch (category) {
    case 4:
        fx = param.inferiorFactorX;
        fy = param.inferiorFactorY;
        shift = param.inferiorShiftY;
        break;
    case 7:
        fx = param.smallCapsFactorX;
        fy = param.smallCapsFactorY;
        break;
    case 12:
        fx = param.denominatorFactorX;
        fy = param.denominatorFactorY;
        shift = param.denominatorShiftY;
        break;
    default:
        return false;
    }
    if (!character)
        return false;
    bool ok = false;
    // The scale is wrapped in the character's mapping, so its fixed point is the device origin and
    // not glyph x 0. With scale and resolution 1, x offset 100 and fx 0.5, glyph x becomes 0.5 *
    // (x + 100) - 100, that is 0.5x - 50.
    const QTransform scaled =
        character->mapping().deviceTransform(QTransform::fromScale(fx, fy), &ok);
    if (!ok)
        return false;
    // The right-hand factor is applied last, so the shift is in unscaled glyph units. With no y
    // offset or origin, factor 0.6 and shift 100, y 500 goes to 300 and then to 400; the reverse
    // order would give 360.
    out = scaled * QTransform::fromTranslate(0, shift);
    mode = 32;
    return true;
}

int glyphStatusFlags(QZAQffFont *font, int fontIndex, const ZAQGid &id, bool checkContent,
                     const std::set<ZAQGid> *selection)
{
    if (!font)
        return 0;
    const int index = font->glyphIndex(id, fontIndex);
    if (index == -1)
        return 0;
    if (selection && !selection->count(id))
        return 0x1;
    if (!checkContent)
        return 0x7;
    // The outline belongs to the caller, so the smart pointer frees it on both returns.
    std::unique_ptr<QZAQOutline> outline(font->glyphOutline(fontIndex, index, 0, 0, 1.0, 1.0, 0));
    // An outline that fails to load counts as content; only one that loads with no points, such as
    // a space, loses bit 0x4.
    if (!outline || outline->pointCount() > 0)
        return 0x7;
    return 0x3;
}

double letterTop(QZAQffFont *font, int fontIndex, const ZAQCodeGidList &codes,
                 const UclCode &code, bool *ok)
{
    // Clearing ok first lets each early return below report failure without setting it again.
    if (ok)
        *ok = false;
    if (!font)
        return 0;
    const int entry = codes.searchCode(code);
    if (entry < 0)
        return 0;
    const int index = font->glyphIndex(codes.glyphAt(entry), fontIndex);
    if (index == -1)
        return 0;
    double lsb = 0, rsb = 0, tsb = 0, bsb = 0, xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    const bool got =
        font->glyphMetrics(fontIndex, index, 0, &lsb, &rsb, &tsb, &bsb, &xMin, &yMin, &xMax, &yMax);
    if (ok)
        *ok = got;
    return got ? yMax : 0;
}

ZAQCodeGidList &buildGlyphCodeList(ZAQCodeGidList &result, const std::set<ZAQGid> &glyphs,
                                   const ZAQCodeGidList &source)
{
    // A copy of the source sorted by glyph without duplicates; it carries
    // the source's own names, so the codes taken from it stay valid in it.
    result.assign(source);
    result.sort(3);
    // The rows are gathered in full before the list is edited, because the codes are read from the
    // same entries that are rewritten later.
    std::vector<UCLEntry> rows;
    rows.reserve(glyphs.size());
    uint32_t glyphType = UCLNoType;
    bool firstGlyph = true;
    for (const ZAQGid &glyph : glyphs) {
        UCLEntry row;
        row.glyph = *glyph.value();
        // The default code stands for "none" and remains when the search finds nothing.
        row.code = *UclCode().value();
        int i = result.searchGlyph(glyph, 0);
        // The search may land anywhere in a run of equal glyphs; stepping back reaches its first
        // entry. A hit at 6 in a run from 4 to 6 ends at 4.
        while (i > 0 && result.glyphAt(i - 1) == glyph)
            --i;
        if (i >= 0)
            row.code = *uclCodeAt(result.ucl(), static_cast<uint32_t>(i));
        rows.push_back(row);
        // Tracks the kind shared by all glyphs. Once two kinds differ it becomes UCLNoType and
        // stays so, and the list then gets no fixed glyph type.
        if (firstGlyph)
            glyphType = glyph.kind();
        else if (glyphType != glyph.kind())
            glyphType = UCLNoType;
        firstGlyph = false;
    }
    UCL *ucl = result.beginEdit();
    // On failure the list is emptied, and the edit still has to be closed before returning.
    if (uclResizeRewind(ucl, static_cast<uint32_t>(rows.size())) != UCL_OK) {
        uclClear(ucl);
        result.endEdit();
        return result;
    }
    for (const UCLEntry &row : rows) {
        UCLEntry *entry = uclNext(ucl);
        if (!entry)
            break;
        uclEntrySetCode(entry, &row.code);
        uclEntrySetGlyph(entry, &row.glyph);
    }
    // Ends the list after the last entry written, so none of the longer source copy remains behind
    // it.
    uclTruncate(ucl);
    if (glyphType == UCLNumType || glyphType == UCLNamType)
        uclSetGlyphType(ucl, glyphType, glyphType == UCLNumType ? 4 : kUclNameSize);
    uclSetFlags(ucl, UCL_VALID, 1);
    result.endEdit();
    return result;
}
