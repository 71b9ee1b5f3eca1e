// Test helpers: big-endian byte strings, cmap tables made of subtables, and
// the entry lists of the cmap editing form.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <tuple>
#include <vector>

#include "sfnt/sfnt.h"

namespace sfnttest {

struct Bytes {
    std::vector<uint8_t> v;
    Bytes& u8(uint32_t x)
    {
        v.push_back(static_cast<uint8_t>(x));
        return *this;
    }
    Bytes& u16(uint32_t x) { return u8(x >> 8).u8(x); }
    Bytes& u24(uint32_t x) { return u8(x >> 16).u8(x >> 8).u8(x); }
    Bytes& u32(uint32_t x) { return u16(x >> 16).u16(x); }
    Bytes& raw(const std::vector<uint8_t>& b)
    {
        v.insert(v.end(), b.begin(), b.end());
        return *this;
    }
    uint32_t size() const { return static_cast<uint32_t>(v.size()); }
};

struct Record {
    uint16_t platform, encoding;
    std::vector<uint8_t> subtable;  // the whole subtable, header included
};

// A cmap table: the records in order, each subtable behind the previous one;
// records with an empty subtable share the offset of the one before.
inline std::vector<uint8_t> cmap_of(const std::vector<Record>& records, uint16_t version = 0)
{
    Bytes b;
    b.u16(version).u16(static_cast<uint32_t>(records.size()));
    uint32_t offset = 4 + 8 * static_cast<uint32_t>(records.size());
    uint32_t last = offset;
    for (const Record& r : records) {
        if (r.subtable.empty()) {
            b.u16(r.platform).u16(r.encoding).u32(last);
            continue;
        }
        b.u16(r.platform).u16(r.encoding).u32(offset);
        last = offset;
        offset += static_cast<uint32_t>(r.subtable.size());
    }
    for (const Record& r : records)
        b.raw(r.subtable);
    return b.v;
}

// A format-4 subtable from segments (start, end, delta), closing segment
// included by the caller; no glyph array.
inline std::vector<uint8_t> format4(const std::vector<std::tuple<uint16_t, uint16_t, int16_t>>& segs)
{
    const uint32_t n = static_cast<uint32_t>(segs.size());
    uint32_t sel = 0;
    while ((2u << sel) <= n)
        ++sel;
    Bytes b;
    b.u16(4).u16(16 + 8 * n).u16(0);
    b.u16(2 * n).u16(2u << sel).u16(sel).u16(2 * n - (2u << sel));
    for (auto& s : segs)
        b.u16(std::get<1>(s));
    b.u16(0);
    for (auto& s : segs)
        b.u16(std::get<0>(s));
    for (auto& s : segs)
        b.u16(static_cast<uint16_t>(std::get<2>(s)));
    for (size_t i = 0; i < n; ++i)
        b.u16(0);
    return b.v;
}

// A format-12 subtable from groups (start, end, glyph).
inline std::vector<uint8_t> format12(const std::vector<std::tuple<uint32_t, uint32_t, uint32_t>>& groups)
{
    Bytes b;
    b.u16(12).u16(0).u32(16 + 12 * static_cast<uint32_t>(groups.size())).u32(0);
    b.u32(static_cast<uint32_t>(groups.size()));
    for (auto& g : groups)
        b.u32(std::get<0>(g)).u32(std::get<1>(g)).u32(std::get<2>(g));
    return b.v;
}

using Entry = std::tuple<uint32_t, uint32_t, uint32_t>;  // code, selector, glyph

inline std::vector<Entry> entries_of(const SfntCmapCodeList& list)
{
    std::vector<Entry> out;
    for (uint32_t i = 0; i < list.count; ++i)
        out.emplace_back(list.entries[i].code, list.entries[i].selector, list.entries[i].glyph);
    return out;
}

inline std::vector<SfntCmapCodeEntry> code_entries(const std::vector<Entry>& in)
{
    std::vector<SfntCmapCodeEntry> out;
    for (auto& e : in)
        out.push_back(SfntCmapCodeEntry{std::get<0>(e), std::get<1>(e), static_cast<uint16_t>(std::get<2>(e))});
    return out;
}

// Owns a body made by a builder.
struct Body {
    void* data = nullptr;
    uint32_t length = 0;
    ~Body() { std::free(data); }
    const uint16_t* words() const { return static_cast<const uint16_t*>(data); }
    const uint32_t* words32() const { return static_cast<const uint32_t*>(data); }
    const uint8_t* bytes() const { return static_cast<const uint8_t*>(data); }
};

// The subtable of the reader's form around a body (not owning it).
inline SfntCmapSubtable subtable_of(int format, const Body& body)
{
    SfntCmapSubtable s{};
    s.format = static_cast<uint16_t>(format);
    s.body = body.data;
    s.bodySize = body.length;
    s.length32 = body.length + SfntCmapHeaderSize(format);
    return s;
}

inline int collect(void* context, uint32_t code, uint32_t selector, uint32_t glyph)
{
    static_cast<std::vector<Entry>*>(context)->emplace_back(code, selector, glyph);
    return 0;
}

inline std::vector<Entry> enumerate(const SfntCmapSubtable& s, int* status = nullptr)
{
    std::vector<Entry> out;
    int st = SfntCmapEnumerate(&s, &out, collect);
    if (status)
        *status = st;
    return out;
}

}  // namespace sfnttest
