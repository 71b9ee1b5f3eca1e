// Fuzz target: the input as a KA element file, read, written, read back
// (which must give the same characters) and edited; and as a KA record file
// of each variant, read into a small store, written and read back (which
// must give the same records).
#include "fontstore/fontstore.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include <unistd.h>

namespace {

std::string scratch(const char* name)
{
    const char* dir = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    return std::string(dir) + "/tov_ka_fuzz_" + std::to_string(::getpid()) + name;
}

void quiet(void*, const char*) {}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    ka_set_message_sink(quiet, nullptr);
    static const std::string in = scratch(".ka"), out = scratch("_out.ka");
    std::FILE* f = std::fopen(in.c_str(), "wb");
    if (!f)
        return 0;
    std::fwrite(bytes, 1, size, f);
    std::fclose(f);
    int status = 0;
    KaFile* ka = readka(in.c_str(), &status);
    if (ka) {
        writeka(ka, out.c_str(), &status);
        // The write's status is not tested; the file read back decides, and equal counts make the
        // index i valid for both below.
        KaFile* back = readka(out.c_str(), &status);
        if (!back || back->count != ka->count)
            std::abort();
        for (int32_t i = 0; i < ka->count; ++i)
            if (ka_char_compare(&ka->chars[i], &back->chars[i], 1) != 0)
                std::abort();
        if (ka->count > 0) {
            // back's first character has just compared equal to ka's, so the merge meets content
            // that ka already holds.
            ka_merge_char(&back->chars[0], ka);
            if (back->chars[0].count > 0) {
                // e refers into back, which therefore has to outlive the calls that use it. At
                // most four elements are passed on: a count of 9 gives 4, a count of 2 gives 2.
                const KaElement& e = back->chars[0].elements[0];
                ka_overwrite_element(ka, e.klass, e.element, back->chars[0].elements,
                                     back->chars[0].count < 4 ? back->chars[0].count : 4);
                match_element(&e, &ka->chars[0]);
                ka_next_element_id(ka, e.klass);
            }
        }
        // Sorting reorders ka, so it must not come before the comparison by index.
        ka_sort_elements(ka);
        ka_sort_chars(ka);
        ka_free(&back);
        ka_free(&ka);
    }
    for (int32_t variant = 1; variant <= 3; ++variant) {
        std::vector<int16_t> words(2000);
        // One block holds three tables of 60 entries; entry r of table t is at t * 60 + r, so
        // entry 5 of table 2 is at 125.
        std::vector<int32_t> tables(3 * 60);
        KaRecordStore store{words.data(), 2000, 0, 0, tables.data(), tables.data() + 60,
                            tables.data() + 120, 60};
        int32_t fd = -1, st = 0;
        rwskac_store(7, variant, &fd, in.c_str(), &store, &st);
        // The status is not looked at here, so records that were stored before an error still go
        // through the round trip.
        if (store.count == 0)
            continue;
        rwskac_store(2, variant, &fd, out.c_str(), &store, &st);
        if (st != 0)
            continue;
        rwskac_store(3, variant, &fd, out.c_str(), &store, &st);
        rwskac_store(6, variant, &fd, out.c_str(), &store, &st);
        std::vector<int16_t> words2(2000);
        std::vector<int32_t> tables2(3 * 60);
        KaRecordStore back{words2.data(), 2000, 0, 0, tables2.data(), tables2.data() + 60,
                           tables2.data() + 120, 60};
        rwskac_store(7, variant, &fd, out.c_str(), &back, &st);
        if (st != 0 || back.count != store.count || back.used != store.used)
            std::abort();
        // Only the used words and the first count entries of each table are compared, as the rest
        // belongs to no record.
        for (int32_t i = 0; i < store.used; ++i)
            if (words[i] != words2[i])
                std::abort();
        for (int32_t r = 0; r < store.count; ++r)
            for (int t = 0; t < 3; ++t)
                if (tables[t * 60 + r] != tables2[t * 60 + r])
                    std::abort();
    }
    std::remove(in.c_str());
    std::remove(out.c_str());
    return 0;
}
