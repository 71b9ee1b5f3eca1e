// Code tables: the reader of character layout files, the column queries and
// the dump; the shared line reader.
#include "fontstore/codes/cha_table.h"

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fontstore/codes/cha_table_internal.h"
#include "util/util.h"

namespace {

// Reads a text layout file into typed columns and answers lookups, counts, maxima and dumps from
// them. cha_table_read passes over the file twice: survey finds the markers and counts rows, then
// read_table sizes the columns by that count and fill_row parses lines into them. A position in
// the name array is the key type, so the order must match ChaKeyType, and cha_key_width tells from
// that type how a column's untyped cells are cast. A table needs cha_table_init before its first
// read and cha_table_free after its last use; cell and text pointers obtained from it die with it.
const char* const kKeyNames[kChaKeyCount] = {
    "INDEX",       "ZAQNum",      "ZAQComp",     "PSNum",       "PSName",     "QDNum",
    "ANNum",       "HPNum",       "IFNum",       "CGNum",       "ISONum",     "UNINum",
    "CharClass",   "StatClass",   "KernClass",   "JISNum",      "JEFNum",     "KUTENNum",
    "KenjiBangoNum", "GlyInd",    "GBNum",       "SJISNum",     "PixSizeX",   "PixSizeY",
    "GridX",       "GridY",       "YMin",        "YMax",        "LSB",        "RSB",
    "MSGB",        "MSB5",        "MacGB",       "MacB5",       "ZAQVNum",    "PCSJNum",
    "CID",         "CIDFontNum",  "TTFontNum",   "KJNum",       "KJISNum",    "DKUTENNum",
    "UNINumUp",    "ANNumLat1",   "QDNumLat1",   "ANNumLat2",   "QDNumLat2",  "ANNumGr",
    "QDNumGr",     "ANNumTu",     "QDNumTu",     "ANNumCy",     "QDNumCy",    "ANNumHe",
    "QDNumHe",     "ANNumBa",     "QDNumRo",     "ANNumSym",    "QDNumSym",   "ANNumKazahk",
    "QDNumKazahk", "ANNumUzbek",  "QDNumUzbek",  "GlyIndMAC",   "SJISNumMAC", "QDNumMAC",
    "MACPSName",   "UPRESS",      "GdefClass",   "Width",       "UID",        "Order",
    "Comment",     "NiceName",    "UNKNOWN",
};

const char kVersionMarker[] = "Version 002.000";
const char kStartMarker[] = "Starttable";
const char kEndMarker[] = "Endtable";

// Room for 255 characters and the NUL. Both passes must read with the same size, because long
// lines are cut by it and the line numbers of the first pass would otherwise not fit the second.
constexpr int kLineBuffer = 256;

// Compares against a fixed set instead of calling isspace, so the locale has no influence and
// bytes above 127 need no cast.
bool is_blank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Looks at the first character only: a c after leading white space makes no comment, and an empty
// buffer gives false.
bool is_comment(const char* line)
{
    return line[0] == 'c' || line[0] == 'C';
}

// The line without its line end.
size_t line_length(const char* line)
{
    size_t n = std::strlen(line);
    // Only a LF needs removing, since text_read_line stores CR and CR LF as a single LF.
    if (n > 0 && line[n - 1] == '\n')
        --n;
    return n;
}

// The fields of a line separated by ";": a ";" at the line end starts no
// further field.
struct Field {
    // Points into the line buffer without a NUL of its own, so a field is valid only until the
    // next line is read.
    const char* start;
    size_t len;
};

void split_fields(const char* line, std::vector<Field>* fields)
{
    fields->clear();
    size_t n = line_length(line);
    size_t from = 0;
    // Runs one step past the last character so that the end of the line closes the last field like
    // a ";" would.
    for (size_t i = 0; i <= n; ++i) {
        if (i == n || line[i] == ';') {
            // For "a;b;" n is 4: the fields are a and b, and at i = 4 from is also 4 behind a ";",
            // so nothing is added. "a;;b" keeps its empty middle field, and an empty line gives
            // one empty field.
            if (i == n && from == n && n > 0 && line[n - 1] == ';')
                break;
            fields->push_back(Field{line + from, i - from});
            from = i + 1;
        }
    }
}

Field trimmed(Field f)
{
    while (f.len > 0 && is_blank(f.start[0])) {
        ++f.start;
        --f.len;
    }
    while (f.len > 0 && is_blank(f.start[f.len - 1]))
        --f.len;
    return f;
}

int hex_digit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A decimal integer after optional white space and sign (the rest ignored),
// else x or X and a hexadecimal number; false when there is neither. The
// result keeps the low 32 bits.
bool parse_number(Field f, int32_t* out)
{
    size_t i = 0;
    while (i < f.len && is_blank(f.start[i]))
        ++i;
    // Remembered before the sign is skipped, so the hexadecimal form is tried from here and a
    // signed one such as "-x1F" is refused.
    const size_t first = i;
    bool neg = false;
    if (i < f.len && (f.start[i] == '+' || f.start[i] == '-')) {
        neg = f.start[i] == '-';
        ++i;
    }
    // Unsigned arithmetic wraps on overflow, where signed arithmetic would be undefined. "-5"
    // gives 0u - 5 = 4294967291, which becomes -5 as int32_t.
    uint32_t v = 0;
    bool digits = false;
    for (; i < f.len && f.start[i] >= '0' && f.start[i] <= '9'; ++i) {
        v = v * 10u + static_cast<uint32_t>(f.start[i] - '0');
        digits = true;
    }
    if (digits) {
        *out = static_cast<int32_t>(neg ? 0u - v : v);
        return true;
    }
    // Reached only without decimal digits. "x1F" gives 1 * 16 + 15 = 31; an x with no hexadecimal
    // digit behind it counts as no number.
    if (first < f.len && (f.start[first] == 'x' || f.start[first] == 'X')) {
        v = 0;
        for (i = first + 1; i < f.len && hex_digit(f.start[i]) >= 0; ++i) {
            v = v * 16u + static_cast<uint32_t>(hex_digit(f.start[i]));
            digits = true;
        }
        if (digits) {
            *out = static_cast<int32_t>(v);
            return true;
        }
    }
    return false;
}

char* copy_text(Field f)
{
    auto* s = static_cast<char*>(zaqmalloc(f.len + 1));
    if (s && f.len)
        std::memcpy(s, f.start, f.len);
    return s;
}

// Line numbers found by the first pass.
struct Layout {
    // Lines are counted from 1, so 0 means not found.
    int64_t version = 0, start = 0, end = 0;
    std::vector<int64_t> semicolonLines;
    int64_t header = 0;
    int64_t rows = 0;
};

// Takes the file from its current position to its end and leaves it there; the caller has to
// rewind. If a marker occurs more than once outside comments, its last line wins.
void survey(std::FILE* f, Layout* lay)
{
    char buf[kLineBuffer];
    int64_t line = 0;
    while (text_read_line(buf, kLineBuffer, f)) {
        ++line;
        if (is_comment(buf))
            continue;
        if (std::strstr(buf, kVersionMarker))
            lay->version = line;
        if (std::strstr(buf, kStartMarker))
            lay->start = line;
        if (std::strstr(buf, kEndMarker))
            lay->end = line;
        // Collected rather than judged at once, because the start and end lines are final only
        // when the whole file has been seen.
        if (std::strchr(buf, ';'))
            lay->semicolonLines.push_back(line);
    }
    for (int64_t l : lay->semicolonLines) {
        if (l <= lay->start || l >= lay->end)
            continue;
        if (lay->header == 0)
            lay->header = l;
        else
            ++lay->rows;
    }
}

// Visits the text columns fill_row has not reached yet as well, so it relies on the untouched
// cells of a new row being null.
void free_row_texts(ChaTable* t, int32_t row)
{
    for (int k = 0; k < t->sNoOfKeys; ++k) {
        ChaColomn& c = t->pChaColomn[k];
        if (cha_key_width(t, c.keyType) == CHA_CELL_TEXT)
            free_and_null(&static_cast<char**>(c.cells)[row]);
    }
}

// Fills row lNoOfEntries from the fields of a data line: 0 or 2.
int fill_row(ChaTable* t, const std::vector<Field>& fields)
{
    const int32_t row = t->lNoOfEntries;
    for (int k = 0; k < t->sNoOfKeys; ++k) {
        ChaColomn& c = t->pChaColomn[k];
        // A line with fewer fields than the header is filled up with empty ones; fields beyond the
        // last column are ignored.
        Field f = k < static_cast<int>(fields.size()) ? fields[static_cast<size_t>(k)]
                                                      : Field{"", 0};
        int32_t v = 0;
        switch (cha_key_width(t, c.keyType)) {
        case CHA_CELL_TEXT: {
            char* s = copy_text(trimmed(f));
            if (!s) {
                free_row_texts(t, row);
                return CHA_NO_MEMORY;
            }
            static_cast<char**>(c.cells)[row] = s;
            break;
        }
        case CHA_CELL_16:
            static_cast<int16_t*>(c.cells)[row] =
                static_cast<int16_t>(parse_number(f, &v) ? v : kChaEmptyNumber);
            break;
        default:
            // Metric keys need their own empty value here, since -1 is a usable metric. The 16-bit
            // keys above include no metric, so they take kChaEmptyNumber directly.
            if (!parse_number(f, &v))
                v = cha_empty_value(c.keyType);
            static_cast<int32_t*>(c.cells)[row] = v;
            break;
        }
    }
    // Counted only once the whole row is stored. cha_table_free releases texts up to lNoOfEntries,
    // so a row that failed halfway must clean up after itself, as the text case does.
    ++t->lNoOfEntries;
    return CHA_OK;
}

int make_columns(ChaTable* t, const std::vector<Field>& fields, int64_t rows)
{
    const size_t n = fields.size();
    t->pChaColomn = static_cast<ChaColomn*>(zaqmalloc(n * sizeof(ChaColomn)));
    if (!t->pChaColomn)
        return CHA_NO_MEMORY;
    for (size_t k = 0; k < n; ++k) {
        Field f = trimmed(fields[k]);
        std::string name(f.start, f.len);
        ChaColomn& c = t->pChaColomn[k];
        // A field that names no key becomes CHA_UNKNOWN and is kept as text. Its column is then
        // named "UNKNOWN", not by the header's spelling, and several such columns may stand side
        // by side.
        c.keyType = cha_key_type_from_name(name.c_str());
        c.name = strdup(kKeyNames[c.keyType]);
        const int width = cha_key_width(t, c.keyType);
        const size_t cell = width == CHA_CELL_TEXT ? sizeof(char*)
                            : width == CHA_CELL_16 ? sizeof(int16_t)
                                                   : sizeof(int32_t);
        c.cells = zaqmalloc(static_cast<size_t>(rows) * cell);
        // Raised before the allocations are checked, so that cha_table_free also reaches a column
        // of which only the name or the cells exist. The cast loses nothing, as a line of at most
        // 255 characters cannot hold more fields than int16_t counts.
        t->sNoOfKeys = static_cast<int16_t>(k + 1);
        if (!c.name || !c.cells)
            return CHA_NO_MEMORY;
    }
    return CHA_OK;
}

// On failure the columns and complete rows made so far stay in the table for cha_table_free to
// release.
int read_table(std::FILE* f, ChaTable* t)
{
    Layout lay;
    survey(f, &lay);
    if (!lay.version || !lay.start || !lay.end || !lay.header)
        return CHA_BAD_FORMAT;
    // lNoOfEntries and the row arguments of the queries are int32_t, so a larger count could not
    // be addressed.
    if (lay.rows > INT32_MAX)
        return CHA_NO_MEMORY;
    // The survey stopped at the end of the file; rewind returns to the start and clears the
    // end-of-file state.
    std::rewind(f);

    char buf[kLineBuffer];
    std::vector<Field> fields;
    int64_t line = 0;
    while (text_read_line(buf, kLineBuffer, f)) {
        ++line;
        if (line >= lay.end)
            break;
        // Must pick the same lines as survey does, or the rows met here would not agree with the
        // number the columns were sized for.
        if (line < lay.header || is_comment(buf) || !std::strchr(buf, ';'))
            continue;
        split_fields(buf, &fields);
        if (line == lay.header) {
            // A line holds at most 255 characters, so at most 128 fields.
            int st = make_columns(t, fields, lay.rows);
            if (st)
                return st;
            continue;
        }
        // The file may have changed since it was surveyed: never past the
        // rows counted.
        if (t->lNoOfEntries >= lay.rows)
            break;
        int st = fill_row(t, fields);
        if (st)
            return st;
    }
    // The columns are still missing if this pass never met the header line, which can happen when
    // the file became shorter after the survey.
    return t->pChaColomn ? CHA_OK : CHA_BAD_FORMAT;
}

}  // namespace

int32_t cha_empty_value(int32_t keyType)
{
    return keyType >= CHA_YMin && keyType <= CHA_RSB ? kChaEmptyMetric : kChaEmptyNumber;
}

const char* cha_key_type_name(int32_t k)
{
    return k >= 0 && k < kChaKeyCount ? kKeyNames[k] : nullptr;
}

// The search starts at 1, so a header field "INDEX" is not matched and yields CHA_UNKNOWN; that
// keeps type 0 free for the row number.
int32_t cha_key_type_from_name(const char* name)
{
    if (name)
        for (int32_t k = 1; k < CHA_UNKNOWN; ++k)
            if (std::strcmp(name, kKeyNames[k]) == 0)
                return k;
    return CHA_UNKNOWN;
}

// The one place that ties a key type to its cell type. Allocation, filling, queries, dump and
// release all cast by its answer, so a key moved to another kind changes them together. The table
// argument is unused, which is why some callers pass null.
int cha_key_width(const ChaTable*, int32_t keyType)
{
    switch (keyType) {
    case CHA_PSName:
    case CHA_KernClass:
    case CHA_NiceName:
    case CHA_UNKNOWN:
        return CHA_CELL_TEXT;
    case CHA_PSNum:
    case CHA_QDNum:
    case CHA_ANNum:
        return CHA_CELL_16;
    default:
        return CHA_CELL_32;
    }
}

// The row is not checked against the table's size, which is unknown here; the caller must keep it
// below lNoOfEntries.
int cha_cell_has_value(int32_t keyType, const void* cells, int32_t row)
{
    if (!cells || row < 0)
        return 0;
    switch (cha_key_width(nullptr, keyType)) {
    case CHA_CELL_TEXT: {
        const char* s = static_cast<char* const*>(cells)[row];
        return s && *s;
    }
    case CHA_CELL_16:
        return static_cast<const int16_t*>(cells)[row] >= 0;
    default: {
        int32_t v = static_cast<const int32_t*>(cells)[row];
        // A metric of -20 is a value, while -20 under any other number key counts as empty.
        if (keyType >= CHA_YMin && keyType <= CHA_RSB)
            return v != kChaEmptyMetric;
        return v >= 0;
    }
    }
}

void cha_table_init(ChaTable* table)
{
    if (!table)
        return;
    table->pchName = nullptr;
    table->file = nullptr;
    table->sNoOfKeys = 0;
    table->lNoOfEntries = 0;
    table->pChaColomn = nullptr;
}

// Works on any initialised table, also one half built by a failed read, and may be repeated
// because it ends by resetting the fields.
void cha_table_free(ChaTable* table)
{
    if (!table)
        return;
    for (int k = 0; table->pChaColomn && k < table->sNoOfKeys; ++k) {
        ChaColomn& c = table->pChaColomn[k];
        // The texts go first, since their pointers are lost once the cells are freed.
        if (c.cells && cha_key_width(table, c.keyType) == CHA_CELL_TEXT)
            for (int32_t r = 0; r < table->lNoOfEntries; ++r)
                std::free(static_cast<char**>(c.cells)[r]);
        std::free(c.cells);
        std::free(c.name);
    }
    std::free(table->pChaColomn);
    std::free(table->pchName);
    if (table->file)
        std::fclose(table->file);
    cha_table_init(table);
}

int cha_table_read(const char* path, ChaTable* table)
{
    if (!table)
        return CHA_CANNOT_OPEN;
    // Frees whatever the fields point to, so a table that was never initialised must not be passed
    // in. Afterwards the table is empty even if the path turns out to be null.
    cha_table_free(table);
    if (!path)
        return CHA_CANNOT_OPEN;
    table->pchName = strdup(path);
    if (!table->pchName)
        return CHA_NO_MEMORY;
    table->file = std::fopen(path, "rb");
    if (!table->file)
        return CHA_CANNOT_OPEN;
    // A device or a pipe would never end: only regular files are tables.
    struct stat st;
    int status;
    if (::fstat(fileno(table->file), &st) != 0 || !S_ISREG(st.st_mode))
        status = CHA_CANNOT_OPEN;
    else
        status = read_table(table->file, table);
    std::fclose(table->file);
    // Cleared so that a later cha_table_free does not close the same stream again.
    table->file = nullptr;
    return status;
}

int32_t cha_table_rows(const ChaTable* table)
{
    return table ? table->lNoOfEntries : 0;
}

int16_t cha_table_keys(const ChaTable* table)
{
    return table ? table->sNoOfKeys : 0;
}

// Unlike cha_key_type_from_name, this finds only names of columns the table really has. "INDEX" is
// answered even for a null table.
int32_t cha_table_key_type(const ChaTable* table, const char* name)
{
    if (!name)
        return CHA_KEY_NONE;
    if (std::strcmp(name, "INDEX") == 0)
        return CHA_INDEX;
    for (int k = 0; table && table->pChaColomn && k < table->sNoOfKeys; ++k) {
        const ChaColomn& c = table->pChaColomn[k];
        if (c.name && std::strcmp(c.name, name) == 0)
            return c.keyType;
    }
    return CHA_KEY_NONE;
}

int32_t cha_table_key_type2(const ChaTable* table, const char* name)
{
    return cha_table_key_type(table, name);
}

int cha_table_has_key(const ChaTable* table, int32_t keyType)
{
    if (keyType == CHA_INDEX)
        return 1;
    int n = 0;
    for (int k = 0; table && table->pChaColomn && k < table->sNoOfKeys; ++k)
        if (table->pChaColomn[k].keyType == keyType)
            ++n;
    return n;
}

int32_t cha_table_count_values(const ChaTable* table, int32_t keyType)
{
    if (!table || keyType == CHA_KEY_NONE)
        return 0;
    if (keyType == CHA_INDEX)
        return table->lNoOfEntries;
    int32_t n = 0;
    // Goes on after the first match, because a header may name the same key in several columns;
    // their values are added up.
    for (int k = 0; table->pChaColomn && k < table->sNoOfKeys; ++k) {
        const ChaColomn& c = table->pChaColomn[k];
        if (c.keyType != keyType)
            continue;
        for (int32_t r = 0; r < table->lNoOfEntries; ++r)
            n += cha_cell_has_value(keyType, c.cells, r);
    }
    return n;
}

int32_t cha_table_count_values2(const ChaTable* table, int32_t keyType)
{
    return cha_table_count_values(table, keyType);
}

int32_t cha_table_max_value(const ChaTable* table, int32_t keyType)
{
    if (!table || keyType == CHA_KEY_NONE || table->lNoOfEntries <= 0)
        return -1;
    if (keyType == CHA_INDEX)
        return table->lNoOfEntries - 1;
    int32_t result = -1;
    for (int k = 0; table->pChaColomn && k < table->sNoOfKeys; ++k) {
        const ChaColomn& c = table->pChaColomn[k];
        if (c.keyType != keyType)
            continue;
        const int width = cha_key_width(table, keyType);
        if (width == CHA_CELL_TEXT)
            return result;
        for (int32_t r = 0; r < table->lNoOfEntries; ++r) {
            int32_t v = width == CHA_CELL_16 ? static_cast<const int16_t*>(c.cells)[r]
                                             : static_cast<const int32_t*>(c.cells)[r];
            // Starts from the first cell instead of -1, so that all-negative metrics give a true
            // maximum: cells -20 and -5 give -20, then -5. A single metric column holding only
            // empty cells gives kChaEmptyMetric.
            if (result == -1 && r == 0)
                result = v;
            else if (v > result)
                result = v;
        }
    }
    return result;
}

int32_t cha_table_max_value2(const ChaTable* table, int32_t keyType)
{
    return cha_table_max_value(table, keyType);
}

namespace {

// Cell r of column c as the key kind of A: equal to key?
bool cell_equals(const ChaColomn& c, int width, int32_t r, const void* key)
{
    switch (width) {
    case CHA_CELL_TEXT: {
        const char* s = static_cast<char* const*>(c.cells)[r];
        return s && std::strcmp(s, static_cast<const char*>(key)) == 0;
    }
    case CHA_CELL_16:
        return static_cast<const int16_t*>(c.cells)[r] == *static_cast<const int16_t*>(key);
    default:
        return static_cast<const int32_t*>(c.cells)[r] == *static_cast<const int32_t*>(key);
    }
}

// Puts row r of column c (of kind B) at out[*count]; the count advances
// when the cell has a value. A text pointer is stored even when empty.
void put_cell(const ChaColomn& c, int32_t keyB, int32_t r, void* out, int32_t* count)
{
    switch (cha_key_width(nullptr, keyB)) {
    case CHA_CELL_TEXT:
        static_cast<char**>(out)[*count] = static_cast<char* const*>(c.cells)[r];
        break;
    case CHA_CELL_16:
        static_cast<int16_t*>(out)[*count] = static_cast<const int16_t*>(c.cells)[r];
        break;
    default:
        static_cast<int32_t*>(out)[*count] = static_cast<const int32_t*>(c.cells)[r];
        break;
    }
    if (cha_cell_has_value(keyB, c.cells, r))
        ++*count;
}

}  // namespace

// Columns of A are walked in order, then rows, then columns of B, so a row can contribute several
// values. Texts in out are the table's own pointers, not copies.
int cha_table_lookup(const ChaTable* table, int32_t keyA, int32_t keyB, const void* key,
                     int32_t* count, void* out, int32_t capacity)
{
    int32_t dummy = 0;
    // Lets the rest of the function count without testing for null when the caller does not want
    // the number.
    if (!count)
        count = &dummy;
    *count = 0;
    // Tested before the table and the key, so a missing out array or a capacity below 1 reports 1
    // even for a null table.
    if (keyA == CHA_KEY_NONE || keyB == CHA_KEY_NONE || capacity < 1 || !out)
        return 1;
    if (!table || !table->pChaColomn || !key || keyA < 0 || keyB < 0)
        return 0;
    const int n = table->sNoOfKeys;
    if (keyA == CHA_INDEX) {
        const int32_t row = *static_cast<const int32_t*>(key);
        if (row < 0 || row >= table->lNoOfEntries)
            return 0;
        for (int k = 0; k < n; ++k) {
            const ChaColomn& c = table->pChaColomn[k];
            if (c.keyType != keyB)
                continue;
            put_cell(c, keyB, row, out, count);
            // Returns as soon as out is full, which keeps the next put_cell in bounds. The result
            // is therefore 1 also when the last match exactly fills the array.
            if (*count >= capacity)
                return 1;
        }
        return 0;
    }
    const int widthA = cha_key_width(table, keyA);
    for (int a = 0; a < n; ++a) {
        const ChaColomn& ca = table->pChaColomn[a];
        if (ca.keyType != keyA)
            continue;
        for (int32_t j = 0; j < table->lNoOfEntries; ++j) {
            if (!cell_equals(ca, widthA, j, key))
                continue;
            if (keyB == CHA_INDEX) {
                // A row number needs no test for a value, so each matching row is counted.
                static_cast<int32_t*>(out)[(*count)++] = j;
                if (*count >= capacity)
                    return 1;
                continue;
            }
            for (int b = 0; b < n; ++b) {
                const ChaColomn& cb = table->pChaColomn[b];
                if (cb.keyType != keyB)
                    continue;
                put_cell(cb, keyB, j, out, count);
                if (*count >= capacity)
                    return 1;
            }
        }
    }
    return 0;
}

int cha_table_lookup32(const ChaTable* table, int32_t keyA, int32_t keyB, const void* key,
                       int32_t* count, void* out, int32_t capacity)
{
    return cha_table_lookup(table, keyA, keyB, key, count, out, capacity);
}

// The caller must cast the cells by cha_key_width and must not free them. When several columns
// share the type, the later ones are reachable only through the lookups.
void* cha_table_column(const ChaTable* table, int32_t keyType)
{
    if (!table || keyType <= 0)
        return nullptr;
    for (int k = 0; table->pChaColomn && k < table->sNoOfKeys; ++k)
        if (table->pChaColomn[k].keyType == keyType)
            return table->pChaColomn[k].cells;
    return nullptr;
}

const char* cha_table_key_name_at(const ChaTable* table, int16_t column)
{
    if (!table || !table->pChaColomn || column < 0 || column >= table->sNoOfKeys)
        return nullptr;
    return table->pChaColomn[column].name;
}

int32_t cha_table_key_type_at(const ChaTable* table, int16_t column)
{
    if (!table || !table->pChaColomn || column < 0 || column >= table->sNoOfKeys)
        return CHA_KEY_NONE;
    return table->pChaColomn[column].keyType;
}

const char* cha_table_key_name(const ChaTable* table, int32_t keyType)
{
    if (keyType == CHA_INDEX)
        return kKeyNames[CHA_INDEX];
    if (!table || keyType < 0)
        return nullptr;
    for (int k = 0; table->pChaColomn && k < table->sNoOfKeys; ++k)
        if (table->pChaColomn[k].keyType == keyType)
            return table->pChaColomn[k].name;
    return nullptr;
}

int cha_table_dump(const char* outPath, const char* title, const ChaTable* table)
{
    if (!outPath || !table)
        return 1;
    std::FILE* f = std::fopen(outPath, "w");
    if (!f)
        return 1;
    // Passing a null string to %s or fputs is undefined, so missing texts are printed as "(null)".
    auto text = [](const char* s) { return s ? s : "(null)"; };
    if (title)
        std::fprintf(f, "********  %s  ********\n\n", title);
    std::fprintf(f, "pchName: %s\n", text(table->pchName));
    std::fprintf(f, "sNoOfKeys: %d\n", table->sNoOfKeys);
    std::fprintf(f, "lNoOfEntries: %d\n", table->lNoOfEntries);
    std::fprintf(f, "pChaColomn: \n");
    const int n = table->pChaColomn ? table->sNoOfKeys : 0;
    if (n > 0) {
        for (int k = 0; k < n; ++k)
            std::fprintf(f, k ? " ; %d" : "%d", table->pChaColomn[k].keyType);
        std::fputc('\n', f);
        for (int k = 0; k < n; ++k)
            std::fprintf(f, k ? " ; %s" : "%s", text(table->pChaColomn[k].name));
        std::fputc('\n', f);
        for (int32_t r = 0; r < table->lNoOfEntries; ++r) {
            for (int k = 0; k < n; ++k) {
                const ChaColomn& c = table->pChaColomn[k];
                if (k)
                    std::fputs(" ; ", f);
                switch (cha_key_width(table, c.keyType)) {
                case CHA_CELL_TEXT:
                    std::fputs(text(static_cast<char* const*>(c.cells)[r]), f);
                    break;
                case CHA_CELL_16:
                    std::fprintf(f, "%d", static_cast<const int16_t*>(c.cells)[r]);
                    break;
                default:
                    // Empty cells appear as their stored numbers: -1, or -2147483648 for the
                    // metric keys.
                    std::fprintf(f, "%d", static_cast<const int32_t*>(c.cells)[r]);
                    break;
                }
            }
            std::fputc('\n', f);
        }
    }
    // The error state has to be read while the stream is still open. fclose stands first in the
    // condition below, so the file is closed in either case, and a failure while flushing the last
    // data is reported too.
    const bool ok = !std::ferror(f);
    return std::fclose(f) == 0 && ok ? 0 : 1;
}

char* text_read_line(char* buffer, int n, std::FILE* file)
{
    if (!buffer || n < 2 || !file)
        return nullptr;
    int len = 0;
    for (;;) {
        // Tested before reading, so no character is lost at the cut. With n = 256, a line of
        // exactly 255 characters comes back without its LF, and the next call returns that LF as a
        // line of its own.
        if (len >= n - 1) {
            buffer[len] = '\0';
            return buffer;
        }
        int c = std::fgetc(file);
        if (c == EOF) {
            // Only an end with nothing read is reported as null; a last line without a line end is
            // still delivered.
            if (len == 0)
                return nullptr;
            buffer[len] = '\0';
            return buffer;
        }
        if (c == '\n' || c == '\r') {
            buffer[len++] = '\n';
            buffer[len] = '\0';
            if (c == '\r') {
                // One character is read ahead to see whether a LF belongs to this CR. Anything
                // else is the start of the next line and goes back to the stream.
                int d = std::fgetc(file);
                if (d != '\n' && d != EOF && std::ungetc(d, file) == EOF)
                    return nullptr;
            }
            return buffer;
        }
        buffer[len++] = static_cast<char>(c);
    }
}

// Copies exactly len bytes, including any NUL among them, so the source need not be terminated but
// must have len readable bytes. The result is released with std::free.
char* str_dup_len(const char* bytes, int32_t len)
{
    if (!bytes || len < 1 || len > 32767)
        return nullptr;
    auto* s = static_cast<char*>(std::malloc(static_cast<size_t>(len) + 1));
    if (!s)
        return nullptr;
    std::memcpy(s, bytes, static_cast<size_t>(len));
    s[len] = '\0';
    return s;
}
