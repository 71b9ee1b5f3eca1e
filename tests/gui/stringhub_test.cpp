// The string hub of the application shell.

#include <QStringList>
#include <gtest/gtest.h>

#include "gui/app/qzaqstringhub.h"

// Connects both signals of the shared hub to one list, so content and order are checked together,
// and disconnects them before the test ends because the lambdas refer to that local list.
TEST(StringHub, RelaysStringsAsGiven)
{
    QStringList got;
    QZAQStringHub &hub = QZAQStringHub::instance();
    auto a = QObject::connect(&hub, &QZAQStringHub::string, [&](const QString &s) { got << s; });
    auto b = QObject::connect(&hub, &QZAQStringHub::keyedString,
                              [&](const QString &k, const QString &s) { got << k + "=" + s; });
    hub.sendString("sample");
    hub.sendKeyedString("file.txt", "Hamburgefonts");
    QObject::disconnect(a);
    QObject::disconnect(b);
    EXPECT_EQ(got, QStringList({"sample", "file.txt=Hamburgefonts"}));
}
