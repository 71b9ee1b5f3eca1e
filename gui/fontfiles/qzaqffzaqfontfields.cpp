// The core headers come before Qt's: Qt defines "slots" as a macro.
#include "fontstore/fontstore.h"

#include "gui/fontfiles/qzaqffzaqfontfields.h"

#include <cmath>
#include <cstring>

#include "gui/nodetree/qzaqffvalue.h"

namespace {

QByteArray lastComponent(const char *path)
{
    const QByteArray p(path ? path : "");
    const int slash = p.lastIndexOf('/');
    return slash < 0 ? p : p.mid(slash + 1);
}

QZAQffValue *value(QZAQffNode *node, const char *name)
{
    return node->childAs<QZAQffValue>(name);
}

int roundHalfAway(double v)
{
    return static_cast<int>(std::lround(v));
}

const char *const kMetricNames[8] = {"TWidth", "LSB", "CWidth", "RSB", "XMin", "XMax", "YMin", "YMax"};

} // namespace

// ---- Character header ----------------------------------------------------------

QZAQffZAQFontCharHeader::QZAQffZAQFontCharHeader(RwsChar *record, QZAQffNode *parent,
                                                 unsigned flags)
    : QZAQffStruct(parent, "CharacterHeader", flags)
{
    setCharacter(record);
}

QZAQffZAQFontCharHeader::~QZAQffZAQFontCharHeader() = default;

void QZAQffZAQFontCharHeader::setCharacter(RwsChar *record)
{
    m_record = record;
    unloadChildNodes();
}

void QZAQffZAQFontCharHeader::transferHeader(int mode)
{
    if (!m_record)
        return;
    float *head = rws_char_head(m_record);
    if (mode == 0) {
        m_number = rws_char_number(m_record);
        m_next = static_cast<uint16_t>(roundHalfAway(head ? head[4] : 0.0f));
        m_type = static_cast<uint16_t>(roundHalfAway(head ? head[6] : 0.0f));
        m_points = static_cast<uint16_t>(rws_char_npoints(m_record));
        m_metrics[0] = static_cast<float>(rws_char_advance(m_record));
        m_metrics[1] = static_cast<float>(rws_char_lsb(m_record));
        for (int i = 2; i < 8; ++i)
            m_metrics[i] = head ? head[8 + i] : 0.0f;
        m_unit = static_cast<uint16_t>(roundHalfAway(head ? head[16] : 0.0f));
        return;
    }
    int number = m_number, next = m_next, type = m_type, npoints = m_points, unit = m_unit;
    double metric[8];
    for (int i = 0; i < 8; ++i)
        metric[i] = m_metrics[i];
    // An unedited width keeps its full precision.
    const double advance = rws_char_advance(m_record);
    const double lsb = rws_char_lsb(m_record);
    if (m_metrics[0] == static_cast<float>(advance))
        metric[0] = advance;
    if (m_metrics[1] == static_cast<float>(lsb))
        metric[1] = lsb;
    if (npoints != rws_char_npoints(m_record) && npoints >= 0 &&
        npoints <= rws_char_points_cap(m_record))
        rws_char_set_points(m_record, npoints, rws_char_types(m_record), rws_char_x(m_record),
                            rws_char_y(m_record));
    if (number != rws_char_number(m_record) || metric[0] != advance || metric[1] != lsb)
        rws_char_set_number_widths(m_record, number, metric[0], metric[1]);
    npoints = rws_char_npoints(m_record);
    // The right side bearing follows the widths just set.
    metric[3] = rws_char_rsb(m_record);
    rws_char_header(m_record, 2, &number, &next, &type, &npoints, &metric[0], &metric[1],
                    &metric[2], &metric[3], &metric[4], &metric[5], &metric[6], &metric[7], &unit);
}

void QZAQffZAQFontCharHeader::createChildNodes()
{
    beginChildUpdate();
    if (m_record) {
        transferHeader(0);
        setChildInt("ZAQNumber", 13, m_number, false, 2);
        setChildInt("ZAQNext", 10, m_next, false, 1);
        setChildInt("CharType", 10, m_type, false, 1);
        setChildInt("NumDigs", 10, m_points, false, 1);
        for (int i = 0; i < 8; ++i) {
            const bool writable = i == 0 || i == 1 || i == 3;
            setChildDouble(kMetricNames[i], 18, m_metrics[i], writable ? 2 : 1);
        }
        setChildInt("Unit", 10, m_unit, false, 1);
    }
    endChildUpdate();
}

bool QZAQffZAQFontCharHeader::storeChildNodes()
{
    if (!m_record)
        return true;
    if (auto *v = value(this, "ZAQNumber"))
        m_number = v->toInt();
    if (auto *v = value(this, "ZAQNext"))
        m_next = static_cast<uint16_t>(v->toInt());
    if (auto *v = value(this, "CharType"))
        m_type = static_cast<uint16_t>(v->toInt());
    if (auto *v = value(this, "NumDigs"))
        m_points = static_cast<uint16_t>(v->toInt());
    for (int i = 0; i < 8; ++i)
        if (auto *v = value(this, kMetricNames[i]))
            m_metrics[i] = static_cast<float>(v->toDouble());
    if (auto *v = value(this, "Unit"))
        m_unit = static_cast<uint16_t>(v->toInt());
    transferHeader(2);
    return true;
}

void QZAQffZAQFontCharHeader::markChanged(const char *path)
{
    const QByteArray name = lastComponent(path);
    const QByteArray copy(path ? path : "");
    if (!m_record || (name != "LSB" && name != "RSB" && name != "TWidth")) {
        QZAQffNode::markChanged(copy.constData());
        return;
    }
    auto current = [this](const char *name) {
        QZAQffValue *v = value(this, name);
        return v ? v->toDouble() : 0.0;
    };
    const double lsb = current("LSB");
    const double cwidth = current("CWidth");
    const double rsb = current("RSB");
    const double twidth = current("TWidth");
    const QByteArray own = nodePath();
    unloadChildNodes();
    if (name == "TWidth") {
        const double d = (twidth - lsb - cwidth - rsb) / 2.0;
        rws_char_set_number_widths(m_record, rws_char_number(m_record), twidth, lsb + d);
        QZAQffNode::markChanged(copy.constData());
        QZAQffNode::markChanged(QByteArray(own + "/LSB").constData());
        QZAQffNode::markChanged(QByteArray(own + "/RSB").constData());
        return;
    }
    rws_char_set_number_widths(m_record, rws_char_number(m_record), lsb + cwidth + rsb, lsb);
    QZAQffNode::markChanged(copy.constData());
    QZAQffNode::markChanged(QByteArray(own + "/TWidth").constData());
}

// ---- Lists over the record -----------------------------------------------------

QZAQffZAQFontRecordList::QZAQffZAQFontRecordList(RwsChar *record, QZAQffNode *parent,
                                                 const char *name, unsigned flags)
    : QZAQffList(parent, name, flags), m_record(record)
{
}

QZAQffZAQFontRecordList::~QZAQffZAQFontRecordList() = default;

void QZAQffZAQFontRecordList::setCharacter(RwsChar *record)
{
    m_record = record;
    unloadChildNodes();
    setItemCount(record ? countItems() : 0);
    createFieldNodes();
}

std::vector<std::string> QZAQffZAQFontRecordList::keyNames() const
{
    std::vector<std::string> keys;
    for (const Column &c : columns())
        keys.emplace_back(c.name);
    return keys;
}

void QZAQffZAQFontRecordList::createFieldNodes()
{
    for (const Column &c : columns()) {
        if (childNode(c.name))
            continue;
        if (c.type == 18)
            new QZAQffValue(this, c.type, 0.0, c.name, c.rights);
        else
            new QZAQffValue(this, c.type, 0, false, c.name, c.rights);
    }
}

// ---- Contours ----------------------------------------------------------------

QZAQffZAQFontContourList::QZAQffZAQFontContourList(RwsChar *record, QZAQffNode *parent,
                                                   unsigned flags)
    : QZAQffZAQFontRecordList(record, parent, "ContourHeader", flags)
{
    for (const Column &c : columns())
        addColumnName(c.name);
    setCharacter(record);
}

QVector<QZAQffZAQFontRecordList::Column> QZAQffZAQFontContourList::columns() const
{
    return {{"Direction", 6, 1}, {"Order", 10, 1}, {"Color", 10, 1}, {"NumberOfPoints", 10, 1},
            {"FirstPoint", 17, 1}};
}

unsigned QZAQffZAQFontContourList::countItems() const
{
    const int n = rws_char_contour_count(m_record);
    return n > 0 ? static_cast<unsigned>(n) : 0u;
}

bool QZAQffZAQFontContourList::loadItem(unsigned index)
{
    if (!m_record || index >= itemCount())
        return false;
    int16_t sense = 0, depth = 0, spare = 0;
    uint16_t npoints = 0;
    int32_t first = 0;
    rws_char_contour_info(m_record, static_cast<int>(index), 0, &sense, &depth, &spare, &npoints,
                          &first);
    value(this, "Direction")->setInt(sense);
    value(this, "Order")->setInt(static_cast<uint16_t>(depth));
    value(this, "Color")->setInt(static_cast<uint16_t>(spare));
    value(this, "NumberOfPoints")->setInt(npoints);
    value(this, "FirstPoint")->setInt(first);
    return true;
}

void QZAQffZAQFontContourList::storeCurrentItem()
{
    const unsigned i = currentItem();
    if (!m_record || i >= itemCount())
        return;
    int16_t sense = static_cast<int16_t>(value(this, "Direction")->toInt());
    int16_t depth = static_cast<int16_t>(value(this, "Order")->toInt());
    int16_t spare = static_cast<int16_t>(value(this, "Color")->toInt());
    rws_char_contour_info(m_record, static_cast<int>(i), 1, &sense, &depth, &spare, nullptr,
                          nullptr);
}

// ---- Points ------------------------------------------------------------------

QZAQffZAQFontPointList::QZAQffZAQFontPointList(RwsChar *record, QZAQffNode *parent,
                                               unsigned flags)
    : QZAQffZAQFontRecordList(record, parent, "PointList", flags)
{
    for (const Column &c : columns())
        addColumnName(c.name);
    setCharacter(record);
}

QVector<QZAQffZAQFontRecordList::Column> QZAQffZAQFontPointList::columns() const
{
    return {{"X", 18, 2}, {"Y", 18, 2}, {"K", 10, 2}};
}

unsigned QZAQffZAQFontPointList::countItems() const
{
    const int n = rws_char_npoints(m_record);
    return n > 0 ? static_cast<unsigned>(n) : 0u;
}

void QZAQffZAQFontPointList::setCharacter(RwsChar *record)
{
    m_offset = record ? rws_char_lsb(record) - static_cast<double>(rws_char_xmin(record)) : 0.0;
    QZAQffZAQFontRecordList::setCharacter(record);
}

bool QZAQffZAQFontPointList::loadItem(unsigned index)
{
    if (!m_record || index >= itemCount() || !rws_char_x(m_record) || !rws_char_y(m_record) ||
        !rws_char_types(m_record))
        return false;
    value(this, "X")->setDouble(rws_char_x(m_record)[index] + m_offset);
    value(this, "Y")->setDouble(rws_char_y(m_record)[index]);
    value(this, "K")->setInt(static_cast<uint16_t>(rws_char_types(m_record)[index]));
    return true;
}

void QZAQffZAQFontPointList::storeCurrentItem()
{
    const unsigned i = currentItem();
    if (!m_record || i >= itemCount() || !rws_char_x(m_record))
        return;
    // An unedited X goes back as it was stored: the offset is not applied twice.
    const double shown = value(this, "X")->toDouble();
    const float stored = rws_char_x(m_record)[i];
    if (shown != static_cast<double>(stored) + m_offset)
        rws_char_x(m_record)[i] = static_cast<float>(shown - m_offset);
    rws_char_y(m_record)[i] = static_cast<float>(value(this, "Y")->toDouble());
    rws_char_types(m_record)[i] = static_cast<int16_t>(value(this, "K")->toInt());
}

// ---- Instructions -----------------------------------------------------------------

namespace {

const uint16_t *instructionWords(RwsChar *record, unsigned *count)
{
    const RwsHintCode *code = record ? rws_char_instr(record) : nullptr;
    const uint32_t length = InstrBlockLength(code);
    *count = length >= 4 ? (length - 4u) / 2u : 0u;
    return *count ? reinterpret_cast<const uint16_t *>(reinterpret_cast<const uint8_t *>(code) + 4)
                  : nullptr;
}

int collectKind(void *user, uint32_t role, uint16_t)
{
    static_cast<QVector<int> *>(user)->append(static_cast<int>(role));
    return 0;
}

} // namespace

QZAQffZAQFontInstructions::QZAQffZAQFontInstructions(RwsChar *record, QZAQffNode *parent,
                                                     unsigned flags)
    : QZAQffZAQFontRecordList(record, parent, "Instructions", flags)
{
    for (const Column &c : columns())
        addColumnName(c.name);
    setCharacter(record);
}

QVector<QZAQffZAQFontRecordList::Column> QZAQffZAQFontInstructions::columns() const
{
    return {{"Instruction", 10, 1}};
}

unsigned QZAQffZAQFontInstructions::countItems() const
{
    unsigned count = 0;
    instructionWords(m_record, &count);
    return count;
}

void QZAQffZAQFontInstructions::setCharacter(RwsChar *record)
{
    QZAQffZAQFontRecordList::setCharacter(record);
    scanInstructions();
}

void QZAQffZAQFontInstructions::scanInstructions()
{
    m_kinds.clear();
    if (m_record)
        InstrCodeWalk(rws_char_instr(m_record), &m_kinds, collectKind);
}

int QZAQffZAQFontInstructions::currentParameterKind() const
{
    const unsigned i = currentItem();
    if (i == 0xFFFFFFFFu || i >= static_cast<unsigned>(m_kinds.size()))
        return -1;
    return m_kinds.at(static_cast<int>(i));
}

bool QZAQffZAQFontInstructions::loadItem(unsigned index)
{
    unsigned count = 0;
    const uint16_t *words = instructionWords(m_record, &count);
    if (index >= count || index >= itemCount())
        return false;
    uint16_t w = 0;
    std::memcpy(&w, words + index, 2);
    value(this, "Instruction")->setInt(w);
    return true;
}

void QZAQffZAQFontInstructions::storeCurrentItem()
{
    unsigned count = 0;
    const uint16_t *words = instructionWords(m_record, &count);
    const unsigned i = currentItem();
    if (i >= count || i >= itemCount())
        return;
    const uint16_t w = static_cast<uint16_t>(value(this, "Instruction")->toInt());
    std::memcpy(const_cast<uint16_t *>(words) + i, &w, 2);
}

// ---- Scan lines ------------------------------------------------------------------

QZAQffZAQFontScanLineList::QZAQffZAQFontScanLineList(RwsChar *record, QZAQffNode *parent,
                                                     unsigned flags)
    : QZAQffZAQFontRecordList(record, parent, "ScanLineList", flags)
{
    for (const Column &c : columns())
        addColumnName(c.name);
    setCharacter(record);
}

QVector<QZAQffZAQFontRecordList::Column> QZAQffZAQFontScanLineList::columns() const
{
    return {{"TransitionIndex", 17, 1}};
}

unsigned QZAQffZAQFontScanLineList::countItems() const
{
    const int n = qMin(rws_char_scan_line_count(m_record), rws_char_scan_run_count(m_record));
    return (n > 0 && rws_char_scan_lines(m_record)) ? static_cast<unsigned>(n) : 0u;
}

bool QZAQffZAQFontScanLineList::loadItem(unsigned index)
{
    const int32_t *lines = m_record ? rws_char_scan_lines(m_record) : nullptr;
    if (!lines || index >= itemCount())
        return false;
    value(this, "TransitionIndex")->setInt(lines[index]);
    return true;
}

void QZAQffZAQFontScanLineList::storeCurrentItem()
{
    if (auto *v = value(this, "TransitionIndex"))
        m_value = static_cast<uint32_t>(v->toInt());
}

QZAQffZAQFontScanLeapList::QZAQffZAQFontScanLeapList(RwsChar *record, QZAQffNode *parent,
                                                     unsigned flags)
    : QZAQffZAQFontRecordList(record, parent, "ScanTransitions", flags)
{
    for (const Column &c : columns())
        addColumnName(c.name);
    setCharacter(record);
}

QVector<QZAQffZAQFontRecordList::Column> QZAQffZAQFontScanLeapList::columns() const
{
    return {{"Transition", 10, 1}};
}

unsigned QZAQffZAQFontScanLeapList::countItems() const
{
    const int n = qMin(rws_char_scan_first_count(m_record), rws_char_scan_runs_cap(m_record));
    return (n > 0 && rws_char_scan_runs(m_record)) ? static_cast<unsigned>(n) : 0u;
}

bool QZAQffZAQFontScanLeapList::loadItem(unsigned index)
{
    const int16_t *runs = m_record ? rws_char_scan_runs(m_record) : nullptr;
    if (!runs || index >= itemCount())
        return false;
    value(this, "Transition")->setInt(static_cast<uint16_t>(runs[index]));
    return true;
}

void QZAQffZAQFontScanLeapList::storeCurrentItem()
{
    if (auto *v = value(this, "Transition"))
        m_value = static_cast<uint16_t>(v->toInt());
}
