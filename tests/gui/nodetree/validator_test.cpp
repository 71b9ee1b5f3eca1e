// The value validator: texts of every type, readings, ranges and the
// class-wide display mode.

#include <gtest/gtest.h>

#include <QDateTime>
#include <QLocale>
#include <cmath>
#include <limits>

#include "gui/nodetree/qzaqutil.h"
#include "gui/nodetree/qzaqvalidator.h"
#include "nodetree_test_util.h"

namespace {

// Restores the class-wide settings after a test.
struct DisplayGuard {
    // The settings are static and would otherwise carry over into later tests. A destructor
    // restores them even when a test returns early.
    ~DisplayGuard()
    {
        QZAQValidator::numberDisplay = 0;
        QZAQValidator::allChanged = false;
    }
};

int read(int type, const QString &text, bool *ok, int mode = 1, int length = 0)
{
    return QZAQValidator(nullptr, type, mode, length).toInt(text, ok);
}

// The text is taken by value because validate() needs a modifiable string.
QValidator::State check(int type, QString text, int mode = 1, int length = 0)
{
    int pos = 0;
    return QZAQValidator(nullptr, type, mode, length).validate(text, pos);
}

}  // namespace

TEST(Validator, ReadingsByType)
{
    // Readings wrap to the signed width of the type: "200" in one byte is 200 - 256 = -56. Types 9
    // and 15 are fixed-point, with 1.0 stored as 16384 and 65536. Halves round upwards, so 2.5
    // gives 3 and -2.5 gives -2. Quoted text is packed by character and padded with spaces ('A'
    // becomes 0x4120). Unquoted text is tried as hexadecimal first, so "beef" is 48879 while
    // "head" is read as characters.
    const struct {
        int type;
        const char *text;
        bool ok;
        int value;
    } cases[] = {
        {3, "255", true, -1},          {3, "0xff", true, -1},       {3, "-129", true, -129},
        {5, "-1", false, 0},           {5, "+7", true, 7},          {9, "1", true, 16384},
        {9, "0.5", true, 8192},        {9, "0x4000", true, 16384},  {15, "1.5", true, 98304},
        {15, "1", true, 65536},        {14, "'head'", true, 0x68656164},
        {14, "head", true, 0x68656164}, {14, "beef", true, 48879},  {4, "'A'", true, 65},
        {4, "A", true, 10},            {4, "200", true, -56},       {7, "'AB'", true, 0x4142},
        {7, "'A'", true, 0x4120},      {6, "40000", true, -25536},  {10, "65536", true, 65536},
        {10, "abc", true, 2748},       {10, "2.5", true, 3},        {13, "-2.5", true, -2},
        {17, "4294967295", true, -1},  {17, "0xffffffff", true, -1}, {13, "3;65", true, 0x30041},
        {13, "70000;1", true, 0},      {13, "1.5e40", false, 0},      {13, "", false, 0},
        {13, "nan", false, 0},         {1, "5", false, 0},          {2, "5", false, 0},
        {18, "5", false, 0},           {12, "zz", false, 0},
    };
    for (const auto &c : cases) {
        // Starts as the opposite of the expected flag, so a call that never writes it fails the
        // check.
        bool ok = !c.ok;
        EXPECT_EQ(read(c.type, c.text, &ok), c.value) << c.type << " " << c.text;
        EXPECT_EQ(ok, c.ok) << c.type << " " << c.text;
    }
    bool ok = false;
    EXPECT_EQ(QZAQValidator(nullptr, 19, 1, 0).toDouble("2.5e3", &ok), 2500.0);
    EXPECT_TRUE(ok);
    // Real readings are for the real types; an integer type answers 0 and clears the flag.
    EXPECT_EQ(QZAQValidator(nullptr, 13, 1, 0).toDouble("2.5", &ok), 0.0);
    EXPECT_FALSE(ok);
}

TEST(Validator, TextsByType)
{
    // Only the low bytes of the type's width count: 0xff shows as -1 in type 3, and -1 as 16777215
    // in the three-byte type 12. Character types fall back to a decimal number if any byte is
    // unprintable, as with 0x0142, shown as 322. Mode 2 pads hexadecimal digits to the type's
    // width, and mode 4 splits 0x00030041 into 3;65. The modes 0x08, 0x10 and 0x20 show 0, -1 and
    // 2147483647 as "none".
    const struct {
        int type;
        int mode;
        int length;
        int value;
        const char *text;
    } cases[] = {
        {3, 1, 0, 0xff, "-1"},         {5, 1, 0, -1, "255"},            {4, 1, 0, 65, "'A'"},
        {4, 1, 0, 10, "10"},           {6, 1, 0, 0xffff, "-1"},         {10, 1, 0, -1, "65535"},
        {7, 1, 0, 0x4142, "'AB'"},     {7, 1, 0, 0x0142, "322"},        {9, 1, 0, 16384, "1.0000"},
        {9, 1, 0, 0xC000, "-1.0000"},  {12, 1, 0, -1, "16777215"},      {13, 1, 0, -5, "-5"},
        {14, 1, 0, 0x68656164, "'head'"}, {14, 1, 0, 0x68650164, "1751449956"},
        {14, 2, 0, 0x68656164, "0x68656164"}, {15, 1, 0, 65536, "1.000"}, {17, 1, 0, -1, "4294967295"},
        {3, 2, 0, -1, "0xff"},         {6, 2, 0, 1, "0x0001"},          {12, 2, 0, 5, "0x000005"},
        {13, 2, 0, -1, "0xffffffff"},  {13, 4, 0, 0x00030041, "3;65"},  {17, 0x10, 0, -1, "none"},
        {17, 0x08, 0, 0, "none"},      {13, 0x20, 0, 2147483647, "none"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(QZAQValidator(nullptr, c.type, c.mode, c.length).intToString(c.value), c.text)
            << c.type << " " << c.value;
}

TEST(Validator, RealTexts)
{
    // The length steers the format of real numbers: 999 rounds to a whole number, 106 gives six
    // significant digits and 2 gives two decimals. With 0, type 18 shows six significant digits
    // and type 19 ten.
    EXPECT_EQ(QZAQValidator(nullptr, 19, 1, 999).doubleToString(1234.56), "1235");
    EXPECT_EQ(QZAQValidator(nullptr, 19, 1, 106).doubleToString(1234567.0), "1.23457e+06");
    EXPECT_EQ(QZAQValidator(nullptr, 19, 1, 0).doubleToString(0.1), "0.1");
    // Rounding leaves zero, and the minus sign is dropped with it.
    EXPECT_EQ(QZAQValidator(nullptr, 19, 1, 2).doubleToString(-0.001), "0.00");
    EXPECT_EQ(QZAQValidator(nullptr, 18, 1, 0).doubleToString(1.0 / 3), "0.333333");
    EXPECT_EQ(QZAQValidator(nullptr, 19, 1, 0).doubleToString(1.0 / 3), "0.3333333333");
    EXPECT_EQ(QZAQValidator(nullptr, 13, 1, 0).doubleToString(2.4), "2");
}

TEST(Validator, SpecialValueAndPairs)
{
    QZAQValidator v(nullptr, 17, 0x10, 0);
    // Any part of the word "none" counts as the special value, including "on" and the empty text,
    // so a half-typed word is already acceptable.
    for (const char *text : {"none", "no", "on", ""}) {
        bool ok = false;
        EXPECT_EQ(v.toInt(text, &ok), -1) << text;
        EXPECT_TRUE(ok) << text;
        EXPECT_EQ(check(17, text, 0x10), QValidator::Acceptable) << text;
    }
    EXPECT_TRUE(v.acceptsValue(-1));
    bool ok = false;
    EXPECT_EQ(read(17, "none", &ok, 1), 0);
    EXPECT_FALSE(ok);
    // When both flags are set, the word reads as 0, the value of 0x08, and not as -1.
    EXPECT_EQ(QZAQValidator(nullptr, 13, 0x08 | 0x10, 0).toInt("none", &ok), 0);
}

TEST(Validator, ValidateStates)
{
    EXPECT_EQ(check(3, "255"), QValidator::Acceptable);
    // A number out of range stays Intermediate, since further editing can still repair it. Invalid
    // is kept for text that cannot grow into a value, such as a minus sign in the unsigned type 5.
    EXPECT_EQ(check(3, "-129"), QValidator::Intermediate);
    EXPECT_EQ(check(5, "-1"), QValidator::Invalid);
    EXPECT_EQ(check(5, "+"), QValidator::Intermediate);
    EXPECT_EQ(check(13, "0x"), QValidator::Intermediate);
    EXPECT_EQ(check(19, "1e"), QValidator::Intermediate);
    EXPECT_EQ(check(19, "x"), QValidator::Invalid);
    // 1e39 exceeds the largest single-precision number, about 3.4e38, which limits type 18 but not
    // type 19.
    EXPECT_EQ(check(18, "1e39"), QValidator::Intermediate);
    EXPECT_EQ(check(2, "'abcde'", 1, 4), QValidator::Intermediate);
    EXPECT_EQ(check(2, "'abcd'", 1, 4), QValidator::Acceptable);
    EXPECT_EQ(check(16, "2020-Jan-01 00:00:00"), QValidator::Acceptable);
    EXPECT_EQ(check(16, "2020-Jan-01"), QValidator::Intermediate);
    EXPECT_EQ(check(1, "anything"), QValidator::Acceptable);
}

TEST(Validator, RangesAndLengths)
{
    int lo = 0, hi = 0;
    QZAQValidator(nullptr, 16, 1, 0).valueRange(&lo, &hi);
    // Both limits lie above the signed 32-bit maximum and arrive as negative ints, so they are
    // compared as unsigned. The lower one is the start of 1970 counted in seconds from 1904.
    EXPECT_EQ(static_cast<uint32_t>(lo), 2082844800u);
    EXPECT_EQ(static_cast<uint32_t>(hi), 4294967294u);
    // In the four-byte unsigned type 17, -1 has the bits of 4294967295 and is accepted. The
    // two-byte type 10 has no such reading and rejects it.
    EXPECT_TRUE(QZAQValidator(nullptr, 17, 1, 0).acceptsValue(-1));
    EXPECT_FALSE(QZAQValidator(nullptr, 10, 1, 0).acceptsValue(65536));
    EXPECT_FALSE(QZAQValidator(nullptr, 10, 1, 0).acceptsValue(-1));
    EXPECT_TRUE(QZAQValidator(nullptr, 6, 1, 0).acceptsValue(-32768));
    EXPECT_FALSE(QZAQValidator(nullptr, 16, 1, 0).acceptsValue(5));
    EXPECT_FALSE(QZAQValidator(nullptr, 18, 1, 0).acceptsReal(1e39));
    EXPECT_TRUE(QZAQValidator(nullptr, 19, 1, 0).acceptsReal(1e39));
    EXPECT_FALSE(QZAQValidator(nullptr, 19, 1, 0).acceptsReal(std::numeric_limits<double>::infinity()));
    EXPECT_FALSE(QZAQValidator(nullptr, 19, 1, 0).acceptsReal(std::nan("")));
    EXPECT_FALSE(QZAQValidator(nullptr, 13, 1, 0).acceptsReal(1.0));
    EXPECT_EQ(QZAQValidator(nullptr, 14, 1, 0).length(), 4);
    // The two-character type always works with length 2, whatever length was passed in.
    EXPECT_EQ(QZAQValidator(nullptr, 7, 1, 9).effectiveLength(), 2);
    EXPECT_TRUE(QZAQValidator(nullptr, 14, 1, 0).acceptsChars("abcd"));
    EXPECT_FALSE(QZAQValidator(nullptr, 14, 1, 0).acceptsChars("abcde"));
    // Character texts are fitted to the length: a short one is padded with spaces, a long one is
    // cut.
    EXPECT_EQ(QZAQValidator(nullptr, 2, 1, 4).charsToString("ab"), "'ab  '");
    EXPECT_EQ(QZAQValidator(nullptr, 2, 1, 2).charsToString("abc"), "'ab'");
    // Only the outer pair of quotes is removed; the one inside belongs to the text.
    EXPECT_EQ(QZAQValidator::toBytes("'x'y'"), QByteArray("x'y"));
}

TEST(Validator, SettingsMarkChanged)
{
    QZAQValidator v(nullptr, 13, 1, 0);
    EXPECT_FALSE(v.isChanged());
    // Setting a value that is already in place must not mark the validator as changed.
    v.setType(13);
    v.setMode(1);
    v.setLength(0);
    EXPECT_FALSE(v.isChanged());
    v.setMode(2);
    EXPECT_TRUE(v.isChanged());
    v.setChanged(false);
    DisplayGuard guard;
    // The class-wide flag makes a validator report a change even though its own mark has just been
    // cleared.
    QZAQValidator::allChanged = true;
    EXPECT_TRUE(v.isChanged());
}

TEST(Validator, GlobalDisplayMode)
{
    DisplayGuard guard;
    QZAQValidator hex(nullptr, 10, 2, 0), dec(nullptr, 10, 1, 0), pair(nullptr, 13, 4, 0);
    // A display of 1 forces decimal and 2 forces hexadecimal over the validator's own mode, and 0
    // gives that mode back. Forced decimal also joins a pair into one number: 3 * 65536 + 65 =
    // 196673.
    QZAQValidator::numberDisplay = 1;
    EXPECT_EQ(hex.intToString(255), "255");
    EXPECT_EQ(pair.intToString(0x00030041), "196673");
    QZAQValidator::numberDisplay = 2;
    EXPECT_EQ(dec.intToString(255), "0x00ff");
    EXPECT_EQ(pair.intToString(0x00030041), "0x00030041");
    // In hexadecimal display an empty code text is a number: 0.
    EXPECT_EQ(QZAQValidator(nullptr, 14, 1, 0).charsToString("head"), "0x68656164");
    QZAQValidator::numberDisplay = 0;
    EXPECT_EQ(hex.intToString(255), "0x00ff");
    EXPECT_EQ(pair.intToString(0x00030041), "3;65");
}

TEST(Validator, DatesInLocalTime)
{
    const QZAQValidator v(nullptr, 16, 1, 0);
    // Builds the expected text in the local time zone, so the test holds wherever it runs. The C
    // locale fixes the English month names.
    auto local = [](qint64 unix) {
        return QLocale::c().toString(QDateTime::fromSecsSinceEpoch(unix, Qt::LocalTime),
                                     "yyyy-MMM-dd hh:mm:ss");
    };
    EXPECT_EQ(v.intToString(static_cast<int>(2082844800u)), local(0));
    EXPECT_EQ(v.intToString(5), local(0));  // all times before 1970 show as 1970
    // 3786825600 - 2082844800 = 1703980800, the same moment counted from 1970.
    EXPECT_EQ(v.intToString(static_cast<int>(3786825600u)), local(1703980800));

    const QDateTime when = QLocale::c().toDateTime("2020-Jan-01 00:00:00", "yyyy-MMM-dd hh:mm:ss");
    bool ok = false;
    // Dates of 2020 exceed the signed 32-bit range when counted from 1904, so both sides are
    // compared as unsigned.
    EXPECT_EQ(static_cast<uint32_t>(v.toInt("2020-Jan-01 00:00:00", &ok)),
              static_cast<uint32_t>(when.toSecsSinceEpoch() + 2082844800));
    EXPECT_TRUE(ok);
    // A plain number is the seconds themselves.
    EXPECT_EQ(v.toInt("123", &ok), 123);
    EXPECT_TRUE(ok);
    // Before 1970 the date reads (and is out of the type's range); before
    // 1904 or after 2040 it does not fit.
    const QDateTime old = QLocale::c().toDateTime("1950-Jun-01 12:00:00", "yyyy-MMM-dd hh:mm:ss");
    EXPECT_EQ(static_cast<uint32_t>(v.toInt("1950-Jun-01 12:00:00", &ok)),
              static_cast<uint32_t>(old.toSecsSinceEpoch() + 2082844800));
    EXPECT_TRUE(ok);
    EXPECT_FALSE(v.acceptsValue(v.toInt("1950-Jun-01 12:00:00", &ok)));
    for (const char *text : {"1900-Jan-01 00:00:00", "2041-Jan-01 00:00:00", "2106-Feb-07 06:28:21",
                             "2020-Foo-01 00:00:00", "garbage"}) {
        // The flag is still true from the reading above when the loop starts, so the first bad
        // date has to clear it actively.
        v.toInt(text, &ok);
        EXPECT_FALSE(ok) << text;
    }
}

TEST(TypeSizes, OfTheIntegerTypes)
{
    // Indexed by type number. Types without an integer size (0 to 2, 18 and 19) answer -1, and
    // type 12 is the only one of three bytes.
    const int sizes[] = {-1, -1, -1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 3, 4, 4, 4, 4, 4, -1, -1};
    for (int type = 0; type < 20; ++type)
        EXPECT_EQ(QZAQ::validatorTypeSize(type), sizes[type]) << type;
}

TEST(TimeOrigins, UnixAndMacTimes)
{
    // From 1904 to 1970 there are 66 years with 17 leap days: 24107 days of 86400 seconds.
    EXPECT_EQ(QZAQ::unixToMacTime(0), 2082844800u);
    // 2212122495 + 2082844800 is exactly 4294967295, the last time that fits. One second more is
    // held at that limit instead of wrapping to 0.
    EXPECT_EQ(QZAQ::unixToMacTime(2212122495LL), 4294967295u);
    EXPECT_EQ(QZAQ::unixToMacTime(2212122496LL), 4294967295u);
    // Times before 1970 are held at 0, since the unsigned result cannot go below it.
    EXPECT_EQ(QZAQ::macToUnixTime(2082844799u), 0u);
    EXPECT_EQ(QZAQ::macToUnixTime(2082844800u), 0u);
    EXPECT_EQ(QZAQ::macToUnixTime(2082844801u), 1u);
}
