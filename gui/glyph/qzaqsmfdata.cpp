// The core headers come before Qt's: Qt defines "slots" as a macro.
#include "fontstore/fontstore.h"

#include "gui/glyph/qzaqsmfdata.h"

#include <QFileInfo>
#include <QPainter>
#include <QRectF>
#include <QSettings>
#include <algorithm>

#include "gui/glyph/qzaqcharmapping.h"
#include "gui/glyph/qzaqoutline.h"
#include "gui/glyph/qzaqoutlineselection.h"
#include "gui/nodetree/qzaqmessagesink.h"

// ---- Settings ----

bool QZAQSmfSettings::setFlags(int flags)
{
    if (flags == m_flags)
        return false;
    m_flags = flags;
    return true;
}

namespace {

bool setPath(QByteArray &field, const char *path)
{
    const QByteArray value(path ? path : "");
    if (value == field)
        return false;
    field = value;
    return true;
}

} // namespace

bool QZAQSmfSettings::setElementPath(const char *path)
{
    return setPath(m_elementPath, path);
}

bool QZAQSmfSettings::setStrokePath(const char *path)
{
    return setPath(m_strokePath, path);
}

void QZAQSmfSettings::readWrite(const QString &prefix, bool write)
{
    QSettings s;
    const QString flagsKey = prefix + QStringLiteral("/smf/flags");
    const QString elementKey = prefix + QStringLiteral("/smf/element");
    const QString strokeKey = prefix + QStringLiteral("/smf/stroke");
    if (write) {
        s.setValue(flagsKey, m_flags);
        s.setValue(elementKey, QString::fromLocal8Bit(m_elementPath));
        s.setValue(strokeKey, QString::fromLocal8Bit(m_strokePath));
        return;
    }
    setFlags(s.value(flagsKey, m_flags).toInt());
    setElementPath(
        s.value(elementKey, QString::fromLocal8Bit(m_elementPath)).toString().toLocal8Bit().constData());
    setStrokePath(
        s.value(strokeKey, QString::fromLocal8Bit(m_strokePath)).toString().toLocal8Bit().constData());
}

// ---- Data ----

QZAQSmfData &QZAQSmfData::instance()
{
    static QZAQSmfData data;
    return data;
}

QZAQSmfData::~QZAQSmfData()
{
    close();
}

bool QZAQSmfData::readPrefs()
{
    QZAQSmfSettings fresh;
    fresh.readWrite(QStringLiteral("/tool/gedt/func"), false);
    if (fresh == m_settings)
        return false;
    m_settings = fresh;
    return true;
}

void QZAQSmfData::checkPrefs()
{
    if (!readPrefs())
        return;
    close();
    emit prefsChanged();
}

bool QZAQSmfData::isActive()
{
    readPrefs();
    return (m_settings.flags() & 1) != 0;
}

QString QZAQSmfData::description(int flags)
{
    readPrefs();
    const QString name = QFileInfo(QString::fromLocal8Bit(m_settings.elementPath())).fileName();
    return name + ((flags & 2) ? tr("; sorted by glyph") : tr("; sorted by element"));
}

bool QZAQSmfData::open(const char *elementPath, const char *strokePath)
{
    close();
    QString error;
    if (!elementPath || !*elementPath) {
        error = tr("SMF element file not specified");
    } else if (!strokePath || !*strokePath) {
        error = tr("SMF stroke file not specified");
    } else {
        m_data = smf_open(elementPath, strokePath);
        if (!m_data)
            error = tr("Failed to open SMF files \"%1\" and \"%2\"")
                        .arg(QString::fromLocal8Bit(elementPath), QString::fromLocal8Bit(strokePath));
    }
    if (!error.isEmpty())
        QZAQMessageSink::message(QStringLiteral("[ERROR] %1.").arg(error), true);
    return m_data != nullptr;
}

bool QZAQSmfData::reopen()
{
    readPrefs();
    // Copies: open closes first, and the settings stay as they are.
    const QByteArray element(m_settings.elementPath());
    const QByteArray stroke(m_settings.strokePath());
    return open(element.constData(), stroke.constData());
}

bool QZAQSmfData::ensureOpen(bool openIfClosed)
{
    if (!m_data && openIfClosed)
        reopen();
    return m_data != nullptr;
}

void QZAQSmfData::close()
{
    if (!m_data)
        return;
    smf_close(&m_data);
    m_data = nullptr;
}

SmfChar *QZAQSmfData::charOf(int glyph)
{
    if (glyph < 0 || !ensureOpen(true))
        return nullptr;
    int status = 0;
    return smf_char_get(m_data, static_cast<uint32_t>(glyph), &status);
}

int forEachSmfGlyph(const SmfData *data, void *context, int (*callback)(void *, int))
{
    if (!data || !callback)
        return 0;
    for (int32_t i = 0; i < data->element_count; ++i)
        if (int rc = callback(context, static_cast<int>(data->elements[i].id)))
            return rc;
    return 0;
}

int forEachSmfGlyphElement(const SmfData *data, void *context, int (*callback)(void *, int, int))
{
    if (!data || !callback)
        return 0;
    for (int32_t i = 0; i < data->element_count; ++i) {
        const SmfElement &e = data->elements[i];
        for (int32_t k = 0; k < e.count; ++k)
            if (int rc = callback(context, static_cast<int>(e.id), static_cast<int>(e.digs[k].element)))
                return rc;
    }
    return 0;
}

namespace {

struct PairFill {
    const zaqselection<unsigned int> *elements;
    UCL *list;
    uint32_t count;
    bool fill;
    bool glyphsOnly;
};

int pairVisit(void *context, int glyph, int element)
{
    auto *p = static_cast<PairFill *>(context);
    if (!p->elements->contains(static_cast<unsigned int>(element)))
        return 0;
    if (!p->fill) {
        ++p->count;
        return 0;
    }
    UCLEntry *entry = uclNext(p->list);
    if (!entry)
        return 2;
    uclValueSetNumber(uclEntryCode(entry), static_cast<uint32_t>(element));
    uclGlyphValueSetNumber(uclEntryGlyph(entry), static_cast<uint32_t>(glyph));
    return 0;
}

int glyphVisit(void *context, int glyph)
{
    auto *p = static_cast<PairFill *>(context);
    if (!p->fill) {
        ++p->count;
        return 0;
    }
    UCLEntry *entry = uclNext(p->list);
    if (!entry)
        return 2;
    uclValueSetNumber(uclEntryCode(entry), static_cast<uint32_t>(glyph));
    uclGlyphValueSetNumber(uclEntryGlyph(entry), static_cast<uint32_t>(glyph));
    return 0;
}

void finishList(UCL *ucl, int sortFlags)
{
    uclTruncate(ucl);
    uclSetCodeType(ucl, UCLNumType, 4);
    uclSetGlyphType(ucl, UCLNumType, 4);
    uclSetFlags(ucl, UCL_VALID, 2);
    uclSort(ucl, sortFlags);
}

} // namespace

ZAQCodeGidList &QZAQSmfData::fillElementCodeList(ZAQCodeGidList &list,
                                                  const zaqselection<unsigned int> &elements,
                                                  int sortFlags)
{
    UCL *ucl = list.beginEdit();
    if (!ucl)
        return list;
    uclClear(ucl);
    ensureOpen(true);
    PairFill p{&elements, ucl, 0, false, false};
    forEachSmfGlyphElement(m_data, &p, pairVisit);
    if (p.count != 0 && uclResize(ucl, p.count) == UCL_OK) {
        uclRewind(ucl);
        p.fill = true;
        forEachSmfGlyphElement(m_data, &p, pairVisit);
        finishList(ucl, sortFlags);
    }
    list.endEdit();
    return list;
}

ZAQCodeGidList &QZAQSmfData::fillGlyphCodeList(ZAQCodeGidList &list, int sortFlags)
{
    UCL *ucl = list.beginEdit();
    if (!ucl)
        return list;
    uclClear(ucl);
    ensureOpen(true);
    PairFill p{nullptr, ucl, 0, false, true};
    forEachSmfGlyph(m_data, &p, glyphVisit);
    if (p.count != 0 && uclResize(ucl, p.count) == UCL_OK) {
        uclRewind(ucl);
        p.fill = true;
        forEachSmfGlyph(m_data, &p, glyphVisit);
        finishList(ucl, sortFlags);
    }
    list.endEdit();
    return list;
}

// ---- Cursor ----

QZAQSmfCursor::~QZAQSmfCursor()
{
    smf_char_free(&m_char);
}

int QZAQSmfCursor::indexOf(int element) const
{
    if (!m_char || element < 0)
        return -1;
    for (uint32_t i = 0; i < m_char->ndigs; ++i)
        if (m_char->element[i] == static_cast<uint32_t>(element))
            return static_cast<int>(i);
    return -1;
}

void QZAQSmfCursor::remember()
{
    m_remembered = -1;
    if (m_char && m_char->ndigs > 0 && m_position >= 0 &&
        static_cast<uint32_t>(m_position) < m_char->ndigs)
        m_remembered = static_cast<int>(m_char->element[m_position]);
}

void QZAQSmfCursor::restore(QZAQSmfData &data)
{
    int at = indexOf(m_remembered);
    if (at < 0) {
        at = indexOf(data.preferredElement());
        if (at >= 0)
            data.setPreferredElement(-1);
    }
    m_position = at >= 0 ? at : 0;
}

bool QZAQSmfCursor::setChar(QZAQSmfData &data, SmfChar *ch)
{
    remember();
    smf_char_free(&m_char);
    m_char = ch;
    restore(data);
    return m_char != nullptr;
}

bool QZAQSmfCursor::setGlyph(QZAQSmfData &data, int glyph)
{
    remember();
    smf_char_free(&m_char);
    m_char = data.charOf(glyph);
    restore(data);
    return m_char != nullptr;
}

bool QZAQSmfCursor::step(bool backwards, bool apply)
{
    if (!m_char || m_char->ndigs < 2) {
        m_position = 0;
        return false;
    }
    const int last = static_cast<int>(m_char->ndigs) - 1;
    int delta = 0;
    if (backwards && m_position > 0)
        delta = -1;
    else if (!backwards && m_position < last)
        delta = 1;
    if (delta == 0)
        return false;
    if (!apply)
        return true;
    m_position += delta;
    return step(backwards, false);
}

bool QZAQSmfCursor::info(int *element, const char **name, bool *canBack, bool *canForward) const
{
    const bool valid = m_char && m_char->ndigs > 0 && m_position >= 0 &&
                       static_cast<uint32_t>(m_position) < m_char->ndigs;
    int id = -1;
    const char *text = nullptr;
    bool back = false, forward = false;
    if (valid) {
        id = static_cast<int>(m_char->element[m_position]);
        text = m_char->names ? m_char->names[m_position] : nullptr;
        // The test steps change nothing.
        auto *self = const_cast<QZAQSmfCursor *>(this);
        back = self->step(true, false);
        forward = self->step(false, false);
    }
    if (element)
        *element = id;
    if (name)
        *name = text;
    if (canBack)
        *canBack = back;
    if (canForward)
        *canForward = forward;
    return valid;
}

void QZAQSmfCursor::draw(QPainter *painter, const QZAQCharMapping &mapping) const
{
    if (!m_char || !painter)
        return;
    for (uint32_t i = 0; i < m_char->ndigs; ++i) {
        const int first = m_char->first[i];
        const int count = m_char->last[i] - first + 1;
        if (count <= 0 || first < 0 || first + count > m_char->npoints)
            continue;
        QZAQBezierOutline outline(count, m_char->x + first, m_char->y + first, m_char->types + first,
                                  nullptr, -1, 0, 0, 0, 0, 255);
        QZAQOutlinePath path;
        outline.toPainterPaths(path, &mapping);
        const QPen pen(static_cast<int>(i) == m_position ? Qt::red : Qt::black);
        path.draw(painter, pen, Qt::NoBrush);
    }
}

QRectF smfCharDeviceRect(const SmfChar *ch, const QZAQCharMapping &mapping)
{
    if (!ch || ch->ndigs == 0)
        return QRectF();
    float x0 = ch->x0[0], x1 = ch->x1[0], y0 = ch->y0[0], y1 = ch->y1[0];
    for (uint32_t i = 1; i < ch->ndigs; ++i) {
        x0 = std::min(x0, ch->x0[i]);
        x1 = std::max(x1, ch->x1[i]);
        y0 = std::min(y0, ch->y0[i]);
        y1 = std::max(y1, ch->y1[i]);
    }
    const double w = double(x1) - x0, h = double(y1) - y0;
    if (!(w > 0) || !(h > 0))
        return QRectF(0, 0, 0, 0);
    const QPointF corner = mapping.mapToDevice(x0, y0);
    const QRectF r(corner.x(), corner.y(), mapping.lengthToDeviceX(w), mapping.lengthToDeviceY(h));
    return r.normalized().adjusted(-1, -1, 1, 1);
}
