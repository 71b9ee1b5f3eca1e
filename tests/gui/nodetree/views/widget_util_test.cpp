// The helpers that need Qt Widgets: tool tips with shortcuts (the key
// sequences' own texts as the oracle) and the matrix of a graphics view.

#include <gtest/gtest.h>

#include <QAction>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QKeySequence>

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
