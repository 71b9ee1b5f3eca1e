/*
 * Keeps the drawing and editor settings of a glyph view as plain values and moves them to and from
 * QSettings under a prefix that the caller gives. Most setters compare before storing and return
 * whether the value changed, so a caller can tell whether a redraw is needed. The editor settings
 * also have one shared object that caches them: it reads the store into a fresh value, compares
 * that with the cache, replaces the cache and then emits signals for what differs. The other two
 * value types have no signals, so their callers must act on the returned bool.
 */
#include "gui/glyph/qzaqcharsettings.h"

#include <QSettings>

namespace {

// The position in this table is the colour index, the same one that scheme0Color switches on.
// Moving an entry would make a stored colour come back under another index.
const char *const colorKeys[QZAQCharSettings::colorCount] = {
    "/char/col/default",    "/char/col/image",      "/char/col/outline",
    "/char/col/pntstart",   "/char/col/pntanchor",  "/char/col/pntsoftanchor",
    "/char/col/pntcontrol", "/char/col/pntnumber",  "/char/col/clsanchor",
    "/char/col/clsnumber",  "/char/col/sidebearings", "/char/col/baseline",
    "/char/col/ascdsc",     "/char/col/typoascdsc", "/char/col/winascdsc",
    "/char/col/charbox",    "/char/col/hinting",    "/char/col/selection",
    "/char/col/infotext",   "/char/col/warntext",   "/char/col/errortext",
    "/char/col/grid",       "/char/col/guideh",     "/char/col/guidev",
    "/char/col/guidec",     "/char/col/stemsl",     "/char/col/stemsd",
    "/char/col/stemsg",     "/char/col/inflection", "/char/col/flatcurve",
    "/char/col/trgimage",   "/char/col/trgoutline"};

// Base colour of an index, from which setDefaults derives the other schemes. The cases cover 0 to
// 31, so a larger colorCount needs new cases here, or the added entries become invalid colours.
QColor scheme0Color(int i)
{
    const QColor guide(0, 0, 255, 32);
    switch (i) {
    case 0: case 1: return QColor(Qt::black);
    case 2: case 3: case 5: case 8: case 12: case 16: case 20: case 25: return QColor(Qt::red);
    case 4: return QColor(Qt::darkRed);
    // Pure red already has the highest brightness, so lighter() takes away saturation instead and
    // the result is a pale red.
    case 6: return QColor(Qt::red).lighter(150);
    case 7: case 9: case 14: case 27: case 31: return QColor(Qt::blue);
    case 10: case 11: case 15: case 18: case 19: return QColor(Qt::gray);
    case 13: case 26: return QColor(Qt::green);
    case 17: return QColor(255, 192, 0);
    case 21: case 22: case 23: case 24: return guide;
    case 28: return QColor(Qt::magenta);
    case 29: return QColor(Qt::cyan);
    case 30: return QColor(Qt::blue).lighter(150);
    default: return QColor();
    }
}

// Both arguments must have exactly the same type, because T is deduced from each of them.
template <typename T>
bool setValue(T &field, T v)
{
    if (field == v)
        return false;
    field = v;
    return true;
}

} // namespace

QZAQCharSettings::QZAQCharSettings(int scheme)
{
    setDefaults(scheme);
}

// Replaces the flags and the whole colour table, so colours set earlier are lost. Schemes 1 to 3
// are variations of scheme 0, computed from its colours in the loop.
void QZAQCharSettings::setDefaults(int scheme)
{
    static const unsigned showFlags[4] = {0x4A0C091, 0x4A64307, 0x4A600A3, 0x4A64022};
    // This must come before the table lookup, which has entries for 0 to 3 only.
    if (scheme < 0 || scheme > 3)
        scheme = 0;
    m_showFlags = showFlags[scheme];
    m_guideFlags = 0;
    for (int i = 0; i < colorCount; ++i) {
        QColor c = scheme0Color(i);
        if (scheme == 1 && i == 1)
            c.setAlpha(196);
        else if (scheme == 2)
            c = QColor(255 - 2 * (255 - c.red()) / 3, 255 - 2 * (255 - c.green()) / 3,
                       255 - 2 * (255 - c.blue()) / 3);
        else if (scheme == 3)
            c.setAlpha(255);
        m_colors[i] = c;
    }
}

QColor QZAQCharSettings::color(int index) const
{
    return (index >= 0 && index < colorCount) ? m_colors[index] : m_colors[0];
}

bool QZAQCharSettings::setColor(int index, const QColor &color)
{
    // False stands for a bad index as well as for an equal colour; a caller that must tell them
    // apart has to check the index itself.
    if (index < 0 || index >= colorCount || m_colors[index] == color)
        return false;
    m_colors[index] = color;
    return true;
}

const char *QZAQCharSettings::colorKey(int index)
{
    return (index >= 0 && index < colorCount) ? colorKeys[index] : nullptr;
}

bool QZAQCharSettings::setShowFlags(unsigned flags) { return setValue(m_showFlags, flags); }
bool QZAQCharSettings::setShowFlag(bool on, unsigned mask)
{
    // Going through setShowFlags makes the result tell whether any bit really changed: clearing
    // mask 4 in flags 5 gives 1 and true, clearing it again gives false.
    return setShowFlags(on ? (m_showFlags | mask) : (m_showFlags & ~mask));
}
bool QZAQCharSettings::setGuideFlags(unsigned flags) { return setValue(m_guideFlags, flags); }
bool QZAQCharSettings::setGuideFlag(bool on, unsigned mask)
{
    return setGuideFlags(on ? (m_guideFlags | mask) : (m_guideFlags & ~mask));
}

bool QZAQCharSettings::operator==(const QZAQCharSettings &other) const
{
    if (m_showFlags != other.m_showFlags || m_guideFlags != other.m_guideFlags)
        return false;
    for (int i = 0; i < colorCount; ++i)
        if (m_colors[i] != other.m_colors[i])
            return false;
    return true;
}

void QZAQCharSettings::readWrite(const QString &prefix, bool write)
{
    // Without arguments QSettings takes the organisation and application names of the running
    // application, so these must be set before the first read or write.
    QSettings s;
    if (write) {
        s.setValue(prefix + "/char/showflags", m_showFlags);
        s.setValue(prefix + "/char/guideflags", m_guideFlags);
        for (int i = 0; i < colorCount; ++i)
            s.setValue(prefix + colorKeys[i], m_colors[i]);
        return;
    }
    // The current value is the default of the lookup, which is how a missing key leaves it alone.
    // A stored value that is no number reads as 0.
    setShowFlags(s.value(prefix + "/char/showflags", m_showFlags).toUInt());
    setGuideFlags(s.value(prefix + "/char/guideflags", m_guideFlags).toUInt());
    for (int i = 0; i < colorCount; ++i)
        setColor(i, s.value(prefix + colorKeys[i], m_colors[i]).value<QColor>());
}

void QZAQGlyphEditorUiSettings::setDefaults()
{
    // 3 sets both drawing bits: filled anchor marks and round control points.
    m_flags = 3;
    m_pointDistanceTolerance = 5;
    m_zoomRate = 200;
    m_iconSize = 32;
    m_markerSize = 4;
}

bool QZAQGlyphEditorUiSettings::setFlags(int v) { return setValue(m_flags, v); }
bool QZAQGlyphEditorUiSettings::setPointDistanceTolerance(int v)
{
    return setValue(m_pointDistanceTolerance, v);
}
bool QZAQGlyphEditorUiSettings::setZoomRate(int v) { return setValue(m_zoomRate, v); }
bool QZAQGlyphEditorUiSettings::setIconSize(int v) { return setValue(m_iconSize, v); }
bool QZAQGlyphEditorUiSettings::setMarkerSize(int v) { return setValue(m_markerSize, v); }

bool QZAQGlyphEditorUiSettings::operator==(const QZAQGlyphEditorUiSettings &o) const
{
    return m_flags == o.m_flags && m_pointDistanceTolerance == o.m_pointDistanceTolerance &&
           m_zoomRate == o.m_zoomRate && m_iconSize == o.m_iconSize &&
           m_markerSize == o.m_markerSize;
}

void QZAQGlyphEditorUiSettings::readWrite(const QString &prefix, bool write)
{
    QSettings s;
    // The two arrays run in parallel, so a field and its key must stand at the same position. A
    // new field also needs the loop count, setDefaults and operator== extended.
    int *fields[5] = {&m_flags, &m_pointDistanceTolerance, &m_zoomRate, &m_iconSize,
                      &m_markerSize};
    static const char *const keys[5] = {"/Flags", "/PDTolLow", "/ZoomRate", "/IconSize",
                                        "/MarkerSize"};
    for (int i = 0; i < 5; ++i) {
        if (write)
            s.setValue(prefix + keys[i], *fields[i]);
        else
            *fields[i] = s.value(prefix + keys[i], *fields[i]).toInt();
    }
}

// No parent, because the object is a static in instance() and must not be deleted by another
// QObject.
QZAQGlyphEditorUiSettingsObject::QZAQGlyphEditorUiSettingsObject() : QObject(nullptr) {}

QZAQGlyphEditorUiSettingsObject &QZAQGlyphEditorUiSettingsObject::instance()
{
    static QZAQGlyphEditorUiSettingsObject object;
    return object;
}

// Returns a reference to the cache itself, so its contents change with a later readSettings.
// Loading here emits no signal.
const QZAQGlyphEditorUiSettings &QZAQGlyphEditorUiSettingsObject::prefs()
{
    if (!m_loaded)
        readSettings();
    return m_prefs;
}

bool QZAQGlyphEditorUiSettingsObject::readSettings(bool *iconChanged, bool *markChanged)
{
    // Starts from the defaults, not from the cached values, so a key removed from the store falls
    // back to its default.
    QZAQGlyphEditorUiSettings fresh;
    fresh.readWrite("/tool/gedt/ui", false);
    // Both comparisons need the old cache and must stay before the assignment to m_prefs.
    const bool icon = fresh.iconSize() != m_prefs.iconSize();
    const bool mark =
        fresh.markerSize() != m_prefs.markerSize() || fresh.flags() != m_prefs.flags();
    const bool changed = fresh != m_prefs;
    if (changed)
        m_prefs = fresh;
    // Set even when nothing differed, otherwise prefs() would read the store on every call.
    m_loaded = true;
    if (iconChanged)
        *iconChanged = icon;
    if (markChanged)
        *markChanged = mark;
    return changed;
}

// Signals go out after the cache is replaced, so a slot that calls prefs() sees the new values. A
// change of the zoom rate alone emits prefsChanged and neither of the others.
void QZAQGlyphEditorUiSettingsObject::checkPrefs()
{
    bool icon = false, mark = false;
    if (!readSettings(&icon, &mark))
        return;
    emit prefsChanged();
    if (icon)
        emit iconChanged();
    if (mark)
        emit markChanged();
}

// ---------------------------------------------------------------- target outline

void QZAQTargetSettings::setDefaults()
{
    m_format = 14;
    m_grid = 1000;
    m_tolerance = 15.0f;
    // 2 leaves bit 4 clear, so the points of the outline are not drawn by default.
    m_showflags = 2;
}

bool QZAQTargetSettings::setFormat(unsigned v) { return setValue(m_format, v); }
bool QZAQTargetSettings::setGrid(int v) { return setValue(m_grid, v); }
bool QZAQTargetSettings::setShowflags(int v) { return setValue(m_showflags, v); }

bool QZAQTargetSettings::setTolerance(float v)
{
    // A NaN never equals the old value: it always counts as a change.
    const bool changed = !(v == m_tolerance);
    m_tolerance = v;
    return changed;
}

bool QZAQTargetSettings::operator==(const QZAQTargetSettings &o) const
{
    // A NaN tolerance makes a record unequal even to its own copy.
    return m_format == o.m_format && m_grid == o.m_grid && m_tolerance == o.m_tolerance &&
           m_showflags == o.m_showflags;
}

void QZAQTargetSettings::readWrite(const QString &prefix, bool write)
{
    QSettings s;
    const QString base = prefix + QLatin1String("/targetoutline/");
    if (write) {
        // The format is stored as a signed int and cast back on reading, so both directions have
        // to use the same conversion.
        s.setValue(base + "format", static_cast<int>(m_format));
        s.setValue(base + "grid", m_grid);
        s.setValue(base + "tolerance", m_tolerance);
        s.setValue(base + "showflags", m_showflags);
        return;
    }
    m_format = static_cast<unsigned>(s.value(base + "format", static_cast<int>(m_format)).toInt());
    m_grid = s.value(base + "grid", m_grid).toInt();
    m_tolerance = s.value(base + "tolerance", m_tolerance).toFloat();
    m_showflags = s.value(base + "showflags", m_showflags).toInt();
}
