// SMF element and stroke files: the field-count rules, the two contour
// forms, the round trip through the writers, characters built from their
// elements (the 500-point limit, missing elements) and the box fitting.
#include "fontstore/fontstore.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <cstdlib>
#include <unistd.h>
#include <vector>

namespace {

std::string temp_path(const std::string& name)
{
    return testing::TempDir() + "smf_" + std::to_string(::getpid()) + "_" + name;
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

// Catches the messages of the smf functions through the same sink that the KA functions use. The
// sink keeps a pointer to this object until the destructor clears it.
struct Messages {
    std::string text;
    Messages() { ka_set_message_sink(&Messages::take, this); }
    ~Messages() { ka_set_message_sink(nullptr, nullptr); }
    static void take(void* self, const char* t) { static_cast<Messages*>(self)->text += t; }
};

// Opens the two texts as an SMF font (null when smf_open refuses them).
SmfData* open_texts(const std::string& elements, const std::string& strokes)
{
    // Both files are removed before the return, so the data must be complete in memory by then.
    // The caller releases it with smf_close.
    const std::string e = temp_path("e.smf"), s = temp_path("s.smf");
    write_text(e, elements);
    write_text(s, strokes);
    SmfData* d = smf_open(e.c_str(), s.c_str());
    std::remove(e.c_str());
    std::remove(s.c_str());
    return d;
}

int read_elements(const std::string& text)
{
    const std::string e = temp_path("e1.smf");
    write_text(e, text);
    SmfData* d = smf_alloc();
    const int status = smf_read_elements(d, e.c_str());
    // A refused file must leave no elements behind, not even those from good lines read before the
    // bad one.
    if (status != 0) {
        EXPECT_EQ(d->element_count, 0);
    }
    smf_close(&d);
    std::remove(e.c_str());
    return status;
}

int read_strokes(const std::string& text)
{
    const std::string s = temp_path("s1.smf");
    write_text(s, text);
    SmfData* d = smf_alloc();
    const int status = smf_read_strokes(d, s.c_str());
    // As with elements, a failed read leaves the stroke count at 0.
    if (status != 0) {
        EXPECT_EQ(d->stroke_count, 0);
    }
    smf_close(&d);
    std::remove(s.c_str());
    return status;
}

} // namespace

TEST(SmfFile, FieldCountRules)
{
    Messages quiet;
    // A line holds the code, the dig count and five fields per dig, so one dig needs 2 + 5 = 7
    // fields. The count 2147483647 is there because 5 times it doesn't fit in 32 bits; it must be
    // refused, not wrapped.
    struct Case {
        const char* text;
        int status;
    } elements[] = {
        {"x4e00,1,7,0,0,255,255\n", 0},
        {"19968,1,7,0,0,255,255,\n", 0},  // a trailing comma adds no field
        {"65,0\n", 0},
        {"65,1,7,0,0,255\n", 1},  // one dig and six fields
        {"65,1,7,0,0,255,255,9\n", 1},
        {"65\n", 1},
        {"65,-1\n", 1},
        {"65,2147483647,1,2,3,4,5\n", 1},
        {"", 0},
    };
    for (const Case& c : elements)
        EXPECT_EQ(read_elements(c.text), c.status) << c.text;
    // A header has exactly three fields, number, name and contour count, and is followed by that
    // many contour lines. A contour line gives its number and point count, then two or three
    // values per point: for 2 points, 4 values are pairs, 6 are triples and 3 are refused.
    const Case strokes[] = {
        {"7,stem,1\n3,2,100,200,300,400\n", 0},
        {"7,stem,1\n3,2,12,100,200,13,300,400,\n", 0},
        {"7,stem,1\n3,0\n", 0},
        {"7,stem,0\n8,bar,0\n", 0},
        {"7,stem,2\n3,0\n", 1},          // a missing contour line
        {"7,stem,1\n3,2,1,2,3\n", 1},    // neither pairs nor triples
        {"7,stem,1\n3\n", 1},            // too few fields
        {"7,stem\n", 1},                 // a header of two fields
        {"7,stem,1,2\n3,0\n", 1},        // of four
        {"7,stem,-1\n", 1},
        {"7,stem,2000000000\n3,0\n", 1},  // more contours than lines
    };
    for (const Case& c : strokes)
        EXPECT_EQ(read_strokes(c.text), c.status) << c.text;
}

TEST(SmfFile, CodesAndContourForms)
{
    SmfData* d = open_texts("x4e00,1,7,0,0,255,255\n19968,1,7,0,0,255,255\nX1f600,0\n"
                            "65,1,7,70000,-1,3,4\n",
                            "7,stem,2\n3,2,100,200,300,400\n4,2,12,100,200,13,300,400\n");
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->element_count, 4);
    // An x or X marks a hexadecimal code: x4e00 and the decimal 19968 are the same number.
    EXPECT_EQ(d->elements[0].id, 0x4e00u);
    EXPECT_EQ(d->elements[1].id, 0x4e00u);
    EXPECT_EQ(d->elements[2].id, 0x1f600u);
    // 70000 - 65536 = 4464: a coordinate that is too large wraps and isn't refused.
    EXPECT_EQ(d->elements[3].digs[0].x0, static_cast<int16_t>(70000 - 65536));  // low 16 bits
    EXPECT_EQ(d->elements[3].digs[0].y0, -1);
    ASSERT_EQ(d->stroke_count, 1);
    const SmfStroke& s = d->strokes[0];
    EXPECT_STREQ(s.name, "stem");
    ASSERT_EQ(s.count, 2);
    // The first contour is given as pairs and the second as triples, and both must end up the
    // same. Pairs carry no types, so the first point gets 12 and the next one 13.
    for (const SmfContour& c : {s.contours[0], s.contours[1]}) {
        ASSERT_EQ(c.count, 2);
        EXPECT_EQ(c.types[0], 12);
        EXPECT_EQ(c.types[1], 13);
        EXPECT_EQ(c.x[0], 100);
        EXPECT_EQ(c.y[1], 400);
    }
    EXPECT_EQ(s.contours[1].number, 4u);
    smf_close(&d);
    EXPECT_EQ(d, nullptr);

    // A code field of any length is read without overflow.
    const std::string longCode = "x" + std::string(5000, 'f') + ",0\n" + std::string(3000, '9') + ",0\n";
    d = open_texts(longCode, "");
    ASSERT_NE(d, nullptr);
    // Codes that are too long stop at a limit and don't wrap: hexadecimal at the largest unsigned
    // value, decimal at the largest signed one.
    EXPECT_EQ(d->elements[0].id, 0xffffffffu);
    EXPECT_EQ(d->elements[1].id, 0x7fffffffu);
    smf_close(&d);
}

TEST(SmfFile, OpenFailuresReport)
{
    Messages m;
    // The element line has six fields where one dig needs seven, while the stroke text is good, so
    // the message has to name the element file.
    EXPECT_EQ(open_texts("65,1,7,0,0,255\n", "7,a,0\n"), nullptr);
    EXPECT_NE(m.text.find(" Cannot open element smf file, exiting.\n"), std::string::npos);
    m.text.clear();
    // Here the elements are good and the stroke header promises a contour line that doesn't
    // follow.
    EXPECT_EQ(open_texts("65,0\n", "7,a,1\n"), nullptr);
    EXPECT_NE(m.text.find(" Cannot open stroke smf file, exiting.\n"), std::string::npos);
    const std::string missing = temp_path("missing.smf");
    EXPECT_EQ(smf_open(missing.c_str(), missing.c_str()), nullptr);
}

TEST(SmfFile, RoundTripThroughTheWriters)
{
    SmfData* d = open_texts("x4e00,2,7,-5,0,255,255,8,10,20,30,40\n65,0\n",
                            "7,stem,2\n3,2,100,200,300,-400\n4,0\n8,bar,1\n9,1,15,-1,1\n");
    ASSERT_NE(d, nullptr);
    const std::string e = temp_path("e_out.smf"), s = temp_path("s_out.smf");
    ASSERT_EQ(smf_write_elements(d, e.c_str()), 0);
    ASSERT_EQ(smf_write_strokes_new(d, s.c_str()), 0);
    // Codes are written in hexadecimal, so 65 comes out as x41.
    EXPECT_EQ(read_text(e), "x4e00,2,7,-5,0,255,255,8,10,20,30,40\nx41,0\n");
    // Contours are written as triples even when they were read as pairs, which is where the 12 and
    // 13 come from. Contour lines end in a comma, and headers don't.
    EXPECT_EQ(read_text(s), "7,stem,2\n3,2,12,100,200,13,300,-400,\n4,0,\n8,bar,1\n9,1,15,-1,1,\n");
    SmfData* back = smf_open(e.c_str(), s.c_str());
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->element_count, 2);
    EXPECT_EQ(back->elements[0].id, 0x4e00u);
    EXPECT_EQ(back->elements[0].digs[1].x1, 30);
    EXPECT_EQ(back->elements[1].id, 65u);
    ASSERT_EQ(back->stroke_count, 2);
    EXPECT_EQ(back->strokes[1].contours[0].types[0], 15);
    ASSERT_EQ(smf_write_elements_new(back, e.c_str()), 0);
    EXPECT_EQ(read_text(e), "x4e00,2,7,-5,0,255,255,8,10,20,30,40\nx41,0\n");

    // A name that cannot be written fails the write and keeps the old file.
    Messages m;
    // The stroke owns its name as a block from malloc, so the old one is freed here and the new
    // one has to come from malloc too.
    std::free(back->strokes[0].name);
    back->strokes[0].name = static_cast<char*>(std::malloc(4));
    // The four bytes hold the three characters and the NUL. Written out, the comma would make a
    // header of four fields, which the reader refuses.
    std::snprintf(back->strokes[0].name, 4, "a,b");
    // Kept to show that the name is found bad before the existing file is changed.
    const std::string before = read_text(s);
    EXPECT_NE(smf_write_strokes_new(back, s.c_str()), 0);
    EXPECT_EQ(read_text(s), before);
    // A file in a missing folder cannot be written.
    EXPECT_EQ(smf_write_elements(d, (temp_path("nofolder") + "/e.smf").c_str()), 1);
    EXPECT_NE(m.text.find("Unable to open"), std::string::npos);
    smf_close(&back);
    smf_close(&d);
    std::remove(e.c_str());
    std::remove(s.c_str());
}

TEST(SmfFile, SortById)
{
    SmfData* d = open_texts("x30,0\nx10,0\n-5,0\n", "9,c,0\n-2,b,0\n3,a,0\n");
    ASSERT_NE(d, nullptr);
    smf_sort_elements(d->element_count, d->elements);
    smf_sort_strokes(d->stroke_count, d->strokes);
    // Codes are held unsigned but sort as signed, so -5 comes first; in unsigned order it would
    // come last.
    EXPECT_EQ(static_cast<int32_t>(d->elements[0].id), -5);
    EXPECT_EQ(d->elements[2].id, 0x30u);
    EXPECT_STREQ(d->strokes[0].name, "b");
    EXPECT_STREQ(d->strokes[2].name, "c");
    smf_close(&d);
}

TEST(SmfFile, FitBox)
{
    // Mode 1 stretches each axis to the box. Mode 2 keeps the proportions: 10 by 20 in a box of
    // 100 by 100 takes the smaller factor 5, giving a width of 50, centred from 125 to 175. Mode 3
    // ignores the points' own extent and maps 0 to 255 onto the box: 51 * 510 / 255 = 102.
    struct Case {
        int mode;
        std::vector<float> x, y;
        float x0, x1, y0, y1;
        std::vector<float> ex, ey;
    } cases[] = {
        {1, {0, 10}, {0, 20}, 100, 200, 0, 100, {100, 200}, {0, 100}},
        {2, {0, 10}, {0, 20}, 100, 200, 0, 100, {125, 175}, {0, 100}},
        {1, {7}, {9}, 100, 200, 0, 100, {150}, {50}},  // a single point: the box centre
        {3, {0, 255}, {0, 255}, 0, 510, 0, 255, {0, 510}, {0, 255}},
        {3, {51}, {0}, 0, 510, 100, 355, {102}, {100}},
    };
    for (Case& c : cases) {
        // The points are changed in place, which is why the loop takes the cases by a reference
        // that isn't const.
        smf_fit_box(c.mode, static_cast<int32_t>(c.x.size()), c.x.data(), c.y.data(), &c.x0, &c.x1,
                    &c.y0, &c.y1);
        EXPECT_EQ(c.x, c.ex) << "mode " << c.mode;
        EXPECT_EQ(c.y, c.ey) << "mode " << c.mode;
    }
}

TEST(SmfFile, CharactersFromElements)
{
    // Element 7 has 250 points, element 8 one point: two digs of 7 make 500
    // points, one more dig of 8 makes 501.
    std::string strokes = "7,stem,1\n1,250";
    // Point i lies at (i, 2i), so the element's own box runs from 0 to 249 and from 0 to 498.
    // Character 65 gives its first dig exactly this box, so those points come through unchanged.
    for (int i = 0; i < 250; ++i)
        strokes += "," + std::to_string(i) + "," + std::to_string(2 * i);
    strokes += "\n8,dot,1\n2,1,5,5\n9,none,0\n";
    SmfData* d = open_texts("65,2,7,0,0,249,498,8,10,10,20,30\n"
                            "66,2,7,0,0,100,100,7,0,0,100,100\n"
                            "67,3,7,0,0,100,100,7,0,0,100,100,8,0,0,1,1\n"
                            "68,1,5,0,0,1,1\n69,1,9,0,0,10,10\n",
                            strokes);
    ASSERT_NE(d, nullptr);
    Messages m;
    int status = -1;
    SmfChar* c = smf_char_get(d, 65, &status);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(c->npoints, 251);
    ASSERT_EQ(c->ndigs, 2u);
    // Both first and last are indexes into the joined point arrays and both are inclusive: 0 to
    // 249 for the first dig, 250 to 250 for the second.
    EXPECT_EQ(c->first[1], 250);
    EXPECT_EQ(c->last[0], 249);
    EXPECT_EQ(c->last[1], 250);
    EXPECT_STREQ(c->names[1], "dot");
    EXPECT_EQ(c->element[1], 8u);
    EXPECT_EQ(c->types[0], 12);
    EXPECT_EQ(c->types[1], 13);
    EXPECT_EQ(c->x[249], 249.0f);  // the box equals the points' own box
    EXPECT_EQ(c->y[249], 498.0f);
    // The dig's box is 10 to 20 by 10 to 30, so its centre is 15, 20.
    EXPECT_EQ(c->x[250], 15.0f);  // a single point lands on its box centre
    EXPECT_EQ(c->y[250], 20.0f);
    EXPECT_EQ(c->x1[1], 20.0f);
    smf_char_free(&c);
    EXPECT_EQ(c, nullptr);

    c = smf_char_get(d, 66, &status);
    ASSERT_NE(c, nullptr);
    // Exactly 500 points are still accepted; character 67 has one more and gets status 2.
    EXPECT_EQ(c->npoints, 500);
    smf_char_free(&c);
    EXPECT_EQ(smf_char_get(d, 67, &status), nullptr);
    EXPECT_EQ(status, 2);
    EXPECT_NE(m.text.find("Too many digs in SMF char.\n"), std::string::npos);
    // Character 68 exists, but its only dig names element 5, which the strokes lack, so the whole
    // character is refused.
    EXPECT_EQ(smf_char_get(d, 68, &status), nullptr);
    EXPECT_EQ(status, 3);
    EXPECT_NE(m.text.find("Element not found in stroke smf file: 5\n"), std::string::npos);
    c = smf_char_get(d, 69, &status);  // an element without points
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->npoints, 0);
    // Since last is inclusive, a dig without points that starts at 0 ends at -1, and a loop from
    // first to last doesn't run.
    EXPECT_EQ(c->last[0], -1);
    smf_char_free(&c);
    EXPECT_EQ(smf_char_get(d, 70, &status), nullptr);
    EXPECT_EQ(status, 1);
    // Null data gives the same status 1 as an unknown code, so the message is needed to tell them
    // apart.
    EXPECT_EQ(smf_char_get(nullptr, 65, &status), nullptr);
    EXPECT_EQ(status, 1);
    EXPECT_NE(m.text.find("SMF seems not to be open. \n"), std::string::npos);
    const uint32_t code = 65;
    // Takes the data and the code by address, and its result is freed like that of smf_char_get.
    c = smf_char_get_ref(&d, &code, &status);
    ASSERT_NE(c, nullptr);
    smf_char_free(&c);
    smf_close(&d);
}

TEST(SmfFile, SizeCheckAndStrokeNumbers)
{
    // Code 65 and stroke element 8 are each given twice, so the results below show how repeated
    // entries are treated.
    SmfData* d = open_texts("65,2,7,0,0,100,50,8,0,0,10,10\n65,1,8,0,0,1,1\n",
                            "7,a,2\n11,0\n12,0\n8,b,1\n13,0\n8,b2,1\n14,0\n");
    ASSERT_NE(d, nullptr);
    // The result is 2 when the character is unknown, 1 when it lacks the element, 0 when the dig
    // is smaller than the size asked for and 3 when it is large enough. Element 7 is 100 by 50:
    // that exact size gives 3, and one more in either direction gives 0. Element 8 gives 3 for 10
    // by 10 from the first line of 65, although the second line has it at 1 by 1.
    struct Case {
        uint32_t code, element;
        int32_t w, h, result;
    } cases[] = {
        {66, 7, 0, 0, 2}, {65, 9, 0, 0, 1}, {65, 7, 100, 50, 3},
        {65, 7, 101, 50, 0}, {65, 7, 100, 51, 0}, {65, 8, 10, 10, 3},
    };
    for (const Case& c : cases) {
        int32_t result = -1;
        EXPECT_EQ(smf_element_size_check(&d, &c.code, &c.element, &c.w, &c.h, &result), 0);
        EXPECT_EQ(result, c.result) << c.code << " " << c.element << " " << c.w << " " << c.h;
    }
    uint32_t list[8] = {};
    int32_t count = 0;
    EXPECT_EQ(smf_char_stroke_numbers(d, 65, list, &count, 8), 0);
    ASSERT_EQ(count, 6);
    // The contour numbers come in dig order and repeats are kept: 11 and 12 from element 7, then
    // 13 and 14 from the two entries for element 8, then 13 and 14 again for the second line of
    // 65.
    const uint32_t expected[] = {11, 12, 13, 14, 13, 14};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(list[i], expected[i]);
    // A limit of 6 is just enough for the six numbers.
    EXPECT_EQ(smf_char_stroke_numbers(d, 65, list, &count, 6), 0);
    Messages m;
    EXPECT_EQ(smf_char_stroke_numbers(d, 65, list, &count, 5), 1);
    // On overflow the call fails, but the count tells how many numbers fitted: the limit of 5, not
    // the 6 needed.
    EXPECT_EQ(count, 5);
    EXPECT_NE(m.text.find("maxlist"), std::string::npos);
    smf_close(&d);
}
