// The font interface of the maker's outline font files: one font, index 0.
// The core headers come before Qt's: Qt defines "slots" as a macro.
#include "fontstore/fontstore.h"
#include "truetype/truetype.h"

#include "gui/fontfiles/qzaqffzaqfont.h"

#include <QFile>
#include <cstdio>

#include "gui/fontfiles/qzaqffzaqfontcharlist.h"
#include "gui/fontfiles/qzaqffzaqfontmain.h"
#include "gui/glyph/qzaqimage.h"
#include "gui/glyph/qzaqoutline.h"
#include "gui/nodetree/qzaqclipboard.h"
#include "gui/nodetree/qzaqffselection.h"
#include "gui/nodetree/qzaqmessagesink.h"
#include "gui/nodetree/strsidholder.h"

namespace {

void message(const QString &text)
{
    QZAQMessageSink::message(text, true);
}

// Each root name is five characters long, and the code below depends on it: glyphNodePath prints
// the root with %5s and parseGlyphNodePath reads at most five characters for it.
const char *const kRootNames[] = {"ZAQBE", "ZAQVX", "ZAQQQ", "ZAQSC", "ZAQIB", "ZAQII", "ZAQIQ"};

// Whether the format name is, as a whole, a character-list path of these
// files: leading slashes, a root name, "/CharacterList".
bool isCharacterListPath(const char *format)
{
    if (!format)
        return false;
    // The comparison covers the whole remaining text, so "//ZAQBE/CharacterList" matches, while
    // "/ZAQBE/CharacterList#3" or a path below the list does not.
    QByteArray path(format);
    int i = 0;
    while (i < path.size() && path.at(i) == '/')
        ++i;
    path = path.mid(i);
    for (const char *root : kRootNames)
        if (path == QByteArray(root) + "/CharacterList")
            return true;
    return false;
}

} // namespace

// ---- Glyph change helpers ----------------------------------------------------------

bool QZAQffZAQFont::prepareGlyphChange(int fid, int cid)
{
    // Call this before a glyph's data is replaced and pass the resulting status to
    // finishGlyphChange. It returns false for a font other than 0 or when there is no character
    // list, and the caller must then leave the data alone.
    QZAQffZAQFontCharList *list = fid == 0 ? characterListOf(this) : nullptr;
    if (!list)
        return false;
    // If the list currently stands on this glyph, its child nodes are dropped first, so that they
    // do not outlive the data they were built from.
    if (list->currentItem() == static_cast<unsigned>(cid))
        list->unloadChildNodes();
    list->setChangedFlag(true);
    return true;
}

bool QZAQffZAQFont::finishGlyphChange(int status, int fid, int cid)
{
    // Status 0 marks the glyph's node path as changed. Status -1 also counts as success but marks
    // nothing. Any other value is reported to the user and returned as failure.
    if (status == 0) {
        const QZAQffPath path = glyphNodePath(fid, cid);
        markChanged(path.c_str());
        return true;
    }
    if (status == -1)
        return true;
    message(tr("[ERROR] set outline or revert glyph failed with error code %1.").arg(status));
    return false;
}

// ---- Font ----------------------------------------------------------------------

int QZAQffZAQFont::glyphCount(int fid)
{
    return fid == 0 ? static_cast<int>(uglNumGlyphs(m_pugl)) : QZAQffFont::glyphCount(fid);
}

int QZAQffZAQFont::fontFlags(int fid)
{
    // The base flags are kept and bits are only added. A be font with m_idFlags 0x200 gets 0xC0,
    // 0x0A and 0x200, together 0x2CA. A font that matches none of the tested pairs, such as a
    // scan-line font, gets just 0xC0 and the identifier bits.
    int flags = QZAQffFont::fontFlags(fid);
    if (fid != 0)
        return flags;
    RwsFont *font = uglRwsFont(m_pugl);
    if (font) {
        flags |= 0xC0;
        if (rws_font_is_be(font) || rws_font_is_ib(font))
            flags |= 0x0A;
        else if (rws_font_is_vdx(font) || rws_font_is_ii(font))
            flags |= 0x0C;
        else if (rws_font_is_qq(font) || rws_font_is_iq(font))
            flags |= 0x09;
    }
    return flags | (m_idFlags & 0x300);
}

ZAQGid QZAQffZAQFont::notdefGlyph(int)
{
    return ZAQGid();
}

ZAQGid QZAQffZAQFont::freeGlyphId(int fid, const ZAQGid &id)
{
    ZAQGid base = QZAQffFont::freeGlyphId(fid, id);
    if (fid != 0)
        return base;
    // An id that is not a character number carries no wish and is passed on as -1.
    const int wish = id.kind() == UCLNumType ? id.number() : -1;
    RwsFont *font = uglRwsFont(m_pugl);
    // Bit 0 tells the number search that the font comes from a block file, bit 1 that identifier
    // flag 0x200 is set through setFontFlags.
    int flags = (font && rws_font_block_file(font)) ? 1 : 0;
    if (m_idFlags & 0x200)
        flags |= 2;
    const int32_t number = uglFreeNumber(m_pugl, wish, flags);
    // -1 means that no number was found. It becomes a default id, which newGlyph recognises with
    // isValid.
    return number == -1 ? ZAQGid() : ZAQGid(static_cast<int>(number));
}

namespace {

// Reads selected items of the font header in one call. Callers pass null for the items they do not
// want. Without a loaded font it returns false and leaves the outputs untouched, so callers can
// fall back on the base class value.
bool headerWords(UGL *ugl, int32_t *cap, int32_t *body, int32_t *xh, int32_t *base, double *angle)
{
    RwsFont *font = uglRwsFont(ugl);
    if (!font)
        return false;
    RwsFontItems items;
    items.CapHeight = cap;
    items.BodySize = body;
    items.xHeight = xh;
    items.BaseDistance = base;
    items.ItalicAngle = angle;
    rws_font_info_items(font, 0, items);
    return true;
}

} // namespace

double QZAQffZAQFont::xHeight(int fid, bool *ok)
{
    // The base runs first and sets ok. Its value and its ok stand unless the header can be read,
    // in which case both are replaced. capHeight and italicAngle follow the same pattern.
    double base = QZAQffFont::xHeight(fid, ok);
    int32_t xh = 0;
    if (fid != 0 || !headerWords(m_pugl, nullptr, nullptr, &xh, nullptr, nullptr))
        return base;
    if (ok)
        *ok = true;
    return xh;
}

double QZAQffZAQFont::capHeight(int fid, bool *ok)
{
    double base = QZAQffFont::capHeight(fid, ok);
    int32_t cap = 0;
    if (fid != 0 || !headerWords(m_pugl, &cap, nullptr, nullptr, nullptr, nullptr))
        return base;
    if (ok)
        *ok = true;
    return cap;
}

double QZAQffZAQFont::italicAngle(int fid, bool *ok)
{
    double base = QZAQffFont::italicAngle(fid, ok);
    double angle = 0.0;
    if (fid != 0 || !headerWords(m_pugl, nullptr, nullptr, nullptr, nullptr, &angle))
        return base;
    if (ok)
        *ok = true;
    return angle;
}

bool QZAQffZAQFont::fontMetrics(int fid, double *unitsPerEm, double *xMin, double *yMin,
                                double *xMax, double *yMax, double *ascender, double *descender,
                                double *typoAscender, double *typoDescender, double *winAscent,
                                double *winDescent, int *flags)
{
    // The em size goes through a local variable because the caller may pass null for unitsPerEm,
    // while the code below needs the value in any case.
    double upm = 0.0;
    bool result = QZAQffFont::fontMetrics(fid, &upm, xMin, yMin, xMax, yMax, ascender, descender,
                                          typoAscender, typoDescender, winAscent, winDescent,
                                          flags);
    if (unitsPerEm)
        *unitsPerEm = upm;
    int32_t cap = 0, body = 0, base = 0;
    if (fid != 0 || !headerWords(m_pugl, &cap, &body, nullptr, &base, nullptr))
        return result;
    // The base is asked a second time with the body size preset in upm, and what upm holds
    // afterwards is what the caller receives. This call must come before the assignments below,
    // since it is given the same output pointers and could overwrite them.
    upm = body;
    result = QZAQffFont::fontMetrics(fid, &upm, xMin, yMin, xMax, yMax, ascender, descender,
                                     typoAscender, typoDescender, winAscent, winDescent, flags);
    if (unitsPerEm)
        *unitsPerEm = upm;
    // The capital height serves as each kind of ascender and the base distance as each kind of
    // descender. With a capital height of 700 and a base distance of 300, the ascenders are 700,
    // the descenders -300, and winDescent is the positive 300.
    const double asc = cap, desc = -static_cast<double>(base);
    for (double *p : {ascender, typoAscender, winAscent})
        if (p)
            *p = asc;
    for (double *p : {descender, typoDescender})
        if (p)
            *p = desc;
    if (winDescent)
        *winDescent = base;
    RwsFont *font = uglRwsFont(m_pugl);
    // A block file carries its own bounding box in the header. For other files only the vertical
    // limits are derived: a body size of 1000 and a base distance of 300 give yMin -300 and yMax
    // 1.2 * 1000 - 300 = 900, while xMin and xMax keep what the base call left there.
    if (RwsBlockFile *file = font ? rws_font_block_file(font) : nullptr) {
        if (xMin)
            *xMin = file->header.min_x;
        if (xMax)
            *xMax = file->header.max_x;
        if (yMin)
            *yMin = file->header.min_y;
        if (yMax)
            *yMax = file->header.max_y;
    } else {
        if (yMin)
            *yMin = desc;
        if (yMax)
            *yMax = 1.2 * upm + desc;
    }
    return result;
}

bool QZAQffZAQFont::verticalBounds(int fid, double *yMin, double *unitsPerEm, double *height)
{
    double upm = 0.0, desc = 0.0;
    if (!fontMetrics(fid, &upm, nullptr, nullptr, nullptr, nullptr, nullptr, &desc, nullptr,
                     nullptr, nullptr, nullptr, nullptr)) {
        // The failed call may already have written to upm, so it is cleared before the defaults
        // are requested.
        upm = 0.0;
        defaultFontMetrics(&upm, nullptr, nullptr, nullptr, nullptr, nullptr, &desc, nullptr,
                           nullptr, nullptr, nullptr, nullptr);
    }
    if (yMin)
        *yMin = desc;
    if (unitsPerEm)
        *unitsPerEm = 1.2 * upm;
    // The height is 1.2 times the em size, the same factor fontMetrics uses for yMax, so a body
    // size of 1000 gives 1200, which is the span from -300 to 900.
    if (height)
        *height = 1.2 * upm;
    return upm > 0.0;
}

QZAQffXNode QZAQffZAQFont::glyphListNode(int fid)
{
    QZAQffXNode base = QZAQffFont::glyphListNode(fid);
    if (fid != 0)
        return base;
    // The wrapped list can be null, which is why saveGlyph tests the handle's list before using
    // it.
    return QZAQffXNode(characterListOf(this));
}

const char *QZAQffZAQFont::glyphKeyName() const
{
    // This is the key under which character numbers stand in the code table. importCodeTable
    // checks that it is present, and clipboardGlyphId uses it as the target of its lookup.
    return "ZAQNum";
}

const ChaTable *QZAQffZAQFont::codeTable() const
{
    return m_codeTable;
}

bool QZAQffZAQFont::setFontFlags(int fid, int flags, bool notify)
{
    // Only the two identifier bits in 0x300 are held here. If they equal the stored ones, the call
    // goes to the base. If they differ, they are stored and the base is not called. For example,
    // flags 0x2CA with m_idFlags 0 stores 0x200, which later changes the search in freeGlyphId.
    if ((flags & 0x300) == m_idFlags)
        return QZAQffFont::setFontFlags(fid, flags, notify);
    m_idFlags = flags & 0x300;
    if (notify)
        emit attributesChanged();
    return true;
}

// ---- Glyph set -------------------------------------------------------------------

bool QZAQffZAQFont::newGlyph(int fid, const ZAQGid &wanted)
{
    if (fid != 0)
        return false;
    bool result = false;
    // The number is chosen before the list grows, so a font without a free number is left
    // unchanged.
    const ZAQGid id = freeGlyphId(0, wanted);
    if (!id.isValid()) {
        message(tr("[ERROR] No free character number found for new glyph."));
    } else {
        QZAQffXNode list = glyphListNode(0);
        const unsigned n = list.itemCount();
        // The selection names the last item, so the new one is appended: with five characters it
        // is item 4 and the new character gets index 5. An empty list has no last item and uses
        // 0xFFFFFFFF instead.
        QZAQffSelection selection(list.pathCStr(), n == 0 ? 0xFFFFFFFFu : n - 1, 0xFFFFFFFFu);
        list.growSelection(selection, 1, false);
        // Success is judged by the item count, not by a return value. The number is written into
        // the new character before the selection is committed.
        if (list.itemCount() == n + 1) {
            list.setItemInt(n, "CharacterHeader/ZAQNumber", id.number(), false);
            list.commitSelection(selection, 1, true);
            result = true;
        }
    }
    if (!result)
        message(tr("[ERROR] Failed to add a new glyph to font file \"%1\".").arg(fileName()));
    return result;
}

bool QZAQffZAQFont::addMissingGlyphs(int fid, ZAQCodeGidList *codes, double advanceWidth)
{
    // The base runs for font 0 too, but its result is returned only when there is no character
    // list.
    bool base = QZAQffFont::addMissingGlyphs(fid, codes, advanceWidth);
    if (fid != 0)
        return base;
    QZAQffZAQFontCharList *list = characterListOf(this);
    return list ? list->addMissingCharacters(codes, advanceWidth) : base;
}

bool QZAQffZAQFont::importCodeTable(const QString &path)
{
    // Signals are blocked while the old table is removed, because removeCodeTable emits
    // attachmentChanged itself. Listeners then hear of the exchange once, after the new table has
    // been read.
    blockSignals(true);
    removeCodeTable();
    blockSignals(false);
    const bool ok = cha_table_read(path.toLocal8Bit().constData(), m_codeTable) == 0;
    // A missing key gives a warning but does not alter the result, which reflects only whether the
    // file was read. If reading fails, the previous table is already gone, and the signal is still
    // emitted.
    if (cha_table_key_type(m_codeTable, glyphKeyName()) == -1)
        message(tr("[WARNING] Missing key \"%1\" in encoding file \"%2\".")
                    .arg(QString::fromLatin1(glyphKeyName()), path));
    emit attachmentChanged("CHA");
    return ok;
}

void QZAQffZAQFont::removeCodeTable()
{
    cha_table_free(m_codeTable);
    emit attachmentChanged("CHA");
}

// ---- Glyph identifiers and paths ---------------------------------------------------

int QZAQffZAQFont::glyphIndex(const ZAQGid &id, int fid)
{
    const int base = QZAQffFont::glyphIndex(id, fid);
    if (fid != 0 || id.kind() != UCLNumType)
        return base;
    return uglIndexOfNumber(m_pugl, 0xFFFFFFFFu, 0, id.number());
}

ZAQGid QZAQffZAQFont::glyphId(int cid, int fid)
{
    ZAQGid base = QZAQffFont::glyphId(cid, fid);
    if (fid != 0)
        return base;
    // The index is checked for being negative before the cast, since -1 would otherwise turn into
    // a huge unsigned value.
    if (!m_pugl || cid < 0 || static_cast<uint32_t>(cid) >= uglNumGlyphs(m_pugl))
        return base;
    return ZAQGid(static_cast<int>(uglIndexNumber(m_pugl, cid)));
}

QString QZAQffZAQFont::glyphIdSuffix(const ZAQGid &id, int fid)
{
    const QString base = QZAQffFont::glyphIdSuffix(id, fid);
    if (fid != 0 || glyphIndex(id, fid) == -1)
        return base;
    // codeTableGlyphId reads this form back: number 65 becomes "ZAQ65", and that name leads to
    // number 65 again.
    return QStringLiteral("ZAQ%1").arg(id.number());
}

ZAQGid QZAQffZAQFont::codeTableGlyphId(const QString &psName, int fid)
{
    ZAQGid base = QZAQffFont::codeTableGlyphId(psName, fid);
    // A valid answer from the base takes precedence. The "ZAQ" form is tried only after that, and
    // its number must belong to a character present in the font.
    if (fid != 0 || base.isValid())
        return base;
    int number = 0;
    if (std::sscanf(psName.toLatin1().constData(), "ZAQ%d", &number) != 1)
        return base;
    const ZAQGid id(number);
    return containsGlyph(id, fid) ? id : ZAQGid();
}

QZAQffPath QZAQffZAQFont::glyphNodePath(int fid, int cid)
{
    QZAQffPath base = QZAQffFont::glyphNodePath(fid, cid);
    const QByteArray root = formatRootName();
    if (fid != 0 || cid == -1 || !m_pugl)
        return base;
    char text[64];
    // The number after the hash is the glyph's index in the list, not its character number. Index
    // 12 in a be file may give "/ZAQBE/CharacterList#12".
    std::snprintf(text, sizeof text, "/%5s/CharacterList#%u", root.constData(),
                  static_cast<unsigned>(cid));
    return QZAQffPath(std::string(text));
}

bool QZAQffZAQFont::parseGlyphNodePath(const char *path, int *fid, int *cid)
{
    // The outputs are set before parsing, so a path that does not match leaves fid 0 and cid -1.
    if (fid)
        *fid = 0;
    if (cid)
        *cid = -1;
    if (!path)
        return false;
    char root[6] = {};
    unsigned index = 0;
    // The width of 5 keeps the root within its six bytes, terminator included; a longer root fails
    // because the next character is not a slash. Text after the index is ignored, so
    // "/ZAQBE/CharacterList#12/PointList" gives cid 12.
    if (std::sscanf(path, "/%5[^/ \t\n]/CharacterList#%u", root, &index) != 2)
        return false;
    if (cid)
        *cid = static_cast<int>(index);
    return true;
}

// ---- Glyph data -------------------------------------------------------------------

template <class Fn>
bool QZAQffZAQFont::withGlyphRecord(int cid, int flags, const char *what, Fn fn)
{
    // Runs fn on the prepared record of one glyph. A true result means that fn was called, not
    // that the record loaded without error. The text in what needs two placeholders, for the
    // character number and the status, and is marked with QT_TR_NOOP at the call site because tr
    // gets only a variable here.
    if (!m_pugl || cid < 0 || static_cast<uint32_t>(cid) >= uglNumGlyphs(m_pugl))
        return false;
    const uint32_t mode = (flags & 4) ? (UGL_RWB_PREPARE | UGL_RWB_FROM_SOURCE) : UGL_RWB_PREPARE;
    // Edits still held in the field nodes are stored before the record is fetched, so that the
    // record reflects them.
    QZAQffNode::storeChildNodes();
    RwsChar *rec = uglIndexRwbData(m_pugl, cid, mode);
    if (!rec)
        return false;
    const int status = rws_char_status(rec);
    // Status 18 is passed over in silence like 0. Other values are reported, yet fn still runs on
    // whatever the record holds.
    if (status != 0 && status != 18)
        message(tr(what).arg(glyphNumber(cid, 0)).arg(status));
    fn(rec);
    // The record is released here, so fn must copy what it needs and keep no pointer to it.
    uglIndexRwbDataFree(m_pugl, cid, &rec);
    return true;
}

bool QZAQffZAQFont::glyphMetrics(int fid, int cid, int flags, double *lsb, double *rsb,
                                 double *tsb, double *bsb, double *xMin, double *yMin,
                                 double *xMax, double *yMax)
{
    // These base values remain in the outputs if the record cannot be obtained; the function then
    // returns false.
    const bool base = QZAQffFont::glyphMetrics(fid, cid, flags, lsb, rsb, tsb, bsb, xMin, yMin,
                                               xMax, yMax);
    if (fid != 0)
        return base;
    return withGlyphRecord(
        cid, flags,
        QT_TR_NOOP("[ERROR] Load metrics of character number %1 failed with error code %2."),
        [&](RwsChar *rec) {
            int npoints = 0;
            double l = 0, r = 0, x0 = 0, x1 = 0, y0 = 0, y1 = 0;
            rws_char_header(rec, 0, nullptr, nullptr, nullptr, &npoints, nullptr, &l, nullptr, &r,
                            &x0, &x1, &y0, &y1, nullptr);
            const double own = rws_char_lsb(rec);
            // When the record's own left side bearing differs from the header's, the difference
            // moves to the right side, so the sum stays the same: 50 and 40 with an own bearing of
            // 30 become 30 and 60.
            if (l != own) {
                r += l - own;
                l = own;
            }
            // Format 5 is the one glyphImage makes images from. Its box is extended by one unit to
            // the left and downwards, so 10 to 20 becomes 9 to 20. Without points the box
            // collapses to zero width and height.
            if (rws_char_outline_format(rec) == 5) {
                x0 -= 1.0;
                y0 -= 1.0;
                if (npoints == 0) {
                    x1 = x0;
                    y1 = y0;
                }
            }
            const double top = rws_char_tsb(rec);
            if (lsb)
                *lsb = l;
            if (rsb)
                *rsb = r;
            if (tsb)
                *tsb = top;
            // y1 + top is the upper end of the vertical advance, and subtracting the advance gives
            // its lower end; the bearing is the distance from there up to y0. With y1 700, top
            // 100, advance 1000 and y0 -200, the lower end is -200 and the bearing is 0.
            if (bsb)
                *bsb = y0 + (rws_char_vadvance(rec) - top - y1);
            if (xMin)
                *xMin = x0;
            if (yMin)
                *yMin = y0;
            if (xMax)
                *xMax = x1;
            if (yMax)
                *yMax = y1;
        });
}

QZAQOutline *QZAQffZAQFont::glyphOutline(int fid, int cid, int xPpem, int yPpem, double xScale,
                                         double yScale, int flags)
{
    QZAQOutline *base = QZAQffFont::glyphOutline(fid, cid, xPpem, yPpem, xScale, yScale, flags);
    if (fid != 0)
        return base;
    // The base outline is owned here and not used for font 0. If no record can be obtained, the
    // result is null, with no fallback to the base.
    delete base;
    QZAQOutline *outline = nullptr;
    withGlyphRecord(
        cid, flags,
        QT_TR_NOOP("[ERROR] Load outline of character number %1 failed with error code %2."),
        [&](RwsChar *rec) { outline = QZAQOutline::create(rec); });
    return outline;
}

QZAQImage *QZAQffZAQFont::glyphImage(int fid, int cid, int xPpem, int yPpem, int flags)
{
    QZAQImage *base = QZAQffFont::glyphImage(fid, cid, xPpem, yPpem, flags);
    if (fid != 0)
        return base;
    QZAQImage *image = nullptr;
    withGlyphRecord(
        cid, flags,
        QT_TR_NOOP("[ERROR] Load image of character number %1 failed with error code %2."),
        [&](RwsChar *rec) {
            // Records of other formats leave image null, and the base image is then returned. Only
            // one of the two images reaches the caller; the base image is deleted when it is
            // replaced.
            if (rws_char_outline_format(rec) == 5)
                image = new QZAQImage(rec);
        });
    if (image) {
        delete base;
        return image;
    }
    return base;
}

QZAQffNode *QZAQffZAQFont::glyphPointListNode(int fid, int cid)
{
    if (fid != 0 || cid == -1)
        return QZAQffFont::glyphPointListNode(fid, cid);
    const QZAQffPath path = glyphNodePath(fid, cid);
    if (path.str().empty())
        return nullptr;
    return findNode((path.str() + "/PointList").c_str(), 3);
}

int QZAQffZAQFont::glyphVersionOriginal(int, int)
{
    // The load time serves as the version of every glyph alike. saveGlyph renews it, so saving one
    // glyph moves the original version of all of them.
    return static_cast<int>(m_loadTime);
}

int QZAQffZAQFont::glyphVersionCurrent(int fid, int cid)
{
    // An increment of 0 asks about this very glyph: getting cid back means that it is changed. The
    // test against -1 is needed because glyphChanged also returns -1 for no match, which would
    // equal an invalid cid.
    if (glyphChanged(fid, cid, 0) == cid && cid != -1)
        return -1;
    return glyphVersionOriginal(fid, cid);
}

int QZAQffZAQFont::glyphChanged(int fid, int cid, int increment)
{
    if (fid != 0)
        return -1;
    return uglIndexNextChanged(m_pugl, cid, increment);
}

// ---- Glyph changes -----------------------------------------------------------------

bool QZAQffZAQFont::setOutline(int fid, int cid, QZAQOutline *outline)
{
    // prepareGlyphChange comes last in the condition because it already touches the node tree; a
    // missing or empty outline is turned away before that.
    if (!outline || !outline->data() || !prepareGlyphChange(fid, cid))
        return false;
    const int status = uglIndexSetRwb(m_pugl, cid, outline->data(), 0);
    return finishGlyphChange(status, fid, cid);
}

bool QZAQffZAQFont::setImage(int fid, int cid, QZAQImage *image)
{
    RwsFont *font = uglRwsFont(m_pugl);
    // Only a scan-line font takes an image: any other would lose its outline.
    if (!image || !font || !rws_font_is_sc(font))
        return QZAQffFont::setImage(fid, cid, image);
    // The converted record belongs to this function and is freed below whether or not the glyph
    // could be set. Conversion comes before prepareGlyphChange, so a failed one leaves the
    // character list untouched.
    RwsChar *rec = image->toScanLineChar(rws_font_scan_type(font));
    if (!rec)
        return false;
    bool result = false;
    if (prepareGlyphChange(fid, cid))
        result = finishGlyphChange(uglIndexSetRwb(m_pugl, cid, rec, 0), fid, cid);
    rws_char_free(&rec);
    return result;
}

bool QZAQffZAQFont::setGlyphId(int fid, int cid, const ZAQGid &id)
{
    if (QZAQffFont::setGlyphId(fid, cid, id))
        return true;
    if (fid != 0 || cid == -1 || id.kind() != UCLNumType)
        return false;
    QZAQffXNode list = glyphListNode(0);
    list.setItemInt(static_cast<unsigned>(cid), "CharacterHeader/ZAQNumber", id.number(), true);
    bool ok = false;
    // setItemInt gives no result that is used here, so the number is read back through a newly
    // fetched list node. The change counts as done only if the value read equals the one
    // requested.
    QZAQffXNode again = glyphListNode(0);
    const int number = again.itemIntValue(static_cast<unsigned>(cid), "CharacterHeader/ZAQNumber", &ok);
    return ok && number == id.number();
}

bool QZAQffZAQFont::revertGlyph(int fid, int cid)
{
    if (!prepareGlyphChange(fid, cid))
        return false;
    return finishGlyphChange(uglIndexRevertGlyph(m_pugl, cid), fid, cid);
}

bool QZAQffZAQFont::saveGlyph(int fid, int cid)
{
    QZAQffXNode handle = glyphListNode(fid);
    QZAQffList *list = fid == 0 ? handle.list() : nullptr;
    if (!list)
        return false;
    // Pending edits of the loaded item must be stored before the save, or they would not be part
    // of what is written.
    list->storeIfLoaded();
    const int status = uglIndexRwsGlyphSave(m_pugl, cid);
    if (status != 0) {
        message(tr("[ERROR] uglIndexRwsGlyphSave( m_pugl, %1 ) failed with error code %2.")
                    .arg(cid)
                    .arg(status));
        return false;
    }
    m_loadTime = std::time(nullptr);
    // The nodes are unloaded only after a successful save, so after an error the loaded item stays
    // as it was. The path is built from the list's own path and the index.
    list->unloadChildNodes();
    const QByteArray path = list->nodePath() + "#" + QByteArray::number(cid);
    markChanged(path.constData());
    return true;
}

// ---- Keys and clipboard ----------------------------------------------------------------

QString QZAQffZAQFont::encodingName(int fid, int keyIndex)
{
    // Key index -1 stands for the character number itself, not for a key of the code table.
    // codeKeyLabel treats it the same way.
    if (keyIndex == -1)
        return QStringLiteral("Character Number");
    return QZAQffFont::encodingName(fid, keyIndex);
}

QString QZAQffZAQFont::codeKeyLabel(int fid, int keyIndex)
{
    if (keyIndex == -1)
        return QStringLiteral("Character Number");
    return QZAQffFont::codeKeyLabel(fid, keyIndex);
}

ZAQGid QZAQffZAQFont::clipboardGlyphId(const QZAQClipboard *clipboard)
{
    ZAQGid result = QZAQffFont::clipboardGlyphId(clipboard);
    if (!clipboard || clipboard->isEmpty())
        return result;
    auto *board = const_cast<QZAQClipboard *>(clipboard);
    void *bytes = nullptr;
    unsigned length = 0;
    board->lastData(&bytes, &length);
    if (!bytes || length == 0)
        return result;
    RwsChar *rec = rws_char_new();
    size_t size = length;
    // The number is 0 if no record could be created or the bytes do not parse as one. Since 0 and
    // negative numbers are rejected below, such content leads to the base result.
    const int number = (rec && rwb_from_block(rec, bytes, &size) == 0) ? rws_char_number(rec) : 0;
    rws_char_free(&rec);
    if (number <= 0)
        return result;
    const char *format = clipboard->lastFormatName();
    // Data copied from a character list of these formats already carries a real character number,
    // which is used directly.
    if (isCharacterListPath(format))
        return ZAQGid(number);
    if (format && qstrcmp(format, "/UFO/Contents") == 0) {
        // For UFO data the number is an index into the glyph name table. The name found there is
        // looked up in the code table from PSName to character number, and the first match is
        // taken. Without a code table that has both keys, the lookup is skipped and the base
        // result stands.
        const char *name = glyphNameTable().string(static_cast<uint32_t>(number));
        const int32_t ps = codeKeyType("PSName");
        const int32_t zaq = codeKeyType(glyphKeyName());
        if (ps >= 0 && zaq >= 0) {
            int32_t count = 0;
            int32_t found[1] = {0};
            if (cha_table_lookup32(m_codeTable, ps, zaq, name, &count, found, 1) == 0 && count > 0)
                result = ZAQGid(static_cast<int>(found[0]));
        }
        // The warning depends on the final result, so it is not shown when the base had already
        // found a valid id.
        if (!result.isValid())
            message(tr("[WARNING] Missing character number for glyph name \"%1\".")
                        .arg(QString::fromUtf8(name ? name : "")));
    }
    return result;
}

QZAQUndoStack *QZAQffZAQFont::undoStack(int fid)
{
    // Font 0 has one undo and one redo stack for all its glyphs; other indices are left to the
    // base.
    return fid == 0 ? m_undo : QZAQffFont::undoStack(fid);
}

QZAQUndoStack *QZAQffZAQFont::redoStack(int fid)
{
    return fid == 0 ? m_redo : QZAQffFont::redoStack(fid);
}
