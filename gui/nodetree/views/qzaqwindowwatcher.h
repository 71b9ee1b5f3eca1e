#pragma once
// A mix-in that remembers which top-level window was active last, apart from
// its own window, so that a tool can work on the window the user came from.
// The class that mixes it in filters the application's events and passes
// each to watchEvent.

#include <QPointer>
#include <QWidget>

class QEvent;

class QZAQWindowWatcher {
public:
    // Tracking on; the last window starts as the active window now.
    explicit QZAQWindowWatcher(QWidget *watchedWindow);
    // Not virtual: the watcher is never deleted through this class.
    ~QZAQWindowWatcher() = default;

    void setWatchedWindow(QWidget *window) { m_watchedWindow = window; }
    QWidget *watchedWindow() const { return m_watchedWindow; }
    // While suspended (around the tool's own dialogs) other activations are
    // not remembered.
    void suspendTracking() { m_suspended = 1; }
    void resumeTracking() { m_suspended = 0; }
    bool isSuspended() const { return m_suspended != 0; }
    // The remembered window; null once it is deleted.
    QWidget *lastWindow() const { return m_lastWindow.data(); }

    // Looks at one event; never consumes it (always false).
    bool watchEvent(QObject *object, QEvent *event);

protected:
    // Called when the own window becomes active.
    virtual void windowActivated() {}

    int m_suspended = 0;
    QWidget *m_watchedWindow = nullptr;
    QPointer<QWidget> m_lastWindow;
};
