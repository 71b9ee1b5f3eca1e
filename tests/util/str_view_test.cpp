/*
 * Exercises views, which are an offset and a length over a shared StrBuf, and batches of edits
 * made through them. The tests set a view on a known text, move, widen or replace it, and then
 * check the text it covers or the whole buffer. Positions count bytes from the start of the
 * buffer, and ranges leave out their end. An operation that changes the buffer also has to keep
 * the views passed to it usable.
 */
#include "util/util.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

struct Buf {
    StrBuf b;
    explicit Buf(const std::string& s)
    {
        strbuf_init(&b);
        strbuf_resize(&b, s.size());
        if (!s.empty())
            std::memcpy(b.data, s.data(), s.size());
    }
    ~Buf() { strbuf_release(&b); }
    std::string str() const { return std::string(b.data ? b.data : "", b.length); }
};

std::string text(const StrView& v) { return std::string(strview_data(&v), v.length); }

} // namespace

TEST(StrView, InsertionsAtOnePlaceKeepTheirOrder)
{
    Buf buf("xy");
    StrView at;
    // Start and end are equal, so the view is empty and marks a point for insertion between "x"
    // and "y".
    strview_set_range(&at, &buf.b, 1, 1);
    StrEdits* batch = stredits_new();
    ASSERT_EQ(stredits_add_str(batch, &at, "A"), 0);
    ASSERT_EQ(stredits_add_str(batch, &at, "B"), 0);
    StrView end;
    // Offset 2 is the end of the original text. Edits wait until stredits_apply, so the insertions
    // queued earlier do not shift it.
    strview_set_range(&end, &buf.b, 2, 2);
    ASSERT_EQ(stredits_add_str(batch, &end, "!"), 0);
    EXPECT_EQ(stredits_count(batch), 3u);
    ASSERT_EQ(stredits_apply(batch), 0);
    EXPECT_EQ(buf.str(), "xABy!");
    EXPECT_EQ(stredits_count(batch), 0u);
    stredits_free(&batch);
    EXPECT_EQ(batch, nullptr);
}

TEST(StrView, BetweenBrackets)
{
    Buf buf("x{a{b}c}y");
    StrView v;
    strview_open(&v, &buf.b, STRVIEW_EXTEND);
    // Nested pairs are counted, so the match ends at the outer closing bracket and not at the one
    // after "b".
    strview_between(&v, '{', '}');
    EXPECT_EQ(text(v), "a{b}c");
    strview_between(&v, '[', ']'); // not found: unchanged
    EXPECT_EQ(text(v), "a{b}c");
}

TEST(StrView, ExpandOverBlanksOrTheWholeLine)
{
    Buf alone("line\n  word  \r\nnext");
    StrView v;
    // The word stands alone on its line, so the blanks on both sides and the line break are taken
    // too.
    strview_set_range(&v, &alone.b, 7, 11);
    strview_expand_blanks(&v);
    EXPECT_EQ(text(v), "  word  \r\n");

    Buf shared("a word  \nx");
    // Other text shares the line, so the line break stays.
    strview_set_range(&v, &shared.b, 2, 6);
    strview_expand_blanks(&v);
    EXPECT_EQ(text(v), " word  ");

    Buf mid("a word b");
    // With words on both sides, just the blank after it is taken; the one before still separates
    // the neighbours.
    strview_set_range(&v, &mid.b, 2, 6);
    strview_expand_blanks(&v);
    EXPECT_EQ(text(v), "word ");

    Buf back("a\r\n  word");
    strview_set_range(&v, &back.b, 5, 9);
    strview_expand_back(&v);
    EXPECT_EQ(text(v), "\r\n  word");
}

TEST(StrView, ReplaceCopyAndCompare)
{
    Buf buf("abcdef");
    StrView t, r;
    strview_set_range(&t, &buf.b, 1, 4);
    strview_set_range(&r, &buf.b, 5, 6); // from the same buffer
    // "bcd" is replaced by the "f" at offset 5. Both views are updated, and r ends up on the
    // inserted copy at offset 1.
    ASSERT_EQ(strview_replace(&t, &r), 0);
    EXPECT_EQ(buf.str(), "afef");
    EXPECT_EQ(t.length, 1u);
    EXPECT_EQ(r.offset, 1u);

    StrView outside{10, 2, &buf.b};
    EXPECT_EQ(strview_replace(&outside, &r), STRBUF_NO_BUFFER);
    StrView none{0, 0, nullptr};
    EXPECT_EQ(strview_replace(&none, &r), STRBUF_NO_BUFFER);

    StrView same;
    strview_set_range(&same, &buf.b, 0, 2);
    uint64_t before = buf.b.length;
    // A view already on this buffer is returned as it is, with nothing appended.
    EXPECT_EQ(strbuf_copy_view(&buf.b, &same), &same);
    EXPECT_EQ(buf.b.length, before);

    Buf other("zz");
    StrView o;
    strview_open(&o, &other.b, STRVIEW_EXTEND);
    ASSERT_EQ(strbuf_copy_view(&buf.b, &o), &o);
    EXPECT_EQ(buf.str(), "afefzz");
    EXPECT_EQ(o.buf, &buf.b);
    // The view now refers to the copy, which starts at the old length of 4.
    EXPECT_EQ(o.offset, 4u);

    StrView a, b, out;
    strview_set_range(&a, &buf.b, 0, 4);
    strview_set_range(&b, &buf.b, 2, 6);
    strview_intersect(&a, &b, &out);
    EXPECT_EQ(out.offset, 2u);
    EXPECT_EQ(out.length, 2u);
    EXPECT_EQ(strview_contains(&b, &out), 1);
    EXPECT_EQ(strview_contains(&a, &b), 0);
    EXPECT_LT(strview_compare(&a, &b), 0);
    // The index is relative to the view, so 4 is out of range although the buffer goes on.
    EXPECT_EQ(strview_char_at(&a, 4), -1);
    EXPECT_EQ(strview_char_at(&a, 1), 'f');
}

TEST(StrView, SeekMovesOrExtends)
{
    Buf buf("0123456789");
    StrView v;
    strview_set_range(&v, &buf.b, 2, 4);
    strview_seek(&v, 3, STRVIEW_EXTEND);
    EXPECT_EQ(text(v), "234");
    // The move counts from the start of the view, 2 - 1 = 1, and without the extend flag the view
    // becomes empty.
    strview_seek(&v, -1, 0);
    EXPECT_EQ(v.offset, 1u);
    EXPECT_EQ(v.length, 0u);
    // Positions past the end are held at the length, 10.
    strview_seek(&v, 100, STRVIEW_FROM_START);
    EXPECT_EQ(v.offset, 10u);
    strview_seek(&v, -3, STRVIEW_FROM_END | STRVIEW_EXTEND);
    EXPECT_EQ(text(v), "789");
}
