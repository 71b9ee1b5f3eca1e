#pragma once
// The table of the font files open in the application with the code table
// (".cha" layout file) attached to each: column 0 the font file's path,
// column 1 the code table's file name, green when it is the default layout
// file of the file settings and hatched when the font has none. The model
// follows the application's list of open files and each file's attachment
// changes; it changes nothing itself.

#include <QAbstractItemModel>
#include <QList>
#include <QPointer>

class QZAQffNode;

class QZAQChaAttachModel : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit QZAQChaAttachModel(QObject *parent = nullptr);
    ~QZAQChaAttachModel() override;

    // The font-file node of the index's row; null for an index that is not
    // a valid one of this model inside the table.
    QZAQffNode *fileNode(const QModelIndex &index) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

public slots:
    // Takes the application's list of open font files anew (a model reset).
    void updateModel();
    // A file attached or dropped a code table ("CHA"): its column 1 changes.
    void updateAttachment(const char *kind);

private:
    bool accepts(const QModelIndex &index) const;

    // The files, one per row. A file deleted before the application reports
    // the change leaves a null entry with empty cells.
    QList<QPointer<QZAQffNode>> m_files;
};
