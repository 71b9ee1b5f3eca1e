/*
 * Wraps one QSettings store and saves or restores widget state through it. The readWrite methods
 * use the same key in both directions: with write true they store the widget's present state,
 * otherwise they apply the stored one. A missing key leaves the widget as it is, and a null widget
 * is ignored.
 */
#include "gui/dialogs/qzaqsettings.h"

#include <QAbstractButton>
#include <QByteArray>
#include <QComboBox>
#include <QList>
#include <QMainWindow>
#include <QSettings>
#include <QSpinBox>
#include <QSplitter>
#include <QWidget>

QZAQSettings appSettings;

QZAQSettings::QZAQSettings() = default;

QZAQSettings::~QZAQSettings()
{
    release();
}

QSettings *QZAQSettings::settings()
{
    // appSettings is a global, constructed before main runs; creating the store on first use lets
    // it pick up application and organisation names set in the meantime.
    if (!m_settings)
        m_settings = new QSettings();
    return m_settings;
}

QVariant QZAQSettings::value(const QString &key, const QVariant &defaultValue)
{
    return settings()->value(key, defaultValue);
}

void QZAQSettings::setValue(const QString &key, const QVariant &value)
{
    settings()->setValue(key, value);
}

bool QZAQSettings::contains(const QString &key)
{
    return settings()->contains(key);
}

void QZAQSettings::clear()
{
    settings()->clear();
}

void QZAQSettings::release()
{
    // Deleting a QSettings writes out pending changes. With the pointer cleared, a second
    // release() does nothing and the next access opens the store anew.
    delete m_settings;
    m_settings = nullptr;
}

void QZAQSettings::readWriteGeometry(const QString &key, QWidget *window, bool write)
{
    if (!window || !(window->windowFlags() & Qt::Window))
        return;
    if (write)
        setValue(key, window->saveGeometry());
    else if (contains(key))
        window->restoreGeometry(value(key).toByteArray());
}

void QZAQSettings::readWriteMainWindowState(const QString &key, QMainWindow *window, bool write)
{
    if (!window)
        return;
    // restoreState refuses data saved under another version number, so the 1 here must match the
    // one below.
    if (write)
        setValue(key, window->saveState(1));
    else if (contains(key))
        window->restoreState(value(key).toByteArray(), 1);
}

void QZAQSettings::readWriteSpinBox(const QString &key, QSpinBox *box, bool write)
{
    if (!box)
        return;
    if (write)
        setValue(key, box->value());
    else
        box->setValue(value(key, box->value()).toInt());
}

void QZAQSettings::readWriteCheckBox(const QString &key, QAbstractButton *button, bool write)
{
    if (!button)
        return;
    if (write)
        setValue(key, button->isChecked());
    else
        button->setChecked(value(key, button->isChecked()).toBool());
}

void QZAQSettings::readWriteButtonState(const QString &key, QAbstractButton *button, bool write)
{
    readWriteCheckBox(key, button, write);
}

void QZAQSettings::readWriteComboBox(const QString &key, QComboBox *box, bool write)
{
    if (!box)
        return;
    // Stores the position, not the text, so reordering the items changes what a saved value
    // selects.
    if (write)
        setValue(key, box->currentIndex());
    else
        box->setCurrentIndex(value(key, box->currentIndex()).toInt());
}

void QZAQSettings::readWriteSplitter(const QString &key, QSplitter *splitter, bool write)
{
    if (!splitter)
        return;
    const QList<int> sizes = splitter->sizes();
    const int n = sizes.size();
    if (write) {
        for (int i = 0; i < n; ++i)
            setValue(QStringLiteral("%1%2").arg(key).arg(i), sizes.at(i));
        return;
    }
    // Sizes are applied only when every section has a stored one: with three sections and values
    // for just 0 and 1, the splitter stays unchanged.
    QList<int> restored;
    for (int i = 0; i < n; ++i) {
        const QString sectionKey = QStringLiteral("%1%2").arg(key).arg(i);
        if (contains(sectionKey))
            restored.append(value(sectionKey, sizes.at(i)).toInt());
    }
    if (restored.size() == n)
        splitter->setSizes(restored);
}
