// Fuzz target: the input as an SMF element file and as an SMF stroke file.
// Each that reads is written and read back (which must give the same
// records); characters are built from the elements, boxes checked and
// stroke numbers listed.
#include "fontstore/fontstore.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

std::string scratch(const char* name)
{
    const char* dir = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    return std::string(dir) + "/tov_smf_fuzz_" + std::to_string(::getpid()) + name;
}

void quiet(void*, const char*) {}

bool same_elements(const SmfData* a, const SmfData* b)
{
    if (a->element_count != b->element_count)
        return false;
    for (int32_t i = 0; i < a->element_count; ++i) {
        const SmfElement &x = a->elements[i], &y = b->elements[i];
        if (x.id != y.id || x.count != y.count)
            return false;
        for (int32_t k = 0; k < x.count; ++k) {
            const SmfDig &p = x.digs[k], &q = y.digs[k];
            if (p.element != q.element || p.x0 != q.x0 || p.x1 != q.x1 || p.y0 != q.y0 ||
                p.y1 != q.y1)
                return false;
        }
    }
    return true;
}

bool same_strokes(const SmfData* a, const SmfData* b)
{
    if (a->stroke_count != b->stroke_count)
        return false;
    for (int32_t i = 0; i < a->stroke_count; ++i) {
        const SmfStroke &x = a->strokes[i], &y = b->strokes[i];
        if (x.id != y.id || x.count != y.count || std::string(x.name) != y.name)
            return false;
        for (int32_t k = 0; k < x.count; ++k) {
            const SmfContour &p = x.contours[k], &q = y.contours[k];
            if (p.number != q.number || p.count != q.count)
                return false;
            for (int32_t n = 0; n < p.count; ++n)
                if (p.types[n] != q.types[n] || p.x[n] != q.x[n] || p.y[n] != q.y[n])
                    return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    ka_set_message_sink(quiet, nullptr);
    static const std::string in = scratch(".smf"), out = scratch("_out.smf");
    std::FILE* f = std::fopen(in.c_str(), "wb");
    if (!f)
        return 0;
    std::fwrite(bytes, 1, size, f);
    std::fclose(f);

    SmfData* data = smf_alloc();
    SmfData* back = smf_alloc();
    if (smf_read_elements(data, in.c_str()) == 0) {
        if (smf_write_elements(data, out.c_str()) != 0 ||
            smf_read_elements(back, out.c_str()) != 0 || !same_elements(data, back))
            std::abort();
    }
    if (smf_read_strokes(data, in.c_str()) == 0) {
        if (smf_write_strokes_new(data, out.c_str()) != 0 ||
            smf_read_strokes(back, out.c_str()) != 0 || !same_strokes(data, back))
            std::abort();
    }
    // The strokes of the input against elements made of its own numbers.
    for (int32_t i = 0; i < data->element_count && i < 8; ++i) {
        const SmfElement& e = data->elements[i];
        int status = 0;
        SmfChar* c = smf_char_get(data, e.id, &status);
        int32_t first = 0;  // the character is the first line with the code
        while (data->elements[first].id != e.id)
            ++first;
        if (c) {
            if (c->npoints > kSmfCharMaxPoints ||
                c->ndigs != static_cast<uint32_t>(data->elements[first].count))
                std::abort();
            for (uint32_t k = 0; k < c->ndigs; ++k)
                if (c->first[k] < 0 || c->last[k] >= c->npoints || c->last[k] < c->first[k] - 1)
                    std::abort();
        }
        smf_char_free(&c);
        uint32_t list[16];
        int32_t count = 0;
        smf_char_stroke_numbers(data, e.id, list, &count, 16);
        if (count > 16)
            std::abort();
        if (e.count > 0) {
            const int32_t w = 10, h = 10;
            int32_t result = -1;
            smf_element_size_check(&data, &e.id, &e.digs[0].element, &w, &h, &result);
            // The check looks at the first line with the code, which may
            // be an earlier one without this element.
            if (result == 2 || result < 0 || result > 3)
                std::abort();
        }
    }
    smf_sort_elements(data->element_count, data->elements);
    smf_sort_strokes(data->stroke_count, data->strokes);
    smf_close(&back);
    smf_close(&data);
    std::remove(in.c_str());
    std::remove(out.c_str());
    return 0;
}
