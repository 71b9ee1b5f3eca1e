// The timer-event eater: timer events stop reaching the object while an eater
// is installed, other events pass, and remove undoes every install.

#include <QCoreApplication>
#include <QEvent>
#include <QTimerEvent>
#include <gtest/gtest.h>

#include "gui/nodetree/qzaqtimereventeater.h"

namespace {

class Counter : public QObject {
public:
    int timers = 0;
    int others = 0;

protected:
    void timerEvent(QTimerEvent *) override { ++timers; }
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::User)
            ++others;
        return QObject::event(e);
    }
};

void sendBoth(Counter &c)
{
    QTimerEvent timer(1);
    QEvent user(QEvent::User);
    QCoreApplication::sendEvent(&c, &timer);
    QCoreApplication::sendEvent(&c, &user);
}

TEST(TimerEventEater, InstallEatsTimersOnlyAndRemoveRestores)
{
    Counter c;
    sendBoth(c);
    EXPECT_EQ(c.timers, 1);
    EXPECT_EQ(c.others, 1);

    QZAQTimerEventEater::install(&c);
    sendBoth(c);
    EXPECT_EQ(c.timers, 1);
    EXPECT_EQ(c.others, 2);

    QZAQTimerEventEater::remove(&c);
    sendBoth(c);
    EXPECT_EQ(c.timers, 2);
    EXPECT_EQ(c.others, 3);
}

TEST(TimerEventEater, TwoInstallsThenRemoveLetTimersThrough)
{
    Counter c;
    QZAQTimerEventEater::install(&c);
    QZAQTimerEventEater::install(&c);
    sendBoth(c);
    EXPECT_EQ(c.timers, 0);
    QZAQTimerEventEater::remove(&c);
    sendBoth(c);
    EXPECT_EQ(c.timers, 1);
    EXPECT_EQ(c.others, 2);
}

TEST(TimerEventEater, NullObjectIsIgnored)
{
    QZAQTimerEventEater::install(nullptr);
    QZAQTimerEventEater::remove(nullptr);
}

} // namespace
