// Test-side raw writer of block outline font files. It lays out the bytes
// as the tests spell them and uses nothing of the production code, so a
// fixture checks the production reader and writer independently.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

namespace blocktest {

// Builds block font files in memory, from single numbers up to the whole file. record_bytes codes
// one character, Font::blocks gathers the tables and records, and Font::bytes puts a header and
// directory in front of them; save and load move bytes to and from disk. Lengths, offsets and
// counts can be overridden, so a test can also spell a file that contradicts itself. Font::big
// sets the byte order and is copied into each buffer before any number goes in. File names carry
// the process id, which keeps test programs running at the same time apart.
inline std::string temp_path(const std::string& name)
{
    return testing::TempDir() + "blockfile_" + std::to_string(::getpid()) + "_" + name;
}

// Growing byte buffer. big is looked at on each write, so it must be set before the first number;
// bytes already appended do not change.
struct Bytes {
    std::vector<uint8_t> b;
    bool big = false;
    // Keeps the low 8 bits, which is why u16 can pass its value without masking.
    void u8(int v) { b.push_back(static_cast<uint8_t>(v)); }
    void u16(uint32_t v)
    {
        if (big) {
            u8(v >> 8);
            u8(v);
        } else {
            u8(v);
            u8(v >> 8);
        }
    }
    // 0x01020304 becomes 01 02 03 04 when big is set and 04 03 02 01 otherwise.
    void u32(uint32_t v)
    {
        if (big) {
            u16(v >> 16);
            u16(v & 0xFFFF);
        } else {
            u16(v & 0xFFFF);
            u16(v >> 16);
        }
    }
    void tag(const char* t) { b.insert(b.end(), t, t + 4); }
    void text(const std::string& s) { b.insert(b.end(), s.begin(), s.end()); }
    void zeros(size_t n) { b.insert(b.end(), n, 0); }
    // Overwrites four bytes that must already exist, in the buffer's own byte order. It fills in
    // values known only after later data has been laid out.
    void put32_at(size_t at, uint32_t v)
    {
        Bytes t;
        t.big = big;
        t.u32(v);
        for (int i = 0; i < 4; ++i)
            b[at + static_cast<size_t>(i)] = t.b[static_cast<size_t>(i)];
    }
};

struct Block {
    std::string tag;
    std::vector<uint8_t> data;
    int64_t offset = -1;  // -1: placed behind the previous block
    // Changes only the length stated in the directory; the data is still written in full.
    int64_t length = -1;  // -1: the data's length
};

// A character record: number, metrics, points (kind, sx, sy coded already
// as the file holds them), contours (first, sense, flags, count), hint part.
struct Record {
    uint32_t number = 0;
    int16_t adv = 0, lsb = 0, xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    uint16_t unit = 1;
    std::vector<std::array<int32_t, 4>> contours;  // first, sense, flags, count
    std::vector<std::pair<int16_t, int16_t>> points;
    std::vector<uint16_t> hint_words;              // kind, block length, items...
    // From 0 upwards it replaces the stated total length, while the bytes of the record stay the
    // same.
    int32_t total_override = -1;
};

inline std::vector<uint8_t> record_bytes(const Record& r, bool big, int name_bytes)
{
    Bytes h, c, p, k;
    h.big = c.big = p.big = k.big = big;
    // Each part opens with its own length, counting these 4 bytes. A contour takes 12 bytes and a
    // point 4, so one contour gives 16, five points give 24, and an empty hint part gives 4.
    c.u32(4 + 12 * static_cast<uint32_t>(r.contours.size()));
    for (auto& ct : r.contours) {
        c.u32(static_cast<uint32_t>(ct[0]));
        c.u16(static_cast<uint16_t>(ct[1]));
        c.u16(static_cast<uint16_t>(ct[2]));
        c.u16(0);
        c.u16(static_cast<uint16_t>(ct[3]));
    }
    p.u32(4 + 4 * static_cast<uint32_t>(r.points.size()));
    for (auto& pt : r.points) {
        p.u16(static_cast<uint16_t>(pt.first));
        p.u16(static_cast<uint16_t>(pt.second));
    }
    k.u32(4 + 2 * static_cast<uint32_t>(r.hint_words.size()));
    for (uint16_t w : r.hint_words)
        k.u16(w);
    // 24 is the size of the fixed fields after the number: 4 + 2 + 4 + 12 + 2. A square_record
    // with a 4-byte number comes to 28 + 16 + 24 + 4 = 72.
    uint32_t total = static_cast<uint32_t>(name_bytes + 24 + c.b.size() + p.b.size() + k.b.size());
    if (r.total_override >= 0)
        total = static_cast<uint32_t>(r.total_override);
    if (name_bytes == 2)
        h.u16(r.number);
    else
        h.u32(r.number);
    h.u32(total);
    h.u16(0);
    h.u32(static_cast<uint32_t>(r.points.size()));
    for (int16_t v : {r.adv, r.lsb, r.xmin, r.xmax, r.ymin, r.ymax})
        h.u16(static_cast<uint16_t>(v));
    h.u16(r.unit);
    std::vector<uint8_t> out = h.b;
    for (auto* part : {&c, &p, &k})
        out.insert(out.end(), part->b.begin(), part->b.end());
    return out;
}

// A whole font: FDBL, FOHD, SCAL, FORT, FOGL, VXDR and VXDT from the records.
struct Font {
    bool big = false;
    // name_bytes is the width of a character number, in the records and in VXDR alike: 2 writes 16
    // bits, other values write 32.
    uint16_t version = 259, name_bytes = 4;
    int32_t body = 15000, cap = 10000, xh = 7000, base = 3750;
    std::string name = "raw";
    std::vector<std::pair<int16_t, int16_t>> fort, fogl;
    std::vector<Record> records;
    std::vector<Block> extra;          // further blocks (unknown tags, FINF, ...)
    // Final sizes of the two blocks. The defaults match the fields exactly; a smaller value cuts
    // fields off the end and a larger one pads with zeros.
    int fdbl_length = 8, fohd_length = 132;
    // A value from 0 upwards is written as the character count in place of the number of records.
    int64_t num_chars = -1;

    std::vector<Block> blocks() const
    {
        std::vector<Block> out;
        Bytes fdbl;
        fdbl.big = big;
        fdbl.u16(version);
        fdbl.u16(name_bytes);
        fdbl.u16(2);
        // Size of a record's fixed head as record_bytes writes it, 28 with 4-byte numbers.
        fdbl.u16(name_bytes + 24u);
        fdbl.b.resize(static_cast<size_t>(fdbl_length), 0);
        out.push_back({"FDBL", fdbl.b});
        Bytes fohd;
        fohd.big = big;
        std::string n = name;
        // The name field is 80 bytes wide: shorter names are padded with spaces, longer ones cut.
        n.resize(80, ' ');
        fohd.text(n);
        for (int v : {1, 1, 120, 1, 1, 120})
            fohd.u16(static_cast<uint16_t>(v));
        for (int32_t v : {body, cap, xh, base})
            fohd.u32(static_cast<uint32_t>(v));
        fohd.u16(0);
        fohd.u16(0);
        for (int i = 0; i < 4; ++i)
            fohd.u32(0);
        fohd.u32(static_cast<uint32_t>(num_chars >= 0 ? num_chars : static_cast<int64_t>(records.size())));
        fohd.b.resize(static_cast<size_t>(fohd_length), 0);
        out.push_back({"FOHD", fohd.b});
        Bytes scal;
        scal.big = big;
        scal.u32(0);
        for (int v : {15000, 15000, 80, 0, 0, 0})
            scal.u16(static_cast<uint16_t>(v));
        out.push_back({"SCAL", scal.b});
        for (auto* t : {&fort, &fogl}) {
            Bytes r;
            r.big = big;
            for (auto& e : *t) {
                r.u16(static_cast<uint16_t>(e.first));
                r.u16(static_cast<uint16_t>(e.second));
            }
            out.push_back({t == &fort ? "FORT" : "FOGL", r.b});
        }
        for (const Block& e : extra)
            out.push_back(e);
        Bytes vxdr, vxdt;
        vxdr.big = vxdt.big = big;
        for (const Record& r : records) {
            std::vector<uint8_t> rb = record_bytes(r, big, name_bytes);
            if (name_bytes == 2)
                vxdr.u16(r.number);
            else
                vxdr.u32(r.number);
            // The offset is taken before the record is appended, so it points at the record's
            // start inside VXDT. Two records of 72 bytes get offsets 0 and 72.
            vxdr.u32(static_cast<uint32_t>(vxdt.b.size()));
            vxdr.u32(static_cast<uint32_t>(rb.size()));
            vxdt.b.insert(vxdt.b.end(), rb.begin(), rb.end());
        }
        out.push_back({"VXDR", vxdr.b});
        out.push_back({"VXDT", vxdt.b});
        return out;
    }

    // Takes the list by value, so a test can alter the result of blocks() and pass it in. The
    // header is 16 bytes and a directory entry 12, so with the seven standard blocks the first
    // data starts at 16 + 84 = 100.
    std::vector<uint8_t> bytes(std::vector<Block> list) const
    {
        Bytes f;
        f.big = big;
        f.text("II");
        f.u8(big ? 1 : 1);
        f.u8(big ? 2 : 1); // big endian: any word but 01 01
        f.u32(0);
        f.u32(0);
        f.u32(12 * static_cast<uint32_t>(list.size()));
        size_t dir = f.b.size();
        // The directory is reserved before any data, so that the offsets taken from the buffer
        // size already count it.
        f.zeros(12 * list.size());
        for (size_t i = 0; i < list.size(); ++i) {
            Block& bl = list[i];
            int64_t off = bl.offset >= 0 ? bl.offset : static_cast<int64_t>(f.b.size());
            if (bl.offset < 0)
                f.b.insert(f.b.end(), bl.data.begin(), bl.data.end());
            else {
                // An explicit offset may lie beyond the end, with the gap filled with zeros, or
                // inside earlier bytes, which are then overwritten. A later block without an
                // offset goes to the end of the buffer, wherever that is by then.
                if (f.b.size() < static_cast<size_t>(off) + bl.data.size())
                    f.b.resize(static_cast<size_t>(off) + bl.data.size(), 0);
                std::copy(bl.data.begin(), bl.data.end(), f.b.begin() + off);
            }
            for (int k = 0; k < 4; ++k)
                f.b[dir + 12 * i + static_cast<size_t>(k)] = static_cast<uint8_t>(bl.tag[static_cast<size_t>(k)]);
            f.put32_at(dir + 12 * i + 4, static_cast<uint32_t>(off));
            f.put32_at(dir + 12 * i + 8,
                       static_cast<uint32_t>(bl.length >= 0 ? bl.length : static_cast<int64_t>(bl.data.size())));
        }
        // The file size is patched in last, when no block can grow the buffer any more.
        f.put32_at(8, static_cast<uint32_t>(f.b.size()));
        return f.b;
    }
    std::vector<uint8_t> bytes() const { return bytes(blocks()); }
};

inline bool save(const std::string& path, const std::vector<uint8_t>& b)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool ok = b.empty() || std::fwrite(b.data(), 1, b.size(), f) == b.size();
    // Closing flushes buffered bytes, so its result counts towards success too.
    return std::fclose(f) == 0 && ok;
}

inline std::vector<uint8_t> load(const std::string& path)
{
    std::vector<uint8_t> out;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    // A file that cannot be opened looks the same as an empty one; the removal tests depend on
    // this.
    if (!f)
        return out;
    uint8_t buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        out.insert(out.end(), buf, buf + n);
    std::fclose(f);
    return out;
}

// A simple record: one closed square contour of 5 points, coded with unit 1
// and the box minimum at (0, 0).
inline Record square_record(uint32_t number, int16_t size = 100)
{
    Record r;
    r.number = number;
    r.adv = static_cast<int16_t>(size + 40);
    r.lsb = 20;
    r.xmin = 0;
    r.xmax = size;
    r.ymin = 0;
    r.ymax = size;
    r.contours.push_back({0, 1, 0, 5});
    // Coordinates are stored as magnitude plus one, so that 0 can carry a sign: size 100 is
    // written as 101. Only the first point has a positive value, and the reading test gets kind 12
    // for it.
    int16_t s = static_cast<int16_t>(size + 1);
    r.points = {{-1, 1}, {-s, -1}, {-s, -s}, {-1, -s}, {-1, -1}};
    return r;
}

} // namespace blocktest
