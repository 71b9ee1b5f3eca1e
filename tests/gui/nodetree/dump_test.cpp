// The XML dump: its exact form, item limits, the state it leaves, and a
// parse by Python's xml.etree of a dump with awkward names and texts.

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdlib>

#include "nodetree_test_util.h"

namespace {

// Writes the node and everything under it into a string. The default limit is the largest 32-bit
// value, so a list is cut short only when a test passes a smaller one.
QString dump(QZAQffNode *node, unsigned maxItems = 0xFFFFFFFFu)
{
    QString text;
    QTextStream stream(&text);
    node->dumpXml(stream, maxItems, nullptr, nullptr);
    stream.flush();
    return text;
}

// Item i holds i * 10, so count(3) gives {0, 10, 20} and the expected text can be worked out from
// an index alone.
std::vector<int32_t> count(int n)
{
    std::vector<int32_t> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        v[static_cast<size_t>(i)] = i * 10;
    return v;
}

}  // namespace

TEST(Dump, FormatOfATree)
{
    TestFile file;
    auto *head = new Holder(&file, "head");
    // The true makes the value print in hex, as 0x0001; the same value built with false in the
    // handle tests reads "1".
    new QZAQffValue(head, 10, 1, true, "version", 0);
    SteMember numbers{0, nullptr};
    setValues(&numbers, {7, 8});
    new IntList(&numbers, &file, "List");
    // A list without items leaves nothing in the dump, not even an empty element, so "Empty" is
    // missing from the text below.
    SteMember empty{0, nullptr};
    new IntList(&empty, head, "Empty");
    // There is no element around a list: each item repeats the list's name with its own index.
    // List comes before head although head was created first, so the order is not that of
    // creation.
    EXPECT_EQ(dump(&file),
              "<?xml version=\"1.0\"?>\n"
              "<ZAQFFL>\n"
              " <List index=\"0\">\n"
              "  <Value>7</Value>\n"
              " </List>\n"
              " <List index=\"1\">\n"
              "  <Value>8</Value>\n"
              " </List>\n"
              " <head>\n"
              "  <version>0x0001</version>\n"
              " </head>\n"
              "</ZAQFFL>\n");
    // Another node than the root: no declaration, indented by its depth.
    EXPECT_EQ(dump(head), " <head>\n  <version>0x0001</version>\n </head>\n");
    freeValues(&numbers);
}

// A limit below 8 acts as 8, and a shortened list shows equal halves from both ends: limit 9 on 10
// items gives 9 / 2 = 4 at each end and leaves out items 4 and 5.
TEST(Dump, ItemLimits)
{
    const struct {
        int items;
        unsigned maxItems;
        std::vector<int> written;
        int leftOut;
    } cases[] = {
        {9, 0, {0, 1, 2, 3, 5, 6, 7, 8}, 1},
        {9, 7, {0, 1, 2, 3, 5, 6, 7, 8}, 1},
        {10, 9, {0, 1, 2, 3, 6, 7, 8, 9}, 2},
        {8, 8, {0, 1, 2, 3, 4, 5, 6, 7}, 0},
        {12, 12, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 0},
    };
    for (const auto &c : cases) {
        TestFile file;
        SteMember numbers{0, nullptr};
        setValues(&numbers, count(c.items));
        auto *list = new IntList(&numbers, &file, "L");
        // Gives the list a current item beforehand, so the isItemLoaded check after the dump has a
        // state to see cleared.
        list->selectItem(1);
        const QString text = dump(list, c.maxItems);
        QString expect;
        for (size_t k = 0; k < c.written.size(); ++k) {
            // The marker stands before the second half: with 8 written entries it precedes k = 4.
            // A complete list has leftOut 0 and gets none.
            if (c.leftOut && k == c.written.size() / 2)
                expect += QString("<!-- ...\n.\n.\n.\n... left out %1 out of %2 <L> nodes ...\n.\n.\n.\n ...-->\n")
                              .arg(c.leftOut)
                              .arg(c.items);
            // k is the place in the output and i the item's index. They part after the gap: with 9
            // items, k = 4 stands for item 5 and value 50.
            const int i = c.written[k];
            expect += QString(" <L index=\"%1\">\n  <Value>%2</Value>\n </L>\n").arg(i).arg(i * 10);
        }
        EXPECT_EQ(text, expect) << c.items << " " << c.maxItems;
        EXPECT_FALSE(list->isItemLoaded());
        freeValues(&numbers);
    }
}

TEST(Dump, LeavesNoListWithACurrentItem)
{
    TestFile file;
    SteMember outerData{2, std::calloc(2, sizeof(SteMember))};
    setValues(&static_cast<SteMember *>(outerData.data)[0], {1});
    setValues(&static_cast<SteMember *>(outerData.data)[1], {2, 3});
    auto *outer = new OuterList(&outerData, &file, "Outer");
    // The outer item is chosen first because the inner list shows the data of whichever outer item
    // is current. Both lists then have a current item, which the dump must clear.
    outer->selectItem(1);
    outer->inner->selectItem(0);
    const QString text = dump(&file);
    EXPECT_TRUE(text.contains("  <Inner index=\"1\">\n   <Value>3</Value>\n  </Inner>\n"))
        << qPrintable(text);
    EXPECT_FALSE(outer->isItemLoaded());
    EXPECT_FALSE(outer->inner->isItemLoaded());
    freeOuter(&outerData);
}

TEST(Dump, ToFileAppendsANote)
{
    QTemporaryDir dir;
    TestFile file;
    auto *h = new Holder(&file, "h");
    // Kept in a variable because dumpToFile takes a bare pointer, which has to stay valid for both
    // calls.
    const QByteArray path = QFile::encodeName(dir.filePath("dump.txt"));
    h->dumpToFile(path.constData());
    h->dumpToFile(path.constData());
    // The null path and the missing directory must simply return: the file read below holds the
    // two earlier notes and nothing else.
    h->dumpToFile(nullptr);
    h->dumpToFile(QFile::encodeName(dir.filePath("no/such/dir.txt")).constData());
    QFile f(dir.filePath("dump.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("[NOTE] Don't know how to dump node \"/h\"."
                                      "[NOTE] Don't know how to dump node \"/h\"."));
}

// Python's parser reads the dump of awkward names and texts and gives every
// text back; names come back after the dump's own replacement.
TEST(Dump, PythonParsesEscapedNamesAndTexts)
{
    TestFile file;
    auto *odd = new Holder(&file, "odd name");
    new QZAQffValue(odd, QStringLiteral("a < b & \"c\" 'd' >"), "1st", 0);
    new QZAQffValue(odd, QStringLiteral("tab\there\x01"), "x:y", 0);
    new QZAQffValue(odd, QString::fromUtf8("\xc3\xa4\xe2\x82\xac"), "_ok-1.2", 0);
    auto *deep = new Holder(odd, "--");
    // XML forbids a bare "]]>" in character data, so the parse succeeds only if the dump escapes
    // it.
    new QZAQffValue(deep, QStringLiteral("]]>"), "v", 0);
    SteMember numbers{0, nullptr};
    setValues(&numbers, count(20));
    // Twenty items under a limit of 10 bring in the "left out" comment, which names the list. XML
    // allows no "--" inside a comment, so this name would break the parse if it went in unchanged.
    new IntList(&numbers, odd, "a--b");

    QTemporaryDir dir;
    const QString xml = dir.filePath("dump.xml");
    {
        QFile out(xml);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        QTextStream stream(&out);
        // The declaration names no encoding, which XML reads as UTF-8, so the stream must not fall
        // back to the locale's codec.
        stream.setCodec("UTF-8");
        file.dumpXml(stream, 10, nullptr, nullptr);
    }
    // Prints one line per element: depth as spaces, tag, text without the layout's white space,
    // and index. Writing bytes keeps the output independent of Python's locale.
    const char *script =
        "import sys, xml.etree.ElementTree as E\n"
        "root = E.parse(sys.argv[1]).getroot()\n"
        "out = []\n"
        "def walk(e, depth):\n"
        "    out.append('%s%s=%s|%s' % (' ' * depth, e.tag, (e.text or '').strip(),\n"
        "               e.get('index', '')))\n"
        "    for c in e: walk(c, depth + 1)\n"
        "walk(root, 0)\n"
        "sys.stdout.buffer.write('\\n'.join(out).encode('utf-8'))\n";
    QProcess python;
    python.start(TOV_PYTHON3, {"-c", script, xml});
    ASSERT_TRUE(python.waitForFinished(30000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().constData();
    const QStringList lines = QString::fromUtf8(python.readAllStandardOutput()).split('\n');
    QStringList expect = {
        "ZAQFFL=|",
        " odd_name=|",
        "  _--=|",
        "   v=]]>|",
        "  _1st=a < b & \"c\" 'd' >|",
        QString::fromUtf8("  _ok-1.2=\xc3\xa4\xe2\x82\xac|"),
    };
    // Limit 10 on 20 items keeps five from each end, 0 to 4 and 15 to 19.
    for (int i : {0, 1, 2, 3, 4, 15, 16, 17, 18, 19})
        expect << QString("  a--b=|%1").arg(i) << QString("   Value=%1|").arg(i * 10);
    // The tab survives, while the control character 0x01, which XML 1.0 cannot hold, comes back as
    // U+FFFD.
    expect << QString::fromUtf8("  x_y=tab\there\xef\xbf\xbd|");
    EXPECT_EQ(lines, expect);
    freeValues(&numbers);
}
