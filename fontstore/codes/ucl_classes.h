// Owning, copyable value classes over the code-list records: ZAQCodeGidList
// over a code list UCL (laid out exactly as the record, so that it can be
// handed to every list function as the record itself), UclCodeSet over a code
// set UCLCodeList, and the width table that groups code sets by a glyph
// width. Codes and glyphs are passed as UclCode and ZAQGid; every search
// returns an entry index or -1.
#pragma once

#include <cstdint>
#include <map>

#include "fontstore/codes/ucl.h"
#include "fontstore/codes/ucl_code.h"
#include "fontstore/codes/zaq_gid.h"

struct ChaTable;
struct StrSidTable;

class ZAQCodeGidList {
public:
    ZAQCodeGidList();
    ZAQCodeGidList(const ZAQCodeGidList& other);
    // Built from two columns of a code table or a layout file; empty and not
    // valid when building fails.
    ZAQCodeGidList(const ChaTable* table, const char* codeKey, const char* glyphKey, int mode,
                   StrSidTable* strings);
    ZAQCodeGidList(const char* path, const char* codeKey, const char* glyphKey, int mode,
                   StrSidTable* strings);
    ~ZAQCodeGidList();

    // The bodies of the constructors: what the list held is released first.
    void initCopy(const ZAQCodeGidList& other);
    void initFromChaTable(const ChaTable* table, const char* codeKey, const char* glyphKey,
                          int mode, StrSidTable* strings);
    void initFromChaFile(const char* path, const char* codeKey, const char* glyphKey, int mode,
                         StrSidTable* strings);

    ZAQCodeGidList& operator=(const ZAQCodeGidList& other) { return assign(other); }
    ZAQCodeGidList& assign(const ZAQCodeGidList& other);
    // No entries, types none, flags 0.
    void clear();
    // flags: 1 removes duplicates, 2 sorts by glyph first.
    int sort(int flags);
    // Keeps the glyph type.
    void setGlyphSize(uint32_t size);
    // The record itself for direct editing with the list functions, and the
    // end of such an edit (nothing to do).
    UCL* beginEdit() { return &m_list; }
    void endEdit() {}
    const UCL* ucl() const { return &m_list; }

    bool isValid() const { return uclTestFlags(&m_list, UCL_VALID) != 0; }
    bool isHexCoded() const { return uclTestFlags(&m_list, UCL_ENCODING) != 0; }
    uint32_t codeType() const { return uclCodeType(&m_list); }
    uint32_t codeSize() const { return uclCodeSize(&m_list); }
    uint32_t varSize() const { return uclVarSize(&m_list); }
    uint32_t glyphSize() const { return uclGlyphSize(&m_list); }
    int count() const { return static_cast<int>(uclCount(&m_list)); }
    // Copies of entry index's values; none beyond the end.
    UclCode codeAt(int index) const;
    ZAQGid glyphAt(int index) const;

    int findCode(const UclCode& code) const;
    int searchCode(const UclCode& code) const;
    int searchCodeRange(const UclCode& code, int* before, int* after) const;
    int findCodeExact(const UclCode& code) const;
    int findVarCode(const UclCode& code) const;
    int findGlyph(const ZAQGid& glyph, int from) const;
    int searchGlyph(const ZAQGid& glyph, int from) const;
    int findPair(const UclCode& code, const ZAQGid& glyph) const;
    int findVarPair(const UclCode& code, const ZAQGid& glyph) const;
    int findVarPairExact(const UclCode& code, const ZAQGid& glyph) const;
    bool operator==(const ZAQCodeGidList& other) const { return uclCompare(&m_list, &other.m_list) == 0; }

private:
    void take(UCL* built);

    UCL m_list;
};

static_assert(sizeof(ZAQCodeGidList) == sizeof(UCL), "a ZAQCodeGidList is laid out as a UCL");

class UclCodeSet {
public:
    UclCodeSet() { uclCodeListInit(&m_set); }
    UclCodeSet(const UclCodeSet& other);
    ~UclCodeSet() { clear(); }

    void clear() { uclCodeListClear(&m_set); }
    UclCodeSet& operator=(const UclCodeSet& other);
    // Appends a copy of the code (nothing when the append fails).
    void append(const UclCode& code);
    // flags 1 removes duplicates.
    UclCodeSet& sort(int flags);
    UclCodeSet& add(const UclCodeSet& other);
    UclCodeSet& intersect(const UclCodeSet& other);
    UclCodeSet& subtract(const UclCodeSet& other);
    // Replaces the contents by the codes of the n glyph identifiers.
    int assignValues(const ZAQGid* glyphs, int n);
    // A copy of value index; none beyond the end.
    UclCode at(int index) const;
    int count() const { return static_cast<int>(uclCodeListCount(&m_set)); }
    // In a sorted set: the index of an equal code, or -1.
    int search(const UclCode& code) const;

private:
    UCLCodeList m_set;
};

// Code sets grouped by a glyph width and a type number.
struct CodeSetWidthTable {
    std::map<float, std::map<int32_t, UclCodeSet>> widths;

    // Adds to target the sets of the n types of every width w with
    // width - tolerance <= w < width + tolerance (a tolerance of 0 or less:
    // exactly width); returns the number of values added before duplicates
    // are merged.
    int collect(float width, float tolerance, int n, const int32_t* types, UclCodeSet* target) const;
    // Prints the table to standard output.
    void print() const;
};
