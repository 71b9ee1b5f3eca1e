#pragma once
// The table model of one group of width rules of the multi-stem adjustment:
// each row says that stems of one width, within a tolerance, get a target
// width. Three columns (width, tolerance, target width); the cells are
// written and read by a signed 32-bit value validator in decimal, and an
// edit takes non-negative integers only.

#include <QAbstractItemModel>
#include <cstdint>
#include <vector>

class QZAQValidator;

// One width rule of a multi-stem group.
struct MultiStemEntry {
    int32_t is_width;
    int32_t tolerance;
    int32_t target_width;
};

class QZAQMultiStemAdjustModel : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit QZAQMultiStemAdjustModel(QObject *parent = nullptr);
    ~QZAQMultiStemAdjustModel() override;

    // Replaces the rules inside a model reset, unless the model already
    // holds exactly these (then nothing happens). A negative count or null
    // rules give none.
    void setStems(const MultiStemEntry *entries, int count);
    // True when the model holds exactly count rules equal field by field to
    // the given ones; false for a negative count.
    bool hasStems(const MultiStemEntry *entries, int count) const;
    const std::vector<MultiStemEntry> &stems() const { return m_stems; }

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
    bool accepts(const QModelIndex &index) const;

    std::vector<MultiStemEntry> m_stems;
    QZAQValidator *m_validator;
};
