// The core headers come before Qt's: Qt defines "slots" as a macro.
#include "fontstore/fontstore.h"

#include "gui/glyph/character/qzaqffglyphsequence.h"

#include <algorithm>

#include "gui/fontfiles/qzaqffcharset.h"
#include "gui/nodetree/strsidholder.h"

// Holds a run of glyph slots with checked access, and lays a charset out as rows of ten such
// slots. Reading outside the run gives 0 or a null pointer, and writing there does nothing.
int QZAQffGlyphSequence::setLength(int n)
{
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

const QZAQGlyphSlot *QZAQffGlyphSequence::slot(int index) const
{
    // The pointer is valid only until setLength resizes the slots.
    return index >= 0 && index < length() ? &m_slots[static_cast<size_t>(index)] : nullptr;
}

void charsetToRows(QZAQffGlyphSequenceList &rows, const QZAQffCharset &charset)
{
    rows.clear();
    const int n = charset.count();
    for (int i = 0; i < n; ++i) {
        // A charset of 23 entries gives rows of 10, 10 and 3 slots.
        if (i % 10 == 0) {
            rows.append(QZAQffGlyphSequence());
            rows.last().setLength(std::min(10, n - i));
        }
        ZAQGid glyph;
        // An entry that cannot be read keeps its slot, so later glyphs stay in their columns.
        if (!charset.entry(i, nullptr, &glyph, nullptr, nullptr, nullptr))
            continue;
        // Named glyphs are stored as the id that the name table returns.
        if (glyph.kind() == UCLNamType)
            rows.last().setGlyph(i % 10, glyphNameTable().add(glyph.name()));
        else if (glyph.kind() == UCLNumType)
            rows.last().setGlyph(i % 10, static_cast<uint32_t>(glyph.number()));
    }
}
