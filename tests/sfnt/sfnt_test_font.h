// Test helpers: the tables of an sfnt font file, a font file written from
// tables (directory sorted by tag, checksums, head's checkSumAdjustment),
// commands and scratch folders.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "sfnt/sfnt.h"
#include "sfnt_test_bytes.h"

namespace sfnttest {

// Loads a font file as a list of tag and bytes pairs and writes such a list back, so that a test
// can change tables in between. Only the version, the tags and the table bytes pass from read_font
// to write_font; order, offsets, sums and search fields are made anew on writing. The run and
// folder helpers let a test call outside tools on such files.
struct FontTables {
    uint32_t version = 0;
    std::vector<std::pair<uint32_t, std::vector<uint8_t>>> tables;

    // The pointer leads into the vector, so adding or sorting tables makes it invalid.
    std::vector<uint8_t>* find(const char* tag)
    {
        for (auto& t : tables)
            if (t.first == SfntStringToTag(tag))
                return &t.second;
        return nullptr;
    }
};

inline std::vector<uint8_t> read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline bool write_file(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// Appends to font->tables without clearing it; on a short file the tables read so far stay there.
inline bool read_font(const std::string& path, FontTables* font)
{
    const std::vector<uint8_t> file = read_file(path);
    const uint8_t* p = file.data();
    const uint8_t* end = p + file.size();
    uint16_t count = 0;
    if (SfntGetBE32(&font->version, &p, end) || SfntGetBE16(&count, &p, end) || SfntSkipBytes(6, &p, end))
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t tag = 0, sum = 0, offset = 0, length = 0;
        // The sum is taken in 64 bits, as offset plus length could wrap in 32 and pass the test.
        if (SfntGetBE32(&tag, &p, end) || SfntGetBE32(&sum, &p, end) || SfntGetBE32(&offset, &p, end) ||
            SfntGetBE32(&length, &p, end) || uint64_t(offset) + length > file.size())
            return false;
        font->tables.emplace_back(tag, std::vector<uint8_t>(file.begin() + offset, file.begin() + offset + length));
    }
    return true;
}

inline uint32_t checksum(const std::vector<uint8_t>& b)
{
    uint32_t sum = 0;
    for (size_t i = 0; i < b.size(); i += 4) {
        // Bytes past the end count as zero: 1 2 3 4 5 gives 0x01020304 + 0x05000000 = 0x06020304.
        uint32_t word = 0;
        for (size_t k = 0; k < 4; ++k)
            word = (word << 8) | (i + k < b.size() ? b[i + k] : 0);
        sum += word;
    }
    return sum;
}

// The font comes by value, so the sorting and the zeroed field do not reach the caller's copy.
inline bool write_font(const std::string& path, FontTables font)
{
    std::sort(font.tables.begin(), font.tables.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    // The field must be zero before any sum is made, or the old value would enter both head's own
    // sum and the sum of the file.
    if (auto* head = font.find("head"); head && head->size() >= 12)
        std::fill(head->begin() + 8, head->begin() + 12, 0);
    const uint32_t n = static_cast<uint32_t>(font.tables.size());
    uint32_t sel = 0;
    // Ends with the greatest sel for which 2^sel <= n: 10 tables give 3, so the fields are 128, 3
    // and 160 - 128 = 32.
    while ((2u << sel) <= n)
        ++sel;
    Bytes out;
    out.u32(font.version).u16(n).u16(16u << sel).u16(sel).u16(16 * n - (16u << sel));
    uint32_t offset = 12 + 16 * n;
    for (auto& t : font.tables) {
        out.u32(t.first).u32(checksum(t.second)).u32(offset).u32(static_cast<uint32_t>(t.second.size()));
        // Rounds up to a multiple of four (5 becomes 8), in step with the zero fill below.
        offset += (static_cast<uint32_t>(t.second.size()) + 3) & ~3u;
    }
    // Zero can stand for "no head", since the directory always comes first.
    size_t headAt = 0;
    for (auto& t : font.tables) {
        if (t.first == SfntStringToTag("head"))
            headAt = out.v.size();
        out.raw(t.second);
        while (out.v.size() % 4)
            out.u8(0);
    }
    if (headAt)
        SfntPutBE32(0xB1B0AFBAu - checksum(out.v), out.v.data() + headAt + 8);
    return write_file(path, out.v);
}

// Runs a shell command; its standard output, and its exit status in *status.
inline std::string run(const std::string& command, int* status)
{
    std::string out;
    FILE* p = ::popen(command.c_str(), "r");
    if (!p) {
        *status = -1;
        return out;
    }
    char buf[65536];
    size_t got;
    while ((got = std::fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, got);
    *status = ::pclose(p);
    return out;
}

inline std::string scratch_dir(const char* name)
{
    // mkdtemp writes the name into its argument, hence the writable, terminated buffer.
    std::string templ = std::string("/tmp/tov_") + name + "_XXXXXX";
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back('\0');
    const char* made = ::mkdtemp(buf.data());
    return made ? std::string(made) : std::string("/tmp");
}

inline void remove_dir(const std::string& dir)
{
    int st = 0;
    // The prefix test spares plain /tmp, which scratch_dir returns when it fails.
    if (dir.rfind("/tmp/tov_", 0) == 0)
        run("rm -rf '" + dir + "'", &st);
}

}  // namespace sfnttest
