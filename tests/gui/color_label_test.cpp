// The companion labels of the colour slots of the settings mediator.

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>

#include "gui/dialogs/qzaqcharsettingsmediator.h"
#include "gui_test_util.h"

namespace {

TEST(ColorLabels, BySlotAndVisibility)
{
    TestArgs args;
    QApplication app(args.argc, args.argv);
    QWidget panel;  // never shown
    auto *button = new QPushButton(&panel);
    auto *label = new QLabel("Outline", &panel);
    auto *plainButton = new QPushButton(&panel);
    QZAQCharSettingsMediator mediator;
    mediator.setColorButton(3, button, label);
    mediator.setColorButton(4, plainButton, nullptr);
    mediator.setColorButton(-1, button, label);
    mediator.setColorButton(32, button, label);

    struct Case {
        int slot;
        bool onlyIfShown;
        QWidget *expected;
    };
    const Case shown[] = {
        {3, true, label}, {3, false, label}, {4, false, nullptr}, {-1, false, nullptr},
        {32, false, nullptr}, {0, false, nullptr}, {31, true, nullptr},
    };
    for (const Case &c : shown)
        EXPECT_EQ(mediator.colorLabel(c.slot, c.onlyIfShown), c.expected) << c.slot;
    EXPECT_TRUE(button->isFlat());

    label->hide();  // as the group hiding does
    EXPECT_EQ(mediator.colorLabel(3, true), nullptr);
    EXPECT_EQ(mediator.colorLabel(3, false), label);

    // A label without parent counts as shown only when it is visible.
    QLabel loose("loose");
    mediator.setColorButton(5, nullptr, &loose);
    EXPECT_EQ(mediator.colorLabel(5, true), nullptr);
    loose.show();
    EXPECT_EQ(mediator.colorLabel(5, true), &loose);
    EXPECT_EQ(mediator.colorButton(5), nullptr);
}

} // namespace
