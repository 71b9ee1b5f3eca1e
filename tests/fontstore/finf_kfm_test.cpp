// Font information keywords: FINF blocks, KFM reading, writing and merging,
// and the line reader they use.
#include "fontstore/fontstore.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "block_raw.h"
#include "util/util.h"

using blocktest::temp_path;

namespace {

// Writes small keyword files and fonts to temporary paths, runs the library over them and compares
// exact text, values and return codes. Text goes from a literal through write_text into a file,
// through rws_finf_read_kfm into an RwsFinf list, and back through kfm_lines or rws_finf_save_kfm
// into a file that read_text loads. The last test takes the longer way through a block font:
// values are set, saved with the font, exported as KFM and checked again after a reload.
void write_text(const std::string& path, const std::string& text)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

std::string read_text(const std::string& path)
{
    std::vector<uint8_t> b = blocktest::load(path);
    return std::string(b.begin(), b.end());
}

std::string entry_text(const RwsFinf& l, int k)
{
    // Keywords count from 1 and entries from 0, so keyword 19 is entries[18], and the list must
    // already reach k. The stored length sets the size, which keeps padding zeros in the result.
    const RwsFinfEntry& e = l.entries[k - 1];
    return e.text ? std::string(e.text, e.length) : std::string();
}

std::string kfm_lines(const RwsFinf& l)
{
    std::string path = temp_path("lines.kfm");
    std::FILE* f = std::fopen(path.c_str(), "w+");
    // EXPECT is used because a fatal ASSERT needs a void function.
    EXPECT_EQ(rws_finf_write_kfm(&l, f), 0);
    std::fclose(f);
    std::string s = read_text(path);
    std::remove(path.c_str());
    return s;
}

const char* kFirst =
    "Comment before the section\r\n"
    "StartFontMetrics 2.0\n"
    "Comment first line\n"
    "FamilyClass 8 1\n"
    "Unicoderange_0 800000AF\n"
    "Weight\n"
    "FamilyName Test\tSans\n"
    "TTName 3 1 1033 1 Test\n"
    "Comment second line\n"
    "Mystery 12\n"
    "CapHeight 700\n"
    "EndFontMetrics\n"
    "StartCharMetrics 3\n"
    "C 32 ; WX 250 ; N space ;\n";

} // namespace

TEST(FinfKfm, TextReadLineEndsLinesAtLfCrAndCrLf)
{
    std::string path = temp_path("lines.txt");
    write_text(path, "ab\r\ncd\ref\nlong-line\rx");
    std::FILE* f = std::fopen(path.c_str(), "rb");
    // Room for five characters and the terminator, so "long-line" arrives as "long-" and then
    // "line" with its newline. A piece without a newline is a full buffer or the end of the file.
    char buf[6];
    std::vector<std::string> got;
    while (text_read_line(buf, sizeof buf, f))
        got.push_back(buf);
    std::fclose(f);
    EXPECT_EQ(got, (std::vector<std::string>{"ab\n", "cd\n", "ef\n", "long-", "line\n", "x"}));
    std::remove(path.c_str());
}

TEST(FinfKfm, ReadsTheKeywordSection)
{
    std::string path = temp_path("first.kfm");
    write_text(path, kFirst);
    RwsFinf list = {};
    ASSERT_EQ(rws_finf_read_kfm(path.c_str(), 0, &list), 0);
    // The two numbers share one value, the first in the upper 16 bits: 8 * 65536 + 1 = 524289.
    EXPECT_EQ(list.entries[RWS_FINF_FAMILY_CLASS - 1].value, 524289);
    // The top bit is set, so the signed value is negative and needs the cast.
    EXPECT_EQ(static_cast<uint32_t>(list.entries[286 - 1].value), 0x800000AFu);
    EXPECT_EQ(list.entries[27 - 1].length, 0); // Weight without a value
    EXPECT_EQ(entry_text(list, 19), "Test Sans");
    // Comment lines are joined in one entry even with other keywords between them, and the text
    // before the section is left out.
    EXPECT_EQ(entry_text(list, RWS_FINF_COMMENT), "first line\nsecond line\n");
    EXPECT_EQ(list.entries[RWS_FINF_TTNAME - 1].lines, 1);
    std::string lines = kfm_lines(list);
    EXPECT_NE(lines.find("Comment first line\nComment second line\n"), std::string::npos);
    EXPECT_NE(lines.find("FamilyClass 8 1\n"), std::string::npos);
    EXPECT_NE(lines.find("Unicoderange_0 800000AF\n"), std::string::npos);
    EXPECT_NE(lines.find("CapHeight 700\n"), std::string::npos);

    // A second file: without overwrite only its TTName lines are added.
    std::string second = temp_path("second.kfm");
    write_text(second, "StartFontMetrics\nComment other\nCapHeight 650\nTTName 3 1 1033 4 Other\n"
                       "EndFontMetrics\n");
    ASSERT_EQ(rws_finf_read_kfm(second.c_str(), 0, &list), 0);
    EXPECT_EQ(entry_text(list, RWS_FINF_COMMENT), "first line\nsecond line\n");
    EXPECT_EQ(list.entries[30 - 1].value, 700);
    EXPECT_EQ(list.entries[RWS_FINF_TTNAME - 1].lines, 2);
    // Overwrite replaces the comment and the number, but TTName lines are still appended, which
    // makes three.
    ASSERT_EQ(rws_finf_read_kfm(second.c_str(), 1, &list), 0);
    EXPECT_EQ(entry_text(list, RWS_FINF_COMMENT), "other\n");
    EXPECT_EQ(list.entries[30 - 1].value, 650);
    EXPECT_EQ(list.entries[RWS_FINF_TTNAME - 1].lines, 3);
    EXPECT_EQ(rws_finf_read_kfm("", 0, &list), 21);
    EXPECT_EQ(rws_finf_read_kfm(temp_path("missing.kfm").c_str(), 0, &list), 2);
    rws_finf_free(&list);
    std::remove(path.c_str());
    std::remove(second.c_str());
}

TEST(FinfKfm, SaveMergesIntoAnExistingFile)
{
    std::string path = temp_path("merge.kfm");
    write_text(path, kFirst);
    RwsFinf list = {};
    ASSERT_EQ(rws_finf_set(nullptr, 30, 0, nullptr, 0), 0);
    ASSERT_EQ(rws_finf_resize(&list, 30), 0);
    list.entries[29] = {30, RWS_FINF_NUMBER, 710, nullptr, 0, 4};
    // Without the overwrite flag an existing file is refused with 6.
    EXPECT_EQ(rws_finf_save_kfm(&list, 0, path.c_str()), 6);
    ASSERT_EQ(rws_finf_save_kfm(&list, 1, path.c_str()), 0);
    // Merging replaces the known keywords of the section by those of the list, so FamilyClass and
    // the others vanish. The unknown Mystery line and the text outside the section stay, including
    // its CR LF.
    EXPECT_EQ(read_text(path), "Comment before the section\r\n"
                               "StartFontMetrics\n"
                               "CapHeight 710\n"
                               "Mystery 12\n"
                               "EndFontMetrics\n"
                               "StartCharMetrics 3\n"
                               "C 32 ; WX 250 ; N space ;\n");
    std::string fresh = temp_path("fresh.kfm");
    std::remove(fresh.c_str());
    ASSERT_EQ(rws_finf_save_kfm(&list, 0, fresh.c_str()), 0);
    EXPECT_EQ(read_text(fresh), "StartFontMetrics\nCapHeight 710\nEndFontMetrics\n");
    rws_finf_free(&list);
    std::remove(path.c_str());
    std::remove(fresh.c_str());
}

TEST(FinfKfm, FinfBlockRoundTripsThroughTheFont)
{
    std::string path = temp_path("finf.ii");
    std::remove(path.c_str());
    RwsBlockFile* f = nullptr;
    int32_t st = -1;
    rwsiic(2, &f, path.c_str(), kBlockMemorySize, &st);
    ASSERT_EQ(st, 0);
    ASSERT_EQ(rws_finf_set(&f, 20, 0, "Fives", 0), 0); // 5 bytes: 12 in the block
    ASSERT_EQ(rws_finf_set(&f, 257, 524289, nullptr, 0), 0);
    ASSERT_EQ(rws_finf_set(&f, RWS_FINF_COMMENT, 0, "one\ntwo\n", 0), 0);
    // A keyword that is already set is refused, so 524289 is still there after the reload.
    EXPECT_EQ(rws_finf_set(&f, 257, 1, nullptr, 0), 19);
    ASSERT_EQ(rws_finf_encode(&f->finf, &f->table), 0);
    // Texts take 4 bytes plus their padded length and the number takes 8: 4 + 8, 8 and 4 + 8 give
    // 32.
    EXPECT_EQ(f->table.finf.length, 12u + 8u + 12u);
    rwsiic(3, &f, nullptr, 0, &st);
    ASSERT_EQ(st, 0);
    ASSERT_EQ(rws_finf_kfm_io(3, 1, &f), 0);
    rwsiic(6, &f, nullptr, 0, &st);
    rwsiic(4, &f, path.c_str(), 0, &st);
    ASSERT_EQ(st, 0);
    // The padding is stored as part of the text, so the length comes back as 8 and not 5.
    EXPECT_EQ(entry_text(f->finf, 20), std::string("Fives\0\0\0", 8));
    EXPECT_EQ(f->finf.entries[256].value, 524289);
    std::string kfm = path.substr(0, path.size() - 2) + "kfm";
    std::string text = read_text(kfm);
    EXPECT_NE(text.find("Comment one\nComment two\n"), std::string::npos);
    EXPECT_NE(text.find("FontName Fives\n"), std::string::npos);
    EXPECT_NE(text.find("FamilyClass 8 1\n"), std::string::npos);
    rwsiic(6, &f, nullptr, 0, &st);
    std::remove(path.c_str());
    std::remove(kfm.c_str());
}
