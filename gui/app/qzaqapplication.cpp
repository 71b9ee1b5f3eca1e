#include "gui/app/qzaqapplication.h"

#include <QDateTime>
#include <QFile>
#include <QMarginsF>
#include <QMessageBox>
#include <QPageLayout>
#include <QPrinter>
#include <QScrollBar>
#include <QStatusBar>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextStream>
#include <QTranslator>
#include <clocale>
#include <cstring>

#include "gui/app/qzaqmessenger.h"
#include "gui/displays/qzaqprinter.h"
#include "gui/dialogs/qzaqsettings.h"

namespace {
const int kStatusTimeout = 600000;  // ms a status-bar line stays shown
const int kClipRingCapacity = 50;
}  // namespace

QZAQApplication::QZAQApplication(int &argc, char **argv)
    : QApplication(argc, argv), m_argc(argc), m_argv(argv)
{
    m_printer = new QPrinter(QPrinter::HighResolution);
    m_printer->setPageMargins(QMarginsF(20, 10, 10, 10), QPageLayout::Millimeter);
    m_clipRing.setCapacity(kClipRingCapacity);
    QZAQPrinter::setApplicationHooks([this] { return printer(); }, [this] { return versionString(); });

    // The core reads and writes numbers with a decimal point whatever the
    // user's locale; QApplication has just set the locale from the
    // environment, so this has to come after it.
    std::setlocale(LC_NUMERIC, "C");

    connect(&m_clipRing, &QZAQClipRing::clipboardCurrentChanged, this, &QZAQApplication::clipboardChanged);
    connect(&m_clipRing, &QZAQClipRing::clipboardDataChanged, this, &QZAQApplication::clipboardChanged);
    connect(this, &QGuiApplication::applicationStateChanged, this,
            &QZAQApplication::onApplicationStateChanged);
    QZAQMessageSink::install(this);
}

QZAQApplication::~QZAQApplication()
{
    appSettings.release();
    releaseMessageSinks();
    QZAQMessageSink::uninstall(this);
    if (m_translator) {
        removeTranslator(m_translator);
        delete m_translator;
        m_translator = nullptr;
    }
    delete m_messengerWindow.data();
    QZAQPrinter::setApplicationHooks(nullptr, nullptr);
    delete m_printer;
    m_printer = nullptr;
}

// ---------------------------------------------------------------- messages

void QZAQApplication::dispatchMessage(const QString &text, bool endLine)
{
    writeLogFile(text, endLine);
    writeLogStream(text, endLine);
    writeStatusBar(text, endLine);
    writeLogWidget(text, endLine);
    writeMessenger(text, endLine);
    ++m_messageCount;
}

void QZAQApplication::writeLogFile(const QString &text, bool endLine)
{
    if (!m_logFile || m_messageLevel <= 0)
        return;
    QTextStream stream(m_logFile);
    stream << text;
    if (endLine)
        stream << "\n";
}

void QZAQApplication::writeLogStream(const QString &text, bool endLine)
{
    if (!m_logStream || m_messageLevel <= 0)
        return;
    const QByteArray bytes = text.toLocal8Bit();
    std::fputs(bytes.constData(), m_logStream);
    if (endLine)
        std::fputc('\n', m_logStream);
}

void QZAQApplication::writeStatusBar(const QString &text, bool endLine)
{
    m_statusText += text;
    const int lastFeed = m_statusText.lastIndexOf(QLatin1Char('\n'));
    if (lastFeed >= 0)
        m_statusText = m_statusText.mid(lastFeed + 1);
    if (m_statusBar && m_messageLevel > 1 && !m_statusText.isEmpty())
        m_statusBar->showMessage(m_statusText, kStatusTimeout);
    if (endLine)
        m_statusText.clear();
}

void QZAQApplication::writeLogWidget(const QString &text, bool endLine)
{
    if (!m_logWidget || m_messageLevel < 2)
        return;
    QTextCursor cursor = m_logWidget->textCursor();
    cursor.movePosition(QTextCursor::End, QTextCursor::MoveAnchor);
    m_logWidget->setTextCursor(cursor);
    m_logWidget->insertPlainText(text);
    if (endLine)
        m_logWidget->insertPlainText(QStringLiteral("\n"));
    m_logWidget->ensureCursorVisible();
    // A message may come while another widget paints: schedule the repaint
    // instead of painting from inside that paint.
    m_logWidget->viewport()->update();
}

void QZAQApplication::writeMessenger(const QString &text, bool endLine)
{
    if (!m_messenger)
        return;
    if (endLine)
        m_messenger->addLine(text, m_messageLevel > 1);
    else
        m_messenger->addString(text, m_messageLevel > 1);
}

QString QZAQApplication::openNote() const
{
    return tr("[NOTE] Open log for %1 on %2.")
        .arg(versionString(), QDateTime::currentDateTime().toString(Qt::TextDate));
}

QString QZAQApplication::closeNote() const
{
    return tr("[NOTE] Close log for %1 on %2.")
        .arg(versionString(), QDateTime::currentDateTime().toString(Qt::TextDate));
}

// ------------------------------------------------------------------- sinks

void QZAQApplication::openLogFile(const QString &path)
{
    if (m_logFile)
        closeLogFile(m_logFile->fileName());
    QFile *file = new QFile(path);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        delete file;
        return;
    }
    m_logFile = file;
    writeLogFile(openNote(), true);
}

void QZAQApplication::closeLogFile(const QString &path)
{
    if (!m_logFile || m_logFile->fileName() != path)
        return;
    writeLogFile(closeNote(), true);
    delete m_logFile;
    m_logFile = nullptr;
}

void QZAQApplication::setLogStream(FILE *stream)
{
    if (m_logStream)
        releaseLogStream(m_logStream);
    m_logStream = stream;
    writeLogStream(openNote(), true);
}

void QZAQApplication::releaseLogStream(FILE *stream)
{
    if (!m_logStream || m_logStream != stream)
        return;
    writeLogStream(closeNote(), true);
    m_logStream = nullptr;
}

void QZAQApplication::setStatusBar(QStatusBar *bar)
{
    if (m_statusBar)
        releaseStatusBar(m_statusBar);
    m_statusBar = bar;
    if (bar)
        writeStatusBar(openNote(), true);
}

void QZAQApplication::releaseStatusBar(QStatusBar *bar)
{
    if (!m_statusBar || m_statusBar != bar)
        return;
    writeStatusBar(closeNote(), true);
    m_statusBar = nullptr;
}

void QZAQApplication::setLogWidget(QTextEdit *edit)
{
    if (m_logWidget)
        releaseLogWidget(m_logWidget);
    m_logWidget = edit;
    if (edit) {
        edit->clear();
        writeLogWidget(openNote(), true);
    }
}

void QZAQApplication::releaseLogWidget(QTextEdit *edit)
{
    if (!m_logWidget || m_logWidget != edit)
        return;
    writeLogWidget(closeNote(), true);
    m_logWidget = nullptr;
}

void QZAQApplication::setMessenger(QZAQMessenger *window)
{
    if (m_messenger)
        releaseMessenger(m_messenger);
    m_messenger = window;
    if (window) {
        window->clear(m_messageLevel > 1);
        writeMessenger(openNote(), true);
    }
}

void QZAQApplication::releaseMessenger(QZAQMessenger *window)
{
    if (!m_messenger || m_messenger != window)
        return;
    writeMessenger(closeNote(), true);
    m_messenger = nullptr;
}

void QZAQApplication::releaseMessageSinks()
{
    if (m_logFile)
        closeLogFile(m_logFile->fileName());
    if (m_logStream)
        releaseLogStream(m_logStream);
    if (m_statusBar)
        releaseStatusBar(m_statusBar);
    if (m_logWidget)
        releaseLogWidget(m_logWidget);
    if (m_messenger)
        releaseMessenger(m_messenger);
}

void QZAQApplication::reopenMessageSinks()
{
    if (m_logFile)
        openLogFile(m_logFile->fileName());
    if (m_logStream)
        setLogStream(m_logStream);
    if (m_statusBar)
        setStatusBar(m_statusBar);
    if (m_logWidget)
        setLogWidget(m_logWidget);
    if (m_messenger)
        setMessenger(m_messenger);
}

void QZAQApplication::createMessenger(QWidget *parent)
{
    if (m_messengerWindow)
        return;
    QZAQMessenger *window = new QZAQMessenger(parent, Qt::Window);
    if (!parent)
        window->setAttribute(Qt::WA_QuitOnClose, false);
    m_messengerWindow = window;
    setMessenger(window);
}

void QZAQApplication::showMessenger()
{
    if (m_messenger)
        m_messenger->activate();
}

void QZAQApplication::setMessageLevel(int level)
{
    if (level == m_messageLevel)
        return;
    if (level < 2 && m_messageLevel > 1)
        m_messageCount = 0;
    m_messageLevel = level;
    if (level >= 2 && m_messageCount != 0)
        dispatchMessage(QString(), false);
}

QString QZAQApplication::versionString() const
{
    return QStringLiteral("%1 %2%3 %4")
        .arg(applicationName(), m_version, m_versionSuffix, m_versionNote)
        .trimmed();
}

// --------------------------------------------------------------- clipboard

QZAQClipboard *QZAQApplication::clipboard(bool newEntry)
{
    return m_clipRing.clipboard(newEntry ? 1 : 0);
}

const QZAQClipboard *QZAQApplication::currentClipboard() const
{
    return &m_clipRing.currentEntry();
}

const QZAQClipboard *QZAQApplication::clipboardAt(int index) const
{
    if (index < 0 || static_cast<uint64_t>(index) >= m_clipRing.capacity())
        return nullptr;
    return &m_clipRing.entryAt(static_cast<uint64_t>(index));
}

int QZAQApplication::clipboardCount() const
{
    return static_cast<int>(m_clipRing.lastIndex() + 1);
}

int QZAQApplication::currentClipboardIndex() const
{
    return static_cast<int>(m_clipRing.currentIndex());
}

void QZAQApplication::setCurrentClipboardIndex(int index)
{
    if (index >= 0)
        m_clipRing.setCurrent(static_cast<uint64_t>(index));
}

void QZAQApplication::notifyClipboardDataChanged()
{
    m_clipRing.notifyDataChanged();
}

// ----------------------------------------------------------------- printer

QPrinter *QZAQApplication::printer()
{
    return m_printer;
}

void QZAQApplication::renewPrinter()
{
    QPrinter *renewed = new QPrinter(QPrinter::HighResolution);
    if (QPrinter *old = m_printer) {
        renewed->setPrinterName(old->printerName());
        renewed->setPageLayout(old->pageLayout());
        renewed->setPageMargins(old->pageLayout().margins(QPageLayout::Millimeter), QPageLayout::Millimeter);
        delete old;
    }
    m_printer = renewed;
}

// ------------------------------------------------------------- translation

QString QZAQApplication::internalTranslationName(const QString &shortName, QLocale::Language language)
{
    QString name = QStringLiteral(":/") + shortName;
    if (language == QLocale::German)
        name += QStringLiteral("_de");
    else if (language == QLocale::Japanese)
        name += QStringLiteral("_jp");
    else
        name += QStringLiteral("_en");
    return name;
}

void QZAQApplication::loadInternalTranslation()
{
    if (m_translator) {
        removeTranslator(m_translator);
        delete m_translator;
    }
    // Installed while still empty: later look-ups find what the load adds.
    m_translator = new QTranslator();
    installTranslator(m_translator);
    const QString name = internalTranslationName(m_shortName, QLocale::system().language());
    if (!m_translator->load(name, QString(), QString(), QString()))
        message(tr("[ERROR] Unable to load internal translation file \"%1\".").arg(name), true);
}

// --------------------------------------------------------- windows and help

void QZAQApplication::doPreferencesDialog() {}

void QZAQApplication::doClipboardDialog() {}

void QZAQApplication::showAboutMessage()
{
    QMessageBox::about(activeWindow(), applicationName(), versionString());
}

void QZAQApplication::helpApplication()
{
    helpIdentifier(QStringLiteral("qxm"));
}

void QZAQApplication::helpIdentifier(QString) {}

void QZAQApplication::helpIdentifierPage(QString) {}

void QZAQApplication::helpKeyword(QString) {}

void QZAQApplication::closeActiveWindow()
{
    if (QWidget *window = activeWindow())
        window->close();
}

void QZAQApplication::onApplicationStateChanged(Qt::ApplicationState state)
{
    if (state == Qt::ApplicationActive && m_argc && m_argv) {
        applicationActivated();
        m_argc = 0;
        m_argv = nullptr;
    }
}

void QZAQApplication::applicationActivated() const {}
