// The shared helper functions: signal wiring, glyph-name parsing, text
// tokens, time origins (QDateTime as the oracle), file-name checks, drag
// payloads (made by QAbstractItemModel::mimeData), validator types and the
// texts of code sets.

// The font store's headers come before Qt's, whose "slots" keyword would
// clash with a member name there.
#include "fontstore/fontstore.h"

#include <gtest/gtest.h>

#include <QBrush>
#include <QByteArray>
#include <QColor>
#include <QDataStream>
#include <QDateTime>
#include <QImage>
#include <QKeySequence>
#include <QLine>
#include <QLinearGradient>
#include <QLocale>
#include <QMap>
#include <QMatrix4x4>
#include <QMimeData>
#include <QModelIndexList>
#include <QObject>
#include <QPolygon>
#include <QPolygonF>
#include <QRect>
#include <QRegion>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTransform>
#include <QUrl>
#include <QUuid>
#include <QVariant>
#include <algorithm>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "gui/nodetree/qzaqutil.h"

namespace {

// Reads a whole text and returns (result, token) for every call up to the end.
std::vector<std::pair<int, QString>> tokens(const QString &text, int mode)
{
    // The reading state is this one position: each call moves it past the token it returned, and
    // the next call goes on from there.
    std::vector<std::pair<int, QString>> out;
    int position = 0;
    // A token takes at least one character, so n characters need at most n + 1 calls, the last one
    // reporting the end. For "abc" the guard runs from 0 to 3: three tokens and the end. A reader
    // that stopped advancing would leave the loop and fail here instead of hanging the test.
    for (int guard = 0; guard <= text.size(); ++guard) {
        QString token;
        const int kind = QZAQ::nextTextToken(text, &position, &token, mode);
        // Kind 2 is the end of the text. It must leave the position exactly at the text's size and
        // the token null, not merely empty. Kind 0 is a plain character and kind 1 a decoded
        // escape, a hexadecimal code or a glyph name depending on the mode.
        if (kind == 2) {
            EXPECT_EQ(position, text.size());
            EXPECT_TRUE(token.isNull());
            return out;
        }
        out.emplace_back(kind, token);
    }
    ADD_FAILURE() << "no end reached in " << text.toStdString();
    return out;
}

// The type under which QAbstractItemModel::mimeData stores its items. The tests use it both to
// read a real payload and to label the ones they build by hand.
const char mimeType[] = "application/x-qabstractitemmodeldatalist";

} // namespace

TEST(QZAQHelpers, ConnectSwitchesOneUniqueConnection)
{
    QObject sender;
    QObject receiver;
    // The receiver's own name is never set, so a count here can only come from the sender's signal
    // relayed through the tested connection.
    QSignalSpy relayed(&receiver, &QObject::objectNameChanged);
    const char *signal = SIGNAL(objectNameChanged(QString));

    EXPECT_TRUE(QZAQ::connect(&sender, signal, &receiver, signal, true));
    // A second request for the same connection is refused. If it were added, the name change below
    // would be relayed twice and the count would be 2.
    EXPECT_FALSE(QZAQ::connect(&sender, signal, &receiver, signal, true));
    sender.setObjectName("a");
    EXPECT_EQ(relayed.count(), 1);

    // With false as the last argument the same call disconnects. Its result says whether there was
    // a connection to remove, hence the false on the repeat.
    EXPECT_TRUE(QZAQ::connect(&sender, signal, &receiver, signal, false));
    EXPECT_FALSE(QZAQ::connect(&sender, signal, &receiver, signal, false));
    // The name has to differ from "a": QObject sends objectNameChanged only for a real change, so
    // repeating the old name would prove nothing about the disconnection.
    sender.setObjectName("b");
    EXPECT_EQ(relayed.count(), 1);
}

TEST(QZAQHelpers, NumbersOfGlyphNames)
{
    // The prefix must be lower case; behind it a hexadecimal number is read up to the first
    // character that does not fit. A space, a plus sign or "0x" may precede the digits. "uni0xg"
    // is accepted as 0 because the "0" before the "x" already counts as a number. The value is
    // limited, not the digit count: fourteen digits ending in 41 pass, 100000000 does not fit 32
    // bits.
    const struct {
        const char *name;
        bool ok;
        uint32_t code;
    } uni[] = {
        {"uni0041", true, 0x41},
        {"uni00e9", true, 0xE9},
        {"uni00E9.sc", true, 0xE9},
        {"uni 41", true, 0x41},
        {"uni+41", true, 0x41},
        {"uni0x41", true, 0x41},
        {"uni0xg", true, 0},
        {"uni00000000000041", true, 0x41},
        {"uniFFFFFFFF", true, 0xFFFFFFFFu},
        {"uni-0", true, 0},
        {"uni100000000", false, 0},
        {"uni-41", false, 0},
        {"Uni0041", false, 0},
        {"UNI0041", false, 0},
        {"uni", false, 0},
        {"unixyz", false, 0},
        {"", false, 0},
        {"u", false, 0},
    };
    for (const auto &c : uni) {
        // The flag starts as the opposite of the expected result, so a call that forgot to write
        // it would fail the check.
        bool ok = !c.ok;
        EXPECT_EQ(QZAQ::codeFromUniName(c.name, &ok), c.code) << c.name;
        EXPECT_EQ(ok, c.ok) << c.name;
    }
    EXPECT_EQ(QZAQ::codeFromUniName("uni0041"), 0x41u);  // ok may be null

    // These are signed decimal numbers in the range of int, and text behind the digits is ignored,
    // as in "GID 7.alt". The lowest value is written as -2147483647 - 1 because 2147483648 alone
    // does not fit an int.
    const struct {
        const char *name;
        bool ok;
        int gid;
    } gid[] = {
        {"GID12", true, 12},
        {"GID-5", true, -5},
        {"GID 7.alt", true, 7},
        {"GID2147483647", true, 2147483647},
        {"GID-2147483648", true, -2147483647 - 1},
        {"GID2147483648", false, 0},
        {"GID99999999999999999999999", false, 0},
        {"gid12", false, 0},
        {"GID", false, 0},
        {"GIDx", false, 0},
    };
    for (const auto &c : gid) {
        bool ok = !c.ok;
        EXPECT_EQ(QZAQ::gidFromGidName(c.name, &ok), c.gid) << c.name;
        EXPECT_EQ(ok, c.ok) << c.name;
    }

    // This parser is stricter than the two above: only digits may follow the prefix, up to the end
    // of the name. A suffix, a sign or a leading space refuses the name, and so does a number
    // above 4294967295.
    const struct {
        const char *name;
        bool ok;
        uint32_t cid;
    } cid[] = {
        {"CID123", true, 123},
        {"CID0", true, 0},
        {"CID4294967295", true, 4294967295u},
        {"CID4294967296", false, 0},
        {"CID123a", false, 0},
        {"CID12.alt", false, 0},
        {"CID+1", false, 0},
        {" CID1", false, 0},
        {"cid12", false, 0},
        {"CID", false, 0},
    };
    for (const auto &c : cid) {
        bool ok = !c.ok;
        EXPECT_EQ(QZAQ::cidFromCidName(c.name, &ok), c.cid) << c.name;
        EXPECT_EQ(ok, c.ok) << c.name;
    }
}

TEST(QZAQHelpers, ValidGlyphNames)
{
    // A name starts with a letter or an underscore and goes on with letters, digits, dots and
    // underscores. ".notdef" is the exception to the rule about the first character.
    for (const char *name : {".notdef", "a", "_a", "A.sc", "uni0041", "f_f_i", "a1.2_b"})
        EXPECT_TRUE(QZAQ::isValidGlyphName(name)) << name;
    // ".notdef2" shows that the exception holds for the whole name and not for a prefix. The two
    // bytes c3 a9 are decoded first, so the check sees a single letter outside ASCII.
    for (const char *name : {"", "1a", ".a", ".", "a-b", "a[1]", "a b", "\xc3\xa9", ".notdef2"})
        EXPECT_FALSE(QZAQ::isValidGlyphName(QString::fromUtf8(name))) << name;
}

TEST(QZAQHelpers, TextTokensInTheThreeModes)
{
    using T = std::vector<std::pair<int, QString>>;
    const QString bs = QStringLiteral("\\");
    // Mode 0: a backslash is a plain character.
    EXPECT_EQ(tokens("a\\b", 0), (T{{0, "a"}, {0, bs}, {0, "b"}}));
    // Mode 2: four hexadecimal digits, the fifth is plain.
    EXPECT_EQ(tokens("\\12aF5", 2), (T{{1, "12aF"}, {0, "5"}}));
    // When an escape is incomplete, only the backslash is dropped and the characters behind it are
    // read again as plain ones. Here the "g" breaks the run of four digits, so "1" and "2" come
    // back singly.
    EXPECT_EQ(tokens("\\12g4", 2), (T{{0, "1"}, {0, "2"}, {0, "g"}, {0, "4"}}));
    // The text ends after three digits, which is handled like a wrong digit.
    EXPECT_EQ(tokens("\\123", 2), (T{{0, "1"}, {0, "2"}, {0, "3"}}));
    // Parentheses mean nothing in mode 2, so this is a failed escape as well.
    EXPECT_EQ(tokens("\\(a)", 2), (T{{0, "("}, {0, "a"}, {0, ")"}}));
    // Mode 1: glyph names in parentheses.
    EXPECT_EQ(tokens("\\(A_b.1)x", 1), (T{{1, "A_b.1"}, {0, "x"}}));
    // Without the closing parenthesis there is no name, and the opening one is returned as a
    // character.
    EXPECT_EQ(tokens("\\(abc", 1), (T{{0, "("}, {0, "a"}, {0, "b"}, {0, "c"}}));
    // An empty name is not taken as a name.
    EXPECT_EQ(tokens("\\()", 1), (T{{0, "("}, {0, ")"}}));
    // The hyphen is not allowed in a glyph name, so the whole escape falls back to plain
    // characters.
    EXPECT_EQ(tokens("\\(a-b)", 1), (T{{0, "("}, {0, "a"}, {0, "-"}, {0, "b"}, {0, ")"}}));
    // Hexadecimal escapes belong to mode 2; in mode 1 the digits are plain.
    EXPECT_EQ(tokens("\\0041", 1), (T{{0, "0"}, {0, "0"}, {0, "4"}, {0, "1"}}));
    // Escaped backslashes, and one at the very end stands for itself.
    EXPECT_EQ(tokens("\\\\x", 1), (T{{0, bs}, {0, "x"}}));
    EXPECT_EQ(tokens("a\\", 1), (T{{0, "a"}, {0, bs}}));
    EXPECT_EQ(tokens("\\", 2), (T{{0, bs}}));
    EXPECT_TRUE(tokens("", 1).empty());

    // Positions outside the text end the reading.
    for (int start : {-1, -100, 3, 4}) {
        // Start 3 is the regular end of "abc"; the others lie outside it. In each case the
        // position is set to 3 and the old token is cleared, so a caller cannot mistake a
        // left-over text for a new token.
        int position = start;
        QString token = "old";
        EXPECT_EQ(QZAQ::nextTextToken("abc", &position, &token, 1), 2);
        EXPECT_EQ(position, 3);
        EXPECT_TRUE(token.isNull());
    }
}

TEST(QZAQHelpers, AppendLine)
{
    QString text;
    // The result is the string that was passed in, not a copy, so calls can be chained.
    QString &same = QZAQ::appendLine(text, "a");
    EXPECT_EQ(&same, &text);
    EXPECT_EQ(text, "a");
    // An empty line still counts. The text goes from "a" to "a\n" and then to "a\n\nb": the line
    // break is put in front of a new line only when the text already holds something.
    QZAQ::appendLine(text, "");
    QZAQ::appendLine(text, "b");
    EXPECT_EQ(text, "a\n\nb");
}

TEST(QZAQHelpers, CodeSetTexts)
{
    auto number = [](uint32_t n) {
        UclCode c;
        c.setNumber(n);
        return c;
    };
    auto named = [](const char *name) {
        UclCode c;
        c.setName(name);
        return c;
    };
    // A code with a variation selector carries a number too, but it is a kind of its own and must
    // not show up among the plain numbers.
    UclCode selector;
    selector.setNumberVariation(0x41, 0xFE00);
    // The kind says that this code is a name, yet no name was set. It checks that such a code
    // leaves neither a text nor a stray comma.
    UclCode unnamed;
    unnamed.setKind(UCLNamType);
    auto set = [](std::initializer_list<UclCode> codes) {
        UclCodeSet s;
        for (const UclCode &c : codes)
            s.append(c);
        return s;
    };

    // Names in set order, the numbers left out.
    const UclCodeSet names =
        set({number(3), named("b"), number(1), named("a.sc"), unnamed, named("\xC3\xA9")});
    // One code with a name is enough to switch the whole text to names: 3 and 1 vanish, and the
    // names keep the order of the set instead of being sorted.
    EXPECT_EQ(QZAQ::codeSetText(names, false), QString::fromUtf8("b, a.sc, \xC3\xA9"));
    EXPECT_EQ(QZAQ::codeSetText(names, true), QZAQ::codeSetText(names, false));

    // Numbers as normalised ranges; selectors, empty codes and name codes
    // without a name are not shown.
    const UclCodeSet numbers = set({number(10), number(3), selector, number(1), UclCode(),
                                    number(2), number(3), unnamed, number(0x1F600)});
    // The numbers 10, 3, 1, 2, 3 and 128512 are sorted, the second 3 is merged, and 1 to 3 join
    // into one range.
    EXPECT_EQ(QZAQ::codeSetText(numbers, false), "1 - 3, 10, 128512");
    // Hexadecimal numbers are padded to four digits, and longer ones such as 0x1f600 keep their
    // full length.
    EXPECT_EQ(QZAQ::codeSetText(numbers, true), "0x0001 - 0x0003, 0x000a, 0x1f600");
    // The two ends of the 32-bit range must stay apart. Adding 1 to 4294967295 wraps to 0 in 32
    // bits, which must not make them neighbours of one range.
    EXPECT_EQ(QZAQ::codeSetText(set({number(0xFFFFFFFFu), number(0)}), false),
              "0, 4294967295");

    // Nothing to show: the empty selection's text.
    EXPECT_EQ(QZAQ::codeSetText(UclCodeSet(), false), "");
    EXPECT_EQ(QZAQ::codeSetText(set({selector, unnamed, named("")}), true), "");
}

TEST(QZAQHelpers, TimeOriginsAgreeWithQDateTime)
{
    const QDateTime origin(QDate(1904, 1, 1), QTime(0, 0), Qt::UTC);
    // This is the last second that 32 bits can hold when counting from 1904; the check after the
    // loop confirms the distance of 4294967295.
    const QDateTime last(QDate(2040, 2, 6), QTime(6, 28, 15), Qt::UTC);
    const QDateTime dates[] = {
        QDateTime(QDate(1970, 1, 1), QTime(0, 0), Qt::UTC),
        QDateTime(QDate(2000, 2, 29), QTime(12, 34, 56), Qt::UTC),
        QDateTime(QDate(2038, 1, 19), QTime(3, 14, 8), Qt::UTC),
        last,
    };
    for (const QDateTime &d : dates) {
        // For the first date this is 2082844800, the 24107 days between 1904 and 1970 times 86400.
        // The date in 2038 is 2^31 seconds after 1970, one more than a signed 32-bit number can
        // hold.
        const qint64 mac = origin.secsTo(d);
        EXPECT_EQ(QZAQ::unixToMacTime(d.toSecsSinceEpoch()), static_cast<uint32_t>(mac))
            << d.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(QZAQ::macToUnixTime(static_cast<uint32_t>(mac)),
                  static_cast<uint32_t>(d.toSecsSinceEpoch()));
    }
    EXPECT_EQ(origin.secsTo(last), 4294967295LL);
    // One second past the last date the sum would be 2^32. The result stays at the maximum instead
    // of wrapping to 0.
    EXPECT_EQ(QZAQ::unixToMacTime(last.addSecs(1).toSecsSinceEpoch()), 4294967295u);
    // Only the low 32 bits count: 2^32 seconds later reads as 1970 again.
    EXPECT_EQ(QZAQ::unixToMacTime(4294967296LL), 2082844800u);
    // Zero stands for 1904, which lies before 1970. The result is 0 and not a negative number
    // wrapped to a large one.
    EXPECT_EQ(QZAQ::macToUnixTime(0), 0u);

    // The clock may tick between two calls, so the tested value is held between a reading before
    // it and one after it instead of being compared for equality.
    const uint32_t before = QZAQ::unixToMacTime(QDateTime::currentSecsSinceEpoch());
    const uint32_t now = QZAQ::currentMacTime();
    const uint32_t after = QZAQ::unixToMacTime(QDateTime::currentSecsSinceEpoch());
    EXPECT_LE(before, now);
    EXPECT_LE(now, after);
}

TEST(QZAQHelpers, FileNames)
{
    const QString chars = "Invalid file name \"%1\", please keep to character set \"A-Za-z0-9_+-\".";
    const QString exts = "Invalid file name \"%1\", please keep to extension set \"%2\".";
    // Only the part behind the last slash is checked, so the space in "/some dir/" does no harm.
    // The extension begins at the first dot: "font.b.be" has the extension "b.be", not "be". Case
    // is ignored and empty entries of the list are skipped. An empty list accepts any extension,
    // while a null list allows none: the dot itself is then a wrong character.
    const struct {
        const char *path;
        const char *extensions;
        QString message;
    } cases[] = {
        {"/some dir/My_font-2+.be", "be", ""},
        {"font.BE", "be", ""},
        {"font.be", "VDX,,Be", ""},
        {"font.b.be", "be", exts.arg("font.b.be", "be")},
        {"font.b.be", "b.be", ""},
        {"font.vdx", "VDX,be", ""},
        {"font.otf", "VDX,,be", exts.arg("font.otf", "VDX,,be")},
        {"font", "be", exts.arg("font", "be")},
        {"my font.be", "be", chars.arg("my font.be")},
        {".be", "be", chars.arg(".be")},
        {"/dir/", "be", chars.arg("")},
        {"font.xyz", "", ""},
        {"font.be", nullptr, chars.arg("font.be")},
        {"font_1+-", nullptr, ""},
        {"f\xc3\xa9.be", "be", chars.arg(QString::fromUtf8("f\xc3\xa9.be"))},
    };
    for (const auto &c : cases)
        EXPECT_EQ(QZAQ::checkFileName(QString::fromUtf8(c.path), c.extensions), c.message) << c.path;
}

TEST(QZAQHelpers, DragPayloadsOfItemViews)
{
    QStandardItemModel model(3, 3);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            auto *item = new QStandardItem(QStringLiteral("%1,%2").arg(r).arg(c));
            // Several roles with different value types are set, so that the decoder has to step
            // over real role data to reach the next item.
            item->setData(QVariantList{r, "x", 2.5}, Qt::UserRole + 1);
            item->setData(int(Qt::AlignRight | Qt::AlignVCenter), Qt::TextAlignmentRole);
            item->setBackground(QBrush(Qt::black, Qt::BDiagPattern));
            item->setForeground(QColor(160, 255, 160));
            model.setItem(r, c, item);
        }
    }
    // The indexes are deliberately out of order, since the decoder must return them as they were
    // picked and not sorted.
    const QModelIndexList picked = {model.index(2, 1), model.index(0, 0), model.index(1, 2)};
    // The caller owns the object that mimeData returns, hence the unique_ptr.
    std::unique_ptr<QMimeData> data(model.mimeData(picked));
    ASSERT_TRUE(data);

    // The left-over 7 shows that the vectors are replaced and not appended to.
    std::vector<int> rows = {7}, columns = {7};
    EXPECT_TRUE(QZAQ::decodeModelDataList(data.get(), &rows, &columns));
    EXPECT_EQ(rows, (std::vector<int>{2, 0, 1}));
    EXPECT_EQ(columns, (std::vector<int>{1, 0, 2}));
    int row = 0, column = 0;
    // The first index is the first one in the payload, (2, 1), not the topmost cell.
    EXPECT_TRUE(QZAQ::decodeFirstModelIndex(data.get(), &row, &column));
    EXPECT_EQ(row, 2);
    EXPECT_EQ(column, 1);

    // A payload cut anywhere keeps the items read before the cut, never
    // one made of a half-read record.
    const QByteArray whole = data->data(mimeType);
    // The cut stays below the full size, so the third record is always incomplete and at most two
    // items may come out. The return value is not checked here because early cuts yield no item.
    for (int cut = 0; cut < whole.size(); ++cut) {
        QMimeData truncated;
        truncated.setData(mimeType, whole.left(cut));
        QZAQ::decodeModelDataList(&truncated, &rows, &columns);
        // This has to stop the test, since the comparisons below read as many expected values as
        // there are rows, and only two exist.
        ASSERT_LT(rows.size(), 3u) << cut;
        const std::vector<int> wantRows = {2, 0};
        const std::vector<int> wantColumns = {1, 0};
        EXPECT_TRUE(std::equal(rows.begin(), rows.end(), wantRows.begin())) << cut;
        EXPECT_TRUE(std::equal(columns.begin(), columns.end(), wantColumns.begin())) << cut;
    }

    // Items with a negative row or column are left out.
    QByteArray bytes;
    {
        // A record is a row, a column and a map of role data. Of the three written here, (-1, 5)
        // and (3, -2) are dropped and the reader goes on to (3, 4).
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << -1 << 5 << QMap<int, QVariant>() << 3 << -2 << QMap<int, QVariant>() << 3 << 4
            << QMap<int, QVariant>{{0, "text"}};
    }
    QMimeData crafted;
    crafted.setData(mimeType, bytes);
    EXPECT_TRUE(QZAQ::decodeModelDataList(&crafted, &rows, &columns));
    EXPECT_EQ(rows, std::vector<int>{3});
    EXPECT_EQ(columns, std::vector<int>{4});

    // Role data of every type that item models give are stepped over to
    // the byte: the record behind them is read.
    const QVariant stepped[] = {
        QVariant(), true, -7, 7u, qint64(-1099511627776), quint64(1) << 63, 2.5, QChar(0xE9),
        QVariantMap{{"a", 1}, {"b", QVariantList{QString(), QByteArray("x")}}},
        QVariantList{1, "two", QVariantList{3.0}}, QString("text"), QString(),
        QStringList{"a", "", "ccc"}, QByteArray("\0\1", 2), QByteArray(),
        QDate(2024, 2, 29), QTime(23, 59, 58, 7), QUrl("https://example.org/a b"),
        QLocale(QLocale::German), QRect(1, 2, 3, 4), QRectF(1.5, 2, 3, 4), QSize(5, 6),
        QSizeF(5.5, 6), QLine(1, 2, 3, 4), QLineF(1, 2, 3, 4.5), QPoint(-1, 1),
        QPointF(0.5, -0.5), QVariantHash{{"k", QColor(Qt::red)}},
        QUuid("{67c8770b-44f1-410a-ab9a-f9b5446f13ee}"), QVariant::fromValue(long(-3)),
        QVariant::fromValue(short(-3)), QVariant::fromValue(char('c')),
        QVariant::fromValue(ulong(3)), QVariant::fromValue(ushort(3)),
        QVariant::fromValue(uchar(3)), QVariant::fromValue(qint8(-3)),
        QVariant::fromValue(QByteArrayList{"a", "bc"}), QColor(1, 2, 3, 4),
        QBrush(QColor(160, 255, 160)), QBrush(Qt::black, Qt::BDiagPattern), QBrush(),
        QTransform(1, 2, 3, 4, 5, 6), QMatrix4x4(), QKeySequence("Ctrl+A"),
        QKeySequence("Ctrl+A, B, C"),
    };
    // Others end the decoding after the records before them.
    QLinearGradient gradient(0, 0, 1, 1);
    gradient.setColorAt(0, Qt::red);
    const QVariant ending[] = {
        QPolygonF(QVector<QPointF>{QPointF(1, 2), QPointF(3, 4)}), QImage(2, 2, QImage::Format_ARGB32),
        QBrush(gradient), QBrush(QImage(2, 2, QImage::Format_ARGB32)), QRegion(0, 0, 2, 2),
        QVariant::fromValue(QPolygon(QVector<QPoint>{QPoint(1, 2)})), QDateTime::currentDateTime(),
    };
    // The value under test sits in the middle record, twice in its map, with a plain record behind
    // it. If stepping over it were wrong by one byte, the second entry or the record (5, 6) would
    // be misread.
    auto payload = [](const QVariant &value) {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << 1 << 2 << QMap<int, QVariant>() << 3 << 4
            << QMap<int, QVariant>{{0, value}, {Qt::UserRole, value}} << 5 << 6
            << QMap<int, QVariant>{{2, "after"}};
        auto *mime = new QMimeData;
        mime->setData(mimeType, bytes);
        return std::unique_ptr<QMimeData>(mime);
    };
    for (const QVariant &v : stepped) {
        // The temporary payload lives until the end of this full expression, so the raw pointer is
        // valid during the call.
        EXPECT_TRUE(QZAQ::decodeModelDataList(payload(v).get(), &rows, &columns)) << v.typeName();
        EXPECT_EQ(rows, (std::vector<int>{1, 3, 5})) << v.typeName();
        EXPECT_EQ(columns, (std::vector<int>{2, 4, 6})) << v.typeName();
    }
    for (const QVariant &v : ending) {
        EXPECT_TRUE(QZAQ::decodeModelDataList(payload(v).get(), &rows, &columns)) << v.typeName();
        // The record holding the value is not reported, although its row 3 could be read, and 5 is
        // out of reach. The result is still true because one item was found.
        EXPECT_EQ(rows, std::vector<int>{1}) << v.typeName();
    }

    // Counts that the rest of the payload cannot hold end the decoding.
    for (const QByteArray &tail : {QByteArray::fromHex("ffffffff"),
                                   QByteArray::fromHex("00000001" "00000000" "00000009" "00" "ffffffff"),
                                   QByteArray::fromHex("00000001" "00000000" "0000000a" "00" "00000003")}) {
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            // The record (8, 9) is complete; the second one stops after its row and column, and
            // the tail supplies its map. The first tail is a huge entry count. The other two
            // announce one entry with key 0 whose value claims a length that no bytes follow.
            out << 8 << 9 << QMap<int, QVariant>() << 1 << 1;
        }
        QMimeData cut;
        cut.setData(mimeType, bytes + tail);
        EXPECT_TRUE(QZAQ::decodeModelDataList(&cut, &rows, &columns));
        EXPECT_EQ(rows, std::vector<int>{8});
    }

    // No data, another type, no items.
    QMimeData other;
    other.setData("text/plain", whole);
    QMimeData empty;
    empty.setData(mimeType, QByteArray());
    const QMimeData *refused[] = {nullptr, &other, &empty};
    for (const QMimeData *d : refused) {
        // Refused data must also clear what an earlier call left behind, so each round starts with
        // old entries.
        rows = {1};
        columns = {1};
        EXPECT_FALSE(QZAQ::decodeModelDataList(d, &rows, &columns));
        EXPECT_TRUE(rows.empty());
        EXPECT_TRUE(columns.empty());
        // Zero would be a valid cell, so a failed call has to write -1 itself.
        row = column = 0;
        EXPECT_FALSE(QZAQ::decodeFirstModelIndex(d, &row, &column));
        EXPECT_EQ(row, -1);
        EXPECT_EQ(column, -1);
    }
}

TEST(QZAQHelpers, ValidatorTypesOfByteWidths)
{
    // Each row holds a byte width, its signed type and its unsigned type, with 0 for none. Three
    // bytes have an unsigned type only, and widths outside 1 to 4 have neither.
    const int table[][3] = {{1, 3, 5}, {2, 6, 10}, {3, 0, 12}, {4, 13, 17},
                            {0, 0, 0}, {5, 0, 0},  {8, 0, 0},  {-1, 0, 0}};
    for (const auto &t : table) {
        EXPECT_EQ(QZAQ::validatorTypeForSize(t[0], true), t[1]) << t[0];
        EXPECT_EQ(QZAQ::validatorTypeForSize(t[0], false), t[2]) << t[0];
        // The width of each type read back.
        if (t[1]) {
            // The way back is checked only where a type exists, as 0 stands for no type and has no
            // width to compare.
            EXPECT_EQ(QZAQ::validatorTypeSize(t[1]), t[0]);
        }
        if (t[2]) {
            EXPECT_EQ(QZAQ::validatorTypeSize(t[2]), t[0]);
        }
    }
}
