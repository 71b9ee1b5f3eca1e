// Small services of the import engine and the texts of glyph identifiers
// and codes.

// The core headers come before Qt's: Qt defines "slots" as a macro.
#include "fontstore/fontstore.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "gui/nodetree/qzaqcodetexts.h"
#include "gui/nodetree/qzaqfileservice.h"
#include "gui/nodetree/qzaqmessagesink.h"
#include "gui/nodetree/qzaqvalidator.h"

namespace {

// Receives the messages for as long as it lives, from install in the constructor to uninstall in
// the destructor. A "|" after a text records that the call ended the line.
class Collector : public QZAQMessageSink {
public:
    Collector() { install(this); }
    ~Collector() override { uninstall(this); }
    void dispatchMessage(const QString &text, bool endLine) override
    {
        lines << text + (endLine ? "|" : "");
    }
    void setMessageLevel(int) override {}
    QStringList lines;
};

// The suffix is compared without regard to case, and it must be the last one of the file name
// itself: a dot in a directory, as in "/a.woff/b", gives the default 3.
TEST(FileService, WebFontFormat)
{
    const struct {
        const char *path;
        int code;
    } cases[] = {
        {"/a/b.woff", 22}, {"/a/B.WOFF", 22}, {"x.woff2", 23}, {"x.Woff2", 23},
        {"/a/b.woff.bak", 3}, {"b.otf", 3}, {"/a/noext", 3}, {"", 3}, {"/a.woff/b", 3},
    };
    for (const auto &c : cases)
        EXPECT_EQ(webFontFormat(c.path), c.code) << c.path;
}

TEST(FileService, ReadWholeFile)
{
    QTemporaryDir dir;
    const QString empty = dir.filePath("empty.bin");
    QFile(empty).open(QIODevice::WriteOnly);
    // The old content shows that reading an empty file still replaces the buffer. An empty return
    // text means success.
    QByteArray data("old");
    EXPECT_TRUE(readWholeFile(empty, data).isEmpty());
    EXPECT_TRUE(data.isEmpty());

    const QString full = dir.filePath("full.bin");
    {
        QFile f(full);
        f.open(QIODevice::WriteOnly);
        // The explicit length keeps the bytes after the embedded zero, and "\r\n" would show any
        // line end translation.
        f.write(QByteArray("a\0b\r\n", 5));
    }
    EXPECT_TRUE(readWholeFile(full, data).isEmpty());
    EXPECT_EQ(data, QByteArray("a\0b\r\n", 5));

    // The "/./" checks that the message repeats the path as it was given, not a tidied form.
    const QString missing = dir.path() + "/./missing.woff";
    data = "kept";
    EXPECT_EQ(readWholeFile(missing, data),
              QString("failed to open file \"%1\" for reading").arg(missing));
    EXPECT_EQ(data, QByteArray("kept"));
}

TEST(FileService, CountedMessages)
{
    Collector sink;
    // The counter is global and outlives a test, so it starts from zero here. Unfinished lines
    // count too, which makes four.
    importMessageCount = 0;
    countedMessageLine("first\n", true);
    countedMessageLine("part", false);
    countedLineCallback(0, "second");
    countedLineCallback(1, "third");
    EXPECT_EQ(importMessageCount, 4u);
    EXPECT_EQ(sink.lines, (QStringList{"first|", "part", "second|", "third|"}));
}

TEST(FileService, MessageLineOf80Characters)
{
    Collector sink;
    // The length is tested after appending: 70 + 10 = 80 stays in the buffer, and one more
    // character sends all 81 as a single line and empties it.
    QString line(70, 'a');
    EXPECT_FALSE(appendMessageLine(line, QString(10, 'b')));
    EXPECT_EQ(line.size(), 80);
    EXPECT_TRUE(sink.lines.isEmpty());
    EXPECT_TRUE(appendMessageLine(line, "c"));
    EXPECT_TRUE(line.isEmpty());
    EXPECT_EQ(sink.lines, QStringList{QString(70, 'a') + QString(10, 'b') + "c|"});
}

TEST(CodeTexts, GlyphIdentifiers)
{
    ZAQGid number, name, none, odd;
    uclGlyphValueSetNumber(number.value(), 65);
    uclGlyphValueSetName(name.value(), "A");
    odd.value()->type = 7;  // no kind of the API: written directly
    EXPECT_EQ(glyphIdText(number), "65");
    EXPECT_EQ(glyphIdText(name), "\"A\"");
    EXPECT_EQ(glyphIdText(none), ".nogid.");
    EXPECT_EQ(glyphIdText(odd), "<invalid type 7>");
}

TEST(CodeTexts, CodesThroughValidators)
{
    QZAQValidator text(nullptr, 1), u32(nullptr, 17), hex(nullptr, 17, 2), s16(nullptr, 6),
        u8(nullptr, 5);
    UclCode number, name, none;
    // With all bits set, each width shows its own reading: the low 16 bits as a signed number are
    // -1, the low 8 bits are 255.
    number.setNumber(0xFFFFFFFFu);
    name.setName("Aacute");
    const struct {
        const UclCode *code;
        const QZAQValidator *validator;
        QString text;
    } cases[] = {
        {&number, &u32, "4294967295"}, {&number, &s16, "-1"},
        // An 8-bit type shows the low byte of the code.
        {&number, &u8, "255"},
        {&number, &hex, "0xffffffff"}, {&number, &text, "fb"},
        {&name, &text, "Aacute"},      {&name, &u32, "fb"},
        {&none, &u32, "fb"},           {&number, nullptr, "fb"},
    };
    // The fallback "fb" comes back when there is no validator, when the code is unset, or when a
    // number meets a name validator or the reverse.
    for (const auto &c : cases)
        EXPECT_EQ(codeText(*c.code, c.validator, "fb"), c.text) << c.text.toStdString();
}

} // namespace
