// The base answers of the font interface: empty values for queries, a
// message and a failure value for glyph edits.

// The core headers come before Qt's: Qt defines "slots" as a macro.
#include "fontstore/fontstore.h"

#include "gui/fontfiles/qzaqfffont.h"

#include <QFileInfo>
#include <QObject>

#include "gui/fontfiles/qzaqfffile.h"
#include "gui/nodetree/qzaqmessagesink.h"

namespace {

void reportError(const QString &text)
{
    QZAQMessageSink::message(text, true);
}

QString idText(const ZAQGid &id)
{
    // The QString copies the text, so the result outlives this local buffer.
    char buffer[64];
    return QString::fromUtf8(id.toText(buffer, sizeof buffer));
}

} // namespace

QZAQffFont::~QZAQffFont() = default;

QZAQffFont *QZAQffFont::fontOf(QZAQffNode *node)
{
    auto *file = qobject_cast<QZAQffFile *>(node);
    if (!file)
        return nullptr;
    const int type = file->fileType();
    if (!((type >= 5 && type <= 15) || type == 17 || type == 24))
        return nullptr;
    // This is a cross-cast: QZAQffFile does not derive from the font interface, so the two meet
    // only in the concrete class of the object. A file of a font type whose class lacks the
    // interface gives null.
    return dynamic_cast<QZAQffFont *>(file);
}

QZAQffFont *QZAQffFont::fontOfHandle(const QZAQffXNode &handle)
{
    // Resolving fills the handle's cache only.
    QZAQffNode *node = const_cast<QZAQffXNode &>(handle).node();
    return node ? fontOf(node->rootNode()) : nullptr;
}

// ---- Fonts ----

int QZAQffFont::fontCount()
{
    // Because this is negative, glyphIdSuffix leaves out the font part and QZAQffFile::fontIndexOf
    // answers -1 without parsing the path.
    return -1;
}

int QZAQffFont::glyphCount(int)
{
    return 0;
}

int QZAQffFont::fontFlags(int)
{
    return 0;
}

ZAQGid QZAQffFont::notdefGlyph(int fid)
{
    const ZAQGid zero(0);
    return containsGlyph(zero, fid) ? zero : ZAQGid();
}

ZAQGid QZAQffFont::freeGlyphId(int, const ZAQGid &id)
{
    return id;
}

QString QZAQffFont::fontNameString(int fid, int nameId, const QString *fallback)
{
    // Only the pointer is tested, so an empty fallback is returned as it is. Without a fallback
    // the text is never empty: fid 0 and nameId 4 give
    // "font-index0-name-string-id4-not-available", and a caller cannot detect a missing name by an
    // empty string.
    if (fallback)
        return *fallback;
    return QStringLiteral("font-index%1-name-string-id%2-not-available").arg(fid).arg(nameId);
}

namespace {
// The shared answer of the metric queries below. The value alone cannot tell an unknown metric
// from a real 0.0; a caller that needs the difference must pass ok.
double noValue(bool *ok)
{
    if (ok)
        *ok = false;
    return 0.0;
}
} // namespace

double QZAQffFont::xHeight(int, bool *ok)
{
    return noValue(ok);
}

double QZAQffFont::capHeight(int, bool *ok)
{
    return noValue(ok);
}

double QZAQffFont::italicAngle(int, bool *ok)
{
    return noValue(ok);
}

double QZAQffFont::underlinePosition(int, bool *ok)
{
    return noValue(ok);
}

double QZAQffFont::underlineThickness(int, bool *ok)
{
    return noValue(ok);
}

bool QZAQffFont::isFixedPitch(int, bool *ok)
{
    noValue(ok);
    return false;
}

bool QZAQffFont::autohintGuidelines(int, double, int *, int *, float values[11])
{
    // Only the values are cleared. The two integer arrays stay as the caller passed them, so their
    // content means nothing after this base answer, although it returns true.
    if (values)
        for (int i = 0; i < 11; ++i)
            values[i] = 0.0f;
    return true;
}

bool QZAQffFont::fontMetrics(int fid, double *unitsPerEm, double *xMin, double *yMin, double *xMax,
                             double *yMax, double *ascender, double *descender,
                             double *typoAscender, double *typoDescender, double *winAscent,
                             double *winDescent, int *flags)
{
    defaultFontMetrics(unitsPerEm, xMin, yMin, xMax, yMax, ascender, descender, typoAscender,
                       typoDescender, winAscent, winDescent, flags);
    // The flags from the defaults are replaced by those of the virtual fontFlags, so a class that
    // overrides only fontFlags still reports its own flags here.
    if (flags)
        *flags = fontFlags(fid);
    return true;
}

bool QZAQffFont::verticalBounds(int fid, double *yMin, double *unitsPerEm, double *height)
{
    double upm = 0.0, low = 0.0, high = 0.0;
    if (!fontMetrics(fid, &upm, nullptr, &low, nullptr, &high, nullptr, nullptr, nullptr, nullptr,
                     nullptr, nullptr, nullptr)) {
        // The units are an input as well as an output. Whatever the failed call left in upm must
        // not reach the defaults, so it goes back to 0.
        upm = 0.0;
        defaultFontMetrics(&upm, nullptr, &low, nullptr, &high, nullptr, nullptr, nullptr, nullptr,
                           nullptr, nullptr, nullptr);
    }
    const double h = high - low;
    if (yMin)
        *yMin = low;
    if (unitsPerEm)
        *unitsPerEm = upm;
    if (height)
        *height = h;
    // A null pointer takes its value out of the test, so asking for yMin alone always succeeds.
    // With low = -200 and high = 800 the height is 1000; the result is then true if upm is
    // positive too. The outputs are written even when the result is false.
    return (!unitsPerEm || upm > 0.0) && (!height || h > 0.0);
}

QString QZAQffFont::fontLabel(int fid)
{
    return QStringLiteral("Font %1").arg(fid);
}

QZAQffXNode QZAQffFont::glyphListNode(int)
{
    return QZAQffXNode();
}

const char *QZAQffFont::glyphKeyName() const
{
    return "GlyInd";
}

const ChaTable *QZAQffFont::codeTable() const
{
    return nullptr;
}

bool QZAQffFont::setFontFlags(int, int, bool)
{
    return false;
}

// ---- Glyphs ----

bool QZAQffFont::newGlyph(int fid, const ZAQGid &id)
{
    reportError(QObject::tr("[ERROR] newGlyph(fontindex=%1,%2) not yet implemented.")
                    .arg(fid)
                    .arg(idText(id)));
    return false;
}

bool QZAQffFont::addMissingGlyphs(int, ZAQCodeGidList *, double)
{
    return false;
}

bool QZAQffFont::importCodeTable(const QString &)
{
    // The removal is a virtual call made before the failure is reported, so a class that overrides
    // only removeCodeTable loses its attached table here.
    removeCodeTable();
    return false;
}

void QZAQffFont::removeCodeTable() {}

// Finds the nearest identifiers in one pass over the font's own order, so the glyphs need not be
// sorted. For the identifiers 3, 7, 5, 7, 9 and a search for 6, index 0 is first taken as below
// and then replaced by index 2 (value 5), while 7 collects the indexes 1 and 3 as above and 9 is
// passed over. The result is below {2}, equal {}, above {1, 3}. An empty font or an invalid id
// gives three empty lists.
QZAQffNeighbours QZAQffFont::glyphNeighbours(const ZAQGid &id, int fid)
{
    QZAQffNeighbours result;
    const int n = glyphCount(fid);
    if (n <= 0 || !id.isValid())
        return result;
    ZAQGid below, above;  // none until found
    for (int i = 0; i < n; ++i) {
        const ZAQGid g = glyphId(i, fid);
        const unsigned index = static_cast<unsigned>(i);
        if (g < id) {
            // A value closer to id makes the indexes collected so far obsolete, so the list is
            // emptied before g is added. An invalid below marks that nothing has been found yet;
            // the branch for above mirrors this.
            if (!below.isValid() || g > below) {
                result.below.clear();
                below = g;
            }
            if (g == below)
                result.below.push_back(index);
        } else if (g > id) {
            if (!above.isValid() || g < above) {
                result.above.clear();
                above = g;
            }
            if (g == above)
                result.above.push_back(index);
        } else {
            result.equal.push_back(index);
        }
    }
    return result;
}

int QZAQffFont::glyphIndex(const ZAQGid &, int)
{
    return -1;
}

ZAQGid QZAQffFont::glyphId(int, int)
{
    return ZAQGid();
}

QString QZAQffFont::glyphIdSuffix(const ZAQGid &id, int fid)
{
    QString text;
    const int n = fontCount();
    // The casts let one comparison reject both ends: with n = 2, fid -1 becomes a huge unsigned
    // number and gives ".nofont". For fid 1 and glyph number 36 the whole tag is ".1GID36".
    if (n >= 0)
        text = static_cast<unsigned>(fid) < static_cast<unsigned>(n)
                   ? QStringLiteral(".%1").arg(fid)
                   : QStringLiteral(".nofont");
    switch (id.kind()) {
    case UCLNumType:
        return text + QStringLiteral("GID%1").arg(id.number());
    case UCLNamType:
        return text + (id.name() ? QString::fromUtf8(id.name()) : QStringLiteral(".noname."));
    default:
        return text + QStringLiteral(".noname.");
    }
}

ZAQGid QZAQffFont::codeTableGlyphId(const QString &psName, int fid)
{
    ZAQGid result;
    const ChaTable *table = codeTable();
    const int gk = glyphKeyKind();
    const int pk = codeKeyType("PSName");
    // Kind 0 is accepted because it stands for the column "INDEX"; only a negative kind means that
    // the column is absent.
    if (table && gk >= 0 && pk >= 0) {
        const QByteArray name = psName.toLatin1();
        // The type of the cell buffer must fit the cells of the glyph column, so the width picks
        // the branch: text pointers, 16-bit numbers, or 32-bit numbers for any other kind. Each
        // call passes room for one cell, so one glyph at most comes back.
        const int kind = cha_key_width(table, gk);
        int32_t count = 0;
        if (kind == CHA_CELL_TEXT) {
            char *cells[1] = {nullptr};
            cha_table_lookup32(table, pk, gk, name.constData(), &count, cells, 1);
            if (count > 0 && cells[0])
                result = ZAQGid(static_cast<const char *>(cells[0]));
        } else if (kind == CHA_CELL_16) {
            int16_t cells[1] = {0};
            cha_table_lookup32(table, pk, gk, name.constData(), &count, cells, 1);
            if (count > 0)
                result = ZAQGid(static_cast<int>(cells[0]));
        } else {
            int32_t cells[1] = {0};
            cha_table_lookup32(table, pk, gk, name.constData(), &count, cells, 1);
            if (count > 0)
                result = ZAQGid(static_cast<int>(cells[0]));
        }
    }
    // codeTable takes no font index, so the same table answers for each font of the file. An
    // identifier that font fid lacks therefore counts as not found.
    if (result.isValid() && !containsGlyph(result, fid))
        return ZAQGid();
    return result;
}

QZAQffPath QZAQffFont::glyphNodePath(int, int)
{
    return QZAQffPath();
}

bool QZAQffFont::parseGlyphNodePath(const char *, int *fid, int *cid)
{
    if (fid)
        *fid = -1;
    if (cid)
        *cid = -1;
    return false;
}

bool QZAQffFont::glyphMetrics(int, int, int, double *lsb, double *rsb, double *tsb, double *bsb,
                              double *xMin, double *yMin, double *xMax, double *yMax)
{
    for (double *p : {lsb, rsb, tsb, bsb, xMin, yMin, xMax, yMax})
        if (p)
            *p = 0.0;
    return true;
}

QZAQOutline *QZAQffFont::glyphOutline(int, int, int, int, double, double, int)
{
    return nullptr;
}

QZAQImage *QZAQffFont::glyphImage(int, int, int, int, int)
{
    return nullptr;
}

UglGlyphRecord *QZAQffFont::uglGlyphRecord(int, int)
{
    return nullptr;
}

QZAQffNode *QZAQffFont::glyphPointListNode(int, int)
{
    return nullptr;
}

int QZAQffFont::glyphVersionOriginal(int fid, int cid)
{
    reportError(QObject::tr("[ERROR] glyphVersionOriginal(fid=%1,cid=%2) not yet implemented.")
                    .arg(fid)
                    .arg(cid));
    return 0;
}

int QZAQffFont::glyphVersionCurrent(int fid, int cid)
{
    reportError(QObject::tr("[ERROR] glyphVersionCurrent(fid=%1,cid=%2) not yet implemented.")
                    .arg(fid)
                    .arg(cid));
    return 0;
}

int QZAQffFont::glyphChanged(int fid, int cid, int increment)
{
    reportError(QObject::tr("[ERROR] glyphChanged(fid=%1,cid=%2,incr=%3) not yet implemented.")
                    .arg(fid)
                    .arg(cid)
                    .arg(increment));
    // Failure has to be -1 here, since 0 would name the first glyph of the font.
    return -1;
}

int QZAQffFont::glyphFlags(int fid, int cid)
{
    reportError(QObject::tr("[ERROR] glyphFlags(fid=%1,cid=%2) not yet implemented.")
                    .arg(fid)
                    .arg(cid));
    return 0;
}

bool QZAQffFont::setOutline(int fid, int cid, QZAQOutline *)
{
    reportError(QObject::tr("[ERROR] setOutline(fid=%1,cid=%2,outline) not yet implemented.")
                    .arg(fid)
                    .arg(cid));
    return false;
}

bool QZAQffFont::setImage(int fid, int cid, QZAQImage *)
{
    reportError(QObject::tr("[ERROR] setImage(fid=%1,cid=%2,image) not yet implemented.")
                    .arg(fid)
                    .arg(cid));
    return false;
}

bool QZAQffFont::setHorizontalMetrics(int fid, int cid, double lsb, double advanceWidth)
{
    reportError(
        QObject::tr("[ERROR] setHorizontalMetrics(fid=%1,cid=%2,lsb=%3,adw=%4) not yet implemented.")
            .arg(fid)
            .arg(cid)
            .arg(lsb)
            .arg(advanceWidth));
    return false;
}

bool QZAQffFont::setVerticalMetrics(int fid, int cid, double tsb, double advanceHeight)
{
    reportError(
        QObject::tr("[ERROR] setVerticalMetrics(fid=%1,cid=%2,tsb=%3,adh=%4) not yet implemented.")
            .arg(fid)
            .arg(cid)
            .arg(tsb)
            .arg(advanceHeight));
    return false;
}

bool QZAQffFont::setGlyphId(int fid, int cid, const ZAQGid &id)
{
    // Setting the identifier that the glyph already carries succeeds without any work. Unlike the
    // edits around it, a refusal writes no message, so the caller has to report it.
    return glyphId(cid, fid) == id;
}

bool QZAQffFont::revertGlyph(int fid, int cid)
{
    reportError(QObject::tr("[ERROR] revertGlyph(fid=%1,cid=%2) not yet implemented.")
                    .arg(fid)
                    .arg(cid));
    return false;
}

bool QZAQffFont::saveGlyph(int fid, int cid)
{
    reportError(
        QObject::tr("[ERROR] saveGlyph(fid=%1,cid=%2) not supported.").arg(fid).arg(cid));
    return false;
}

// ---- Encodings and code keys ----

int QZAQffFont::encodingCount(int)
{
    return 0;
}

int QZAQffFont::unicodeCmapIndex(int)
{
    return -1;
}

QString QZAQffFont::encodingName(int, int)
{
    return QStringLiteral("Unknown Glyph Encoding");
}

bool QZAQffFont::codeKeyInfo(int, int, int *count, const uint32_t **pairs, int *formatKind,
                             int *variationKind, int *codeKind, bool *isCmap)
{
    // Each output that was asked for gets a value although the call fails, so a caller that
    // overlooks the result sees an empty map and not uninitialised variables.
    if (count)
        *count = 0;
    if (pairs)
        *pairs = nullptr;
    if (formatKind)
        *formatKind = 4;
    if (variationKind)
        *variationKind = 0;
    if (codeKind)
        *codeKind = 2;
    if (isCmap)
        *isCmap = true;
    return false;
}

int QZAQffFont::codeKeyCount(int)
{
    // A key index is a position in codeKeyKinds(), not a key kind. The count, codeKeyIndexOf and
    // codeKeyAt have to agree on that list, or an index found by name would select another key.
    return static_cast<int>(codeKeyKinds().size());
}

int QZAQffFont::unicodeKeyIndex(int)
{
    return codeKeyIndexOf("UNINum");
}

int QZAQffFont::cidKeyIndex(int)
{
    return codeKeyIndexOf("CID");
}

int QZAQffFont::uvsCmapIndex(int)
{
    return -1;
}

int QZAQffFont::psNameKeyIndex(int)
{
    return codeKeyIndexOf("PSName");
}

QString QZAQffFont::codeKeyLabel(int, int keyIndex)
{
    // Key -1 is answered before the table is looked at, because the glyph identifiers need no code
    // table.
    if (keyIndex == -1)
        return QObject::tr("Glyph Identifier (GID)");
    const char *tableName = codeTableName();
    if (!tableName)
        return QObject::tr("invalid encoding at index %1").arg(keyIndex);
    // Only the last part of the table's name is shown: "/data/a.cha" with the key "PSName" gives
    // "a.cha; PSName". An index beyond the keys becomes kind -1, which has no name, and the label
    // then reports the index.
    const QString file = QFileInfo(QString::fromLocal8Bit(tableName)).fileName();
    const char *keyName = codeKeyName(codeKeyAt(static_cast<unsigned>(keyIndex)));
    if (!keyName)
        return QObject::tr("%1; invalid key at index %2").arg(file).arg(keyIndex);
    return QObject::tr("%1; %2").arg(file, QString::fromLatin1(keyName));
}

// Builds the codes of the key in a temporary list, copies the wanted entries into the caller's
// list and sorts them there. A failure leaves the list empty and posts a message. A success can
// leave it empty too, when mode 1 drops each entry, so the result and not the size tells the two
// apart.
bool QZAQffFont::fillCodeList(int fid, int keyIndex, ZAQCodeGidList *list, int mode)
{
    if (!list)
        return true;
    list->clear();
    UCL *target = list->beginEdit();
    const int keyType = codeKeyAt(static_cast<unsigned>(keyIndex));
    const int glyphType = glyphKeyKind();
    UCL *built = nullptr;
    bool ok = false;
    // Both kinds must be above 0. This is stricter than codeTableGlyphId: kind 0, the column
    // "INDEX", is refused here just like an absent column with -1.
    if (keyType > 0 && glyphType > 0) {
        int status = 0;
        built = uclNewFromChaKeys(codeTable(), keyType, glyphType, 0, nullptr, &status);
        if (built && uclResize(target, uclCount(built)) == 0) {
            // The target has the full size by now, so kept entries can be written in place, and
            // kept never runs ahead of i. If mode 1 drops the second of five entries, the sources
            // 0, 2, 3, 4 land in 0 to 3, kept ends at 4, and the resize after the loop cuts off
            // the unused tail.
            uint32_t kept = 0;
            const uint32_t n = uclCount(built);
            for (uint32_t i = 0; i < n; ++i) {
                const UCLEntry *e = uclEntryAt(built, i);
                if (mode == 1 && !containsGlyph(ZAQGid(&e->glyph), fid))
                    continue;
                *uclEntryAt(target, kept++) = *e;
            }
            uclResize(target, kept);
            // The entries were copied as they are, so the types, sizes and flags that describe
            // them must come from the same source list. They are set before the sort so that it
            // works on a fully described list.
            target->ctype = built->ctype;
            target->csize = built->csize;
            target->vsize = built->vsize;
            target->gtype = built->gtype;
            target->gsize = built->gsize;
            uclSetFlags(target, uclTestFlags(built, 0xFFFFFFFFu), 2);
            uclSort(target, 1);
            ok = true;
        }
    }
    // Reached on success and failure alike; built is still null when the kinds were refused.
    uclFree(&built);
    // Closes the editing opened by beginEdit, after which target must not be used. The code above
    // has no early return, so that no path leaves the list open or the temporary list unfreed.
    list->endEdit();
    if (!ok) {
        list->clear();
        reportError(
            QObject::tr("[ERROR] Failed to fill code to gid list by CHA file code index %1.")
                .arg(keyIndex));
    }
    return ok;
}

// ---- Variations ----

int QZAQffFont::axisCount(int)
{
    // The count is -1 and not 0: a loop up to it runs zero times, but a test for nonzero would
    // wrongly take the font for a variable one. The same holds for instanceCount.
    return -1;
}

QString QZAQffFont::axisName(int, int)
{
    return QString();
}

int QZAQffFont::instanceCount(int)
{
    return -1;
}

QString QZAQffFont::instanceName(int, int)
{
    return QString();
}

const float *QZAQffFont::instanceCoords(int, int)
{
    return nullptr;
}

float *QZAQffFont::variationCoords(int)
{
    // Callers must test for null before they read or write coordinates through this pointer.
    return nullptr;
}

bool QZAQffFont::setVariationCoords(int, const float *)
{
    return false;
}

// ---- Clipboard and undo ----

ZAQGid QZAQffFont::clipboardGlyphId(const QZAQClipboard *)
{
    return ZAQGid();
}

QZAQUndoStack *QZAQffFont::undoStack(int)
{
    // Null means that the font keeps no history, so callers must test the result before they use a
    // stack; redoStack answers alike.
    return nullptr;
}

QZAQUndoStack *QZAQffFont::redoStack(int)
{
    return nullptr;
}
