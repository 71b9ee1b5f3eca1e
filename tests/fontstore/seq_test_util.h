// Helpers of the sequential font tests: a font on one unit, and a character
// record given as header entries, contour header and data words.
#pragma once

#include "fontstore/fontstore.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace seqtest {

inline std::string temp_path(const std::string& name)
{
    return testing::TempDir() + "seqfile_" + std::to_string(::getpid()) + "_" + name;
}

struct Rws {
    int32_t unit;
    std::string path;
    std::vector<int16_t> image;
    char kind = 's';

    Rws(int u, std::string p, int32_t size = 300000) : unit(u), path(std::move(p)), image(size, 0) {}
    ~Rws() { seq_unit_close(unit); }
    int call(int fn)
    {
        int32_t f = fn, st = -1, size = static_cast<int32_t>(image.size());
        std::string field = path;
        field.resize(kSeqPathField, ' ');
        rws(&f, &unit, field.data(), image.data(), &size, &kind, &st, kSeqPathField);
        return st;
    }
    int io(const char* cmd, int32_t* number, float* head, std::vector<int16_t>& khead,
           std::vector<int16_t>& data)
    {
        int32_t size = static_cast<int32_t>(image.size());
        int32_t kc = static_cast<int32_t>(khead.size()), dc = static_cast<int32_t>(data.size());
        int32_t st = -1;
        rws_seq_char_io(cmd, &unit, number, &kind, image.data(), &size, head, khead.data(), &kc,
                        data.data(), &dc, &st, static_cast<int32_t>(std::strlen(cmd)));
        return st;
    }
};

// A character record as the record layer takes it: header entries, one
// contour of n points in the contour header, data words 2n + 2.
struct Char {
    float head[100] = {};
    std::vector<int16_t> khead;
    std::vector<int16_t> data;

    Char(int number, int n, int seed = 0)
    {
        khead = {0, 8, 0, 3, 1, 0, 0, static_cast<int16_t>(n)};
        int P = 2 * n + 2;
        data.assign(static_cast<size_t>(P), 0);
        data[0] = static_cast<int16_t>((P - 1) / 2048);
        data[1] = static_cast<int16_t>(P - 2048 * data[0]);
        for (int i = 2; i < P; ++i)
            data[static_cast<size_t>(i)] = static_cast<int16_t>((i * 7 + seed) % 1000 + 1);
        int R = 17 + 8 + P;
        head[0] = static_cast<float>((R - 1) / 2048);
        head[1] = static_cast<float>(R - 2048 * static_cast<int>(head[0]));
        head[2] = 3;
        head[3] = static_cast<float>(number);
        head[5] = 12;
        head[6] = 1;
        head[7] = static_cast<float>(n);
        head[8] = 500 + static_cast<float>(seed % 1000);
        head[16] = 1;
    }
};

} // namespace seqtest
