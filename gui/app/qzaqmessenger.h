#pragma once
// The message window: a log view with buttons to clear, save and find. It is
// the fifth message sink of the application object.

#include <QString>

#include "gui/displays/qzaqdisplay.h"
#include "gui/forms/ui_qzaqmessenger.h"

class QZAQMessenger : public QZAQDisplay, public Ui::QZAQMessenger {
    Q_OBJECT
public:
    explicit QZAQMessenger(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~QZAQMessenger() override;

public slots:
    void clear(bool bupdate);
    void addLine(QString text, bool bupdate);
    void addString(QString text, bool bupdate);
    QString text();
    void helpMessenger();

protected:
    void readWriteSettings(bool write) override;
};
