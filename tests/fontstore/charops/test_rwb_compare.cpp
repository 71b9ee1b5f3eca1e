// Comparison of two character records: outlinesDiffer.
#include "record_fixture.h"

using namespace charops_test;

TEST(OutlinesDiffer, ContoursThenCoordinatesByteForByte)
{
    Points p;
    add_square(p, 0, 0, 100);
    add_square(p, 200, 0, 50);
    CharPtr a = make_char(2, p, 1000, 400, 0);
    CharPtr same = make_char(2, p, 1000, 900, 30);  // metrics are not compared
    EXPECT_EQ(outlinesDiffer(a.get(), same.get()), 0);
    EXPECT_EQ(outlinesDiffer(a.get(), a.get()), 0);

    struct Case {
        const char* what;
        int index;
        bool y;
        float value;
    };
    const Case cases[] = {
        {"x moved", 6, false, 201.0f},
        {"y moved", 9, true, 0.5f},
        {"x zero negated", 0, false, -0.0f},
        {"y zero negated", 1, true, -0.0f},
    };
    for (const Case& c : cases) {
        Points q = p;
        (c.y ? q.y : q.x)[c.index] = c.value;
        CharPtr b = make_char(2, q, 1000, 400, 0);
        EXPECT_EQ(outlinesDiffer(a.get(), b.get()), 1) << c.what;
        EXPECT_EQ(outlinesDiffer(b.get(), a.get()), 1) << c.what;
    }

    // Contours that do not correspond: another form, another count, another
    // point kind in a digitised outline.
    CharPtr quadratic = make_char(4, p, 1000, 400, 0);
    EXPECT_EQ(outlinesDiffer(a.get(), quadratic.get()), 1);
    Points one;
    add_square(one, 0, 0, 100);
    CharPtr single = make_char(2, one, 1000, 400, 0);
    EXPECT_EQ(outlinesDiffer(a.get(), single.get()), 1);
    Points k = p;
    k.k[2] = 14;
    CharPtr da = make_char(1, p, 1000, 400, 0);
    CharPtr dk = make_char(1, k, 1000, 400, 0);
    EXPECT_EQ(outlinesDiffer(da.get(), dk.get()), 1);

    EXPECT_EQ(outlinesDiffer(nullptr, a.get()), 1);
    EXPECT_EQ(outlinesDiffer(a.get(), nullptr), 1);
}
