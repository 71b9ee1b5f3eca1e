// Tool action groups with a default action and the window watcher.

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

#include "gui/nodetree/views/qzaqactiongroup.h"
#include "gui/nodetree/views/qzaqwindowwatcher.h"

namespace {

// These tests cover the helpers around tool actions and list views. An action group keeps its
// default action checked while no other watched action is, following the actions through
// watchAction(). A window watcher remembers the last active window other than its own, fed by an
// application-wide event filter. The list functions copy a selection of ranges to a table view's
// rows and back. Checkable actions for the group tests come from this helper, which registers them
// with the watcher when one is given.
QAction *addCheckable(QActionGroup &group, QZAQActionGroup *watcher)
{
    auto *a = new QAction(&group);
    a->setCheckable(true);
    group.addAction(a);
    if (watcher)
        watcher->watchAction(a, false);
    return a;
}

TEST(ActionGroup, DefaultCheckedExactlyWhileNoOtherIs)
{
    QObject owner;
    auto *group = new QZAQActionGroup(&owner);
    // With an exclusive group Qt itself would uncheck the other actions, and a and b could not be
    // on together as needed below.
    group->setExclusive(false);
    QAction *def = addCheckable(*group, group);
    QAction *a = addCheckable(*group, group);
    QAction *b = addCheckable(*group, group);
    // The second argument removes the role when true; the group is found through the action.
    QZAQActionGroup::setDefaultAction(def, false);
    EXPECT_EQ(group->defaultAction(), def);
    EXPECT_TRUE(QZAQActionGroup::isDefaultAction(def));
    EXPECT_FALSE(QZAQActionGroup::isDefaultAction(a));

    group->ensureDefault();
    EXPECT_TRUE(def->isChecked());
    a->setChecked(true);
    EXPECT_FALSE(def->isChecked());
    b->setChecked(true);
    // b is still checked, so the default stays off until the last other action is released.
    a->setChecked(false);
    EXPECT_FALSE(def->isChecked());
    b->setChecked(false);
    EXPECT_TRUE(def->isChecked());

    // A second watchAction makes no second connection; stop ends following.
    group->watchAction(a, false);
    group->watchAction(a, true);
    a->setChecked(true);
    EXPECT_TRUE(def->isChecked());

    QZAQActionGroup::setDefaultAction(def, true);
    EXPECT_EQ(group->defaultAction(), nullptr);
    EXPECT_FALSE(QZAQActionGroup::isDefaultAction(def));
}

TEST(ActionGroup, IsDefaultActionOutsideSuchGroups)
{
    // An action in an ordinary group, one without a group and a null pointer are all accepted and
    // never count as default.
    QObject owner;
    QActionGroup plain(&owner);
    QAction *inPlain = addCheckable(plain, nullptr);
    QZAQActionGroup::setDefaultAction(inPlain, false);
    EXPECT_FALSE(QZAQActionGroup::isDefaultAction(inPlain));
    QAction loose(&owner);
    QZAQActionGroup::setDefaultAction(&loose, false);
    EXPECT_FALSE(QZAQActionGroup::isDefaultAction(&loose));
    EXPECT_FALSE(QZAQActionGroup::isDefaultAction(nullptr));
    QZAQActionGroup::setDefaultAction(nullptr, false);
}

// The watcher base is no QObject, so this class supplies the event filter and passes events on.
// Installed on the application, it sees the events of all windows.
class Watcher : public QObject, public QZAQWindowWatcher {
public:
    explicit Watcher(QWidget *own) : QZAQWindowWatcher(own) { qApp->installEventFilter(this); }
    int activations = 0;
    bool eventFilter(QObject *o, QEvent *e) override { return watchEvent(o, e); }

protected:
    void windowActivated() override { ++activations; }
};

void activate(QWidget *w)
{
    w->show();
    w->activateWindow();
    // Makes the window active for Qt directly instead of waiting for the window system;
    // processEvents() then delivers what is pending.
    QApplication::setActiveWindow(w);
    QApplication::processEvents();
}

TEST(WindowWatcher, FollowsActivationsUnlessSuspendedAndForgetsDeletedWindows)
{
    QWidget own;
    own.setWindowTitle("own");
    auto other = std::make_unique<QWidget>();
    QWidget third;
    Watcher watcher(&own);

    activate(other.get());
    ASSERT_TRUE(other->isActiveWindow());
    EXPECT_EQ(watcher.lastWindow(), other.get());

    activate(&own);
    // Activating the own window calls the hook but does not replace the remembered one. The hook
    // may run more than once per activation.
    EXPECT_GE(watcher.activations, 1);
    EXPECT_EQ(watcher.lastWindow(), other.get());

    watcher.suspendTracking();
    activate(&third);
    EXPECT_EQ(watcher.lastWindow(), other.get());
    watcher.resumeTracking();

    // The deleted window must not stay behind as a dangling pointer.
    other.reset();
    EXPECT_EQ(watcher.lastWindow(), nullptr);
    activate(&own);  // third is active already: go through the own window
    activate(&third);
    EXPECT_EQ(watcher.lastWindow(), &third);

    // Without an own window nothing is watched.
    watcher.setWatchedWindow(nullptr);
    QWidget fourth;
    activate(&fourth);
    EXPECT_EQ(watcher.lastWindow(), &third);
}

} // namespace

// The core headers come before Qt's: Qt defines "slots" as a macro.
#include "gui/glyph/qzaqoutlineselection.h"

#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>

#include "gui/nodetree/views/qzaqlistlinks.h"

namespace {

TEST(ListLinks, RowsAndSelectionBothWays)
{
    QStandardItemModel model(10, 3);
    QTableView view;
    view.setModel(&model);
    QSignalSpy changed(view.selectionModel(), &QItemSelectionModel::selectionChanged);
    QZAQOutlineSelection sel(2, 4, 1);
    sel.addIndex(7);
    selectListRows(&view, sel);
    EXPECT_EQ(changed.count(), 0);  // signals blocked
    // Ranges 2 - 4 and 7 make four rows, selected across all three columns.
    EXPECT_EQ(view.selectionModel()->selectedIndexes().size(), 4 * 3);
    EXPECT_TRUE(view.selectionModel()->isSelected(model.index(7, 2)));
    EXPECT_FALSE(view.selectionModel()->isSelected(model.index(5, 0)));

    // Row 9 is not selected in the view, so it must be gone afterwards: reading replaces the old
    // content instead of adding to it.
    QZAQOutlineSelection back(1);
    back.addIndex(9);
    selectionFromListRows(&view, back);
    ASSERT_EQ(back.rangeCount(), 2u);
    EXPECT_EQ(back.first(0), 2u);
    EXPECT_EQ(back.last(0), 4u);
    EXPECT_EQ(back.first(1), 7u);
    EXPECT_EQ(back.last(1), 7u);

    QTableView empty;  // no model: nothing happens
    selectListRows(&empty, sel);
    selectionFromListRows(&empty, back);
    // Reading from a view without a model still empties the selection passed in.
    EXPECT_EQ(back.rangeCount(), 0u);
}

TEST(ListLinks, ToolActionEnabling)
{
    QObject owner;
    auto *group = new QZAQActionGroup(&owner);
    QAction *def = addCheckable(*group, group);
    QAction *tool = addCheckable(*group, group);
    QZAQActionGroup::setDefaultAction(def, false);
    def->setChecked(true);
    // The default action cannot be disabled, so the group keeps a tool to fall back on.
    setToolActionEnabled(def, false);
    EXPECT_TRUE(def->isEnabled());
    EXPECT_TRUE(def->isChecked());
    tool->setChecked(true);
    // Disabling a checked tool also unchecks it, so no disabled tool stays active.
    setToolActionEnabled(tool, false);
    EXPECT_FALSE(tool->isEnabled());
    EXPECT_FALSE(tool->isChecked());
    setToolActionEnabled(tool, true);
    EXPECT_TRUE(tool->isEnabled());
    setToolActionEnabled(nullptr, true);
}

} // namespace
