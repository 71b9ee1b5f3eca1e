#pragma once
// How font files are handled, as the preferences set it, and the one
// process-wide object that caches these settings for the program.
//
// So far the settings hold the standard encoding (layout, ".cha") file; the
// flags, the autosave interval and the outline conversion parameters are not
// built yet.

#include <QObject>
#include <QString>

class QZAQFileSettings {
public:
    QZAQFileSettings();

    // The path of the standard encoding file; empty by default.
    const QString &chaFile() const { return m_chaFile; }
    // Returns whether the value changed.
    bool setChaFile(const QString &path);

    bool operator==(const QZAQFileSettings &other) const;
    bool operator!=(const QZAQFileSettings &other) const { return !(*this == other); }

    // Stores (write true) or reads (write false) the settings under the
    // prefix in the settings store; a missing key keeps the field.
    void readWrite(const QString &prefix, bool write);

private:
    QString m_chaFile;
};

class QZAQFileSettingsObject : public QObject {
    Q_OBJECT
public:
    explicit QZAQFileSettingsObject(QObject *parent = nullptr);
    ~QZAQFileSettingsObject() override;

    // The one object of the process.
    static QZAQFileSettingsObject &instance();

    // The cached settings, read from the store under "/file" on first use.
    const QZAQFileSettings &prefs();
    // Reads the store again; returns whether the cache changed.
    bool readSettings();

signals:
    void prefsChanged();

public slots:
    // Reads the store again and emits prefsChanged when that changed the cache.
    void checkPrefs();

private:
    QZAQFileSettings m_prefs;
    bool m_loaded = false;
};
