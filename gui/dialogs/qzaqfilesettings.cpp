/*
 * Holds the file preferences as a value that loads and stores itself through appSettings, and one
 * shared object that caches it. The first prefs() call fills the cache; later changes in the store
 * reach it through readSettings() or checkPrefs(), and only the latter emits a signal.
 */
#include "gui/dialogs/qzaqfilesettings.h"

#include "gui/dialogs/qzaqsettings.h"

QZAQFileSettings::QZAQFileSettings() = default;

bool QZAQFileSettings::setChaFile(const QString &path)
{
    if (m_chaFile == path)
        return false;
    m_chaFile = path;
    return true;
}

bool QZAQFileSettings::operator==(const QZAQFileSettings &other) const
{
    return m_chaFile == other.m_chaFile;
}

void QZAQFileSettings::readWrite(const QString &prefix, bool write)
{
    const QString chaKey = prefix + QStringLiteral("/chafile");
    if (write)
        appSettings.setValue(chaKey, m_chaFile);
    else
        setChaFile(appSettings.value(chaKey, m_chaFile).toString());
}

QZAQFileSettingsObject::QZAQFileSettingsObject(QObject *parent) : QObject(parent) {}

QZAQFileSettingsObject::~QZAQFileSettingsObject() = default;

QZAQFileSettingsObject &QZAQFileSettingsObject::instance()
{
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
    // Starts from a fresh object, so a key missing from the store yields the empty default, not
    // the path cached before.
    QZAQFileSettings read;
    read.readWrite(QStringLiteral("/file"), false);
    const bool changed = read != m_prefs;
    if (changed)
        m_prefs = read;
    // Set even when nothing changed, or prefs() would read the store on every call.
    m_loaded = true;
    return changed;
}

void QZAQFileSettingsObject::checkPrefs()
{
    if (readSettings())
        emit prefsChanged();
}
