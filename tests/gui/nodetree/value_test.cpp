// Value nodes: every type read from text and written back, the display
// modes, the range and format messages, and the change notices.

#include <gtest/gtest.h>

#include <QDateTime>
#include <QLocale>
#include <cmath>
#include <limits>

#include "gui/nodetree/qzaqvalidator.h"
#include "nodetree_test_util.h"

namespace {

struct DisplayGuard {
    ~DisplayGuard()
    {
        QZAQValidator::numberDisplay = 0;
        QZAQValidator::allChanged = false;
    }
};

}  // namespace

// For every type: a text, the value it gives, the display text in decimal
// and in hexadecimal display.
TEST(Value, EveryTypeFromTextAndBack)
{
    // Nothing takes from this sink before the last line of the test, so one message from any
    // conversion below makes the test fail.
    RecordingSink sink;
    TestFile file;
    const struct {
        int type;
        const char *text;
        int value;
        const char *shown;
        const char *hex;
    } cases[] = {
        {3, "-5", -5, "-5", "0xfb"},
        {4, "'A'", 65, "'A'", "0x41"},
        {5, "200", 200, "200", "0xc8"},
        {6, "-300", -300, "-300", "0xfed4"},
        {7, "'ab'", 0x6162, "'ab'", "0x6162"},
        {8, "1000", 1000, "1000", "0x03e8"},
        {9, "-0.5", -8192, "-0.5000", "0xe000"},
        {10, "0x1234", 0x1234, "4660", "0x1234"},
        {11, "65535", 65535, "65535", "0xffff"},
        {12, "16777215", 16777215, "16777215", "0xffffff"},
        {13, "-2147483648", std::numeric_limits<int>::min(), "-2147483648", "0x80000000"},
        {14, "'cmap'", 0x636d6170, "'cmap'", "0x636d6170"},
        {15, "-1.25", -81920, "-1.250", "0xfffec000"},
        {17, "4294967295", -1, "4294967295", "0xffffffff"},
    };
    // The fixed-point rows scale the number to an integer: type 9 stores -0.5 * 16384 = -8192,
    // type 15 stores -1.25 * 65536 = -81920. Type 17 is unsigned but is held in an int, so
    // 4294967295 comes back from toInt() as -1.
    for (const auto &c : cases) {
        QZAQffValue v(&file, c.type, 0, false, "v", 0);
        v.setText(c.text);
        EXPECT_EQ(v.toInt(), c.value) << c.type;
        EXPECT_EQ(v.text(), c.shown) << c.type;
        // An integer type keeps no floating point value, and this holds for the fixed-point types
        // too: the fraction is seen in the text alone.
        EXPECT_EQ(v.toDouble(), 0.0);
        v.setHexDisplay(true);
        EXPECT_EQ(v.text(), c.hex) << c.type;
        EXPECT_TRUE(v.isHexDisplay());
        // The hexadecimal text reads back to the same value.
        v.setText(c.hex);
        // Hexadecimal text is read as the bit pattern of the type's width, not as a positive
        // number: 0xfb in signed 8 bits is 251 - 256 = -5.
        EXPECT_EQ(v.toInt(), c.value) << c.type;
        v.setHexDisplay(false);
        // The decimal display text must be valid input as well, quotes and trailing zeros
        // included.
        v.setText(v.text());
        EXPECT_EQ(v.toInt(), c.value) << c.type;
    }
    // Text, fixed string, date, float and double.
    QZAQffValue text(&file, QStringLiteral("'quoted'"), "t", 0);
    EXPECT_EQ(text.text(), "'quoted'");
    EXPECT_EQ(text.rawText(), QByteArray("quoted"));
    EXPECT_EQ(text.toInt(), 0);
    // With a character pointer the number is the length of the fixed string, not a type code.
    // Eight bytes are taken, so the nulls after ABC belong to the value: text() shows them as
    // spaces, rawText() returns them unchanged.
    QZAQffValue fixed(&file, 8, "ABC\0\0\0\0\0", "s", 0);
    EXPECT_EQ(fixed.text(), "'ABC     '");
    EXPECT_EQ(fixed.rawText(), QByteArray("ABC\0\0\0\0\0", 8));
    // The quotes are not counted as content, and the three characters are filled up to the fixed
    // length of 8 again.
    fixed.setText("'xyz'");
    EXPECT_EQ(fixed.text(), "'xyz     '");
    QZAQffValue f(&file, 18, 0.5, "f", 0);
    f.setText("1e38");
    EXPECT_EQ(f.toDouble(), 1e38);
    EXPECT_EQ(f.text(), "1e+38");
    EXPECT_EQ(f.toInt(), 0);
    QZAQffValue d(&file, 19, 0.0, "d", 0);
    d.setText("-0.125");
    EXPECT_EQ(d.toDouble(), -0.125);
    EXPECT_EQ(d.text(), "-0.125");
    EXPECT_EQ(d.rawText(), QByteArray("-0.125"));
    // A date is held as unsigned 32-bit seconds, 2082844800 more than the Unix time, so this start
    // value stands for Unix time 0.
    QZAQffValue date(&file, 16, static_cast<int>(2082844800u), false, "date", 0);
    date.setText("2021-Mar-04 05:06:07");
    // The expected seconds are parsed in the local time zone, as the node does, so the check holds
    // in whatever zone the test runs.
    const QDateTime local =
        QLocale::c().toDateTime("2021-Mar-04 05:06:07", "yyyy-MMM-dd hh:mm:ss");
    // The sum for 2021 is about 3.7 billion, above the largest int, hence the comparison as
    // unsigned numbers.
    EXPECT_EQ(static_cast<uint32_t>(date.toInt()),
              static_cast<uint32_t>(local.toSecsSinceEpoch() + 2082844800));
    EXPECT_EQ(date.text(), "2021-Mar-04 05:06:07");
    EXPECT_TRUE(sink.got.isEmpty()) << qPrintable(sink.got.join('\n'));
}

TEST(Value, GlobalDisplayMode)
{
    // Declared before the mode is changed, so the static members return to their defaults for the
    // tests that follow.
    DisplayGuard guard;
    TestFile file;
    QZAQffValue a(&file, 10, 255, false, "a", 0);
    // The fourth argument is the value's own hexadecimal flag: -1 in 16 bits shows as 0xffff.
    QZAQffValue b(&file, 6, -1, true, "b", 0);
    EXPECT_EQ(a.text(), "255");
    EXPECT_EQ(b.text(), "0xffff");
    // Mode 2 forces hexadecimal on a value whose own mode is decimal, mode 1 forces decimal on one
    // whose own mode is hexadecimal; with 0 the value's own flag decides.
    QZAQValidator::numberDisplay = 2;
    QZAQValidator::allChanged = true;
    EXPECT_EQ(a.text(), "0x00ff");
    EXPECT_FALSE(a.isHexDisplay());  // its own mode is unchanged
    QZAQValidator::numberDisplay = 1;
    EXPECT_EQ(b.text(), "-1");
}

TEST(Value, RangeMessagesAndFallbacks)
{
    DisplayGuard guard;
    RecordingSink sink;
    TestFile file;
    // The holder adds a level to the node path, which is why the messages below name "/h/u16" and
    // not "/u16".
    auto *holder = new Holder(&file, "h");
    auto *u16 = new QZAQffValue(holder, 10, 7, false, "u16", 0);
    // One above the upper bound: the text is refused and the earlier 7 stays.
    u16->setText("65536");
    EXPECT_EQ(u16->toInt(), 7);
    auto *s8 = new QZAQffValue(holder, 3, 1, false, "s8", 0);
    s8->setInt(200);
    s8->setHexDisplay(true);
    // The same kind of refusal, now reported in hexadecimal. The rejected number is printed with
    // all 32 bits, -200 as 0xffffff38, while the bounds are cut to the 8 bits of the type, 0x80
    // for -128.
    s8->setInt(-200);
    auto *s16 = new QZAQffValue(holder, 6, 0, false, "s16", 0);
    s16->setText("40000");  // a number below 65536 is the 16-bit pattern
    EXPECT_EQ(s16->toInt(), -25536);
    // Unlike the text, a number passed to setInt() is taken as it is: 40000 is above 32767, so it
    // is reported and -25536 from the line before remains.
    s16->setInt(40000);
    EXPECT_EQ(s16->toInt(), -25536);
    auto *u8 = new QZAQffValue(holder, 10, 300, false, "u8", 0);
    // Changing the type checks the stored value against the new range. Here 300 does not fit 0 -
    // 255, and there is no earlier valid value to go back to.
    u8->setValueType(5);
    EXPECT_EQ(u8->text(), "0");  // reported, then the lower bound
    EXPECT_EQ(u8->toInt(), 0);
    auto *date = new QZAQffValue(holder, 16, static_cast<int>(3000000000u), false, "date", 0);
    // 1950 lies before Unix time 0, thus below the lower bound of 2082844800, and the date set at
    // construction is kept.
    date->setText("1950-Jun-01 12:00:00");
    EXPECT_EQ(static_cast<uint32_t>(date->toInt()), 3000000000u);
    date->setText("no date");
    // take() hands over the messages in the order they arose and empties the sink, so the check
    // after it sees new messages only.
    EXPECT_EQ(sink.take(),
              QStringList({
                  "[ERROR] Node \"/h/u16\" value 65536 out of range (0 - 65535).",
                  "[ERROR] Node \"/h/s8\" value 200 out of range (-128 - 127).",
                  "[ERROR] Node \"/h/s8\" value 0xffffff38 out of range (0x80 - 0x7f).",
                  "[ERROR] Node \"/h/s16\" value 40000 out of range (-32768 - 32767).",
                  "[ERROR] Node \"/h/u8\" value 300 out of range (0 - 255).",
                  QString("[ERROR] Node \"/h/date\" value %1 out of range (2082844800 - 4294967294).")
                      .arg(static_cast<uint32_t>(
                          QLocale::c()
                              .toDateTime("1950-Jun-01 12:00:00", "yyyy-MMM-dd hh:mm:ss")
                              .toSecsSinceEpoch() +
                          2082844800)),
                  "[ERROR] Node \"/h/date\" invalid date/time string \"no date\".",
              }));

    // Under the global hexadecimal mode an unsigned value shows the hex form.
    QZAQValidator::numberDisplay = 2;
    // The value's own display is still decimal; the global mode decides how the message is
    // written.
    u16->setInt(-1);
    EXPECT_EQ(sink.take(), QStringList{"[ERROR] Node \"/h/u16\" value 0xffffffff out of range (0x0000 - 0xffff)."});
}

TEST(Value, FormatMessagesAndRealRanges)
{
    RecordingSink sink;
    TestFile file;
    auto *d = new QZAQffValue(&file, 19, 2.0, "d", 0);
    // Infinity is refused even for a double, and the 2.0 remains.
    d->setDouble(std::numeric_limits<double>::infinity());
    EXPECT_EQ(d->toDouble(), 2.0);
    d->setText("abc");
    auto *f = new QZAQffValue(&file, 18, 1.0, "f", 0);
    // 1e39 is a valid double but above the largest float, about 3.4e38.
    f->setDouble(1e39);
    EXPECT_EQ(f->toDouble(), 1.0);
    auto *i = new QZAQffValue(&file, 13, 1, false, "i", 0);
    i->setText("1.5.2");
    EXPECT_EQ(i->toInt(), 1);
    auto *s = new QZAQffValue(&file, 4, "ABCD", "s", 0);
    // A string that is too long is refused whole, not cut to the four characters that would fit.
    s->setText("ABCDE");
    EXPECT_EQ(s->text(), "'ABCD'");
    // Setters that can never fit their type: one message, nothing changes.
    auto *t = new QZAQffValue(&file, QStringLiteral("text"), "t", 0);
    t->setInt(5);
    EXPECT_EQ(t->text(), "text");
    i->setDouble(1.0);
    EXPECT_EQ(i->toInt(), 1);
    EXPECT_EQ(sink.take(),
              QStringList({"[ERROR] Node \"/d\" floating point value inf out of range.",
                           "[ERROR] Node \"/d\" invalid floating point number format \"abc\".",
                           "[ERROR] Node \"/f\" floating point value 1e+39 out of range.",
                           "[ERROR] Node \"/i\" invalid integer number format \"1.5.2\".",
                           "[ERROR] Node \"/s\" string \"ABCDE\" has more than 4 characters.",
                           "[ERROR] Node \"/t\" value 5 out of range (2147483648 - 2147483647).",
                           "[ERROR] Node \"/i\" floating point value 1 out of range."}));
    // A float that no longer fits its type falls back to 0.
    auto *g = new QZAQffValue(&file, 19, 1e300, "g", 0);
    g->setValueType(18);
    EXPECT_EQ(g->text(), "0");
    EXPECT_EQ(g->toDouble(), 0.0);
    // Reading the value twice after the fallback adds no second message.
    EXPECT_EQ(sink.take().size(), 1);
}

TEST(Value, HexDisplayWidthsAndFlags)
{
    TestFile file;
    const struct {
        int type;
        int value;
        const char *text;
    } cases[] = {{5, 10, "0x0a"}, {10, 10, "0x000a"}, {12, 10, "0x00000a"}, {17, 10, "0x0000000a"}};
    // The digits follow the width of the type, two for a byte: the same 10 needs 2, 4, 6 or 8 of
    // them.
    for (const auto &c : cases) {
        QZAQffValue v(&file, c.type, c.value, false, "v", 0);
        v.setChangedFlag(true);
        v.setHexDisplay(true);
        // Switching the display marks the validator as changed until text() is next built, so this
        // must be checked before the text is read.
        EXPECT_TRUE(v.validator()->isChanged());
        EXPECT_EQ(v.text(), c.text);
        EXPECT_FALSE(v.validator()->isChanged());
        EXPECT_FALSE(v.isChanged());  // a successful set clears both flags
    }
    QZAQffValue v(&file, 6, "abc\0\0\0", "v", 0);
    EXPECT_EQ(v.maxLength(), 6);
    EXPECT_EQ(v.text(), "'abc   '");
    // A shorter maximum cuts the stored bytes: of three letters and three nulls, the letters and
    // one null are left.
    v.setMaxLength(4);
    EXPECT_EQ(v.text(), "'abc '");
}

TEST(Value, ChangeNotices)
{
    TestFile file;
    auto *v = new QZAQffValue(&file, 10, 5, false, "v", 0);
    // The change methods compare with the present value first, so setting 5 again gives no notice.
    v->changeInt(5);
    EXPECT_TRUE(file.changes.isEmpty());
    v->changeInt(6);
    v->changeText("0x6");  // the same value: no notice
    v->changeText("7");
    auto *d = new QZAQffValue(&file, 19, 1.0, "d", 0);
    d->changeDouble(1.0);
    d->changeDouble(2.0);
    // Two real changes of v, to 6 and to 7, and one of d, to 2.0, listed by node path in the order
    // they happened.
    EXPECT_EQ(file.changes, QStringList({"/v", "/v", "/d"}));
}
