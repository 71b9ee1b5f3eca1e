#pragma once
// The rows of glyphs of the text displays: a glyph sequence is one row, its
// slots each a glyph value with its placement and advance adjustments; a
// sequence list is the rows of a sample text in order, one per line
// (buildFromText). charsetToRows lays a character set out in rows of ten.

#include <QString>
#include <cstdint>
#include <vector>

class QZAQffCharset;
class QZAQffFont;
class ZAQGid;
class ZAQCodeGidList;
class StrSidHolder;

// One slot of a glyph sequence. The glyph value is a glyph number, or
// before mapping a CID or the string identifier of a glyph name.
struct QZAQGlyphSlot {
    uint32_t glyph = 0;
    int16_t xPlacement = 0;
    int16_t yPlacement = 0;
    int16_t xAdvance = 0;
    int16_t yAdvance = 0;
};

class QZAQffGlyphSequence {
public:
    QZAQffGlyphSequence() = default;
    // The glyphs of a line of text (QZAQffTextView::textGlyphs with these
    // arguments), one slot each; a slot of an identifier that is no glyph
    // number holds 0. Unmapped characters and names are reported there.
    QZAQffGlyphSequence(const QString &line, const ZAQCodeGidList &codes,
                        const ZAQCodeGidList &cidCodes, const ZAQGid &defaultGlyph,
                        QZAQffFont *font, int fontIndex, StrSidHolder *nameTable, bool cidMode,
                        int tokenMode);

    int length() const { return static_cast<int>(m_slots.size()); }
    // The number of slots in use becomes n (new slots are zero; a negative n
    // counts as 0); returns the new length.
    int setLength(int n);
    // Sets the glyph of one slot; an index outside the slots changes nothing.
    void setGlyph(int index, uint32_t glyph);
    // The glyph of a slot; 0 outside the slots.
    uint32_t glyph(int index) const;
    const QZAQGlyphSlot *slot(int index) const;

private:
    std::vector<QZAQGlyphSlot> m_slots;
};

class QZAQffGlyphSequenceList {
public:
    int count() const { return static_cast<int>(m_rows.size()); }
    bool isEmpty() const { return m_rows.empty(); }
    const QZAQffGlyphSequence &at(int index) const { return m_rows[static_cast<size_t>(index)]; }
    QZAQffGlyphSequence &operator[](int index) { return m_rows[static_cast<size_t>(index)]; }
    // The last sequence; the list must not be empty.
    QZAQffGlyphSequence &last() { return m_rows.back(); }
    void clear() { m_rows.clear(); }
    // Appends a copy of the sequence.
    void append(const QZAQffGlyphSequence &sequence) { m_rows.push_back(sequence); }

    // The list becomes one sequence per line of text, split at every line
    // feed only (empty lines count, also first and last; a carriage return
    // stays in its line); the other arguments are passed to each sequence.
    QZAQffGlyphSequenceList &buildFromText(const QString &text, const ZAQCodeGidList &codes,
                                           const ZAQCodeGidList &cidCodes,
                                           const ZAQGid &defaultGlyph, QZAQffFont *font,
                                           int fontIndex, StrSidHolder *nameTable, bool cidMode,
                                           int tokenMode);

private:
    std::vector<QZAQffGlyphSequence> m_rows;
};

// The rows become the entries of the set, ten per row (the last row may be
// shorter): cell i mod 10 of row i div 10 holds the glyph of entry i, a
// glyph number as it is, a glyph name as its identifier in the glyph-name
// table (glyphNameTable); an entry without glyph leaves its cell 0.
void charsetToRows(QZAQffGlyphSequenceList &rows, const QZAQffCharset &charset);
