/*
 * Walks a flat table of composite glyphs and turns it, and a second table of private glyph names,
 * into code lists. compositeEntrySkip serves scans that filter by kind, while forEachCompositeCode
 * visits the codes unfiltered and drives both passes of buildCompositeCodeList, one to count and
 * one to fill. Both list builders keep the same order: clear, begin the edit, reserve, fill,
 * truncate, set types and flags, end the edit, sort.
 */
#include "editalgo/composite_table.h"

#include <algorithm>

#include "editalgo/glyph_gen_param.h"
#include "fontstore/fontstore.h"
#include "util/util.h"

// The length is fixed in the header: surplus values do not compile, while missing ones would leave
// zeros at the end that read as entries.
const int32_t zaq_composite_info[kCompositeInfoLength] = {
#include "editalgo/composite_table.inc"
};

const PrivateGlyphName privateGlyphNames[kPrivateGlyphNameCount] = {
#include "editalgo/private_glyph_names.inc"
};

uint32_t compositeKindBits(int32_t category, int32_t subCategory)
{
    switch (category) {
    case 1:
        switch (subCategory) {
        case 0: return kGenLatin | kGenCyrillic | kGenGreek | kGenVietnamese;
        case 1: return kGenLatin;
        case 2: return kGenCyrillic;
        case 3: return kGenVietnamese;
        case 4: return kGenGreek;
        default: return 0;
        }
    case 2: return kGenFractions;
    case 3: return kGenLigatures;
    case 4: return kGenInferiors;
    case 6: return kGenRomanNumerals;
    case 7: return kGenSmallCaps;
    case 8: return kGenSuperiors;
    case 10: return kGenAccentedSmallCaps;
    case 11: return kGenNumerators;
    case 12: return kGenDenominators;
    default: return 0;
    }
}

int compositeEntrySkip(int position, int end, const GlyphGenParameter& p)
{
    // An entry's fixed part takes four integers, so a shorter rest is skipped whole and the scan
    // lands exactly on end.
    if (position + 3 >= end)
        return end - position;
    const int32_t* e = zaq_composite_info + position;
    // One common bit is enough, so a category 1 entry of sub-category 0 is enabled by any of its
    // four scripts.
    if (p.kinds & compositeKindBits(e[1], e[2]))
        return 0;
    // With two components the step is 2 * 2 + 4 = 8.
    return 2 * e[3] + 4;
}

int forEachCompositeCode(void* context, CompositeCodeFunc callback)
{
    int i = 0;
    while (i + 3 < kCompositeInfoLength) {
        const int32_t* e = zaq_composite_info + i;
        const int n = e[3];
        int rc = callback(context, e[0]);
        // The bound on i keeps both integers of a pair inside the table, even if n is too large.
        for (int k = 0; rc == 0 && k < n && i + 5 + 2 * k < kCompositeInfoLength; ++k)
            rc = callback(context, e[4 + 2 * k]);
        if (rc != 0)
            return rc;
        i += 4 + 2 * n;
        // A wrong n carries i past the end. The walk reports it and stops, yet still returns 0.
        if (i > kCompositeInfoLength) {
            core_message("*** invalid zaq_composite_info[] (i=%d > imax=%d) ***\n", i,
                         kCompositeInfoLength);
            break;
        }
    }
    return 0;
}

const char* privateGlyphName(int32_t code)
{
    const PrivateGlyphName* end = privateGlyphNames + kPrivateGlyphNameCount;
    // lower_bound finds the first row whose code is not below the one sought, so the equality test
    // is needed to reject codes that are absent. The rows must ascend by code.
    const PrivateGlyphName* it = std::lower_bound(
        privateGlyphNames, end, code,
        [](const PrivateGlyphName& row, int32_t c) { return row.code < c; });
    return it != end && it->code == code ? it->name : nullptr;
}

namespace {

int countCode(void* context, int)
{
    ++*static_cast<uint32_t*>(context);
    return 0;
}

int fillCode(void* context, int code)
{
    UCLEntry* entry = uclNext(static_cast<UCL*>(context));
    // The non-zero result ends the walk as soon as no entry is left.
    if (!entry)
        return 2;
    uclValueSetNumber(uclEntryCode(entry), static_cast<uint32_t>(code));
    uclGlyphValueSetNumber(uclEntryGlyph(entry), static_cast<uint32_t>(code));
    return 0;
}

} // namespace

void buildCompositeCodeList(ZAQCodeGidList& list)
{
    list.clear();
    uint32_t count = 0;
    // Repeated codes are counted too, so the reservation covers what the second pass writes before
    // sorting.
    forEachCompositeCode(&count, countCode);
    UCL* ucl = list.beginEdit();
    // A failed reservation leaves the list empty, and the edit is still closed.
    if (uclResizeRewind(ucl, count) != UCL_OK) {
        uclClear(ucl);
        list.endEdit();
        return;
    }
    forEachCompositeCode(ucl, fillCode);
    uclTruncate(ucl);
    uclSetCodeType(ucl, UCLNumType, 4);
    uclSetGlyphType(ucl, UCLNumType, 4);
    uclSetFlags(ucl, UCL_VALID | UCL_ENCODING, 1);
    list.endEdit();
    list.sort(1);
}

void buildSmallCapsCodeList(ZAQCodeGidList& list)
{
    list.clear();
    UCL* ucl = list.beginEdit();
    if (uclResizeRewind(ucl, kPrivateGlyphNameCount) != UCL_OK) {
        uclClear(ucl);
        list.endEdit();
        return;
    }
    // The opposite direction to privateGlyphName: here the name is the key and the private code
    // the value. The row count is known, so no counting pass is needed.
    for (const PrivateGlyphName& row : privateGlyphNames) {
        UCLEntry* entry = uclNext(ucl);
        if (!entry)
            break;
        uclValueSetName(uclEntryCode(entry), row.name);
        uclGlyphValueSetNumber(uclEntryGlyph(entry), static_cast<uint32_t>(row.code));
    }
    uclTruncate(ucl);
    uclSetCodeType(ucl, UCLNamType, kUclNameSize);
    uclSetGlyphType(ucl, UCLNumType, 4);
    uclSetFlags(ucl, UCL_VALID | UCL_ENCODING, 1);
    list.endEdit();
    list.sort(1);
}
