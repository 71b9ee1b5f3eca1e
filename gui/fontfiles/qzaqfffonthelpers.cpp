// The helpers of the font interface, written once over its operations:
// metrics shortcuts, the display of glyph numbers, text forms of glyph
// identifiers, the glyph-list text, code-table look-ups and code lists.

// The core headers come before Qt's: Qt defines "slots" as a macro.
#include "fontstore/fontstore.h"
#include "util/util.h"

#include "gui/fontfiles/qzaqfffont.h"

#include <QObject>
#include <QStringList>

#include "gui/nodetree/qzaqvalidator.h"

namespace {

// Glyph names read from glyph-list texts: identifiers borrow their names, so
// the names are interned once for the whole program.
StrSidTable *glyphNames()
{
    // The static pointer is set on the first call and the table is not freed here, so a name
    // pointer held by an identifier stays good after the parsed text is gone.
    static StrSidTable *table = StrSidNew();
    return table;
}

// The characters that would split or cut a part of the glyph-list text.
bool needsEscape(const char *name)
{
    // "%" counts as well as the two separators, because parseGlyphListString percent-decodes each
    // part: a name "a%41" written as it stands would come back as "aA".
    for (const char *p = name; *p; ++p)
        if (*p == ',' || *p == '#' || *p == '%')
            return true;
    return false;
}

} // namespace

// ---- Metrics ----

double QZAQffFont::unitsPerEm(int fid)
{
    // The 0.0 is what callers get if fontMetrics leaves the value unset; the null arguments are
    // the metrics not asked for.
    double upm = 0.0;
    fontMetrics(fid, &upm, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                nullptr, nullptr, nullptr);
    return upm;
}

double QZAQffFont::descender(int fid)
{
    double upm = 0.0, desc = 0.0;
    fontMetrics(fid, &upm, nullptr, nullptr, nullptr, nullptr, nullptr, &desc, nullptr, nullptr,
                nullptr, nullptr, nullptr);
    return desc;
}

void QZAQffFont::defaultFontMetrics(double *unitsPerEm, double *xMin, double *yMin, double *xMax,
                                    double *yMax, double *ascender, double *descender,
                                    double *typoAscender, double *typoDescender,
                                    double *winAscent, double *winDescent, int *flags)
{
    // unitsPerEm works both ways: a non-zero value on entry scales the other defaults, while null
    // or 0 selects 1000, which is then written back if there is a place for it.
    double upm = unitsPerEm ? *unitsPerEm : 0.0;
    if (upm == 0.0)
        upm = 1000.0;
    if (unitsPerEm)
        *unitsPerEm = upm;
    // Values are fractions of the em. With 2048 units, yMin becomes -512, yMax 1536 and descender
    // -409.6. The descenders are negative below the baseline, but winDescent is a positive
    // distance.
    const struct {
        double *p;
        double v;
    } values[] = {{xMin, 0.0},           {yMin, -0.25},         {xMax, 1.0},
                  {yMax, 0.75},          {ascender, 0.5},       {descender, -0.2},
                  {typoAscender, 0.5},   {typoDescender, -0.2}, {winAscent, 0.5},
                  {winDescent, 0.2}};
    for (const auto &v : values)
        if (v.p)
            *v.p = v.v * upm;
    if (flags)
        *flags = 0;
}

// ---- Glyph numbers and identifiers ----

int QZAQffFont::glyphIdMode(int fid)
{
    // The mode sits in bits 8 and 9 of the font flags: 0x100 reads as 2, 0x200 as 4, and both 0
    // and 0x300 read as 1.
    switch ((fontFlags(fid) >> 8) & 3) {
    case 1:
        return 2;
    case 2:
        return 4;
    default:
        return 1;
    }
}

bool QZAQffFont::setGlyphIdMode(int fid, int mode)
{
    // Inverse of glyphIdMode; a mode other than 2 or 4 clears both bits and so reads back as 1.
    // For mode 4, flags 0x101 become 0x001 after the mask and 0x201 after the new bits go in,
    // leaving the other flags alone.
    const int bits = mode == 2 ? 1 : mode == 4 ? 2 : 0;
    return setFontFlags(fid, (fontFlags(fid) & ~0x300) | (bits << 8), true);
}

bool QZAQffFont::canSetGlyphIdMode(int fid)
{
    const int flags = fontFlags(fid);
    // Tries the change for real: flipping both mode bits gives a value that differs from the
    // current one whatever the mode is, such as 0x101 to 0x201. If it is accepted, the old flags
    // are put back, so setFontFlags runs twice on success.
    const bool ok = setFontFlags(fid, flags ^ 0x300, false);
    if (ok)
        setFontFlags(fid, flags, false);
    return ok;
}

bool QZAQffFont::hasOutlines(QZAQffFont *font, int fid)
{
    // Static with a font argument, so that callers may pass the null they got from a failed
    // look-up. One set bit among the lowest four is enough: 0x201 has outlines, 0x200 has none.
    return font && (font->fontFlags(fid) & 0xf) != 0;
}

bool QZAQffFont::lacksOutlines(QZAQffFont *font, int fid)
{
    return !hasOutlines(font, fid);
}

int QZAQffFont::glyphNumber(int cid, int fid)
{
    // Fonts that identify glyphs by name give -1 here, as does an identifier without a kind, so -1
    // does not prove that cid is out of range.
    const ZAQGid id = glyphId(cid, fid);
    return id.kind() == UCLNumType ? id.number() : -1;
}

int QZAQffFont::glyphIdKind(int fid)
{
    // Glyph 0 stands for the whole font: its identifier decides the kind.
    return static_cast<int>(glyphId(0, fid).kind());
}

int QZAQffFont::glyphIndexOfNumber(int number, int fid)
{
    return glyphIndex(ZAQGid(number), fid);
}

bool QZAQffFont::containsGlyph(const ZAQGid &id, int fid)
{
    return glyphIndex(id, fid) != -1;
}

bool QZAQffFont::containsGlyphNumber(int number, int fid)
{
    return glyphIndexOfNumber(number, fid) != -1;
}

QString QZAQffFont::glyphNumberSuffix(int number, int fid)
{
    return glyphIdSuffix(ZAQGid(number), fid);
}

QString QZAQffFont::glyphIdText(const ZAQGid &id, int fid)
{
    switch (id.kind()) {
    case UCLNumType:
        if (id.number() == -1)
            return QObject::tr("<no valid glyph identifier number>");
        return QZAQValidator(nullptr, 17, glyphIdMode(fid), 0).intToString(id.number());
    case UCLNamType:
        if (!id.name())
            return QObject::tr("<no valid glyph identifier name>");
        return QString::fromUtf8(id.name());
    default:
        return QObject::tr("<no valid glyph identifier>");
    }
}

QString QZAQffFont::glyphPSName(const ZAQGid &id, int fid)
{
    // The result comes from the code table alone, so every font index gives the same name for the
    // same identifier.
    Q_UNUSED(fid)
    const ChaTable *table = codeTable();
    const int gk = glyphKeyKind();
    const int pk = codeKeyType("PSName");
    if (!table || gk < 0 || pk < 0)
        return QString();
    // The key must have the form of the table's glyph column: text for names, a 16-bit or 32-bit
    // cell for numbers. An identifier that does not fit leaves key null and gives an empty string;
    // 40000, for example, fits a 32-bit column but not a 16-bit one.
    const int kind = cha_key_width(table, gk);
    // Both cells are declared out here because key may point at one of them until the look-up has
    // run.
    int16_t n16 = 0;
    int32_t n32 = 0;
    const void *key = nullptr;
    if (kind == CHA_CELL_TEXT) {
        if (id.kind() == UCLNamType && id.name())
            key = id.name();
    } else if (id.kind() == UCLNumType) {
        const int number = id.number();
        if (kind == CHA_CELL_16 && number >= 0 && number <= 0x7fff) {
            n16 = static_cast<int16_t>(number);
            key = &n16;
        } else if (kind == CHA_CELL_32 && number >= 0) {
            n32 = number;
            key = &n32;
        }
    }
    if (!key)
        return QString();
    // Room for one name only: where the table lists several for a glyph, one is used. The count
    // and the pointer are both tested, since a look-up without a match leaves the pointer null.
    char *names[1] = {nullptr};
    int32_t count = 0;
    cha_table_lookup(table, gk, pk, key, &count, names, 1);
    return count > 0 && names[0] ? QString::fromLatin1(names[0]) : QString();
}

// ---- Glyph-list text ----

QUrl QZAQffFont::glyphListString(const QString &filePath, int fid, const ZAQGidList &ids)
{
    QString text = QUrl::fromLocalFile(filePath).toString() + QLatin1Char('#') + QString::number(fid);
    for (const ZAQGid &id : ids) {
        if (id.kind() == UCLNumType) {
            text += QLatin1Char(',') + QString::number(id.number());
        } else if (id.kind() == UCLNamType) {
            // A null name is written as an empty part, which keeps the positions of the parts
            // after it.
            const char *name = id.name() ? id.name() : "";
            text += QLatin1Char(',');
            if (needsEscape(name))
                text += QString::fromLatin1(
                    QByteArray(name).toPercentEncoding(QByteArray(), QByteArray(",#%")));
            else
                text += QString::fromUtf8(name);
        }
    }
    return QUrl(text, QUrl::TolerantMode);
}

void QZAQffFont::parseGlyphListString(const QUrl &url, QString *filePath, int *fid,
                                      ZAQGidList *ids)
{
    if (filePath)
        *filePath = url.toLocalFile();
    if (ids)
        ids->clear();
    if (!fid && !ids)
        return;
    // The encoded form keeps an escaped "," inside its part; each part is
    // decoded after splitting.
    const QString fragment = url.fragment(QUrl::FullyEncoded);
    // Empty parts are kept because they stand for empty names: "0,,5" is font 0, an empty name and
    // the number 5. An empty fragment must give no parts at all, so that fid stays -1.
    const QStringList parts = fragment.isEmpty() ? QStringList()
                                                 : fragment.split(QLatin1Char(','), Qt::KeepEmptyParts);
    if (fid) {
        *fid = -1;
        if (!parts.isEmpty())
            *fid = QUrl::fromPercentEncoding(parts.first().toLatin1()).toInt();
    }
    if (!ids)
        return;
    for (int i = 1; i < parts.size(); ++i) {
        const QString part = QUrl::fromPercentEncoding(parts.at(i).toLatin1());
        bool ok = false;
        const int n = part.toInt(&ok);
        // Only the plain decimal form counts as a number. "12" becomes the number 12, but "012"
        // and "+12" do not print back the same and stay names.
        if (ok && QString::number(n) == part)
            ids->append(ZAQGid(n));
        else
            ids->append(ZAQGid(StrSidIntern(glyphNames(), part.toUtf8().constData())));
    }
}

// ---- Code table ----

const char *QZAQffFont::codeTableName() const
{
    const ChaTable *table = codeTable();
    return table ? table->pchName : nullptr;
}

int QZAQffFont::codeColumnCount() const
{
    return cha_table_keys(codeTable());
}

int QZAQffFont::codeColumnKey(int column) const
{
    const ChaTable *table = codeTable();
    // The range is checked on the full int, before the narrowing to 16 bits, where 65536 would
    // turn into 0 and select the first column.
    if (!table || column < 0 || column >= table->sNoOfKeys)
        return -1;
    return cha_table_key_type_at(table, static_cast<int16_t>(column));
}

int QZAQffFont::glyphKeyKind() const
{
    return codeKeyType(glyphKeyName());
}

std::vector<int> QZAQffFont::codeKeyKinds(const char *glyphKey) const
{
    std::vector<int> kinds;
    const ChaTable *table = codeTable();
    if (!table)
        return kinds;
    // Without a glyph key the kind is -1, which no accepted column can equal, so no column is left
    // out.
    const int glyphKind = glyphKey ? cha_table_key_type(table, glyphKey) : -1;
    const int n = cha_table_keys(table);
    // Positions in the result are not column numbers once the glyph column is dropped. With column
    // types 5, 9, 12 and glyph type 9 the result is 5, 12, so key index 1 is column 2. codeKeyAt
    // and codeKeyIndexOf both count this way.
    for (int column = 0; column < n; ++column) {
        const int kind = cha_table_key_type_at(table, static_cast<int16_t>(column));
        if (kind >= 0 && kind != glyphKind)
            kinds.push_back(kind);
    }
    return kinds;
}

std::vector<int> QZAQffFont::codeKeyKinds() const
{
    return codeKeyKinds(glyphKeyName());
}

int QZAQffFont::codeKeyAt(unsigned i) const
{
    // This is -1 passed as unsigned, the "no key" index; it returns before a list is built for it.
    if (i == 0xFFFFFFFFu)
        return -1;
    const std::vector<int> kinds = codeKeyKinds();
    return i < kinds.size() ? kinds[i] : -1;
}

int QZAQffFont::codeKeyType(const char *name) const
{
    const ChaTable *table = codeTable();
    if (!table || !name)
        return -1;
    return cha_table_key_type(table, name);
}

const char *QZAQffFont::codeKeyName(int keyType) const
{
    const ChaTable *table = codeTable();
    if (!table || keyType < 0)
        return nullptr;
    return cha_table_key_name(table, keyType);
}

int QZAQffFont::codeKeyIndexOf(const char *name) const
{
    // The name of the glyph key has a valid type but is missing from codeKeyKinds, so it ends in
    // -1 like an unknown name.
    const int type = codeKeyType(name);
    if (type < 0)
        return -1;
    const std::vector<int> kinds = codeKeyKinds();
    for (size_t i = 0; i < kinds.size(); ++i)
        if (kinds[i] == type)
            return static_cast<int>(i);
    return -1;
}

// ---- Code lists ----

bool QZAQffFont::fillUnicodeList(int fid, ZAQCodeGidList *list, int mode)
{
    // Without a Unicode key the result is false and the list keeps its old content; the two
    // functions below treat their keys alike.
    const int k = unicodeKeyIndex(fid);
    return k != -1 && fillCodeList(fid, k, list, mode);
}

bool QZAQffFont::fillCidList(int fid, ZAQCodeGidList *list, int mode)
{
    const int k = cidKeyIndex(fid);
    return k != -1 && fillCodeList(fid, k, list, mode);
}

bool QZAQffFont::fillUvsList(int fid, ZAQCodeGidList *list, int mode)
{
    const int k = uvsCmapIndex(fid);
    return k != -1 && fillCodeList(fid, k, list, mode);
}

bool QZAQffFont::fillGlyphIdList(int fid, ZAQCodeGidList *list, bool sort)
{
    if (!list)
        return false;
    const int n = glyphCount(fid);
    // Each beginEdit needs its endEdit, on the failure path too, where the edit is closed before
    // the list is cleared.
    UCL *target = list->beginEdit();
    if (n <= 0 || uclResize(target, static_cast<uint32_t>(n)) != 0) {
        list->endEdit();
        list->clear();
        return list->isValid();
    }
    // Counts the entries filled, apart from i, so invalid identifiers leave no gaps: with 5 glyphs
    // of which number 2 is invalid, glyph 3 goes to entry 2 and the list is cut to 4.
    uint32_t written = 0;
    uint32_t kind = UCLNoType;
    for (int i = 0; i < n; ++i) {
        const ZAQGid g = glyphId(i, fid);
        if (!g.isValid())
            continue;
        // The first valid identifier fixes the kind for the header; if there is none, the header
        // is that of a number list.
        if (kind == UCLNoType)
            kind = g.kind();
        UCLEntry *e = uclEntryAt(target, written++);
        // Code and glyph hold the same identifier, so the list maps each glyph to itself.
        const UclCode code = g.toCode();
        e->code = *code.value();
        e->glyph = *g.value();
    }
    uclResize(target, written);
    // A font of glyph names gives a list of names; the header says so.
    const uint32_t size = kind == UCLNamType ? kUclNameSize : 4;
    uclSetCodeType(target, kind == UCLNamType ? UCLNamType : UCLNumType, size);
    uclSetGlyphType(target, kind == UCLNamType ? UCLNamType : UCLNumType, size);
    uclSetFlags(target, UCL_VALID, 2);
    if (sort)
        uclSort(target, 1);
    list->endEdit();
    return list->isValid();
}

void QZAQffFont::filterCodeList(int fid, ZAQCodeGidList *list)
{
    if (!list || list->count() == 0)
        return;
    UCL *target = list->beginEdit();
    const uint32_t n = uclCount(target);
    // Entries are packed in place and keep their order. kept never passes i, so no unread entry is
    // overwritten: if the second of three is missing from the font, the third moves to place 1 and
    // the list is cut to 2.
    uint32_t kept = 0;
    for (uint32_t i = 0; i < n; ++i) {
        UCLEntry *e = uclEntryAt(target, i);
        if (!containsGlyph(ZAQGid(&e->glyph), fid))
            continue;
        if (kept != i)
            *uclEntryAt(target, kept) = *e;
        ++kept;
    }
    if (kept != n)
        uclResize(target, kept);
    list->endEdit();
}
