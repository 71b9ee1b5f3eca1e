// Length, copy and release of hint instruction code.
#include "fontstore/hint_code.h"

#include <cstring>
#include <vector>

#include "fontstore/blockfile/block_file.h"
#include "fontstore/blockfile/block_vdx.h"
#include "outline/geometry/geometry.h"

#include "util/util.h"

// A length word below 4 cannot even count itself, so it reads as empty. Exactly 4 means no code
// words, yet 4 is returned.
uint32_t InstrBlockLength(const RwsHintCode* code)
{
    if (!code || code->length < 4)
        return 0;
    return code->length;
}

// Once the lengths agree, one memcmp covers length word and code words alike. Length 0 skips it,
// because either pointer may be null then.
int InstrBlockCompare(const RwsHintCode* a, const RwsHintCode* b)
{
    const uint32_t len = InstrBlockLength(a);
    if (len != InstrBlockLength(b))
        return 1;
    return len == 0 || std::memcmp(a, b, len) == 0 ? 0 : 1;
}

int InstrBlockCopy(RwsHintCode** target, const RwsHintCode* source)
{
    if (!target)
        return 0;
    uint32_t len = InstrBlockLength(source);
    RwsHintCode* copy = nullptr;
    if (len > 0) {
        copy = static_cast<RwsHintCode*>(zaqmalloc(len));
        if (!copy)
            return 1;
        std::memcpy(copy, source, len);
    }
    // Freed only now that the copy is complete, so source may be *target itself.
    free_and_null(target);
    *target = copy;
    return 0;
}

void InstrCodeFree(RwsHintCode** variable)
{
    if (variable)
        free_and_null(variable);
}

void InstrCodeDropEmpty(RwsHintCode** variable)
{
    if (variable && *variable && (*variable)->length <= 4)
        free_and_null(variable);
}

// ---- Stored form ----

namespace {

uint16_t word_at(const uint8_t* p)
{
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}
void set_word(uint8_t* p, uint16_t v) { std::memcpy(p, &v, 2); }

} // namespace

RwsHintCode* InstrCodeLoadOrder(const RwsBlockFile* file, RwsHintCode* bytes)
{
    if (!file || !bytes)
        return bytes;
    const RwsBlockTable& t = file->table;
    auto* b = reinterpret_cast<uint8_t*>(bytes);
    // The length is read through the table before it is overwritten in machine order. The block
    // must hold that many bytes, since both loops below go by len.
    uint32_t len;
    t.get32(&len, b);
    bytes->length = len;
    for (uint32_t at = 4; at + 2 <= len; at += 2) {
        uint16_t w;
        t.get16(&w, b + at);
        set_word(b + at, w);
    }
    if (t.version <= 258) {
        // Offset 4 holds the first kind code and 6 that block's length word. A stored 6 becomes
        // 10, which also counts these two words, and 6 + 10 = 16 is the length word of the next
        // block. A sum above 0xFFFF does not fit the word and ends the pass.
        for (uint32_t at = 6; at + 2 <= len;) {
            uint32_t w = word_at(b + at) + 4u;
            if (w > 0xFFFF)
                break;
            set_word(b + at, static_cast<uint16_t>(w));
            at += w;
        }
    }
    return bytes;
}

RwsHintCode* InstrCodeStoreOrder(const RwsBlockFile* file, RwsHintCode* code)
{
    if (!file || !code)
        return code;
    const RwsBlockTable& t = file->table;
    auto* b = reinterpret_cast<uint8_t*>(code);
    const uint32_t len = code->length;
    if (t.version <= 258) {
        // The lengths are lowered while the words are still in machine order, and the step uses
        // the full w: 10 is stored as 6 and the walk goes on at 16. Subtracting from a value below
        // 4 would wrap round, so that ends the pass.
        for (uint32_t at = 6; at + 2 <= len;) {
            uint16_t w = word_at(b + at);
            if (w < 4)
                break;
            set_word(b + at, static_cast<uint16_t>(w - 4));
            at += w;
        }
    }
    for (uint32_t at = 4; at + 2 <= len; at += 2)
        t.put16(word_at(b + at), b + at);
    t.put32(len, b);
    return code;
}

int InstrCodeFromStored(const RwsBlockFile* file, const uint8_t* stored, RwsHintCode** variable)
{
    if (!variable)
        return 0;
    // The old code goes first, so stored must not point into it.
    InstrCodeFree(variable);
    if (!file || !stored)
        return 0;
    uint32_t len;
    file->table.get32(&len, stored);
    if (len < 4)
        return 0;
    auto* copy = static_cast<RwsHintCode*>(zaqmalloc(len));
    if (!copy)
        return 1;
    std::memcpy(copy, stored, len);
    *variable = InstrCodeLoadOrder(file, copy);
    return 0;
}

int InstrCodeToStored(const RwsBlockFile* file, const RwsHintCode* code, RwsHintCode** variable)
{
    if (!variable)
        return 0;
    RwsHintCode* copy = nullptr;
    // The copy is complete before the free, so code may be *variable itself. An empty code gives a
    // null copy, which InstrCodeStoreOrder hands back unchanged.
    if (InstrBlockCopy(&copy, code) != 0)
        return 1;
    InstrCodeFree(variable);
    *variable = InstrCodeStoreOrder(file, copy);
    return 0;
}

int rws_block_set_char(RwsBlockFile* file, uint32_t number, float* head, const int16_t* contours,
                       int32_t /*contour_len*/, float* x, float* y, const int16_t* types,
                       const RwsHintCode* code)
{
    if (!file || !head || !contours)
        return BLK_BAD_RECORD;
    RwsBlockTable* t = &file->table;
    const double hn = head[7];
    // Written as a negated range so that a NaN count fails too.
    if (!(hn >= 0 && hn < 1e9))
        return BLK_BAD_RECORD;
    int n = static_cast<int>(hn);
    int covered = 0, nc = 0;
    get_contour_count(contours, &nc, &covered);
    if (covered > n)
        return BLK_BAD_RECORD;
    // The unit, as the digitised encoder chooses it, for the points moved to
    // x minimum 0.
    float h[16];
    std::memcpy(h, head, sizeof h);
    h[13] -= h[12];
    h[12] = 0;
    std::vector<float> xs(x, x + n);
    for (float& v : xs)
        v -= head[12];
    const int unit = rws_vdx_unit_points(h, xs.data(), y, n);
    uint32_t cb = 0, pb = 0, hb = 0;
    int st = rws_vdx_put_contours(t, contours, &cb);
    if (!st)
        st = rws_vdx_put_points(t, head, x, y, types, unit, &pb);
    if (st)
        return st;
    if (InstrBlockLength(code) != 0) {
        RwsHintCode* stored = nullptr;
        if (InstrCodeToStored(file, code, &stored) != 0)
            return BLK_NO_MEMORY;
        RwsRecordBuffers& w = t->write;
        // The write buffers take over the stored block, so it is not freed here. A part with
        // capacity above 0 is released before its pointer is replaced.
        if (w.capacity[3] > 0)
            free_and_null(&w.part[3]);
        hb = InstrBlockLength(code);
        w.part[3] = reinterpret_cast<uint8_t*>(stored);
        w.length[3] = hb;
        w.capacity[3] = hb;
    } else if ((st = rws_vdx_put_no_hints(t, &hb))) {
        return st;
    }
    // The header goes last because its record length needs the sizes of all three parts.
    return rws_vdx_put_head(t, number, head, unit, t->char_name_bytes + 24u + cb + pb + hb);
}
