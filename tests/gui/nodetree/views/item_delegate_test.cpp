// The program's item delegate: its line edits take the cell's alignment.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>
#include <QWidget>
#include <memory>

#include "gui/nodetree/qzaqmultistemadjustmodel.h"
#include "gui/nodetree/views/qzaqitemdelegate.h"

namespace {

std::unique_ptr<QWidget> editorFor(const QZAQItemDelegate &delegate, QWidget *parent,
                                   const QModelIndex &index)
{
    return std::unique_ptr<QWidget>(delegate.createEditor(parent, QStyleOptionViewItem(), index));
}

} // namespace

TEST(ItemDelegate, LineEditsTakeTheCellsAlignment)
{
    QWidget parent;
    QZAQItemDelegate delegate(&parent);
    EXPECT_EQ(delegate.parent(), &parent);
    QObject owner;
    QZAQItemDelegate owned(&owner);
    EXPECT_EQ(owned.parent(), &owner);

    QStandardItemModel model(1, 3);
    model.setData(model.index(0, 0), "right");
    model.setData(model.index(0, 0), int(Qt::AlignRight | Qt::AlignVCenter), Qt::TextAlignmentRole);
    model.setData(model.index(0, 1), "none");
    model.setData(model.index(0, 2), 42);

    auto edit = editorFor(delegate, &parent, model.index(0, 0));
    auto *line = qobject_cast<QLineEdit *>(edit.get());
    ASSERT_TRUE(line);
    EXPECT_EQ(line->alignment(), Qt::AlignRight | Qt::AlignVCenter);

    // Without an alignment from the model the line edit gets none at all.
    edit = editorFor(delegate, &parent, model.index(0, 1));
    line = qobject_cast<QLineEdit *>(edit.get());
    ASSERT_TRUE(line);
    EXPECT_EQ(int(line->alignment()), 0);

    // Editors of other kinds are left as they are.
    edit = editorFor(delegate, &parent, model.index(0, 2));
    EXPECT_TRUE(qobject_cast<QSpinBox *>(edit.get()));

    // The stem rules are edited right-aligned as they are shown.
    QZAQMultiStemAdjustModel stems;
    const MultiStemEntry rule = {100, 4, 110};
    stems.setStems(&rule, 1);
    edit = editorFor(delegate, &parent, stems.index(0, 1));
    line = qobject_cast<QLineEdit *>(edit.get());
    ASSERT_TRUE(line);
    EXPECT_EQ(line->alignment(), Qt::AlignRight | Qt::AlignVCenter);
}
