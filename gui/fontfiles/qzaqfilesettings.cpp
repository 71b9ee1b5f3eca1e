// The core headers come before Qt's: Qt defines "slots" as a macro.
#include "fontstore/fontstore.h"

#include "gui/fontfiles/qzaqfilesettings.h"

#include <QSettings>

// Holds the file-handling preferences as a comparable value and caches one copy of them for the
// process. The setters report whether they changed anything, and readWrite carries all fields to
// or from QSettings under a key prefix. The cache is filled on the first request; later rereads
// compare the stored settings with it, and a signal is sent only when checkPrefs finds a
// difference.
QZAQFileSettings::QZAQFileSettings()
{
    setDefaults();
}

void QZAQFileSettings::setDefaults()
{
    m_flags = Autosave;
    // 300000 ms is five minutes.
    m_autosaveTimeout = 300000;
    m_chaFile.clear();
    ocp_param p;
    ocp_param_init(&p);
    setConversionParams(p);
}

ocp_param QZAQFileSettings::conversionParams() const
{
    ocp_param p;
    p.flags = m_ocpFlags;
    p.tdo = m_ocpTdo;
    p.tex = m_ocpTex;
    p.tol = m_ocpTol;
    return p;
}

bool QZAQFileSettings::setFlags(unsigned flags)
{
    if (m_flags == flags)
        return false;
    m_flags = flags;
    return true;
}

bool QZAQFileSettings::setFlag(bool on, unsigned mask)
{
    // With flags 0x2, switching 0x4 on gives 0x6, and switching 0x2 off gives 0.
    return setFlags(on ? (m_flags | mask) : (m_flags & ~mask));
}

bool QZAQFileSettings::setAutosaveTimeout(int milliseconds)
{
    if (m_autosaveTimeout == milliseconds)
        return false;
    m_autosaveTimeout = milliseconds;
    return true;
}

bool QZAQFileSettings::setChaFile(const QString &path)
{
    if (m_chaFile == path)
        return false;
    m_chaFile = path;
    return true;
}

bool QZAQFileSettings::setConversionParams(const ocp_param &params)
{
    const ocp_param current = conversionParams();
    // ocp_param_differs decides what counts as a change; if it reports none, the old values stay
    // exactly as they were. operator== compares the same fields exactly.
    if (!ocp_param_differs(&current, &params))
        return false;
    m_ocpFlags = params.flags;
    m_ocpTdo = params.tdo;
    m_ocpTex = params.tex;
    m_ocpTol = params.tol;
    return true;
}

bool QZAQFileSettings::operator==(const QZAQFileSettings &other) const
{
    return m_flags == other.m_flags && m_autosaveTimeout == other.m_autosaveTimeout &&
           m_chaFile == other.m_chaFile && m_ocpFlags == other.m_ocpFlags &&
           m_ocpTdo == other.m_ocpTdo && m_ocpTex == other.m_ocpTex && m_ocpTol == other.m_ocpTol;
}

void QZAQFileSettings::readWrite(const QString &prefix, bool write)
{
    // The application's settings store: QSettings under the organisation and
    // application names of the running application.
    QSettings store;
    const QString flagsKey = prefix + QStringLiteral("/flags");
    const QString timeoutKey = prefix + QStringLiteral("/autosave_timeout");
    const QString chaKey = prefix + QStringLiteral("/chafile");
    const QString ocpFlags = prefix + QStringLiteral("/ocp_flags");
    const QString ocpTdo = prefix + QStringLiteral("/ocp_tdo");
    const QString ocpTex = prefix + QStringLiteral("/ocp_tex");
    const QString ocpTol = prefix + QStringLiteral("/ocp_tol");
    if (write) {
        store.setValue(flagsKey, m_flags);
        store.setValue(timeoutKey, m_autosaveTimeout);
        store.setValue(chaKey, m_chaFile);
        store.setValue(ocpFlags, m_ocpFlags);
        // Widening a float to double is exact, so narrowing it on reading gives the same value.
        store.setValue(ocpTdo, static_cast<double>(m_ocpTdo));
        store.setValue(ocpTex, static_cast<double>(m_ocpTex));
        store.setValue(ocpTol, static_cast<double>(m_ocpTol));
        return;
    }
    // A stored value that is not a number converts to 0 rather than to the default.
    setFlags(store.value(flagsKey, m_flags).toUInt());
    setAutosaveTimeout(store.value(timeoutKey, m_autosaveTimeout).toInt());
    setChaFile(store.value(chaKey, m_chaFile).toString());
    ocp_param p = conversionParams();
    p.flags = store.value(ocpFlags, p.flags).toInt();
    p.tdo = store.value(ocpTdo, static_cast<double>(p.tdo)).toFloat();
    p.tex = store.value(ocpTex, static_cast<double>(p.tex)).toFloat();
    p.tol = store.value(ocpTol, static_cast<double>(p.tol)).toFloat();
    setConversionParams(p);
}

QZAQFileSettingsObject::QZAQFileSettingsObject(QObject *parent) : QObject(parent) {}

QZAQFileSettingsObject::~QZAQFileSettingsObject() = default;

QZAQFileSettingsObject &QZAQFileSettingsObject::instance()
{
    // Built on the first call and destroyed at program exit; it has no parent.
    static QZAQFileSettingsObject object;
    return object;
}

const QZAQFileSettings &QZAQFileSettingsObject::prefs()
{
    if (!m_loaded)
        readSettings();
    return m_prefs;
}

bool QZAQFileSettingsObject::readSettings()
{
    // Starts from the defaults, not from the cache, so a key removed from the store falls back to
    // its default.
    QZAQFileSettings read;
    read.readWrite(QStringLiteral("/file"), false);
    const bool changed = read != m_prefs;
    if (changed)
        m_prefs = read;
    // Set even when nothing changed, otherwise prefs would read the store on every call.
    m_loaded = true;
    return changed;
}

void QZAQFileSettingsObject::checkPrefs()
{
    // The first load through prefs fills the cache without a signal.
    if (readSettings())
        emit prefsChanged();
}
