// SMF element and stroke files: reading, writing, sorting, and building the
// outline of a character from its elements.
#include "fontstore/elements/smf_file.h"
#include "fontstore/elements/ka_message.h"

#include "util/util.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// A 16-bit field keeps the low 16 bits of the converted value.
int16_t field_i16(const char* s)
{
    // Goes through unsigned types so that an out-of-range value wraps instead of being clamped:
    // 65535 becomes -1 and 40000 becomes -25536.
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(ka_field_int(s))));
}

// A character code: hexadecimal after a leading "x" or "X" (blanks, then hex
// digits; beyond 32 bits held at the limit), decimal otherwise. Any length.
uint32_t code_field(const char* s)
{
    // A null field counts as code 0, and so does an "x" with no hex digit behind it. "x4e00" gives
    // 19968.
    if (!s)
        return 0;
    if (*s != 'x' && *s != 'X')
        return static_cast<uint32_t>(ka_field_int(s));
    ++s;
    while (*s == ' ' || *s == '\t')
        ++s;
    uint64_t v = 0;
    for (;; ++s) {
        int d;
        if (*s >= '0' && *s <= '9')
            d = *s - '0';
        else if (*s >= 'a' && *s <= 'f')
            d = *s - 'a' + 10;
        else if (*s >= 'A' && *s <= 'F')
            d = *s - 'A' + 10;
        else
            break;
        // Stops accumulating once the value has passed 32 bits, so v cannot overflow its 64 bits
        // however many digits follow. The digits are still consumed, and the return below clamps
        // the result.
        if (v <= UINT32_MAX)
            v = v * 16 + static_cast<uint64_t>(d);
    }
    return v > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(v);
}

// Gives the caller an owned copy to release with free; a null s becomes an empty string, so a null
// result means out of memory.
char* copy_text(const char* s)
{
    const size_t n = s ? std::strlen(s) : 0;
    // No terminator is written here: the copy relies on zaqmalloc handing out zero-filled memory
    // for the extra byte.
    auto* c = static_cast<char*>(zaqmalloc(n + 1));
    if (c && n)
        std::memcpy(c, s, n);
    return c;
}

// Drops the path together with the elements and leaves null pointers and a count of 0, so calling
// it again, or reading into the same data afterwards, finds nothing left to free.
void free_elements(SmfData* data)
{
    for (int32_t i = 0; i < data->element_count; ++i)
        std::free(data->elements[i].digs);
    std::free(data->elements);
    std::free(data->element_path);
    data->elements = nullptr;
    data->element_path = nullptr;
    data->element_count = 0;
}

// Frees the three arrays but leaves their pointers and the count as they were. The caller must
// blank the contour or free the array that holds it, otherwise a later free_strokes would free
// them again.
void free_contour(SmfContour* c)
{
    std::free(c->types);
    std::free(c->x);
    std::free(c->y);
}

// Also copes with a stroke that was only partly read: its count stays 0 until its contour array
// exists, and contours not reached yet hold null pointers, which free accepts.
void free_strokes(SmfData* data)
{
    for (int32_t i = 0; i < data->stroke_count; ++i) {
        SmfStroke& s = data->strokes[i];
        for (int32_t k = 0; k < s.count; ++k)
            free_contour(&s.contours[k]);
        std::free(s.contours);
        std::free(s.name);
    }
    std::free(data->strokes);
    std::free(data->stroke_path);
    data->strokes = nullptr;
    data->stroke_path = nullptr;
    data->stroke_count = 0;
}

// Writes through a file beside the target, renamed over it when complete.
// `body` returns false on a write error. 0, 1 when the file cannot be
// created, 2 when writing or closing fails (the target is then unchanged).
template <typename Body>
int write_file(const char* path, Body body)
{
    std::string temp;
    std::FILE* f = path && *path ? fopen_beside(path, &temp) : nullptr;
    if (!f)
        return 1;
    // The flush and the close come first in their expressions so that they run even after a failed
    // body. A full disk may show up only here, and the rename must not happen then.
    bool ok = body(f);
    ok = std::fflush(f) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    if (ok && std::rename(temp.c_str(), path) == 0)
        return 0;
    // Reached after any failure once the file beside the target exists, so no partial file is left
    // behind.
    std::remove(temp.c_str());
    return 2;
}

// Writes one line per character, such as "x4e00,1,7,10,20,110,220": code, number of digs, then
// element, x0, y0, x1, y1 for each. The "x" makes code_field read the code back as hexadecimal.
// The corners go out as point pairs, which is not the field order of SmfDig.
bool write_elements(std::FILE* f, const SmfData* data)
{
    for (int32_t i = 0; i < data->element_count; ++i) {
        const SmfElement& e = data->elements[i];
        if (std::fprintf(f, "x%x,%d", e.id, e.count) < 0)
            return false;
        for (int32_t k = 0; k < e.count; ++k) {
            const SmfDig& d = e.digs[k];
            if (std::fprintf(f, ",%d,%d,%d,%d,%d", static_cast<int32_t>(d.element), d.x0, d.y0,
                             d.x1, d.y1) < 0)
                return false;
        }
        if (std::fputc('\n', f) == EOF)
            return false;
    }
    return true;
}

bool write_strokes(std::FILE* f, const SmfData* data)
{
    for (int32_t i = 0; i < data->stroke_count; ++i) {
        const SmfStroke& s = data->strokes[i];
        const char* name = s.name ? s.name : "";
        // A comma would add a field to the header line, which smf_read_strokes accepts with
        // exactly three, and a line end would split it. Returning false makes write_file discard
        // the output, so one bad name fails the whole file and leaves the target as it was.
        if (std::strpbrk(name, ",\n\r")) {
            ka_message("SMF stroke %d: the name \"%s\" cannot be written\n",
                       static_cast<int32_t>(s.id), name);
            return false;
        }
        if (std::fprintf(f, "%d,%s,%d\n", static_cast<int32_t>(s.id), name, s.count) < 0)
            return false;
        for (int32_t k = 0; k < s.count; ++k) {
            const SmfContour& c = s.contours[k];
            if (std::fprintf(f, "%d,%d", static_cast<int32_t>(c.number), c.count) < 0)
                return false;
            for (int32_t p = 0; p < c.count; ++p)
                if (std::fprintf(f, ",%d,%d,%d", c.types[p], c.x[p], c.y[p]) < 0)
                    return false;
            if (std::fputs(",\n", f) == EOF)
                return false;
        }
    }
    return true;
}

} // namespace

// The caller owns the result and releases it with smf_close. Both readers free the previous
// content first, so the counts must start at 0 and the pointers at null, which rests on zaqmalloc
// clearing the memory.
SmfData* smf_alloc()
{
    return static_cast<SmfData*>(zaqmalloc(sizeof(SmfData)));
}

SmfData* smf_open(const char* elementPath, const char* strokePath)
{
    SmfData* data = smf_alloc();
    if (!data)
        return nullptr;
    if (smf_read_elements(data, elementPath) != 0) {
        ka_message(" Cannot open element smf file, exiting.\n");
        smf_close(&data);
        return nullptr;
    }
    // The elements are already loaded at this point; smf_close releases them along with data.
    if (smf_read_strokes(data, strokePath) != 0) {
        ka_message(" Cannot open stroke smf file, exiting.\n");
        smf_close(&data);
        return nullptr;
    }
    return data;
}

// Takes the address of the caller's pointer to set it to null, so closing twice, or closing after
// a failed open, does nothing.
void smf_close(SmfData** data)
{
    if (!data || !*data)
        return;
    free_elements(*data);
    free_strokes(*data);
    std::free(*data);
    *data = nullptr;
}

int smf_read_elements(SmfData* data, const char* path)
{
    if (!data || !path)
        return 1;
    // The file is parsed into a table before the old elements are released, so a file that cannot
    // be read leaves data unchanged. A failure after that point leaves it without elements.
    TextTable* table = nullptr;
    const int read = readtable(&table, path, ",");
    if (read != 0 || !table) {
        readtable_free(&table);
        return read ? read : 1;
    }
    free_elements(data);
    int status = 0;
    data->element_path = copy_text(path);
    if (table->count > 0)
        data->elements = static_cast<SmfElement*>(
            zaqmalloc(static_cast<size_t>(table->count) * sizeof(SmfElement)));
    // The count covers all rows before any of them is parsed. If a later row fails, free_elements
    // walks the unparsed ones too and relies on their digs being null from the zeroed allocation.
    // An empty table is no error and gives 0 elements.
    if (!data->element_path || (table->count > 0 && !data->elements))
        status = 1;
    else
        data->element_count = table->count;
    for (int32_t r = 0; r < data->element_count && status == 0; ++r) {
        const TextTableRow& row = table->rows[r];
        if (row.count < 2) {
            ka_message("SMF element file %s: line %d has fewer than 2 fields\n", path, r + 1);
            status = 1;
            break;
        }
        SmfElement& e = data->elements[r];
        e.id = code_field(row.fields[0].text);
        const int32_t n = ka_field_int(row.fields[1].text);
        // The number of fields has to match the count exactly: 2 digs need 5 * 2 + 2 = 12 fields.
        // The 64-bit product keeps a huge count in the file from overflowing and matching by
        // accident, and the check comes before memory is allocated for n.
        if (n < 0 || 5 * static_cast<int64_t>(n) + 2 != row.count) {
            ka_message("SMF element file %s: line %d has %d fields for %d elements\n", path,
                       r + 1, row.count, n);
            status = 1;
            break;
        }
        // A character without digs is valid; it keeps a null digs pointer and count 0.
        if (n == 0)
            continue;
        e.digs = static_cast<SmfDig*>(zaqmalloc(static_cast<size_t>(n) * sizeof(SmfDig)));
        if (!e.digs) {
            status = 1;
            break;
        }
        e.count = n;
        for (int32_t k = 0; k < n; ++k) {
            // Skips the code and the count, then five fields per dig: dig 0 starts at field 2, dig
            // 1 at field 7.
            const TextTableField* g = &row.fields[2 + 5 * k];
            SmfDig& d = e.digs[k];
            d.element = static_cast<uint32_t>(ka_field_int(g[0].text));
            d.x0 = field_i16(g[1].text);
            d.y0 = field_i16(g[2].text);
            d.x1 = field_i16(g[3].text);
            d.y1 = field_i16(g[4].text);
        }
    }
    readtable_free(&table);
    // All or nothing: one bad line also discards the rows read before it.
    if (status != 0)
        free_elements(data);
    return status;
}

// Same as smf_read_elements for callers holding the address of the pointer; a null address gives
// 1.
int smf_read_elements_ref(SmfData** data, const char* path)
{
    return data ? smf_read_elements(*data, path) : 1;
}

// The file is a sequence of groups: a header line with id, name and number of contours, then one
// line per contour. The number in the header decides where the next header is expected, so a wrong
// one makes the following lines fail their checks. As with the elements, data keeps its old
// strokes if the file cannot be read.
int smf_read_strokes(SmfData* data, const char* path)
{
    if (!data || !path)
        return 1;
    TextTable* table = nullptr;
    const int read = readtable(&table, path, ",");
    if (read != 0 || !table) {
        readtable_free(&table);
        return read ? read : 1;
    }
    free_strokes(data);
    int status = 0;
    data->stroke_path = copy_text(path);
    if (!data->stroke_path)
        status = 1;
    int32_t r = 0;
    while (status == 0 && r < table->count) {
        const TextTableRow& head = table->rows[r];
        if (head.count != 3) {
            ka_message("SMF stroke file %s: line %d is no element header\n", path, r + 1);
            status = 1;
            break;
        }
        const int32_t n = ka_field_int(head.fields[2].text);
        // The contour lines must be there before anything is allocated.
        if (n < 0 || n > table->count - r - 1) {
            ka_message("SMF stroke file %s: element of line %d has %d contours, the file "
                       "not as many lines\n",
                       path, r + 1, n);
            status = 1;
            break;
        }
        // The number of strokes is not known in advance, so the array grows by one per header. The
        // result goes into a separate variable because a failed realloc leaves the old block
        // valid, and data must still point to it for free_strokes.
        auto* strokes = static_cast<SmfStroke*>(std::realloc(
            data->strokes, (static_cast<size_t>(data->stroke_count) + 1) * sizeof(SmfStroke)));
        if (!strokes) {
            status = 1;
            break;
        }
        data->strokes = strokes;
        // Growing the array may move it, so this reference holds for the current group and is
        // taken anew for the next one.
        SmfStroke& s = strokes[data->stroke_count++];
        // realloc does not clear the added entry. It is already counted, so it has to be blank
        // before any of the exits below lets free_strokes look at it.
        s = SmfStroke{};
        s.id = static_cast<uint32_t>(ka_field_int(head.fields[0].text));
        s.name = copy_text(head.fields[1].text);
        if (n > 0)
            s.contours =
                static_cast<SmfContour*>(zaqmalloc(static_cast<size_t>(n) * sizeof(SmfContour)));
        if (!s.name || (n > 0 && !s.contours)) {
            status = 1;
            break;
        }
        // Set once the contour array exists, since free_strokes indexes contours up to this count.
        s.count = n;
        ++r;
        // Advances contour and line together, also on the continue for an empty contour, so r ends
        // on the next header.
        for (int32_t k = 0; k < n && status == 0; ++k, ++r) {
            const TextTableRow& row = table->rows[r];
            // A line too short to hold a count gets -1, which fails both layouts below.
            const int32_t m = row.count >= 2 ? ka_field_int(row.fields[1].text) : -1;
            // The layout is told from the number of fields: with 4 points, 10 fields are x, y
            // pairs and 14 are type, x, y triples. For 0 points both match, which does no harm
            // because such a contour is skipped before any point is read.
            const bool pairs = m >= 0 && 2 * static_cast<int64_t>(m) + 2 == row.count;
            const bool triples = m >= 0 && 3 * static_cast<int64_t>(m) + 2 == row.count;
            if (!pairs && !triples) {
                ka_message("SMF stroke file %s: line %d is no contour\n", path, r + 1);
                status = 1;
                break;
            }
            SmfContour& c = s.contours[k];
            c.number = static_cast<uint32_t>(ka_field_int(row.fields[0].text));
            if (m == 0)
                continue;
            const size_t bytes = static_cast<size_t>(m) * sizeof(int16_t);
            c.types = static_cast<int16_t*>(zaqmalloc(bytes));
            c.x = static_cast<int16_t*>(zaqmalloc(bytes));
            c.y = static_cast<int16_t*>(zaqmalloc(bytes));
            if (!c.types || !c.x || !c.y) {
                // Some of the three arrays may have been allocated. They are freed here and the
                // contour is blanked so that free_strokes does not free them a second time.
                free_contour(&c);
                c = SmfContour{};
                status = 1;
                break;
            }
            c.count = m;
            for (int32_t p = 0; p < m; ++p) {
                if (pairs) {
                    // Pairs carry no types, so the first point gets 12 and the others 13. Writing
                    // the strokes back stores these as triples.
                    c.types[p] = p == 0 ? 12 : 13;
                    c.x[p] = field_i16(row.fields[2 + 2 * p].text);
                    c.y[p] = field_i16(row.fields[3 + 2 * p].text);
                } else {
                    c.types[p] = field_i16(row.fields[2 + 3 * p].text);
                    c.x[p] = field_i16(row.fields[3 + 3 * p].text);
                    c.y[p] = field_i16(row.fields[4 + 3 * p].text);
                }
            }
        }
    }
    readtable_free(&table);
    if (status != 0)
        free_strokes(data);
    return status;
}

// Reports the failure and folds both error results of write_file into 1. A caller that needs to
// tell them apart, or wants no message, uses smf_write_elements_new.
int smf_write_elements(const SmfData* data, const char* path)
{
    if (!data)
        return 1;
    const int result = write_file(path, [data](std::FILE* f) { return write_elements(f, data); });
    if (result != 0) {
        ka_message(result == 1 ? "Unable to open %s\n" : "Unable to write %s\n", path ? path : "");
        return 1;
    }
    return 0;
}

int smf_write_elements_new(const SmfData* data, const char* path)
{
    if (!data)
        return 1;
    // 1 means the file could not be created, 2 that writing, closing or renaming failed.
    return write_file(path, [data](std::FILE* f) { return write_elements(f, data); });
}

int smf_write_strokes_new(const SmfData* data, const char* path)
{
    if (!data)
        return 1;
    return write_file(path, [data](std::FILE* f) { return write_strokes(f, data); });
}

// Codes from 0x80000000 up count as negative and come first: 0xffffffff sorts as -1, before 0.
// Comparing instead of subtracting avoids overflow between distant ids.
int smf_element_compare(const void* a, const void* b)
{
    const auto ia = static_cast<int32_t>(static_cast<const SmfElement*>(a)->id);
    const auto ib = static_cast<int32_t>(static_cast<const SmfElement*>(b)->id);
    return ia < ib ? -1 : (ia > ib ? 1 : 0);
}

int smf_stroke_compare(const void* a, const void* b)
{
    const auto ia = static_cast<int32_t>(static_cast<const SmfStroke*>(a)->id);
    const auto ib = static_cast<int32_t>(static_cast<const SmfStroke*>(b)->id);
    return ia < ib ? -1 : (ia > ib ? 1 : 0);
}

// Sorts in place; each element takes its digs pointer along. qsort does not promise to keep equal
// ids in order, so with duplicate codes the one smf_char_get finds first may change.
void smf_sort_elements(int32_t count, SmfElement* elements)
{
    if (elements && count > 1)
        std::qsort(elements, static_cast<size_t>(count), sizeof(SmfElement), smf_element_compare);
}

void smf_sort_strokes(int32_t count, SmfStroke* strokes)
{
    if (strokes && count > 1)
        std::qsort(strokes, static_cast<size_t>(count), sizeof(SmfStroke), smf_stroke_compare);
}

// Rewrites x and y in place. Example: x from 0 to 200 into the box 50 to 150 gives the factor 100
// / 200 = 0.5 and the offset 100 - 200 * 0.5 / 2 = 50, so 0 goes to 50 and 200 to 150. A target
// box with its ends swapped gives a negative factor and mirrors the points.
void smf_fit_box(int32_t mode, int32_t n, float* x, float* y, const float* x0, const float* x1,
                 const float* y0, const float* y1)
{
    if (n < 0 || !x || !y || !x0 || !x1 || !y0 || !y1)
        return;
    // The start values lie far outside the 16-bit coordinates of SMF points, so the first point
    // replaces them. Callers with other data must stay within 100000 in both directions.
    float xmin = 100000.0f, xmax = -100000.0f, ymin = 100000.0f, ymax = -100000.0f;
    if (mode == 3) {
        xmin = ymin = 0.0f;
        xmax = ymax = 255.0f;
    } else {
        for (int32_t i = 0; i < n; ++i) {
            if (x[i] < xmin)
                xmin = x[i];
            if (x[i] > xmax)
                xmax = x[i];
            if (y[i] < ymin)
                ymin = y[i];
            if (y[i] > ymax)
                ymax = y[i];
        }
    }
    // Avoids a division by zero. The factor 100 does not show when all points share one x, because
    // the offset cancels it: x = 30 in the box 50 to 150 gives 30 * 100 - 2900 = 100, the centre.
    float sx = xmax != xmin ? (*x1 - *x0) / (xmax - xmin) : 100.0f;
    float sy = ymax != ymin ? (*y1 - *y0) / (ymax - ymin) : 100.0f;
    if (mode == 2) {
        const float s = sx < sy ? sx : sy;
        sx = sy = s;
    }
    // Maps the centre of the source box onto the centre of the target box. It has to follow the
    // mode 2 adjustment, since it depends on the final factors.
    const float dx = (*x0 + *x1) / 2.0f - (xmax + xmin) * sx / 2.0f;
    const float dy = (*y0 + *y1) / 2.0f - (ymax + ymin) * sy / 2.0f;
    for (int32_t i = 0; i < n; ++i) {
        x[i] = x[i] * sx + dx;
        y[i] = y[i] * sy + dy;
    }
}

// Also used for characters that smf_char_get gave up halfway: arrays and names not yet allocated
// are null, and names itself is checked because ndigs may be set without it.
void smf_char_free(SmfChar** ch)
{
    if (!ch || !*ch)
        return;
    SmfChar* c = *ch;
    if (c->names)
        for (uint32_t i = 0; i < c->ndigs; ++i)
            std::free(c->names[i]);
    std::free(c->names);
    std::free(c->types);
    std::free(c->x);
    std::free(c->y);
    std::free(c->first);
    std::free(c->last);
    std::free(c->element);
    std::free(c->x0);
    std::free(c->x1);
    std::free(c->y0);
    std::free(c->y1);
    std::free(c);
    *ch = nullptr;
}

// Finds the character, then appends the points of each dig's stroke to shared arrays and fits each
// dig's run into its box before the next one is added. The result holds copies of everything it
// needs, so it stays valid after smf_close; the caller releases it with smf_char_free.
SmfChar* smf_char_get(const SmfData* data, uint32_t code, int* status)
{
    int dummy = 0;
    if (!status)
        status = &dummy;
    *status = 0;
    if (!data) {
        ka_message("SMF seems not to be open. \n");
        *status = 1;
        return nullptr;
    }
    const SmfElement* e = nullptr;
    // Linear search that needs no sorted elements; of duplicate codes the first wins.
    for (int32_t i = 0; i < data->element_count && !e; ++i)
        if (data->elements[i].id == code)
            e = &data->elements[i];
    if (!e) {
        *status = 1;
        return nullptr;
    }
    auto* c = static_cast<SmfChar*>(zaqmalloc(sizeof(SmfChar)));
    bool ok = c != nullptr;
    if (ok) {
        // At least one entry, so a character without digs does not ask for 0 bytes and a null
        // pointer can be taken as out of memory.
        const size_t n = e->count > 0 ? static_cast<size_t>(e->count) : 1;
        c->first = static_cast<int32_t*>(zaqmalloc(n * sizeof(int32_t)));
        c->last = static_cast<int32_t*>(zaqmalloc(n * sizeof(int32_t)));
        c->element = static_cast<uint32_t*>(zaqmalloc(n * sizeof(uint32_t)));
        c->names = static_cast<char**>(zaqmalloc(n * sizeof(char*)));
        c->x0 = static_cast<float*>(zaqmalloc(n * sizeof(float)));
        c->x1 = static_cast<float*>(zaqmalloc(n * sizeof(float)));
        c->y0 = static_cast<float*>(zaqmalloc(n * sizeof(float)));
        c->y1 = static_cast<float*>(zaqmalloc(n * sizeof(float)));
        // The number of points is not known yet, so the point arrays get their largest size here
        // and are cut down at the end.
        c->types = static_cast<int16_t*>(zaqmalloc(kSmfCharMaxPoints * sizeof(int16_t)));
        c->x = static_cast<float*>(zaqmalloc(kSmfCharMaxPoints * sizeof(float)));
        c->y = static_cast<float*>(zaqmalloc(kSmfCharMaxPoints * sizeof(float)));
        c->ndigs = static_cast<uint32_t>(e->count > 0 ? e->count : 0);
        ok = c->first && c->last && c->element && c->names && c->x0 && c->x1 && c->y0 && c->y1 &&
             c->types && c->x && c->y;
    }
    if (!ok) {
        ka_message("Malloc failed\n");
        *status = 2;
        smf_char_free(&c);
        return nullptr;
    }
    for (uint32_t i = 0; i < c->ndigs; ++i) {
        const SmfDig& d = e->digs[i];
        c->x0[i] = d.x0;
        c->x1[i] = d.x1;
        c->y0[i] = d.y0;
        c->y1[i] = d.y1;
        const SmfStroke* s = nullptr;
        for (int32_t k = 0; k < data->stroke_count && !s; ++k)
            if (data->strokes[k].id == d.element)
                s = &data->strokes[k];
        // One unknown element fails the whole character instead of leaving a gap in it.
        if (!s) {
            ka_message("Element not found in stroke smf file: %d\n",
                       static_cast<int32_t>(d.element));
            *status = 3;
            smf_char_free(&c);
            return nullptr;
        }
        c->names[i] = copy_text(s->name);
        if (!c->names[i]) {
            ka_message("Malloc failed\n");
            *status = 2;
            smf_char_free(&c);
            return nullptr;
        }
        c->element[i] = s->id;
        // Points are numbered through the whole character: a first dig with 12 points has 0 to 11,
        // a second with 5 has 12 to 16.
        c->first[i] = c->npoints;
        for (int32_t k = 0; k < s->count; ++k) {
            const SmfContour& contour = s->contours[k];
            for (int32_t p = 0; p < contour.count; ++p) {
                // Checked before storing, so exactly kSmfCharMaxPoints points still fit and the
                // next one fails the character.
                if (c->npoints >= kSmfCharMaxPoints) {
                    ka_message("Too many digs in SMF char.\n");
                    *status = 2;
                    smf_char_free(&c);
                    return nullptr;
                }
                c->types[c->npoints] = contour.types[p];
                c->x[c->npoints] = contour.x[p];
                c->y[c->npoints] = contour.y[p];
                ++c->npoints;
            }
        }
        c->last[i] = c->npoints - 1;
        const int32_t from = c->first[i];
        // Passes the points of this dig alone, since earlier ones are already in place. Mode 1
        // scales width and height separately, so the stroke fills its box even if that distorts
        // it.
        smf_fit_box(1, c->npoints - from, c->x + from, c->y + from, &c->x0[i], &c->x1[i],
                    &c->y0[i], &c->y1[i]);
    }
    // Cut the point arrays to the points there are (keeping room for one).
    const size_t keep = c->npoints > 0 ? static_cast<size_t>(c->npoints) : 1;
    // A failed realloc leaves the old, larger block in place, which is still good, so it is not
    // treated as an error.
    if (auto* t = static_cast<int16_t*>(std::realloc(c->types, keep * sizeof(int16_t))))
        c->types = t;
    if (auto* t = static_cast<float*>(std::realloc(c->x, keep * sizeof(float))))
        c->x = t;
    if (auto* t = static_cast<float*>(std::realloc(c->y, keep * sizeof(float))))
        c->y = t;
    return c;
}

// A null code pointer looks up code 0; null data ends in status 1.
SmfChar* smf_char_get_ref(SmfData* const* data, const uint32_t* code, int* status)
{
    return smf_char_get(data ? *data : nullptr, code ? *code : 0, status);
}

// Compares the target box stored in the dig, not the stroke's points, so the stroke data is not
// consulted.
int smf_element_size_check(SmfData* const* data, const uint32_t* code, const uint32_t* element,
                           const int32_t* minWidth, const int32_t* minHeight, int32_t* result)
{
    if (!result)
        return 0;
    *result = 2;
    const SmfData* d = data ? *data : nullptr;
    if (!d || !code || !element)
        return 0;
    const SmfElement* e = nullptr;
    for (int32_t i = 0; i < d->element_count && !e; ++i)
        if (d->elements[i].id == *code)
            e = &d->elements[i];
    if (!e)
        return 0;
    *result = 1;
    for (int32_t k = 0; k < e->count; ++k) {
        const SmfDig& g = e->digs[k];
        if (g.element != *element)
            continue;
        // A missing minimum counts as 0. The differences are computed as int, so 16-bit corners
        // cannot overflow. A box from 10 to 50 with a minimum width of 40 passes, as 40 is not
        // below 40.
        const int32_t w = minWidth ? *minWidth : 0, h = minHeight ? *minHeight : 0;
        *result = (g.x1 - g.x0 < w || g.y1 - g.y0 < h) ? 0 : 3;
        // The first dig with the element decides, even if a later one has another size.
        break;
    }
    return 0;
}

// Unlike smf_char_get it does not stop at the first match, so duplicate codes or stroke ids add
// their numbers again. Digs whose element has no stroke are passed over without an error.
int smf_char_stroke_numbers(const SmfData* data, uint32_t code, uint32_t* list, int32_t* count,
                            int32_t capacity)
{
    int32_t dummy = 0;
    if (!count)
        count = &dummy;
    *count = 0;
    if (!data)
        return 0;
    for (int32_t i = 0; i < data->element_count; ++i) {
        const SmfElement& e = data->elements[i];
        if (e.id != code)
            continue;
        for (int32_t k = 0; k < e.count; ++k)
            for (int32_t s = 0; s < data->stroke_count; ++s) {
                const SmfStroke& st = data->strokes[s];
                if (st.id != e.digs[k].element)
                    continue;
                for (int32_t c = 0; c < st.count; ++c) {
                    // Tested once there is a number to store: a null list fails only if the
                    // character has a contour, and a list that is exactly full is still a success.
                    // The numbers stored before a failure stay in list.
                    if (!list || *count >= capacity) {
                        ka_message("!!! *llist > maxlist !!! \n");
                        return 1;
                    }
                    list[(*count)++] = st.contours[c].number;
                }
            }
    }
    return 0;
}
