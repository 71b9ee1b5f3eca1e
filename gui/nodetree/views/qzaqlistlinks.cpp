// The core headers come before Qt's: Qt defines "slots" as a macro.
#include "gui/glyph/qzaqoutlineselection.h"

#include "gui/nodetree/views/qzaqlistlinks.h"

#include <QAbstractItemView>
#include <QAction>
#include <QItemSelectionModel>
#include <QSignalBlocker>

#include "gui/nodetree/views/qzaqactiongroup.h"

void selectionFromListRows(const QAbstractItemView *view, QZAQOutlineSelection &selection)
{
    selection.clear();
    QItemSelectionModel *model = view ? view->selectionModel() : nullptr;
    if (!model)
        return;
    // A selected row can contribute one index per column; taking column 0 alone adds it once.
    for (const QModelIndex &index : model->selectedIndexes())
        if (index.column() == 0 && index.row() >= 0)
            selection.appendIndex(static_cast<unsigned int>(index.row()));
    selection.commit();
}

void selectListRows(QAbstractItemView *view, const QZAQOutlineSelection &selection)
{
    QAbstractItemModel *model = view ? view->model() : nullptr;
    QItemSelectionModel *selModel = view ? view->selectionModel() : nullptr;
    if (!model || model->columnCount() <= 0 || !selModel)
        return;
    const int lastColumn = model->columnCount() - 1;
    // With three columns, a range from 4 to 6 becomes the block from cell (4, 0) to cell (6, 2).
    QItemSelection items;
    const unsigned ranges = selection.rangeCount();
    for (unsigned r = 0; r < ranges; ++r)
        items.select(model->index(int(selection.first(r)), 0),
                     model->index(int(selection.last(r)), lastColumn));
    {
        // The block ends the blocking before the scrolling below. Select adds to what is already
        // selected and clears nothing.
        const QSignalBlocker blocker(selModel);
        selModel->select(items, QItemSelectionModel::Select);
    }
    if (ranges == 0)
        return;
    // The order sets the priority: a later scroll may push an earlier target out of sight, so the
    // anchor, or else the first row, ends up visible.
    view->scrollTo(model->index(int(selection.last(ranges - 1)), lastColumn));
    view->scrollTo(model->index(int(selection.first(0)), 0));
    if (selection.hasAnchor())
        view->scrollTo(model->index(selection.anchorIndex(), 0));
}

void setToolActionEnabled(QAction *action, bool enabled)
{
    if (!action)
        return;
    if (QZAQActionGroup::isDefaultAction(action))
        enabled = true;
    action->setEnabled(enabled);
    // The state is read back because Qt can keep an action disabled despite setEnabled(true), for
    // instance in a disabled action group.
    if (!action->isEnabled())
        action->setChecked(false);
}
