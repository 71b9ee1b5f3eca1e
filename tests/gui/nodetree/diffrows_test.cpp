// Pairing of list items across files by key: against a brute-force pairing
// of seeded random keyed lists with duplicates, the duplicate warning, the
// cases without rows, and the lookups at and beyond the table's edges.

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <set>
#include <utility>

#include "gui/nodetree/qzaqffdiffrows.h"
#include "gui/nodetree/qzaqffxnode.h"
#include "table_fixtures.h"

namespace {

// One file with a keyed list "/tab" of the given records.
struct KeyedFile {
    KeyedFile(const QString &name, std::vector<Record> records,
              std::vector<std::string> keys = {"Key", "Name"})
        : data(std::move(records)), file(new NamedFile(name))
    {
        list = new RecordList(&data, file.get(), "tab", std::move(keys));
    }
    QZAQffXNode handle() const { return QZAQffXNode(list); }

    std::vector<Record> data;
    std::unique_ptr<NamedFile> file;
    RecordList *list;
};

using Tuple = std::pair<int, QString>;

}  // namespace

TEST(DiffRows, MatchBruteForcePairingOfRandomLists)
{
    const QStringList names = {"a", "b", "c"};
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        const int fileCount = 2 + pick(2);
        std::vector<std::unique_ptr<KeyedFile>> files;
        for (int f = 0; f < fileCount; ++f) {
            std::vector<Record> records;
            const int count = pick(13);
            for (int n = 0; n < count; ++n)
                records.push_back({pick(6) - 2, names[pick(3)], static_cast<unsigned>(pick(100))});
            files.push_back(std::make_unique<KeyedFile>(QStringLiteral("f%1").arg(f), records));
        }

        // Brute force: every key tuple once, in order; per file the first
        // item with it; every later item with a tuple seen before warns.
        std::set<Tuple> tuples;
        QStringList warnings;
        for (int f = 0; f < fileCount; ++f) {
            const std::vector<Record> &d = files[static_cast<size_t>(f)]->data;
            for (size_t n = 0; n < d.size(); ++n) {
                tuples.insert({d[n].key, d[n].name});
                for (size_t m = 0; m < n; ++m) {
                    if (d[m].key == d[n].key && d[m].name == d[n].name) {
                        warnings << QStringLiteral("[WARNING] Multiple entries in list node "
                                                   "\"f%1/tab\", #%2 same as #%3, using #%3.")
                                        .arg(f)
                                        .arg(n)
                                        .arg(m);
                        break;
                    }
                }
            }
        }
        std::vector<std::vector<int>> expected;
        for (const Tuple &t : tuples) {
            std::vector<int> row;
            for (int f = 0; f < fileCount; ++f) {
                const std::vector<Record> &d = files[static_cast<size_t>(f)]->data;
                int first = -1;
                for (size_t n = 0; n < d.size() && first < 0; ++n)
                    if (d[n].key == t.first && d[n].name == t.second)
                        first = static_cast<int>(n);
                row.push_back(first);
            }
            expected.push_back(row);
        }

        std::vector<QZAQffXNode> handles;
        for (const auto &f : files)
            handles.push_back(f->handle());
        RecordingSink sink;
        QZAQffDiffRows rows;
        rows.build(handles);
        EXPECT_EQ(sink.take(), warnings);
        ASSERT_EQ(rows.rowCount(), static_cast<int>(expected.size()));
        EXPECT_EQ(rows.isEmpty(), expected.empty());
        for (int r = 0; r < rows.rowCount(); ++r)
            for (int f = 0; f < fileCount; ++f)
                EXPECT_EQ(rows.itemAt(r, f), expected[static_cast<size_t>(r)][static_cast<size_t>(f)])
                    << "row " << r << " file " << f;
        // The walk leaves every list without a current item.
        for (const auto &f : files)
            EXPECT_EQ(f->list->currentItem(), 0xFFFFFFFFu);
    }
}

TEST(DiffRows, DuplicateWarningAndLookups)
{
    KeyedFile one("one.font", {{1, "a", 10}, {2, "b", 20}, {3, "c", 30}}, {"Key"});
    KeyedFile two("two.font", {{3, "c", 30}, {1, "a", 11}, {4, "d", 40}, {1, "x", 12}}, {"Key"});
    // A third file without the list: its column stays empty.
    NamedFile three("three.font");
    RecordingSink sink;
    QZAQffDiffRows rows;
    QZAQffXNode missing;
    missing.setNode(&three, "/tab");
    rows.build({one.handle(), missing, two.handle()});
    EXPECT_EQ(sink.take(),
              QStringList{"[WARNING] Multiple entries in list node \"two.font/tab\", #3 same as "
                          "#1, using #1."});
    // Keys 1, 2, 3, 4 in order.
    const std::vector<std::vector<int>> expected = {{0, -1, 1}, {1, -1, -1}, {2, -1, 0}, {-1, -1, 2}};
    ASSERT_EQ(rows.rowCount(), 4);
    for (int r = 0; r < 4; ++r)
        for (int f = 0; f < 3; ++f)
            EXPECT_EQ(rows.itemAt(r, f), expected[static_cast<size_t>(r)][static_cast<size_t>(f)]);

    // Outside the table: -1, never a read past a row or a column.
    EXPECT_EQ(rows.itemAt(-1, 0), -1);
    EXPECT_EQ(rows.itemAt(4, 0), -1);
    EXPECT_EQ(rows.itemAt(0, -1), -1);
    EXPECT_EQ(rows.itemAt(0, 3), -1);
    EXPECT_EQ(rows.rowOf(2, 2), 3);
    EXPECT_EQ(rows.rowOf(1, 2), 0);
    EXPECT_EQ(rows.rowOf(3, 2), -1);  // the duplicate was left out
    EXPECT_EQ(rows.rowOf(0, 7), -1);
    EXPECT_EQ(rows.rowOf(0, -1), -1);
    EXPECT_EQ(rows.keyColumn("Key"), 0);
    EXPECT_EQ(rows.keyColumn("Name"), 1);
    EXPECT_EQ(rows.keyColumn(nullptr), 1);
    EXPECT_TRUE(rows.isKeyName("Key"));
    EXPECT_FALSE(rows.isKeyName("Size"));
}

TEST(DiffRows, TablesWithoutRows)
{
    RecordingSink sink;
    KeyedFile keyed("keyed.font", {{1, "a", 1}, {1, "a", 2}});
    KeyedFile unkeyed("unkeyed.font", {{1, "a", 1}}, {});
    KeyedFile absentKey("absent.font", {{1, "a", 1}, {2, "b", 2}}, {"Missing"});
    QZAQffDiffRows rows;

    rows.build({});
    EXPECT_TRUE(rows.isEmpty());
    // The first node names no key fields.
    rows.build({unkeyed.handle(), keyed.handle()});
    EXPECT_TRUE(rows.isEmpty());
    EXPECT_TRUE(rows.keyNames().empty());
    // The first node is no list.
    rows.build({QZAQffXNode(keyed.file.get()), keyed.handle()});
    EXPECT_TRUE(rows.isEmpty());
    EXPECT_TRUE(sink.take().isEmpty());
    // Key fields that no item has: the items are compared by position. The
    // walk has reported the equal (empty) keys all the same.
    rows.build({absentKey.handle(), keyed.handle()});
    EXPECT_TRUE(rows.isEmpty());
    EXPECT_EQ(rows.keyNames().size(), 1u);
    EXPECT_EQ(absentKey.list->currentItem(), 0xFFFFFFFFu);
    EXPECT_EQ(sink.take(),
              (QStringList{"[WARNING] Multiple entries in list node \"absent.font/tab\", #1 same as "
                           "#0, using #0.",
                           "[WARNING] Multiple entries in list node \"keyed.font/tab\", #1 same as "
                           "#0, using #0."}));
    // The other way round the first list's key exists in both.
    rows.build({keyed.handle(), absentKey.handle()});
    ASSERT_EQ(rows.rowCount(), 2);
    EXPECT_EQ(rows.itemAt(0, 0), 0);
    EXPECT_EQ(rows.itemAt(0, 1), 0);
    EXPECT_EQ(rows.itemAt(1, 0), -1);
    EXPECT_EQ(rows.itemAt(1, 1), 1);
    EXPECT_EQ(sink.take().size(), 1);
}
