#include "gui/nodetree/qzaqffnodemodel.h"

#include <algorithm>
#include <climits>

#include "gui/nodetree/qzaqfflist.h"
#include "gui/nodetree/qzaqffvalue.h"
#include "gui/nodetree/zaqselection.h"

QZAQffNodeModel::QZAQffNodeModel(QObject *parent) : QAbstractItemModel(parent)
{
    connect(&m_listNode, qOverload<>(&QZAQffXNode::formatChanged), this,
            &QZAQffNodeModel::watchFormat);
}

QZAQffNodeModel::~QZAQffNodeModel() = default;

void QZAQffNodeModel::takeCounts()
{
    if (QZAQffList *list = m_listNode.list()) {
        m_itemTotal = static_cast<int>(std::min<unsigned>(list->itemCount(), INT_MAX));
        m_columnTotal = static_cast<int>(list->columnNames().size());
    } else {
        m_itemTotal = 0;
        m_columnTotal = 0;
    }
}

void QZAQffNodeModel::setNode(const QZAQffXNode &node)
{
    if (node == m_listNode)
        return;
    beginResetModel();
    m_listNode.setNode(node.owner(), node.pathString());
    takeCounts();
    m_nodeSelection.set(nullptr);
    endResetModel();
}

void QZAQffNodeModel::watchFormat()
{
    const QZAQffSelection *change = m_listNode.changeSelection();
    if (!change || !change->hasNodepath())
        return;
    const QModelIndex cell = indexOfPath(change->nodepath());
    if (cell.isValid()) {
        emit dataChanged(cell, cell);
        return;
    }
    if (!startsWith(change->nodepath(), m_listNode.pathCStr()))
        return;
    beginResetModel();
    takeCounts();
    m_nodeSelection.set(nullptr);
    endResetModel();
}

void QZAQffNodeModel::setNodeSelection(const QZAQffSelection &selection)
{
    if (selection == m_nodeSelection)
        return;
    m_nodeSelection = selection;
    emit nodeSelectionChanged(m_nodeSelection);
}

void QZAQffNodeModel::setNodeSelection(const QItemSelection &selection)
{
    // The rows whose cell in column 0 is selected, range by range.
    QZAQffSelection chosen(m_listNode.pathCStr());
    for (const QItemSelectionRange &range : selection) {
        if (range.parent().isValid() || range.left() > 0 || range.right() < 0)
            continue;
        const int top = std::max(range.top(), 0);
        const int bottom = std::min(range.bottom(), m_itemTotal - 1);
        if (top <= bottom)
            chosen.range().addRange(static_cast<unsigned>(top), static_cast<unsigned>(bottom));
    }
    setNodeSelection(chosen);
}

// ---- Cells ----------------------------------------------------------------------------

bool QZAQffNodeModel::cellNode(QZAQffXNode &out, const QModelIndex &index) const
{
    if (!index.isValid() || index.model() != this || index.row() < 0 || index.column() < 0 ||
        index.row() >= m_itemTotal || index.column() >= m_columnTotal)
        return out.isValid();
    out.setNode(m_listNode.owner(), m_listNode.pathString());
    if (QZAQffList *list = out.list()) {
        const std::vector<std::string> &names = list->columnNames();
        if (static_cast<size_t>(index.column()) >= names.size()) {
            out.setNodePath(nullptr, nullptr);
            return false;
        }
        out.descendItem(index.row(), names[static_cast<size_t>(index.column())].c_str());
    } else {
        out.setNodePath(nullptr, nullptr);
    }
    return out.isValid();
}

QModelIndex QZAQffNodeModel::indexOfPath(const char *path) const
{
    const char *listPath = m_listNode.pathCStr();
    if (!startsWith(listPath, path) || strEqual(listPath, path))
        return QModelIndex();
    QZAQffXNode handle(m_listNode);
    QZAQffList *list = handle.list();
    if (!list)
        return QModelIndex();
    const int item = pathIndex(path, 1);
    if (item == -1)
        return QModelIndex();
    const char *field = fileName(path);
    const std::vector<std::string> &names = list->columnNames();
    const auto at = std::find(names.begin(), names.end(), field);
    if (at == names.end())
        return QModelIndex();
    const int column = static_cast<int>(at - names.begin());
    // A cell beyond the table as it was last set up is none of its cells.
    if (item < 0 || item >= m_itemTotal || column >= m_columnTotal)
        return QModelIndex();
    return index(item, column);
}

// ---- Table ----------------------------------------------------------------------------

QModelIndex QZAQffNodeModel::index(int row, int column, const QModelIndex &parent) const
{
    if (parent.isValid())
        return QModelIndex();
    return createIndex(row, column);
}

QModelIndex QZAQffNodeModel::parent(const QModelIndex &) const
{
    return QModelIndex();
}

int QZAQffNodeModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_itemTotal;
}

int QZAQffNodeModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columnTotal;
}

QVariant QZAQffNodeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    QVariant value = QAbstractItemModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole && orientation == Qt::Horizontal) {
        QZAQffXNode handle(m_listNode);
        if (QZAQffList *list = handle.list()) {
            const std::vector<std::string> &names = list->columnNames();
            // A section beyond the column names keeps the number.
            if (section >= 0 && static_cast<size_t>(section) < names.size())
                value = QString::fromStdString(names[static_cast<size_t>(section)]);
        }
    }
    return value;
}

QVariant QZAQffNodeModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::TextAlignmentRole)
        return QVariant();
    QZAQffXNode cell;
    if (!cellNode(cell, index))
        return QVariant();
    QZAQffValue *value = cell.value();
    if (!value)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return value->text();
    case Qt::TextAlignmentRole:
        return value->valueType() == 1 ? int(Qt::AlignLeft | Qt::AlignTop)
                                       : int(Qt::AlignRight | Qt::AlignVCenter);
    default:
        return QVariant();
    }
}

Qt::ItemFlags QZAQffNodeModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractItemModel::flags(index);
    QZAQffXNode cell;
    if (cellNode(cell, index) && !cell.isReadOnly())
        flags |= Qt::ItemIsEnabled | Qt::ItemIsEditable;
    return flags;
}

bool QZAQffNodeModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole)
        return false;
    QZAQffXNode cell;
    if (!cellNode(cell, index) || !cell.isValue())
        return false;
    return cell.changeText(value.toString());
}
