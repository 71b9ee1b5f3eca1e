// Line-record text files.
#include "outline/geometry/line_records.h"
#include "outline/geometry/outline_messages.h"

#include "util/util.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Handed to outline_message in the place where other calls put a format, so keep it free of
// percent signs.
const char* const kNoMemory = "cannot allocate memory for file struct\n";

char* copy_text(const char* s, size_t n)
{
    // The copy comes from malloc and must be released with free, as freerec does.
    auto* c = static_cast<char*>(std::malloc(n + 1));
    if (c) {
        if (n)
            std::memcpy(c, s, n);
        c[n] = 0;
    }
    return c;
}

// Appends a record with a copy of n characters of text. False when memory
// runs out (nothing is appended then).
bool append(AfFile* f, const char* text, size_t n)
{
    if (f->count >= f->capacity) {
        // Checked before the addition so that capacity + 100 cannot overflow.
        if (f->capacity > INT32_MAX - 100)
            return false;
        const int32_t capacity = f->capacity + 100;
        auto* r = static_cast<AfRecord*>(
            std::realloc(f->records, static_cast<size_t>(capacity) * sizeof(AfRecord)));
        // A failed realloc leaves the old block valid and still owned by f, so records is replaced
        // only after this test.
        if (!r)
            return false;
        // Realloc leaves the added part unset; zeroing it gives unused records a null text.
        std::memset(r + f->capacity, 0, 100 * sizeof(AfRecord));
        f->records = r;
        f->capacity = capacity;
    }
    char* copy = copy_text(text, n);
    if (!copy)
        return false;
    // The record is filled only once its copy exists, so count never covers a half-made record. A
    // failed copy may still leave a larger capacity behind.
    f->records[f->count].text = copy;
    f->records[f->count].number = f->count + 1;
    ++f->count;
    return true;
}

bool write_lines(std::FILE* out, const AfFile* file)
{
    for (int32_t i = 0; file && i < file->count; ++i) {
        const char* t = file->records[i].text;
        // A record whose text was freed still produces an empty line, which keeps the following
        // lines in their places.
        if ((t && std::fputs(t, out) == EOF) || std::fputc('\n', out) == EOF)
            return false;
    }
    return true;
}

} // namespace

int afread(AfFile** file, const char* path)
{
    if (!file || !path)
        return 1;
    std::FILE* in = std::fopen(path, "r");
    if (!in) {
        outline_message("cannot open input file %s\n", path);
        return 1;
    }
    // The zeroed struct is a valid empty file: append can realloc its null records, and affree
    // accepts it. It is stored in *file at once, so a later failure leaves the partial file with
    // the caller. An earlier AfFile in *file is not freed here.
    auto* f = static_cast<AfFile*>(std::calloc(1, sizeof(AfFile)));
    *file = f;
    if (!f) {
        outline_message(kNoMemory);
        std::fclose(in);
        return 1;
    }
    std::string piece;
    piece.resize(static_cast<size_t>(kAfLinePiece) + 1);
    int result = 0;
    // A line of 200000 characters becomes three records of 99999, 99999 and 2 characters. Each
    // takes its own number, so numbers after a long line run ahead of the lines in the file.
    while (std::fgets(&piece[0], kAfLinePiece + 1, in)) {
        size_t n = std::strlen(piece.c_str());
        if (n > 0 && piece[n - 1] == '\n') {
            --n;
        } else if (n == static_cast<size_t>(kAfLinePiece)) {
            // A piece that fills the buffer exactly: its line feed, when it
            // comes next, ends this line and makes no empty record.
            const int c = std::getc(in);
            if (c != '\n' && c != EOF)
                std::ungetc(c, in);
        }
        if (!append(f, piece.c_str(), n)) {
            outline_message(kNoMemory);
            result = 1;
            break;
        }
    }
    // fgets returns null both at the end of the file and on a read error; only ferror tells them
    // apart.
    if (result == 0 && std::ferror(in)) {
        outline_message("cannot read input file %s\n", path);
        result = 1;
    }
    std::fclose(in);
    return result;
}

int affree(AfFile** file)
{
    if (!file || !*file)
        return 0;
    AfFile* f = *file;
    // Records already emptied by freerec hold null, which free accepts. The texts must go before
    // the array that points to them.
    for (int32_t i = 0; i < f->count; ++i)
        freerec(f, i);
    std::free(f->records);
    std::free(f);
    *file = nullptr;
    return 0;
}

int freerec(AfFile* file, int32_t i)
{
    if (!file || !file->records || file->count <= 0)
        return 0;
    if (i < 0 || i >= file->count) {
        outline_message("freerec no such line %d\n", i);
        return 0;
    }
    // The null keeps affree from freeing the text twice and lets the other routines skip it.
    std::free(file->records[i].text);
    file->records[i].text = nullptr;
    return 0;
}

int afaddline(AfFile* file, char* text)
{
    if (!file)
        return 1;
    // The caller's buffer must be writable, since the line feed is cut in place. Only one is
    // removed: "a\n\n" is stored as "a\n". A null text is appended as an empty line.
    size_t n = text ? std::strlen(text) : 0;
    if (n > 0 && text[n - 1] == '\n')
        text[--n] = 0;
    if (!append(file, text ? text : "", n)) {
        outline_message(kNoMemory);
        return 1;
    }
    return 0;
}

AfFile* afcopy(const AfFile* file)
{
    if (!file)
        return nullptr;
    auto* c = static_cast<AfFile*>(std::calloc(1, sizeof(AfFile)));
    // The copy takes the full capacity rather than just count, because append relies on capacity
    // matching the allocated block. A file with capacity 0 gives an empty copy with null records.
    if (c && file->capacity > 0) {
        c->records = static_cast<AfRecord*>(
            std::calloc(static_cast<size_t>(file->capacity), sizeof(AfRecord)));
        if (c->records) {
            c->capacity = file->capacity;
            // c->count advances with the loop, so when a copy fails affree releases exactly the
            // texts made so far and sets c to null, which leads to the message below.
            for (int32_t i = 0; i < file->count; ++i, ++c->count) {
                const char* t = file->records[i].text;
                c->records[i].number = file->records[i].number;
                if (t && !(c->records[i].text = copy_text(t, std::strlen(t)))) {
                    affree(&c);
                    break;
                }
            }
        } else {
            std::free(c);
            c = nullptr;
        }
    }
    if (!c)
        outline_message("<afcopy> %s", kNoMemory);
    return c;
}

int afwrite(const AfFile* file, const char* path)
{
    std::string temp;
    std::FILE* out = path && *path ? fopen_beside(path, &temp) : nullptr;
    if (!out) {
        outline_message("cannot open input file %s\n", path ? path : "");
        return 1;
    }
    bool ok = write_lines(out, file);
    // fclose comes first in the expression so that it runs even after a failed write; its own
    // failure counts too, as buffered text may be written only then.
    ok = std::fclose(out) == 0 && ok;
    // Renaming only after a complete write and close leaves an existing target untouched when
    // writing fails.
    if (ok && std::rename(temp.c_str(), path) == 0)
        return 0;
    std::remove(temp.c_str());
    outline_message("cannot write file %s\n", path);
    return 1;
}

int afappend(const AfFile* file, const char* path)
{
    std::FILE* out = path ? std::fopen(path, "a") : nullptr;
    if (!out) {
        outline_message("cannot open input file %s\n", path ? path : "");
        return 1;
    }
    // This writes straight into the target, so a failure midway can leave some of the lines
    // appended.
    bool ok = write_lines(out, file);
    ok = std::fclose(out) == 0 && ok;
    if (!ok)
        outline_message("cannot write file %s\n", path);
    return ok ? 0 : 1;
}

int afprint(const AfFile* file)
{
    write_lines(stdout, file);
    return 0;
}

int afcut(AfFile* file, const char* pattern)
{
    // strstr finds an empty pattern at position 0, which would empty every line without this test.
    if (!file || !pattern || !*pattern)
        return 0;
    for (int32_t i = 0; i < file->count; ++i)
        if (char* t = file->records[i].text)
            if (char* p = std::strstr(t, pattern))
                *p = 0;
    return 0;
}

int aftrim(AfFile* file)
{
    for (int32_t i = 0; file && i < file->count; ++i)
        if (char* t = file->records[i].text) {
            str_trim_left(t);
            str_trim_right(t);
        }
    return 0;
}

int strfind_from(const char* text, const char* pattern, int32_t start, int32_t* position)
{
    int32_t dummy = 0;
    if (!position)
        position = &dummy;
    *position = 0;
    // The sign is tested before the cast, which would turn a negative start into a huge value. A
    // start equal to the length is allowed.
    if (!text || !pattern || start < 0 || static_cast<size_t>(start) > std::strlen(text))
        return 1;
    const char* p = std::strstr(text + start, pattern);
    // The match is measured from text, not from the offset: "an" in "banana" from 2 gives 3.
    if (!p)
        return 1;
    *position = static_cast<int32_t>(p - text);
    return 0;
}

int affind(const AfFile* file, const char* pattern, int32_t startRecord, int32_t startColumn,
           int32_t* record, int32_t* column)
{
    int32_t r0 = 0, c0 = 0;
    if (!record)
        record = &r0;
    if (!column)
        column = &c0;
    *record = 0;
    *column = 0;
    if (!file || !pattern || startRecord < 0)
        return 1;
    for (int32_t i = startRecord; i < file->count; ++i) {
        int32_t at = 0;
        const char* t = file->records[i].text;
        // A startColumn outside the first record's text only makes that record fail; the search
        // goes on with the next one at column 0.
        if (t && strfind_from(t, pattern, i == startRecord ? startColumn : 0, &at) == 0) {
            *record = i;
            *column = at;
            return 0;
        }
    }
    return 1;
}
