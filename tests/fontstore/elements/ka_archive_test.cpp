// Archive paths of KA files and the reading of a font's KA record parts from
// an archive named by an "ar" environment variable.
#include "fontstore/fontstore.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "util/util.h"

namespace {

// Blanks pad the code to 4 and the name to 10 characters, because the call takes fixed widths and
// no NUL-ended strings. Beyond returning the path, the helper checks the field's tail: every byte
// after the first NUL must be a blank.
std::string archive_path(const char* code, const char* name, int* rc)
{
    char result[80];
    std::string c = code, n = name;
    c.resize(4, ' ');
    n.resize(10, ' ');
    *rc = ka_archive_path(c.data(), n.data(), "ka", result, 4, 10, 2);
    const void* nul = std::memchr(result, '\0', sizeof result);
    EXPECT_NE(nul, nullptr);
    // Without a NUL the length falls back to 0, so the returned string can't run past the field.
    const size_t len = nul ? static_cast<const char*>(nul) - result : 0;
    for (size_t i = len + 1; i < sizeof result; ++i)
        EXPECT_EQ(result[i], ' ');
    return std::string(result, len);
}

} // namespace

TEST(KaArchive, Layouts)
{
    ::setenv("ar2000", "/arc/", 1);
    ::setenv("ar2001", "/arc/", 1);
    ::setenv("ar2005", "/arc/", 1);
    ::unsetenv("ar0042");
    ::setenv("ar42", "/old/", 1);
    ::setenv("ar0043", "", 1);
    ::unsetenv("ar43");
    // With a root set, the path is the root, the name's first letter, a folder and the file. Code
    // 2000 turns abc3 into folder a0bc, while 2005 keeps abc3. Code 2001 turns acde into a0de but
    // leaves axde alone. Code 0042 has no ar0042 and falls back to ar42, which gives a flat path.
    // An empty ar0043 gives the bare file name.
    struct Case {
        const char* code;
        const char* name;
        const char* path;
    } cases[] = {
        {"", "abc3", "abc3.ka"},
        {"2000", "abc3", "/arc/a/a0bc/abc3.ka"},
        {"2001", "acde", "/arc/a/a0de/acde.ka"},
        {"2001", "axde", "/arc/a/axde/axde.ka"},
        {"2000", "a", "/arc/a/a/a.ka"},
        {"2005", "abc3", "/arc/a/abc3/abc3.ka"},
        {"0042", "abc3", "/old/abc3.ka"},
        {"0043", "abc3", "abc3.ka"},
    };
    for (const Case& c : cases) {
        int rc = -1;
        EXPECT_EQ(archive_path(c.code, c.name, &rc), c.path) << c.code << " " << c.name;
        EXPECT_EQ(rc, 0);
    }
    // A root that leaves room for only part of the name: refused, empty path.
    const std::string root = "/" + std::string(73, 'r') + "/";
    ::setenv("ar2009", root.c_str(), 1);
    // The root takes 1 + 73 + 1 = 75 of the 80 bytes. Starting rc at 0 means the 1 expected below
    // has to come from the call.
    int rc = 0;
    EXPECT_EQ(archive_path("2009", "abc3", &rc), "");
    EXPECT_EQ(rc, 1);
    ::setenv("ar2009", "/r/", 1);
    EXPECT_EQ(archive_path("2009", "abcdefghij", &rc), "/r/a/abcdefghij/abcdefghij.ka");
    EXPECT_EQ(rc, 0);

    // Holds a blank-padded value with no NUL, so the checks below build strings with an explicit
    // length of 8.
    char value[8];
    int32_t len = -1, status = -1;
    fstr_getenv_status("ar0043", value, &len, &status, 6, 8);
    EXPECT_EQ(status, 1);
    // The two trailing blanks belong to the width of 6 and must be ignored to find ar42.
    fstr_getenv_status("ar42  ", value, &len, &status, 6, 8);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(len, 5);
    EXPECT_EQ(std::string(value, 8), "/old/   ");
    ::setenv("ar44", "/too/long/", 1);
    // The value has 10 characters and the field 8: status 1 and a blank field, not a cut value.
    fstr_getenv_status("ar44", value, &len, &status, 4, 8);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(std::string(value, 8), "        ");
}

TEST(KaArchive, ReadsThePartsOfAFont)
{
    const std::string root = testing::TempDir() + "kaparts_" + std::to_string(::getpid()) + "/";
    ASSERT_EQ(::mkdir(root.c_str(), 0700), 0);
    ::setenv("ar2002", root.c_str(), 1);
    ::mkdir((root + "A").c_str(), 0700);
    // Builds the layout root/A/name/name.ka, in which the reader looks for a font starting with A.
    auto write = [&](const std::string& name, const char* text) {
        ::mkdir((root + "A/" + name).c_str(), 0700);
        std::FILE* f = std::fopen((root + "A/" + name + "/" + name + ".ka").c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs(text, f);
        std::fclose(f);
    };
    // The names keep the first seven letters of ABCDEFGH; the eighth gives way to e, s or p, one
    // for each part.
    write("ABCDEFGe", "65536,1,12,3,-40,25,\n66,1,1,1,0,0,\n");
    write("ABCDEFGs", "12,3,1,100,10001,5,5,\n");
    write("ABCDEFGp", "100,10001,1,10,99,0,0,\n");

    // The stores are shared state reached by reference, so they are reset before and after use.
    ka_part_stores_reset();
    KaPartStores& g = ka_part_stores();
    std::memcpy(g.font_name, "ABCDEFGH  ", 10);
    std::memcpy(g.dir_code, "2002", 4);
    int32_t parts = 2, status = -1;
    readka_parts(&parts, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(g.parts[0].count, 2);
    EXPECT_EQ(g.parts[0].keys1[0], 65536);
    EXPECT_EQ(g.parts[1].count, 1);
    EXPECT_EQ(g.parts[2].count, 0);

    // Asking for three parts also reads the p file, whose 99 is out of range.
    parts = 3;
    readka_parts(&parts, &status);
    EXPECT_EQ(status, 19);
    EXPECT_EQ(std::string(g.message, 29), "value out of range in ka file");

    // A count of 4 is ignored: the status keeps its old 77.
    parts = 4;
    status = 77;
    readka_parts(&parts, &status);
    EXPECT_EQ(status, 77);

    // A font name that makes the path too long is refused as not found.
    ::setenv("ar2002", ("/" + std::string(70, 'x') + "/").c_str(), 1);
    parts = 1;
    readka_parts(&parts, &status);
    EXPECT_EQ(status, 2);
    ka_part_stores_reset();
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
    EXPECT_FALSE(ec);
}
