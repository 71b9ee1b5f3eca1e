/*
 * Wraps a log view in a window: text passes straight through to the view, which also serves the
 * clear, save and find buttons itself once setControls() has handed them over. The window adds its
 * title, its stored geometry and a help page.
 */
#include "gui/app/qzaqmessenger.h"

#include <QCoreApplication>

#include "gui/app/qzaqapplication.h"
#include "gui/dialogs/qzaqsettings.h"

QZAQMessenger::QZAQMessenger(QWidget *parent, Qt::WindowFlags flags) : QZAQDisplay(parent, flags)
{
    // Must come first, as it creates the widgets used below.
    setupUi(this);
    setWindowTitle(QCoreApplication::applicationName() + QStringLiteral(" - ") + tr("Messages"));
    readSettings();
    m_logview->setControls(m_button_clear, m_button_save, m_button_find, m_edit_find, m_label_status,
                           tr("Save Log Messages"));
    m_button_help->hide();
}

QZAQMessenger::~QZAQMessenger() = default;

void QZAQMessenger::readWriteSettings(bool write)
{
    // One method serves both directions, so loading and saving use the same key.
    appSettings.readWriteGeometry(QStringLiteral("/display/messenger"), this, write);
}

void QZAQMessenger::clear(bool bupdate)
{
    m_logview->clearText(bupdate);
}

void QZAQMessenger::addLine(QString text, bool bupdate)
{
    m_logview->addLine(text, bupdate);
}

void QZAQMessenger::addString(QString text, bool bupdate)
{
    m_logview->addString(text, bupdate);
}

QString QZAQMessenger::text()
{
    return m_logview->joinedText();
}

void QZAQMessenger::helpMessenger()
{
    if (QZAQApplication *app = qobject_cast<QZAQApplication *>(QCoreApplication::instance()))
        app->helpIdentifierPage(QStringLiteral("qxmmessenger"));
}
