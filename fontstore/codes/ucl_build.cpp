// Code lists built from two columns of a code table and from the
// code-to-glyph list of a cmap subtable.
#include "fontstore/codes/cha_table.h"
#include "fontstore/codes/cmap_code_list.h"
#include "fontstore/codes/ucl.h"
#include "fontstore/codes/ucl_internal.h"
#include "util/util.h"

namespace {

// A null pointer stands for an empty cell. A row with a code but no glyph passes in mode 1 and in
// the either-cell modes, but not in modes 0 and 2.
bool wanted(int mode, const void* a, const void* b)
{
    switch (mode) {
    case 0:
        return a && b;
    case 1:
        return a != nullptr;
    case 2:
        return b != nullptr;
    default:
        return a || b;
    }
}

// Carries the state of both walks over the table: the first only raises rows, the second fills
// list and records status. The status needs its own field because the walk does not hand back what
// its callback returned.
struct Fill {
    UCL* list;
    StrSidTable* strings;
    uint32_t rows;
    int status;
};

// Returns 0 every time so that the walk reaches the last row; the count then covers exactly the
// rows that fill_row will see.
int count_row(void* context, int, const void*, int, const void*)
{
    ++static_cast<Fill*>(context)->rows;
    return 0;
}

// Sets value from a cell: a number, or a name (interned when a string table
// is given).
int set_value(Fill* fill, UCLValue* value, bool glyph, int kind, const void* cell)
{
    // In modes that accept half-filled rows, the value stays at the none type that the resize gave
    // it.
    if (!cell)
        return 0;
    if (kind == CHA_CELL_TEXT) {
        const char* name = static_cast<const char*>(cell);
        // The name is switched to the string table's copy, so the list no longer depends on the
        // code table. Without a string table the value points into the code table, which must then
        // outlive the list.
        if (fill->strings) {
            uint32_t sid = StrSidAdd(fill->strings, name);
            if (sid == kStrSidNone)
                return UCL_NO_MEMORY;
            name = StrSidString(fill->strings, sid);
        }
        if (glyph)
            uclGlyphValueSetName(value, name);
        else
            uclValueSetName(value, name);
        return 0;
    }
    // The walk passes only cells of 0 or more, so widening to unsigned keeps the number: a 16-bit
    // 300 stays 300, and no negative value turns into a huge one.
    uint32_t n = kind == CHA_CELL_16 ? static_cast<uint32_t>(*static_cast<const int16_t*>(cell))
                                     : static_cast<uint32_t>(*static_cast<const int32_t*>(cell));
    if (glyph)
        uclGlyphValueSetNumber(value, n);
    else
        uclValueSetNumber(value, n);
    return 0;
}

int fill_row(void* context, int kindA, const void* cellA, int kindB, const void* cellB)
{
    auto* fill = static_cast<Fill*>(context);
    UCLEntry* e = uclNext(fill->list);
    // A list with no entry left ends the walk but leaves status at 0.
    if (!e)
        return 1;
    fill->status = set_value(fill, &e->code, false, kindA, cellA);
    if (!fill->status)
        fill->status = set_value(fill, &e->glyph, true, kindB, cellB);
    return fill->status;
}

void set_type(uint32_t* type, uint32_t* size, int kind)
{
    if (kind == CHA_CELL_TEXT) {
        *type = UCLNamType;
        *size = kUclNameSize;
    } else {
        *type = UCLNumType;
        *size = kind == CHA_CELL_16 ? 2 : 4;
    }
}

// Tells whether a list from these columns would hold names, and hence whether it needs a string
// table to outlive the code table.
bool has_text_key(const ChaTable* table, const char* a, const char* b)
{
    return cha_key_width(table, cha_table_key_type(table, a)) == CHA_CELL_TEXT ||
           cha_key_width(table, cha_table_key_type(table, b)) == CHA_CELL_TEXT;
}

}  // namespace

// Returns a pointer rather than a number so that a stored 0 differs from an empty cell: 0 gives a
// valid pointer, -1 gives null. For text the result is the string itself, for numbers the address
// of the cell within the column.
const void* uclTableCell(const void* cells, int32_t row, int kind)
{
    if (!cells || row < 0)
        return nullptr;
    switch (kind) {
    case CHA_CELL_TEXT: {
        const char* s = static_cast<char* const*>(cells)[row];
        return s && *s ? s : nullptr;
    }
    case CHA_CELL_16: {
        const int16_t* p = static_cast<const int16_t*>(cells) + row;
        return *p >= 0 ? p : nullptr;
    }
    default: {
        const int32_t* p = static_cast<const int32_t*>(cells) + row;
        return *p >= 0 ? p : nullptr;
    }
    }
}

void uclTableForEachPair(const ChaTable* table, int32_t keyA, int32_t keyB, int mode,
                         void* context, UclPairFunc func)
{
    if (!table || !func || keyA < 0 || keyB < 0)
        return;
    const void* a = cha_table_column(table, keyA);
    const void* b = cha_table_column(table, keyB);
    if (!a || !b)
        return;
    // Each column has its own cell width, so a text column can be paired with a numeric one.
    const int kindA = cha_key_width(table, keyA), kindB = cha_key_width(table, keyB);
    for (int32_t r = 0; r < table->lNoOfEntries; ++r) {
        const void* ca = uclTableCell(a, r, kindA);
        const void* cb = uclTableCell(b, r, kindB);
        // The callback runs only for wanted rows, and may still get null for one of the two cells
        // unless the mode is 0.
        if (wanted(mode, ca, cb) && func(context, kindA, ca, kindB, cb) != 0)
            return;
    }
}

// Walks the table twice with the same keys and mode, first to count the rows and then to fill
// them, so the entries are allocated once at their final number. Earlier content of the list is
// dropped, and a failure while filling leaves it cleared.
int uclFromChaTable(UCL* list, const ChaTable* table, int32_t codeKey, int32_t glyphKey,
                    int mode, StrSidTable* strings)
{
    if (!list)
        return UCL_BAD_INPUT;
    uclClear(list);
    Fill fill{list, strings, 0, 0};
    uclTableForEachPair(table, codeKey, glyphKey, mode, &fill, count_row);
    int st = uclResizeRewind(list, fill.rows);
    if (st)
        return st;
    uclTableForEachPair(table, codeKey, glyphKey, mode, &fill, fill_row);
    if (fill.status) {
        uclClear(list);
        return fill.status;
    }
    // After a complete fill the cursor stands at the end, so nothing is dropped and the cursor
    // merely returns to 0.
    st = uclTruncate(list);
    if (st)
        return st;
    // The header types come from the columns, not from the entries: in mode 1 an entry may have no
    // glyph while the list's glyph type is still number or name.
    set_type(&list->ctype, &list->csize, cha_key_width(table, codeKey));
    set_type(&list->gtype, &list->gsize, cha_key_width(table, glyphKey));
    list->vsize = 0;
    uclSetFlags(list, UCL_VALID, 1);
    // The third argument is the mode, so this sets the bit for an encoding key and clears it for
    // any other, leaving UCL_VALID as it is.
    uclSetFlags(list, UCL_ENCODING, uclIsEncodingKey(codeKey) ? 1 : 0);
    return UCL_OK;
}

UCL* uclNewFromChaKeys(const ChaTable* table, int32_t codeKey, int32_t glyphKey, int mode,
                       StrSidTable* strings, int* status)
{
    int dummy;
    if (!status)
        status = &dummy;
    UCL* list = uclNew();
    if (!list) {
        *status = UCL_NO_MEMORY;
        return nullptr;
    }
    *status = uclFromChaTable(list, table, codeKey, glyphKey, mode, strings);
    // The free function gets the address of the pointer, and the return below counts on finding
    // null there after a failure.
    if (*status)
        uclFree(&list);
    return list;
}

UCL* uclNewFromChaTable(const ChaTable* table, const char* codeKey, const char* glyphKey,
                        int mode, StrSidTable* strings, int* status)
{
    int dummy;
    if (!status)
        status = &dummy;
    const int32_t a = cha_table_key_type(table, codeKey);
    const int32_t b = cha_table_key_type(table, glyphKey);
    if (!table || !codeKey || !glyphKey || a == CHA_KEY_NONE || b == CHA_KEY_NONE) {
        *status = UCL_BAD_INPUT;
        return nullptr;
    }
    return uclNewFromChaKeys(table, a, b, mode, strings, status);
}

UCL* uclNewFromChaFile(const char* path, const char* codeKey, const char* glyphKey, int mode,
                       StrSidTable* strings, int* status)
{
    int dummy;
    if (!status)
        status = &dummy;
    if (!path || !codeKey || !glyphKey) {
        *status = UCL_BAD_INPUT;
        return nullptr;
    }
    ChaTable table;
    cha_table_init(&table);
    // The table is released after a failed read too, as it may already hold part of the content.
    if (cha_table_read(path, &table) != 0) {
        cha_table_free(&table);
        *status = UCL_BAD_INPUT;
        return nullptr;
    }
    // Names would point into the table released below: without a string
    // table of the caller's the list keeps them in one of its own.
    StrSidTable* own = nullptr;
    if (!strings && has_text_key(&table, codeKey, glyphKey)) {
        own = StrSidNew();
        if (!own) {
            cha_table_free(&table);
            *status = UCL_NO_MEMORY;
            return nullptr;
        }
        strings = own;
    }
    // The list must be complete before the table is released, because the fill reads its cells
    // directly.
    UCL* list = uclNewFromChaTable(&table, codeKey, glyphKey, mode, strings, status);
    cha_table_free(&table);
    // The list takes over the string table made here. If the caller supplied one, or both columns
    // are numeric, own is null and the list owns no names.
    if (list)
        list->strings = own;
    else
        StrSidFree(&own);
    return list;
}

int uclFromCmap(UCL* list, const SfntCmapCodeList* codes, int format)
{
    // A subtable without entries counts as bad input, so it yields status 3 rather than an empty
    // list.
    if (!list || !codes || codes->count == 0 || !codes->entries)
        return UCL_BAD_INPUT;
    uclClear(list);
    int st = uclResizeRewind(list, codes->count);
    for (uint32_t i = 0; st == 0 && i < codes->count; ++i) {
        UCLEntry* e = uclNext(list);
        if (!e) {
            st = UCL_PAST_END;
            break;
        }
        const SfntCmapCodeEntry& c = codes->entries[i];
        // Only format 14 keeps the selector; for other formats the placeholder in the record is
        // dropped and the code is a plain number.
        if (format == 14)
            uclValueSetVar(&e->code, c.code, c.selector);
        else
            uclValueSetNumber(&e->code, c.code);
        uclGlyphValueSetNumber(&e->glyph, c.glyph);
    }
    uclTruncate(list);
    // The widths depend on the format alone. Format 4 gives code 2, selector 0 and glyph 2; format
    // 14 gives 3, 3 and 2; format 0 gives 1, 0 and 1.
    const uint32_t csize = SfntCmapFormatKind(format);
    const uint32_t vsize = SfntCmapUvsKind(format);
    // A non-zero selector width occurs only for format 14, so the header type chosen here agrees
    // with the values set in the loop.
    if (vsize)
        uclSetVarCodeType(list, csize, vsize);
    else
        uclSetCodeType(list, UCLNumType, csize);
    uclSetGlyphType(list, UCLNumType, SfntCmapGlyphKind(format));
    uclSetFlags(list, UCL_VALID | UCL_ENCODING, 1);
    return st;
}

// On any failure the result is null and the status tells the reason; on success the caller owns
// the list and releases it with uclFree.
UCL* uclNewFromCmap(const SfntCmapCodeList* codes, int format, int* status)
{
    int dummy;
    if (!status)
        status = &dummy;
    UCL* list = uclNew();
    if (!list) {
        *status = UCL_NO_MEMORY;
        return nullptr;
    }
    *status = uclFromCmap(list, codes, format);
    if (*status)
        uclFree(&list);
    return list;
}
