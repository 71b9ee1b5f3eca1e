// The timer-event eater: timer events stop reaching the object while an eater
// is installed, other events pass, and remove undoes every install.

#include <QCoreApplication>
#include <QEvent>
#include <QTimerEvent>
#include <gtest/gtest.h>
#include <memory>

#include "gui/nodetree/qzaqtimereventeater.h"

namespace {

class Counter : public QObject {
public:
    int timers = 0;
    int others = 0;

protected:
    void timerEvent(QTimerEvent *) override { ++timers; }
    // Counts user events before passing everything on; QObject::event() is what hands timer events
    // to timerEvent().
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::User)
            ++others;
        return QObject::event(e);
    }
};

// Events are delivered only while an application object exists.
class TimerEventEater : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Qt allows one application object at a time, so an existing one is used and only an own
        // one is destroyed afterwards.
        if (!QCoreApplication::instance())
            m_app = std::make_unique<QCoreApplication>(m_argc, m_argv);
    }
    void TearDown() override { m_app.reset(); }

private:
    // QCoreApplication keeps references to these arguments. They are declared before m_app so that
    // they are destroyed after it.
    int m_argc = 1;
    char m_name[8] = "test";
    char *m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QCoreApplication> m_app;
};

void sendBoth(Counter &c)
{
    // No timer has to run: sendEvent() delivers synchronously, so the counters are up to date when
    // this function returns.
    QTimerEvent timer(1);
    QEvent user(QEvent::User);
    QCoreApplication::sendEvent(&c, &timer);
    QCoreApplication::sendEvent(&c, &user);
}

TEST_F(TimerEventEater, InstallEatsTimersOnlyAndRemoveRestores)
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

TEST_F(TimerEventEater, TwoInstallsThenRemoveLetTimersThrough)
{
    Counter c;
    QZAQTimerEventEater::install(&c);
    QZAQTimerEventEater::install(&c);
    sendBoth(c);
    EXPECT_EQ(c.timers, 0);
    // One remove has to undo both installs; with a filter left over, the timer count would stay at
    // 0.
    QZAQTimerEventEater::remove(&c);
    sendBoth(c);
    EXPECT_EQ(c.timers, 1);
    EXPECT_EQ(c.others, 2);
}

TEST_F(TimerEventEater, NullObjectIsIgnored)
{
    // There is nothing to compare here: the test passes if both calls return.
    QZAQTimerEventEater::install(nullptr);
    QZAQTimerEventEater::remove(nullptr);
}

} // namespace
