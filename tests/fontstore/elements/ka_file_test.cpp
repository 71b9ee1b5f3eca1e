// KA element files: the text format's field-count rules, the round trip and
// the edit operations (merge, overwrite, matching, the next element number).
#include "fontstore/fontstore.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "util/util.h"

namespace {

std::string temp_path(const std::string& name)
{
    return testing::TempDir() + "ka_" + std::to_string(::getpid()) + "_" + name;
}

// ASSERT_NE returns from the function without a value, so this helper has to be void. Binary mode
// keeps the line feeds as given.
void write_text(const std::string& path, const std::string& text)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

// A file that can't be opened also gives an empty string, so an empty result alone doesn't prove
// that the file exists.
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

// Collects message text for as long as the object lives. The sink holds this object's address, so
// the object must stay where it is, and the destructor clears the sink before the address goes
// stale. Two live objects don't stack: the later one takes over, and the end of either leaves no
// sink.
struct Messages {
    std::string text;
    Messages() { ka_set_message_sink(&Messages::take, this); }
    ~Messages() { ka_set_message_sink(nullptr, nullptr); }
    static void take(void* self, const char* t) { static_cast<Messages*>(self)->text += t; }
};

// The caller owns the result and releases it with ka_free. The file is gone before the return, so
// the KaFile can't depend on it later.
KaFile* read_string(const std::string& text, int* status)
{
    const std::string path = temp_path("in.ka");
    write_text(path, text);
    KaFile* f = readka(path.c_str(), status);
    std::remove(path.c_str());
    return f;
}

} // namespace

TEST(KaFile, FieldCountRules)
{
    // A line holds the number, the element count and four fields per element, so a count of 2
    // needs 2 + 4 * 2 = 10 fields; one trailing comma adds none. The count 1073741824 is there
    // because four times it is 2^32, which wraps to 0 in 32 bits and would then match a line of
    // two fields.
    struct Case {
        const char* text;
        int ok;
        const char* message;
    } cases[] = {
        {"65,1,3,1,0,0,\n", 1, ""},
        {"65,1,3,1,0,0\n", 1, ""},
        {"65,0,\n", 1, ""},
        {"65\n", 0, "<readka> too few columns in file , record #0\n"},
        {"65,1,3,1,0\n", 0, "<readka> bad number of columns , record #0\n"},
        {"65,0,\n66,-1,\n", 0, "<readka> bad number of columns , record #1\n"},
        {"65,1073741824,\n", 0, "<readka> bad number of columns , record #0\n"},
        {"65,2,3,1,0,0,7,2,420,-30,\n", 1, ""},
    };
    for (const Case& c : cases) {
        Messages m;
        // Starts at -1, so a successful read has to store 0 itself.
        int status = -1;
        KaFile* f = read_string(c.text, &status);
        EXPECT_EQ(f != nullptr, c.ok != 0) << c.text;
        EXPECT_EQ(status == 0, c.ok != 0) << c.text;
        EXPECT_EQ(m.text, c.message) << c.text;
        // Also runs after a refused read, so ka_free has to accept a pointer that is already null.
        ka_free(&f);
        EXPECT_EQ(f, nullptr);
    }
    int status = 0;
    KaFile* f = read_string("65,1,3,1,0,0,\n", &status);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->count, 1);
    EXPECT_EQ(f->chars[0].number, 65u);
    ASSERT_EQ(f->chars[0].count, 1);
    EXPECT_EQ(f->chars[0].elements[0].klass, 3);
    EXPECT_EQ(f->chars[0].elements[0].element, 1);
    ka_free(&f);
    f = read_string("65,0,\n", &status);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->chars[0].count, 0);
    // A character without elements has a null list, so code must look at the count before it
    // touches the list.
    EXPECT_EQ(f->chars[0].elements, nullptr);
    ka_free(&f);

    Messages m;
    EXPECT_EQ(readka(temp_path("missing.ka").c_str(), &status), nullptr);
    EXPECT_NE(status, 0);
    EXPECT_NE(m.text.find("<readka> Cannot open "), std::string::npos);
}

TEST(KaFile, WriteReadRoundTrip)
{
    int status = 0;
    KaFile* f = ka_new(&status);
    ASSERT_NE(f, nullptr);
    // The last argument is refv. The 9 and the 4 given here don't appear in the file text expected
    // below.
    ka_add_element(f, 65, 3, 1, 0, 0, 9);
    ka_add_element(f, 65, 7, 2, 420, -30, 4);
    // Numbers are unsigned in memory but signed in the file: 0x80000001 is written as -2147483647
    // and has to come back as the same 32 bits. The coordinates are the two ends of the int32_t
    // range.
    ka_add_element(f, 0x80000001u, 1, 65535, -2147483647 - 1, 2147483647, 0);
    ka_add_element(f, 0, 1, 1, 1, 1, 0);
    // Setting hid doesn't keep the element out of the file, and the mark is lost on reading.
    f->chars[0].elements[0].hid = 1;
    const std::string path = temp_path("out.ka");
    EXPECT_EQ(writeka(f, path.c_str(), &status), 0);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(read_text(path), "65,2,3,1,0,0,7,2,420,-30,\n"
                               "-2147483647,1,1,65535,-2147483648,2147483647,\n"
                               "0,1,1,1,1,1,\n");
    KaFile* back = readka(path.c_str(), &status);
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->count, 3);
    for (int i = 0; i < 3; ++i) {
        // Returns 0 although refv and hid differ between the two sides, since the comparison
        // leaves both out.
        EXPECT_EQ(ka_char_compare(&f->chars[i], &back->chars[i], 1), 0);
        for (int k = 0; k < back->chars[i].count; ++k) {
            EXPECT_EQ(back->chars[i].elements[k].refv, 0);
            EXPECT_EQ(back->chars[i].elements[k].hid, 0);
        }
    }
    ka_free(&back);

    // writeka_used leaves out characters numbered 0; all 0 gives an empty file.
    EXPECT_EQ(writeka_used(f, path.c_str(), &status), 0);
    EXPECT_EQ(read_text(path).find("0,1,1,1,1,1,"), std::string::npos);
    KaFile* zeros = ka_new(&status);
    ka_add_element(zeros, 0, 1, 1, 0, 0, 0);
    EXPECT_EQ(writeka_used(zeros, path.c_str(), &status), 0);
    EXPECT_EQ(read_text(path), "");
    ka_free(&zeros);

    // The blank-padded interface: mode 3 writes, mode 1 reads, others do nothing.
    std::string field = path + std::string(20, ' ');
    // The length passed includes the 20 blanks, so they have to be trimmed before the path names
    // the right file.
    rwka(3, &f, field.c_str(), &status, static_cast<int>(field.size()));
    EXPECT_EQ(status, 0);
    // Mode 1 creates the KaFile and stores it here; the test then has to free it.
    KaFile* viaRwka = nullptr;
    rwka(1, &viaRwka, field.c_str(), &status, static_cast<int>(field.size()));
    ASSERT_NE(viaRwka, nullptr);
    // Three characters again: mode 3 has replaced the file written by writeka_used and, unlike
    // that call, keeps the character numbered 0.
    EXPECT_EQ(viaRwka->count, 3);
    // A value other than 0 shows that even a mode that does nothing sets the status to 0.
    status = 5;
    rwka(2, &viaRwka, field.c_str(), &status, static_cast<int>(field.size()));
    EXPECT_EQ(status, 0);
    ka_free(&viaRwka);

    Messages m;
    EXPECT_NE(writeka(f, (temp_path("nodir") + "/x.ka").c_str(), &status), 0);
    EXPECT_EQ(status, 1);
    EXPECT_NE(m.text.find("<writeka> cannot open output file "), std::string::npos);
    ka_free(&f);
    std::remove(path.c_str());
}

TEST(KaFile, LookupAndIds)
{
    int status = 0;
    KaFile* f = ka_new(&status);
    ka_add_element(f, 65, 3, 5, 0, 0, 0);
    // The highest element of class 3 is 5, yet the next number is 1001, as new numbers start above
    // 1000. After 1200 is added the answer is 1201, while class 4, which has no elements, still
    // gives 1001.
    EXPECT_EQ(ka_next_element_id(f, 3), 1001);
    ka_add_element(f, 66, 3, 1200, 0, 0, 0);
    EXPECT_EQ(ka_next_element_id(f, 3), 1201);
    EXPECT_EQ(ka_next_element_id(f, 4), 1001);

    // The pair 3;5 is already in character 65, so nothing is added even though the coordinates
    // differ.
    ka_add_element_unique(f, 65, 3, 5, 99, 99);
    EXPECT_EQ(ka_find_char(f, 65)->count, 1);
    ka_add_element_unique(f, 65, 3, 6, 10, 20);
    EXPECT_EQ(ka_find_char(f, 65)->count, 2);

    // The pointer is used again after the next add, which relies on the character's entry staying
    // in place while its element list grows. The elements are reached through c each time, because
    // that list may move.
    KaChar* c = ka_find_char(f, 65);
    // Hides the first 3;5, so the search below passes over it and finds the one at index 2.
    c->elements[0].hid = 1;
    ka_add_element(f, 65, 3, 5, 7, 8, 42);
    int32_t index = -1, xu = 0, yu = 0;
    uint32_t number = 0;
    EXPECT_EQ(ka_find_element(c, 3, 5, &index, &number, &xu, &yu), 1);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(number, 65u);
    EXPECT_EQ(xu, 7);
    EXPECT_EQ(yu, 8);
    EXPECT_EQ(ka_find_element(c, 9, 9, &index, &number, &xu, &yu), 0);
    // Hidden elements are counted here, unlike in ka_find_element: the result is 2, not 1.
    EXPECT_EQ(ka_count_element(c, 3, 5), 2);
    EXPECT_EQ(ka_find_element_by_refv(f, 3, 42), &c->elements[2]);
    EXPECT_EQ(ka_find_element_by_refv(f, 4, 42), nullptr);
    ka_free(&f);
}

TEST(KaFile, MergeReplaceAndOverwrite)
{
    int status = 0;
    KaFile* f = ka_new(&status);
    ka_add_element(f, 65, 3, 1, 10, 10, 0);
    ka_add_element(f, 65, 4, 2, 20, 20, 0);
    // The fields are klass, element, xu, yu, refv and hid.
    KaElement src[] = {{3, 1, 55, 66, 7, 1}};
    KaChar source = {65, 1, src};
    EXPECT_EQ(ka_merge_char(&source, f), 0);
    KaChar* c = ka_find_char(f, 65);
    ASSERT_EQ(c->count, 2);
    EXPECT_EQ(c->elements[0].xu, 55);
    // Merging takes the source's coordinates but not its refv of 7; the target keeps its own 0.
    EXPECT_EQ(c->elements[0].refv, 0);
    EXPECT_EQ(c->elements[1].klass, 4);
    EXPECT_EQ(c->elements[1].xu, 20);
    // The file has no character 70. Both calls then answer 1 and don't create it.
    source.number = 70;
    EXPECT_EQ(ka_merge_char(&source, f), 1);
    EXPECT_EQ(ka_replace_elements(&source, f), 1);
    source.number = 65;
    EXPECT_EQ(ka_replace_elements(&source, f), 0);
    // Replacing drops the whole old list, so 4;2 is gone, whereas the merge above kept it.
    EXPECT_EQ(c->count, 1);

    // Overwrite with three entries over a character that holds the element twice.
    ka_add_element(f, 66, 5, 1, 100, 200, 3);
    ka_add_element(f, 66, 6, 1, 0, 0, 0);
    ka_add_element(f, 66, 5, 1, 300, 400, 0);
    // The coordinates are offsets from the element found. The first entry takes the place of the
    // hit and the others are appended, once per hit.
    KaElement list[] = {{5, 1, 1, 2, 0, 0}, {8, 1, 10, 0, 0, 0}, {9, 2, 0, 10, 0, 0}};
    Messages m;
    EXPECT_EQ(ka_overwrite_element(f, 5, 1, list, 3), 0);
    c = ka_find_char(f, 66);
    // Three elements plus two appended for each of the two hits make 7. The hit at 100,200 becomes
    // 101,202 and adds an 8;1 with xu 100 + 10 = 110; the hit at 300,400 ends the list with a 9;2
    // whose yu is 400 + 10 = 410.
    ASSERT_EQ(c->count, 7);
    EXPECT_EQ(c->elements[0].xu, 101);
    EXPECT_EQ(c->elements[0].yu, 202);
    EXPECT_EQ(c->elements[0].refv, 3);
    EXPECT_EQ(c->elements[2].xu, 301);
    EXPECT_EQ(c->elements[3].klass, 8);
    EXPECT_EQ(c->elements[3].xu, 110);
    EXPECT_EQ(c->elements[6].klass, 9);
    EXPECT_EQ(c->elements[6].yu, 410);
    EXPECT_EQ(m.text, "    Overwriting KA info for char 66 (found element 5;1) \n"
                      "    Overwriting KA info for char 66 (found element 5;1) \n");
    ka_free(&f);
}

TEST(KaFile, MatchCompareSortAndDump)
{
    KaElement els[] = {{1, 1, 10, 0, 0, 0}, {2, 1, 0, 0, 0, 0}, {1, 2, -10, 0, 0, 0},
                       {1, 3, 3000, 0, 0, 0}};
    KaChar c = {65, 4, els};
    KaElement probe = {1, 0, 0, 0, 0, 0};
    // Only the class and the distance count, not the probe's element number 0. The elements at 10
    // and -10 are equally near, and the earlier one wins.
    EXPECT_EQ(match_element(&probe, &c), &els[0]);
    probe.klass = 7;
    EXPECT_EQ(match_element(&probe, &c), nullptr);
    {
        Messages m;
        // The nearest element of class 1 lies at 3000, a distance of 6000 - 3000 = 3000. Passing
        // the limit of 2000 only causes a message; the element is still returned.
        KaElement far = {1, 0, 6000, 0, 0, 0};
        EXPECT_EQ(match_element(&far, &c), &els[3]);
        EXPECT_EQ(m.text, "<match_element> char 65 Class 1 -  found element with distance > "
                          "2000.0: ---> 3000.000000\n");
    }

    KaElement other[] = {{1, 1, 10, 0, 99, 1}, {2, 1, 0, 0, 0, 0}, {1, 2, -10, 0, 0, 0},
                         {1, 3, 3000, 0, 0, 0}};
    KaChar d = {66, 4, other};
    // The third argument decides whether the character numbers count: 65 and 66 compare equal with
    // 0 and different with 1. The refv 99 and hid 1 in the other list make no difference.
    EXPECT_EQ(ka_char_compare(&c, &d, 0), 0);
    EXPECT_EQ(ka_char_compare(&c, &d, 1), 1);
    other[1].yu = 1;
    EXPECT_EQ(ka_char_compare(&c, &d, 0), 1);
    EXPECT_EQ(ka_char_compare(&c, nullptr, 0), 1);

    int status = 0;
    KaFile* f = ka_new(&status);
    ka_add_element(f, 70, 2, 1, 5, 0, 0);
    ka_add_element(f, 70, 1, 1, 9, 0, 0);
    ka_add_element(f, 70, 1, 2, -4, 0, 0);
    ka_add_element(f, 0xFFFFFFFFu, 1, 1, 0, 0, 0);
    ka_sort_elements(f);
    ka_sort_chars(f);
    EXPECT_EQ(f->chars[0].number, 0xFFFFFFFFu);  // -1 sorts first
    const KaElement* e = f->chars[1].elements;
    // Elements sort by class, then by xu: 1;2 at -4 comes before 1;1 at 9, so the element number
    // doesn't lead within a class.
    EXPECT_EQ(e[0].xu, -4);
    EXPECT_EQ(e[1].xu, 9);
    EXPECT_EQ(e[2].klass, 2);

    Messages m;
    EXPECT_EQ(xshift_class_vers(f, 1, 1, 7), 0);
    // 9 + 7 = 16. The 1;2 of the same character isn't shifted, because both class and element must
    // match.
    EXPECT_EQ(f->chars[1].elements[1].xu, 16);
    EXPECT_EQ(m.text, "<xshift_class_vers> char -1 shifted element 1;1 by 7\n"
                      "<xshift_class_vers> char 70 shifted element 1;1 by 7\n");
    m.text.clear();
    // A count of 1 limits the dump to the first of the four elements.
    KaChar one = {65, 1, els};
    ka_dump_char(&one, 2);
    EXPECT_EQ(m.text, "  ZAQNumber  : 65\n"
                      "  NumElements: 1\n"
                      "      ----> Element #0 follows :\n"
                      "          Element : 1;1\n"
                      "          xu / yu : 10 0\n"
                      "          refv/hid: 0 0\n");
    ka_free(&f);
}

TEST(KaFile, TypedArrayCopiesTheNestedArraysAndSorts)
{
    int status = 0;
    KaFile* f = ka_new(&status);
    ka_add_element(f, 70, 2, 1, 5, 0, 0);
    ka_add_element(f, 65, 1, 1, 9, 0, 0);
    ka_add_element(f, 65, 1, 2, -4, 0, 0);
    SteArray view = {}, copy = {};
    // A last argument of 0 describes the file's characters in the array; 1 goes the other way and
    // fills a KaFile from the array.
    ASSERT_NE(KAFile_info(f, 0, &view, 0), nullptr);
    // Index 1 is refused, as a KaFile has just one array, at index 0.
    EXPECT_EQ(KAFile_info(f, 1, &view, 0), nullptr);
    EXPECT_EQ(view.count, 2u);
    ASSERT_EQ(ste_copy(&copy, &view, STE_WHOLE), 0);
    KaFile dup = {};
    ASSERT_NE(KAFile_info(&dup, 0, &copy, 1), nullptr);
    ASSERT_EQ(dup.count, 2);
    EXPECT_EQ(ka_char_compare(&dup.chars[1], &f->chars[1], 1), 0);
    // STE_WHOLE also copies the element lists, so the copy shares none with the file and each side
    // must be freed on its own.
    EXPECT_NE(dup.chars[1].elements, f->chars[1].elements);
    // Sorting works on the array, so dup is filled from it again before it is checked.
    ste_sort(&copy, nullptr);
    KAFile_info(&dup, 0, &copy, 1);
    EXPECT_EQ(dup.chars[0].number, 65u);
    // The 9 still comes before the -4: elements inside a character aren't put in xu order, as
    // ka_sort_elements would do.
    EXPECT_EQ(dup.chars[0].elements[0].xu, 9);
    ste_free(&copy, STE_WHOLE);
    ka_free(&f);
}
