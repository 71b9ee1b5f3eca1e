#pragma once
// The settings store: every persistent option of the program goes through the
// one global object appSettings. It makes its QSettings object on first use,
// by then under the organisation and application names of the application
// object, and stores or restores widget states with one call each.

#include <QString>
#include <QVariant>

class QAbstractButton;
class QComboBox;
class QMainWindow;
class QSettings;
class QSpinBox;
class QSplitter;
class QWidget;

class QZAQSettings {
public:
    QZAQSettings();
    ~QZAQSettings();
    QZAQSettings(const QZAQSettings &) = delete;
    QZAQSettings &operator=(const QZAQSettings &) = delete;

    QVariant value(const QString &key, const QVariant &defaultValue = QVariant());
    void setValue(const QString &key, const QVariant &value);
    bool contains(const QString &key);
    // Removes every key of the program's branch.
    void clear();
    // Deletes the QSettings object, which writes pending changes; the next
    // call makes a new one.
    void release();

    // Each stores the widget's state with write true, and restores it with
    // write false; a missing key leaves the widget unchanged.
    void readWriteGeometry(const QString &key, QWidget *window, bool write);
    void readWriteMainWindowState(const QString &key, QMainWindow *window, bool write);
    void readWriteSpinBox(const QString &key, QSpinBox *box, bool write);
    void readWriteCheckBox(const QString &key, QAbstractButton *button, bool write);
    void readWriteButtonState(const QString &key, QAbstractButton *button, bool write);
    void readWriteComboBox(const QString &key, QComboBox *box, bool write);
    void readWriteSplitter(const QString &key, QSplitter *splitter, bool write);

private:
    QSettings *settings();

    QSettings *m_settings = nullptr;
};

extern QZAQSettings appSettings;
