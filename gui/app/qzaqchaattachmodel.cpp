/*
 * Shows the application's open font files as a flat two-column table. updateModel() takes a fresh
 * list and connects to each node in it, and updateAttachment() finds the row of the node that
 * signalled and announces just that cell. Views read back through data(), which, like fileNode(),
 * relies on accepts() for the bounds check before touching m_files.
 */
#include "gui/app/qzaqchaattachmodel.h"

#include <QBrush>
#include <QCoreApplication>
#include <QFile>
#include <QPalette>

#include "gui/app/qzaqffapplication.h"
#include "gui/fontfiles/qzaqfilesettings.h"
#include "gui/fontfiles/qzaqfffile.h"
#include "gui/fontfiles/qzaqfffont.h"
#include "gui/nodetree/qzaqutil.h"

QZAQChaAttachModel::QZAQChaAttachModel(QObject *parent) : QAbstractItemModel(parent)
{
    updateModel();
    if (auto *app = qobject_cast<QZAQffApplication *>(QCoreApplication::instance()))
        QZAQ::connect(app, SIGNAL(fileNodesChanged()), this, SLOT(updateModel()), true);
}

QZAQChaAttachModel::~QZAQChaAttachModel() = default;

void QZAQChaAttachModel::updateModel()
{
    QList<QPointer<QZAQffNode>> files;
    beginResetModel();
    if (auto *app = qobject_cast<QZAQffApplication *>(QCoreApplication::instance())) {
        for (QZAQffNode *node : app->fileNodes()) {
            files.append(node);
            QZAQ::connect(node, SIGNAL(attachmentChanged(const char *)), this,
                          SLOT(updateAttachment(const char *)), true);
        }
    }
    // The position in this list is the row number, so it is swapped inside the reset, while views
    // hold no usable indexes.
    m_files = files;
    endResetModel();
}

void QZAQChaAttachModel::updateAttachment(const char *kind)
{
    // The kind is compared as text, since equal literals need not share an address; other kinds
    // leave the table unchanged.
    if (!kind || qstrcmp(kind, "CHA") != 0)
        return;
    // sender() is set only while a signal runs the slot, so a direct call has no effect.
    auto *file = qobject_cast<QZAQffFile *>(sender());
    if (!file)
        return;
    for (int row = 0; row < m_files.size(); ++row) {
        if (m_files.at(row) == file) {
            const QModelIndex i = index(row, 1);
            emit dataChanged(i, i);
            return;
        }
    }
}

QZAQffNode *QZAQChaAttachModel::fileNode(const QModelIndex &index) const
{
    return accepts(index) ? m_files.at(index.row()).data() : nullptr;
}

QModelIndex QZAQChaAttachModel::index(int row, int column, const QModelIndex &parent) const
{
    if (parent.isValid())
        return QModelIndex();
    // The range is not checked here; an index past the end is turned away later by accepts().
    return createIndex(row, column);
}

QModelIndex QZAQChaAttachModel::parent(const QModelIndex &) const
{
    return QModelIndex();
}

int QZAQChaAttachModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and cells have no children, which keeps the table flat.
    return parent.isValid() ? 0 : m_files.size();
}

int QZAQChaAttachModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 2;
}

bool QZAQChaAttachModel::accepts(const QModelIndex &index) const
{
    return index.isValid() && index.model() == this && index.row() < rowCount()
        && index.column() < columnCount();
}

QVariant QZAQChaAttachModel::data(const QModelIndex &index, int role) const
{
    if (!accepts(index))
        return QVariant();
    QZAQffNode *node = m_files.at(index.row()).data();
    const QZAQffFont *font = node ? QZAQffFont::fontOf(node) : nullptr;
    if (!font)
        return QVariant();
    const char *table = font->codeTableName();
    if (role == Qt::DisplayRole) {
        if (index.column() == 0)
            return static_cast<QZAQffFile *>(node)->filePath();
        return table ? QFile::decodeName(table) : QString();
    }
    if (role == Qt::BackgroundRole && index.column() == 1) {
        // The missing table is tested first, so such a font is hatched whatever the default file
        // name is.
        if (!font->codeTable())
            return QBrush(Qt::BDiagPattern);
        if (QFile::decodeName(table) == QZAQFileSettingsObject::instance().prefs().chaFile())
            return QBrush(Qt::green, Qt::SolidPattern);
        return QPalette().brush(QPalette::Base);
    }
    return QVariant();
}

QVariant QZAQChaAttachModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    if (section == 0)
        return tr("Font File");
    if (section == 1)
        return tr("CHA File");
    return QVariant();
}
