// Index-range selections and node selections.

#include <gtest/gtest.h>

#include <QStringList>
#include <QtGlobal>
#include <random>
#include <set>
#include <vector>

#include "gui/nodetree/qzaqffselection.h"
#include "gui/nodetree/zaqselection.h"

namespace {

typedef ZAQIndexSelection Sel;
typedef std::vector<std::pair<unsigned, unsigned>> Ranges;

// Parses into a fresh selection, so a row of the text table never sees ranges left over from the
// row before it.
Sel fromText(const char *text)
{
    Sel s;
    s.fromString(text);
    return s;
}

}  // namespace

TEST(IndexSelection, MergesNeighboursAndKeepsGaps)
{
    Sel s;
    s.addRange(1, 3);
    // The bounds come in reverse and are turned into 4..6. Index 4 directly follows 3, so the two
    // ranges join into 1..6 although they share no index.
    s.addRange(6, 4);
    EXPECT_EQ(s.ranges(), (Ranges{{1, 6}}));
    Sel t;
    t.addRange(1, 3);
    // Index 4 is missing between 3 and 5, which keeps the ranges apart.
    t.addRange(5, 9);
    EXPECT_EQ(t.ranges(), (Ranges{{1, 3}, {5, 9}}));
    // A range at the top absorbs every later one without wrapping.
    Sel u;
    u.appendRange({10, 0xFFFFFFFFu});
    u.appendRange({20, 30});
    u.appendRange({0xFFFFFFFFu, 0xFFFFFFFFu});
    // Appended out of order on purpose: the sorted and merged form is expected only after
    // commit(). The neighbour check must not compute the end of a range plus one here, because
    // 0xFFFFFFFF + 1 is 0 in unsigned arithmetic.
    u.appendRange({2, 3});
    u.commit();
    EXPECT_EQ(u.ranges(), (Ranges{{2, 3}, {10, 0xFFFFFFFFu}}));
}

TEST(IndexSelection, ComplementCountAndIndexAt)
{
    const Sel all = ~Sel();
    EXPECT_EQ(all.ranges(), (Ranges{{0, 0xFFFFFFFFu}}));
    // The full index space holds 2^32 indices, one more than a 32-bit count could express, hence
    // the 64-bit comparison.
    EXPECT_EQ(all.count(), uint64_t(1) << 32);
    Sel s;
    s.addRange(2, 4);
    s.addRange(7, 9);
    // The selected indices in order are 2, 3, 4, 7, 8, 9. Position 3 crosses the gap and lands on
    // 7, and position 6 is one past the end, which answers 0xFFFFFFFF.
    EXPECT_EQ(s.indexAt(3), 7u);
    EXPECT_EQ(s.indexAt(6), 0xFFFFFFFFu);
    EXPECT_EQ((~s).ranges(), (Ranges{{0, 1}, {5, 6}, {10, 0xFFFFFFFFu}}));
    // Out of range positions read nothing outside the ranges.
    EXPECT_EQ(s.range(2), std::make_pair(0xFFFFFFFFu, 0xFFFFFFFFu));
    EXPECT_EQ(s.first(5), 0xFFFFFFFFu);
    EXPECT_EQ(s.last(0xFFFFFFFFu), 0xFFFFFFFFu);
}

TEST(IndexSelection, TextForms)
{
    Sel s;
    s.addRange(1, 5);
    s.addIndex(7);
    // A width of -1 writes decimal numbers. Widths 1, 2 and 3 count bytes and give two, four and
    // six hexadecimal digits, while 0 gives the full eight.
    EXPECT_STREQ(s.toString(-1), "1 - 5, 7");
    EXPECT_STREQ(s.toString(2), "0x0001 - 0x0005, 0x0007");
    EXPECT_STREQ(s.toString(0), "0x00000001 - 0x00000005, 0x00000007");
    EXPECT_STREQ(s.toString(1), "0x01 - 0x05, 0x07");
    EXPECT_STREQ(s.toString(3), "0x000001 - 0x000005, 0x000007");
    EXPECT_STREQ(Sel().toString(-1), "");

    // Commas separate the items, and labels ending in a colon are skipped. A bad item is dropped
    // alone, so "5 - A, 9" still yields 9. A leading 0 means octal ("012" is 10), and "3;2" is a
    // pair worth 3 * 65536 + 2. Plain numbers stop at 2147483647, so only a pair such as
    // "65535;65535" reaches the top index.
    struct Case {
        const char *text;
        Ranges ranges;
    } cases[] = {
        {"Glyphs: 1-5, 0x10, 3;2", {{1, 5}, {16, 16}, {3 * 65536 + 2, 3 * 65536 + 2}}},
        {"012", {{10, 10}}},
        {"5 -", {{5, 5}}},
        {"5 - A, 9", {{9, 9}}},
        {"9, 5 - A", {{9, 9}}},
        {"-5", {}},
        {"5 7", {}},
        {"5-7-9", {}},
        {"2147483648", {}},
        {"2147483647", {{2147483647u, 2147483647u}}},
        {"99999999999999999999999, 4", {{4, 4}}},
        {"65535;65535", {{0xFFFFFFFFu, 0xFFFFFFFFu}}},
        {"65536;1", {}},  // no pair; then "65536" and ";1" make a bad item
        {"a: b: 3 , , 9 - 7", {{3, 3}, {7, 9}}},
        {" 1 0 ", {}},
        {"x1", {}},
        {"", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fromText(c.text).ranges(), c.ranges) << c.text;
    Sel none;
    // Null text reads like empty text and leaves no ranges.
    none.fromString(nullptr);
    EXPECT_FALSE(none.hasRanges());
}

TEST(IndexSelection, TextAndArrayRoundTrips)
{
    // The fixed seed repeats the same sequence in every run, so a failing round can be reproduced.
    std::mt19937 rng(7);
    for (int round = 0; round < 200; ++round) {
        Sel s;
        const int n = static_cast<int>(rng() % 6);
        for (int k = 0; k < n; ++k) {
            // The text reader takes signed 32-bit numbers.
            const unsigned a = (round % 2) ? rng() % 0x7FFFFFF0u : rng() % 50;
            // Even rounds draw starts below 50, where ranges often touch or overlap; odd rounds
            // spread them widely. The largest possible end is 0x7FFFFFEF + 4 = 0x7FFFFFF3, still
            // within the signed limit.
            s.addRange(a, a + rng() % 5);
        }
        // Whatever the width, the text must read back to an equal selection. A round with n = 0
        // covers the empty text as well.
        for (int width : {-1, 0, 1, 2, 3, 4, 9})
            EXPECT_EQ(fromText(s.toString(width)), s) << s.toString(-1) << " width " << width;
        size_t size = 0;
        // With a null buffer the call only reports the size needed: two 32-bit values, so 8 bytes,
        // for each merged range.
        s.toArray(nullptr, &size);
        EXPECT_EQ(size, 8 * s.ranges().size());
        // The spare element keeps the buffer non-empty when there are no ranges, and the fill
        // pattern makes a value that was never written show up in the comparison.
        std::vector<uint32_t> buf(size / 4 + 1, 0xAAAAAAAAu);
        s.toArray(buf.data(), &size);
        Sel t;
        // Index 99 is there to be lost: fromArray() has to replace the old content, not add to it.
        t.addIndex(99);
        t.fromArray(buf.data(), size);
        EXPECT_EQ(t, s);
    }
}

TEST(IndexSelection, ArrayFormLimits)
{
    Sel s;
    s.addRange(1, 2);
    s.addRange(5, 6);
    uint32_t out[4] = {7, 7, 7, 7};
    // Two ranges need 16 bytes. With room for only 8 nothing is written, not even the first range,
    // and the size comes back as 0.
    size_t size = 8;
    s.toArray(out, &size);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(out[0], 7u);
    const uint32_t in[3] = {9, 4, 100};
    Sel t;
    t.fromArray(in, 12);  // the third value has no partner
    EXPECT_EQ(t.ranges(), (Ranges{{4, 9}}));
    // The selection still holds 4..9 from the previous read, so this also shows that unusable
    // input empties it.
    t.fromArray(in, 7);  // one value and a part of the next: nothing
    EXPECT_FALSE(t.hasRanges());
    t.fromArray(nullptr, 16);
    EXPECT_FALSE(t.hasRanges());
}

TEST(IndexSelection, CopyKeepsDefaultBoundsAssignmentKeepsTargets)
{
    // The constructor accepts its bounds in either order, so this selects 1..3.
    Sel s(3, 1);
    s.setCurrent(2);
    Sel c(s);
    EXPECT_EQ(c.ranges(), (Ranges{{1, 3}}));
    EXPECT_EQ(c.current(), 2u);
    EXPECT_EQ(c.upperBound(), 0xFFFFFFFFu);
    Sel d;
    d = s;
    // Self-assignment must leave ranges and current index intact; an assignment that cleared the
    // target first would lose both.
    d = d;
    EXPECT_EQ(d, s);
    EXPECT_EQ(d.current(), 2u);
    // Equality ignores the current index.
    d.setCurrent(9);
    EXPECT_EQ(d, s);
}

TEST(IndexSelection, ClickGestures)
{
    Sel s;
    s.select(5, 1);
    EXPECT_EQ(s.ranges(), (Ranges{{5, 5}}));
    s.select(8, 3);  // Shift from the anchor 5
    EXPECT_EQ(s.ranges(), (Ranges{{5, 8}}));
    EXPECT_EQ(s.current(), 5u);
    s.select(6, 1);  // already selected: only the anchor moves
    EXPECT_EQ(s.ranges(), (Ranges{{5, 8}}));
    EXPECT_EQ(s.current(), 6u);
    // Taking 7 out of 5..8 splits the range in two. The anchor moves to 7 even though that index
    // is now unselected, and the next step relies on it.
    s.select(7, 2);  // Ctrl toggles
    EXPECT_EQ(s.ranges(), (Ranges{{5, 6}, {8, 8}}));
    EXPECT_EQ(s.current(), 7u);
    s.select(2, 3);  // anchor 7 is not selected: the range 2..7 goes
    EXPECT_EQ(s.ranges(), (Ranges{{8, 8}}));
    EXPECT_EQ(s.current(), 7u);
    // The anchor is still 7. Of 7..10 only 8 was selected, so 8 goes out and 7, 9 and 10 come in.
    s.select(10, 4);  // toggle 7..10
    EXPECT_EQ(s.ranges(), (Ranges{{7, 7}, {9, 10}}));
    s.select(3, 9);  // unknown mode: nothing
    EXPECT_EQ(s.ranges(), (Ranges{{7, 7}, {9, 10}}));
    Sel e;
    e.setCurrent(4);
    e.select(6, 3);  // no ranges: as a plain click
    EXPECT_EQ(e.ranges(), (Ranges{{6, 6}}));
    EXPECT_EQ(e.current(), 6u);
}

// The operations against a plain set of indices, near 0 and near the top.
TEST(IndexSelection, AgreesWithASetModel)
{
    std::mt19937 rng(12345);
    for (const unsigned base : {0u, 0xFFFFFFFFu - 40u}) {
        // Draws from a window of 41 indices, small enough for frequent overlaps. With the upper
        // base the largest value is exactly 0xFFFFFFFF, where index arithmetic could wrap.
        auto pick = [&] { return base + static_cast<unsigned>(rng() % 41); };
        for (int round = 0; round < 300; ++round) {
            Sel a, b;
            std::set<unsigned> ma, mb;
            for (int k = 0, n = static_cast<int>(rng() % 5); k < n; ++k) {
                unsigned x = pick(), y = pick();
                a.addRange(x, y);
                // The loop tests for the end after the insert. A condition such as i <= 0xFFFFFFFF
                // would always hold for an unsigned index, and the loop would never stop.
                for (unsigned i = qMin(x, y);; ++i) {
                    ma.insert(i);
                    if (i == qMax(x, y))
                        break;
                }
            }
            for (int k = 0, n = static_cast<int>(rng() % 5); k < n; ++k) {
                const unsigned x = pick();
                b.addIndex(x);
                mb.insert(x);
            }
            // Flattens the ranges into single indices, so the comparison is about which indices
            // are selected and not how they are split into ranges.
            auto model = [&](const Sel &s) {
                std::set<unsigned> out;
                for (const auto &r : s.ranges())
                    for (unsigned i = r.first;; ++i) {
                        out.insert(i);
                        if (i == r.second)
                            break;
                    }
                return out;
            };
            std::set<unsigned> u = ma, in;
            u.insert(mb.begin(), mb.end());
            for (unsigned x : ma)
                if (mb.count(x))
                    in.insert(x);
            EXPECT_EQ(model(a | b), u);
            EXPECT_EQ(model(a & b), in);
            EXPECT_EQ(a.count(), ma.size());
            const Sel inv = ~a;
            // A selection and its complement divide the whole index space, so their counts add up
            // to 2^32 even when one of them is empty.
            EXPECT_EQ(inv.count() + a.count(), uint64_t(1) << 32);
            for (int k = 0; k < 10; ++k) {
                const unsigned x = pick();
                EXPECT_EQ(a.contains(x), ma.count(x) == 1);
                EXPECT_EQ(inv.contains(x), ma.count(x) == 0);
            }
            std::vector<unsigned> order(ma.begin(), ma.end());
            // Runs one position past the last index to cover the answer for a position that does
            // not exist.
            for (size_t n = 0; n <= order.size(); ++n)
                EXPECT_EQ(a.indexAt(n), n < order.size() ? order[n] : 0xFFFFFFFFu);
            // A click gesture on a and on the model.
            const unsigned anchor = pick(), click = pick();
            const int mode = static_cast<int>(rng() % 5);
            a.setCurrent(anchor);
            std::set<unsigned> expect = ma;
            const unsigned lo = qMin(anchor, click), hi = qMax(anchor, click);
            // Works out the expected result from the indices before the click. Mode 0 selects the
            // clicked index alone in any case, while mode 1 does so only if it was not selected
            // yet.
            switch (mode) {
            case 0:
                expect = {click};
                break;
            case 1:
                if (!ma.count(click))
                    expect = {click};
                break;
            case 2:
                if (ma.count(click))
                    expect.erase(click);
                else
                    expect.insert(click);
                break;
            default:
                if (ma.empty()) {
                    expect = {click};
                    break;
                }
                // Mode 3 adds the whole span if the anchor was selected and removes it otherwise;
                // mode 4 flips each index. The lookups read ma, which stays unchanged, so edits to
                // the expected set cannot influence later steps.
                for (unsigned i = lo;; ++i) {
                    if (mode == 3 && ma.count(anchor))
                        expect.insert(i);
                    else if (mode == 3)
                        expect.erase(i);
                    else if (ma.count(i))
                        expect.erase(i);
                    else
                        expect.insert(i);
                    if (i == hi)
                        break;
                }
            }
            a.select(click, mode);
            EXPECT_EQ(model(a), expect) << "mode " << mode;
            // Range gestures leave the anchor in place. With nothing selected they act as a plain
            // click, which moves it.
            const bool keeps = mode >= 3 && !ma.empty();
            EXPECT_EQ(a.current(), keeps ? anchor : click);
        }
    }
}

TEST(NodeSelection, PathAndIndices)
{
    // Without a path the indices are dropped too, and such a selection contains nothing, not even
    // a null or empty path.
    const QZAQffSelection none(nullptr, 3, 4);
    EXPECT_FALSE(none.hasNodepath());
    EXPECT_FALSE(none.hasIndices());
    EXPECT_STREQ(none.nodepath(), "");
    EXPECT_FALSE(none.contains(nullptr, 0xFFFFFFFFu));
    EXPECT_FALSE(none.contains("", 3));

    QZAQffSelection s("/a/List", 7);
    EXPECT_EQ(s.first(), 7u);
    EXPECT_EQ(s.last(), 7u);
    s.set("/a/List", 9, 3);
    EXPECT_EQ(s.first(), 3u);
    EXPECT_EQ(s.last(), 9u);
    EXPECT_TRUE(s.contains("/a/List", 5));
    // The index 0xFFFFFFFF stands for the node as a whole. A selection with indices does not match
    // it, and one without indices matches nothing else.
    EXPECT_FALSE(s.contains("/a/List", 0xFFFFFFFFu));
    EXPECT_FALSE(s.contains("/a/List#1", 5));
    EXPECT_FALSE(s.contains(nullptr, 5));
    const QZAQffSelection node("/a/List");
    EXPECT_TRUE(node.contains("/a/List", 0xFFFFFFFFu));
    EXPECT_FALSE(node.contains("/a/List", 0));
    EXPECT_FALSE(node.hasIndices());
    EXPECT_EQ(node.first(), 0xFFFFFFFFu);

    QZAQffSelection e("/x");
    e.range().addRange(2, 3);
    e.range().addRange(7, 9);
    e.range().setCurrent(8);
    QZAQffSelection f = e;
    // Extending starts from the first range, 2..3, and stretches it to the given index: 12 gives
    // 2..12, 5 gives 2..5 and 1 gives 1..3. The second range does not survive as a range of its
    // own.
    f.extendTo(12);
    EXPECT_EQ(f.range().ranges(), (Ranges{{2, 12}}));
    EXPECT_EQ(f.range().current(), 8u);
    f = e;
    f.extendTo(5);
    EXPECT_EQ(f.range().ranges(), (Ranges{{2, 5}}));
    f = e;
    f.extendTo(1);
    EXPECT_EQ(f.range().ranges(), (Ranges{{1, 3}}));
    QZAQffSelection g("/x");
    // With no indices there is nothing to extend from, so the call has no effect.
    g.extendTo(4);
    EXPECT_FALSE(g.hasIndices());

    QZAQffSelection h = e;
    h.range().setCurrent(2);
    EXPECT_EQ(h, e);
    h.set("/y", e.range());
    EXPECT_NE(h, e);
}

namespace {
// Lives at namespace scope because a Qt message handler is a plain function pointer and cannot
// carry state of its own.
QStringList warnings;
void collect(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type == QtWarningMsg)
        warnings << text;
}
}  // namespace

TEST(NodeSelection, DumpLines)
{
    warnings.clear();
    // The handler applies to the whole process, so the old one goes back before the check.
    // Messages that are not warnings are swallowed in between.
    const QtMessageHandler old = qInstallMessageHandler(collect);
    QZAQffSelection().dump();
    QZAQffSelection("/a").dump();
    QZAQffSelection("/a", 4, 2).dump();
    qInstallMessageHandler(old);
    EXPECT_EQ(warnings, QStringList({"QZAQffSelection dump : nothing selected",
                                     "QZAQffSelection dump : nodepath() = /a",
                                     "QZAQffSelection dump : nodepath() = /a, first() = 2, last() = 4"}));
}

TEST(NodeSelection, RegisteredMetaTypes)
{
    // Looking a type up by name gives 0 when no such name is registered.
    EXPECT_NE(QMetaType::type("ZAQIndexSelection"), 0);
    EXPECT_TRUE(QMetaType::isRegistered(qMetaTypeId<QZAQffSelection>()));
}
