#pragma once
// Fixtures of the node-view tests: a node editor frame that records what its
// labels ask of it. The program has one application object, built when the
// tests start (app_environment.cpp).

#include <QApplication>
#include <QFrame>
#include <QPoint>
#include <QStringList>
#include <QStyleOptionViewItem>
#include <gtest/gtest.h>
#include <memory>

#include "gui/nodetree/qzaqffselection.h"
#include "gui/nodetree/qzaqffxnode.h"
#include "gui/nodetree/views/qzaqffwidgetinterface.h"

class QTableView;

// A frame that shows a handle, holds a selection and flags, and writes each
// call of its labels into calls ("select <path|null> <shift> <control>
// <edit> <noclear>", "squeeze <path> <shift>", "open <path>", "menu").
// A text value wider than the delegates' reference text.
QString longName();
// Opens the editor of a cell in the view and returns it; null when none
// opens.
QWidget *openEditor(QTableView &view, const QModelIndex &index);
// A key on an editor, then the queued commit of the view.
void press(QWidget *editor, Qt::Key key);
// The style option of a view's cells (its font).
QStyleOptionViewItem optionOf(const QTableView &view);

class TestFrame : public QFrame, public QZAQffWidgetInterface {
public:
    explicit TestFrame(QWidget *parent = nullptr) : QFrame(parent) {}
    QZAQffXNode &nodeHandle() override { return handle; }
    QZAQffSelection *selection() override { return &chosen; }
    int editFlags() const override { return flags; }
    void updateSelection(const char *path, bool shift, bool control, bool edit,
                         bool noClear) override;
    void toggleSqueezeIn(const char *path, bool shift) override;
    void openNewFFWindow(QZAQffXNode &node) override;
    void showContextMenu(const QPoint &globalPosition) override;

    QZAQffXNode handle;
    QZAQffSelection chosen;
    int flags = 0;
    QStringList calls;
    QPoint menuPosition;
};
