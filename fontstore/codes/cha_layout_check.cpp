// Checks of character layout files and the glyph-index-to-name map.
//
// The checks group rows by sorting instead of looking every row up against
// all others, so large tables are checked in n log n; the messages come in
// the same order as a row-by-row walk gives them.
#include "fontstore/codes/cha_table.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fontstore/codes/cha_table_internal.h"
#include "util/util.h"

namespace {

std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

std::string format(const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    va_list copy;
    va_copy(copy, ap);
    int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string s;
    if (n > 0) {
        s.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(&s[0], s.size(), fmt, ap);
        s.resize(static_cast<size_t>(n));
    }
    va_end(ap);
    return s;
}

const char* text(const char* s)
{
    return s ? s : "(null)";
}

void report(ChaMessageFunc message, const std::string& s)
{
    if (message)
        message(0, s.c_str());
}

// A value of a key column and the row that holds it.
struct Cell {
    int32_t number;
    const char* text;
    int32_t row;
};

struct CellOrder {
    bool isText;
    int compare(const Cell& a, const Cell& b) const
    {
        if (isText)
            return std::strcmp(a.text, b.text);
        return a.number < b.number ? -1 : a.number > b.number ? 1 : 0;
    }
    bool operator()(const Cell& a, const Cell& b) const
    {
        int c = compare(a, b);
        return c != 0 ? c < 0 : a.row < b.row;
    }
};

// The value of column c at row r as a Cell.
Cell cell_at(const ChaColomn& c, int width, int32_t r)
{
    Cell v{0, nullptr, r};
    if (width == CHA_CELL_TEXT)
        v.text = static_cast<char* const*>(c.cells)[r];
    else if (width == CHA_CELL_16)
        v.number = static_cast<const int16_t*>(c.cells)[r];
    else
        v.number = static_cast<const int32_t*>(c.cells)[r];
    return v;
}

int check_values(const ChaTable& t, const char* path, const char* keyName, int32_t key,
                 ChaMessageFunc message, int flags)
{
    const int32_t rows = cha_table_max_value(&t, CHA_INDEX) + 1;
    const int width = cha_key_width(&t, key);
    size_t cells = 0;
    for (int k = 0; k < t.sNoOfKeys; ++k)
        if (t.pChaColomn[k].keyType == key)
            cells += static_cast<size_t>(rows);
    auto* all = static_cast<Cell*>(zaqmalloc(cells * sizeof(Cell)));
    auto* marked = static_cast<char*>(zaqmalloc(static_cast<size_t>(rows)));
    if (!all || !marked) {
        std::free(all);
        std::free(marked);
        report(message, "*** error: out of memory ***");
        return CHA_CHECK_NO_MEMORY;
    }
    size_t n = 0;
    for (int k = 0; k < t.sNoOfKeys; ++k) {
        const ChaColomn& c = t.pChaColomn[k];
        if (c.keyType != key)
            continue;
        for (int32_t r = 0; r < rows; ++r)
            if (cha_cell_has_value(key, c.cells, r))
                all[n++] = cell_at(c, width, r);
    }
    const CellOrder order{width == CHA_CELL_TEXT};
    std::sort(all, all + n, order);

    int result = 0;
    bool reported = false;
    auto general = [&] {
        if (!reported)
            report(message, format("*** warning: missing or multiple used character codes found in "
                                   "layout file \"%s\" ***",
                                   path));
        reported = true;
    };
    for (int32_t i = 0; i < rows; ++i) {
        if (marked[i])
            continue;
        // The row's value: the first column of the key that has one.
        const ChaColomn* col = nullptr;
        for (int k = 0; k < t.sNoOfKeys && !col; ++k)
            if (t.pChaColomn[k].keyType == key && cha_cell_has_value(key, t.pChaColomn[k].cells, i))
                col = &t.pChaColomn[k];
        if (col && (flags & 4)) {
            Cell v = cell_at(*col, width, i);
            auto same = [&](const Cell& a, const Cell& b) { return order.compare(a, b) < 0; };
            Cell* lo = std::lower_bound(all, all + n, v, same);
            Cell* hi = std::upper_bound(all, all + n, v, same);
            const long times = hi - lo;
            if (times > 1) {
                general();
                if (width == CHA_CELL_TEXT)
                    report(message, format("*** warning: value \"%s\" is used %ld times for key "
                                           "\"%s\" ***",
                                           v.text, times, keyName));
                else if (width == CHA_CELL_16)
                    report(message, format("*** warning: value \"%d (0x%04x)\" is used %ld times "
                                           "for key \"%s\" ***",
                                           v.number, static_cast<unsigned>(v.number) & 0xFFFFu,
                                           times, keyName));
                else
                    report(message, format("*** warning: value \"%d (0x%08x)\" is used %ld times "
                                           "for key \"%s\" ***",
                                           v.number, static_cast<unsigned>(v.number), times,
                                           keyName));
                for (Cell* p = lo; p != hi; ++p)
                    marked[p->row] = 1;
                result = CHA_CHECK_FAILED;
            }
        } else if (!col && (flags & 8)) {
            general();
            report(message,
                   format("*** warning: empty value found for key \"%s\" in row %ld ***", keyName,
                          static_cast<long>(i) + 1));
            result = CHA_CHECK_FAILED;
        }
    }
    std::free(all);
    std::free(marked);
    return result;
}

const ChaColomn* column_named(const ChaTable& t, const char* name)
{
    for (int k = 0; name && k < t.sNoOfKeys; ++k)
        if (t.pChaColomn[k].name && std::strcmp(t.pChaColomn[k].name, name) == 0)
            return &t.pChaColomn[k];
    return nullptr;
}

int check_references(const ChaTable& t, const ChaColomn& keyCol, const ChaColomn& refCol,
                     const char* keyName, const char* refName, ChaMessageFunc message)
{
    const int32_t rows = t.lNoOfEntries;
    auto key = [&](int32_t r) { return static_cast<const int32_t*>(keyCol.cells)[r]; };
    auto ref = [&](int32_t r) { return static_cast<char* const*>(refCol.cells)[r]; };
    auto named = [&](int32_t r) { return ref(r) && *ref(r); };

    // Rows with a key value and a name, by name and row; their key values
    // sorted.
    auto* byName = static_cast<Cell*>(zaqmalloc(static_cast<size_t>(rows) * sizeof(Cell)));
    auto* keys = static_cast<int32_t*>(zaqmalloc(static_cast<size_t>(rows) * sizeof(int32_t)));
    if (!byName || !keys) {
        std::free(byName);
        std::free(keys);
        report(message, "*** error: out of memory ***");
        return CHA_CHECK_NO_MEMORY;
    }
    size_t n = 0;
    for (int32_t r = 0; r < rows; ++r)
        if (key(r) >= 0 && named(r)) {
            keys[n] = key(r);
            byName[n++] = Cell{key(r), ref(r), r};
        }
    std::sort(keys, keys + n);
    const CellOrder order{true};
    std::sort(byName, byName + n, order);

    int result = 0;
    for (int32_t r = 0; r < rows; ++r)
        if (key(r) >= 0 && !named(r) && !std::binary_search(keys, keys + n, key(r))) {
            report(message, format("*** \"%s\" value %d refers to no \"%s\" value ***", keyName,
                                   key(r), refName));
            result = CHA_CHECK_FAILED;
        }
    for (int32_t d = 0; d < rows; ++d) {
        if (key(d) < 0 || !named(d))
            continue;
        Cell* p = std::lower_bound(byName, byName + n, Cell{0, ref(d), d}, order);
        for (++p; p < byName + n && std::strcmp(p->text, ref(d)) == 0; ++p)
            if (p->number != key(d)) {
                report(message, format("*** \"%s\" value \"%s\" refered to by \"%s\" value %d and "
                                       "%d ***",
                                       refName, ref(d), keyName, key(d), p->number));
                result = CHA_CHECK_FAILED;
            }
    }
    std::free(byName);
    std::free(keys);
    return result;
}

}  // namespace

int cha_layout_check(const char* path, const char* keyName, ChaMessageFunc message, int flags)
{
    if (flags == 0)
        return 0;
    ChaTable t;
    cha_table_init(&t);
    int st = cha_table_read(path, &t);
    if (st != 0) {
        report(message,
               format("*** error: character layout file \"%s\" missing or invalid ***", text(path)));
        cha_table_free(&t);
        return st;
    }
    if (flags & 1) {
        cha_table_free(&t);
        return 0;
    }
    const int32_t key = cha_table_key_type(&t, keyName);
    if (key == CHA_KEY_NONE) {
        report(message, format("*** error: encoding key \"%s\" not in layout file \"%s\" ***",
                               text(keyName), text(path)));
        cha_table_free(&t);
        return CHA_CHECK_NO_KEY;
    }
    int result = 0;
    if (flags & (4 | 8))
        result = check_values(t, path, keyName, key, message, flags);
    cha_table_free(&t);
    return result;
}

int cha_layout_check_reference(const char* path, const char* keyName, const char* refKeyName,
                               ChaMessageFunc message)
{
    ChaTable t;
    cha_table_init(&t);
    int st = cha_table_read(path, &t);
    if (st != 0) {
        report(message,
               format("*** error: character layout file \"%s\" missing or invalid ***", text(path)));
        cha_table_free(&t);
        return st;
    }
    int result = 0;
    const ChaColomn* keyCol = column_named(t, keyName);
    const ChaColomn* refCol = keyCol ? column_named(t, refKeyName) : nullptr;
    if (!keyCol || !refCol) {
        report(message, format("*** error: encoding key \"%s\" not in layout file \"%s\" ***",
                               text(keyCol ? refKeyName : keyName), text(path)));
        result = CHA_CHECK_NO_KEY;
    } else if (cha_key_width(&t, keyCol->keyType) == CHA_CELL_32 &&
               cha_key_width(&t, refCol->keyType) == CHA_CELL_TEXT) {
        result = check_references(t, *keyCol, *refCol, keyName, refKeyName, message);
        if (result == CHA_CHECK_FAILED)
            report(message, format("*** error: missing or multiple \"%s\" values found for "
                                   "reference key \"%s\" in layout file \"%s\" ***",
                                   refKeyName, keyName, path));
    }
    cha_table_free(&t);
    return result;
}

int cha_glyph_names_read(const char* path, char*** names, int32_t* count,
                         ChaMessageFunc message)
{
    if (count)
        *count = 0;
    if (names)
        *names = nullptr;
    if (!names || !count)
        return 1;
    ChaTable t;
    cha_table_init(&t);
    if (cha_table_read(path, &t) != 0) {
        report(message, format("bad status chaopen %s", text(path)));
        cha_table_free(&t);
        return 1;
    }
    const int32_t psName = cha_table_key_type(&t, "PSName");
    const int32_t glyInd = cha_table_key_type(&t, "GlyInd");
    if (psName == CHA_KEY_NONE || glyInd == CHA_KEY_NONE) {
        report(message, "Cannot find column PSName/GlyInd in cha file");
        cha_table_free(&t);
        return 1;
    }
    const int64_t n = static_cast<int64_t>(cha_table_max_value(&t, glyInd)) + 1;
    const size_t slots = n > 0 ? static_cast<size_t>(n) : 0;
    auto* array = static_cast<char**>(zaqmalloc(slots * sizeof(char*)));
    auto* found = static_cast<const char**>(zaqmalloc(slots * sizeof(char*)));
    if (!array || !found) {
        std::free(array);
        std::free(found);
        cha_table_free(&t);
        return 1;
    }
    // For each glyph index the name that a look-up from GlyInd to PSName
    // gives first: glyph columns in order, rows in order, name columns in
    // order.
    const int widthG = cha_key_width(&t, glyInd);
    for (int a = 0; a < t.sNoOfKeys; ++a) {
        const ChaColomn& ca = t.pChaColomn[a];
        if (ca.keyType != glyInd)
            continue;
        for (int32_t j = 0; j < t.lNoOfEntries; ++j) {
            const int32_t g = cell_at(ca, widthG, j).number;
            if (g < 0 || g >= n || found[g])
                continue;
            for (int b = 0; b < t.sNoOfKeys && !found[g]; ++b) {
                const ChaColomn& cb = t.pChaColomn[b];
                if (cb.keyType == psName && cha_cell_has_value(psName, cb.cells, j))
                    found[g] = static_cast<char* const*>(cb.cells)[j];
            }
        }
    }
    for (int64_t g = 0; g < n; ++g) {
        if (found[g]) {
            report(message, format("Mapping: GID %d PSName %s", static_cast<int>(g), found[g]));
            array[g] = strdup(found[g]);
        } else {
            report(message, format("No PSName found for GID %d", static_cast<int>(g)));
        }
    }
    std::free(found);
    cha_table_free(&t);
    *names = array;
    *count = static_cast<int32_t>(n > 0 ? n : 0);
    return 0;
}

int32_t cha_glyph_names_free(char** names, int32_t count)
{
    for (int32_t g = 0; names && g < count; ++g)
        free_and_null(&names[g]);
    return count;
}
