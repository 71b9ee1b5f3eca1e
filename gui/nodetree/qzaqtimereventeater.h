#pragma once
// An event filter that swallows the timer events of the object it filters.

#include <QObject>

class QZAQTimerEventEater : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    bool eventFilter(QObject *object, QEvent *event) override;

    // Removes any eater of object, then installs a new one as its child.
    static void install(QObject *object);
    // Takes every eater among object's descendants out of its event filters;
    // the eaters stay its children.
    static void remove(QObject *object);
};
