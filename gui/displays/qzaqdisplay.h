#pragma once
// Base of the tool and display windows: they read their settings when they
// are activated and write them when they stop being the active window.

#include <QWidget>

class QZAQDisplay : public QWidget {
    Q_OBJECT
public:
    explicit QZAQDisplay(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~QZAQDisplay() override;

    // Reads the settings, then shows and raises the window.
    void activate();

    // A hook applied to new top-level windows; it does nothing.
    static void prepareWidget(QWidget *widget);
    // Brings a widget to the front: clears the minimised state, activates,
    // raises and shows it.
    static void showAndRaise(QWidget *widget);

public slots:
    void readSettings();
    void writeSettings();

protected:
    // Stores (write true) or restores the window's settings; nothing here.
    virtual void readWriteSettings(bool write);
    void changeEvent(QEvent *event) override;
};
