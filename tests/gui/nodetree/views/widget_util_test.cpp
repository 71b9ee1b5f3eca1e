// The helpers that need Qt Widgets: tool tips with shortcuts (the key
// sequences' own texts as the oracle) and the matrix of a graphics view.

#include <gtest/gtest.h>

#include <QAction>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QKeySequence>
#include <QWidget>
#include <cstdio>
#include <string>

#include "gui/nodetree/views/qzaqwidgetutil.h"

TEST(QZAQWidgetHelpers, ToolTipsWithShortcuts)
{
    QAction action("Cu&t && &Paste");
    QZAQ::setToolTipWithShortcut(&action);
    EXPECT_EQ(action.toolTip(), "Cut & Paste");

    const QKeySequence first("Ctrl+Shift+X");
    const QKeySequence second("Ctrl+Alt+Del");
    const QKeySequence third(QKeySequence::Copy);
    action.setShortcuts({first, second, third});
    QZAQ::setToolTipWithShortcut(&action);
    EXPECT_EQ(action.toolTip(), "Cut & Paste: " + first.toString(QKeySequence::NativeText)
                                    + "; " + second.toString(QKeySequence::PortableText) + "; "
                                    + third.toString(QKeySequence::PortableText));

    // Without a text the action's icon text stands in.
    QAction bare;
    bare.setIconText("Zoom");
    QZAQ::setToolTipWithShortcut(&bare);
    EXPECT_EQ(bare.toolTip(), "Zoom");
    QZAQ::setToolTipWithShortcut(nullptr);
}

TEST(QZAQWidgetHelpers, ViewMatrix)
{
    QGraphicsScene scene;
    QGraphicsView view(&scene);
    view.scale(2, -3);
    view.rotate(30);
    EXPECT_EQ(QZAQ::viewMatrix(&view), view.transform());
    EXPECT_FALSE(QZAQ::viewMatrix(&view).isIdentity());
    EXPECT_TRUE(QZAQ::viewMatrix(nullptr).isIdentity());
}

namespace {

TEST(PrintObjectLine, NamesTitlesAndPlaceholders)
{
    QWidget named;
    named.setObjectName("toolBox");
    named.setWindowTitle(QString::fromUtf8("Gr\u00fc\u00dfe \u4e00"));
    QWidget plain;
    std::FILE *f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    printObjectLine(&named, f);
    printObjectLine(&plain, f);
    printObjectLine(nullptr, f);
    std::rewind(f);
    char buffer[256] = {};
    const size_t n = std::fread(buffer, 1, sizeof buffer - 1, f);
    std::fclose(f);
    EXPECT_EQ(std::string(buffer, n),
              " QWidget \"toolBox\" \"Gr\xfc\xdf" "e ?\"\n"
              " QWidget \"<no_object_name>\" \"<no_window_title>\"\n");
}

} // namespace
