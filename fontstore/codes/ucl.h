// The code list UCL: the program's form of a font encoding, an ordered list of
// entries that pair a character code (a number, a number with a variation
// selector, or a name) with a glyph (a glyph number or a glyph name); and the
// code set UCLCodeList, codes alone with set operations.
//
// Lists are built from two columns of a code table (cha_table.h) or from the
// code-to-glyph list of a cmap subtable (cmap_code_list.h). Entries and code
// set values are member arrays of the typed array (util/typed_array.h).
//
// Names are borrowed: a value keeps the pointer it was given. Whoever fills a
// list with names keeps the texts alive, for example in a string table
// (util/str_sid.h). A list built from a layout file without a string table
// holds its names in a string table of its own (UCL::strings), which copies
// and appends between lists carry over.
//
// Statuses: 0 success; 1 out of memory (or a failed resize); 2 the fill
// position ran past the end; 3 missing argument or unusable input. Indices
// are unsigned 32-bit; kUclNotFound (-1) means not found. Null lists,
// entries and values are accepted everywhere.
#pragma once

#include <cstdint>

struct ChaTable;
struct SfntCmapCodeList;
struct StrSidTable;

// Value types.
enum UCLType : uint32_t {
    UCLNumType = 0,  // number
    UCLVarType = 1,  // number with variation selector
    UCLNamType = 2,  // name
    UCLNoType = 3,   // none
};

// List flags.
enum UCLFlags : uint32_t {
    UCL_VALID = 1,     // the header types are set: the list was built
    UCL_ENCODING = 2,  // the codes are code points of a character encoding
};

enum UCLStatus : int {
    UCL_OK = 0,
    UCL_NO_MEMORY = 1,
    UCL_PAST_END = 2,
    UCL_BAD_INPUT = 3,
};

constexpr uint32_t kUclNotFound = 0xFFFFFFFFu;
constexpr uint32_t kUclNameSize = 0xFFFFFFFFu;  // csize / gsize of names
constexpr uint32_t kUclNoGlyph = 0xFFFFFFFFu;   // number of the empty glyph

struct UCLNumber {
    uint32_t number;
    uint32_t variation;  // the selector of type 1
};

// One typed value: 16 bytes, the type, a spare word (0), then the number and
// selector or the name pointer.
struct UCLValue {
    uint32_t type;
    uint32_t spare;
    union {
        UCLNumber num;
        const char* name;
    } u;
};
static_assert(sizeof(UCLValue) == 16, "a code value is 16 bytes");

struct UCLEntry {
    UCLValue code;
    UCLValue glyph;
};

struct UCL {
    uint32_t flags;
    uint32_t ctype;   // type of all codes (3 for an empty list)
    uint32_t gtype;   // type of all glyphs (0, 2 or 3)
    uint32_t csize;   // width of a code in bytes (kUclNameSize for names)
    uint32_t vsize;   // width of a variation selector (3 for cmap format 14, else 0)
    uint32_t gsize;   // width of a glyph value in bytes (kUclNameSize for names)
    uint32_t cursor;  // fill position of uclNext and uclTruncate
    uint32_t count;
    UCLEntry* entries;
    StrSidTable* strings;  // names the list owns; null when its names are borrowed
};

// The code set: codes alone.
struct UCLCodeList {
    uint64_t count;
    UCLValue* values;
};

// ---- Lifetime and header ----
void uclInit(UCL* list);
UCL* uclNew();
void uclClear(UCL* list);
void uclFree(UCL** list);
int uclCopy(UCL* target, const UCL* source);
// 0 when both exist and their header (not the cursor) and entries are equal.
int uclCompare(const UCL* a, const UCL* b);
uint32_t uclTestFlags(const UCL* list, uint32_t mask);
// mode 0 clears the bits, 1 sets them, any other mode replaces the flags.
void uclSetFlags(UCL* list, uint32_t bits, int mode);
uint32_t uclCodeType(const UCL* list);
uint32_t uclGlyphType(const UCL* list);
uint32_t uclCodeSize(const UCL* list);
uint32_t uclVarSize(const UCL* list);
uint32_t uclGlyphSize(const UCL* list);
void uclSetCodeType(UCL* list, uint32_t type, uint32_t size);
void uclSetVarCodeType(UCL* list, uint32_t size, uint32_t selectorSize);
void uclSetGlyphType(UCL* list, uint32_t type, uint32_t size);
// 1 for the key types of a code table that number the characters of an
// encoding, else 0.
int uclIsEncodingKey(int32_t keyType);

// ---- Entries and filling ----
uint32_t uclCount(const UCL* list);
// Surplus entries are dropped from the end, new ones are none/none.
int uclResize(UCL* list, uint32_t n);
UCLEntry* uclEntryAt(const UCL* list, uint32_t i);
UCLValue* uclCodeAt(const UCL* list, uint32_t i);
UCLValue* uclGlyphAt(const UCL* list, uint32_t i);
UCLValue* uclEntryCode(UCLEntry* entry);
UCLValue* uclEntryGlyph(UCLEntry* entry);
void uclEntrySetCode(UCLEntry* entry, const UCLValue* value);
void uclEntrySetGlyph(UCLEntry* entry, const UCLValue* value);
void uclRewind(UCL* list);
int uclResizeRewind(UCL* list, uint32_t n);
// The entry at the cursor, advancing it; null at the end.
UCLEntry* uclNext(UCL* list);
// Drops the entries from the cursor on; the cursor returns to 0.
int uclTruncate(UCL* list);

// ---- Values ----
uint32_t uclValueType(const UCLValue* value);
uint32_t uclGlyphValueType(const UCLValue* value);
uint32_t uclValueNumber(const UCLValue* value);
uint32_t uclValueVariation(const UCLValue* value);
const char* uclValueName(const UCLValue* value);
uint32_t uclGlyphValueNumber(const UCLValue* value);
const char* uclGlyphValueName(const UCLValue* value);
int uclTypeIsNumeric(uint32_t type);
void uclValueCopy(UCLValue* target, const UCLValue* source);
void uclValueSetNumber(UCLValue* value, uint32_t n);
void uclValueSetVar(UCLValue* value, uint32_t n, uint32_t selector);
void uclValueSetName(UCLValue* value, const char* name);
void uclValueReset(UCLValue* value, uint32_t type);
void uclGlyphValueSetNumber(UCLValue* value, uint32_t n);
void uclGlyphValueSetName(UCLValue* value, const char* name);
void uclGlyphValueReset(UCLValue* value, uint32_t type);
// "%5lu = 0x%08lx", the name, ".nogid." or "invalid type %d", cut to size.
char* uclGlyphValueToText(char* buffer, uint32_t size, const UCLValue* value);
// Orders (negative, 0, positive); numbers compare unsigned; a name value
// without a name comes before every named value.
int uclValueCompare(const UCLValue* a, const UCLValue* b);
int uclValueCompareExact(const UCLValue* a, const UCLValue* b);
int uclValueCompareVariation(const UCLValue* a, const UCLValue* b);
int uclGlyphValueCompare(const UCLValue* a, const UCLValue* b);
int uclEntryCompare(const UCLEntry* a, const UCLEntry* b);
int uclEntryCompareByGlyph(const UCLEntry* a, const UCLEntry* b);
uint32_t uclCodeTypeIndex(uint32_t type);
uint32_t uclGlyphTypeIndex(uint32_t type);

// ---- Searches ----
uint32_t uclFindCode(const UCL* list, const UCLValue* code);
// In a list sorted by code: the first entry of the run of equal codes.
uint32_t uclSearchCode(const UCL* list, const UCLValue* code);
// As uclSearchCode; before: the entry before the run (-1 at the start);
// after: the first entry behind it (-1 at the end). Either may be null.
uint32_t uclSearchCodeRange(const UCL* list, const UCLValue* code, uint32_t* before,
                            uint32_t* after);
uint32_t uclFindVarCode(const UCL* list, const UCLValue* code);
uint32_t uclFindCodeExact(const UCL* list, const UCLValue* code);
uint32_t uclFindGlyph(const UCL* list, const UCLValue* glyph, uint32_t from);
// In a list sorted by glyph: the first equal entry at or after from.
uint32_t uclSearchGlyph(const UCL* list, const UCLValue* glyph, uint32_t from);
uint32_t uclFindPair(const UCL* list, const UCLValue* code, const UCLValue* glyph);
uint32_t uclFindVarPair(const UCL* list, const UCLValue* code, const UCLValue* glyph);
uint32_t uclFindVarPairExact(const UCL* list, const UCLValue* code, const UCLValue* glyph);

// ---- Editing ----
// flags: 1 removes entries equal to their predecessor, 2 sorts by glyph
// first. 1 when sorted, 0 for fewer than two entries.
int uclSort(UCL* list, int flags);
int uclAppend(UCL* target, const UCL* source);
// Both sorted by glyph: the entries of every glyph that other maps are
// replaced by other's.
int uclMerge(UCL* list, const UCL* other);
// Replaces each glyph by the glyph that map (sorted by code) gives it as a
// code, or by none.
int uclMapGlyphs(UCL* list, const UCL* map);
// In a list sorted by glyph: the codes of glyph become the n numbers.
int uclAddCodesForGlyph(UCL* list, const UCLValue* glyph, const uint32_t* numbers, uint32_t n);

// ---- Building ----
// A text cell's text when it is not empty; a pointer to a number cell of 0
// or more; else null. kind as cha_key_width.
const void* uclTableCell(const void* cells, int32_t row, int kind);
typedef int (*UclPairFunc)(void* context, int kindA, const void* cellA, int kindB,
                           const void* cellB);
// Walks the rows of the first columns of A and B; mode 0 rows with both
// cells, 1 with A's, 2 with B's, other modes with either. A non-zero return
// of func ends the walk.
void uclTableForEachPair(const ChaTable* table, int32_t keyA, int32_t keyB, int mode,
                         void* context, UclPairFunc func);
int uclFromChaTable(UCL* list, const ChaTable* table, int32_t codeKey, int32_t glyphKey,
                    int mode, StrSidTable* strings);
UCL* uclNewFromChaKeys(const ChaTable* table, int32_t codeKey, int32_t glyphKey, int mode,
                       StrSidTable* strings, int* status);
UCL* uclNewFromChaTable(const ChaTable* table, const char* codeKey, const char* glyphKey,
                        int mode, StrSidTable* strings, int* status);
UCL* uclNewFromChaFile(const char* path, const char* codeKey, const char* glyphKey, int mode,
                       StrSidTable* strings, int* status);
int uclFromCmap(UCL* list, const SfntCmapCodeList* codes, int format);
UCL* uclNewFromCmap(const SfntCmapCodeList* codes, int format, int* status);

// ---- Dumps to standard output ----
void uclDump(const UCL* list);
void uclCodeListDump(const UCLCodeList* set);

// ---- Code set ----
void uclCodeListInit(UCLCodeList* set);
void uclCodeListClear(UCLCodeList* set);
UCLCodeList* uclCodeListAlloc();
void uclCodeListFree(UCLCodeList** set);
uint64_t uclCodeListCount(const UCLCodeList* set);
UCLValue* uclCodeListAt(const UCLCodeList* set, uint64_t i);
// Appends one value of type none and returns it; null on failure.
UCLValue* uclCodeListAppend(UCLCodeList* set);
// Index of the first value equal by the code comparison; -1 when absent.
int64_t uclCodeListFind(const UCLCodeList* set, const UCLValue* code);
// Binary search in a sorted set; -1 when absent.
int64_t uclCodeListSearch(const UCLCodeList* set, const UCLValue* code);
int uclCodeListCompare(const UCLCodeList* a, const UCLCodeList* b);
// flags 1 removes duplicates; returns the set.
UCLCodeList* uclCodeListSort(UCLCodeList* set, int flags);
// The set operations return the set, or null on failure; intersect and
// subtract need both sets sorted.
UCLCodeList* uclCodeListCopy(UCLCodeList* target, const UCLCodeList* source);
UCLCodeList* uclCodeListAdd(UCLCodeList* set, const UCLCodeList* other);
UCLCodeList* uclCodeListIntersect(UCLCodeList* set, const UCLCodeList* other);
UCLCodeList* uclCodeListSubtract(UCLCodeList* set, const UCLCodeList* other);
