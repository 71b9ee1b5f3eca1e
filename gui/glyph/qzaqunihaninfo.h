#pragma once
// The Unihan information of the program: the binary Unihan database
// "unihan.db" of the program's folder, opened on first use and kept in
// memory, answering per code point with its (keyword, value) pairs.

#include <QObject>
#include <QString>
#include <cstdint>

struct KeyValList;
struct UnihanDb;

// The Unihan preferences: bit 0 of the flags enables the information. They
// have no keys of their own in the settings store yet: reading yields the
// defaults.
class QZAQUnihanSettings {
public:
    uint32_t flags() const { return m_flags; }
    const QString &path() const { return m_path; }
    void readWrite(const QString &prefix, bool write);
    bool operator==(const QZAQUnihanSettings &o) const
    {
        return m_flags == o.m_flags && m_path == o.m_path;
    }
    bool operator!=(const QZAQUnihanSettings &o) const { return !(*this == o); }

private:
    uint32_t m_flags = 1;
    QString m_path;
};

class QZAQUnihanInfo : public QObject {
    Q_OBJECT
public:
    // The one object of the program; it exists before main and closes the
    // database at exit.
    static QZAQUnihanInfo &instance();
    ~QZAQUnihanInfo() override;

    // The fields of a code point (free the list with unihan_list_free); null
    // when the database cannot be opened.
    KeyValList *codePointInfo(uint32_t code);
    bool ensureOpen(bool open);
    bool reopen();
    bool openDatabase();
    void closeDatabase();
    bool isOpen() const { return m_db != nullptr; }
    bool isEnabled();
    bool updatePrefs();

    // The folder of "unihan.db": the program's folder unless a folder is set
    // here (an empty text goes back to the program's folder).
    static void setDatabaseFolder(const QString &folder);
    static QString databaseFolder();

public slots:
    void checkPrefs();

signals:
    void prefsChanged();

private:
    QZAQUnihanInfo() = default;

    UnihanDb *m_db = nullptr;
    QZAQUnihanSettings m_prefs;
};
