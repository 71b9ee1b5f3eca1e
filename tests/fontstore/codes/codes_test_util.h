// Helpers of the code-table, code-list and re-encoding tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace codestest {

// The process number keeps test programs that run at the same time from using each other's files.
inline std::string temp_path(const std::string& name)
{
    return testing::TempDir() + "codes_" + std::to_string(::getpid()) + "_" + name;
}

inline void write_file(const std::string& path, const std::string& bytes)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    // An ASSERT leaves only this function, so after a failure the calling test goes on, already
    // marked as failed.
    ASSERT_NE(f, nullptr) << path;
    if (!bytes.empty())
        std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

inline std::string read_file(const std::string& path)
{
    std::string s;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return s;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        s.append(buf, n);
    std::fclose(f);
    return s;
}

// Replaces every "\n" of text by eol.
inline std::string with_line_ends(const std::string& text, const std::string& eol)
{
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += eol;
        else
            out += c;
    }
    return out;
}

// Collects the texts of a message function.
struct Messages {
    static std::vector<std::string>& list()
    {
        // A static local gives all callers one list without a definition in a source file. It
        // keeps its entries until a test clears it.
        static std::vector<std::string> l;
        return l;
    }
    static void sink(int32_t code, const char* text)
    {
        EXPECT_EQ(code, 0);
        list().push_back(text);
    }
};

} // namespace codestest
