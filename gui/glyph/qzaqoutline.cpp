// The outline base class: construction, accessors, the change bracket,
// copying, the block form and the clipboard exchange.

// The core headers come before Qt's: Qt defines "slots" as a macro.
#include "fontstore/fontstore.h"

#include "gui/glyph/qzaqoutline.h"

#include "gui/nodetree/qzaqclipboard.h"
#include "gui/nodetree/qzaqmessagesink.h"

#include <cstring>
#include <limits>

namespace {

const char *const formatNames[5] = {"NoOutline", "UnknownOutline", "QuadraticSplineOutline",
                                    "BezierOutline", "VardusOutline"};

int defaultBody(int recordFormat)
{
    switch (recordFormat) {
    case 2: return 1000;
    case 4: return 2048;
    default: return 15000;
    }
}

int recordFormatOf(int format)
{
    switch (format) {
    case QZAQOutline::BezierOutline: return 2;
    case QZAQOutline::QuadraticSplineOutline: return 4;
    case QZAQOutline::VardusOutline: return 1;
    default: return 0;
    }
}

void putU64(unsigned char *p, uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}

uint64_t getU64(const unsigned char *p)
{
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

std::function<void(ocp_param *)> &conversionProvider()
{
    static std::function<void(ocp_param *)> provider;
    return provider;
}

} // namespace

// ---- QZAQOutlineParts

QZAQOutlineParts::QZAQOutlineParts() = default;
QZAQOutlineParts::~QZAQOutlineParts() = default;

bool QZAQOutlineParts::setSource(const QString &source)
{
    const QString value = source.isNull() ? QString() : source;
    if (value == m_source)
        return false;
    m_source = value;
    return true;
}

QZAQOutlinePart QZAQOutlineParts::partAt(int i) const
{
    return (i >= 0 && i < m_parts.size()) ? m_parts[i] : QZAQOutlinePart();
}

void QZAQOutlineParts::setFirstPoint(int i, int first)
{
    if (i >= 0 && i < m_parts.size())
        m_parts[i].firstPoint = first;
}

void QZAQOutlineParts::serialize(void *block, size_t *size) const
{
    if (!size)
        return;
    const QByteArray name = m_source.toUtf8();
    const size_t needed = 8 + size_t(name.size()) + 16 * size_t(m_parts.size());
    if (!block) {
        *size = needed;
        return;
    }
    if (*size < needed) {
        *size = 0;
        return;
    }
    auto *p = static_cast<unsigned char *>(block);
    putU64(p, uint64_t(name.size()));
    if (!name.isEmpty())
        std::memcpy(p + 8, name.constData(), size_t(name.size()));
    p += 8 + name.size();
    for (const QZAQOutlinePart &part : m_parts) {
        std::memcpy(p, &part.key, 4);
        std::memcpy(p + 4, &part.firstPoint, 4);
        std::memcpy(p + 8, &part.leftSideBearing, 4);
        std::memcpy(p + 12, &part.yMin, 4);
        p += 16;
    }
    *size = needed;
}

void QZAQOutlineParts::deserialize(const void *block, size_t *size)
{
    if (!size)
        return;
    m_source.clear();
    m_parts.clear();
    if (!block || *size < 8) {
        *size = 0;
        return;
    }
    const auto *p = static_cast<const unsigned char *>(block);
    const uint64_t len = getU64(p);
    if (len > *size - 8) {
        *size = 0;
        return;
    }
    m_source = QString::fromUtf8(reinterpret_cast<const char *>(p + 8), int(len));
    const size_t count = (*size - 8 - size_t(len)) / 16;
    p += 8 + len;
    for (size_t k = 0; k < count; ++k, p += 16) {
        QZAQOutlinePart part;
        std::memcpy(&part.key, p, 4);
        std::memcpy(&part.firstPoint, p + 4, 4);
        std::memcpy(&part.leftSideBearing, p + 8, 4);
        std::memcpy(&part.yMin, p + 12, 4);
        m_parts.append(part);
    }
    *size = 8 + size_t(len) + 16 * count;
}

// ---- construction

QZAQOutline::QZAQOutline(int n, const float *x, const float *y, const int16_t *kinds,
                         const RwsHintCode *hints, int number, double advanceWidth, double lsb,
                         double advanceHeight, double tsb, int body, int recordFormat)
    : m_selection(1)
{
    RwsChar *ch = rws_char_new();
    bool ok = ch != nullptr;
    if (ok && n > 0)
        ok = rws_char_set_points(ch, n, kinds, x, y) == 0;
    if (ok)
        ok = rws_char_set_instr(ch, hints) == 0;
    if (ok)
        ok = rws_char_set_metrics(ch, number, advanceWidth, lsb, advanceHeight, tsb) == 0;
    if (ok)
        ok = rws_char_set_body(ch, body) == 0;
    if (ok)
        rws_char_set_outline_format(ch, recordFormat);
    if (!ok) {
        rws_char_free(&ch);
        QZAQMessageSink::message(QStringLiteral("[ERROR] QZAQOutline constructor failed."), true);
    }
    m_data = ch;
}

QZAQOutline::~QZAQOutline()
{
    if (m_bezier != m_data)
        rws_char_free(&m_bezier);
    m_bezier = nullptr;
    rws_char_free(&m_data);
    delete m_parts;
}

QZAQOutline *QZAQOutline::create(RwsChar *record)
{
    if (!record)
        return nullptr;
    const int f = rws_char_outline_format(record);
    if (f != 1 && f != 2 && f != 4)
        return nullptr;
    const int n = rws_char_npoints(record);
    const int16_t *k = rws_char_types(record);
    const float *x = rws_char_x(record);
    const float *y = rws_char_y(record);
    const RwsHintCode *h = rws_char_instr(record);
    const int num = rws_char_number(record);
    const int body = rws_char_body(record, defaultBody(f));
    QZAQOutline *o = nullptr;
    if (f == 2)
        o = new QZAQBezierOutline(n, x, y, k, h, num, rws_char_advance(record),
                                  rws_char_lsb(record), rws_char_vadvance(record),
                                  rws_char_tsb(record), body);
    else if (f == 4)
        o = new QZAQQSplineOutline(n, x, y, k, h, num, rws_char_advance(record),
                                   rws_char_lsb(record), rws_char_vadvance(record),
                                   rws_char_tsb(record), body);
    else
        o = new QZAQVardusOutline(n, x, y, k, h, num, rws_char_advance(record),
                                  rws_char_lsb(record), rws_char_vadvance(record),
                                  rws_char_tsb(record), body);
    if (!o->isValid()) {
        delete o;
        return nullptr;
    }
    return o;
}

bool QZAQOutline::acceptChange(int, int, bool) { return true; }

// ---- accessors

int QZAQOutline::pointCount() const { return m_data ? rws_char_npoints(m_data) : 0; }
int QZAQOutline::contourCount() const { return m_data ? rws_char_contour_count(m_data) : 0; }
const int16_t *QZAQOutline::pointTypes() const { return m_data ? rws_char_types(m_data) : nullptr; }
const float *QZAQOutline::xCoordinates() const { return m_data ? rws_char_x(m_data) : nullptr; }
const float *QZAQOutline::yCoordinates() const { return m_data ? rws_char_y(m_data) : nullptr; }
const RwsHintCode *QZAQOutline::hintData() const
{
    return m_data ? rws_char_instr(m_data) : nullptr;
}
int QZAQOutline::bezierPointCount() const { return m_bezier ? rws_char_npoints(m_bezier) : 0; }
const int16_t *QZAQOutline::bezierPointTypes() const
{
    return m_bezier ? rws_char_types(m_bezier) : nullptr;
}
const float *QZAQOutline::bezierXCoordinates() const
{
    return m_bezier ? rws_char_x(m_bezier) : nullptr;
}
const float *QZAQOutline::bezierYCoordinates() const
{
    return m_bezier ? rws_char_y(m_bezier) : nullptr;
}
int QZAQOutline::characterNumber() const { return m_data ? rws_char_number(m_data) : -1; }
int QZAQOutline::unitsPerEm() const { return m_data ? rws_char_body(m_data, 15000) : 15000; }
double QZAQOutline::advanceWidth() const { return m_data ? rws_char_advance(m_data) : 0; }
double QZAQOutline::leftSideBearing() const { return m_data ? rws_char_lsb(m_data) : 0; }
double QZAQOutline::advanceHeight() const { return m_data ? rws_char_vadvance(m_data) : 0; }
double QZAQOutline::topSideBearing() const { return m_data ? rws_char_tsb(m_data) : 0; }

void QZAQOutline::boundingBox(double *xMin, double *xMax, double *yMin, double *yMax) const
{
    const float *h = m_data ? rws_char_head(m_data) : nullptr;
    if (xMin)
        *xMin = h ? h[12] : 0;
    if (xMax)
        *xMax = h ? h[13] : 0;
    if (yMin)
        *yMin = h ? h[14] : 0;
    if (yMax)
        *yMax = h ? h[15] : 0;
}

float QZAQOutline::xMin() const { return m_data ? rws_char_xmin(m_data) : 0; }
float QZAQOutline::xMax() const { return m_data ? rws_char_xmax(m_data) : 0; }
float QZAQOutline::yMin() const { return m_data ? rws_char_ymin(m_data) : 0; }
float QZAQOutline::yMax() const { return m_data ? rws_char_ymax(m_data) : 0; }

float QZAQOutline::xFromOrigin(float x) const
{
    return float(leftSideBearing()) + x - xMin();
}

float QZAQOutline::pointXFromOrigin(int i) const
{
    return xFromOrigin((i >= 0 && i < pointCount()) ? xCoordinates()[i] : 0.0f);
}

const char *QZAQOutline::formatName(int format)
{
    return (format >= 0 && format <= 4) ? formatNames[format] : nullptr;
}

void QZAQOutline::setParts(const QZAQOutlineParts *parts)
{
    if (!parts) {
        delete m_parts;
        m_parts = nullptr;
        return;
    }
    if (parts == m_parts)
        return;
    if (!m_parts)
        m_parts = new QZAQOutlineParts;
    *m_parts = *parts;
}

int QZAQOutline::findPart(int key, int start) const
{
    if (!m_parts)
        return -1;
    for (int i = start < 0 ? 0 : start; i < m_parts->count(); ++i)
        if (m_parts->partAt(i).key == key)
            return i;
    return -1;
}

void QZAQOutline::setSelection(const QZAQOutlineSelection &selection)
{
    QZAQOutlineSelection s(selection.mode());
    const int n = pointCount();
    if (n > 0)
        s.unite(selection.intersected(zaqselection<unsigned>(0u, unsigned(n - 1))));
    s.setCurrent(selection.current());
    s.setAnchorIndex(selection.anchorIndex());
    s.setCurrentPoint(selection.currentPoint());
    m_selection.assign(s);
}

const int *QZAQOutline::pointSelectionFlags() const
{
    const int n = pointCount();
    if (n <= 0)
        return nullptr;
    m_pointFlags.fill(0, n);
    const zaqselection<unsigned> pts = selectedPoints();
    for (unsigned r = 0; r < pts.rangeCount(); ++r)
        for (uint64_t i = pts.first(r); i <= pts.last(r) && i < uint64_t(n); ++i)
            m_pointFlags[int(i)] = 1;
    return m_pointFlags.constData();
}

const int *QZAQOutline::contourSelectionFlags() const
{
    const int nc = contourCount();
    if (nc <= 0)
        return nullptr;
    m_contourFlags.fill(0, nc);
    const zaqselection<unsigned> cs = selectedContours();
    for (unsigned r = 0; r < cs.rangeCount(); ++r)
        for (uint64_t i = cs.first(r); i <= cs.last(r) && i < uint64_t(nc); ++i)
            m_contourFlags[int(i)] = 1;
    return m_contourFlags.constData();
}

void QZAQOutline::updateOrigin()
{
    if (m_data)
        rws_char_update_origin(m_data);
}

void QZAQOutline::updateBearings()
{
    if (m_data)
        rws_char_update_bearings(m_data);
}

// ---- change bracket

bool QZAQOutline::beginChange(int n, int mode, bool origin)
{
    if (!m_data || !acceptChange(n, mode, origin))
        return false;
    if (n >= 0 && rws_char_points_cap(m_data) < n) {
        outlineChanged();
        return false;
    }
    if (mode >= 0) {
        int rc = 0;
        if (mode == 16) {
            const int *flags = pointSelectionFlags();
            if (flags) {
                QVector<int32_t> marks(pointCount());
                for (int i = 0; i < marks.size(); ++i)
                    marks[i] = flags[i];
                rc = rws_char_set_selection(m_data, marks.constData(), 0x10);
            } else {
                rws_char_selection(m_data, 4);
                rws_char_set_selection_mode(m_data, 0x10);
            }
        } else if (mode == 32) {
            const int *flags = contourSelectionFlags();
            if (flags) {
                QVector<int32_t> marks(contourCount());
                for (int i = 0; i < marks.size(); ++i)
                    marks[i] = flags[i];
                rc = rws_char_set_selection(m_data, marks.constData(), 0x20);
            } else {
                rws_char_selection(m_data, 4);
                rws_char_set_selection_mode(m_data, 0x20);
            }
        } else {
            rws_char_selection(m_data, 4);
            rws_char_set_selection_mode(m_data, 0);
        }
        if (rc != 0) {
            outlineChanged();
            return false;
        }
    }
    if (origin)
        updateOrigin();
    return true;
}

void QZAQOutline::endChange(int header, int selection, bool bearings, bool dropHints)
{
    if (m_data) {
        if (header >= 0)
            rws_char_update_header(m_data, 0, 1);
        if (selection >= 0)
            selectionFromMarks();
        if (bearings)
            updateBearings();
        if (dropHints)
            rws_char_set_instr(m_data, nullptr);
    }
    outlineChanged();
}

void QZAQOutline::selectionFromMarks()
{
    const int mode = m_selection.mode();
    m_selection.clear();
    m_selection.setMode(mode);
    if (!m_data)
        return;
    const int32_t *marks = rws_char_selection(m_data, 0);
    if (marks) {
        const int len = rws_char_selection_len(m_data);
        const int n = pointCount();
        if (rws_char_selection_mode(m_data) == 0x20) {
            const int nc = contourCount();
            for (int c = 0; c < len && c < nc; ++c) {
                int first, last;
                if (marks[c] && contourRange(c, &first, &last))
                    m_selection.addRange(unsigned(first), unsigned(last));
            }
        } else {
            for (int i = 0; i < len && i < n; ++i)
                if (marks[i])
                    m_selection.addIndex(unsigned(i));
        }
    }
    rws_char_selection(m_data, 4);
}

// ---- copying

void QZAQOutline::copyStateTo(QZAQOutline *copy) const
{
    if (!copy->isValid())
        return;
    rws_char_set_autohint(copy->m_data, rws_char_autohint(m_data));
    copy->setSelection(m_selection);
}

QZAQOutline *QZAQOutline::cloneBezier() const
{
    auto *o = new QZAQBezierOutline(pointCount(), xCoordinates(), yCoordinates(), pointTypes(),
                                    hintData(), characterNumber(), advanceWidth(),
                                    leftSideBearing(), advanceHeight(), topSideBearing(),
                                    unitsPerEm());
    copyStateTo(o);
    return o;
}

QZAQOutline *QZAQOutline::cloneVardus() const
{
    auto *o = new QZAQVardusOutline(pointCount(), xCoordinates(), yCoordinates(), pointTypes(),
                                    hintData(), characterNumber(), advanceWidth(),
                                    leftSideBearing(), advanceHeight(), topSideBearing(),
                                    unitsPerEm());
    copyStateTo(o);
    return o;
}

QZAQOutline *QZAQOutline::cloneQSpline() const
{
    auto *o = new QZAQQSplineOutline(pointCount(), xCoordinates(), yCoordinates(), pointTypes(),
                                     hintData(), characterNumber(), advanceWidth(),
                                     leftSideBearing(), advanceHeight(), topSideBearing(),
                                     unitsPerEm());
    copyStateTo(o);
    return o;
}

// ---- block form

void QZAQOutline::serialize(void *buffer, size_t *length) const
{
    if (!length)
        return;
    size_t r = 0;
    if (m_data && rwb_to_block(m_data, 1, nullptr, &r) != 0)
        r = 0;
    size_t s = 0;
    m_selection.serialize(nullptr, &s);
    size_t p = 0;
    if (m_parts)
        m_parts->serialize(nullptr, &p);
    const size_t total = r + s + p + 24;
    if (!buffer) {
        *length = total;
        return;
    }
    if (*length < total) {
        *length = 0;
        return;
    }
    auto *out = static_cast<unsigned char *>(buffer);
    if (r > 0) {
        size_t written = r;
        if (rwb_to_block(m_data, 1, out + 8, &written) != 0 || written != r) {
            *length = 0;
            return;
        }
    }
    putU64(out, r);
    out += 8 + r;
    size_t written = s;
    m_selection.serialize(out + 8, &written);
    if (written != s) {
        *length = 0;
        return;
    }
    putU64(out, s);
    out += 8 + s;
    putU64(out, p);
    if (p > 0) {
        written = p;
        m_parts->serialize(out + 8, &written);
        if (written != p) {
            *length = 0;
            return;
        }
    }
    *length = total;
}

// Reads a whole block into the given record, selection and component list
// (null when the block has none). False when the lengths do not fit the
// buffer or a part does not consume exactly its declared length.
bool QZAQOutline::readBlock(const void *buffer, size_t *length, RwsChar *record,
                            QZAQOutlineSelection *selection, QZAQOutlineParts **parts)
{
    *parts = nullptr;
    if (!buffer || !length || *length < 8)
        return false;
    const auto *in = static_cast<const unsigned char *>(buffer);
    const size_t len = *length;
    const uint64_t r = getU64(in);
    if (r > len - 8 || len - 8 - r < 8)
        return false;
    const uint64_t s = getU64(in + 8 + r);
    if (s > len - 16 - r || len - 16 - r - s < 8)
        return false;
    const uint64_t p = getU64(in + 16 + r + s);
    if (p > len - 24 - r - s)
        return false;
    size_t used = size_t(r);
    if (rwb_from_block(record, in + 8, &used) != 0 || used != r)
        return false;
    rws_char_update_header(record, 0, 1);
    used = size_t(s);
    selection->deserialize(in + 16 + r, &used);
    if (used != s)
        return false;
    if (p > 0) {
        auto *list = new QZAQOutlineParts;
        used = size_t(p);
        list->deserialize(in + 24 + r + s, &used);
        if (used != p) {
            delete list;
            return false;
        }
        *parts = list;
    }
    *length = size_t(r + s + p + 24);
    return true;
}

void QZAQOutline::deserialize(const void *buffer, size_t *length)
{
    if (!length)
        return;
    if (!m_data || !buffer || *length < 8 || !acceptChange(-1, -1, false)) {
        *length = 0;
        return;
    }
    RwsChar *record = rws_char_new();
    QZAQOutlineSelection selection(1);
    QZAQOutlineParts *parts = nullptr;
    size_t len = *length;
    // A block of another record form would leave this flavour with a record
    // it cannot draw or convert: such a block is refused like a damaged one.
    if (!record || !readBlock(buffer, &len, record, &selection, &parts) ||
        rws_char_outline_format(record) != recordFormatOf(format())) {
        rws_char_free(&record);
        delete parts;
        *length = 0;
        return;
    }
    const int body = rws_char_body(m_data, 0);
    if (rws_char_copy(m_data, record) != 0) {
        rws_char_free(&record);
        delete parts;
        *length = 0;
        return;
    }
    rws_char_free(&record);
    rws_char_set_body(m_data, body);
    rws_char_selection(m_data, 4);
    selection.clearCurrentPoint();
    setSelection(selection);
    delete m_parts;
    m_parts = parts;
    *length = len;
    outlineChanged();
}

QZAQOutline *QZAQOutline::fromBlock(const void *buffer, size_t *length)
{
    if (!length)
        return nullptr;
    RwsChar *record = rws_char_new();
    QZAQOutlineSelection selection(1);
    QZAQOutlineParts *parts = nullptr;
    size_t len = *length;
    QZAQOutline *o = nullptr;
    if (record && readBlock(buffer, &len, record, &selection, &parts))
        o = create(record);
    rws_char_free(&record);
    if (!o) {
        delete parts;
        *length = 0;
        return nullptr;
    }
    o->setSelection(selection);
    o->m_parts = parts;
    *length = len;
    return o;
}

// ---- clipboard

int QZAQOutline::toClipboard(QZAQClipboard *clipboard) const
{
    if (!clipboard)
        return 0;
    clipboard->clear();
    size_t size = 0;
    serialize(nullptr, &size);
    if (size == 0 || size > size_t(std::numeric_limits<int>::max()))
        return 0;
    clipboard->setData(nullptr, int(size), formatName(), unsigned(-1));
    void *bytes = nullptr;
    unsigned have = 0;
    clipboard->lastData(&bytes, &have);
    if (bytes && have == size) {
        size_t written = size;
        serialize(bytes, &written);
        if (written == size)
            return int(size);
    }
    clipboard->clear();
    return 0;
}

QZAQOutline *QZAQOutline::fromClipboard(QZAQClipboard *clipboard)
{
    if (!clipboard)
        return nullptr;
    const char *name = clipboard->formatName(0);
    if (!name || (std::strcmp(name, formatNames[2]) != 0 &&
                  std::strcmp(name, formatNames[3]) != 0 && std::strcmp(name, formatNames[4]) != 0))
        return nullptr;
    void *bytes = nullptr;
    unsigned size = 0;
    clipboard->data(&bytes, &size, 0);
    size_t len = size;
    return fromBlock(bytes, &len);
}

bool QZAQOutline::acceptsFormat(const char *name) const
{
    if (!name)
        return false;
    for (int f = 2; f <= 4; ++f)
        if (std::strcmp(name, formatNames[f]) == 0)
            return true;
    return false;
}

bool QZAQOutline::canPaste(QZAQClipboard *clipboard) const
{
    if (!clipboard || clipboard->isEmpty() || !acceptsFormat(clipboard->lastFormatName()))
        return false;
    if (!m_parts)
        return true;
    QZAQOutline *other = fromClipboard(clipboard);
    bool ok = false;
    if (other && other->parts() && other->parts()->source() == m_parts->source()) {
        bool clean = false;
        ok = other->partSelectionState(&clean) && clean;
    }
    delete other;
    return ok;
}

void QZAQOutline::setConversionParamsProvider(std::function<void(ocp_param *)> provider)
{
    conversionProvider() = std::move(provider);
}

// Used by appendSelected (qzaqoutlineedits.cpp).
void qzaqOutlineConversionParams(ocp_param *params)
{
    ocp_param_init(params);
    if (conversionProvider())
        conversionProvider()(params);
}

void QZAQOutline::conversionParams(ocp_param *params)
{
    qzaqOutlineConversionParams(params);
}
