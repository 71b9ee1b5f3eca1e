// The font interface of KA element files: one font, index 0, whose glyphs
// are the characters composed of the element font's glyphs.
// The core headers come before Qt's: Qt defines "slots" as a macro.
#include "fontstore/fontstore.h"
#include "outline/geometry/geometry.h"
#include "truetype/truetype.h"

#include "gui/fontfiles/qzaqffkafont.h"

#include <QTransform>
#include <cstdio>
#include <limits>
#include <vector>

#include "gui/fontfiles/qzaqffkafontnodes.h"
#include "gui/glyph/qzaqoutline.h"
#include "gui/nodetree/qzaqffselection.h"
#include "gui/nodetree/qzaqmessagesink.h"

namespace {

void message(const QString &text)
{
    QZAQMessageSink::message(text, true);
}

// The element's glyph number in the element font: classification in the
// high, version in the low 16 bits; 0 when either does not fit.
uint32_t elementKey(const KaElement &e)
{
    uint32_t cls = static_cast<uint32_t>(e.klass);
    uint32_t ver = static_cast<uint32_t>(e.element);
    uint32_t key = 0;
    // Classification 3 with version 5 gives 3 * 65536 + 5 = 196613, the glyph number that
    // glyphMetrics and glyphOutline look up in the element font.
    return *make_char_key(&cls, &ver, &key);
}

// One-element view whose element is the whole KaChar record.
SteArray charView(KaChar *ch)
{
    // revertGlyph needs this because ste_copy and ste_free work on arrays, not on single records.
    SteArray view;
    ste_init(1u, ch, sizeof(KaChar), KAChar_info, nullptr, nullptr, &view);
    return view;
}

} // namespace

// ---- Helpers ---------------------------------------------------------------------------

void QZAQffKAFont::charChanged(int fid, int cid)
{
    // Nodes loaded earlier still show the old records, so they are dropped before the change is
    // marked. Callers must have stored pending node edits first, as setOutline and revertGlyph do.
    unloadChildNodes();
    const QZAQffPath path = glyphNodePath(fid, cid);
    markChanged((path.str() + "/Components").c_str());
}

QZAQOutline *QZAQffKAFont::emptyOutline(int fid, int number)
{
    const int flags = fontFlags(fid);
    // Bit 2 wins over bit 1: flags 3 give format 2, flags 1 give format 4, and neither bit gives
    // format 1.
    const int format = (flags & 2) ? 2 : (flags & 1) ? 4 : 1;
    RwsChar *rec = rws_char_new();
    if (!rec)
        return nullptr;
    rws_char_set_outline_format(rec, format);
    rws_char_set_number_widths(rec, number, unitsPerEm(fid), 0.0);
    QZAQOutline *outline = QZAQOutline::create(rec);
    // The record only serves to build the outline and is released here whether or not create
    // succeeded.
    rws_char_free(&rec);
    return outline;
}

void QZAQffKAFont::computeFontBoundingBox()
{
    // The box is a fixed one and does not depend on the characters or on the element font.
    m_fontBox[0] = 0;
    m_fontBox[1] = -2500;
    m_fontBox[2] = 15000;
    m_fontBox[3] = 15000;
    m_fontBoxValid = true;
}

// ---- Font ----------------------------------------------------------------------------

int QZAQffKAFont::glyphCount(int fid)
{
    if (fid == 0 && m_ka && m_ka->count > 0)
        return m_ka->count;
    return QZAQffFont::glyphCount(fid);
}

int QZAQffKAFont::fontFlags(int fid)
{
    if (fid != 0)
        return QZAQffFont::fontFlags(fid);
    QZAQffFont *ii = iiFont();
    // The element font decides the general flags, but the bits in 0x3C0 are replaced by this
    // font's own mode bits. Element font flags 0x142 with mode bits 0x300 give 0x002 | 0x300 =
    // 0x302.
    const int flags = ii ? ii->fontFlags(0) : (QZAQffFont::fontFlags(fid) | 0xC);
    return (flags & ~0x3C0) | static_cast<int>(m_glyphIdModeBits);
}

ZAQGid QZAQffKAFont::notdefGlyph(int)
{
    return ZAQGid();
}

ZAQGid QZAQffKAFont::freeGlyphId(int fid, const ZAQGid &id)
{
    QZAQffFont::freeGlyphId(fid, id);
    int flags = 1;
    if (m_glyphIdModeBits & 0x200)
        flags |= 2;
    // Only a numeric id can be a wish; -1 tells the search that there is none.
    const int wish = id.kind() == UCLNumType ? id.number() : -1;
    const int count = glyphCount(fid);
    // The search takes a plain array of numbers, so the number of each character is copied out of
    // its record.
    std::vector<int32_t> numbers(static_cast<size_t>(count > 0 ? count : 0));
    for (int i = 0; i < count; ++i)
        numbers[static_cast<size_t>(i)] = static_cast<int32_t>(m_ka->chars[i].number);
    const int number = rws_charnum_find_free(numbers.data(), count, wish, flags);
    return number == -1 ? ZAQGid() : ZAQGid(number);
}

double QZAQffKAFont::xHeight(int fid, bool *ok)
{
    // Only font 0 asks the element font, so the index passed on is 0 there as well. Without an
    // element font the base class answers; capHeight and italicAngle follow the same pattern.
    QZAQffFont *ii = fid == 0 ? iiFont() : nullptr;
    return ii ? ii->xHeight(fid, ok) : QZAQffFont::xHeight(fid, ok);
}

double QZAQffKAFont::capHeight(int fid, bool *ok)
{
    QZAQffFont *ii = fid == 0 ? iiFont() : nullptr;
    return ii ? ii->capHeight(fid, ok) : QZAQffFont::capHeight(fid, ok);
}

double QZAQffKAFont::italicAngle(int fid, bool *ok)
{
    QZAQffFont *ii = fid == 0 ? iiFont() : nullptr;
    return ii ? ii->italicAngle(fid, ok) : QZAQffFont::italicAngle(fid, ok);
}

bool QZAQffKAFont::fontMetrics(int fid, double *unitsPerEm, double *xMin, double *yMin,
                               double *xMax, double *yMax, double *ascender, double *descender,
                               double *typoAscender, double *typoDescender, double *winAscent,
                               double *winDescent, int *flags)
{
    // A local value receives the units per em, so they are computed the same way when the caller
    // passes null for them.
    double upm = 0.0;
    const bool result =
        QZAQffFont::fontMetrics(fid, &upm, xMin, yMin, xMax, yMax, ascender, descender,
                                typoAscender, typoDescender, winAscent, winDescent, flags);
    if (fid == 0) {
        if (QZAQffFont *ii = iiFont()) {
            // These values overwrite those of the base class. The bounding box is then replaced
            // once more, because an element's own box says nothing about where elements stand in a
            // composed character.
            ii->fontMetrics(fid, &upm, xMin, yMin, xMax, yMax, ascender, descender, typoAscender,
                            typoDescender, winAscent, winDescent, flags);
            if (!m_fontBoxValid)
                computeFontBoundingBox();
            double *box[4] = {xMin, yMin, xMax, yMax};
            for (int i = 0; i < 4; ++i)
                if (box[i])
                    *box[i] = m_fontBox[i];
        } else {
            // Without an element font the em is 15000 units, with all ascents and the upper box
            // limits at 15000 and all descents and yMin at 0. xMin keeps the base class's value.
            upm = 15000;
            for (double *p : {winAscent, typoAscender, ascender, yMax, xMax})
                if (p)
                    *p = 15000;
            for (double *p : {winDescent, typoDescender, descender, yMin})
                if (p)
                    *p = 0;
        }
        // Set last, because the calls above may have stored flags without this font's glyph id
        // mode bits.
        if (flags)
            *flags = fontFlags(fid);
    }
    if (unitsPerEm)
        *unitsPerEm = upm;
    return result;
}

bool QZAQffKAFont::verticalBounds(int, double *yMin, double *unitsPerEm, double *height)
{
    // The range starts at -2500 and is 18000 high, so it ends at 15500 and fills exactly one em of
    // 18000 units. The values hold for any font index.
    if (yMin)
        *yMin = -2500;
    if (unitsPerEm)
        *unitsPerEm = 18000;
    if (height)
        *height = 18000;
    return true;
}

QZAQffXNode QZAQffKAFont::glyphListNode(int)
{
    QZAQffXNode handle;
    // glyphNodePath and parseGlyphNodePath spell the same path with "#index" added; the three must
    // stay in step.
    handle.setNode(this, QByteArray("/KA/CharacterList"));
    return handle;
}

const char *QZAQffKAFont::glyphKeyName() const
{
    return "ZAQNum";
}

const ChaTable *QZAQffKAFont::codeTable() const
{
    return m_codeTable;
}

bool QZAQffKAFont::setFontFlags(int fid, int flags, bool notify)
{
    // Only the bits 0x100 and 0x200 are kept here. When they stay the same, the base class handles
    // the call; when they differ, they are stored and the call ends without it.
    if (static_cast<unsigned>(flags & 0x300) == m_glyphIdModeBits)
        return QZAQffFont::setFontFlags(fid, flags, notify);
    m_glyphIdModeBits = static_cast<unsigned>(flags & 0x300);
    if (notify)
        emit attributesChanged();
    return true;
}

// ---- Glyph set ---------------------------------------------------------------------------

bool QZAQffKAFont::newGlyph(int fid, const ZAQGid &glyphId)
{
    // The wished id goes through freeGlyphId first, so the number used may differ from the one
    // asked for. An id that is not a number means none was found, and the method then fails with
    // the message below.
    const ZAQGid id = freeGlyphId(fid, glyphId);
    QZAQffXNode list = glyphListNode(fid);
    bool result = false;
    if (list.isList() && id.kind() == UCLNumType) {
        const unsigned c = list.itemCount();
        // The selection names the last row, so that the list grows at its end; an empty list has
        // no last row and gets 0xFFFFFFFF instead.
        QZAQffSelection selection(list.pathCStr(), c == 0 ? 0xFFFFFFFFu : c - 1, 0xFFFFFFFFu);
        list.growSelection(selection, 1, false);
        // The new row has index c only if the list grew by exactly one. Its number is written
        // before the commit, so the committed row already carries it.
        if (list.itemCount() == c + 1) {
            list.setItemInt(c, "ZAQNumber", id.number(), false);
            list.commitSelection(selection, 1, true);
            result = true;
        }
    }
    if (!result)
        message(tr("[ERROR] Failed to add a new glyph to font file \"%1\".").arg(fileName()));
    return result;
}

bool QZAQffKAFont::importCodeTable(const QString &path)
{
    // removeCodeTable emits attachmentChanged itself. Blocking signals around it leaves a single
    // notification, sent once the new table has been read.
    blockSignals(true);
    removeCodeTable();
    blockSignals(false);
    const bool ok = cha_table_read(path.toLocal8Bit().constData(), m_codeTable) == 0;
    // A table without the key is still kept and counts as imported; the user only gets a warning.
    if (ok && cha_table_key_type(m_codeTable, glyphKeyName()) < 0)
        message(tr("[WARNING] Missing key \"%1\" in encoding file \"%2\".")
                    .arg(QString::fromLatin1(glyphKeyName()), path));
    // Sent after a failed read too, because the previous table is gone by then.
    emit attachmentChanged("CHA");
    return ok;
}

void QZAQffKAFont::removeCodeTable()
{
    cha_table_free(m_codeTable);
    emit attachmentChanged("CHA");
}

// ---- Identifiers and paths -----------------------------------------------------------

int QZAQffKAFont::glyphIndex(const ZAQGid &id, int fid)
{
    if (fid != 0 || !m_ka || id.kind() != UCLNumType)
        return QZAQffFont::glyphIndex(id, fid);
    const KaChar *ch = ka_find_char(m_ka, static_cast<uint32_t>(id.number()));
    // The record lies inside the chars array, so its distance from the start is the glyph index.
    return ch ? static_cast<int>(ch - m_ka->chars) : -1;
}

ZAQGid QZAQffKAFont::glyphId(int cid, int fid)
{
    if (fid != 0 || !isCharIndex(cid))
        return ZAQGid();
    return ZAQGid(static_cast<int>(m_ka->chars[cid].number));
}

QString QZAQffKAFont::glyphIdSuffix(const ZAQGid &id, int fid)
{
    if (glyphIndex(id, fid) == -1)
        return QZAQffFont::glyphIdSuffix(id, fid);
    return QStringLiteral("ZAQ%1").arg(static_cast<uint32_t>(id.number()));
}

ZAQGid QZAQffKAFont::codeTableGlyphId(const QString &text, int fid)
{
    // A match found by the base class goes first; the "ZAQ" spelling is tried only when there is
    // none.
    const ZAQGid base = QZAQffFont::codeTableGlyphId(text, fid);
    if (base.isValid())
        return base;
    int number = 0;
    if (std::sscanf(text.toLatin1().constData(), "ZAQ%d", &number) != 1)
        return base;
    const ZAQGid id(number);
    // A well-formed number is not enough: "ZAQ123" yields an id only if the font has a character
    // 123.
    return containsGlyph(id, fid) ? id : ZAQGid();
}

QZAQffPath QZAQffKAFont::glyphNodePath(int fid, int cid)
{
    if (fid != 0 || cid == -1)
        return QZAQffFont::glyphNodePath(fid, cid);
    char text[48];
    // Index 7 becomes "/KA/CharacterList#7". This is the character's position in the file, not its
    // number.
    std::snprintf(text, sizeof text, "/KA/CharacterList#%u", static_cast<unsigned>(cid));
    return QZAQffPath(std::string(text));
}

bool QZAQffKAFont::parseGlyphNodePath(const char *path, int *fid, int *cid)
{
    // Both outputs are set before parsing, so after a failure the caller finds font 0 and index
    // -1.
    if (fid)
        *fid = 0;
    if (cid)
        *cid = -1;
    unsigned index = 0;
    // sscanf ignores what follows the index, so a deeper path such as
    // "/KA/CharacterList#7/Components" also yields 7. An index beyond the int range is refused,
    // since cid could not hold it.
    if (!path || std::sscanf(path, "/KA/CharacterList#%u", &index) != 1 ||
        index > static_cast<unsigned>(std::numeric_limits<int>::max()))
        return false;
    if (cid)
        *cid = static_cast<int>(index);
    return true;
}

// ---- Composed glyphs -----------------------------------------------------------------

bool QZAQffKAFont::glyphMetrics(int fid, int cid, int flags, double *lsb, double *rsb,
                                double *tsb, double *bsb, double *xMin, double *yMin,
                                double *xMax, double *yMax)
{
    const bool result =
        QZAQffFont::glyphMetrics(fid, cid, flags, lsb, rsb, tsb, bsb, xMin, yMin, xMax, yMax);
    if (fid != 0 || !isCharIndex(cid))
        return result;
    // Edits may still sit in loaded nodes. They are stored into the records first, because the
    // code below reads only the records.
    if (QZAQffNode *main = childNode("KA"))
        main->storeIfLoaded();
    const double upm = unitsPerEm(fid);
    QZAQffFont *ii = iiFont();
    const KaChar &ch = m_ka->chars[cid];
    double box[4] = {0, 0, 0, 0};  // xMin, yMin, xMax, yMax of the union
    double d0 = 0;
    for (int32_t k = 0; k < ch.count; ++k) {
        const KaElement &e = ch.elements[k];
        double l = 0, r = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        // With no element font or no such glyph, all metrics stay 0 and the element counts as a
        // single point at its position.
        const int index = ii ? ii->glyphIndexOfNumber(static_cast<int>(elementKey(e)), 0) : -1;
        if (index >= 0)
            ii->glyphMetrics(fid, index, flags, &l, &r, nullptr, nullptr, &x0, &y0, &x1, &y1);
        l += e.xu;
        x0 += e.xu;
        x1 += e.xu;
        y0 += e.yu;
        y1 += e.yu;
        // The distance between the element's box and its left side bearing. Both were moved by xu,
        // so it does not depend on the position.
        const double d = x0 - l;
        if (k == 0) {
            box[0] = x0;
            box[1] = y0;
            box[2] = x1;
            box[3] = y1;
            d0 = d;
        } else {
            // Aligns the element to the first one's distance before the boxes are joined. With d0
            // = 10 and d = 4, an x0 of 100 becomes 106.
            x0 += d0 - d;
            x1 += d0 - d;
            box[0] = std::min(box[0], x0);
            box[1] = std::min(box[1], y0);
            box[2] = std::max(box[2], x1);
            box[3] = std::max(box[3], y1);
        }
    }
    if (ch.count > 0) {
        // Taking off d0 turns the box edge back into a bearing. One element with bearing 50, xMin
        // 60 and xMax 560 at xu = 1000 gives a box from 1060 to 1560, d0 = 10 and a left bearing
        // of 1050. In an em of 15000 the right one is 15000 - 500 - 1050 = 13450.
        const double left = box[0] - d0;
        if (lsb)
            *lsb = left;
        if (rsb)
            *rsb = upm - (box[2] - box[0]) - left;
        double *out[4] = {xMin, yMin, xMax, yMax};
        for (int i = 0; i < 4; ++i)
            if (out[i])
                *out[i] = box[i];
    } else if (rsb) {
        *rsb = upm;
    }
    return result;
}

QZAQOutline *QZAQffKAFont::glyphOutline(int fid, int cid, int xPpem, int yPpem, double xScale,
                                        double yScale, int flags)
{
    QZAQOutline *base = QZAQffFont::glyphOutline(fid, cid, xPpem, yPpem, xScale, yScale, flags);
    if (fid != 0 || !isCharIndex(cid))
        return base;
    // For a valid character the composed outline replaces the base class's, which is owned here
    // and must be released.
    delete base;
    if (QZAQffNode *main = childNode("KA"))
        main->storeIfLoaded();
    QZAQffFont *ii = iiFont();
    QZAQOutlineParts parts;
    parts.setSource(ii ? QString::fromLocal8Bit(m_iiFont.nodeHandle().fileCPath()) : QString());
    const KaChar &ch = m_ka->chars[cid];
    QZAQOutline *result = nullptr;
    for (int32_t k = 0; k < ch.count; ++k) {
        const KaElement &e = ch.elements[k];
        const uint32_t key = elementKey(e);
        QZAQOutlinePart part;
        part.key = static_cast<int32_t>(key);
        // The part's points start where the outline composed so far ends; the first part starts at
        // 0.
        part.firstPoint = result ? result->pointCount() : 0;
        QZAQOutline *element = nullptr;
        const int index = ii ? ii->glyphIndexOfNumber(static_cast<int>(key), 0) : -1;
        if (index >= 0)
            element = ii->glyphOutline(fid, index, xPpem, yPpem, xScale, yScale, flags);
        // Covers a missing element font, a missing glyph and a glyph whose outline could not be
        // made.
        if (!element)
            element = emptyOutline(fid, static_cast<int>(key));
        if (!element)
            continue;
        // An outline without points could not show or carry a position. It gets one start point at
        // the origin, which the translation below moves to the element's place.
        if (element->pointCount() == 0 && element->beginChange(1, -1, true)) {
            rwb_dig_begin(element->data());
            rwb_dig_start_point(element->data(), 0, 0);
            rwb_dig_end(element->data());
            element->endChange(-1, -1, true, true);
        }
        // Taken before the element is moved: setOutline subtracts these two values to get the
        // position back from the moved outline.
        part.leftSideBearing = static_cast<float>(element->leftSideBearing());
        part.yMin = element->yMin();
        const int n = element->pointCount();
        // Selects all points, because both appendSelected and the translation work on the
        // selection only.
        element->setSelection(n > 0 ? QZAQOutlineSelection(0u, static_cast<unsigned>(n - 1), 1)
                                    : QZAQOutlineSelection(1));
        if (!result) {
            result = element;
            // The first element's outline becomes the result and still carries the element's
            // number, so the character's number is put in. Later elements are appended to it and
            // then deleted.
            rws_char_set_number_widths(result->data(), static_cast<int>(ch.number),
                                       result->unitsPerEm(), result->leftSideBearing());
        } else {
            result->appendSelected(element);
            delete element;
        }
        // Must move this element only. For later elements this relies on appendSelected leaving
        // just the added points selected.
        result->transformSelectedPoints(QTransform::fromTranslate(e.xu, e.yu), 0);
        // Clears the selection, so that the next element's translation does not move this one
        // again.
        result->setSelection(QZAQOutlineSelection(1));
        parts.append(part);
    }
    // A character without elements still gets an outline, one without points.
    if (!result)
        result = emptyOutline(fid, static_cast<int>(ch.number));
    if (result)
        result->setParts(&parts);
    return result;
}

QZAQImage *QZAQffKAFont::glyphImage(int fid, int cid, int xPpem, int yPpem, int flags)
{
    return QZAQffFont::glyphImage(fid, cid, xPpem, yPpem, flags);
}

QZAQffNode *QZAQffKAFont::glyphPointListNode(int fid, int cid)
{
    return QZAQffFont::glyphPointListNode(fid, cid);
}

int QZAQffKAFont::glyphVersionOriginal(int, int)
{
    return 0;
}

int QZAQffKAFont::glyphVersionCurrent(int fid, int cid)
{
    // -1 stands for a changed character and 0 for an unchanged one. An index out of range counts
    // as changed.
    return glyphChanged(fid, cid, 0) == cid ? -1 : glyphVersionOriginal(fid, cid);
}

int QZAQffKAFont::glyphChanged(int fid, int cid, int increment)
{
    // An increment of 0 asks about cid itself: the answer is cid when it is changed or out of
    // range, else -1.
    if (increment == 0)
        return (!isCharIndex(cid) || !isCharUnchanged(cid)) ? cid : -1;
    const int count = glyphCount(fid);
    if (count == 0)
        return -1;
    if (increment > 0) {
        // The search starts after cid, and a negative cid starts it at the first character.
        for (int i = cid < 0 ? 0 : cid + 1; i < count; ++i)
            if (!isCharUnchanged(i))
                return i;
        return -1;
    }
    if (cid == 0)
        return -1;
    // Searches backwards from before cid. Among 5 characters, cid 3 tries 2, 1 and 0, while cid -1
    // starts at 4.
    for (int i = (cid < 0 || cid > count) ? count - 1 : cid - 1; i >= 0; --i)
        if (!isCharUnchanged(i))
            return i;
    return -1;
}

// ---- Changes -------------------------------------------------------------------------

bool QZAQffKAFont::setOutline(int fid, int cid, QZAQOutline *outline)
{
    // Without the part list that glyphOutline attaches, the points cannot be assigned to elements.
    if (fid != 0 || !isCharIndex(cid) || !outline || !outline->parts())
        return false;
    if (QZAQffNode *main = childNode("KA"))
        main->storeIfLoaded();
    const QZAQOutlineParts &parts = *outline->parts();
    const int n = parts.count();
    KaChar *ch = &m_ka->chars[cid];
    bool modified = false;
    bool sized = true;
    // Parts may have been added or removed in the editor, so the element array is fitted to their
    // count before the loop indexes it.
    if (ch->count != n) {
        const int status = ste_resize_sub(ch, 0, KAChar_info, static_cast<uint64_t>(n));
        if (status != 0) {
            message(tr("[ERROR] ste_resize_sub(pkachar,0,KAChar_info,%1) failed with error code %2.")
                        .arg(n)
                        .arg(status));
            sized = false;
        } else {
            modified = true;
        }
    }
    for (int i = 0; sized && i < n; ++i) {
        const QZAQOutlinePart part = parts.partAt(i);
        uint32_t cls = 0, ver = 0;
        // The reverse of elementKey: 196613 gives classification 3 and version 5.
        key_unpack(static_cast<uint32_t>(part.key), &cls, &ver);
        double x = 0, y = 0;
        if (outline->partOrigin(i, &x, &y)) {
            // Undoes the placing in glyphOutline. An element with bearing 50 and yMin -20 placed
            // at (1000, 300) has its origin at (1050, 280), and 1050 - 50 and 280 + 20 give the
            // position back.
            x = outline->xFromOrigin(static_cast<float>(x)) - part.leftSideBearing;
            y = y - part.yMin;
        } else {
            x = y = 0;
        }
        KaElement &e = ch->elements[i];
        // Positions rounded half away from zero.
        KaElement next{static_cast<int32_t>(cls), static_cast<int32_t>(ver),
                       round_to_int(static_cast<float>(x)), round_to_int(static_cast<float>(y)), 0,
                       0};
        // An element whose classification or version does not fit 16 bits
        // has key 0: the same key taken back keeps its own values.
        if (elementKey(e) == static_cast<uint32_t>(part.key)) {
            next.klass = e.klass;
            next.element = e.element;
        }
        // An element equal in these four fields is left alone, with its remaining fields, which
        // the assignment would set to 0.
        if (e.klass != next.klass || e.element != next.element || e.xu != next.xu ||
            e.yu != next.yu) {
            e = next;
            modified = true;
        }
    }
    // An outline handed back without a real change neither unloads the nodes nor marks the
    // character.
    if (modified)
        charChanged(fid, cid);
    return true;
}

bool QZAQffKAFont::setImage(int, int, QZAQImage *)
{
    return false;
}

bool QZAQffKAFont::setGlyphId(int fid, int cid, const ZAQGid &id)
{
    if (QZAQffFont::setGlyphId(fid, cid, id))
        return true;
    if (fid != 0 || cid == -1 || id.kind() != UCLNumType)
        return false;
    QZAQffXNode list = glyphListNode(fid);
    list.setItemInt(static_cast<unsigned>(cid), "ZAQNumber", id.number(), true);
    bool ok = false;
    // The number is read back through a new handle, and success means that the list now really
    // holds it.
    QZAQffXNode again = glyphListNode(fid);
    const int number = again.itemIntValue(static_cast<unsigned>(cid), "ZAQNumber", &ok);
    return ok && number == id.number();
}

bool QZAQffKAFont::revertGlyph(int fid, int cid)
{
    if (fid != 0 || !isCharIndex(cid))
        return false;
    if (QZAQffNode *main = childNode("KA"))
        main->storeIfLoaded();
    const int b = baselineCharIndex(cid);
    if (b < 0)
        return false;
    KaChar *ch = &m_ka->chars[cid];
    KaChar *original = &m_baseline->chars[b];
    // A character equal to its baseline needs no revert; false tells the caller that nothing was
    // done.
    if (ka_char_compare(ch, original, 0) == 0)
        return false;
    // This flat copy keeps hold of the current element array. The record is then emptied, so that
    // ste_copy builds a new array and leaves the old one intact for the failure case.
    KaChar old = *ch;
    ch->count = 0;
    ch->elements = nullptr;
    SteArray to = charView(ch);
    SteArray from = charView(original);
    if (ste_copy(&to, &from, 0) != 0) {
        // The copy failed, so the record takes its old elements back and they must not be freed.
        ch->count = old.count;
        ch->elements = old.elements;
        return false;
    }
    // Only after a successful copy are the old elements released, since nothing in the record
    // points to them any more.
    SteArray released = charView(&old);
    ste_free(&released, 0);
    charChanged(fid, cid);
    return true;
}

// ---- Keys ----------------------------------------------------------------------------

QString QZAQffKAFont::encodingName(int fid, int keyIndex)
{
    // Key index -1 means the character's own number, not a key of the code table.
    if (fid == 0 && keyIndex == -1)
        return tr("Character Number");
    return QZAQffFont::encodingName(fid, keyIndex);
}

QString QZAQffKAFont::codeKeyLabel(int fid, int keyIndex)
{
    if (keyIndex == -1)
        return tr("Character Number");
    return QZAQffFont::codeKeyLabel(fid, keyIndex);
}
