#pragma once
// The small value that names one font of one font file and a glyph in it: a
// handle of the file node, a font index and a character (glyph) index. It
// resolves the font interface through the handle on every call, so it
// outlives a rebuild of the file's tree; without a reachable font its
// queries give fixed answers (units per em 1000, descender -200). Three
// hooks let derived classes follow changes of node, font index and char
// index; they run after the fields have their new values.

#include <QString>

#include "gui/fontfiles/qzaqfffont.h"
#include "gui/nodetree/qzaqff.h"
#include "gui/nodetree/qzaqffxnode.h"

class QZAQffFontInfo : public QZAQff {
public:
    QZAQffFontInfo() = default;
    // Hooks do not fire while constructing.
    QZAQffFontInfo(QZAQffNode *node, int fontIndex, int charIndex);
    QZAQffFontInfo(const QZAQffFontInfo &other);
    QZAQffFontInfo &operator=(const QZAQffFontInfo &other);
    // Not virtual: derived classes that are deleted through a base pointer
    // declare their own virtual destructor.
    ~QZAQffFontInfo() = default;

    // ---- Setters: each returns whether anything changed ----
    // A null node makes both indexes -1. The same node with another font
    // index resets the char index (notifyFontIndexChanged(-1)), then takes
    // the given one (notifyCharIndexChanged); another node calls
    // notifyNodeChanged only.
    bool setFontInfo(QZAQffNode *node, int fontIndex, int charIndex);
    bool setFontInfoFrom(const QZAQffFontInfo &other);
    bool setFontIndex(int fontIndex);

    // ---- Getters ----
    const QZAQffXNode &nodeHandle() const { return m_handle; }
    QZAQffNode *node() const { return m_handle.owner(); }
    int fontIndex() const { return m_fontIndex; }
    int charIndex() const { return m_charIndex; }
    QZAQffFont *font() const { return QZAQffFont::fontOfHandle(m_handle); }
    bool hasFont() const { return font() != nullptr; }

    // ---- Font queries of this font ----
    double unitsPerEm() const;
    double descender() const;
    int glyphIdMode() const;
    bool hasOutlines() const;
    int glyphIdKind() const;
    int unicodeKeyIndex() const;
    ZAQGid glyphId(int cid) const;
    int glyphIndex(const ZAQGid &id) const;
    bool containsGlyph(const ZAQGid &id) const;
    bool setGlyphId(int cid, const ZAQGid &id) const;
    ZAQGid notdefGlyph() const;
    ZAQGid freeGlyphId(const ZAQGid &id) const;
    QString glyphPSName(const ZAQGid &id) const;
    QString glyphIdSuffix(const ZAQGid &id) const;
    QString codeKeyLabel(int keyIndex) const;
    QZAQffXNode glyphListNode() const;
    bool fillUnicodeList(ZAQCodeGidList *list, int mode) const;
    bool fillGlyphIdList(ZAQCodeGidList *list, bool sort) const;

    // Same file handle and font index; the char index is not compared.
    bool operator==(const QZAQffFontInfo &other) const
    {
        return m_handle == other.m_handle && m_fontIndex == other.m_fontIndex;
    }
    bool operator!=(const QZAQffFontInfo &other) const { return !(*this == other); }

protected:
    // Takes the other's handle and font index as they are: no hook fires.
    void copyFontOf(const QZAQffFontInfo &other)
    {
        m_handle = other.m_handle;
        m_fontIndex = other.m_fontIndex;
    }

    virtual void notifyNodeChanged(int charIndex);
    virtual void notifyFontIndexChanged(int charIndex);
    virtual void notifyCharIndexChanged(int charIndex);

private:
    bool updateFontInfo(QZAQffNode *node, int fontIndex, int charIndex);
    bool updateFontIndex(int fontIndex);
    bool updateCharIndex(int charIndex);

    int m_fontIndex = -1;
    int m_charIndex = -1;
    QZAQffXNode m_handle;
};
