// Fuzz target: the input as a character layout file, read into a code table
// and queried by every key of its columns, dumped, checked, mapped to glyph
// names and turned into code lists that are sorted, searched and merged.
#include "fontstore/fontstore.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// Prefers the memory file system when it is writable, which spares the disk on every run.
std::string scratch(const char* name)
{
    const char* dir = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    return std::string(dir) + "/tov_chatable_fuzz_" + std::to_string(::getpid()) + name;
}

void query(const ChaTable* t)
{
    const int16_t keys = cha_table_keys(t);
    // Runs from -1 to keys inclusive, one step outside the columns at each end, so the accessors
    // also meet invalid positions. With 3 columns, k takes the values -1 to 3.
    for (int16_t k = -1; k <= keys; ++k) {
        const int32_t type = cha_table_key_type_at(t, k);
        cha_table_key_name_at(t, k);
        cha_table_count_values(t, type);
        cha_table_max_value(t, type);
        cha_table_has_key(t, type);
        cha_table_key_name(t, type);
        // A negative type or a table without rows offers no value to search for.
        if (type < 0 || cha_table_rows(t) == 0)
            continue;
        // The first row's value of this column as the key of every look-up.
        int32_t row = 0, n = 0;
        char* texts[4];
        int32_t numbers[4];
        int16_t smalls[4];
        const int width = cha_key_width(t, type);
        // The look-up writes cells in the width of the column, so the buffer is chosen by that
        // width. Each buffer has room for 4 cells, which is why the look-ups below ask for at most
        // 4.
        void* out = width == CHA_CELL_TEXT ? static_cast<void*>(texts)
                    : width == CHA_CELL_16 ? static_cast<void*>(smalls)
                                           : static_cast<void*>(numbers);
        // Row 0 serves as the key here; only if exactly one value came back is it used to look up
        // the other columns.
        if (cha_table_lookup(t, CHA_INDEX, type, &row, &n, out, 1) == 1 && n == 1) {
            // A text key is passed as the string itself, a numeric key as the address of its cell.
            const void* key = width == CHA_CELL_TEXT ? static_cast<const void*>(texts[0]) : out;
            for (int16_t b = 0; b < keys; ++b) {
                const int32_t typeB = cha_table_key_type_at(t, b);
                const int widthB = cha_key_width(t, typeB);
                void* outB = widthB == CHA_CELL_TEXT ? static_cast<void*>(texts)
                             : widthB == CHA_CELL_16 ? static_cast<void*>(smalls)
                                                     : static_cast<void*>(numbers);
                cha_table_lookup(t, type, typeB, key, &n, outB, 4);
            }
            cha_table_lookup(t, type, CHA_INDEX, key, &n, numbers, 4);
        }
    }
}

void code_lists(const char* path, const char* a, const char* b)
{
    // Runs twice, with modes 0 and 3.
    for (int mode = 0; mode < 4; mode += 3) {
        int st = 0;
        UCL* list = uclNewFromChaFile(path, a, b, mode, nullptr, &st);
        if (!list)
            continue;
        UCL copy;
        // The copy is taken before sorting, so the two lists can then be sorted by different
        // orders, 1 and 2.
        uclInit(&copy);
        uclCopy(&copy, list);
        uclSort(list, 1);
        // Searches for pairs the list is known to contain, at most 8 of them to keep a run short.
        for (uint32_t i = 0; i < uclCount(list) && i < 8; ++i) {
            uclSearchCode(list, uclCodeAt(list, i));
            uclFindPair(list, uclCodeAt(list, i), uclGlyphAt(list, i));
        }
        uclSort(&copy, 2);
        // Source and destination are the same list here, which tests merging with overlapping
        // arguments.
        uclMerge(&copy, &copy);
        uclAppend(&copy, list);
        uclMapGlyphs(&copy, list);
        // The list was allocated by uclNewFromChaFile and is released whole, while copy lives on
        // the stack and only has its contents cleared.
        uclFree(&list);
        uclClear(&copy);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    static const std::string path = scratch(".cha"), dump = scratch(".dump");
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return 0;
    std::fwrite(bytes, 1, size, f);
    std::fclose(f);

    ChaTable t;
    cha_table_init(&t);
    if (cha_table_read(path.c_str(), &t) == 0) {
        query(&t);
        cha_table_dump(dump.c_str(), "fuzz", &t);
        const char* first = cha_table_key_name_at(&t, 0);
        const char* second = cha_table_key_name_at(&t, 1);
        // Either name may be null when the table has too few columns, so the calls that need one
        // or both are guarded separately.
        if (first) {
            cha_layout_check(path.c_str(), first, nullptr, 12);
            cha_layout_check(path.c_str(), first, nullptr, 2);
        }
        if (first && second) {
            cha_layout_check_reference(path.c_str(), first, second, nullptr);
            // Both column orders are tried, so each column serves once as the first argument and
            // once as the second.
            code_lists(path.c_str(), first, second);
            code_lists(path.c_str(), second, first);
        }
        const int32_t glyphs = cha_table_key_type(&t, "GlyInd");
        // Limits the largest glyph index before the names are read, so that a small input with a
        // huge index is left out.
        if (glyphs > 0 && cha_table_max_value(&t, glyphs) < 4096) {
            char** names = nullptr;
            int32_t count = 0;
            if (cha_glyph_names_read(path.c_str(), &names, &count, nullptr) == 0) {
                cha_glyph_names_free(names, count);
                // The names array is freed separately, after the call that takes its entries and
                // their count.
                std::free(names);
            }
        }
    }
    // Also reached when reading failed, which is why the table is initialised before the read.
    cha_table_free(&t);
    std::remove(path.c_str());
    std::remove(dump.c_str());
    return 0;
}
