// The multi-stem rule model: rules in and out, resets only for a different
// group, cells written and read by the 32-bit validator, and Qt's model
// tester throughout.

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <vector>

#include "gui/nodetree/qzaqmultistemadjustmodel.h"

TEST(MultiStemModel, RulesHeadersAndCells)
{
    QZAQMultiStemAdjustModel model;
    // Attached before the first change, so it watches every reset and edit below and aborts on the
    // first broken model rule.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "Width");
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "+/- Tol.");
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), "Target width");
    EXPECT_FALSE(model.headerData(3, Qt::Horizontal).isValid());
    // Row headers count from 1 and do not depend on the rows present: section 4 reads 5 while the
    // model is still empty.
    EXPECT_EQ(model.headerData(4, Qt::Vertical), QVariant(5));
    EXPECT_FALSE(model.headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());

    // setStems takes the -7 as it is. Only edits through setData refuse negative numbers.
    // 2147483647 is the largest 32-bit value.
    const std::vector<MultiStemEntry> rules = {{120, 5, 130}, {-7, 0, 2147483647}};
    model.setStems(rules.data(), 2);
    EXPECT_EQ(resets.count(), 1);
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_TRUE(model.hasStems(rules.data(), 2));
    const char *texts[2][3] = {{"120", "5", "130"}, {"-7", "0", "2147483647"}};
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 3; ++c) {
            const QModelIndex i = model.index(r, c);
            EXPECT_EQ(model.data(i).toString(), texts[r][c]);
            EXPECT_EQ(model.data(i, Qt::EditRole).toString(), texts[r][c]);
            EXPECT_EQ(model.data(i, Qt::TextAlignmentRole).toInt(),
                      int(Qt::AlignRight | Qt::AlignVCenter));
            EXPECT_EQ(model.flags(i), Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable);
        }
    }
    EXPECT_FALSE(model.data(model.index(0, 0), Qt::ToolTipRole).isValid());
    // Row 2 and column 3 are each one past the end, so these indexes are as invalid as the default
    // one.
    for (const QModelIndex &i : {model.index(2, 0), model.index(0, 3), QModelIndex()}) {
        EXPECT_FALSE(model.data(i).isValid());
        EXPECT_EQ(model.flags(i), Qt::NoItemFlags);
        EXPECT_FALSE(model.setData(i, "1"));
    }

    // The same group again changes nothing; any other group resets.
    std::vector<MultiStemEntry> same = rules;
    model.setStems(same.data(), 2);
    EXPECT_EQ(resets.count(), 1);
    same[1].target_width = 3;
    EXPECT_FALSE(model.hasStems(same.data(), 2));
    model.setStems(same.data(), 2);
    EXPECT_EQ(resets.count(), 2);
    // The first rule alone is a different group from the two held, although it matches the start
    // of them.
    model.setStems(same.data(), 1);
    EXPECT_EQ(resets.count(), 3);
    EXPECT_EQ(model.rowCount(), 1);
    // A negative count empties the model. hasStems never matches such a count, so passing it again
    // resets again, even when the model is already empty.
    model.setStems(same.data(), -1);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(resets.count(), 4);
    EXPECT_FALSE(model.hasStems(same.data(), -1));
    model.setStems(nullptr, -1);  // a negative count always resets
    EXPECT_EQ(resets.count(), 5);
    // Zero rules equal the empty group already held, so no reset follows.
    model.setStems(nullptr, 0);
    EXPECT_EQ(resets.count(), 5);
    // A null pointer gives no rows, whatever count comes with it.
    model.setStems(nullptr, 3);
    EXPECT_EQ(model.rowCount(), 0);
}

TEST(MultiStemModel, EditsTakeNonNegativeIntegers)
{
    QZAQMultiStemAdjustModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    const MultiStemEntry rule = {100, 4, 110};
    model.setStems(&rule, 1);
    // Connected after setStems, so it counts edits only.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    EXPECT_TRUE(model.setData(model.index(0, 0), "120", Qt::EditRole));
    // The text is read with its base prefix: "0x10" is stored as 16.
    EXPECT_TRUE(model.setData(model.index(0, 1), "0x10", Qt::EditRole));
    EXPECT_TRUE(model.setData(model.index(0, 2), 0, Qt::EditRole));
    ASSERT_EQ(changed.count(), 3);
    // Both corners of the signal are the edited cell, so a view repaints nothing else.
    EXPECT_EQ(changed[1][0].toModelIndex(), model.index(0, 1));
    EXPECT_EQ(changed[1][1].toModelIndex(), model.index(0, 1));
    EXPECT_EQ(model.stems()[0].is_width, 120);
    EXPECT_EQ(model.stems()[0].tolerance, 16);
    EXPECT_EQ(model.stems()[0].target_width, 0);

    // The last text is one above the largest 32-bit integer and is refused instead of wrapping
    // around.
    for (const char *refused : {"-1", "xyz", "", "2147483648"})
        EXPECT_FALSE(model.setData(model.index(0, 0), refused, Qt::EditRole)) << refused;
    // Another role reports whether the text reads but stores nothing.
    EXPECT_TRUE(model.setData(model.index(0, 0), "7", Qt::DisplayRole));
    EXPECT_FALSE(model.setData(model.index(0, 0), "-7", Qt::DisplayRole));
    EXPECT_EQ(model.stems()[0].is_width, 120);
    // Neither the refused texts nor the edits under the other role sent a signal.
    EXPECT_EQ(changed.count(), 3);
}
