// The core headers come before Qt's: Qt defines "slots" as a macro.
#include "fontstore/fontstore.h"

#include "gui/fontfiles/qzaqffcharset.h"

#include <QStringList>

#include "gui/glyph/qzaqsmfdata.h"
#include "gui/nodetree/qzaqfffileinterface.h"

namespace {

// These are the values of Qt::ControlModifier and Qt::ShiftModifier. markIndex compares the whole
// modifier word with them, so Ctrl and Shift held together match neither.
constexpr int kCtrl = 0x4000000;
constexpr int kShift = 0x2000000;

zaqselection<unsigned int> rangesOf(const QString &text)
{
    zaqselection<unsigned int> s;
    s.fromString(text.toLatin1().constData());
    return s;
}

QString decimalText(const zaqselection<unsigned int> &s)
{
    return QString::fromLatin1(s.toString(-1));
}

} // namespace

// Both constructors allocate the code list, and the methods use it without a null test. "No code
// list" is expressed by a list that is not valid, not by a null pointer.
QZAQffCharset::QZAQffCharset() : m_codeList(new ZAQCodeGidList) {}

// The list must exist before the assignment, which copies into it rather than replacing it.
QZAQffCharset::QZAQffCharset(const QZAQffCharset &other) : QZAQffFontInfo(), m_codeList(new ZAQCodeGidList)
{
    *this = other;
}

QZAQffCharset::~QZAQffCharset() = default;

QZAQffCharset &QZAQffCharset::operator=(const QZAQffCharset &other)
{
    // Compares by value, not by address: assigning an equal set copies nothing and sends no
    // notification, and self-assignment is covered as well.
    if (*this == other)
        return *this;
    copyFontOf(other);
    m_codeKeyIndex = other.m_codeKeyIndex;
    m_currentIndex = other.m_currentIndex;
    m_filterText = other.m_filterText;
    m_codeFilter = other.m_codeFilter;
    m_variationFilter = other.m_variationFilter;
    m_markMode = other.m_markMode;
    m_marked = other.m_marked;
    *m_codeList = *other.m_codeList;
    // Each set owns its index vector, so the contents are copied. A null index is carried over as
    // null, because it means "not filtered".
    if (other.m_index)
        m_index.reset(new std::vector<unsigned>(*other.m_index));
    else
        m_index.reset();
    // Sent last, when the fields all hold the new state, so that a receiver reads a consistent
    // set.
    notifyCharsetChanged();
    return *this;
}

bool QZAQffCharset::operator==(const QZAQffCharset &other) const
{
    if (!QZAQffFontInfo::operator==(other) || m_codeKeyIndex != other.m_codeKeyIndex ||
        m_currentIndex != other.m_currentIndex || m_filterText != other.m_filterText ||
        m_codeFilter != other.m_codeFilter || m_variationFilter != other.m_variationFilter ||
        m_markMode != other.m_markMode || m_marked != other.m_marked ||
        !(*m_codeList == *other.m_codeList))
        return false;
    // A null index and an empty one differ: the first shows everything, the second belongs to a
    // filter that lets nothing through.
    if (!m_index || !other.m_index)
        return !m_index && !other.m_index;
    return *m_index == *other.m_index;
}

// ---- Hooks ----

void QZAQffCharset::notifyNodeChanged(int)
{
    // A code key counts the tables of one particular font, so it loses its meaning with another
    // node. The set falls back to the font's glyphs in their own order; a change of font index
    // does the same.
    setCodeKeyIndex(-1);
}

void QZAQffCharset::notifyFontIndexChanged(int)
{
    setCodeKeyIndex(-1);
}

void QZAQffCharset::notifyCharsetChanged() {}
void QZAQffCharset::notifyMarkedChanged() {}
void QZAQffCharset::notifyCurrentChanged(int) {}

// ---- Changing the set ----

void QZAQffCharset::setCodeKeyIndex(int key)
{
    // The code filter and its text belong to the old codes and are dropped, while the variation
    // filter stays. The list is loaded before rebuild, which reads it. loadCodeList may put the
    // key back to -1, so callers should not assume that the key they passed is the one in force.
    m_codeKeyIndex = key;
    m_codeFilter.clear();
    m_filterText.clear();
    loadCodeList();
    rebuild();
}

void QZAQffCharset::setCodeList(const ZAQCodeGidList &list)
{
    *m_codeList = list;
    // The list comes from the caller and not from a key of the font. A key of -1 therefore does
    // not prove that there is no code list; hasCodeList tells.
    m_codeKeyIndex = -1;
    m_codeFilter.clear();
    m_variationFilter.clear();
    m_filterText.clear();
    rebuild();
}

void QZAQffCharset::setFilter(const zaqselection<unsigned int> &codes)
{
    // Filter and text are kept in step because rebuild uses one or the other: the ranges for
    // numeric codes, the text for names.
    m_codeFilter = codes;
    m_filterText = decimalText(codes);
    rebuild();
}

void QZAQffCharset::setFilterText(const QString &text)
{
    // The text is stored as typed and also read as number ranges. Which of the two readings counts
    // is decided in rebuild by the kind of codes.
    m_filterText = text;
    m_codeFilter = rangesOf(text);
    rebuild();
}

void QZAQffCharset::setVariationFilter(const zaqselection<unsigned int> &selectors)
{
    m_variationFilter = selectors;
    rebuild();
}

void QZAQffCharset::setFilters(const zaqselection<unsigned int> &codes,
                               const zaqselection<unsigned int> &selectors)
{
    // Both filters are set before the single rebuild, so receivers are notified of the new set
    // once and not with half of the change.
    m_codeFilter = codes;
    m_variationFilter = selectors;
    m_filterText = decimalText(codes);
    rebuild();
}

bool QZAQffCharset::setMarked(const zaqselection<unsigned int> &marks)
{
    // Equal marks are no change: no notification goes out and false is returned, which markIndex
    // passes on to its caller.
    if (marks == m_marked)
        return false;
    m_marked = marks;
    notifyMarkedChanged();
    return true;
}

bool QZAQffCharset::markIndex(int unfilteredIndex, int keyboardModifiers)
{
    // Marks are kept as unfiltered positions, in the code list or in the font, and not as
    // positions in the filtered view. A caller holding a visible index has to convert it with
    // unfilteredIndex first.
    const unsigned u = static_cast<unsigned>(unfilteredIndex);
    bool changed = false;
    int modifiers = keyboardModifiers;
    if (modifiers == kShift && m_markMode == 2 && !m_marked.hasRanges())
        modifiers = 0;  // nothing to extend: a plain click
    // The mark mode limits what a click can do: 0 marks nothing, 1 allows one mark at a time, 2
    // allows several.
    if (m_markMode != 0) {
        if (modifiers == 0) {
            // A plain click on an entry that is already marked leaves the other marks alone as
            // well; elsewhere it replaces them all with this one.
            if (!m_marked.contains(u))
                changed = setMarked(zaqselection<unsigned int>(u));
        } else if (modifiers == kCtrl) {
            // Ctrl removes an existing mark in mode 1 as well, but adds one next to others just in
            // mode 2.
            if (m_marked.contains(u))
                changed = setMarked(m_marked & ~zaqselection<unsigned int>(u));
            else if (m_markMode == 2)
                changed = setMarked(m_marked | zaqselection<unsigned int>(u));
        } else if (modifiers == kShift && m_markMode == 2) {
            // Shift replaces the marks by one range starting at the first mark: with 3 and 9
            // marked, a click on 12 marks 3 to 12.
            changed = setMarked(zaqselection<unsigned int>(m_marked.first(0), u));
        }
    }
    // Done for each click, even when the marks did not change or the mode forbids marking.
    selectSmfElement(unfilteredIndex);
    return changed;
}

void QZAQffCharset::selectSmfElement(int unfilteredIndex)
{
    QZAQSmfData &smf = QZAQSmfData::instance();
    if (!smf.isActive() || m_codeKeyIndex == -1)
        return;
    QZAQffFont *f = font();
    const int keys = f ? f->codeKeyCount(fontIndex()) : 0;
    // Keys below the font's own count are the font's tables. Just the keys after them stand for
    // lists filled from the SMF data, whose codes are element numbers.
    if (m_codeKeyIndex < keys)
        return;
    const UclCode code = m_codeList->codeAt(unfilteredIndex);
    if (code.kind() == UCLNumType)
        smf.setPreferredElement(static_cast<int>(code.number()));
}

int QZAQffCharset::setCurrentIndex(int index)
{
    // As unsigned, a negative index becomes a huge number, so one comparison catches both ends of
    // the range. With 5 entries, -1 and 5 both end up as -1, "no current entry".
    if (static_cast<unsigned>(index) >= static_cast<unsigned>(count()))
        index = -1;
    if (index != m_currentIndex) {
        m_currentIndex = index;
        notifyCurrentChanged(index);
    }
    return m_currentIndex;
}

int QZAQffCharset::setCurrentGlyphId(const ZAQGid &id)
{
    ZAQGid glyph;
    // A glyph can stand under several codes. If the current entry already shows it, the index
    // stays, where a search from 0 would jump to the first occurrence. A glyph that is not in the
    // set leaves no current entry.
    if (!currentEntry(nullptr, &glyph, nullptr, nullptr, nullptr) || glyph != id)
        setCurrentIndex(indexOfGlyphId(id, 0));
    return m_currentIndex;
}

// ---- Loading and filtering ----

void QZAQffCharset::loadCodeList()
{
    // Cleared before the key is tested, so that key -1 leaves an invalid list and the set shows
    // the font's glyphs directly.
    m_codeList->clear();
    if (m_codeKeyIndex == -1)
        return;
    QZAQffFont *f = font();
    const int fid = fontIndex();
    const int keys = f ? f->codeKeyCount(fid) : 0;
    // Keys number the font's own tables first and then two lists from the SMF data. For a font
    // with 3 tables, 0 to 2 are its own and 3 and 4 come from the SMF data, provided that is
    // active.
    if (static_cast<unsigned>(m_codeKeyIndex) < static_cast<unsigned>(keys)) {
        f->fillCodeList(fid, m_codeKeyIndex, m_codeList.get(), 1);
    } else if (f && QZAQSmfData::instance().isActive()) {
        // The complement of an empty selection, which asks for all elements.
        const zaqselection<unsigned int> all = ~zaqselection<unsigned int>();
        if (m_codeKeyIndex == keys)
            QZAQSmfData::instance().fillElementCodeList(*m_codeList, all, 1);
        else if (m_codeKeyIndex == keys + 1)
            QZAQSmfData::instance().fillElementCodeList(*m_codeList, all, 3);
        f->filterCodeList(fid, m_codeList.get());
    }
    // A key that brought no usable list is given up, so after loading any key other than -1 goes
    // with a valid list.
    if (!m_codeList->isValid())
        m_codeKeyIndex = -1;
}

bool QZAQffCharset::accepts(const UclCode &code) const
{
    const uint32_t kind = code.kind();
    // A filter without ranges lets everything through. Names pass here untested, as they are
    // matched by pattern elsewhere.
    if (m_codeFilter.hasRanges() && (kind == UCLNumType || kind == UCLVarType) &&
        !m_codeFilter.contains(code.number()))
        return false;
    // Applies to codes with a variation selector; a plain number in the same list stays visible
    // whatever selectors are asked for.
    if (m_variationFilter.hasRanges() && kind == UCLVarType &&
        !m_variationFilter.contains(code.variation()))
        return false;
    return true;
}

void QZAQffCharset::rebuild()
{
    // Collects the unfiltered positions that pass the filter, in rising order. They refer to the
    // code list if that is valid, otherwise to the font's glyphs, the same choice that count and
    // entry make.
    std::vector<unsigned> vector;
    bool filtered = false;
    if (m_codeList->isValid()) {
        const UCL *list = m_codeList->ucl();
        const uint32_t n = uclCount(list);
        const uint32_t type = m_codeList->codeType();
        if (type == UCLNumType || type == UCLVarType) {
            if (m_codeFilter.hasRanges() || m_variationFilter.hasRanges()) {
                // Set before the loop, not on the first hit, so that a filter nothing passes gives
                // an empty set instead of the full one.
                filtered = true;
                for (uint32_t i = 0; i < n; ++i) {
                    UclCode code;
                    code.assign(uclCodeAt(list, i));
                    if (accepts(code))
                        vector.push_back(i);
                }
            }
        } else if (type == UCLNamType) {
            const QVector<QRegExp> patterns = namePatterns(m_filterText);
            // Text without a usable pattern, such as blanks or commas alone, counts as no filter.
            if (!patterns.isEmpty()) {
                filtered = true;
                for (uint32_t i = 0; i < n; ++i) {
                    UclCode code;
                    code.assign(uclCodeAt(list, i));
                    if (codeNameMatches(code, patterns))
                        vector.push_back(i);
                }
            }
        }
    } else if (QZAQffFont *f = font()) {
        const int fid = fontIndex();
        const int n = f->glyphCount(fid);
        // The ID kind is asked for just when there are glyphs; without any, neither branch below
        // applies.
        const int kind = n > 0 ? f->glyphIdKind(fid) : static_cast<int>(UCLNoType);
        if (kind == UCLNumType && m_codeFilter.hasRanges()) {
            filtered = true;
            for (int i = 0; i < n; ++i) {
                const int number = f->glyphNumber(i, fid);
                // -1 marks a glyph without a number. Cast to unsigned it would become 4294967295,
                // which a range reaching to the top could contain.
                if (number != -1 && m_codeFilter.contains(static_cast<unsigned>(number)))
                    vector.push_back(static_cast<unsigned>(i));
            }
        } else if (kind == UCLNamType) {
            const QVector<QRegExp> patterns = namePatterns(m_filterText);
            if (!patterns.isEmpty()) {
                filtered = true;
                for (int i = 0; i < n; ++i)
                    if (glyphNameMatches(f->glyphId(i, fid), patterns))
                        vector.push_back(static_cast<unsigned>(i));
            }
        }
    }
    if (filtered) {
        if (!m_index)
            m_index.reset(new std::vector<unsigned>);
        m_index->swap(vector);
    } else {
        // No index at all stands for the unfiltered set, where visible and unfiltered positions
        // are the same.
        m_index.reset();
    }
    // The marks are positions in the former list and could point at other entries now. The current
    // index is not adjusted here; if it lies beyond the new count, unfilteredIndex answers -1 for
    // it and stepIndex treats it as none.
    setMarked(zaqselection<unsigned int>());
    notifyCharsetChanged();
}

// ---- Name patterns ----

QVector<QRegExp> QZAQffCharset::namePatterns(const QString &text)
{
    QVector<QRegExp> patterns;
    // Anything up to the first colon is a label and is cut off: "Name: a*, b?" gives the patterns
    // "a*" and "b?".
    const int colon = text.indexOf(QLatin1Char(':'));
    const QString list = colon < 0 ? text : text.mid(colon + 1);
    for (const QString &part : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString pattern = part.trimmed();
        // The split drops empty parts but not parts of blanks. Such a part would become an empty
        // pattern and switch on a filter that no real name passes.
        if (!pattern.isEmpty())
            patterns.append(QRegExp(pattern, Qt::CaseSensitive, QRegExp::Wildcard));
    }
    return patterns;
}

bool QZAQffCharset::matchesAny(const QString &name, const QVector<QRegExp> &patterns)
{
    // The pattern has to cover the whole name: "a*" matches "acute" but not "grave". One matching
    // pattern is enough.
    for (const QRegExp &p : patterns)
        if (p.exactMatch(name))
            return true;
    return false;
}

bool QZAQffCharset::glyphNameMatches(const ZAQGid &glyph, const QVector<QRegExp> &patterns)
{
    // The null test keeps nameless glyphs out: a null name would convert to an empty string, which
    // the pattern "*" matches.
    return glyph.kind() == UCLNamType && glyph.name() &&
           matchesAny(QString::fromUtf8(glyph.name()), patterns);
}

bool QZAQffCharset::codeNameMatches(const UclCode &code, const QVector<QRegExp> &patterns)
{
    return code.kind() == UCLNamType && code.name() &&
           matchesAny(QString::fromUtf8(code.name()), patterns);
}

// ---- Reading the set ----

int QZAQffCharset::count() const
{
    // The index comes first because it already reflects the filter, whichever source lies behind
    // it.
    if (m_index)
        return static_cast<int>(m_index->size());
    if (m_codeList->isValid())
        return m_codeList->count();
    QZAQffFont *f = font();
    return f ? qMax(0, f->glyphCount(fontIndex())) : 0;
}

int QZAQffCharset::unfilteredIndex(int index) const
{
    if (static_cast<unsigned>(index) >= static_cast<unsigned>(count()))
        return -1;
    // With an index of 4, 7 and 9, visible position 1 gives 7, and position 3 is out of range and
    // gives -1.
    return m_index ? static_cast<int>((*m_index)[static_cast<size_t>(index)]) : index;
}

bool QZAQffCharset::entry(int index, UclCode *code, ZAQGid *glyph, bool *usesCodeList,
                          bool *marked, int *unfiltered) const
{
    // Reads one entry for nearly all the other readers of the set. Each output asked for is
    // written even on failure, with an invalid code or glyph, so callers must test the result or
    // the value's isValid.
    const int u = unfilteredIndex(index);
    bool ok = u != -1;
    if (code || glyph) {
        UclCode c;
        ZAQGid g;
        if (u != -1) {
            if (m_codeList->isValid()) {
                c = m_codeList->codeAt(u);
                g = m_codeList->glyphAt(u);
            } else if (QZAQffFont *f = font()) {
                // Without a code list the glyph ID doubles as the code, so searching and comparing
                // by code work for such sets too.
                g = f->glyphId(u, fontIndex());
                c = g.toCode();
            }
        }
        // Just what was asked for can fail the call: an invalid code does not matter to a caller
        // who wants the glyph alone.
        if ((code && !c.isValid()) || (glyph && !g.isValid()))
            ok = false;
        if (code)
            *code = c;
        if (glyph)
            *glyph = g;
    }
    if (usesCodeList)
        *usesCodeList = m_codeList->isValid();
    if (marked)
        *marked = u != -1 && m_marked.contains(static_cast<unsigned>(u));
    if (unfiltered)
        *unfiltered = u;
    return ok;
}

bool QZAQffCharset::currentEntry(UclCode *code, ZAQGid *glyph, bool *usesCodeList, bool *marked,
                                 int *unfiltered) const
{
    return entry(m_currentIndex, code, glyph, usesCodeList, marked, unfiltered);
}

ZAQGid QZAQffCharset::currentGlyphId() const
{
    // The result of currentEntry is not needed, since glyph comes back invalid when there is no
    // current entry.
    ZAQGid glyph;
    currentEntry(nullptr, &glyph, nullptr, nullptr, nullptr);
    return glyph;
}

bool QZAQffCharset::hasCodeList() const
{
    return m_codeList->isValid();
}

bool QZAQffCharset::hasNameCodes() const
{
    return m_codeList->isValid() && m_codeList->codeType() == UCLNamType;
}

int QZAQffCharset::codeType() const
{
    if (m_codeList->isValid())
        return static_cast<int>(m_codeList->codeType());
    QZAQffFont *f = font();
    return f ? f->glyphIdKind(fontIndex()) : static_cast<int>(UCLNoType);
}

int QZAQffCharset::codeSize() const
{
    // Without a code list the codes are glyph IDs, which are given the size 4.
    return m_codeList->isValid() ? static_cast<int>(m_codeList->codeSize()) : 4;
}

int QZAQffCharset::variationSelectorSize() const
{
    return m_codeList->isValid() ? static_cast<int>(m_codeList->varSize()) : 0;
}

bool QZAQffCharset::codesInHex() const
{
    return m_codeList->isValid() && m_codeList->isHexCoded();
}

QString QZAQffCharset::codeKeyLabel() const
{
    return QZAQffFontInfo::codeKeyLabel(m_codeKeyIndex);
}

int QZAQffCharset::codeValidatorType() const
{
    // Without a code key the entries go by glyph ID, and the kind of the font's glyph 0 stands for
    // them all.
    if (m_codeKeyIndex == -1)
        return glyphId(0).kind() == UCLNamType ? 1 : 17;
    if (hasNameCodes())
        return 1;
    switch (codeSize()) {
    case 1:
        return 5;
    case 2:
        return 10;
    default:
        return 17;
    }
}

int QZAQffCharset::codeValidatorMode() const
{
    if (m_codeKeyIndex != -1)
        return codesInHex() ? 2 : 1;
    return glyphIdMode();
}

int QZAQffCharset::indexOfGlyphId(const ZAQGid &glyph, int from) const
{
    if (!glyph.isValid())
        return -1;
    const int n = count();
    ZAQGid g;
    // The search is linear over the visible entries, and a negative start counts as 0. To find the
    // next occurrence, pass the last result plus one.
    for (int i = qMax(0, from); i < n; ++i)
        if (entry(i, nullptr, &g, nullptr, nullptr, nullptr) && g == glyph)
            return i;
    return -1;
}

int QZAQffCharset::indexOfCode(const UclCode &code, int from) const
{
    if (!code.isValid())
        return -1;
    const int n = count();
    UclCode c;
    for (int i = qMax(0, from); i < n; ++i)
        if (entry(i, &c, nullptr, nullptr, nullptr, nullptr) && c == code)
            return i;
    return -1;
}

int QZAQffCharset::stepIndex(bool backward, bool wrap) const
{
    const int n = count();
    if (n == 0)
        return -1;
    // Works out the neighbour without moving there; the caller passes the result to
    // setCurrentIndex. A current index left over from a larger set counts as none.
    int c = m_currentIndex;
    if (static_cast<unsigned>(c) >= static_cast<unsigned>(n))
        c = -1;
    if (!backward) {
        // With 5 entries and current 4, a step forward gives 0 when wrapping and -1 otherwise.
        // Without a current entry, wrapping starts at the first entry going forward and at the
        // last going backward.
        if (c == -1 || c == n - 1)
            return wrap ? 0 : -1;
        return c + 1;
    }
    if (c == -1 || c == 0)
        return wrap ? n - 1 : -1;
    return c - 1;
}

int QZAQffCharset::markedCount() const
{
    if (!m_marked.hasRanges())
        return 0;
    // Goes through the visible entries rather than the marks, so marks on entries hidden by the
    // filter are not counted.
    const int n = count();
    int marked = 0;
    for (int i = 0; i < n; ++i)
        if (m_marked.contains(static_cast<unsigned>(unfilteredIndex(i))))
            ++marked;
    return marked;
}

ZAQGidList QZAQffCharset::markedGlyphIds() const
{
    ZAQGidList ids;
    if (!m_marked.hasRanges())
        return ids;
    const int n = count();
    ZAQGid g;
    bool marked = false;
    // The glyphs come in the order of the visible entries, not in the order of marking; entries
    // without a valid glyph are left out.
    for (int i = 0; i < n; ++i)
        if (entry(i, nullptr, &g, nullptr, &marked, nullptr) && marked)
            ids.append(g);
    return ids;
}

std::map<ZAQGid, int> QZAQffCharset::markedGlyphIndexMap() const
{
    std::map<ZAQGid, int> map;
    if (!m_marked.hasRanges())
        return map;
    const int n = count();
    ZAQGid g;
    bool marked = false;
    // A glyph marked under several codes keeps its last visible index: at 2 and 5, the map says 5.
    for (int i = 0; i < n; ++i)
        if (entry(i, nullptr, &g, nullptr, &marked, nullptr) && marked)
            map[g] = i;
    return map;
}

QString QZAQffCharset::markedCodesText() const
{
    QString text;
    if (!m_marked.hasRanges())
        return text;
    const bool hex = codesInHex();
    const int n = count();
    UclCode c;
    bool marked = false;
    for (int i = 0; i < n; ++i) {
        if (!entry(i, &c, nullptr, nullptr, &marked, nullptr) || !marked)
            continue;
        // Numbers follow the code list's notation: 65 and 66 give "0x41,0x42" in a hex list and
        // "65,66" otherwise. Codes that are neither plain numbers nor names add nothing.
        if (c.kind() == UCLNumType)
            text += hex ? QStringLiteral("0x%1,").arg(c.number(), 0, 16)
                        : QStringLiteral("%1,").arg(c.number());
        else if (c.kind() == UCLNamType && c.name())
            text += QString::fromUtf8(c.name()) + QLatin1Char(',');
    }
    // Each code was written with a comma after it; the last one goes.
    if (!text.isEmpty())
        text.chop(1);
    return text;
}

QUrl QZAQffCharset::markedSelectionString() const
{
    // A node without the file interface gives an empty path.
    const QZAQffFileInterface *file = QZAQffFileInterface::of(node());
    return QZAQffFont::glyphListString(file ? file->filePath() : QString(), fontIndex(),
                                       markedGlyphIds());
}

QZAQffNeighbours QZAQffCharset::codeNeighbours(const UclCode &code) const
{
    QZAQffNeighbours result;
    if (!code.isValid())
        return result;
    const int n = count();
    // One pass suffices and the codes need not be sorted, because the nearest code on either side
    // is replaced whenever a closer one turns up. For codes 3, 5, 5, 9 and a search for 6, below
    // ends as indices 1 and 2 and above as 3.
    UclCode below, above, c;  // none until found
    for (int i = 0; i < n; ++i) {
        entry(i, &c, nullptr, nullptr, nullptr, nullptr);
        const unsigned index = static_cast<unsigned>(i);
        if (c < code) {
            // A closer code makes the indices collected so far obsolete, so they are cleared
            // before its own index is added.
            if (!below.isValid() || c > below) {
                result.below.clear();
                below = c;
            }
            // Entries with the same code are all collected; one farther away than the best so far
            // is passed over.
            if (c == below)
                result.below.push_back(index);
        } else if (c > code) {
            if (!above.isValid() || c < above) {
                result.above.clear();
                above = c;
            }
            if (c == above)
                result.above.push_back(index);
        } else {
            result.equal.push_back(index);
        }
    }
    return result;
}

QString QZAQffCharset::filterDisplayText() const
{
    // Name sets show the text as typed, without the label that namePatterns skips too.
    if (codeType() == UCLNamType) {
        const int colon = m_filterText.indexOf(QLatin1Char(':'));
        return colon < 0 ? m_filterText : m_filterText.mid(colon + 1);
    }
    const bool hex = codesInHex();
    // Rebuilt from the ranges instead of repeating the typed text, so the notation follows the
    // code list: hex at the code's width, or decimal.
    const QString t = QString::fromLatin1(m_codeFilter.toString(hex ? codeSize() : -1));
    const int vsize = variationSelectorSize();
    if (vsize == 0)
        return t;
    const QString v = QString::fromLatin1(m_variationFilter.toString(hex ? vsize : -1));
    // A dash stands for the missing half: codes alone give "65 / -", selectors alone give " - / "
    // and the selectors. With neither, the text is empty.
    if (!v.isEmpty())
        return (t.isEmpty() ? QStringLiteral(" -") : t) + QStringLiteral(" / ") + v;
    return t.isEmpty() ? t : t + QStringLiteral(" / -");
}

bool QZAQffCharset::isFilteringText(const QString &text) const
{
    if (codeType() == UCLNamType)
        return !text.isEmpty();
    // For numeric codes the text has to yield at least one range, since rebuild ignores a filter
    // without ranges.
    return rangesOf(text).hasRanges();
}
