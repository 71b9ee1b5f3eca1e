// The clipboard entry and the ring of entries.

#include <QStringList>
#include <cstring>
#include <gtest/gtest.h>

#include "gui/nodetree/qzaqclipboard.h"
#include "gui/nodetree/qzaqclipring.h"

namespace {

// Checks a clipboard entry, which holds named data blocks and a text, and then the ring that
// stores such entries up to a capacity. This helper makes an entry with one three-byte block whose
// name tells entries apart, and the ring tests assign it through the pointer that clipboard(1)
// returns. SignalLog is attached after the ring has been filled, so it records only the signals of
// the step under test. The order of those signals is part of what is checked.
QZAQClipboard entryWith(const char *name)
{
    QZAQClipboard c;
    c.setData("abc", 3, name, static_cast<unsigned>(-1));
    return c;
}

// Records the ring's signals in the order they come.
struct SignalLog {
    QStringList events;
    // The lambdas hold this and stay connected as long as the ring lives, so the log must not be
    // copied or moved and the ring must not signal after the log is gone.
    explicit SignalLog(QZAQClipRing &ring)
    {
        QObject::connect(&ring, &QZAQClipRing::clipboardStackChanged, [this] { events << "stack"; });
        QObject::connect(&ring, &QZAQClipRing::clipboardCurrentChanged, [this] { events << "current"; });
        QObject::connect(&ring, &QZAQClipRing::clipboardDataChanged, [this] { events << "data"; });
    }
};

}  // namespace

TEST(Clipboard, NewEntryIsEmptyAndTextAloneKeepsItEmpty)
{
    QZAQClipboard c;
    EXPECT_TRUE(c.isEmpty());
    EXPECT_EQ(c.lastFormatName(), nullptr);
    // Both start with values that are neither null nor zero, so a call that left them untouched
    // would be noticed.
    void *bytes = reinterpret_cast<void *>(1);
    unsigned size = 7;
    c.lastData(&bytes, &size);
    EXPECT_EQ(bytes, nullptr);
    EXPECT_EQ(size, 0u);
    c.setText("edit");
    EXPECT_TRUE(c.isEmpty());
}

TEST(Clipboard, SetDataAppendsReplacesAndZeroFills)
{
    QZAQClipboard c;
    // A null source with a size makes a block of that many zero bytes, and the index -1, as
    // unsigned the largest value, appends.
    c.setData(nullptr, 16, "x", static_cast<unsigned>(-1));
    ASSERT_EQ(c.count(), 1);
    void *bytes = nullptr;
    unsigned size = 0;
    c.data(&bytes, &size, 0);
    ASSERT_EQ(size, 16u);
    const char zeros[16] = {};
    EXPECT_EQ(std::memcmp(bytes, zeros, 16), 0);
    EXPECT_STREQ(c.formatName(0), "x");

    c.setData("12", 2, "second", 1);  // index == count appends
    ASSERT_EQ(c.count(), 2);
    c.setData("9", 1, "first", 0);  // replaces block 0 and its name
    EXPECT_STREQ(c.formatName(0), "first");
    EXPECT_STREQ(c.lastFormatName(), "second");
    c.data(&bytes, &size, 0);
    EXPECT_EQ(size, 1u);
    EXPECT_EQ(c.formatName(5), nullptr);
    c.data(&bytes, &size, 5);
    EXPECT_EQ(bytes, nullptr);
    EXPECT_EQ(size, 0u);
}

TEST(Clipboard, WritingIntoABlockNeverChangesACopy)
{
    QZAQClipboard a = entryWith("x");
    const QZAQClipboard copy = a;
    void *bytes = nullptr;
    unsigned size = 0;
    a.lastData(&bytes, &size);
    ASSERT_EQ(size, 3u);
    // lastData hands out a writable pointer, so a block shared between copies has to be separated
    // before this write, or the copy would read 'Z' too.
    static_cast<char *>(bytes)[0] = 'Z';
    QZAQClipboard reader = copy;
    reader.lastData(&bytes, &size);
    EXPECT_EQ(static_cast<char *>(bytes)[0], 'a');
}

TEST(Clipboard, MoveLeavesTheSourceEmpty)
{
    QZAQClipboard a = entryWith("x");
    a.setText("t");
    QZAQClipboard b(std::move(a));
    EXPECT_EQ(b.count(), 1);
    EXPECT_EQ(b.text(), "t");
    EXPECT_TRUE(a.isEmpty());  // NOLINT(bugprone-use-after-move)
    EXPECT_TRUE(a.text().isEmpty());
    QZAQClipboard c;
    c = std::move(b);
    EXPECT_EQ(c.count(), 1);
    EXPECT_TRUE(b.isEmpty());  // NOLINT(bugprone-use-after-move)
}

TEST(ClipRing, FullRingReusesTheOldestEntry)
{
    QZAQClipRing ring;
    ring.setCapacity(3);
    *ring.clipboard(1) = entryWith("e0");
    *ring.clipboard(1) = entryWith("e1");
    *ring.clipboard(1) = entryWith("e2");
    EXPECT_EQ(ring.lastIndex(), 2u);
    // Nothing is written between these calls, yet the index moves on each time. A reused entry
    // therefore still holds its old data: if it were empty, the next call would return it again.
    // From index 2 the ring wraps to 0, the oldest.
    for (uint64_t expected : {0u, 1u, 2u, 0u}) {
        ring.clipboard(1);
        EXPECT_EQ(ring.currentIndex(), expected);
    }
}

TEST(ClipRing, EmptyCurrentEntryIsReusedAndCapacityOneKeepsOneEntry)
{
    QZAQClipRing ring;
    ring.setCapacity(5);
    QZAQClipboard *first = ring.clipboard(1);
    // No data went into the first entry, so asking again returns the same one and the ring does
    // not grow.
    EXPECT_EQ(ring.clipboard(1), first);
    EXPECT_EQ(ring.lastIndex(), 0u);

    QZAQClipRing single;
    *single.clipboard(1) = entryWith("a");
    QZAQClipboard *again = single.clipboard(1);
    // This ring never had its capacity set and still holds one entry, so the new request gets the
    // filled one back.
    EXPECT_EQ(again, &single.current());
    EXPECT_EQ(single.lastIndex(), 0u);
}

TEST(ClipRing, ClearAllSignals)
{
    QZAQClipRing ring;
    *ring.clipboard(1) = entryWith("a");
    SignalLog log(ring);
    ring.clearAll();
    EXPECT_TRUE(ring.current().isEmpty());
    // With a single entry neither the index nor the number of entries changes, so only the data
    // signal comes. The larger ring below goes from index 3 to 0 and from four entries to one, and
    // sends the other two.
    EXPECT_EQ(log.events, QStringList({"data"}));

    QZAQClipRing big;
    big.setCapacity(10);
    for (int i = 0; i < 4; ++i)
        *big.clipboard(1) = entryWith("b");
    ASSERT_EQ(big.currentIndex(), 3u);
    SignalLog log2(big);
    big.clearAll();
    EXPECT_EQ(log2.events, QStringList({"current", "stack"}));
    EXPECT_EQ(big.lastIndex(), 0u);
    EXPECT_TRUE(big.entryAt(0).isEmpty());
}

TEST(ClipRing, RemoveCurrent)
{
    QZAQClipRing only;
    *only.clipboard(1) = entryWith("a");
    SignalLog log(only);
    // The sole entry is emptied and stays in place, so the ring still has a current entry.
    only.removeCurrentClipboard();
    EXPECT_TRUE(only.current().isEmpty());
    EXPECT_EQ(log.events, QStringList({"data"}));

    QZAQClipRing ring;
    ring.setCapacity(5);
    for (const char *n : {"e0", "e1", "e2"})
        *ring.clipboard(1) = entryWith(n);
    ring.setCurrent(1);
    SignalLog log2(ring);
    ring.removeCurrentClipboard();
    EXPECT_EQ(log2.events, QStringList({"current", "stack"}));
    EXPECT_EQ(ring.lastIndex(), 1u);
    // Removing "e1" from e0, e1, e2 closes the gap: "e2" moves from index 2 to 1 and the last
    // index falls from 2 to 1.
    EXPECT_STREQ(ring.entryAt(1).lastFormatName(), "e2");

    // Removing the last entry while it is current moves the current index down.
    ring.setCurrent(1);
    ring.removeCurrentClipboard();
    EXPECT_EQ(ring.currentIndex(), 0u);
    EXPECT_EQ(ring.lastIndex(), 0u);
}

TEST(ClipRing, CapacityAndCurrentLimits)
{
    QZAQClipRing ring;
    ring.setCapacity(0);
    EXPECT_EQ(ring.capacity(), 1u);
    ring.setCapacity(10);
    for (int i = 0; i < 5; ++i)
        *ring.clipboard(1) = entryWith("x");
    ASSERT_EQ(ring.lastIndex(), 4u);
    ASSERT_EQ(ring.currentIndex(), 4u);
    SignalLog log(ring);
    ring.setCapacity(2);
    EXPECT_EQ(ring.lastIndex(), 1u);
    // Index 4 no longer exists among two entries, so the current index is pulled down to the new
    // last one.
    EXPECT_EQ(ring.currentIndex(), 1u);
    EXPECT_TRUE(log.events.contains("stack"));
    log.events.clear();
    ring.setCurrent(7);
    EXPECT_EQ(ring.currentIndex(), 1u);
    EXPECT_TRUE(log.events.isEmpty());
    // After shrinking, pushing still stays within the ring.
    for (int i = 0; i < 5; ++i) {
        *ring.clipboard(1) = entryWith("y");
        EXPECT_LE(ring.currentIndex(), ring.lastIndex());
    }
}

TEST(ClipRing, EntriesBeyondTheCapacityAreNeutral)
{
    QZAQClipRing ring;
    ring.setCapacity(2);
    *ring.clipboard(1) = entryWith("a");
    EXPECT_TRUE(ring.entryAt(2).isEmpty());
    // This is the largest 64-bit index; adding 1 to it gives 0, so a limit check that did so would
    // let it through.
    EXPECT_TRUE(ring.entryAt(0xFFFFFFFFFFFFFFFFull).isEmpty());
    QZAQClipboard &beyond = ring.entry(5);
    EXPECT_TRUE(beyond.isEmpty());
    beyond = entryWith("scribble");  // a write there reaches no entry of the ring
    EXPECT_TRUE(ring.entry(5).isEmpty());
    EXPECT_STREQ(ring.entryAt(0).lastFormatName(), "a");
    // Index 1 is within the capacity but was never filled, and reads as empty just like one beyond
    // it.
    EXPECT_TRUE(ring.entryAt(1).isEmpty());
}
