/*
 * Presents a flat list of width rules as an editable table. setStems replaces the whole list,
 * setData changes one field, and the validator converts between numbers and text in both
 * directions. Cell access goes through accepts first; fieldOfColumn then picks the struct member,
 * so reading and editing address the same field.
 */
#include "gui/nodetree/qzaqmultistemadjustmodel.h"

#include "gui/nodetree/qzaqvalidator.h"

QZAQMultiStemAdjustModel::QZAQMultiStemAdjustModel(QObject *parent)
    : QAbstractItemModel(parent), m_validator(new QZAQValidator(nullptr, 13, 1, 0))
{
}

QZAQMultiStemAdjustModel::~QZAQMultiStemAdjustModel()
{
    // The validator is held by a plain pointer and made in the constructor, so the model frees it
    // here.
    delete m_validator;
}

bool QZAQMultiStemAdjustModel::hasStems(const MultiStemEntry *entries, int count) const
{
    // The sign is tested before the cast, which would turn -1 into a huge size. With a count of 0
    // the entries are never read, so they may then be null.
    if (count < 0 || static_cast<size_t>(count) != m_stems.size())
        return false;
    for (int i = 0; i < count; ++i) {
        const MultiStemEntry &a = entries[i];
        const MultiStemEntry &b = m_stems[static_cast<size_t>(i)];
        if (a.is_width != b.is_width || a.tolerance != b.tolerance
            || a.target_width != b.target_width)
            return false;
    }
    return true;
}

void QZAQMultiStemAdjustModel::setStems(const MultiStemEntry *entries, int count)
{
    // Null rules with a positive count become a count of 0, so hasStems does not read through the
    // null pointer. A negative count stays negative and never matches, so it resets even an empty
    // model.
    if (!entries)
        count = count < 0 ? count : 0;
    // A reset makes attached views drop their selection and current cell, so equal rules must not
    // cause one.
    if (hasStems(entries, count))
        return;
    beginResetModel();
    m_stems.clear();
    if (count > 0)
        m_stems.assign(entries, entries + count);
    endResetModel();
}

QModelIndex QZAQMultiStemAdjustModel::index(int row, int column, const QModelIndex &parent) const
{
    if (parent.isValid())
        return QModelIndex();
    return createIndex(row, column);
}

QModelIndex QZAQMultiStemAdjustModel::parent(const QModelIndex &) const
{
    return QModelIndex();
}

int QZAQMultiStemAdjustModel::rowCount(const QModelIndex &parent) const
{
    // Cells have no children; reporting rows below a valid parent would turn the table into an
    // endless tree.
    return parent.isValid() ? 0 : static_cast<int>(m_stems.size());
}

int QZAQMultiStemAdjustModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 3;
}

bool QZAQMultiStemAdjustModel::accepts(const QModelIndex &index) const
{
    // index() does not check ranges, so the bounds are tested here before m_stems is subscripted.
    // This also rejects an index kept from before the list shrank.
    return index.isValid() && index.model() == this && index.row() < rowCount()
        && index.column() < columnCount();
}

// The field of a rule that a column shows.
static int32_t MultiStemEntry::*fieldOfColumn(int column)
{
    // Gives a pointer to a member, which the callers apply to a row with .*; the default serves
    // column 2, as accepts lets only 0 to 2 through.
    switch (column) {
    case 0:
        return &MultiStemEntry::is_width;
    case 1:
        return &MultiStemEntry::tolerance;
    default:
        return &MultiStemEntry::target_width;
    }
}

QVariant QZAQMultiStemAdjustModel::data(const QModelIndex &index, int role) const
{
    if (!accepts(index))
        return QVariant();
    // Both roles give the same text, so an editor opens with what the cell shows.
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return m_validator->intToString(
            m_stems[static_cast<size_t>(index.row())].*fieldOfColumn(index.column()));
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return QVariant();
}

bool QZAQMultiStemAdjustModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!accepts(index))
        return false;
    bool ok = false;
    const int number = m_validator->toInt(value.toString(), &ok);
    // Text that is no number and negative values are refused and leave the rule unchanged; 0 is
    // accepted.
    const bool result = ok && number >= 0;
    if (result && role == Qt::EditRole) {
        m_stems[static_cast<size_t>(index.row())].*fieldOfColumn(index.column()) = number;
        emit dataChanged(index, index);
    }
    return result;
}

QVariant QZAQMultiStemAdjustModel::headerData(int section, Qt::Orientation orientation,
                                              int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    // Row headings count from 1, while model rows count from 0.
    if (orientation == Qt::Vertical)
        return section + 1;
    switch (section) {
    case 0:
        return tr("Width");
    case 1:
        return tr("+/- Tol.");
    case 2:
        return tr("Target width");
    default:
        return QVariant();
    }
}

Qt::ItemFlags QZAQMultiStemAdjustModel::flags(const QModelIndex &index) const
{
    if (!accepts(index))
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
}
