// The core headers come before Qt's: Qt defines "slots" as a macro.
#include "formats/formats.h"
#include "util/util.h"

#include "gui/glyph/qzaqunihaninfo.h"

#include <QCoreApplication>

#include "gui/nodetree/qzaqmessagesink.h"

namespace {

// A local static is built on first use, so the folder can be set or read even while other static
// objects are still being constructed.
QString &folderOverride()
{
    static QString folder;
    return folder;
}

// The longest path the database is opened from, in bytes.
constexpr int kMaxPathBytes = 1023;

} // namespace

void QZAQUnihanSettings::readWrite(const QString &, bool write)
{
    // Writing does nothing; reading resets to flags 1 and an empty path whatever the prefix.
    if (!write)
        *this = QZAQUnihanSettings();
}

QZAQUnihanInfo &QZAQUnihanInfo::instance()
{
    static QZAQUnihanInfo info;
    return info;
}

QZAQUnihanInfo::~QZAQUnihanInfo()
{
    closeDatabase();
}

void QZAQUnihanInfo::setDatabaseFolder(const QString &folder)
{
    folderOverride() = folder;
}

QString QZAQUnihanInfo::databaseFolder()
{
    if (!folderOverride().isEmpty())
        return folderOverride();
    // applicationDirPath needs an application object; without one the folder is empty.
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
}

KeyValList *QZAQUnihanInfo::codePointInfo(uint32_t code)
{
    // A failed open leaves m_db null, so the next call tries again and reports again.
    if (!ensureOpen(true))
        return nullptr;
    return unihan_list(m_db, code);
}

bool QZAQUnihanInfo::ensureOpen(bool open)
{
    if (!m_db && open)
        reopen();
    return m_db != nullptr;
}

bool QZAQUnihanInfo::reopen()
{
    // Takes over changed preferences without emitting prefsChanged; only checkPrefs emits it.
    updatePrefs();
    return openDatabase();
}

bool QZAQUnihanInfo::openDatabase()
{
    // Frees the old database first, so m_db is null on each failure path below and the result
    // tells whether this open worked.
    closeDatabase();
    const QString folder = databaseFolder();
    const QByteArray path = (folder + QStringLiteral("/unihan.db")).toLocal8Bit();
    QString error;
    // The limit counts the bytes of the local encoding, not characters: 1023 bytes are still
    // opened, 1024 are refused.
    if (path.size() > kMaxPathBytes) {
        // Never cut: a cut path could name another file.
        error = tr("The path of the Unihan DB file \"%1\" is longer than %2 bytes")
                    .arg(QString::fromLocal8Bit(path))
                    .arg(kMaxPathBytes);
    } else {
        m_db = readbinary(path.constData());
        if (!m_db)
            error = tr("Failed to open Unihan DB file \"%1\"").arg(QString::fromLocal8Bit(path));
    }
    if (!error.isEmpty())
        QZAQMessageSink::message(QStringLiteral("[ERROR] %1.").arg(error), true);
    return m_db != nullptr;
}

void QZAQUnihanInfo::closeDatabase()
{
    // The null test and the reset below let this run repeatedly, as from openDatabase and again
    // from the destructor.
    if (!m_db)
        return;
    unihan_free(m_db);
    m_db = nullptr;
}

bool QZAQUnihanInfo::isEnabled()
{
    updatePrefs();
    return (m_prefs.flags() & 1) != 0;
}

bool QZAQUnihanInfo::updatePrefs()
{
    QZAQUnihanSettings fresh;
    fresh.readWrite(QStringLiteral("/tool/gedt/func"), false);
    if (fresh == m_prefs)
        return false;
    // Stored before returning true, so a second call with the same settings reports no change.
    m_prefs = fresh;
    return true;
}

void QZAQUnihanInfo::checkPrefs()
{
    if (!updatePrefs())
        return;
    // Closed before the signal, so that a slot asking for a code point opens the database anew.
    closeDatabase();
    emit prefsChanged();
}
