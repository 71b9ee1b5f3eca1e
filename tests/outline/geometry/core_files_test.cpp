// Small file routines of the core: line-record files, composite glyph info
// files, the assignment marks of element lists and byte-stream values.
#include "outline/outline.h"

#include "util/util.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::string temp_path(const std::string& name)
{
    return testing::TempDir() + "corefiles_" + std::to_string(::getpid()) + "_" + name;
}

void write_text(const std::string& path, const std::string& text)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

std::string read_text(const std::string& path)
{
    std::string s;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
            s.append(buf, n);
        std::fclose(f);
    }
    return s;
}

struct Messages {
    std::string text;
    Messages() { outline_set_message_sink(&Messages::take, this); }
    ~Messages() { outline_set_message_sink(nullptr, nullptr); }
    static void take(void* self, const char* t)
    {
        static_cast<Messages*>(self)->text += std::string(t) + "\n";
    }
};

AfFile* read_lines(const std::string& text)
{
    const std::string path = temp_path("lines.txt");
    write_text(path, text);
    AfFile* f = nullptr;
    EXPECT_EQ(afread(&f, path.c_str()), 0);
    std::remove(path.c_str());
    return f;
}

std::vector<std::string> texts(const AfFile* f)
{
    std::vector<std::string> v;
    for (int32_t i = 0; i < f->count; ++i)
        v.push_back(f->records[i].text ? f->records[i].text : "<null>");
    return v;
}

} // namespace

TEST(LineRecords, ReadCopyWriteAppend)
{
    AfFile* f = read_lines("one\n  two  \nthree");  // the last line without a line feed
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(texts(f), (std::vector<std::string>{"one", "  two  ", "three"}));
    EXPECT_EQ(f->records[2].number, 3);
    EXPECT_EQ(f->capacity, 100);
    char added[] = "four\n";
    ASSERT_EQ(afaddline(f, added), 0);
    EXPECT_STREQ(added, "four");  // the caller's text loses its line feed
    EXPECT_EQ(f->records[3].number, 4);

    AfFile* c = afcopy(f);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(texts(c), texts(f));
    EXPECT_EQ(c->capacity, f->capacity);
    EXPECT_NE(c->records[0].text, f->records[0].text);
    const std::string path = temp_path("out.txt");
    ASSERT_EQ(afwrite(c, path.c_str()), 0);
    ASSERT_EQ(afappend(c, path.c_str()), 0);
    EXPECT_EQ(read_text(path), "one\n  two  \nthree\nfour\none\n  two  \nthree\nfour\n");
    std::remove(path.c_str());
    affree(&c);
    EXPECT_EQ(c, nullptr);

    AfFile empty{};
    c = afcopy(&empty);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->count, 0);
    affree(&c);

    Messages m;
    AfFile* none = nullptr;
    EXPECT_EQ(afread(&none, temp_path("missing.txt").c_str()), 1);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(afwrite(f, (temp_path("nofolder") + "/x.txt").c_str()), 1);
    EXPECT_NE(m.text.find("cannot open input file"), std::string::npos);
    m.text.clear();
    freerec(f, f->count);  // index equal to the count: reported, nothing freed
    EXPECT_EQ(m.text, "freerec no such line 4\n");
    EXPECT_STREQ(f->records[3].text, "four");
    freerec(f, 3);
    EXPECT_EQ(f->records[3].text, nullptr);
    affree(&f);
}

TEST(LineRecords, LongLinesBecomeSeveralRecords)
{
    const std::string piece(kAfLinePiece, 'a');
    AfFile* f = read_lines(piece + "\n" + piece + "bc\n");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->count, 3);  // a piece of exactly the limit makes no empty record
    EXPECT_EQ(std::strlen(f->records[0].text), static_cast<size_t>(kAfLinePiece));
    EXPECT_STREQ(f->records[2].text, "bc");
    affree(&f);
    // Growth beyond the first 100 records.
    std::string many;
    for (int i = 0; i < 250; ++i)
        many += std::to_string(i) + "\n";
    f = read_lines(many);
    ASSERT_EQ(f->count, 250);
    EXPECT_EQ(f->capacity, 300);
    EXPECT_STREQ(f->records[249].text, "249");
    affree(&f);
}

TEST(LineRecords, CutTrimFind)
{
    AfFile* f = read_lines("abc#def\n#x\n  pad  \nxxab\nzzabzz ab\n");
    ASSERT_NE(f, nullptr);
    AfFile* c = afcopy(f);
    afcut(c, "#");
    aftrim(c);
    EXPECT_EQ(texts(c), (std::vector<std::string>{"abc", "", "pad", "xxab", "zzabzz ab"}));
    afcut(c, "");  // occurs nowhere
    EXPECT_EQ(c->records[0].text, std::string("abc"));
    affree(&c);

    int32_t r = -1, col = -1;
    struct Case {
        int32_t record, column;
        int status;
        int32_t foundRecord, foundColumn;
    } cases[] = {
        {0, 0, 0, 0, 0},
        {0, 1, 0, 3, 2},   // not the one at column 0 of record 0
        {3, 3, 0, 4, 2},   // from record 3, column 3: column 2 of record 4
        {4, 3, 0, 4, 7},
        {4, 8, 1, 0, 0},
        {4, 99, 1, 0, 0},  // a column beyond the text
        {5, 0, 1, 0, 0},
        {-1, 0, 1, 0, 0},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(affind(f, "ab", k.record, k.column, &r, &col), k.status) << k.record << "," << k.column;
        EXPECT_EQ(r, k.foundRecord);
        EXPECT_EQ(col, k.foundColumn);
    }
    int32_t pos = -1;
    EXPECT_EQ(strfind_from("abcabc", "bc", 2, &pos), 0);
    EXPECT_EQ(pos, 4);
    EXPECT_EQ(strfind_from("abcabc", "bc", 7, &pos), 1);
    EXPECT_EQ(pos, 0);
    affree(&f);
}

TEST(CompositeInfo, ReadFindFree)
{
    const std::string path = temp_path("composite.txt");
    write_text(path,
               "GID: 5\n"                       // before the first record: skipped
               "Part #: 1\n"
               "Components of GID: 120\n"
               "PostScriptName is: Aacute\n"
               "GID: 7\n"                       // before the record's first part: skipped
               "Part #: 1\n"
               "GID: 36\n"
               "PartPsName: A\n"
               "xpos: 0\n"
               "ypos: 0\n"
               "Part #: 2\n"
               "GID: 99\n"
               "PartPsName: acute\n"
               "xpos: 12abc\n"
               "ypos: \tletters\n"
               "Part #:\n"                      // nothing after the colon: no new part
               "ypos: 210\n"
               "a: b: c\n"                      // more than one colon
               "no colon\n"
               "Width: 300\n"                   // another key: reported
               "Components of GID: 121\n"
               "PostScriptName is:    \n"       // blanks only: an empty name
               "Components of GID: 122\n"
               "PostScriptName is: Aacute\n"
               "PostScriptName is:\n");         // nothing after the colon: skipped
    Messages m;
    int status = -1;
    composite_info* t = composite_info_read(path.c_str(), &status);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(status, 0);
    ASSERT_EQ(t->count, 3);
    const composite_glyph& g = t->records[0];
    EXPECT_EQ(g.gid, 120);
    ASSERT_EQ(g.part_count, 2);
    EXPECT_EQ(g.parts[0].gid, 36);
    EXPECT_STREQ(g.parts[0].ps_name, "A");
    EXPECT_EQ(g.parts[1].gid, 99);
    EXPECT_EQ(g.parts[1].xpos, 12);
    EXPECT_EQ(g.parts[1].ypos, 210);
    EXPECT_STREQ(t->records[1].ps_name, "");
    EXPECT_STREQ(t->records[2].ps_name, "Aacute");
    EXPECT_EQ(composite_info_find("Aacute", t), &t->records[0]);
    EXPECT_EQ(composite_info_find("", t), &t->records[1]);
    EXPECT_EQ(composite_info_find("B", t), nullptr);
    EXPECT_EQ(composite_info_find("A", nullptr), nullptr);
    EXPECT_EQ(m.text, "Line ignored Width: 300\n");
    // The listing goes line by line to the caller's receiver.
    std::string listing;
    composite_info_dump(
        t,
        [](void* c, const char* line) { *static_cast<std::string*>(c) += std::string(line) + "|"; },
        &listing);
    EXPECT_EQ(listing, "GID 120 PostScriptName Aacute|    gid  36 Psname A xpos 0 ypos 0|"
                       "    gid  99 Psname acute xpos 12 ypos 210|GID 121 PostScriptName |"
                       "GID 122 PostScriptName Aacute|");
    composite_info_free(t);

    write_text(path, "");
    t = composite_info_read(path.c_str(), &status);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->count, 0);
    composite_info_free(t);
    std::remove(path.c_str());
    m.text.clear();
    EXPECT_EQ(composite_info_read(path.c_str(), &status), nullptr);
    EXPECT_NE(status, 0);
    EXPECT_NE(m.text.find(" Cannot open composite file info "), std::string::npos);
}

TEST(CompositeInfo, ReadExact)
{
    const std::string path = temp_path("exact.bin");
    write_text(path, "abcdef");
    std::FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    char buf[8] = {};
    EXPECT_EQ(read_exact(f, buf, 4), 0);
    EXPECT_EQ(std::string(buf, 4), "abcd");
    EXPECT_EQ(read_exact(f, buf, 4), 1);
    std::fclose(f);
    std::remove(path.c_str());
}

TEST(ElementMarks, AssignQueryClear)
{
    std::vector<element> items(5);
    element_list list{};
    list.count = 5;
    list.items = items.data();
    Messages m;
    EXPECT_EQ(assign_imerk(&list, 3, 7, 2), 0);
    EXPECT_EQ(m.text, "");
    EXPECT_EQ(assign_imerk(&list, 3, 8, 4), 0);  // warned once, the second pair kept
    EXPECT_EQ(m.text, "<assign_imerk> ********** Waning: element already assigned, overwriting it. 3 \n");
    int32_t partner = -1, tag = -1;
    EXPECT_EQ(is_imerk_assigned(&list, 3, &partner, &tag), 1);
    EXPECT_EQ(partner, 8);
    EXPECT_EQ(tag, 4);
    m.text.clear();
    EXPECT_EQ(assign_imerk_force(&list, 3, 9, 5), 0);
    EXPECT_EQ(m.text, "");
    EXPECT_EQ(clear_imerk(&list, 3), 0);
    EXPECT_EQ(is_imerk_assigned(&list, 3, &partner, &tag), 0);
    EXPECT_EQ(partner, 0);
    EXPECT_EQ(tag, 0);

    const std::vector<element> before(items);
    for (int32_t bad : {-1, 5}) {
        m.text.clear();
        EXPECT_EQ(assign_imerk(&list, bad, 1, 1), 1);
        EXPECT_EQ(assign_imerk_force(&list, bad, 1, 1), 1);
        EXPECT_EQ(clear_imerk(&list, bad), 1);
        partner = tag = -1;
        EXPECT_EQ(is_imerk_assigned(&list, bad, &partner, &tag), -1);
        EXPECT_EQ(partner, 0);
        EXPECT_EQ(tag, 0);
        EXPECT_NE(m.text.find("Fatal error: element_index out of range " + std::to_string(bad) + " 5"),
                  std::string::npos);
    }
    EXPECT_EQ(std::memcmp(before.data(), items.data(), sizeof(element) * items.size()), 0);
    EXPECT_EQ(assign_imerk(nullptr, 0, 1, 1), 1);
}

TEST(ByteStreams, ValuesAndRounding)
{
    uint8_t buf[16] = {};
    uint8_t* p = bs_put_i16(-100, buf + 1);  // unaligned
    EXPECT_EQ(p, buf + 3);
    int16_t v = 0;
    EXPECT_EQ(bs_get_i16(&v, buf + 1), buf + 3);
    EXPECT_EQ(v, -100);
    EXPECT_EQ(bs_peek_u16(buf + 1), 65436);
    EXPECT_EQ(bs_scale_i16(buf + 1, 0.5f, buf + 5), buf + 7);
    EXPECT_EQ(bs_get_i16(&v, buf + 5), buf + 7);
    EXPECT_EQ(v, -50);
    bs_put_i16(0x12345, buf);  // the low 16 bits
    EXPECT_EQ(bs_peek_u16(buf), 0x2345);
    EXPECT_EQ(bs_put_i32(-7, buf + 3), buf + 7);
    EXPECT_EQ(bs_peek_i32(buf + 3), -7);
    int32_t w = 0;
    EXPECT_EQ(bs_get_i32(&w, buf + 3), buf + 7);
    EXPECT_EQ(w, -7);
    bs_put_f32(1.5f, buf + 9);
    float f = 0;
    std::memcpy(&f, buf + 9, 4);
    EXPECT_EQ(f, 1.5f);

    struct Case {
        float x;
        uint16_t u16;
        int32_t i32;
    } cases[] = {
        {2.5f, 3, 3}, {-2.5f, 65533, -3}, {0.49f, 0, 0}, {-0.49f, 0, 0},
        {70000.4f, 70000 - 65536, 70000}, {1e20f, 65535, INT32_MAX},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(round_to_u16(c.x), c.u16) << c.x;
        EXPECT_EQ(round_to_int(c.x), c.i32) << c.x;
    }
    EXPECT_EQ(flag_byte(static_cast<int16_t>(0x8001)), 0x81);
    EXPECT_EQ(flag_byte(0x0181), 0x81);
    EXPECT_EQ(flag_byte(0x0001), 0x01);

    char a[] = {3, 1, 2}, b[] = {'x', 'y', 'z'};
    EXPECT_EQ(sort_chars_with_partner(a, b, 3), 2);
    EXPECT_EQ(std::string(a, 3), std::string({1, 2, 3}));
    EXPECT_EQ(std::string(b, 3), "yzx");
    char s[] = {5, -1, 5, -1, 0}, t[] = {'a', 'b', 'c', 'd', 'e'};  // equal values keep their order
    EXPECT_EQ(sort_chars_with_partner(s, t, 5), 4);
    EXPECT_EQ(std::string(s, 5), std::string({-1, -1, 0, 5, 5}));
    EXPECT_EQ(std::string(t, 5), "bdeac");
    EXPECT_EQ(sort_chars_with_partner(s, t, 1), 1);
}
