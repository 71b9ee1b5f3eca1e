// Fixtures of the glyph repository tests: outline font files written through
// the font store, characters with simple outlines, raw file bytes.
#pragma once

#include "truetype/truetype.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace ugltest {

inline std::string temp_path(const std::string& name)
{
    return testing::TempDir() + "ugl_" + std::to_string(::getpid()) + "_" + name;
}

inline std::vector<unsigned char> read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

inline void write_file(const std::string& path, const std::vector<unsigned char>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

struct Char {
    RwsChar* c = rws_char_new();
    Char() = default;
    Char(const Char&) = delete;
    ~Char() { rws_char_free(&c); }
};

struct Repo {
    UGL* p = nullptr;
    ~Repo() { uglFree(&p); }
};

// A closed polygon of the points given (kinds: start, then corners; the
// first point repeated at the end).
inline void set_polygon(RwsChar* ch, const std::vector<std::pair<float, float>>& pts)
{
    std::vector<int16_t> k;
    std::vector<float> x, y;
    for (size_t i = 0; i <= pts.size(); ++i) {
        const auto& p = pts[i % pts.size()];
        k.push_back(i == 0 ? 12 : 13);
        x.push_back(p.first);
        y.push_back(p.second);
    }
    ASSERT_EQ(rws_char_set_points(ch, static_cast<int>(k.size()), k.data(), x.data(), y.data()), 0);
}

// Character number n of a test font: a box whose size depends on n.
inline void make_char(RwsFont* font, RwsChar* ch, int n)
{
    ASSERT_EQ(rws_char_init_for_font(font, ch, n), 0);
    const float s = 1000.0f + 10.0f * (n % 50);
    set_polygon(ch, {{200, 0}, {200, s}, {200 + s, s}, {200 + s, 0}});
    rws_char_set_metrics(ch, n, 3000 + n, 200, 0, 0);
}

// A font at path (its format from the extension) holding the numbers given.
inline void make_font(const std::string& path, const std::vector<int>& numbers)
{
    std::remove(path.c_str());
    RwsFont* f = rws_font_new(0);
    ASSERT_EQ(rws_open(f, path.c_str(), nullptr, RWS_OPEN_WRITE_CREATE), 0) << path;
    for (int n : numbers) {
        Char ch;
        make_char(f, ch.c, n);
        ASSERT_EQ(rwbs_write(f, ch.c), 0) << path << " " << n;
    }
    ASSERT_EQ(rwbs_save(f), 0);
    ASSERT_EQ(rws_close(f), 0);
    rws_font_free(&f);
}

// The file in the other byte order: every 16-bit word swapped except the
// text words 3 to 49 of the first record.
inline void swap_sequential_font(const std::string& path)
{
    std::vector<unsigned char> b = read_file(path);
    for (size_t i = 0; i + 1 < b.size(); i += 2)
        if (i < 6 || i >= 100)
            std::swap(b[i], b[i + 1]);
    write_file(path, b);
}

// The character number n read straight from a font file.
inline bool read_char(const std::string& path, int n, RwsChar* ch)
{
    RwsFont* f = rws_font_new(0);
    bool ok = rws_open(f, path.c_str(), nullptr, RWS_OPEN_READ) == 0 && rwbs_read(f, ch, n, 0) == 0;
    rws_close(f);
    rws_font_free(&f);
    return ok;
}

inline std::vector<int> font_numbers(const std::string& path)
{
    RwsFont* f = rws_font_new(0);
    std::vector<int> out;
    if (rws_open(f, path.c_str(), nullptr, RWS_OPEN_READ) == 0) {
        int32_t* numbers = nullptr;
        int count = 0;
        rws_font_charnum_list(f, 1, &numbers, &count);
        out.assign(numbers, numbers + count);
        std::free(numbers);
    }
    rws_close(f);
    rws_font_free(&f);
    return out;
}

}  // namespace ugltest
