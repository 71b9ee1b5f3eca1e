// The value key: kinds by value type, equality across kinds, and the order
// none < numbers < texts.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "gui/nodetree/qzaqvalidator.h"
#include "gui/nodetree/qzaqvaluekey.h"
#include "nodetree_test_util.h"

// A key is built from a value node and then compared by content, so the tests create nodes of
// several types and look at the kind, number and text their keys take. Kind 0 stands for no value,
// 19 for a number held as a double, and 1 for a text. The kind is compared before the content,
// which keeps a text "1" apart from the number 1 and gives sorting a fixed order across kinds.
TEST(ValueKey, KindsByValueType)
{
    RecordingSink sink;
    TestFile file;
    struct Case {
        QZAQffValue *value;
        int kind;
        double number;
        QString text;
    };
    // A four-character code is a text key whether it is stored as a fixed string or as a type 14
    // integer: 0x68656164 holds the bytes of "head", and both give the text with quotes. A plain
    // text value has none.
    const std::vector<Case> cases = {
        {new QZAQffValue(&file, QStringLiteral("abc"), "text", 0), 1, 0, "abc"},
        {new QZAQffValue(&file, 4, "head", "tag", 0), 1, 0, "'head'"},
        {new QZAQffValue(&file, 14, 0x68656164, false, "code", 0), 1, 0, "'head'"},
        {new QZAQffValue(&file, 5, 200, false, "byte", 0), 19, 200, QString()},
        {new QZAQffValue(&file, 17, -1, false, "ulong", 0), 19, 4294967295.0, QString()},
        {new QZAQffValue(&file, 13, -7, false, "long", 0), 19, -7, QString()},
        {new QZAQffValue(&file, 6, -2, false, "short", 0), 19, -2, QString()},
        {new QZAQffValue(&file, 19, 0.25, "double", 0), 19, 0.25, QString()},
    };
    for (const Case &c : cases) {
        // Names the value in a failure message, since all cases share the same checks.
        SCOPED_TRACE(c.value->name());
        const QZAQValueKey key(c.value);
        EXPECT_EQ(key.kind(), c.kind);
        // Just the member that belongs to the kind is compared; the other one carries no meaning
        // for the case.
        if (c.kind == 19)
            EXPECT_EQ(key.number(), c.number);
        else
            EXPECT_EQ(key.text(), c.text);
    }
    // A null pointer is a valid argument and gives the same empty key as the default constructor.
    const QZAQValueKey none(nullptr);
    EXPECT_EQ(none.kind(), 0);
    EXPECT_EQ(none.number(), 0.0);
    EXPECT_TRUE(sink.got.isEmpty()) << sink.got.join('\n').toStdString();
}

TEST(ValueKey, UnsignedTypesReadTheBitPattern)
{
    TestFile file;
    auto *byte = new QZAQffValue(&file, 5, 255, false, "byte", 0);
    EXPECT_EQ(QZAQValueKey(byte).number(), 255.0);
    // An 8-bit value refuses -1; one that holds those bits (its type
    // changed after it was set) gives the key the whole 32-bit pattern,
    // while the validator shows the low byte.
    auto *allBits = new QZAQffValue(&file, 17, -1, false, "byte", 0);
    // Changing the type on the validator leaves the stored -1 alone. setValueType() on the node
    // would check the range and replace the value.
    allBits->validator()->setType(5);
    EXPECT_EQ(QZAQValueKey(allBits).number(), 4294967295.0);
    EXPECT_EQ(allBits->validator()->intToString(allBits->toInt()), "255");
    // The bit pattern of -1 in an unsigned 32-bit value.
    auto *wide = new QZAQffValue(&file, 17, 0, false, "ulong", 0);
    // For the unsigned 32-bit type setInt() takes -1 as a bit pattern; the 16-bit unsigned type
    // reports it as out of range.
    wide->setInt(-1);
    EXPECT_EQ(wide->toInt(), -1);
    EXPECT_EQ(QZAQValueKey(wide).number(), 4294967295.0);
    // Dates are unsigned as well: -2 reads as 4294967296 - 2 = 4294967294.
    auto *date = new QZAQffValue(&file, 16, -2, false, "date", 0);
    EXPECT_EQ(QZAQValueKey(date).number(), 4294967294.0);
}

TEST(ValueKey, EqualityAndAssignKeepsText)
{
    TestFile file;
    auto *tagA = new QZAQffValue(&file, 4, "abcd", "a", 0);
    auto *tagB = new QZAQffValue(&file, 4, "abcd", "b", 0);
    auto *digit = new QZAQffValue(&file, QStringLiteral("1"), "digit", 0);
    auto *one = new QZAQffValue(&file, 13, 1, false, "one", 0);
    auto *oneReal = new QZAQffValue(&file, 19, 1.0, "oneReal", 0);
    // Two different nodes with the same content give equal keys; neither the node nor its name
    // takes part.
    EXPECT_EQ(QZAQValueKey(tagA), QZAQValueKey(tagB));
    EXPECT_NE(QZAQValueKey(tagA), QZAQValueKey(one));
    EXPECT_NE(QZAQValueKey(digit), QZAQValueKey(one));
    // Integer and floating point values share kind 19 and compare as doubles, so 1 equals 1.0.
    EXPECT_EQ(QZAQValueKey(one), QZAQValueKey(oneReal));
    EXPECT_EQ(QZAQValueKey(), QZAQValueKey(nullptr));

    // A numeric or empty result leaves the text as it was.
    QZAQValueKey key(tagA);
    key.assign(one);
    EXPECT_EQ(key.kind(), 19);
    EXPECT_EQ(key.text(), QStringLiteral("'abcd'"));
    key.assign(nullptr);
    EXPECT_EQ(key.kind(), 0);
    EXPECT_EQ(key.number(), 0.0);
    EXPECT_EQ(key.text(), QStringLiteral("'abcd'"));
    // The text left over from the tag does not count once the kind is 0, otherwise this key would
    // differ from a new one.
    EXPECT_EQ(key, QZAQValueKey());
}

TEST(ValueKey, OrderNoneNumbersTexts)
{
    TestFile file;
    auto *b = new QZAQffValue(&file, QStringLiteral("b"), "b", 0);
    auto *a = new QZAQffValue(&file, QStringLiteral("a"), "a", 0);
    auto *three = new QZAQffValue(&file, 13, 3, false, "three", 0);
    auto *one = new QZAQffValue(&file, 13, 1, false, "one", 0);
    std::vector<QZAQValueKey> keys = {QZAQValueKey(), QZAQValueKey(b), QZAQValueKey(three),
                                      QZAQValueKey(a), QZAQValueKey(one)};
    // Sorting five mixed keys uses operator< across kinds: the empty key, then 1 and 3 by number,
    // then "a" and "b" by text.
    std::sort(keys.begin(), keys.end());
    ASSERT_EQ(keys.size(), 5u);
    EXPECT_EQ(keys[0].kind(), 0);
    EXPECT_EQ(keys[1].number(), 1.0);
    EXPECT_EQ(keys[2].number(), 3.0);
    EXPECT_EQ(keys[3].text(), QStringLiteral("a"));
    EXPECT_EQ(keys[4].text(), QStringLiteral("b"));
    // std::sort needs a strict order, so a key must not be less than an equal one, and two empty
    // keys count as equal.
    EXPECT_FALSE(QZAQValueKey() < QZAQValueKey());
    EXPECT_FALSE(QZAQValueKey(a) < QZAQValueKey(a));
}
