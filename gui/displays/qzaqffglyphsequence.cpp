// The core headers come before Qt's: Qt defines "slots" as a macro.
#include "fontstore/fontstore.h"

#include "gui/displays/qzaqffglyphsequence.h"

#include <algorithm>

#include <QStringList>

#include "gui/editors/qzaqfftextview.h"
#include "gui/fontfiles/qzaqffcharset.h"
#include "gui/nodetree/strsidholder.h"

QZAQffGlyphSequence::QZAQffGlyphSequence(const QString &line, const ZAQCodeGidList &codes,
                                         const ZAQCodeGidList &cidCodes,
                                         const ZAQGid &defaultGlyph, QZAQffFont *font,
                                         int fontIndex, StrSidHolder *nameTable, bool cidMode,
                                         int tokenMode)
{
    const std::vector<ZAQGid> ids = QZAQffTextView::textGlyphs(
        line, codes, cidCodes, defaultGlyph, font, fontIndex, nameTable, cidMode, tokenMode);
    // The length has to be set first, because setGlyph ignores an index outside the slots.
    // Identifiers that are not numbers are passed over below and keep the 0 of a new slot.
    setLength(static_cast<int>(ids.size()));
    for (size_t i = 0; i < ids.size(); ++i)
        if (ids[i].kind() == UCLNumType)
            setGlyph(static_cast<int>(i), static_cast<uint32_t>(ids[i].number()));
}

QZAQffGlyphSequenceList &QZAQffGlyphSequenceList::buildFromText(
    const QString &text, const ZAQCodeGidList &codes, const ZAQCodeGidList &cidCodes,
    const ZAQGid &defaultGlyph, QZAQffFont *font, int fontIndex, StrSidHolder *nameTable,
    bool cidMode, int tokenMode)
{
    clear();
    // Keeping empty parts keeps row numbers equal to line numbers: "a\n\nb\n" gives four rows, the
    // second and fourth from empty lines, and an empty text gives one row.
    const QStringList lines = text.split(QLatin1Char('\n'), Qt::KeepEmptyParts);
    for (const QString &line : lines)
        append(QZAQffGlyphSequence(line, codes, cidCodes, defaultGlyph, font, fontIndex,
                                   nameTable, cidMode, tokenMode));
    return *this;
}

int QZAQffGlyphSequence::setLength(int n)
{
    // A negative n is clamped before the cast, which would otherwise turn it into a huge size.
    m_slots.resize(static_cast<size_t>(std::max(n, 0)));
    return length();
}

void QZAQffGlyphSequence::setGlyph(int index, uint32_t glyph)
{
    if (index >= 0 && index < length())
        m_slots[static_cast<size_t>(index)].glyph = glyph;
}

uint32_t QZAQffGlyphSequence::glyph(int index) const
{
    const QZAQGlyphSlot *s = slot(index);
    return s ? s->glyph : 0;
}

// Unlike glyph(), this tells a missing slot (null) from one holding 0. The pointer may dangle once
// setLength changes the row.
const QZAQGlyphSlot *QZAQffGlyphSequence::slot(int index) const
{
    return index >= 0 && index < length() ? &m_slots[static_cast<size_t>(index)] : nullptr;
}

void charsetToRows(QZAQffGlyphSequenceList &rows, const QZAQffCharset &charset)
{
    rows.clear();
    const int n = charset.count();
    for (int i = 0; i < n; ++i) {
        // With 23 entries, rows start at i = 0, 10 and 20 with lengths 10, 10 and 3; entry 17
        // lands in row 1, cell 7.
        if (i % 10 == 0) {
            rows.append(QZAQffGlyphSequence());
            rows.last().setLength(std::min(10, n - i));
        }
        ZAQGid glyph;
        // The row already exists here, so a failed entry leaves a 0 cell and later entries keep
        // their places.
        if (!charset.entry(i, nullptr, &glyph, nullptr, nullptr, nullptr))
            continue;
        if (glyph.kind() == UCLNamType)
            rows.last().setGlyph(i % 10, glyphNameTable().add(glyph.name()));
        else if (glyph.kind() == UCLNumType)
            rows.last().setGlyph(i % 10, static_cast<uint32_t>(glyph.number()));
    }
}
