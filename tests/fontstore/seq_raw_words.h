// Test-side raw-word writer for sequential font fixtures. It knows the file
// layout only as the tests spell it out word by word and uses nothing of the
// production code, so a fixture checks the production writer independently.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace seqtest {

// A file as 16-bit words. Word numbers count from 0 across the whole file
// (record 1 holds words 0..2047), as the font header is numbered.
struct RawWords {
    std::vector<uint16_t> w;

    explicit RawWords(size_t records = 1) : w(records * 2048, 0) {}
    void set(size_t word0, int value)
    {
        if (word0 >= w.size())
            w.resize((word0 / 2048 + 1) * 2048, 0);
        w[word0] = static_cast<uint16_t>(static_cast<int16_t>(value));
    }
    int16_t get(size_t word0) const { return static_cast<int16_t>(w[word0]); }
    // Text, two characters per word, first character in the first byte.
    void text(size_t word0, const std::string& s)
    {
        for (size_t i = 0; i < s.size(); i += 2) {
            unsigned char a = static_cast<unsigned char>(s[i]);
            unsigned char b = i + 1 < s.size() ? static_cast<unsigned char>(s[i + 1]) : ' ';
            // stored as bytes a, b in that order
            set(word0 + i / 2, static_cast<int16_t>(static_cast<uint16_t>(a | (b << 8))));
        }
    }
    // The file bytes: little-endian words, or big-endian with the text words
    // 3..49 of record 1 left in file order.
    std::vector<unsigned char> bytes(bool big_endian = false) const
    {
        std::vector<unsigned char> out;
        out.reserve(w.size() * 2);
        for (size_t i = 0; i < w.size(); ++i) {
            unsigned char lo = static_cast<unsigned char>(w[i] & 0xff);
            unsigned char hi = static_cast<unsigned char>(w[i] >> 8);
            bool text = i >= 3 && i <= 49;
            if (big_endian && !text) {
                out.push_back(hi);
                out.push_back(lo);
            } else {
                out.push_back(lo);
                out.push_back(hi);
            }
        }
        return out;
    }
    bool save(const std::string& path, bool big_endian = false) const
    {
        std::vector<unsigned char> b = bytes(big_endian);
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (!f)
            return false;
        bool ok = std::fwrite(b.data(), 1, b.size(), f) == b.size();
        return std::fclose(f) == 0 && ok;
    }
};

inline std::vector<unsigned char> read_file(const std::string& path)
{
    std::vector<unsigned char> out;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return out;
    unsigned char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        out.insert(out.end(), buf, buf + n);
    std::fclose(f);
    return out;
}

// The empty font header as the file holds it (header words from 0). b is the
// length of section 2 (12, or 19 for the scan-line tags).
inline RawWords empty_font(const std::string& text14, const std::string& tag, int b)
{
    RawWords r(1);
    int L = 1 + 55 + b + 1 + 3;
    r.set(0, L);
    r.set(1, 55);
    r.text(3, text14);                     // words 3..9
    r.text(10, std::string(78, ' '));      // words 10..48
    r.text(49, tag);                       // word 49
    r.set(56, b);
    r.set(57, 1);                          // FontType
    r.set(56 + b, 1);                      // section 3
    r.set(57 + b, 3);                      // empty directory
    r.set(58 + b, 1);                      // free pointer: record 1 ...
    r.set(59 + b, 1024);                   // ... word 1024
    return r;
}

} // namespace seqtest
