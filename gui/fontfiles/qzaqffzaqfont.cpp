// The core headers come before Qt's: Qt defines "slots" as a macro.
#include "fontstore/fontstore.h"
#include "generator/generator.h"

#include "gui/fontfiles/qzaqffzaqfont.h"

#include <QDateTime>
#include <QFile>
#include <cstring>
#include <vector>

#include "gui/glyph/qzaqoutline.h"
#include "gui/nodetree/qzaqmessagesink.h"


namespace {

// The store unit on which the node reads a file's directory.
constexpr int32_t kDirectoryUnit = 93;
// Counted in 16-bit words, so the buffer takes 200000 bytes. The same number is passed to the
// reading calls as the size.
constexpr int32_t kImageWords = 100000;

} // namespace

// Only the file type is determined here; the directory is read by load() on first use and the
// glyph records by record(). The time in seconds serves as the version of every unedited glyph.
QZAQffZAQFont::QZAQffZAQFont(const QString &path, int flags)
    : QZAQffFile(path, flags == 1 ? 1u : 3u),
      m_loadTime(static_cast<int>(QDateTime::currentSecsSinceEpoch()))
{
    setFileType(fileFormat(filePath()));
}

QZAQffZAQFont::~QZAQffZAQFont()
{
    // This has to happen here and not in the base destructor, where virtual calls no longer reach
    // this class. The records are freed by hand because the maps hold plain pointers.
    revertFile();
    dropRecords();
}

void QZAQffZAQFont::load()
{
    if (m_loaded)
        return;
    // Set before reading, so a file that fails is not read again on each query. Failures before
    // the directory loop leave the number list empty, and the font then has no glyphs.
    // deleteChildNodes() clears the flag and allows a new attempt.
    m_loaded = true;
    const QByteArray path = QFile::encodeName(filePath());
    if (path.size() > kSeqMaxPath)
        return;
    char field[kSeqPathField];
    // The path goes out padded with blanks and without a terminating zero; the field length
    // travels as the last argument.
    std::memset(field, ' ', sizeof field);
    std::memcpy(field, path.constData(), static_cast<size_t>(path.size()));

    std::vector<int16_t> image(kImageWords, 0);
    int32_t fn = 4, unit = kDirectoryUnit, size = kImageWords, status = 0;
    char kind = 's';
    rws(&fn, &unit, field, image.data(), &size, &kind, &status, kSeqPathField);
    if (status != 0)
        return;
    SeqHeaderInfo info;
    if (seq_header_parse(image.data(), kImageWords, &info) == 0) {
        // The offset is in bytes although the image is an array of 16-bit words: byte 98 is the
        // start of word 49. The two characters found there are what fontFlags() compares.
        const char *tag = reinterpret_cast<const char *>(image.data()) + 98;
        m_tag = QString::fromLatin1(tag, 2);
        // A body size that is zero or negative is ignored and the member keeps its value.
        if (image[60] > 0)
            m_body = image[60];
        int32_t number = 0, record = 0, word = 0, st = 0;
        const int32_t next = 2;
        // The entry count is only an upper limit: with 3 entries the routine is called at most 4
        // times, and the first nonzero status ends the loop. The variables passed by address live
        // outside the loop and keep their values from one call to the next.
        for (int32_t k = 0; k <= info.entries; ++k) {
            vdx_chardir(&next, &number, &record, &word, image.data(), nullptr, &st, kImageWords);
            if (st != 0)
                break;
            // The position in this list is the glyph index (cid) used throughout the class, and
            // the entry is the character number. The two must not be confused: the maps are keyed
            // by index, while the font library is asked by number.
            m_numbers.append(charnum_from_stored(number));
        }
    }
    // Reached whether or not the header could be parsed; only a failing first call skips it.
    fn = 5;
    rws(&fn, &unit, field, image.data(), &size, &kind, &status, kSeqPathField);
}

int QZAQffZAQFont::glyphCount(int fid)
{
    // The file holds a single font, so any index other than 0 has no glyphs.
    if (fid != 0)
        return 0;
    load();
    return m_numbers.size();
}

QString QZAQffZAQFont::formatTag()
{
    load();
    return m_tag;
}

QZAQffPath QZAQffZAQFont::glyphNodePath(int fid, int cid)
{
    // Loading comes before the range check, as the number list is empty until then and every index
    // would be refused. The path has the same root for all format tags.
    load();
    if (fid != 0 || cid < 0 || cid >= m_numbers.size())
        return QZAQffPath();
    return QZAQffPath(QStringLiteral("/ZAQBE/CharacterList#%1").arg(cid).toStdString());
}

bool QZAQffZAQFont::parseGlyphNodePath(const char *path, int *fontIndex, int *glyphIndex)
{
    QZAQffFont::parseGlyphNodePath(path, fontIndex, glyphIndex);
    if (!path)
        return false;
    const QString text = QString::fromUtf8(path);
    // Only a path that ends in a character item is accepted. "/ZAQBE/CharacterList#7" gives 7;
    // "/ZAQBE/CharacterList#7/PointList#2" fails because its last "#" follows another list, and
    // "#7/CharacterHeader" fails because the rest is not a number.
    const int hash = text.lastIndexOf(QLatin1Char('#'));
    if (hash < 0 || !text.left(hash).endsWith(QLatin1String("/CharacterList")))
        return false;
    bool ok = false;
    const int index = text.mid(hash + 1).toInt(&ok);
    load();
    if (!ok || index < 0 || index >= m_numbers.size())
        return false;
    if (fontIndex)
        *fontIndex = 0;
    if (glyphIndex)
        *glyphIndex = index;
    return true;
}

ZAQGid QZAQffZAQFont::glyphId(int cid, int fid)
{
    load();
    if (fid != 0 || cid < 0 || cid >= m_numbers.size())
        return ZAQGid();
    return ZAQGid(m_numbers.at(cid));
}

int QZAQffZAQFont::glyphIndex(const ZAQGid &id, int fid)
{
    load();
    if (fid != 0 || id.kind() != UCLNumType)
        return -1;
    // The reverse of glyphId(). If a number occurs twice the first index wins, and an absent
    // number gives -1.
    return m_numbers.indexOf(id.number());
}

void QZAQffZAQFont::updatePrefs() {}

void QZAQffZAQFont::deleteChildNodes()
{
    // Returns the object to its unread state, so the next query reads the directory again. Unsaved
    // glyph edits are discarded as well, since dropRecords() also empties the edited map.
    QZAQffFile::deleteChildNodes();
    m_numbers.clear();
    m_loaded = false;
    dropRecords();
}

void QZAQffZAQFont::dropRecords()
{
    for (auto &r : m_stored)
        rws_char_free(&r.second);
    for (auto &r : m_edited)
        rws_char_free(&r.second);
    m_stored.clear();
    m_edited.clear();
    // The header values are read together with a record, so they are due again once the records
    // are gone.
    m_headerRead = false;
}

// ---------------------------------------------------------------- glyph data

namespace {

// The font file opened for reading, closed and freed when the guard goes.
struct OpenFont {
    // Null after construction means that the font could not be opened; callers have to test it
    // before use.
    RwsFont *font = nullptr;
    OpenFont(const QString &path, int mode)
    {
        font = rws_font_new(0);
        if (font && rws_open(font, QFile::encodeName(path).constData(), nullptr, mode) != 0)
            rws_font_free(&font);
    }
    ~OpenFont()
    {
        if (font) {
            rws_close(font);
            rws_font_free(&font);
        }
    }
};

} // namespace

// Returns a pointer that the maps still own, so callers must not free it or keep it past an edit,
// a revert, a save or dropRecords(). An edited record takes precedence unless the stored one is
// asked for. A bad index or an unreadable glyph gives null.
RwsChar *QZAQffZAQFont::record(int cid, bool stored)
{
    load();
    if (cid < 0 || cid >= m_numbers.size())
        return nullptr;
    if (!stored) {
        auto e = m_edited.find(cid);
        if (e != m_edited.end())
            return e->second;
    }
    // An entry may be null, left by an earlier failed read; it is returned as it is, without
    // opening the file again.
    auto it = m_stored.find(cid);
    if (it != m_stored.end())
        return it->second;
    OpenFont f(filePath(), RWS_OPEN_READ);
    if (!f.font)
        return nullptr;
    // The header values come along with the first opening. Metrics methods call record(0, true)
    // just for this effect.
    if (!m_headerRead) {
        int32_t cap = 0, base = 0;
        double angle = 0;
        RwsFontItems items;
        items.CapHeight = &cap;
        items.BaseDistance = &base;
        items.ItalicAngle = &angle;
        rws_font_info_items(f.font, 0, items);
        m_capHeight = cap;
        m_baseDistance = base;
        m_italicAngle = angle;
        m_headerRead = true;
    }
    // One opening reads every glyph not read yet: a display asks for many.
    RwsChar *wanted = nullptr;
    // The first request in a font of 300 glyphs reads all 300, and later requests are answered
    // from the map. Glyphs already present, failed ones included, are skipped.
    for (int i = 0; i < m_numbers.size(); ++i) {
        if (m_stored.count(i))
            continue;
        RwsChar *ch = rws_char_new();
        const int st = ch ? rwbs_read(f.font, ch, m_numbers.at(i), 0) : RWS_NO_MEMORY;
        if (st != 0 && st != RWS_NO_FURTHER) {
            QZAQMessageSink::message(
                tr("[ERROR] Load outline of character number %1 failed with error code %2.")
                    .arg(m_numbers.at(i))
                    .arg(st),
                true);
            rws_char_free(&ch);
            m_stored[i] = nullptr;  // not tried again
            continue;
        }
        // Read records get the room of their points only.
        rws_char_resize_points(ch, RWS_RESIZE_SHRINK, rws_char_npoints(ch));
        m_stored[i] = ch;
        if (i == cid)
            wanted = ch;
    }
    return wanted;
}

int QZAQffZAQFont::fontFlags(int fid)
{
    int flags = QZAQffFont::fontFlags(fid);
    if (fid != 0)
        return flags;
    const QString tag = formatTag();
    if (tag.isEmpty())
        return flags;
    // Any readable tag gets the common bits, and a known pair of tags adds one more: "qq" gives
    // 0xC8 | 0x1 = 0xC9. Other tags keep just the common bits.
    flags |= 0xC8;
    if (tag == QLatin1String("qq") || tag == QLatin1String("iq"))
        flags |= 0x1;
    else if (tag == QLatin1String("be") || tag == QLatin1String("ib"))
        flags |= 0x2;
    else if (tag == QLatin1String("vx") || tag == QLatin1String("ii"))
        flags |= 0x4;
    return flags;
}

bool QZAQffZAQFont::fontMetrics(int fid, double *unitsPerEm, double *xMin, double *yMin,
                                double *xMax, double *yMax, double *ascender, double *descender,
                                double *typoAscender, double *typoDescender, double *winAscent,
                                double *winDescent, int *flags)
{
    double upm = 0;
    bool ok = QZAQffFont::fontMetrics(fid, &upm, xMin, yMin, xMax, yMax, ascender, descender,
                                      typoAscender, typoDescender, winAscent, winDescent, flags);
    if (fid != 0) {
        if (unitsPerEm)
            *unitsPerEm = upm;
        return ok;
    }
    load();
    if (!m_numbers.isEmpty())
        record(0, true);  // reads the header values
    // The base class is called again, this time with the body size from the file in upm, so the
    // metrics for font 0 come from this second call.
    upm = m_body;
    ok = QZAQffFont::fontMetrics(fid, &upm, xMin, yMin, xMax, yMax, ascender, descender,
                                 typoAscender, typoDescender, winAscent, winDescent, flags);
    if (unitsPerEm)
        *unitsPerEm = upm;
    if (m_headerRead) {
        // The header values replace the general ones. With upm 1000 and a base distance of 250,
        // the descenders and yMin are -250 and yMax is 1200 - 250 = 950. winDescent alone carries
        // the distance as a positive 250.
        const double asc = m_capHeight, desc = -m_baseDistance;
        for (double *p : {ascender, typoAscender, winAscent})
            if (p)
                *p = asc;
        for (double *p : {descender, typoDescender})
            if (p)
                *p = desc;
        if (winDescent)
            *winDescent = m_baseDistance;
        if (yMin)
            *yMin = desc;
        if (yMax)
            *yMax = 1.2 * upm + desc;
    }
    return ok;
}

bool QZAQffZAQFont::verticalBounds(int fid, double *yMin, double *unitsPerEm, double *height)
{
    double upm = 0, desc = 0;
    if (!fontMetrics(fid, &upm, nullptr, nullptr, nullptr, nullptr, nullptr, &desc, nullptr,
                     nullptr, nullptr, nullptr, nullptr)) {
        upm = 0;
        defaultFontMetrics(&upm, nullptr, nullptr, nullptr, nullptr, nullptr, &desc, nullptr,
                           nullptr, nullptr, nullptr, nullptr);
    }
    if (yMin)
        *yMin = desc;
    // The em is widened by the same factor that fontMetrics() uses for yMax: with upm 1000 and
    // descender -250 the range starts at -250 and is 1200 high, so it ends at 950.
    if (unitsPerEm)
        *unitsPerEm = 1.2 * upm;
    if (height)
        *height = 1.2 * upm;
    return upm > 0;
}

double QZAQffZAQFont::italicAngle(int fid, bool *ok)
{
    const double base = QZAQffFont::italicAngle(fid, ok);
    if (fid != 0)
        return base;
    load();
    // The record itself is not needed; reading it fills in the angle from the font header.
    if (!m_numbers.isEmpty())
        record(0, true);
    if (ok)
        *ok = true;
    return m_italicAngle;
}

bool QZAQffZAQFont::glyphMetrics(int fid, int cid, int flags, double *lsb, double *rsb,
                                 double *tsb, double *bsb, double *xMin, double *yMin,
                                 double *xMax, double *yMax)
{
    const bool base = QZAQffFont::glyphMetrics(fid, cid, flags, lsb, rsb, tsb, bsb, xMin, yMin,
                                               xMax, yMax);
    if (fid != 0)
        return base;
    // Bit 0x4 asks for the glyph as stored in the file, bypassing an unsaved edit. glyphOutline()
    // reads the bit in the same way.
    RwsChar *rec = record(cid, flags & 0x4);
    if (!rec)
        return false;
    double hl = 0, hr = 0, x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    int npoints = 0;
    rws_char_header(rec, 0, nullptr, nullptr, nullptr, &npoints, nullptr, &hl, nullptr, &hr, &x0,
                    &x1, &y0, &y1, nullptr);
    const double own = rws_char_lsb(rec);
    // If the header's left bearing differs from the record's own, the difference moves to the
    // right side and the sum stays the same: 50 and 40 with an own value of 30 become 30 and 60.
    if (hl != own) {
        hr += hl - own;
        hl = own;
    }
    // For scanned glyphs the lower and left limits move out by one unit. Without points the box
    // shrinks to that one corner, so its width and height are zero.
    if (rws_char_outline_format(rec) == RWS_FORMAT_SCAN) {
        x0 -= 1;
        y0 -= 1;
        if (npoints == 0) {
            x1 = x0;
            y1 = y0;
        }
    }
    const double top = rws_char_tsb(rec);
    // The bottom bearing is what the vertical advance leaves over: advance 1000, top bearing 100
    // and a box from 0 to 700 give 200. The order must match that of the output pointers below,
    // any of which may be null.
    const double values[8] = {hl, hr, top, y0 + (rws_char_vadvance(rec) - top - y1), x0, y0, x1, y1};
    double *outs[8] = {lsb, rsb, tsb, bsb, xMin, yMin, xMax, yMax};
    for (int i = 0; i < 8; ++i)
        if (outs[i])
            *outs[i] = values[i];
    return true;
}

QZAQOutline *QZAQffZAQFont::glyphOutline(int fid, int cid, int xPpem, int yPpem, double xScale,
                                         double yScale, int flags)
{
    if (fid != 0)
        return QZAQffFont::glyphOutline(fid, cid, xPpem, yPpem, xScale, yScale, flags);
    RwsChar *rec = record(cid, flags & 0x4);
    return rec ? QZAQOutline::create(rec) : nullptr;
}

int QZAQffZAQFont::glyphVersionOriginal(int, int)
{
    return m_loadTime;
}

int QZAQffZAQFont::glyphVersionCurrent(int fid, int cid)
{
    // An edited glyph reports version -1. The extra test is needed because glyphChanged() also
    // answers -1 for "not edited", which would otherwise look like a match for index -1.
    return glyphChanged(fid, cid, 0) == cid && cid != -1 ? -1 : glyphVersionOriginal(fid, cid);
}

int QZAQffZAQFont::glyphChanged(int fid, int cid, int increment)
{
    if (fid != 0 || m_edited.empty())
        return -1;
    // Zero asks whether this glyph is edited; a positive or negative step asks for the next or
    // previous edited one. With glyphs 3, 7 and 9 edited, 7 leads to 9 or 3. Index -1 starts a
    // walk: upwards it gives 3, downwards 9. The end of a walk is -1.
    if (increment == 0)
        return m_edited.count(cid) ? cid : -1;
    if (increment > 0) {
        auto it = m_edited.upper_bound(cid);
        return it == m_edited.end() ? -1 : it->first;
    }
    if (cid == -1)
        return m_edited.rbegin()->first;
    auto it = m_edited.lower_bound(cid);
    return it == m_edited.begin() ? -1 : std::prev(it)->first;
}

bool QZAQffZAQFont::finishGlyphChange(int status, int fid, int cid)
{
    // Status -1 means there was nothing to change: it counts as success but marks nothing. Other
    // nonzero codes are reported and make the call fail.
    if (status == 0) {
        markChanged(glyphNodePath(fid, cid).c_str());
    } else if (status != -1) {
        QZAQMessageSink::message(
            tr("[ERROR] set outline or revert glyph failed with error code %1.").arg(status), true);
    }
    return status == 0 || status == -1;
}

bool QZAQffZAQFont::setOutline(int fid, int cid, QZAQOutline *outline)
{
    load();
    if (fid != 0 || cid < 0 || cid >= m_numbers.size() || !outline || !outline->data())
        return false;
    // The font keeps its own copy. It is made before the earlier edit is freed, so that edit
    // survives when memory runs out.
    RwsChar *copy = rws_char_dup(outline->data());
    if (!copy)
        return finishGlyphChange(RWS_NO_MEMORY, fid, cid);
    // The glyph keeps its character number.
    rws_char_set_number(copy, m_numbers.at(cid));
    auto it = m_edited.find(cid);
    if (it != m_edited.end())
        rws_char_free(&it->second);
    m_edited[cid] = copy;
    return finishGlyphChange(0, fid, cid);
}

bool QZAQffZAQFont::revertGlyph(int fid, int cid)
{
    load();
    if (fid != 0 || cid < 0 || cid >= m_numbers.size())
        return false;
    auto it = m_edited.find(cid);
    // Reverting an unedited glyph succeeds without marking the file as changed.
    if (it == m_edited.end())
        return finishGlyphChange(-1, fid, cid);
    rws_char_free(&it->second);
    m_edited.erase(it);
    return finishGlyphChange(0, fid, cid);
}

bool QZAQffZAQFont::saveGlyph(int fid, int cid)
{
    if (fid != 0)
        return false;
    auto it = m_edited.find(cid);
    // No pending edit means nothing to write, and that counts as success.
    if (it == m_edited.end())
        return true;
    int st = 0;
    {
        // The inner block closes the font before the result is examined. Saving is attempted only
        // after a successful write, and on any failure the edit stays in the map so that it can be
        // saved later.
        OpenFont f(filePath(), RWS_OPEN_WRITE);
        st = f.font ? rwbs_write(f.font, it->second) : RWS_NO_FONT;
        if (st == 0)
            st = rwbs_save(f.font);
    }
    if (st != 0) {
        QZAQMessageSink::message(
            tr("[ERROR] uglIndexRwsGlyphSave( m_pugl, %1 ) failed with error code %2.")
                .arg(cid)
                .arg(st),
            true);
        return false;
    }
    // The new time changes the version of every unedited glyph, not only of the one written.
    m_loadTime = static_cast<int>(QDateTime::currentSecsSinceEpoch());
    // The written record is the file's now.
    auto old = m_stored.find(cid);
    if (old != m_stored.end())
        rws_char_free(&old->second);
    // The pointer passes from the edited map to the stored one, so erasing the edited entry must
    // not free it.
    m_stored[cid] = it->second;
    m_edited.erase(it);
    markChanged(glyphNodePath(fid, cid).c_str());
    return true;
}
