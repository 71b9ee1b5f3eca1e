#pragma once
// How font files are handled, as the preferences set it, and the one
// process-wide object that caches these settings for the program: flags, the
// autosave interval, the standard encoding (layout, ".cha") file and the
// outline conversion parameters.

#include <QObject>
#include <QString>
#include <cstdint>

struct ocp_param;

class QZAQFileSettings {
public:
    // Flag bits.
    enum : unsigned {
        CffSubroutines = 0x1,   // subroutinize CFF charstrings
        Autosave = 0x2,         // the autosave interval applies
        ImportChaFile = 0x4,    // attach the standard encoding file on open
    };

    QZAQFileSettings();
    void setDefaults();

    unsigned flags() const { return m_flags; }
    bool setFlags(unsigned flags);
    bool setFlag(bool on, unsigned mask);

    // The interval in milliseconds while autosave is on, else -1.
    int autosaveTimeout() const { return (m_flags & Autosave) ? m_autosaveTimeout : -1; }
    int storedAutosaveTimeout() const { return m_autosaveTimeout; }
    bool setAutosaveTimeout(int milliseconds);

    // The path of the standard encoding file; empty by default.
    const QString &chaFile() const { return m_chaFile; }
    bool setChaFile(const QString &path);

    ocp_param conversionParams() const;
    bool setConversionParams(const ocp_param &params);

    bool operator==(const QZAQFileSettings &other) const;
    bool operator!=(const QZAQFileSettings &other) const { return !(*this == other); }

    // Stores (write true) or reads (write false) the settings under the
    // prefix in the settings store; a missing key keeps the field.
    void readWrite(const QString &prefix, bool write);

private:
    unsigned m_flags = Autosave;
    int m_autosaveTimeout = 300000;
    QString m_chaFile;
    // The outline conversion parameters (an ocp_param record).
    int32_t m_ocpFlags = 0;
    float m_ocpTdo = 1.0f, m_ocpTex = 30.0f, m_ocpTol = 15.0f;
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
