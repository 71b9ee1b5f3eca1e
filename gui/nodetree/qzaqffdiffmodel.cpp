#include "gui/nodetree/qzaqffdiffmodel.h"

#include <QBrush>
#include <QColor>
#include <QGuiApplication>
#include <QPalette>
#include <algorithm>

#include "gui/nodetree/qzaqfffileinterface.h"
#include "gui/nodetree/qzaqfflist.h"
#include "gui/nodetree/qzaqffselection.h"
#include "gui/nodetree/qzaqffvalue.h"
#include "gui/nodetree/qzaqutil.h"
#include "gui/nodetree/qzaqvaluekey.h"

namespace {

const QColor kEqual(160, 255, 160);
const QColor kSameSize(255, 255, 160);
const QColor kDifferent(255, 160, 160);

}  // namespace

QZAQffDiffModel::QZAQffDiffModel(QObject *parent) : QAbstractItemModel(parent) {}

QZAQffDiffModel::~QZAQffDiffModel() = default;

// ---- Compared nodes ---------------------------------------------------------------

void QZAQffDiffModel::setFileNodes(const std::vector<QZAQffXNode> &nodes)
{
    std::vector<QZAQffXNode> copied;
    copied.reserve(nodes.size());
    for (const QZAQffXNode &handle : nodes)
        if (handle.owner())
            copied.push_back(handle);
    if (copied.size() == m_fileNodes.size() &&
        std::equal(copied.begin(), copied.end(), m_fileNodes.begin()))
        return;
    beginResetModel();
    // The vectors swap their buffers: the handles keep their addresses, and
    // the old ones go with their connections.
    m_fileNodes.swap(copied);
    m_rows.build(m_fileNodes);
    connectFileNodes(true);
    updateFieldNames();
    fileNodesUpdated();
    endResetModel();
}

void QZAQffDiffModel::fileNode(QZAQffXNode &out, int i) const
{
    if (i >= 0 && static_cast<size_t>(i) < m_fileNodes.size())
        out.setNode(m_fileNodes[static_cast<size_t>(i)].owner(),
                    m_fileNodes[static_cast<size_t>(i)].pathString());
    else
        out.setNodePath(nullptr, nullptr);
}

void QZAQffDiffModel::firstFileNode(QZAQffXNode &out) const
{
    for (const QZAQffXNode &handle : m_fileNodes) {
        if (handle.owner()) {
            out.setNode(handle.owner(), handle.pathString());
            return;
        }
    }
    out.setNodePath(nullptr, nullptr);
}

void QZAQffDiffModel::connectFileNodes(bool connect)
{
    for (const QZAQffXNode &handle : m_fileNodes) {
        QZAQ::connect(&handle, SIGNAL(formatChanged()), this, SLOT(updateOnChangedNode()), connect);
        if (handle.owner())
            QZAQ::connect(handle.owner(), SIGNAL(destroyed()), this,
                          SLOT(removeDestroyedFileNodes()), connect);
    }
}

void QZAQffDiffModel::updateFieldNames()
{
    m_fieldNames.clear();
    m_maxItemCount = -1;
    for (const QZAQffXNode &compared : m_fileNodes) {
        QZAQffXNode handle(compared);
        for (const QZAQffPath &name : handle.childNames())
            if (std::find(m_fieldNames.begin(), m_fieldNames.end(), name) == m_fieldNames.end())
                m_fieldNames.push_back(name);
        if (handle.isList())
            m_maxItemCount = std::max(m_maxItemCount, static_cast<int>(handle.itemCount()));
    }
}

// ---- Edit batches -------------------------------------------------------------------

void QZAQffDiffModel::beginEditBatch()
{
    m_modifiedFiles.clear();
    m_editBatch = true;
}

void QZAQffDiffModel::endEditBatch()
{
    // The commits report the changes, which may reset the model: the files
    // to commit are taken first.
    std::vector<int> files;
    for (const auto &entry : m_modifiedFiles)
        if (entry.second)
            files.push_back(entry.first);
    m_modifiedFiles.clear();
    m_editBatch = false;
    for (int f : files) {
        QZAQffXNode handle;
        fileNode(handle, f);
        const QZAQffSelection selection(handle.pathCStr());
        handle.commitSelection(selection, 5, true);
    }
}

// ---- Rows and cells -------------------------------------------------------------------

int QZAQffDiffModel::shownItemCount() const
{
    if (!m_rows.isEmpty())
        return m_rows.rowCount();
    return m_maxItemCount == -1 ? 1 : m_maxItemCount;
}

bool QZAQffDiffModel::splitRow(int row, int *item, int *field) const
{
    const int k = static_cast<int>(m_fieldNames.size());
    if (k == 0 || row < 0 || row >= rowCount())
        return false;
    if (item)
        *item = row / k;
    if (field)
        *field = row % k;
    return true;
}

int QZAQffDiffModel::itemIndex(int file, int item) const
{
    return m_rows.isEmpty() ? item : m_rows.itemAt(item, file);
}

bool QZAQffDiffModel::isKeyField(int field) const
{
    return !m_rows.isEmpty() && field >= 0 &&
           static_cast<size_t>(field) < m_fieldNames.size() &&
           m_rows.isKeyName(m_fieldNames[static_cast<size_t>(field)].c_str());
}

void QZAQffDiffModel::cellNode(QZAQffXNode &out, int file, int item, int field) const
{
    const int f = static_cast<int>(m_fileNodes.size());
    if (file < 0 || file >= f)
        file = f > 0 ? 0 : -1;
    if (field >= static_cast<int>(m_fieldNames.size()))
        field = -1;
    if (file < 0 || field < 0) {
        out.setNodePath(nullptr, nullptr);
        return;
    }
    const int e = itemIndex(file, item);
    const QZAQffXNode &compared = m_fileNodes[static_cast<size_t>(file)];
    out.setNode(compared.owner(), compared.pathString());
    const char *name = m_fieldNames[static_cast<size_t>(field)].c_str();
    if (QZAQffList *list = out.list()) {
        // An item that this file lacks: one past the last item, which
        // resolves to no node.
        out.descendItem(e >= 0 ? e : static_cast<int>(list->itemCount()), name);
    } else {
        out.descend(name);
    }
}

int QZAQffDiffModel::compareNodes(const QZAQffXNode &referenceHandle, const QZAQffXNode &otherHandle)
{
    QZAQffXNode reference(referenceHandle), other(otherHandle);
    if (!reference.node() || !other.node())
        return 3;
    if (QZAQffValue *r = reference.value()) {
        QZAQffValue *o = other.value();
        return o && QZAQValueKey(r) == QZAQValueKey(o) ? 0 : 2;
    }
    if (QZAQffList *r = reference.list()) {
        QZAQffList *o = other.list();
        if (!o || r->itemCount() != o->itemCount())
            return 2;
        return r->itemCount() == 0 ? 0 : 1;
    }
    if (other.value() || other.list())
        return 2;
    const int a = reference.childCount(), b = other.childCount();
    if (a != b)
        return 2;
    return a == 0 ? 0 : 1;
}

// ---- Table ----------------------------------------------------------------------------

QModelIndex QZAQffDiffModel::index(int row, int column, const QModelIndex &parent) const
{
    if (parent.isValid())
        return QModelIndex();
    return createIndex(row, column);
}

QModelIndex QZAQffDiffModel::parent(const QModelIndex &) const
{
    return QModelIndex();
}

int QZAQffDiffModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return shownItemCount() * static_cast<int>(m_fieldNames.size());
}

int QZAQffDiffModel::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return static_cast<int>(m_fileNodes.size()) + 1;
}

void QZAQffDiffModel::nodeAt(QZAQffXNode &out, const QModelIndex &index) const
{
    const int c0 = firstFileColumn();
    int item = 0, field = 0;
    if (!index.isValid() || index.model() != this || index.column() < c0 ||
        index.column() - c0 >= static_cast<int>(m_fileNodes.size()) ||
        !splitRow(index.row(), &item, &field)) {
        out.setNodePath(nullptr, nullptr);
        return;
    }
    cellNode(out, index.column() - c0, item, field);
}

QVariant QZAQffDiffModel::data(const QModelIndex &index, int role) const
{
    // Views ask for many roles: the others cost no node lookup.
    if (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::TextAlignmentRole &&
        role != Qt::BackgroundRole)
        return QVariant();
    int item = 0, field = 0;
    if (!index.isValid() || index.model() != this || index.column() < 0 ||
        index.column() >= columnCount() || !splitRow(index.row(), &item, &field))
        return QVariant();
    const int c0 = firstFileColumn();
    const int file = index.column() - c0;
    const bool fileColumn = file >= 0 && file < static_cast<int>(m_fileNodes.size());
    QZAQffXNode cell;
    cellNode(cell, file, item, field);

    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        if (!fileColumn)
            return pathDescription(QString::fromUtf8(cell.pathString()));
        if (QZAQffValue *value = cell.value())
            return value->text();
        if (QZAQffList *list = cell.list())
            return tr("%1 list entries").arg(list->itemCount());
        if (cell.node())
            return tr("%1 child nodes").arg(cell.childCount());
        return QVariant();
    case Qt::TextAlignmentRole:
        if (!fileColumn || !cell.node())
            return QVariant();
        if (QZAQffValue *value = cell.value())
            return value->valueType() == 1 ? int(Qt::AlignLeft | Qt::AlignTop)
                                           : int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignHCenter | Qt::AlignVCenter);
    case Qt::BackgroundRole: {
        const QPalette palette = QGuiApplication::palette();
        const QBrush parity = (item & 1) ? palette.alternateBase() : palette.base();
        if (!fileColumn)
            return parity;
        if (!cell.node())
            return QBrush(Qt::black, Qt::BDiagPattern);
        if (isKeyField(field))
            return parity;
        if (file == 0)
            return QBrush(kEqual);
        QZAQffXNode reference;
        cellNode(reference, 0, item, field);
        switch (compareNodes(reference, cell)) {
        case 0:
            return QBrush(kEqual);
        case 1:
            return QBrush(kSameSize);
        case 2:
            return QBrush(kDifferent);
        default:
            return palette.window();
        }
    }
    default:
        return QVariant();
    }
}

QVariant QZAQffDiffModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    const int files = static_cast<int>(m_fileNodes.size());
    if (orientation == Qt::Horizontal) {
        if (section == files)
            return tr("Description");
        if (section < 0 || section > files)
            return QVariant();
        QZAQffXNode handle(m_fileNodes[static_cast<size_t>(section)]);
        QString title = handle.fileName();
        if (QZAQffFileInterface *file = QZAQffFileInterface::of(handle.owner())) {
            const int font = file->fontIndexOf(handle);
            if (font != -1)
                title += QStringLiteral("#%1").arg(font);
        }
        return title;
    }
    int item = 0, field = 0;
    if (!splitRow(section, &item, &field))
        return QVariant();
    const QString name = QString::fromStdString(m_fieldNames[static_cast<size_t>(field)].str());
    if (m_maxItemCount == -1)
        return name;
    if (m_rows.isEmpty())
        return QStringLiteral("#%1/%2").arg(QString::number(item), name);
    return QStringLiteral("%1: %2").arg(QString::number(item), name);
}

Qt::ItemFlags QZAQffDiffModel::flags(const QModelIndex &index) const
{
    int item = 0, field = 0;
    if (!index.isValid() || index.model() != this || index.column() < 0 ||
        index.column() >= columnCount() || !splitRow(index.row(), &item, &field))
        return Qt::NoItemFlags;
    const int file = index.column() - firstFileColumn();
    if (file < 0 || file >= static_cast<int>(m_fileNodes.size()))
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    QZAQffXNode cell;
    cellNode(cell, file, item, field);
    if (!cell.node())
        return Qt::NoItemFlags;
    if (!cell.value())
        return Qt::ItemIsEnabled;
    if (!cell.isReadOnly() && !isKeyField(field))
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
    return Qt::NoItemFlags;
}

bool QZAQffDiffModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!value.isValid() || role != Qt::EditRole)
        return false;
    QZAQffXNode cell;
    nodeAt(cell, index);
    if (!cell.value() || cell.isReadOnly())
        return false;
    const QString text = value.toString();
    if (!m_editBatch)
        return cell.changeText(text);
    if (text == cell.valueText())
        return true;
    QZAQffXNode parentHandle(cell.parentNode());
    const QByteArray name = cell.baseName();
    if (parentHandle.isList()) {
        const int item = pathIndex(cell.pathCStr(), 1);
        if (item != -1)
            parentHandle.setItemText(static_cast<unsigned>(item), name.constData(), text, false);
    } else {
        parentHandle.setTextAt(name.constData(), text, false);
    }
    m_modifiedFiles[index.column() - firstFileColumn()] = true;
    return true;
}

QModelIndex QZAQffDiffModel::indexOf(const QZAQffXNode &node) const
{
    QZAQffXNode shown(node);
    QZAQffXNode parentHandle(shown.node() ? shown.parentNode() : nullptr);
    const auto at = std::find(m_fileNodes.begin(), m_fileNodes.end(), parentHandle);
    if (parentHandle.isNull() || at == m_fileNodes.end())
        return QModelIndex();
    const int f = static_cast<int>(at - m_fileNodes.begin());
    const char *name = fileName(shown.pathCStr());
    const auto named = std::find(m_fieldNames.begin(), m_fieldNames.end(), QZAQffPath(name));
    if (named == m_fieldNames.end())
        return QModelIndex();
    const int k = static_cast<int>(named - m_fieldNames.begin());
    int row = k;
    if (parentHandle.isList()) {
        int item = pathIndex(shown.pathCStr(), 1);
        if (item >= 0 && !m_rows.isEmpty())
            item = m_rows.rowOf(item, f);
        if (item < 0)
            return QModelIndex();
        row = k + static_cast<int>(m_fieldNames.size()) * item;
    }
    // A cell beyond the table as it was last set up is none of its cells.
    if (row < 0 || row >= rowCount() || f >= columnCount())
        return QModelIndex();
    return index(row, f);
}

int QZAQffDiffModel::firstFileColumn() const
{
    return 0;
}

void QZAQffDiffModel::fileNodesUpdated() {}

// ---- Change reports ---------------------------------------------------------------------

void QZAQffDiffModel::updateOnChangedNode()
{
    auto *handle = qobject_cast<QZAQffXNode *>(sender());
    if (!handle)
        return;
    const QZAQffSelection *change = handle->changeSelection();
    if (!change || !change->hasNodepath() || handle->pathString().isEmpty() ||
        !pathsNested(change->nodepath(), handle->pathCStr()))
        return;
    const QZAQffXNode changed = handle->child(change->nodepath());
    const QModelIndex cell = indexOf(changed);
    if (cell.isValid()) {
        emit dataChanged(cell, cell);
        return;
    }
    beginResetModel();
    m_rows.build(m_fileNodes);
    updateFieldNames();
    endResetModel();
}

void QZAQffDiffModel::removeDestroyedFileNodes()
{
    QObject *owner = sender();
    for (QZAQffXNode &handle : m_fileNodes)
        if (handle.owner() == owner)
            handle.setNodePath(nullptr, nullptr);
    setFileNodes(m_fileNodes);
}
