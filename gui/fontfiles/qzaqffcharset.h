#pragma once
// The ordered, filtered and markable list of the entries of one font that
// font overviews, character selectors, proof tools and printers show. An
// entry is a glyph in the font's own order (no code key) or a row of the
// code list of one code key of the font. The set keeps a current entry, the
// marked entries (mouse clicks with Ctrl and Shift), a filter of code
// numbers, a filter of variation selectors and, for glyph names, wildcard
// name patterns.
//
// An unfiltered index is a position in the code list (with a key) or a
// glyph index (without); a filtered index is a position among the visible
// entries. Without an index vector both are the same. The marked set holds
// unfiltered indexes; the current index is a filtered one.

#include <QMap>
#include <QRegExp>
#include <QString>
#include <QUrl>
#include <QVector>
#include <map>
#include <memory>
#include <vector>

#include "gui/fontfiles/qzaqfffontinfo.h"
#include "gui/nodetree/zaqselection.h"

class QZAQffCharset : public QZAQffFontInfo {
public:
    QZAQffCharset();
    QZAQffCharset(const QZAQffCharset &other);
    QZAQffCharset &operator=(const QZAQffCharset &other);
    virtual ~QZAQffCharset();

    // ---- Changing the set (each rebuilds) ----
    // Selects a code key (-1: the glyphs in font order); empties the code
    // filter and the filter text. A key that cannot be loaded gives -1.
    void setCodeKeyIndex(int key);
    void setCodeList(const ZAQCodeGidList &list);
    void setFilter(const zaqselection<unsigned int> &codes);
    void setFilterText(const QString &text);
    void setVariationFilter(const zaqselection<unsigned int> &selectors);
    void setFilters(const zaqselection<unsigned int> &codes,
                    const zaqselection<unsigned int> &selectors);
    void setMarkMode(int mode) { m_markMode = mode; }
    bool setMarked(const zaqselection<unsigned int> &marks);
    // A click on an entry with the exact keyboard modifiers (none, Ctrl or
    // Shift as Qt gives them); returns whether the marks changed.
    bool markIndex(int unfilteredIndex, int keyboardModifiers);
    int setCurrentIndex(int index);
    int setCurrentGlyphId(const ZAQGid &id);

    // ---- Reading the set ----
    int count() const;
    bool entry(int index, UclCode *code, ZAQGid *glyph, bool *usesCodeList, bool *marked,
               int *unfiltered) const;
    bool currentEntry(UclCode *code, ZAQGid *glyph, bool *usesCodeList, bool *marked,
                      int *unfiltered) const;
    ZAQGid currentGlyphId() const;
    int currentIndex() const { return m_currentIndex; }
    int codeKeyIndex() const { return m_codeKeyIndex; }
    int markMode() const { return m_markMode; }
    const ZAQCodeGidList &codeList() const { return *m_codeList; }
    const zaqselection<unsigned int> &filter() const { return m_codeFilter; }
    const zaqselection<unsigned int> &variationFilter() const { return m_variationFilter; }
    const zaqselection<unsigned int> &markedSet() const { return m_marked; }
    const QString &filterText() const { return m_filterText; }
    bool hasCodeList() const;
    bool hasNameCodes() const;
    int codeType() const;
    int codeSize() const;
    int variationSelectorSize() const;
    bool codesInHex() const;
    QString codeKeyLabel() const;
    int codeValidatorType() const;
    int codeValidatorMode() const;
    int indexOfGlyphId(const ZAQGid &glyph, int from) const;
    int indexOfCode(const UclCode &code, int from) const;
    int unfilteredIndex(int index) const;
    // The index a step would reach; nothing changes.
    int stepIndex(bool backward, bool wrap) const;
    int markedCount() const;
    ZAQGidList markedGlyphIds() const;
    std::map<ZAQGid, int> markedGlyphIndexMap() const;
    // The marked codes: "0x41,0x42" in a hexadecimal list, "65,66" else.
    QString markedCodesText() const;
    // The glyph-list text of the marked glyphs.
    QUrl markedSelectionString() const;
    QZAQffNeighbours codeNeighbours(const UclCode &code) const;
    QString filterDisplayText() const;
    bool isFilteringText(const QString &text) const;
    bool isFiltering() const { return isFilteringText(m_filterText); }
    bool operator==(const QZAQffCharset &other) const;
    bool operator!=(const QZAQffCharset &other) const { return !(*this == other); }

    // ---- Name patterns ----
    // The comma-separated wildcard patterns after the first ":" of text.
    static QVector<QRegExp> namePatterns(const QString &text);
    static bool matchesAny(const QString &name, const QVector<QRegExp> &patterns);
    static bool glyphNameMatches(const ZAQGid &glyph, const QVector<QRegExp> &patterns);
    static bool codeNameMatches(const UclCode &code, const QVector<QRegExp> &patterns);

    // Makes the element of an SMF code-list entry the SMF data's preferred
    // element.
    void selectSmfElement(int unfilteredIndex);

protected:
    void notifyNodeChanged(int charIndex) override;
    void notifyFontIndexChanged(int charIndex) override;
    virtual void notifyCharsetChanged();
    virtual void notifyMarkedChanged();
    virtual void notifyCurrentChanged(int index);

private:
    void loadCodeList();
    void rebuild();
    bool accepts(const UclCode &code) const;

    int m_codeKeyIndex = -1;
    std::unique_ptr<ZAQCodeGidList> m_codeList;  // always there; valid while a key is in use
    int m_currentIndex = -1;
    int m_markMode = 2;
    QString m_filterText;
    zaqselection<unsigned int> m_codeFilter;
    zaqselection<unsigned int> m_variationFilter;
    zaqselection<unsigned int> m_marked;
    std::unique_ptr<std::vector<unsigned>> m_index;  // null: every entry visible
};
