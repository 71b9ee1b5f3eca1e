#pragma once
// The table model of the named instances of a variation design: one row per
// instance, the columns file, name and intermediate, then three columns per
// axis (position, minimum, maximum). An intermediate instance has its own
// minimum and maximum on every axis; for the others those cells are empty,
// hatched and not editable.
//
// The design belongs to the font metadata being edited and outlives the
// model. The variation axis model brackets every change of the axes or the
// instances with beginReset and endReset.

#include <QAbstractItemModel>

struct zaqVariations;

// The kind and axis of an instance-table column: columns 0, 1 and 2 are the
// kinds 0 (file), 1 (name) and 2 (intermediate) without an axis (-1); a
// column c from 3 on belongs to axis (c - 3) / 3 with the kind
// (c - 3) % 3 + 3 (3 position, 4 minimum, 5 maximum).
void splitAxisColumn(int column, int &kind, int &axis);

class QZAQVarInstanceModel : public QAbstractItemModel {
    Q_OBJECT
public:
    QZAQVarInstanceModel(zaqVariations *design, QObject *parent = nullptr);
    ~QZAQVarInstanceModel() override;

    void beginReset();
    void endReset();
    // The name of an axis changed: its three column headers.
    void axisNameChanged(int axis);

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
    // An instance became intermediate or stopped being one.
    void intermediateChanged();

private:
    struct Cell;
    bool cellAt(const QModelIndex &index, Cell *cell) const;

    zaqVariations *m_design;
};
