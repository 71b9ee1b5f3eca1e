// Glyph names and numbers of the repository's entries, the comparisons of the
// two keys (character number, glyph name), the order test and the sort.
#include "truetype/ugl/ugl_internal.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace ugl_detail;

void uglSetCurrentSids(StrSidTable* table)
{
    context().currentSids = table;
}

const char* uglGlyphSrcName(const UGLGlyph* g)
{
    if (!g)
        return nullptr;
    if (g->name)
        return g->name;
    if (g->srcIndex >= 0 && uglGlyphKind(g) == UGL_KIND_UFS) {
        StrSidTable* t = context().currentSids;
        if (!t)
            return nullptr;
        const char* s = StrSidString(t, static_cast<uint32_t>(g->srcIndex));
        // An unknown SID names nothing.
        return StrSidFind(t, s) == static_cast<uint32_t>(g->srcIndex) ? s : nullptr;
    }
    // UFO glyph names come with the UFO reader.
    return nullptr;
}

const char* uglIndexName(UGL* pugl, int32_t index)
{
    UGLGlyph* g = glyph_at(pugl, index);
    if (!g)
        return nullptr;
    uglSetCurrentSids(pugl->sids);
    return uglGlyphSrcName(g);
}

int uglIndexSetName(UGL* pugl, int32_t index, const char* name)
{
    UGLGlyph* g = glyph_at(pugl, index);
    if (!g || !name || !*name)
        return 0;
    uglSetCurrentSids(pugl->sids);
    const char* current = uglGlyphSrcName(g);
    if (current && std::strcmp(current, name) == 0)
        return 0;
    // A copy first, so that a failure leaves the glyph as it was.
    char* copy = strdup(name);
    if (!copy)
        return 1;
    std::free(g->name);
    g->name = nullptr;
    const char* fromSource = uglGlyphSrcName(g);
    if (fromSource && std::strcmp(fromSource, name) == 0)
        std::free(copy);
    else
        g->name = copy;
    uglUpdateState(pugl);
    return 0;
}

int uglAddNamesToSids(UGL* pugl, StrSidTable* table)
{
    if (!table)
        return 1;
    if (!pugl)
        return 0;
    uglSetCurrentSids(pugl->sids);
    for (uint32_t i = 0; i < pugl->glyphCount; ++i) {
        const char* name = uglGlyphSrcName(&pugl->glyphs[i]);
        if (name && StrSidAdd(table, name) == kStrSidNone)
            return 2;
    }
    StrSidSort(table);
    return 0;
}

void uglNumberGlyphs(UGL* pugl)
{
    if (!pugl)
        return;
    for (uint32_t i = 0; i < pugl->glyphCount; ++i)
        pugl->glyphs[i].number = i == 0 ? static_cast<int32_t>(pugl->glyphCount) : static_cast<int32_t>(i);
    uglUpdateState(pugl);
}

void uglClearNumbers(UGL* pugl)
{
    if (!pugl)
        return;
    for (uint32_t i = 0; i < pugl->glyphCount; ++i)
        pugl->glyphs[i].number = -1;
    uglUpdateState(pugl);
}

int32_t uglNumberOfName(const char* name, int32_t def)
{
    // "ZAQ" and decimal digits, nothing else.
    if (!name || std::strncmp(name, "ZAQ", 3) != 0)
        return def;
    const char* p = name + 3;
    if (*p < '0' || *p > '9')
        return def;
    int64_t v = 0;
    for (; *p; ++p) {
        if (*p < '0' || *p > '9')
            return def;
        v = v * 10 + (*p - '0');
        if (v > 0x7fffffff)
            return def;
    }
    return v >= 1 ? static_cast<int32_t>(v) : def;
}

int32_t uglGlyphCharNum(const UGLGlyph* g)
{
    if (!g)
        return -1;
    const int32_t fromName = uglNumberOfName(uglGlyphSrcName(g), -1);
    if (fromName != -1)
        return fromName;
    if (!g->src)
        return -1;
    const uint32_t kind = g->src->kind;
    if (kind == UGL_KIND_RWS || kind == UGL_KIND_BLOCK) {
        if (g->rwb) {
            const int32_t n = valid_number(rws_char_number(g->rwb));
            if (n != -1)
                return n;
        }
        return valid_number(g->srcIndex);
    }
    return valid_number(g->number);
}

int32_t uglNameCompare(const UGLGlyph* a, const UGLGlyph* b)
{
    const char* na = uglGlyphSrcName(a);
    const char* nb = uglGlyphSrcName(b);
    if (na == nb)
        return 0;
    if (!na)
        return 1;
    if (!nb)
        return -1;
    const int c = std::strcmp(na, nb);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int32_t uglNumberCompare(const UGLGlyph* a, const UGLGlyph* b)
{
    const int32_t na = uglGlyphCharNum(a), nb = uglGlyphCharNum(b);
    if (na == -1 || nb == -1)
        return na == nb ? 0 : (na == -1 ? 1 : -1);
    return na < nb ? -1 : (na > nb ? 1 : 0);
}

int32_t uglNumberSortCompare(const UGLGlyph* a, const UGLGlyph* b)
{
    const int32_t c = uglNumberCompare(a, b);
    if (c != 0)
        return c;
    const bool ra = a && a->rwb, rb = b && b->rwb;
    if (ra != rb)
        return ra ? 1 : -1;
    if (ra)
        return 0;
    const uint32_t ka = uglGlyphKind(a), kb = uglGlyphKind(b);
    return ka < kb ? -1 : (ka > kb ? 1 : 0);
}

int32_t uglCheckOrder(UGL* pugl, UglCompare compare, int32_t* ordered, int32_t* unique)
{
    int32_t ord = 1, uni = 1;
    if (pugl && compare) {
        uglSetCurrentSids(pugl->sids);
        for (uint32_t i = 1; i < pugl->glyphCount && (ord || uni); ++i) {
            const int32_t c = compare(&pugl->glyphs[i - 1], &pugl->glyphs[i]);
            if (c > 0)
                ord = 0;
            if (c >= 0)
                uni = 0;
        }
    }
    if (ordered)
        *ordered = ord;
    if (unique)
        *unique = uni;
    return ord;
}

int uglSortBy(UGL* pugl, UglCompare compare, int32_t* flag)
{
    if (!pugl || !compare || pugl->glyphCount == 0)
        return 0;
    uglSetCurrentSids(pugl->sids);
    // A stable sort, so that among fully equal entries the one that came
    // last in the list is the one that survives duplicate removal.
    std::stable_sort(pugl->glyphs, pugl->glyphs + pugl->glyphCount,
                     [compare](const UGLGlyph& a, const UGLGlyph& b) { return compare(&a, &b) < 0; });
    if (!flag || *flag == 0) {
        if (flag) {
            int32_t unique = 0;
            uglCheckOrder(pugl, compare, nullptr, &unique);
            *flag = unique;
        }
        return 0;
    }
    // Runs of equal keys keep their last entry, the greatest in sort order.
    // The key of an entry is compared with the number compare or the name
    // compare that the sort order refines.
    UglCompare key = compare == uglNumberSortCompare ? uglNumberCompare : compare;
    // One pass: the survivors move down over the removed entries.
    uint32_t w = 0;
    for (uint32_t i = 0; i < pugl->glyphCount; ++i) {
        const bool last = i + 1 == pugl->glyphCount ||
                          key(&pugl->glyphs[i], &pugl->glyphs[i + 1]) != 0;
        if (!last) {
            uglGlyphsFree(pugl->glyphCount, pugl->glyphs, i, i);
            continue;
        }
        pugl->glyphs[w++] = pugl->glyphs[i];
    }
    return uglResizeGlyphs(pugl, w, -static_cast<int32_t>(pugl->glyphCount - w));
}
