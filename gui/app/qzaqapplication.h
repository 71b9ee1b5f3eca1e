#pragma once
// The application object of the framework. It owns what the whole process
// shares: the one message function and its five sinks, the message level,
// the version texts, the clipboard ring, the application-wide printer and the
// built-in translation.

#include <QApplication>
#include <QLocale>
#include <QPointer>
#include <QString>
#include <cstdio>

#include "gui/nodetree/qzaqclipring.h"
#include "gui/nodetree/qzaqmessagesink.h"

class QFile;
class QPrinter;
class QStatusBar;
class QTextEdit;
class QTranslator;
class QZAQMessenger;

class QZAQApplication : public QApplication, public QZAQMessageSink {
    Q_OBJECT
public:
    QZAQApplication(int &argc, char **argv);
    ~QZAQApplication() override;

    // The message function (message, messageLine, messageCallback,
    // lineCallback, quietMessages, restoreMessages) is that of the message
    // sink: the application installs itself as the sink while it lives.

    // Writes the text to the five sinks in order, then counts it.
    void dispatchMessage(const QString &text, bool endLine) override;

    void openLogFile(const QString &path);
    void closeLogFile(const QString &path);
    void setLogStream(FILE *stream);
    void releaseLogStream(FILE *stream);
    void setStatusBar(QStatusBar *bar);
    void releaseStatusBar(QStatusBar *bar);
    void setLogWidget(QTextEdit *edit);
    void releaseLogWidget(QTextEdit *edit);
    void setMessenger(QZAQMessenger *window);
    void releaseMessenger(QZAQMessenger *window);
    void releaseMessageSinks();
    void reopenMessageSinks();
    void createMessenger(QWidget *parent);

    void setMessageLevel(int level) override;
    int messageLevel() const { return m_messageLevel; }
    int messageCount() const { return m_messageCount; }

    QString versionString() const;
    QString version() const { return m_version; }
    QString versionSuffix() const { return m_versionSuffix; }
    QString versionNote() const { return m_versionNote; }
    QString shortName() const { return m_shortName; }
    void setVersion(const QString &text) { m_version = text; }
    void setVersionSuffix(const QString &text) { m_versionSuffix = text; }
    void setVersionNote(const QString &text) { m_versionNote = text; }
    void setShortName(const QString &text) { m_shortName = text; }

    QZAQClipRing &clipRing() { return m_clipRing; }
    QZAQClipboard *clipboard(bool newEntry);
    const QZAQClipboard *currentClipboard() const;
    const QZAQClipboard *clipboardAt(int index) const;
    int clipboardCount() const;
    int currentClipboardIndex() const;
    void notifyClipboardDataChanged();

    QPrinter *printer();
    void renewPrinter();

    // Installs the built-in catalogue chosen by the system language.
    void loadInternalTranslation();
    // The resource name of the built-in catalogue for a language:
    // ":/" + short name + "_de", "_jp" or "_en".
    static QString internalTranslationName(const QString &shortName, QLocale::Language language);

signals:
    void clipboardChanged();
    void prefsChanged();

public slots:
    virtual void doPreferencesDialog();
    virtual void doClipboardDialog();
    virtual void showAboutMessage();
    virtual void helpApplication();
    void helpIdentifier(QString id);
    void helpIdentifierPage(QString id);
    void helpKeyword(QString key);
    void showMessenger();
    void closeActiveWindow();
    void setCurrentClipboardIndex(int index);
    void onApplicationStateChanged(Qt::ApplicationState state);

protected:
    // Runs once, on the first activation of the application; empty here.
    virtual void applicationActivated() const;

private:
    void writeLogFile(const QString &text, bool endLine);
    void writeLogStream(const QString &text, bool endLine);
    void writeStatusBar(const QString &text, bool endLine);
    void writeLogWidget(const QString &text, bool endLine);
    void writeMessenger(const QString &text, bool endLine);
    QString openNote() const;
    QString closeNote() const;

    int m_argc;
    char **m_argv;
    QFile *m_logFile = nullptr;
    FILE *m_logStream = nullptr;
    // Sinks that are widgets are watched, so that a widget deleted without
    // releasing its sink is never written to.
    QPointer<QStatusBar> m_statusBar;
    QString m_statusText;
    QPointer<QTextEdit> m_logWidget;
    QPointer<QZAQMessenger> m_messenger;
    int m_messageLevel = 2;
    int m_messageCount = 0;
    QString m_shortName;
    QString m_version;
    QString m_versionSuffix;
    QString m_versionNote;
    QPrinter *m_printer = nullptr;
    QZAQClipRing m_clipRing;
    QTranslator *m_translator = nullptr;
    QPointer<QZAQMessenger> m_messengerWindow;
};
