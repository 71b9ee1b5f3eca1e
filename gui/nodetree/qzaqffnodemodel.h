#pragma once
// The table model of one list node: one row per item of the list, one column
// per column name, each cell the value node of that field in that item. It
// keeps a node selection (the list's path and the selected items) and tells
// listeners when that changes.
//
// The counts are taken when the list is set and when a change at or above
// the list resets the model; a change of one value updates its cell. A cell
// resolves its node through the list's handle on every request: a cell whose
// item or column the list no longer has shows nothing.

#include <QAbstractItemModel>
#include <QItemSelection>

#include "gui/nodetree/qzaqff.h"
#include "gui/nodetree/qzaqffselection.h"
#include "gui/nodetree/qzaqffxnode.h"

class QZAQffNodeModel : public QAbstractItemModel, public QZAQff {
    Q_OBJECT
public:
    explicit QZAQffNodeModel(QObject *parent = nullptr);
    ~QZAQffNodeModel() override;

    // Shows the list of the handle (an equal handle changes nothing). A
    // handle that is no list shows an empty table.
    void setNode(const QZAQffXNode &node);
    const QZAQffXNode &nodeHandle() const { return m_listNode; }
    const QZAQffSelection &nodeSelection() const { return m_nodeSelection; }

    // The node of a cell: whether out resolves to one.
    bool cellNode(QZAQffXNode &out, const QModelIndex &index) const;
    // The cell that shows the value at a node path below the list; invalid
    // for a path outside the list, a field that is no column, or a cell
    // outside the table.
    QModelIndex indexOfPath(const char *path) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

signals:
    void nodeSelectionChanged(QZAQffSelection selection);

public slots:
    void setNodeSelection(const QZAQffSelection &selection);
    void setNodeSelection(const QItemSelection &selection);
    void watchFormat();

private:
    void takeCounts();

    int m_columnTotal = 0;
    int m_itemTotal = 0;
    QZAQffXNode m_listNode;
    QZAQffSelection m_nodeSelection;
};
