/*
 * Builds the texts under which fonts, named instances and code keys are listed, and picks a
 * substitute glyph. fontInstanceLabel extends the text of fontFileLabel. codeKeyComboText and
 * codeKeyIndexOfText are opposites: one swaps the table's file name for the pattern, the other
 * swaps it back before it searches, so both have to go through tableFileName and kAnyTable.
 */
#include "gui/fontfiles/qzaqfontlabels.h"

#include <algorithm>

#include "gui/fontfiles/qzaqfffile.h"
#include "gui/fontfiles/qzaqfffont.h"
#include "gui/fontfiles/qzaqfffontinfo.h"

namespace {

const QLatin1String kAnyTable("*.cha");

// The part of the code table's name after the last folder separator; empty
// without table.
QString tableFileName(QZAQffFont *font)
{
    const char *name = font ? font->codeTableName() : nullptr;
    if (!name || !*name)
        return QString();
    const QString path = QString::fromLocal8Bit(name);
    // lastIndexOf gives -1 for a missing separator, so a bare name is cut at 0 and stays whole;
    // "a/b\c.cha" is cut after index 3 and gives "c.cha".
    const int cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}

} // namespace

QString fontFileLabel(QZAQffNode *node, int fontIndex, bool fullPath)
{
    QZAQffFont *font = QZAQffFont::fontOf(node);
    auto *file = qobject_cast<QZAQffFile *>(node);
    if (!font || !file)
        return QString();
    QString label = fullPath ? file->filePath() : file->fileName();
    // A negative count leaves the suffix out; a count of 0 still gets it.
    if (font->fontCount() >= 0)
        label += QStringLiteral("#%1").arg(fontIndex);
    return label;
}

QString fontInstanceLabel(QZAQffNode *node, int fontIndex, int instance, bool fullPath,
                          bool multiLine)
{
    QString label = fontFileLabel(node, fontIndex, fullPath);
    QZAQffFont *font = QZAQffFont::fontOf(node);
    if (instance != -1 && font)
        label += (multiLine ? QLatin1Char('\n') : QLatin1Char(' ')) +
                 font->instanceName(fontIndex, instance);
    return label;
}

QString codeKeyComboText(QZAQffFont *font, int fontIndex, int keyIndex)
{
    if (!font)
        return QString();
    QString label = font->codeKeyLabel(fontIndex, keyIndex);
    const QString table = tableFileName(font);
    // An empty search text would match at every position and scatter the pattern through the
    // label.
    if (!table.isEmpty())
        label.replace(table, kAnyTable, Qt::CaseSensitive);
    return label;
}

int codeKeyIndexOfText(QZAQffFont *font, int fontIndex, const QString &text)
{
    if (!font)
        return -1;
    const int count = font->codeKeyCount(fontIndex);
    if (count <= 0)
        return -1;
    QString wanted = text;
    const QString table = tableFileName(font);
    if (!table.isEmpty())
        wanted.replace(kAnyTable, table, Qt::CaseSensitive);
    for (int k = 0; k < count; ++k)
        if (font->codeKeyLabel(fontIndex, k) == wanted)
            return k;
    return -1;
}

ZAQGid replacementGlyph(const QZAQffFontInfo &font, const ZAQCodeGidList &codes)
{
    ZAQGid id = font.notdefGlyph();
    if (id.isValid())
        return id;
    // Reached only when the notdef glyph is invalid; a miss in codes leaves id invalid and falls
    // through to index 0.
    UclCode question;
    question.setNumber(63);
    const int at = codes.findCode(question);
    if (at >= 0)
        id = codes.glyphAt(at);
    if (id.isValid())
        return id;
    return font.glyphId(0);
}
