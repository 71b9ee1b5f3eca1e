#pragma once
// The table model of the difference tool: the same node of several open
// font files side by side. One column per compared node, in the order given,
// and a last column "Description"; one row per field of each item, the
// fields being the union of the compared nodes' child names (for a list its
// column names; a node that is no list counts as one item whose fields are
// its children). Items of keyed lists are paired by their key values
// (QZAQffDiffRows), other items by position. Every cell is coloured by how
// its node compares with the node of the first file in the same cell.
//
// The model keeps handles, never node pointers: a cell resolves its node on
// every request and shows nothing where it resolves to none. A change
// reported by a compared file updates one cell or resets the model; a
// compared file that is deleted drops out of the table.
//
// Edits: outside an edit batch setData writes a value with change notice;
// inside a batch (beginEditBatch .. endEditBatch) it writes silently and
// endEditBatch commits each changed file once.

#include <QAbstractItemModel>
#include <map>
#include <vector>

#include "gui/nodetree/qzaqff.h"
#include "gui/nodetree/qzaqffdiffrows.h"
#include "gui/nodetree/qzaqffpath.h"
#include "gui/nodetree/qzaqffxnode.h"

class QZAQffDiffModel : public QAbstractItemModel, public QZAQff {
    Q_OBJECT
public:
    explicit QZAQffDiffModel(QObject *parent = nullptr);
    ~QZAQffDiffModel() override;

    // ---- Compared nodes ----
    // Takes the handles that have an owner; an equal list changes nothing,
    // any other resets the model.
    void setFileNodes(const std::vector<QZAQffXNode> &nodes);
    // Handle i (a null handle outside the compared nodes).
    void fileNode(QZAQffXNode &out, int i) const;
    // The first compared handle with an owner; a null handle when none.
    void firstFileNode(QZAQffXNode &out) const;
    // Connects (or disconnects) every compared handle's change signal and its
    // owner's destruction to the model, each connection at most once.
    void connectFileNodes(bool connect);
    // Rebuilds the field names and the largest item count.
    void updateFieldNames();

    // ---- Edit batches ----
    void beginEditBatch();
    void endEditBatch();

    // ---- Table ----
    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // The node of a file cell; a null handle for every other index.
    virtual void nodeAt(QZAQffXNode &out, const QModelIndex &index) const;
    // The cell that shows a node; invalid when the table shows it nowhere.
    virtual QModelIndex indexOf(const QZAQffXNode &node) const;
    virtual int firstFileColumn() const;
    // Called after the compared nodes changed; does nothing here.
    virtual void fileNodesUpdated();

    // The node of file f, item i, field k. A file outside the compared nodes
    // falls back to file 0 (the description column uses it); a field beyond
    // the field names, or no compared node, gives a null handle.
    void cellNode(QZAQffXNode &out, int file, int item, int field) const;
    // Item and field of a table row; false for a row without an item.
    bool splitRow(int row, int *item, int *field) const;
    // 0 equal, 1 same size with contents not compared, 2 different, 3 a node
    // missing.
    static int compareNodes(const QZAQffXNode &reference, const QZAQffXNode &other);

    // The pairing of the items of keyed lists (empty: by position).
    const QZAQffDiffRows &diffRows() const { return m_rows; }

public slots:
    void removeDestroyedFileNodes();
    void updateOnChangedNode();

private:
    int itemIndex(int file, int item) const;
    int shownItemCount() const;
    bool isKeyField(int field) const;

    std::vector<QZAQffXNode> m_fileNodes;
    std::vector<QZAQffPath> m_fieldNames;
    int m_maxItemCount = -1;
    QZAQffDiffRows m_rows;
    std::map<int, bool> m_modifiedFiles;
    bool m_editBatch = false;
};
