// Fuzz target of the cmap table: the checked decoder and the encoder of the
// reader's form (a decoded table encodes to bytes that decode to the same
// table, unless a subtable is shorter than its format allows), and the
// editing form: decoded, encoded, decoded again; from the
// second decoding on the form must reproduce itself exactly, entries and
// bytes. A mismatch stops the program.
#include "sfnt/sfnt.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

void require(bool ok)
{
    if (!ok)
        std::abort();
}

bool same_table(const SfntCmapTable* a, const SfntCmapTable* b)
{
    if (a->numTables != b->numTables)
        return false;
    for (uint32_t i = 0; i < a->numTables; ++i) {
        const SfntCmapSubtable& x = a->subtables[i];
        const SfntCmapSubtable& y = b->subtables[i];
        if (x.platformID != y.platformID || x.encodingID != y.encodingID || x.format != y.format ||
            x.length32 != y.length32 || x.bodySize != y.bodySize ||
            (x.bodySize && std::memcmp(x.body, y.body, x.bodySize) != 0))
            return false;
    }
    return true;
}

// The encoding of an editing form; null when it cannot be encoded.
uint8_t* encode(const SfntCmapEdit* e, uint32_t* length)
{
    uint8_t* data = nullptr;
    if (SfntIntExtCmapEdit(e, &data, length) != 0)
        return nullptr;
    return data;
}

bool same_entries(const SfntCmapEdit* a, const SfntCmapEdit* b)
{
    if (a->numTables != b->numTables)
        return false;
    for (uint32_t i = 0; i < a->numTables; ++i) {
        const SfntCmapEditSubtable& x = a->subtables[i];
        const SfntCmapEditSubtable& y = b->subtables[i];
        if (x.format != y.format || x.platformID != y.platformID || x.encodingID != y.encodingID)
            return false;
        SfntCmapCodeList cx{}, cy{};
        require(SfntCmapCopyList(&cx, &x.codes) == 0 && SfntCmapCopyList(&cy, &y.codes) == 0);
        SfntCmapNormalizeList(cx.entries, &cx.count, 0xFFFFFFFFu, x.format);
        SfntCmapNormalizeList(cy.entries, &cy.count, 0xFFFFFFFFu, y.format);
        bool same = cx.count == cy.count;
        for (uint32_t k = 0; same && k < cx.count; ++k)
            same = cx.entries[k].code == cy.entries[k].code &&
                   cx.entries[k].selector == cy.entries[k].selector && cx.entries[k].glyph == cy.entries[k].glyph;
        ttcmapUvsFreeCodeGidList(&cx);
        ttcmapUvsFreeCodeGidList(&cy);
        if (!same)
            return false;
    }
    return true;
}

void reader_form(const uint8_t* data, uint32_t size)
{
    SfntCmapTable* t = nullptr;
    if (SfntExtIntCmapChecked(data, &t, size) != 0)
        return;
    uint8_t* out = nullptr;
    uint32_t length = 0;
    // A subtable shorter than its format's least length passes when its room
    // is longer; written back to back it no longer does.
    bool short_one = false;
    for (uint32_t i = 0; i < t->numTables; ++i)
        short_one |= t->subtables[i].length32 < SfntCmapMinSize(t->subtables[i].format);
    if (SfntIntExtCmap(t, &out, &length) == 0) {
        SfntCmapTable* again = nullptr;
        const int st = SfntExtIntCmapChecked(out, &again, length);
        require(st == 0 || short_one);
        require(!again || same_table(t, again));
        SfntFreeCmap(&again);
        std::free(out);
    }
    SfntFreeCmap(&t);
}

void edit_form(const uint8_t* data, uint32_t size)
{
    SfntCmapEdit* e = nullptr;
    if (SfntIsError(SfntExtIntCmapEdit(data, &e, size)))
        return;
    // The finders and lookups on whatever was decoded.
    SfntCmapFindUnicode(e);
    SfntCmapFindUvs(e);
    for (uint32_t i = 0; i < e->numTables; ++i) {
        uint32_t length = 0;
        SfntCmapSubtblLength(e, i, &length);
        SfntCmapUvsPartner(e, i);
        SfntCmapGlyphOfCode(e, i, 0x41);
    }
    const uint32_t codes[] = {0x20, 0x41, 0x4E00, 0x1F600};
    int32_t glyphs[] = {-1, -1, -1, -1};
    SfntCmapFillGlyphIds(e, codes, glyphs, 4);

    uint32_t len1 = 0;
    uint8_t* bytes1 = encode(e, &len1);
    SfntFreeCmapEdit(&e);
    if (!bytes1)
        return;
    SfntCmapEdit* e2 = nullptr;
    require(!SfntIsError(SfntExtIntCmapEdit(bytes1, &e2, len1)));
    uint32_t len2 = 0;
    uint8_t* bytes2 = encode(e2, &len2);
    require(bytes2 != nullptr);
    SfntCmapEdit* e3 = nullptr;
    require(!SfntIsError(SfntExtIntCmapEdit(bytes2, &e3, len2)));
    require(same_entries(e2, e3));
    uint32_t len3 = 0;
    uint8_t* bytes3 = encode(e3, &len3);
    require(bytes3 && len3 == len2 && std::memcmp(bytes2, bytes3, len2) == 0);
    std::free(bytes1);
    std::free(bytes2);
    std::free(bytes3);
    SfntFreeCmapEdit(&e2);
    SfntFreeCmapEdit(&e3);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    reader_form(data, static_cast<uint32_t>(size));
    edit_form(data, static_cast<uint32_t>(size));
    return 0;
}
