// Fuzz target: the input as a line-record text file (read, copied, written
// and read back, which must give the same lines; cut, trimmed and searched
// with a pattern from its first line) and as a composite glyph info file
// (read, searched for every record's name, freed).
#include "outline/outline.h"
#include "util/util.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

// The process id keeps fuzzers that run side by side off each other's files: process 42 with
// "_out.txt" gets tov_core_text_fuzz_42_out.txt.
std::string scratch(const char* name)
{
    const char* dir = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    return std::string(dir) + "/tov_core_text_fuzz_" + std::to_string(::getpid()) + name;
}

void quiet(void*, const char*) {}

// Comparing the counts first lets the loop index both files by the same i.
bool same_lines(const AfFile* a, const AfFile* b)
{
    if (a->count != b->count)
        return false;
    for (int32_t i = 0; i < a->count; ++i)
        if (std::strcmp(a->records[i].text, b->records[i].text) != 0 ||
            a->records[i].number != b->records[i].number)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    outline_set_message_sink(quiet, nullptr);
    static const std::string in = scratch(".txt"), out = scratch("_out.txt");
    std::FILE* f = std::fopen(in.c_str(), "wb");
    if (!f)
        return 0;
    std::fwrite(bytes, 1, size, f);
    std::fclose(f);

    AfFile* file = nullptr;
    if (afread(&file, in.c_str()) == 0) {
        AfFile* copy = afcopy(file);
        if (!copy || !same_lines(file, copy))
            std::abort();
        AfFile* back = nullptr;
        // The order of the tests matters: the read needs the finished output, and the comparison
        // needs the file that was read.
        if (afwrite(file, out.c_str()) != 0 || afread(&back, out.c_str()) != 0 ||
            !same_lines(file, back))
            std::abort();
        affree(&back);
        std::string pattern = file->count > 0 ? file->records[0].text : "";
        // A first line "abcdef" is searched as "abc"; an empty file or first line gives an empty
        // pattern, and the check below then accepts every column, as strncmp compares no bytes.
        if (pattern.size() > 3)
            pattern.resize(3);
        int32_t record = 0, column = 0;
        for (int32_t start = 0; start < copy->count && start < 4; ++start)
            if (affind(copy, pattern.c_str(), start, 2, &record, &column) == 0 &&
                (record < start || record >= copy->count ||
                 std::strncmp(copy->records[record].text + column, pattern.c_str(),
                              pattern.size()) != 0))
                std::abort();
        // Cutting and trimming change the copy, so they follow the searches, and the count is read
        // again before its last record goes.
        afcut(copy, pattern.c_str());
        aftrim(copy);
        if (copy->count > 0)
            freerec(copy, copy->count - 1);
        affree(&copy);
    }
    // Outside the if, so that whatever a failed read left in file is released too.
    affree(&file);

    int status = 0;
    composite_info* info = composite_info_read(in.c_str(), &status);
    if (info) {
        for (int32_t i = 0; i < info->count; ++i) {
            const composite_glyph& g = info->records[i];
            if (g.part_count < 0 || (g.part_count > 0 && !g.parts))
                std::abort();
            if (g.ps_name) {
                composite_glyph* found = composite_info_find(g.ps_name, info);
                // With duplicate names the lookup must give the first: if records 2 and 5 share a
                // name, both lookups have to return 2, and a result behind the current record
                // aborts.
                if (!found || found > &info->records[i] ||
                    std::strcmp(found->ps_name, g.ps_name) != 0)
                    std::abort();
            }
        }
        composite_info_free(info);
    }
    std::remove(in.c_str());
    std::remove(out.c_str());
    return 0;
}
