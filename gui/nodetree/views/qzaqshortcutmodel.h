#pragma once
// The item model of the shortcut settings page: one row for each shortcut id
// from 1 to 107 with the id, the name of its action and its key sequences in
// the portable and the native form. The portable column is editable; what
// the user types there is read as native text and becomes the id's key
// sequences. The model owns the table it shows and edits; storing it is the
// page's business.

#include <QAbstractItemModel>

#include "gui/glyph/qzaqshortcuttable.h"

class QZAQShortcutModel : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit QZAQShortcutModel(QObject *parent = nullptr);
    ~QZAQShortcutModel() override;

    // Takes a copy of the table inside a model reset.
    void setTable(const QZAQShortcutTable &table);
    const QZAQShortcutTable &table() const { return m_table; }

    // Stores the key sequences of the text (parts split at "; ", read as
    // native text) under the id; an id outside 0 to 107 is ignored. Emits
    // nothing.
    void setShortcutText(int id, const QString &text);
    int shortcutCount() const { return 107; }
    int idOfRow(int row) const { return row + 1; }
    // The name of the id's action, translated, without accelerator marks;
    // "Undefined Action (should never happen)" for 0 and 108, empty for any
    // other id outside 1 to 107.
    QString actionText(int id) const;
    // The id's key sequences as text, in the native or the portable form.
    QString shortcutText(int id, bool native) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    QZAQShortcutTable m_table;
};
