#include "gui/nodetree/qzaqvarinstancemodel.h"

#include <QBrush>

#include "gui/nodetree/qzaqvalidator.h"
#include "gui/nodetree/zaqvariations.h"

void splitAxisColumn(int column, int &kind, int &axis)
{
    if (column < 3) {
        kind = column;
        axis = -1;
    } else {
        axis = (column - 3) / 3;
        kind = (column - 3) % 3 + 3;
    }
}

// An accepted cell: its instance, its kind and, for the axis columns, the
// instance's coordinate on the axis.
struct QZAQVarInstanceModel::Cell {
    zaqVarInstance *instance = nullptr;
    zaqVarCoord *coord = nullptr;
    int kind = -1;
    bool intermediate = false;
};

QZAQVarInstanceModel::QZAQVarInstanceModel(zaqVariations *design, QObject *parent)
    : QAbstractItemModel(parent), m_design(design)
{
}

QZAQVarInstanceModel::~QZAQVarInstanceModel() = default;

void QZAQVarInstanceModel::beginReset()
{
    beginResetModel();
}

void QZAQVarInstanceModel::endReset()
{
    endResetModel();
}

void QZAQVarInstanceModel::axisNameChanged(int axis)
{
    emit headerDataChanged(Qt::Horizontal, 3 * axis + 3, 3 * axis + 5);
}

QModelIndex QZAQVarInstanceModel::index(int row, int column, const QModelIndex &parent) const
{
    if (parent.isValid())
        return QModelIndex();
    return createIndex(row, column);
}

QModelIndex QZAQVarInstanceModel::parent(const QModelIndex &) const
{
    return QModelIndex();
}

int QZAQVarInstanceModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_design)
        return 0;
    return static_cast<int>(m_design->instances.size());
}

int QZAQVarInstanceModel::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_design)
        return 0;
    return 3 + 3 * static_cast<int>(m_design->axes.size());
}

// Accepts a valid index of this model inside the table whose instance has
// a coordinate for the column's axis.
bool QZAQVarInstanceModel::cellAt(const QModelIndex &index, Cell *cell) const
{
    if (!index.isValid() || index.model() != this || index.row() >= rowCount()
        || index.column() >= columnCount())
        return false;
    const size_t row = static_cast<size_t>(index.row());
    int axis = -1;
    splitAxisColumn(index.column(), cell->kind, axis);
    cell->instance = &m_design->instances[row];
    cell->intermediate = m_design->hasLimits(index.row());
    if (axis >= 0) {
        if (static_cast<size_t>(axis) >= cell->instance->coords.size())
            return false;
        cell->coord = &cell->instance->coords[static_cast<size_t>(axis)];
    }
    return true;
}

QVariant QZAQVarInstanceModel::data(const QModelIndex &index, int role) const
{
    Cell cell;
    if (!cellAt(index, &cell))
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        switch (cell.kind) {
        case 0:
            return cell.instance->fontFile;
        case 1:
            return cell.instance->name;
        case 3:
            return zaqVarValueText(cell.coord->value);
        case 4:
            return cell.intermediate ? QVariant(zaqVarValueText(cell.coord->minimum)) : QVariant();
        case 5:
            return cell.intermediate ? QVariant(zaqVarValueText(cell.coord->maximum)) : QVariant();
        default:
            return QVariant();
        }
    case Qt::TextAlignmentRole:
        if (cell.kind <= 1)
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        if (cell.kind == 2)
            return int(Qt::AlignHCenter | Qt::AlignVCenter);
        return int(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        if ((cell.kind == 4 || cell.kind == 5) && !cell.intermediate)
            return QBrush(Qt::BDiagPattern);
        return QVariant();
    case Qt::CheckStateRole:
        if (cell.kind == 2)
            return int(cell.intermediate ? Qt::Checked : Qt::Unchecked);
        return QVariant();
    default:
        return QVariant();
    }
}

bool QZAQVarInstanceModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    Cell cell;
    if (!cellAt(index, &cell))
        return false;
    if (role == Qt::EditRole) {
        const QString text = value.toString();
        switch (cell.kind) {
        case 0:
            cell.instance->fontFile = text;
            break;
        case 1:
            cell.instance->name = text;
            break;
        case 3:
        case 4:
        case 5: {
            float *field = cell.kind == 3 ? &cell.coord->value
                : cell.kind == 4         ? &cell.coord->minimum
                                         : &cell.coord->maximum;
            // A text that is no number changes nothing and is no edit.
            if (!parseFixedValue(*field, text))
                return false;
            break;
        }
        default:
            break;
        }
        emit dataChanged(index, index);
        return true;
    }
    if (role == Qt::CheckStateRole && cell.kind == 2) {
        cell.instance->flags = value == QVariant(int(Qt::Checked)) ? 3 : 0;
        emit dataChanged(index, this->index(index.row(), columnCount() - 1));
        emit intermediateChanged();
        return true;
    }
    return false;
}

QVariant QZAQVarInstanceModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Vertical)
        return section + 1;
    if (section < 0 || section >= columnCount())
        return QVariant();
    int kind = 0;
    int axis = -1;
    splitAxisColumn(section, kind, axis);
    switch (kind) {
    case 0:
        return tr("File");
    case 1:
        return tr("Name");
    case 2:
        return tr("Intermediate");
    case 3:
        return m_design->axes[static_cast<size_t>(axis)].name;
    case 4:
        return tr("min");
    default:
        return tr("max");
    }
}

Qt::ItemFlags QZAQVarInstanceModel::flags(const QModelIndex &index) const
{
    Cell cell;
    if (!cellAt(index, &cell))
        return Qt::NoItemFlags;
    const Qt::ItemFlags base = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    switch (cell.kind) {
    case 0:
        return base;
    case 1:
    case 3:
        return base | Qt::ItemIsEditable;
    case 2:
        return base | Qt::ItemIsUserCheckable;
    default:
        return cell.intermediate ? base | Qt::ItemIsEditable : Qt::NoItemFlags;
    }
}
