// Writing an edited glyph back into its font, reverting it, and storing and
// restoring its states in the per-glyph undo store.
#include "gui/glyph/character/qzaqffcharacter.h"

#include <cstring>

#include "gui/fontfiles/qzaqfffont.h"
#include "gui/glyph/qzaqimage.h"
#include "gui/glyph/qzaqoutline.h"
#include "gui/glyph/qzaqundostack.h"

// Moves a glyph's outline or image between the character, its font and the undo store.
// storeGlyphData pushes the serialised glyph with the font's version number, and restoreGlyphData
// reads both back from the top entry. If the stored version is the font's original one, the glyph
// is reverted; otherwise the data is written through saveOutline or saveImage. serializeGlyphData
// and deserializeGlyphData choose between outline and image by asking the font.
int QZAQffCharacter::outlineRoundingMode(int fileType, int fontFlags)
{
    if ((fileType >= 5 && fileType <= 7) || (fileType >= 9 && fileType <= 11))
        return 0;
    // Bit 0 of the font flags chooses mode 2 over mode 1 for these types.
    if ((fileType >= 13 && fileType <= 17) || fileType == 24)
        return (fontFlags & 0x1) ? 2 : 1;
    // Tells saveOutline to leave the coordinates unrounded.
    return -1;
}

bool QZAQffCharacter::saveOutline()
{
    QZAQffFont *f = checkFontPointer();
    if (!f || !m_outline)
        return false;
    const int fid = static_cast<int>(m_fontIndex);
    const int mode = outlineRoundingMode(m_xff.fileType(), f->fontFlags(fid));
    if (mode >= 0 && mode <= 2) {
        // The points are rounded only if the outline allows the change to begin, and
        // endPointChange is called only after such a begin.
        if (m_outline->beginPointChange()) {
            rws_char_round_coords(m_outline->data(), mode);
            m_outline->endPointChange();
        }
        setOutline(m_outline);
    }
    return f->setOutline(fid, f->glyphIndex(m_gid, fid), m_outline);
}

bool QZAQffCharacter::saveImage()
{
    QZAQffFont *f = checkFontPointer();
    if (!f || !m_image)
        return false;
    const int fid = static_cast<int>(m_fontIndex);
    return f->setImage(fid, f->glyphIndex(m_gid, fid), m_image);
}

bool QZAQffCharacter::revertGlyph()
{
    QZAQffFont *f = checkFontPointer();
    if (!f || !m_gid.isValid())
        return false;
    const int fid = static_cast<int>(m_fontIndex);
    const bool ok = f->revertGlyph(fid, f->glyphIndex(m_gid, fid));
    // setCharInfo gets a copy, so its argument is not the member it may be replacing. The glyph is
    // read again even if the font could not revert it.
    const ZAQGid id = m_gid;
    setCharInfo(id);
    return ok;
}

const char *QZAQffCharacter::glyphDataFormat()
{
    QZAQffFont *f = checkFontPointer();
    const int fid = static_cast<int>(m_fontIndex);
    // outline() and image() come last in their tests, so nothing is fetched for the wrong kind of
    // font, and the member behind them is ready once they succeed.
    if (QZAQffFont::hasOutlines(f, fid) && outline())
        return m_outline->formatName();
    if (QZAQffFont::lacksOutlines(f, fid) && image()) {
        m_formatName = QZAQImage::formatName(m_image->format(), m_image->colorCount()).toLatin1();
        // The text belongs to m_formatName, so the pointer is good only until the next call that
        // assigns it.
        return m_formatName.constData();
    }
    return nullptr;
}

const char *QZAQffCharacter::serializeGlyphData(void *buffer, size_t *size)
{
    // A format that is not null also means that the outline or image used below has been fetched.
    // storeGlyphData calls with a null buffer first, to learn the size.
    const char *format = glyphDataFormat();
    if (!format || !size)
        return nullptr;
    QZAQffFont *f = checkFontPointer();
    if (QZAQffFont::hasOutlines(f, static_cast<int>(m_fontIndex)))
        m_outline->serialize(buffer, size);
    else
        m_image->serialize(buffer, size);
    return *size ? format : nullptr;
}

bool QZAQffCharacter::deserializeGlyphData(const void *buffer, size_t *size)
{
    QZAQffFont *f = checkFontPointer();
    if (QZAQffFont::hasOutlines(f, static_cast<int>(m_fontIndex)) && outline()) {
        // On return size holds the number of bytes used; restoreGlyphData compares it with the
        // block's size to detect a partial read.
        m_outline->deserialize(buffer, size);
        m_flags |= PathsStale;
        return true;
    }
    if (image()) {
        m_image->deserialize(buffer, size);
        return true;
    }
    return false;
}

bool QZAQffCharacter::storeGlyphData(QZAQUndoStack &stack, const QString &text)
{
    size_t size = 0;
    const char *format = serializeGlyphData(nullptr, &size);
    // The size is passed on as an int below, hence the upper limit.
    if (!format || size == 0 || size > 0x7fffffff)
        return false;
    // Copied because the format may point into m_formatName, which the second serializeGlyphData
    // call assigns again.
    const QByteArray name(format);
    // The store keeps its own copy of a name key (push), so the key
    // outlives the character.
    const ZAQGid key = m_gid;
    QZAQffFont *f = checkFontPointer();
    QZAQClipboard &entry = stack.push(key);
    entry.setText(text);
    // A null source with a size reserves the block; the glyph is then serialised straight into it.
    entry.setData(nullptr, static_cast<int>(size), name.constData(), 0xFFFFFFFFu);
    void *block = nullptr;
    unsigned got = 0;
    entry.lastData(&block, &got);
    size_t written = size;
    if (block && got == size)
        serializeGlyphData(block, &written);
    if (!block || got != size || written != size) {
        // The failed entry goes again, so that no empty state stays on top.
        stack.pop(key);
        return false;
    }
    int64_t version = f ? f->glyphVersionCurrent(static_cast<int>(m_fontIndex),
                                                 f->glyphIndex(m_gid, static_cast<int>(m_fontIndex)))
                        : 1;
    // The version becomes item 1, after the glyph data at item 0; restoreGlyphData relies on this
    // order.
    entry.setData(&version, sizeof version, "version", 0xFFFFFFFFu);
    return true;
}

bool QZAQffCharacter::restoreGlyphData(QZAQUndoStack &stack)
{
    // The entry is read but not popped here, whatever the outcome.
    QZAQClipboard &entry = stack.top(m_gid);
    QZAQffFont *f = checkFontPointer();
    if (!f)
        return false;
    const int fid = static_cast<int>(m_fontIndex);
    const int cid = f->glyphIndex(m_gid, fid);
    if (cid == -1 || entry.isEmpty())
        return false;
    const char *format = glyphDataFormat();
    const char *stored = entry.formatName(0);
    // Outline data must not be read as an image or the reverse, so the stored format has to equal
    // the present one.
    if (!format || !stored || std::strcmp(format, stored) != 0)
        return false;
    // Stays 1 if the entry has no second item or that item is not 8 bytes long.
    int64_t version = 1;
    void *bytes = nullptr;
    unsigned size = 0;
    if (entry.count() > 1) {
        entry.data(&bytes, &size, 1);
        if (bytes && size == 8)
            std::memcpy(&version, bytes, 8);
    }
    entry.data(&bytes, &size, 0);
    if (!bytes || size == 0)
        return false;
    const bool withOutlines = QZAQffFont::hasOutlines(f, fid);
    // A block that does not read back whole leaves font and glyph alone.
    if (withOutlines) {
        // A trial read into a clone, so that a bad block is noticed before m_outline is
        // overwritten.
        QZAQOutline *copy = m_outline->clone();
        size_t used = size;
        copy->deserialize(bytes, &used);
        if (used == 0 || used != size) {
            delete copy;
            return false;
        }
        delete copy;
    }
    size_t used = size;
    if (!deserializeGlyphData(bytes, &used) || used == 0 || used != size)
        return false;
    const bool same = f->glyphVersionOriginal(fid, cid) == version;
    if (withOutlines) {
        if (same) {
            // revertGlyph loads the glyph anew, so the selection is saved first and set on the new
            // outline.
            const QZAQOutlineSelection selection = m_outline->selection();
            revertGlyph();
            if (outline())
                m_outline->setSelection(selection);
        } else {
            setOutline(m_outline);
            saveOutline();
        }
        return true;
    }
    if (QZAQffFont::lacksOutlines(f, fid) && m_image) {
        if (same) {
            revertGlyph();
        } else {
            setImage(m_image);
            saveImage();
        }
        return true;
    }
    return false;
}
