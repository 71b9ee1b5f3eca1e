// The variation instance model over a small design, checked by Qt's model
// tester through its resets and edits, and the variation value texts.

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QBrush>
#include <QSignalSpy>
#include <QStandardItemModel>

#include "gui/nodetree/qzaqvalidator.h"
#include "gui/nodetree/qzaqvarinstancemodel.h"
#include "gui/nodetree/zaqvariations.h"

namespace {

// Two axes; "Light" is a plain instance, "Bold" an intermediate one.
zaqVariations twoAxes()
{
    zaqVariations d;
    d.axes.emplace_back("wght", "Weight", 100, 400, 900);
    d.axes.emplace_back("wdth", "Width", 50, 100, 200);
    zaqVarInstance light("light.ib", "Light");
    // Coordinates stand in the order of the axes: the first belongs to Weight, the second to
    // Width.
    light.coords = {zaqVarCoord(300), zaqVarCoord(100)};
    zaqVarInstance bold("bold.ib", "Bold");
    // The value 2 alone makes an instance intermediate; ticking the box in the model stores 3
    // instead, as the editing test shows.
    bold.flags = 2;
    // -0.5 is below the Width axis's range of 50 to 200. The model shows it unchanged, so
    // coordinates are not clamped to their axis.
    bold.coords = {zaqVarCoord(700), zaqVarCoord(-0.5)};
    bold.coords[0].minimum = 600;
    bold.coords[0].maximum = 800;
    d.instances = {light, bold};
    return d;
}

const Qt::ItemFlags selectable = Qt::ItemIsSelectable | Qt::ItemIsEnabled;

} // namespace

TEST(VarInstanceModel, ColumnsAndHeaders)
{
    // The model keeps the pointer and reads the design on each call, so the design is declared
    // first and outlives it.
    zaqVariations design;
    design.instances.emplace_back("a.ib", "A");
    QZAQVarInstanceModel model(&design);
    // The tester follows the model's signals and stops the program at the first breach of the item
    // model rules.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Without axes just the three fixed columns exist; each axis adds three more, so two axes give
    // 3 + 2 * 3 = 9.
    EXPECT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "File");
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Name");
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), "Intermediate");
    EXPECT_FALSE(model.headerData(3, Qt::Horizontal).isValid());

    // The design may be replaced only between these two calls. The column count goes from 3 to 9,
    // and a view or the tester would otherwise work with counts that no longer hold.
    model.beginReset();
    design = twoAxes();
    model.endReset();
    EXPECT_EQ(model.columnCount(), 9);
    EXPECT_EQ(model.rowCount(), 2);
    const char *headers[] = {"File", "Name", "Intermediate", "Weight", "min",
                             "max",  "Width", "min",         "max"};
    for (int c = 0; c < 9; ++c)
        EXPECT_EQ(model.headerData(c, Qt::Horizontal).toString(), headers[c]) << c;
    // Row headers count from 1, while rows count from 0.
    EXPECT_EQ(model.headerData(0, Qt::Vertical), QVariant(1));
    EXPECT_EQ(model.headerData(1, Qt::Vertical), QVariant(2));
    EXPECT_FALSE(model.headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());
    EXPECT_FALSE(model.headerData(0, Qt::Vertical, Qt::EditRole).isValid());

    // A valid parent has no rows and no columns.
    EXPECT_EQ(model.rowCount(model.index(0, 0)), 0);
    EXPECT_EQ(model.columnCount(model.index(0, 0)), 0);
    EXPECT_FALSE(model.index(0, 0, model.index(0, 0)).isValid());

    // The spy stores signal arguments as QVariant, which needs the orientation type to be
    // registered.
    qRegisterMetaType<Qt::Orientation>();
    QSignalSpy headersChanged(&model, &QAbstractItemModel::headerDataChanged);
    design.axes[1].name = "Breite";
    // The name was changed in the design behind the model's back, so the model has to be told. The
    // notice covers the three columns of axis 1, from 3 + 3 * 1 = 6 to 8.
    model.axisNameChanged(1);
    ASSERT_EQ(headersChanged.count(), 1);
    EXPECT_EQ(headersChanged[0][0].value<Qt::Orientation>(), Qt::Horizontal);
    EXPECT_EQ(headersChanged[0][1].toInt(), 6);
    EXPECT_EQ(headersChanged[0][2].toInt(), 8);
    EXPECT_EQ(model.headerData(6, Qt::Horizontal).toString(), "Breite");

    int kind = 0, axis = 0;
    // Each row holds a column, its kind and its axis. The fixed columns are their own kind with
    // axis -1. From column 3 on, the kind is 3 plus the remainder and the axis the quotient of
    // (column - 3) / 3: column 11 gives 8 / 3 = 2, remainder 2, so kind 5 of axis 2. The split
    // knows no axis count, so a column beyond the design works too.
    const int split[][3] = {{0, 0, -1}, {2, 2, -1}, {3, 3, 0}, {4, 4, 0},
                            {5, 5, 0},  {6, 3, 1},  {11, 5, 2}};
    for (const auto &s : split) {
        splitAxisColumn(s[0], kind, axis);
        EXPECT_EQ(kind, s[1]) << s[0];
        EXPECT_EQ(axis, s[2]) << s[0];
    }
}

TEST(VarInstanceModel, CellsOfPlainAndIntermediateInstances)
{
    zaqVariations design = twoAxes();
    QZAQVarInstanceModel model(&design);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    auto text = [&](int r, int c) { return model.data(model.index(r, c)).toString(); };

    EXPECT_EQ(text(0, 0), "light.ib");
    EXPECT_EQ(text(0, 1), "Light");
    // The intermediate column has no text; its state is given through the check state role alone.
    EXPECT_FALSE(model.data(model.index(0, 2)).isValid());
    EXPECT_EQ(text(0, 3), "300.000");
    EXPECT_EQ(text(0, 6), "100.000");
    EXPECT_EQ(text(1, 3), "700.000");
    EXPECT_EQ(text(1, 4), "600.000");
    EXPECT_EQ(text(1, 5), "800.000");
    EXPECT_EQ(text(1, 6), "-0.500");
    EXPECT_EQ(model.data(model.index(1, 4), Qt::EditRole).toString(), "600.000");

    // The plain instance: minimum and maximum empty, hatched, closed.
    for (int c : {4, 5, 7, 8}) {
        const QModelIndex i = model.index(0, c);
        EXPECT_FALSE(model.data(i).isValid()) << c;
        const QBrush hatch = model.data(i, Qt::BackgroundRole).value<QBrush>();
        EXPECT_EQ(hatch.style(), Qt::BDiagPattern) << c;
        EXPECT_EQ(hatch.color(), QColor(Qt::black)) << c;
        EXPECT_EQ(model.flags(i), Qt::NoItemFlags) << c;
        // The same columns of the intermediate row have no hatching and can be edited, so the look
        // depends on the instance and not on the column.
        EXPECT_FALSE(model.data(model.index(1, c), Qt::BackgroundRole).isValid()) << c;
        EXPECT_EQ(model.flags(model.index(1, c)), selectable | Qt::ItemIsEditable) << c;
    }
    EXPECT_EQ(model.data(model.index(0, 2), Qt::CheckStateRole), QVariant(int(Qt::Unchecked)));
    EXPECT_EQ(model.data(model.index(1, 2), Qt::CheckStateRole), QVariant(int(Qt::Checked)));
    EXPECT_FALSE(model.data(model.index(1, 3), Qt::CheckStateRole).isValid());

    // The file column is selectable but not editable, so a view starts no editor there.
    EXPECT_EQ(model.flags(model.index(0, 0)), selectable);
    EXPECT_EQ(model.flags(model.index(0, 1)), selectable | Qt::ItemIsEditable);
    EXPECT_EQ(model.flags(model.index(0, 2)), selectable | Qt::ItemIsUserCheckable);
    EXPECT_EQ(model.flags(model.index(0, 3)), selectable | Qt::ItemIsEditable);

    const int left = Qt::AlignLeft | Qt::AlignVCenter;
    const int centre = Qt::AlignHCenter | Qt::AlignVCenter;
    const int right = Qt::AlignRight | Qt::AlignVCenter;
    const int align[] = {left, left, centre, right, right, right};
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(model.data(model.index(0, c), Qt::TextAlignmentRole).toInt(), align[c]) << c;
    EXPECT_FALSE(model.data(model.index(0, 0), Qt::ToolTipRole).isValid());

    // Indexes outside the table or of another model, and an instance that
    // lacks the coordinate of an axis, give nothing.
    QStandardItemModel other(5, 9);
    // Takes the Width coordinate away from "Bold" while the design still has two axes. The model
    // must compare the column's axis with the number of coordinates before it reads one.
    design.instances[1].coords.resize(1);
    // The index of the other model has a row and column that exist here as well, so the model must
    // check whose index it is and not just the numbers.
    for (const QModelIndex &i : {model.index(2, 0), model.index(0, 9), other.index(0, 0),
                                 model.index(1, 6), QModelIndex()}) {
        EXPECT_FALSE(model.data(i).isValid());
        EXPECT_FALSE(model.data(i, Qt::TextAlignmentRole).isValid());
        EXPECT_EQ(model.flags(i), Qt::NoItemFlags);
        EXPECT_FALSE(model.setData(i, "1", Qt::EditRole));
    }
    // The coordinate that is left can still be read.
    EXPECT_EQ(text(1, 5), "800.000");
}

TEST(VarInstanceModel, Editing)
{
    zaqVariations design = twoAxes();
    QZAQVarInstanceModel model(&design);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy intermediate(&model, &QZAQVarInstanceModel::intermediateChanged);

    // Checking the box opens the minimum and maximum of the row.
    const QModelIndex box = model.index(0, 2);
    EXPECT_TRUE(model.setData(box, int(Qt::Checked), Qt::CheckStateRole));
    // The instance had no flags before; ticking the box sets two bits at once.
    EXPECT_EQ(design.instances[0].flags, 3);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex(), box);
    // The notice reaches from the box to the last column, because the minimum and maximum cells of
    // all axes change their look with it.
    EXPECT_EQ(changed[0][1].toModelIndex(), model.index(0, 8));
    EXPECT_EQ(intermediate.count(), 1);
    EXPECT_EQ(model.flags(model.index(0, 4)), selectable | Qt::ItemIsEditable);
    // A coordinate made from a single number has that number as its minimum too, so the opened
    // cell starts at 300 and not at 0.
    EXPECT_EQ(model.data(model.index(0, 4)).toString(), "300.000");
    // Anything but a full check clears the flags. They are put back to 1 before each pass, so the
    // test sees that this bit goes as well. The signal comes on each set, which makes 1 + 3 = 4
    // below.
    for (const QVariant &v : {QVariant(int(Qt::PartiallyChecked)), QVariant(0), QVariant("x")}) {
        design.instances[0].flags = 1;
        EXPECT_TRUE(model.setData(box, v, Qt::CheckStateRole));
        EXPECT_EQ(design.instances[0].flags, 0);
    }
    EXPECT_EQ(intermediate.count(), 4);
    EXPECT_FALSE(model.setData(model.index(0, 3), int(Qt::Checked), Qt::CheckStateRole));

    // Numbers read as 16.16 fixed values; a text that is no number is no edit.
    changed.clear();
    // 650.25 has an exact form in 16.16 and in a float, so it can be compared for equality.
    EXPECT_TRUE(model.setData(model.index(1, 3), "650.25", Qt::EditRole));
    EXPECT_EQ(design.instances[1].coords[0].value, 650.25f);
    EXPECT_TRUE(model.setData(model.index(1, 4), "-1", Qt::EditRole));
    EXPECT_EQ(design.instances[1].coords[0].minimum, -1.0f);
    // A hexadecimal text is the raw fixed value: 0x10000 is 65536, and 65536 / 65536 = 1.0.
    EXPECT_TRUE(model.setData(model.index(1, 8), "0x10000", Qt::EditRole));
    EXPECT_EQ(design.instances[1].coords[1].maximum, 1.0f);
    EXPECT_EQ(changed.count(), 3);
    EXPECT_FALSE(model.setData(model.index(1, 3), "heavy", Qt::EditRole));
    EXPECT_EQ(design.instances[1].coords[0].value, 650.25f);
    EXPECT_EQ(changed.count(), 3);

    // The file column takes an edit although a view offers it for selection only.
    EXPECT_TRUE(model.setData(model.index(0, 0), "other.ib", Qt::EditRole));
    EXPECT_EQ(design.instances[0].fontFile, "other.ib");
    EXPECT_TRUE(model.setData(model.index(0, 1), "Thin", Qt::EditRole));
    EXPECT_EQ(design.instances[0].name, "Thin");
    // An edit of the intermediate column is accepted and announced like the two before it, which
    // brings the count from 3 to 6.
    EXPECT_TRUE(model.setData(model.index(0, 2), "x", Qt::EditRole));
    EXPECT_EQ(changed.count(), 6);
    // Roles other than edit and check state are refused, even on an editable cell.
    EXPECT_FALSE(model.setData(model.index(0, 1), "Thin", Qt::DisplayRole));
    EXPECT_FALSE(model.setData(model.index(0, 1), "Thin", Qt::ToolTipRole));
}

TEST(VarInstanceModel, ValueTextsAndFixedReading)
{
    EXPECT_EQ(zaqVarValueText(400), "400.000");
    EXPECT_EQ(zaqVarValueText(-0.5f), "-0.500");
    EXPECT_EQ(zaqVarValueText(40000), "32768.000");  // 32767.99998 in three decimals
    // The lower bound of 16.16 is exactly -32768, so no rounding is involved here.
    EXPECT_EQ(zaqVarValueText(-40000), "-32768.000");

    float out = 7;
    EXPECT_TRUE(parseFixedValue(out, "1.5"));
    EXPECT_EQ(out, 1.5f);
    // A failed read leaves the output untouched: it still holds 1.5 from the call before.
    EXPECT_FALSE(parseFixedValue(out, "x"));
    EXPECT_EQ(out, 1.5f);

    zaqVariations d = twoAxes();
    EXPECT_FALSE(d.hasLimits(0));
    EXPECT_TRUE(d.hasLimits(1));
    // Instance numbers outside the list, above it or negative, count as having no limits.
    EXPECT_FALSE(d.hasLimits(2));
    EXPECT_FALSE(d.hasLimits(-1));
    EXPECT_FALSE(zaqVariations().variableFont);
}
