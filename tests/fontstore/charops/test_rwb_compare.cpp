// Comparison of two character records: rwb_compare, outlinesDiffer, and the
// release of an interpolation status.
#include "record_fixture.h"

#include "outline/outline.h"

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

using namespace charops_test;

// Equality here means the same contours and the same coordinate bits. Metrics play no part, and a
// null record differs from a real one.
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
    // Indices 0 to 4 belong to the first square and 5 to 9 to the second, so changes are tried in
    // both contours. The negated zeros compare equal as floats and differ only in their sign bit,
    // which is why a numeric comparison would not pass.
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
        // Both orders are tried because the answer must not depend on which record comes first.
        EXPECT_EQ(outlinesDiffer(b.get(), a.get()), 1) << c.what;
    }

    // Contours that do not correspond: another form, another count, another
    // point kind in a digitised outline.
    CharPtr quadratic = make_char(4, p, 1000, 400, 0);
    // The points are identical and only the outline format differs, 2 against 4, which is enough.
    EXPECT_EQ(outlinesDiffer(a.get(), quadratic.get()), 1);
    Points one;
    add_square(one, 0, 0, 100);
    CharPtr single = make_char(2, one, 1000, 400, 0);
    EXPECT_EQ(outlinesDiffer(a.get(), single.get()), 1);
    Points k = p;
    k.k[2] = 14;
    // A fresh digitised record of the unchanged points is needed as the partner; comparing dk with
    // a would differ by format already and say nothing about the kind.
    CharPtr da = make_char(1, p, 1000, 400, 0);
    CharPtr dk = make_char(1, k, 1000, 400, 0);
    EXPECT_EQ(outlinesDiffer(da.get(), dk.get()), 1);

    EXPECT_EQ(outlinesDiffer(nullptr, a.get()), 1);
    EXPECT_EQ(outlinesDiffer(a.get(), nullptr), 1);
}

namespace {

// Collects the record operations' messages while it lives.
struct MessageLog {
    std::string text;
    int count = 0;
    MessageLog()
    {
        rwb_set_message_sink(
            [](void* c, const char* t) {
                auto* log = static_cast<MessageLog*>(c);
                log->text += t;
                ++log->count;
            },
            this);
    }
    ~MessageLog() { rwb_set_message_sink(nullptr, nullptr); }
};

// Builds a code as a 4-byte length that counts itself, followed by 16-bit words: three words give
// 4 + 2 * 3 = 10 bytes. The memory comes from calloc, and the caller releases it with std::free,
// also after passing it to rws_char_set_instr.
RwsHintCode* hint_code(std::initializer_list<uint16_t> words)
{
    const uint32_t len = 4 + 2 * static_cast<uint32_t>(words.size());
    auto* bytes = static_cast<unsigned char*>(std::calloc(1, len));
    std::memcpy(bytes, &len, 4);
    size_t i = 4;
    for (uint16_t w : words) {
        std::memcpy(bytes + i, &w, 2);
        i += 2;
    }
    return reinterpret_cast<RwsHintCode*>(bytes);
}

} // namespace

// Each case alters one thing in a fresh duplicate and compares it twice, with and without the
// character number. Only the number case gives different answers, 1 and 0.
TEST(RwbCompare, EachComparedFieldMakesADifference)
{
    Points p;
    add_square(p, 0, 0, 100);
    add_square(p, 200, 0, 50);
    CharPtr a = make_char(2, p, 1000, 400, 0);
    rws_char_set_number(a.get(), 65);
    MessageLog log;

    CharPtr copy(rws_char_dup(a.get()));
    EXPECT_EQ(rwb_compare(a.get(), copy.get(), true), 0);
    EXPECT_EQ(rwb_compare(a.get(), a.get(), true), 0);
    EXPECT_EQ(rwb_compare(nullptr, a.get(), false), 1);
    EXPECT_EQ(rwb_compare(a.get(), nullptr, false), 1);
    // Two null records count as different, so a result of 0 implies that both records exist.
    EXPECT_EQ(rwb_compare(nullptr, nullptr, false), 1);

    struct Case {
        const char* what;
        std::function<void(RwsChar*)> change;
        int result;  // compared with the number
        int withoutNumber;
    };
    // Several cases write the fields directly instead of calling a setter, so that the named field
    // is the one thing that changes.
    const Case cases[] = {
        {"body", [](RwsChar* c) { rws_char_set_body(c, 2048); }, 1, 1},
        {"unset body takes a's", [](RwsChar* c) { c->body = 0; }, 0, 0},
        {"advance", [](RwsChar* c) { rws_char_set_advance(c, 400.5); }, 1, 1},
        {"left side bearing", [](RwsChar* c) { rws_char_set_lsb(c, 1); }, 1, 1},
        {"vertical advance without vertical metrics", [](RwsChar* c) { c->vadvance = 1; }, 1, 1},
        {"top side bearing is not compared", [](RwsChar* c) { c->tsb = 7; }, 0, 0},
        {"number", [](RwsChar* c) { rws_char_set_number(c, 66); }, 1, 0},
        {"point count", [](RwsChar* c) { rws_char_set_npoints(c, 5); }, 1, 1},
        {"outline format", [](RwsChar* c) { rws_char_set_outline_format(c, 4); }, 1, 1},
        {"autohint", [](RwsChar* c) { rws_char_set_autohint(c, 1); }, 1, 1},
        {"point kind", [](RwsChar* c) { c->types[2] = 14; }, 1, 1},
        {"x of zero negated", [](RwsChar* c) { c->x[0] = -0.0f; }, 1, 1},
        {"y", [](RwsChar* c) { c->y[9] += 0.25f; }, 1, 1},
        {"contour header is not compared", [](RwsChar* c) { c->contours[2] ^= 1; }, 0, 0},
    };
    for (const Case& c : cases) {
        CharPtr b(rws_char_dup(a.get()));
        c.change(b.get());
        EXPECT_EQ(rwb_compare(a.get(), b.get(), true), c.result) << c.what;
        EXPECT_EQ(rwb_compare(a.get(), b.get(), false), c.withoutNumber) << c.what;
    }
    // a's body stands in for an unset one on both sides: unset in a only
    // compares 0 with b's 1000.
    CharPtr unset(rws_char_dup(a.get()));
    // The rule for an unset body is one-sided, so the argument order matters. A 0 in the second
    // record is read as the first one's 1000, but a 0 in the first stays 0 and differs from 1000.
    unset->body = 0;
    EXPECT_EQ(rwb_compare(unset.get(), a.get(), false), 1);
    // Real differences are reported through the result alone; the note is kept for records that
    // differ in nothing but hints.
    EXPECT_EQ(log.count, 0);
}

TEST(RwbCompare, HintOnlyDifferencesAreEqualWithANote)
{
    Points p;
    add_square(p, 0, 0, 100);
    CharPtr a = make_char(4, p, 2048, 600, 50);
    CharPtr b(rws_char_dup(a.get()));
    RwsHintCode* code = hint_code({1, 2, 3});
    ASSERT_EQ(rws_char_set_instr(b.get(), code), 0);
    MessageLog log;
    // a has no hint code and b has one, yet the result is 0. A caller who cares about hints cannot
    // rely on the return value and has to watch for the message.
    EXPECT_EQ(rwb_compare(a.get(), b.get(), true), 0);
    EXPECT_EQ(log.text, "*** rwb_compare() : differences in instructions only ***");
    EXPECT_EQ(log.count, 1);

    // Equal codes say nothing; a moved point wins over the hints, silently.
    CharPtr c(rws_char_dup(b.get()));
    EXPECT_EQ(rwb_compare(b.get(), c.get(), true), 0);
    c->x[1] = 101;
    // a and c differ in both the hint code and a point. The count staying at 1 shows that the note
    // is not sent once the outlines differ.
    EXPECT_EQ(rwb_compare(a.get(), c.get(), true), 1);
    EXPECT_EQ(log.count, 1);
    std::free(code);
}

TEST(RwbCompare, ScanLineRecordsCompareTheirCountedWords)
{
    CharPtr a(rws_char_new());
    rws_char_set_outline_format(a.get(), 5);
    ASSERT_EQ(rws_char_set_points(a.get(), 0, nullptr, nullptr, nullptr), 0);
    ASSERT_EQ(rws_char_set_scan_type(a.get(), 21), 0);
    // The first two entries of scan_lines are counts and the line data starts at index 2. With 7
    // runs and 2 line words, runs 0 to 6 and entries 2 and 3 are compared, and what lies beyond is
    // ignored.
    a->scan_lines[0] = 7;  // run words
    a->scan_lines[1] = 2;  // line words
    a->scan_lines[2] = 5;
    a->scan_lines[3] = 9;
    for (int i = 0; i < 7; ++i)
        a->scan_runs[i] = static_cast<int16_t>(10 * i);
    MessageLog log;

    struct Case {
        const char* what;
        std::function<void(RwsChar*)> change;
        int result;
    };
    // The cases sit on both sides of each limit: run 6 and entry 3 are the last ones that count,
    // run 7 and entry 4 the first that do not. A changed count is a difference in itself, even
    // though the stored runs are the same.
    const Case cases[] = {
        {"unchanged", [](RwsChar*) {}, 0},
        {"last run", [](RwsChar* c) { c->scan_runs[6] = 1; }, 1},
        {"run past the count", [](RwsChar* c) { c->scan_runs[7] = 1; }, 0},
        {"last line word", [](RwsChar* c) { c->scan_lines[3] = 1; }, 1},
        {"line word past the count", [](RwsChar* c) { c->scan_lines[4] = 1; }, 0},
        {"run count", [](RwsChar* c) { c->scan_lines[0] = 6; }, 1},
        {"hint code only", [](RwsChar* c) {
             // The code is freed before the comparison runs, so the record must not depend on this
             // buffer afterwards.
             RwsHintCode* code = hint_code({7});
             rws_char_set_instr(c, code);
             std::free(code);
         }, 0},
    };
    for (const Case& c : cases) {
        CharPtr b(rws_char_dup(a.get()));
        c.change(b.get());
        EXPECT_EQ(rwb_compare(a.get(), b.get(), true), c.result) << c.what;
    }
    // Equal counts beyond the storage are never read: the records differ.
    CharPtr b(rws_char_dup(a.get()));
    // Both records get the same huge count, so the counts agree and cannot decide the result. It
    // has to come from checking the count against the storage before reading.
    a->scan_lines[1] = b->scan_lines[1] = 1 << 30;
    EXPECT_EQ(rwb_compare(a.get(), b.get(), true), 1);
    EXPECT_EQ(log.count, 0);  // the hint note belongs to outline records
}

TEST(ReleaseInpolStatus, FreesAndNulls)
{
    Points p;
    add_square(p, 0, 0, 100);
    add_square(p, 200, 0, 50);
    CharPtr a = make_char(2, p, 1000, 400, 0);
    CharPtr b = make_char(2, p, 1000, 400, 0);
    inpol_status* status = new_inpol_status(a->contours, b->contours);
    ASSERT_NE(status, nullptr);
    // The function takes the address of the pointer so that it can null it after freeing. That
    // makes the second call harmless, as it finds a null status, and a null address is accepted
    // too.
    releaseInpolStatus(&status);  // the leak check of the sanitizer build sees the rest
    EXPECT_EQ(status, nullptr);
    releaseInpolStatus(&status);
    releaseInpolStatus(nullptr);
}
