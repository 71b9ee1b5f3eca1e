// Small sequential fonts for the tests of the whole-font conversion: written character by
// character through the store and read back.
#pragma once

#include "fontstore/fontstore.h"
#include "outline/geometry/geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace convtest {

// Room in 16-bit words for the font image and for the data of one character; rws_call takes the
// size it passes on from the image vector itself.
constexpr int kWords = 200000;

inline std::string temp_path(const std::string& name)
{
    return testing::TempDir() + "fontconv_" + std::to_string(::getpid()) + "_" + name;
}

// k, x and y run in parallel, one entry per point, and add keeps them the same length. The side
// bearings are given by hand, while write_font takes the width from the points' box.
struct Glyph {
    int number = 0;
    std::vector<int16_t> k;
    std::vector<float> x, y;
    float lsb = 0, rsb = 0;
    float advance = 0;
    void add(int16_t kind, double px, double py)
    {
        k.push_back(kind);
        x.push_back(static_cast<float>(px));
        y.push_back(static_cast<float>(py));
    }
};

inline int rws_call(int32_t fn, int32_t unit, const std::string& path,
                    std::vector<int16_t>& image, char* kind)
{
    // Size, function and unit go by address, and the path's length follows as the last argument.
    // The helpers here use function 2 to create, 4 to open, 3 to write back and 5 to close.
    int32_t size = static_cast<int32_t>(image.size()), st = 0;
    rws(&fn, &unit, path.c_str(), image.data(), &size, kind, &st,
        static_cast<int32_t>(path.size()));
    return st;
}

// Writes a font of the given tag ("vx" or "be") and body size.
inline int write_font(const std::string& path, const char* tag, int body,
                      const std::vector<Glyph>& glyphs)
{
    std::remove(path.c_str());
    std::vector<int16_t> image(kWords), data(kWords), khead(2000);
    char kind = 's';
    const int32_t unit = 60;
    int st = rws_call(2, unit, path, image, &kind);
    if (st)
        return st;
    rws_seq_header_init(image.data(), "fixture", tag, 7, 2);
    // These words change in memory; they reach the file when the image is written back with 3
    // after the last character.
    image[60] = static_cast<int16_t>(body);
    image[64] = 120;  // stroke width
    image[67] = 90;   // medium width
    // Keeps the first failure. The loop goes on after it, and the font is still written back and
    // closed.
    int result = 0;
    for (const Glyph& g : glyphs) {
        std::vector<int16_t> k(g.k);
        std::vector<float> x(g.x), y(g.y);
        const int n = static_cast<int>(k.size());
        float head[kSeqHeadEntries] = {};
        head[2] = 3;
        head[3] = static_cast<float>(g.number);
        head[5] = 12;
        head[6] = 1;
        head[7] = static_cast<float>(n);
        coord_minmax(k.data(), x.data(), n, &head[12], &head[13]);
        coord_minmax(k.data(), y.data(), n, &head[14], &head[15]);
        head[9] = g.lsb;
        head[10] = head[13] - head[12];
        head[11] = g.rsb;
        // The width is the box's and the advance the sum: an o from x 1000 to 9000 with bearings
        // of 1000 gets 1000 + 8000 + 1000 = 10000.
        head[8] = head[9] + head[10] + head[11];
        head[16] = 1;
        // An empty character still states room for one point, so the capacity is never 0.
        int32_t number = g.number, kcap = 2000, dcap = kWords, pcap = n ? n : 1, wst = 0;
        int32_t u = unit;
        if (tag[0] == 'v')
            rwbvdx("write", &u, &number, &kind, "vx", image.data(), &dcap, head, khead.data(),
                   &kcap, data.data(), &dcap, k.data(), x.data(), y.data(), &pcap, &wst, 5, 1, 2);
        else
            rws_be_qq_record_io("write", &u, &number, &kind, "be", nullptr, image.data(), &dcap,
                                head, khead.data(), &kcap, data.data(), &dcap, k.data(),
                                x.data(), y.data(), &pcap, &wst, 5, 1, 2);
        if (wst && !result)
            result = wst;
    }
    st = rws_call(3, unit, path, image, &kind);
    if (st && !result)
        result = st;
    rws_call(5, unit, path, image, &kind);
    return result;
}

struct ReadChar {
    int number = 0;
    float head[kSeqHeadEntries] = {};
    std::vector<int16_t> k;
    std::vector<float> x, y;
};

// Reads every character of a font in the digitised or the cubic form; the header image
// words go to header when given.
inline std::vector<ReadChar> read_font(const std::string& path, bool cubic, int* status,
                                       std::vector<int16_t>* header = nullptr)
{
    std::vector<ReadChar> out;
    std::vector<int16_t> image(kWords), data(kWords);
    char kind = 's';
    const int32_t unit = 60;
    *status = rws_call(4, unit, path, image, &kind);
    if (*status)
        return out;
    if (header)
        header->assign(image.begin(), image.begin() + 2048);
    // number goes in as the place to search from and comes back as the character found, so the
    // walk starts in front of all characters with -1 and needs no other position.
    int32_t number = -1, st = 0;
    for (;;) {
        ReadChar c;
        std::vector<int16_t> khead(2000);
        c.k.assign(5000, 0);
        c.x.assign(5000, 0);
        c.y.assign(5000, 0);
        int32_t kcap = 2000, dcap = kWords, pcap = 5000, size = kWords, u = unit;
        if (cubic)
            rws_be_qq_record_io("next", &u, &number, &kind, "be", nullptr, image.data(), &size,
                                c.head, khead.data(), &kcap, data.data(), &dcap, c.k.data(),
                                c.x.data(), c.y.data(), &pcap, &st, 4, 1, 2);
        else
            rwbvdx("next", &u, &number, &kind, "vx", image.data(), &size, c.head, khead.data(),
                   &kcap, data.data(), &dcap, c.k.data(), c.x.data(), c.y.data(), &pcap, &st, 4,
                   1, 2);
        // Running out of characters is the normal end and becomes status 0. Another failure is
        // kept in st, and the characters read until then are returned with it.
        if (st == SEQ_NOT_FOUND) {
            st = 0;
            break;
        }
        if (st)
            break;
        c.number = number;
        // head[7] carries the point count; the arrays had room for 5000 and are cut to the points
        // in use.
        const int n = static_cast<int>(c.head[7]);
        c.k.resize(n);
        c.x.resize(n);
        c.y.resize(n);
        out.push_back(std::move(c));
    }
    *status = st;
    rws_call(5, unit, path, image, &kind);
    return out;
}

}  // namespace convtest
