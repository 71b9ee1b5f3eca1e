// The core headers come before Qt's: Qt defines "slots" as a macro.
#include "fontstore/fontstore.h"

#include "gui/fontfiles/qzaqfffontinfo.h"

QZAQffFontInfo::QZAQffFontInfo(QZAQffNode *node, int fontIndex, int charIndex)
{
    // While constructing, the hooks are this class's empty ones.
    setFontInfo(node, fontIndex, charIndex);
}

// The base is built afresh and takes nothing from the other object; only the handle and the two
// indexes are carried over.
QZAQffFontInfo::QZAQffFontInfo(const QZAQffFontInfo &other) : QZAQff()
{
    setFontInfoFrom(other);
}

QZAQffFontInfo &QZAQffFontInfo::operator=(const QZAQffFontInfo &other)
{
    // Unlike the copy constructor, this runs on a finished object, so the hooks of a derived class
    // do fire for what changes.
    if (this != &other)
        setFontInfoFrom(other);
    return *this;
}

bool QZAQffFontInfo::setFontInfo(QZAQffNode *node, int fontIndex, int charIndex)
{
    return updateFontInfo(node, fontIndex, charIndex);
}

bool QZAQffFontInfo::setFontInfoFrom(const QZAQffFontInfo &other)
{
    // The other's handle names a node by owner and path; a handle whose
    // owner is gone names none.
    QZAQffNode *node = const_cast<QZAQffXNode &>(other.m_handle).node();
    // With a null node both indexes become -1 here, although the other object still holds its old
    // ones.
    return setFontInfo(node, other.m_fontIndex, other.m_charIndex);
}

bool QZAQffFontInfo::setFontIndex(int fontIndex)
{
    // A new font index drops the char index to -1; the current one leaves it alone and returns
    // false.
    return updateFontIndex(fontIndex);
}

bool QZAQffFontInfo::updateFontInfo(QZAQffNode *node, int fontIndex, int charIndex)
{
    if (!node)
        fontIndex = charIndex = -1;
    bool changed = false;
    if (QZAQffXNode(node) == m_handle) {
        // Going from font 0, char 7 to font 1, char 7 of the same node fires two hooks: the font
        // change resets the char index to -1, and the last line then sets 7 again. With char -1
        // only the first hook fires.
        changed = updateFontIndex(fontIndex);
    } else {
        m_handle.setNodeFrom(node);
        // Both indexes are set before the hook, so it sees the new state whole. The last line then
        // finds the char index equal and fires nothing more, unless the hook itself moved it.
        m_fontIndex = fontIndex;
        m_charIndex = charIndex;
        notifyNodeChanged(charIndex);
        changed = true;
    }
    // The call must stay on the left of "||": with changed first, a true value would skip it and
    // the char index would be lost after a font change.
    return updateCharIndex(charIndex) || changed;
}

bool QZAQffFontInfo::updateFontIndex(int fontIndex)
{
    if (fontIndex == m_fontIndex)
        return false;
    m_fontIndex = fontIndex;
    // The old index counted glyphs of the previous font and means nothing in the new one.
    m_charIndex = -1;
    notifyFontIndexChanged(-1);
    return true;
}

bool QZAQffFontInfo::updateCharIndex(int charIndex)
{
    // Equal values return before the hook, so a hook that sets the same index again does not loop.
    if (charIndex == m_charIndex)
        return false;
    m_charIndex = charIndex;
    notifyCharIndexChanged(charIndex);
    return true;
}

// Empty bodies rather than pure virtual functions, because the constructors reach them through
// updateFontInfo.
void QZAQffFontInfo::notifyNodeChanged(int) {}
void QZAQffFontInfo::notifyFontIndexChanged(int) {}
void QZAQffFontInfo::notifyCharIndexChanged(int) {}

// ---- Font queries ----

double QZAQffFontInfo::unitsPerEm() const
{
    QZAQffFont *f = font();
    // 1000 here and -200 in descender agree with QZAQffFont::defaultFontMetrics, where the
    // descender is -0.2 of 1000 units.
    return f ? f->unitsPerEm(m_fontIndex) : 1000.0;
}

double QZAQffFontInfo::descender() const
{
    QZAQffFont *f = font();
    return f ? f->descender(m_fontIndex) : -200.0;
}

int QZAQffFontInfo::glyphIdMode() const
{
    QZAQffFont *f = font();
    return f ? f->glyphIdMode(m_fontIndex) : 1;
}

bool QZAQffFontInfo::hasOutlines() const
{
    // font() may be null here; the static helper answers false for that.
    return QZAQffFont::hasOutlines(font(), m_fontIndex);
}

int QZAQffFontInfo::glyphIdKind() const
{
    QZAQffFont *f = font();
    return f ? f->glyphIdKind(m_fontIndex) : 3;
}

int QZAQffFontInfo::unicodeKeyIndex() const
{
    QZAQffFont *f = font();
    return f ? f->unicodeKeyIndex(m_fontIndex) : -1;
}

ZAQGid QZAQffFontInfo::glyphId(int cid) const
{
    QZAQffFont *f = font();
    return f ? f->glyphId(cid, m_fontIndex) : ZAQGid();
}

int QZAQffFontInfo::glyphIndex(const ZAQGid &id) const
{
    QZAQffFont *f = font();
    return f ? f->glyphIndex(id, m_fontIndex) : -1;
}

bool QZAQffFontInfo::containsGlyph(const ZAQGid &id) const
{
    QZAQffFont *f = font();
    return f && f->containsGlyph(id, m_fontIndex);
}

bool QZAQffFontInfo::setGlyphId(int cid, const ZAQGid &id) const
{
    // const covers only this value, whose handle and indexes stay as they are; the font itself is
    // changed.
    QZAQffFont *f = font();
    return f && f->setGlyphId(m_fontIndex, cid, id);
}

ZAQGid QZAQffFontInfo::notdefGlyph() const
{
    QZAQffFont *f = font();
    return f ? f->notdefGlyph(m_fontIndex) : ZAQGid();
}

ZAQGid QZAQffFontInfo::freeGlyphId(const ZAQGid &id) const
{
    QZAQffFont *f = font();
    return f ? f->freeGlyphId(m_fontIndex, id) : ZAQGid();
}

QString QZAQffFontInfo::glyphPSName(const ZAQGid &id) const
{
    QZAQffFont *f = font();
    return f ? f->glyphPSName(id, m_fontIndex) : QString();
}

QString QZAQffFontInfo::glyphIdSuffix(const ZAQGid &id) const
{
    QZAQffFont *f = font();
    return f ? f->glyphIdSuffix(id, m_fontIndex) : QString();
}

QString QZAQffFontInfo::codeKeyLabel(int keyIndex) const
{
    QZAQffFont *f = font();
    return f ? f->codeKeyLabel(m_fontIndex, keyIndex) : QString();
}

QZAQffXNode QZAQffFontInfo::glyphListNode() const
{
    QZAQffFont *f = font();
    return f ? f->glyphListNode(m_fontIndex) : QZAQffXNode();
}

bool QZAQffFontInfo::fillUnicodeList(ZAQCodeGidList *list, int mode) const
{
    // Without a font the result is false and the list is not touched, so old entries remain in it.
    QZAQffFont *f = font();
    return f && f->fillUnicodeList(m_fontIndex, list, mode);
}

bool QZAQffFontInfo::fillGlyphIdList(ZAQCodeGidList *list, bool sort) const
{
    QZAQffFont *f = font();
    return f && f->fillGlyphIdList(m_fontIndex, list, sort);
}
