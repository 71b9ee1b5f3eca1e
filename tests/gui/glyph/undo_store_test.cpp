// Stepping through the glyphs of an undo store that have saved data.
#include <gtest/gtest.h>

#include "gui/glyph/qzaqundostack.h"

namespace {

void save(QZAQUndoStack &store, const ZAQGid &id, bool withData)
{
    QZAQClipboard &entry = store.push(id);
    if (withData)
        entry.setData("xy", 2, "outline", static_cast<unsigned>(-1));
    else
        entry.setText("description only");  // a text alone leaves the entry empty
}

} // namespace

TEST(NextGlyphWithSavedData, SkipsKeysWhoseNewestEntryIsEmpty)
{
    QZAQUndoStack store;
    save(store, ZAQGid(3), true);
    save(store, ZAQGid(5), true);
    save(store, ZAQGid(5), false);  // the newest entry counts
    save(store, ZAQGid(7), true);
    save(store, ZAQGid(9), true);
    store.pop(ZAQGid(9));  // the key stays with an empty stack
    save(store, ZAQGid("A"), true);
    save(store, ZAQGid("B"), false);
    // The default entry now holds what pop handed out; stepping leaves it.
    QZAQClipboard &popped = store.pop(ZAQGid(3));
    save(store, ZAQGid(3), true);
    ASSERT_FALSE(popped.isEmpty());

    struct Case {
        ZAQGid start;
        bool backwards;
        ZAQGid want;
    };
    const Case cases[] = {
        {ZAQGid(3), false, ZAQGid(7)},
        {ZAQGid(4), false, ZAQGid(7)},  // start need not be a key
        {ZAQGid(7), false, ZAQGid("A")},  // numbers before names
        {ZAQGid("A"), false, ZAQGid()},  // past the last key with data
        {ZAQGid(), false, ZAQGid()},
        {ZAQGid("B"), true, ZAQGid("A")},
        {ZAQGid("A"), true, ZAQGid(7)},
        {ZAQGid(7), true, ZAQGid(3)},
        {ZAQGid(3), true, ZAQGid()},
        {ZAQGid(0), true, ZAQGid()},
        {ZAQGid(), true, ZAQGid("A")},  // none sorts after every key
    };
    for (const Case &c : cases) {
        const ZAQGid got = nextGlyphWithSavedData(store, c.start, c.backwards);
        char a[64], b[64];
        EXPECT_EQ(got, c.want) << c.start.toText(a, sizeof a) << (c.backwards ? " back" : " forth")
                               << " gave " << got.toText(b, sizeof b);
    }
    EXPECT_FALSE(nextGlyphWithSavedData(store, ZAQGid("A"), false).isValid());
    EXPECT_FALSE(popped.isEmpty());

    QZAQUndoStack empty;
    EXPECT_FALSE(nextGlyphWithSavedData(empty, ZAQGid(1), false).isValid());
    EXPECT_FALSE(nextGlyphWithSavedData(empty, ZAQGid(1), true).isValid());
}
