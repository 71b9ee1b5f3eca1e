#include "util/text_table.h"

#include "util/core_message.h"
#include "util/memory.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const char kNoMemory[] = "cannot allocate memory for table struct\n";

char* copy_string(const char* s, size_t n)
{
    char* out = static_cast<char*>(std::malloc(n + 1));
    if (!out)
        return nullptr;
    std::memcpy(out, s, n);
    out[n] = 0;
    return out;
}


bool grow_rows(TextTable* t)
{
    if (t->count < t->capacity)
        return true;
    int32_t cap = t->capacity + 100;
    auto* rows = static_cast<TextTableRow*>(std::realloc(t->rows, sizeof(TextTableRow) * cap));
    if (!rows)
        return false;
    std::memset(rows + t->capacity, 0, sizeof(TextTableRow) * 100);
    t->rows = rows;
    t->capacity = cap;
    return true;
}

bool grow_fields(TextTableRow* r)
{
    if (r->count < r->capacity)
        return true;
    int32_t cap = r->capacity + 10;
    auto* f = static_cast<TextTableField*>(std::realloc(r->fields, sizeof(TextTableField) * cap));
    if (!f)
        return false;
    std::memset(f + r->capacity, 0, sizeof(TextTableField) * 10);
    r->fields = f;
    r->capacity = cap;
    return true;
}

bool add_field(TextTableRow* r, const char* s, size_t n, char delim)
{
    if (!grow_fields(r))
        return false;
    char* text = copy_string(s, n);
    if (!text)
        return false;
    r->fields[r->count].text = text;
    r->fields[r->count].delimiter = delim;
    ++r->count;
    return true;
}

void write_rows(const TextTable* t, std::FILE* out)
{
    for (int32_t i = 0; t && i < t->count; ++i) {
        const TextTableRow& r = t->rows[i];
        for (int32_t k = 0; k < r.count; ++k) {
            const TextTableField& f = r.fields[k];
            if (f.delimiter)
                std::fprintf(out, "%s%c", f.text ? f.text : "", f.delimiter);
            else
                std::fprintf(out, "%s", f.text ? f.text : "");
        }
        std::fprintf(out, "\n");
    }
}

} // namespace

void str_trim_left(char* s)
{
    if (!s)
        return;
    size_t i = 0;
    while (s[i] == ' ')
        ++i;
    if (i)
        std::memmove(s, s + i, std::strlen(s + i) + 1);
}

void str_trim_right(char* s)
{
    if (!s)
        return;
    size_t n = std::strlen(s);
    while (n > 0 && s[n - 1] == ' ')
        s[--n] = 0;
}

void str_remove_tabs(char* s)
{
    if (!s)
        return;
    char* w = s;
    for (char* p = s; *p; ++p)
        if (*p != '\t')
            *w++ = *p;
    *w = 0;
}

void str_squeeze_blanks(char* s)
{
    if (!s)
        return;
    char* w = s;
    for (char* p = s; *p; ++p)
        if (!(*p == ' ' && w > s && w[-1] == ' '))
            *w++ = *p;
    *w = 0;
}

char* str_next_token(char** cursor, const char* delims, char* delimiter)
{
    if (delimiter)
        *delimiter = 0;
    if (!cursor || !*cursor)
        return nullptr;
    char* t = *cursor;
    char* d = delims ? std::strpbrk(t, delims) : nullptr;
    if (!d && *t == 0)
        return nullptr;
    size_t n = d ? static_cast<size_t>(d - t) : std::strlen(t);
    char* token = copy_string(t, n);
    if (delimiter)
        *delimiter = d ? *d : 0;
    *cursor = d ? d + 1 : t + n;
    return token;
}

namespace {

// Reads one line into line (room for cap characters and a NUL), without its
// end: a line ends at LF, CR or CR LF, and the last one needs no end. 1 with
// the line (*ended tells whether a line end followed), 0 at the end of the
// file, -1 for a line of more than cap characters (its rest is not read).
int read_line(std::FILE* in, char* line, size_t cap, size_t* n, bool* ended)
{
    size_t k = 0;
    *ended = false;
    for (;;) {
        int c = getc_unlocked(in);
        if (c == EOF)
            break;
        if (c == '\n') {
            *ended = true;
            break;
        }
        if (c == '\r') {
            int next = getc_unlocked(in);
            if (next != '\n' && next != EOF)
                std::ungetc(next, in);
            *ended = true;
            break;
        }
        if (k == cap) {
            *n = k;
            return -1;
        }
        line[k++] = static_cast<char>(c);
    }
    line[k] = 0;
    *n = k;
    return (k > 0 || *ended) ? 1 : 0;
}

} // namespace

int readtable_cut(TextTable** table, const char* path, const char* cut, const char* delims)
{
    if (!table || !path)
        return 1;
    const bool from_stdin = std::strcmp(path, "-") == 0;
    std::FILE* in = from_stdin ? stdin : std::fopen(path, "r");
    if (!in) {
        core_message("cannot open input file %s\n", path);
        return 1;
    }
    auto* t = static_cast<TextTable*>(zaqmalloc(sizeof(TextTable)));
    *table = t;
    if (!t) {
        core_message("%s", kNoMemory);
        if (!from_stdin)
            std::fclose(in);
        return 1;
    }
    const char* D = delims ? delims : "";
    const bool two_blanks = std::strcmp(D, "  ") == 0;
    const bool three_blanks = std::strcmp(D, "   ") == 0;
    char line[kTableLineMax + 1];
    int result = 0;
    for (;;) {
        size_t n = 0;
        bool ended = false;
        const int got = read_line(in, line, kTableLineMax, &n, &ended);
        if (got == 0)
            break;
        if (got < 0) {
            // Refused before it is split: a longer line is no row of any
            // table this reader is made for.
            core_message("line %d of %s is longer than %d characters\n", t->count + 1,
                         path, static_cast<int>(kTableLineMax));
            result = kTableLineTooLong;
            break;
        }
        if (cut && *cut) {
            char* c = std::strstr(line, cut);
            if (c) {
                *c = 0;
                ended = false;  // the line end went with the cut
            }
        }
        if (two_blanks)
            str_squeeze_blanks(line);
        if (three_blanks) {
            // Trailing blanks are kept in front of a line end, as always.
            str_trim_left(line);
            if (!ended)
                str_trim_right(line);
            str_squeeze_blanks(line);
        }
        n = std::strlen(line);
        if (!grow_rows(t)) {
            core_message("%s", kNoMemory);
            result = 1;
            break;
        }
        TextTableRow* r = &t->rows[t->count++];
        r->text = copy_string(line, n);
        if (!r->text) {
            core_message("%s", kNoMemory);
            result = 1;
            break;
        }
        size_t pos = 0;
        bool ok = true;
        while (ok) {
            const char* rest = line + pos;
            const char* d = std::strpbrk(rest, D);
            if (!d && *rest == 0)
                break;
            if (d) {
                ok = add_field(r, rest, static_cast<size_t>(d - rest), *d);
                pos = static_cast<size_t>(d - line) + 1;
            } else {
                ok = add_field(r, rest, std::strlen(rest), 0);
                break;
            }
        }
        if (!ok) {
            core_message("%s", kNoMemory);
            result = 1;
            break;
        }
    }
    // A file that cannot be read (a folder, an input error) is refused like
    // one that cannot be opened.
    if (result == 0 && std::ferror(in)) {
        core_message("cannot read input file %s\n", path);
        result = 1;
    }
    if (!from_stdin)
        std::fclose(in);
    return result;
}

int readtable(TextTable** table, const char* path, const char* delims)
{
    return readtable_cut(table, path, nullptr, delims);
}

int freezeile(TextTable* table, int32_t row)
{
    if (!table || row < 0 || row >= table->count) {
        core_message("freezeile no such line %d\n", row);
        return 0;
    }
    TextTableRow* r = &table->rows[row];
    for (int32_t k = 0; k < r->count; ++k)
        std::free(r->fields[k].text);
    std::free(r->fields);
    std::free(r->text);
    std::memset(r, 0, sizeof *r);
    return 0;
}

void readtable_free(TextTable** table)
{
    if (!table || !*table)
        return;
    TextTable* t = *table;
    for (int32_t i = 0; i < t->count; ++i)
        freezeile(t, i);
    std::free(t->rows);
    std::free(t);
    *table = nullptr;
}

int delete_line(TextTable* table, int32_t row)
{
    if (!table)
        return 1;
    if (row < 0) {
        std::printf("<delete_line> cannot delete negative lines.\n");
        return 1;
    }
    if (row >= table->count) {
        std::printf("<delete_line> no such line %d\n", row);
        return 1;
    }
    freezeile(table, row);
    std::memmove(table->rows + row, table->rows + row + 1,
                 sizeof(TextTableRow) * static_cast<size_t>(table->count - row - 1));
    --table->count;
    std::memset(&table->rows[table->count], 0, sizeof(TextTableRow));
    return 0;
}

int insert_line(TextTable* table, int32_t row)
{
    if (!table)
        return 1;
    if (row < 0) {
        std::printf("<insert_line> cannot insert negative lines.\n");
        return 1;
    }
    if (row > table->count) {
        std::printf("<insert_line> cannot create gaps when inserting lines\n");
        return 1;
    }
    if (!grow_rows(table)) {
        core_message("%s", kNoMemory);
        return 1;
    }
    std::memmove(table->rows + row + 1, table->rows + row,
                 sizeof(TextTableRow) * static_cast<size_t>(table->count - row));
    std::memset(&table->rows[row], 0, sizeof(TextTableRow));
    ++table->count;
    return 0;
}

int insert_column(TextTable* table, int32_t row, int32_t column, const char* text,
                  const char* delimiter)
{
    if (!table)
        return 1;
    if (row < 0) {
        std::printf("<insert_column> cannot insert into negative lines.\n");
        return 1;
    }
    if (row >= table->count) {
        std::printf("<insert_column> no such line %d\n", row);
        return 1;
    }
    if (column < 0) {
        std::printf("<insert_column> cannot insert into negative columns.\n");
        return 1;
    }
    TextTableRow* r = &table->rows[row];
    if (column < r->count) {
        std::printf("<insert_column> column exists already.\n");
        return 1;
    }
    if (column > r->count) {
        std::printf("<insert_column> cannot insert columns with leaks.\n");
        return 1;
    }
    const char* s = text ? text : "";
    if (!add_field(r, s, std::strlen(s), delimiter ? *delimiter : 0)) {
        core_message("%s", kNoMemory);
        return 1;
    }
    return 0;
}

int writetable(const TextTable* table, const char* path)
{
    std::FILE* out = path ? std::fopen(path, "w") : nullptr;
    if (!out) {
        core_message("cannot open input file %s\n", path ? path : "");
        return 1;
    }
    write_rows(table, out);
    return std::fclose(out) == 0 ? 0 : 1;
}

int writetable_status(const TextTable* table, const char* path, int* status)
{
    int st = writetable(table, path);
    if (status)
        *status = st;
    return st;
}

void printtable(const TextTable* table) { write_rows(table, stdout); }

void table_fill_delims(TextTable* table, char delimiter)
{
    for (int32_t i = 0; table && i < table->count; ++i)
        for (int32_t k = 0; k < table->rows[i].count; ++k)
            if (table->rows[i].fields[k].delimiter == 0)
                table->rows[i].fields[k].delimiter = delimiter;
}

void readtable_trim(TextTable* table)
{
    for (int32_t i = 0; table && i < table->count; ++i)
        for (int32_t k = 0; k < table->rows[i].count; ++k) {
            str_trim_left(table->rows[i].fields[k].text);
            str_trim_right(table->rows[i].fields[k].text);
        }
}

void table_remove_tabs(TextTable* table)
{
    for (int32_t i = 0; table && i < table->count; ++i)
        for (int32_t k = 0; k < table->rows[i].count; ++k)
            str_remove_tabs(table->rows[i].fields[k].text);
}

void table_report_blanks(const TextTable* table)
{
    for (int32_t i = 0; table && i < table->count; ++i)
        for (int32_t k = 0; k < table->rows[i].count; ++k) {
            const char* s = table->rows[i].fields[k].text;
            if (s && std::strchr(s, ' '))
                std::printf("blanks in %s, zeile %d spalte %d\n", s, i + 1, k + 1);
        }
}

// ---------------------------------------------------------------------------
// Sorting

namespace {

const char* field_or_empty(const TextTableRow* r, int32_t k)
{
    return (k >= 0 && k < r->count && r->fields[k].text) ? r->fields[k].text : "";
}

// Settings of table_sort_by_column for the duration of one sort.
struct ColumnSort {
    int32_t column;
    int text;
    int direction;
} g_column_sort;

long column_number(const char* s)
{
    if (s[0] == 'x' || s[0] == 'X')
        return std::strtol(s + 1, nullptr, 16);
    return std::strtol(s, nullptr, 10);
}

int compare_by_column(const void* a, const void* b)
{
    const char* ka = field_or_empty(static_cast<const TextTableRow*>(a), g_column_sort.column);
    const char* kb = field_or_empty(static_cast<const TextTableRow*>(b), g_column_sort.column);
    int c;
    if (g_column_sort.text) {
        c = std::strcmp(ka, kb);
        c = (c > 0) - (c < 0);
    } else {
        long na = column_number(ka), nb = column_number(kb);
        c = (na > nb) - (na < nb);
    }
    return c * g_column_sort.direction;
}

const char* skip_backslash(const char* s) { return s[0] == '\\' ? s + 1 : s; }

} // namespace

int table_row_compare(const void* a, const void* b)
{
    auto* ra = static_cast<const TextTableRow*>(a);
    auto* rb = static_cast<const TextTableRow*>(b);
    int32_t n = ra->count < rb->count ? ra->count : rb->count;
    for (int32_t k = 0; k < n; ++k) {
        int c = std::strcmp(field_or_empty(ra, k), field_or_empty(rb, k));
        if (c)
            return c;
    }
    return (ra->count > rb->count) - (ra->count < rb->count);
}

int table_row_compare_names(const void* a, const void* b)
{
    auto* ra = static_cast<const TextTableRow*>(a);
    auto* rb = static_cast<const TextTableRow*>(b);
    // Rows are checked by table_sort_names before sorting; a malformed pair
    // here only orders by field count.
    if (ra->count != rb->count || ra->count < 3)
        return (ra->count > rb->count) - (ra->count < rb->count);
    const char* a0 = skip_backslash(field_or_empty(ra, 0));
    const char* b0 = skip_backslash(field_or_empty(rb, 0));
    const char* a2 = skip_backslash(field_or_empty(ra, 2));
    const char* b2 = skip_backslash(field_or_empty(rb, 2));
    int sa = std::strstr(a0, ".sc") != nullptr, sb = std::strstr(b0, ".sc") != nullptr;
    if (sa != sb)
        return sa - sb;
    sa = std::strstr(a2, ".sc") != nullptr;
    sb = std::strstr(b2, ".sc") != nullptr;
    if (sa != sb)
        return sa - sb;
    int c = static_cast<unsigned char>(a0[0]) - static_cast<unsigned char>(b0[0]);
    if (c)
        return c;
    c = std::strcmp(a2, b2);
    if (c)
        return c;
    c = std::strcmp(a0, b0);
    if (c)
        return c;
    std::printf(" Checking %s + %s against \n          %s + %s\n", a0, a2, b0, b2);
    std::printf("*******************   Doppelte definition: %s %s\n", a0, a2);
    return 0;
}

int table_row_compare_traced(const void* a, const void* b)
{
    auto* ra = static_cast<const TextTableRow*>(a);
    auto* rb = static_cast<const TextTableRow*>(b);
    int32_t n = ra->count < rb->count ? ra->count : rb->count;
    for (int32_t k = 0; k < n; ++k) {
        const char* fa = field_or_empty(ra, k);
        const char* fb = field_or_empty(rb, k);
        if (k == 1) {
            int c = std::strncmp(fa, fb, 2);
            if (c) {
                std::printf("fall 1 returning %d\n", c);
                return c;
            }
            if (ra->count > 2 && rb->count > 2) {
                int sa = std::strstr(fa, ".sc") != nullptr, sb = std::strstr(fb, ".sc") != nullptr;
                if (sa && !sb) {
                    std::printf("fall 2 returning %d\n", 1);
                    return 1;
                }
                if (!sa && sb) {
                    std::printf("fall 3 returning %d\n", -1);
                    return -1;
                }
            }
            continue;
        }
        int c = std::strcmp(fa, fb);
        if (c) {
            std::printf("fall 4 returning %d\n", c);
            return c;
        }
    }
    int c = (ra->count > rb->count) - (ra->count < rb->count);
    if (c == 0)
        std::printf("returning zero %s %s\n", ra->text ? ra->text : "", rb->text ? rb->text : "");
    return c;
}

int table_sort(TextTable* table)
{
    if (!table || !table->rows)
        return 1;
    std::qsort(table->rows, static_cast<size_t>(table->count), sizeof(TextTableRow),
               table_row_compare);
    return 0;
}

int table_sort_by_column(TextTable* table, int32_t column, int text, int direction)
{
    if (!table || !table->rows)
        return 1;
    g_column_sort = {column, text, direction};
    std::qsort(table->rows, static_cast<size_t>(table->count), sizeof(TextTableRow),
               compare_by_column);
    return 0;
}

int table_sort_names(TextTableRow* rows, int32_t count)
{
    if (!rows)
        return 1;
    for (int32_t i = 1; i < count; ++i) {
        if (rows[i].count != rows[0].count) {
            std::printf("Unexpected: Number of columns unequal: %d <-> %d\n", rows[0].count,
                        rows[i].count);
            std::printf("in  %s <-> %s\n", rows[0].text ? rows[0].text : "",
                        rows[i].text ? rows[i].text : "");
            return 2;
        }
    }
    if (count > 0 && rows[0].count < 3) {
        std::printf("Unexpected: Too few Number of columns, min. 3 expected\n");
        std::printf("in  %s <-> %s\n", rows[0].text ? rows[0].text : "",
                    rows[0].text ? rows[0].text : "");
        return 2;
    }
    if (count > 1)
        std::qsort(rows, static_cast<size_t>(count), sizeof(TextTableRow), table_row_compare_names);
    return 0;
}
