#pragma once
// The character list of a font file of the maker's outline formats: one item
// per glyph entry of the font's glyph repository, in its order. Selecting an
// item loads that character into the list's working record, which the item's
// field nodes show; storing the item hands an edited record to the repository.

#include "gui/nodetree/qzaqfflist.h"

struct UGL;
struct RwsChar;
class ZAQCodeGidList;
class QZAQffZAQFontCharHeader;
class QZAQffZAQFontContourList;
class QZAQffZAQFontPointList;
class QZAQffZAQFontInstructions;
class QZAQffZAQFontScanLineList;
class QZAQffZAQFontScanLeapList;

class QZAQffZAQFontCharList : public QZAQffList {
    Q_OBJECT
public:
    QZAQffZAQFontCharList(UGL *repository, QZAQffNode *parent, unsigned flags = 0);
    ~QZAQffZAQFontCharList() override;

    void setRepository(UGL *repository);
    UGL *repository() const { return m_ugl; }
    RwsChar *workingRecord() const { return m_record; }

    std::vector<std::string> keyNames() const override;
    bool canPaste(QZAQClipboard *clipboard, const QZAQffSelection &selection) override;
    void createFieldNodes() override;
    void markChanged(const char *path) override;
    bool paste(QZAQClipboard *clipboard, const QZAQffSelection &selection) override;
    void finishEdit(int level) override;
    bool loadItem(unsigned index) override;
    void storeCurrentItem() override;
    bool removeRange(unsigned first, unsigned last) override;
    bool copyRange(QZAQClipboard *clipboard, unsigned first, unsigned last) override;
    bool createInitialItem() override;

    // Whether the clipboard's last block is a character of this scan-line
    // font's body size and scan type.
    bool isCompatibleClipboard(QZAQClipboard *clipboard);
    // Adds characters for the numeric glyph identifiers of the list that the
    // font lacks, with that advance width.
    bool addMissingCharacters(const ZAQCodeGidList *codes, double advanceWidth);

private:
    bool isScanFont() const;
    bool isBlockFont() const;

    UGL *m_ugl = nullptr;
    QZAQffZAQFontCharHeader *m_header = nullptr;
    QZAQffList *m_contours = nullptr;  // contour list, or scan-line list
    QZAQffList *m_points = nullptr;    // point list, or transition list
    QZAQffZAQFontInstructions *m_instructions = nullptr;
    RwsChar *m_record = nullptr;
    std::vector<std::string> m_keys;
};
