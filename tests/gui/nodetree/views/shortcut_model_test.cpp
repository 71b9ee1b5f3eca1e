// The shortcut table and the shortcut model: the built-in defaults, texts in
// both forms (QKeySequence's own texts as the oracle), the names of all
// shortcut ids with their translation contexts, edits, and Qt's model tester.

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTranslator>

#include "gui/nodetree/views/qzaqshortcutmodel.h"

namespace {

using Keys = QList<QKeySequence>;

// The tests pin down a table of key sequences per action id and the four-column model that shows
// and edits it. Text passes between the two through toText and fromText: the table keeps lists of
// sequences, while the model shows them in portable and native form and parses what is typed. Row
// r stands for id r + 1, as entry 0 has no row. Expected texts are mostly built with QKeySequence
// itself, so they hold on platforms with other key names.
QKeySequence native(const char *text)
{
    return QKeySequence(QString::fromLatin1(text), QKeySequence::NativeText);
}

// Translates two texts, each only in its own context.
class MarkingTranslator : public QTranslator {
public:
    // A QTranslator counts as empty until messages are loaded; this one loads none and so has to
    // answer for itself.
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        // Context and source must both match, so a lookup in the wrong context stays untranslated
        // and the test notices.
        if (qstrcmp(context, "FN") == 0 && qstrcmp(source, "&Zoom") == 0)
            return "&Lupe";
        if (qstrcmp(context, "QZAQShortcutModel") == 0 && qstrcmp(source, "Tool %1") == 0)
            return "Werkzeug %1";
        // A null string means no translation: Qt asks the next translator and finally falls back
        // to the source text.
        return QString();
    }
};

// The names of ids 1 to 107 as the settings page shows them.
const char *const names[] = {
    "Revert to Saved", "Undo", "Redo", "Delete", "Cut", "Copy", "Paste", "Paste & Shift", "Grow",
    "Previous", "Next", "Next File Above", "Next File Below", "Select All", "Zoom In",
    "Zoom Out", "Reset Display", "Import", "Export", "Print", "Application Preferences",
    "Application Messages", "Application Clipboard", "Quit Application", "New File",
    "Open File", "Close File", "Close All Files", "Save File", "Save File As",
    "Save All Files", "Show Numbers as Decimal", "Show Numbers as Hexadecimal",
    "Show Numbers as Composite", "Show Numbers as Appropriate", "Show Data as Text",
    "Selection Level Points", "Selection Level Contours", "Selection Level Groups",
    "Selection Level Character", "New Character", "Duplicate Character",
    "Swap Background Character",
    // 44 to 80
    "Tool Zoom", "Tool Scroll by Hand", "Tool Measure", "Tool Scale", "Tool Scale Intelligent",
    "Tool Rotate", "Tool Affine Transformation", "Tool Italization", "Tool Mirror and Fold",
    "Tool Hidden Lines", "Tool Contouring", "Tool T-Disconnector", "Tool X-Disconnector",
    "Tool I-Disconnector", "Tool Improve ...", "Tool Rounding", "Tool Stem Adjustment",
    "Tool Sense of Rotation", "Tool Sequence of Points / Contours", "Tool Merge",
    "Tool Interpolation", "Tool Autohint", "Tool Review Changes", "Tool Construction",
    "Tool Quick Mode", "Tool Digitize", "Tool Shift", "Tool Shift Smooth", "Tool Grid",
    "Tool Guidelines", "Tool Adjust to Guidelines", "Tool Background Glyph", "Tool Channelize",
    "Tool Crop", "Tool Auto Trace", "Tool Utilities", "Tool Change Label",
    // 81 to 106
    "Display Option Image", "Display Option Outline", "Display Option Points",
    "Display Option Point Indices", "Display Option Contour Indices", "Display Option Baseline",
    "Display Option hhea asc/dsc", "Display Option typo asc/dsc", "Display Option win asc/dsc",
    "Display Option Inflections", "Display Option Flat Curves", "Display Option H-Stems",
    "Display Option V-Stems", "Display Option D-Stems", "Display Option C-Stems",
    "Display Option Hints", "Display Option H-Guidelines", "Display Option V-Guidelines",
    "Display Option Em square", "Display Option Grid", "Display Option Glyph Guidelines",
    "Display Option Target Image", "Display Option Target Outline", "Display Option Background",
    "Display Option Winding Fill", "Display Option 2nd Options",
    // 107
    "Close Window (on Mac OS X only)",
};
// The array takes its length from the list, so a lost or doubled name stops the build here before
// it can shift every later id. The name of id n is names[n - 1].
static_assert(sizeof(names) / sizeof(names[0]) == 107, "one name per id");

} // namespace

TEST(ShortcutTable, DefaultsAndTexts)
{
    const QZAQShortcutTable table;
    EXPECT_TRUE(table.shortcut(0).isEmpty());
    for (int id = 1; id <= 107; ++id) {
        const bool two = id == 4 || id == 17 || id == 44 || id == 46;
        // The size counts list entries, including a standard key that has no binding on the
        // current platform and is therefore an empty sequence.
        EXPECT_EQ(table.shortcut(id).size(), two ? 2 : 1) << id;
    }
    EXPECT_EQ(table.shortcut(4), (Keys{QKeySequence(Qt::Key_Backspace), QKeySequence(Qt::Key_Delete)}));
    EXPECT_EQ(QZAQShortcutTable::toText(table.shortcut(4), false), "Backspace; Del");
    EXPECT_EQ(table.shortcut(1), Keys{QKeySequence(Qt::CTRL + Qt::ALT + Qt::Key_Z)});
    // Standard keys differ between platforms, so the expected value is built from the same
    // standard key and not from fixed keys.
    EXPECT_EQ(table.shortcut(2), Keys{QKeySequence(QKeySequence::Undo)});
    EXPECT_EQ(table.shortcut(21), Keys{QKeySequence(Qt::CTRL + Qt::Key_Comma)});
    // This is one sequence of two strokes, 0 and then D, not two alternative shortcuts.
    EXPECT_EQ(table.shortcut(32), Keys{QKeySequence(Qt::Key_0, Qt::Key_D)});
    EXPECT_EQ(table.shortcut(44), (Keys{QKeySequence(Qt::CTRL + Qt::Key_U), QKeySequence(QKeySequence::ZoomIn)}));
    EXPECT_EQ(table.shortcut(45), Keys{QKeySequence(Qt::CTRL + Qt::Key_Space)});
    EXPECT_EQ(table.shortcut(46), (Keys{QKeySequence(Qt::Key_Equal), QKeySequence(Qt::Key_Enter)}));
    EXPECT_EQ(table.shortcut(53), Keys{QKeySequence(Qt::Key_H, Qt::Key_L)});
    EXPECT_EQ(table.shortcut(73), Keys{QKeySequence(Qt::Key_Bar)});
    EXPECT_EQ(table.shortcut(81), Keys{QKeySequence(Qt::Key_Comma, Qt::Key_I)});
    EXPECT_EQ(table.shortcut(106), Keys{QKeySequence(Qt::Key_Plus)});
    EXPECT_EQ(table.shortcut(107), Keys{QKeySequence(Qt::CTRL + Qt::Key_W)});

    // Every default reads back from its portable text.
    for (int id = 1; id <= 107; ++id) {
        Keys stored;
        for (const QKeySequence &k : table.shortcut(id))
            if (!k.isEmpty())
                stored << k;
        EXPECT_EQ(QZAQShortcutTable::fromText(QZAQShortcutTable::toText(stored, false)), stored) << id;
    }

    EXPECT_EQ(QZAQShortcutTable::toText(Keys(), true), "");
    // An empty sequence in first place still leaves its separator, whereas the empty one in the
    // middle of the list below disappears together with its separator.
    EXPECT_EQ(QZAQShortcutTable::toText(Keys{QKeySequence(), native("A")}, false), "; A");
    const QKeySequence a = native("Ctrl+Shift+A");
    EXPECT_EQ(QZAQShortcutTable::toText(Keys{a, QKeySequence(), native("B")}, true),
              a.toString(QKeySequence::NativeText) + "; B");
    // The text falls into three pieces, "A", an empty one and "Ctrl+B"; the empty one adds nothing
    // to the list.
    EXPECT_EQ(QZAQShortcutTable::fromText("A; ; Ctrl+B"), (Keys{native("A"), native("Ctrl+B")}));
    EXPECT_TRUE(QZAQShortcutTable::fromText("").isEmpty());
    EXPECT_TRUE(QZAQShortcutTable::fromText("; ").isEmpty());
}

TEST(ShortcutTable, EntriesAndCopies)
{
    QZAQShortcutTable table;
    const Keys keys{native("F2")};
    for (int id : {-1, 108, 1000}) {
        table.setShortcuts(id, keys);
        // Reading an id outside the table yields entry 0, which is still empty here. The check
        // therefore also fails if the setter had diverted the keys into entry 0.
        EXPECT_TRUE(table.shortcut(id).isEmpty()) << id;
    }
    table.setShortcuts(0, keys);
    EXPECT_EQ(table.shortcut(-5), keys);  // an id outside the table reads entry 0
    // Entry 0 is emptied again so that the table holds only defaults when it is assigned below.
    table.setShortcuts(0, Keys());

    QZAQShortcutTable copy;
    copy.setShortcuts(9, keys);
    // Assignment must replace the edited entry 9 with the default, and a later edit of the copy
    // must not reach the source table.
    copy = table;
    EXPECT_EQ(copy.shortcut(9), Keys{native("Ctrl+G")});
    copy.setShortcuts(9, keys);
    EXPECT_EQ(table.shortcut(9), Keys{native("Ctrl+G")});
}

TEST(ShortcutModel, ShapeNamesAndCells)
{
    QZAQShortcutModel model;
    // The tester checks the model's structure now and again whenever the model signals a change;
    // in Fatal mode a violation aborts the run.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(model.rowCount(), 107);
    EXPECT_EQ(model.columnCount(), 4);
    // The model is flat: a cell has no rows, columns or child indexes of its own.
    EXPECT_EQ(model.rowCount(model.index(0, 0)), 0);
    EXPECT_EQ(model.columnCount(model.index(0, 0)), 0);
    EXPECT_FALSE(model.index(0, 0, model.index(0, 0)).isValid());

    const QModelIndex far = model.index(200, 9);
    // index() does not check the range for top-level cells, so a valid index may lie outside the
    // table. That is why data() and flags() have to check row and column themselves.
    EXPECT_TRUE(far.isValid());
    EXPECT_FALSE(model.data(far).isValid());
    EXPECT_EQ(model.flags(far), Qt::NoItemFlags);

    for (int row = 0; row < 107; ++row) {
        EXPECT_EQ(model.data(model.index(row, 0)), QVariant(row + 1));
        EXPECT_EQ(model.data(model.index(row, 1)).toString(), names[row]) << row + 1;
        EXPECT_EQ(model.data(model.index(row, 1), Qt::EditRole).toString(), names[row]);
        const QZAQShortcutTable defaults;
        // Columns 2 and 3 show the same list, once in portable and once in native form.
        EXPECT_EQ(model.data(model.index(row, 2)).toString(),
                  QZAQShortcutTable::toText(defaults.shortcut(row + 1), false));
        EXPECT_EQ(model.data(model.index(row, 3)).toString(),
                  QZAQShortcutTable::toText(defaults.shortcut(row + 1), true));
    }
    EXPECT_EQ(model.data(model.index(3, 3)).toString(),
              QKeySequence(Qt::Key_Backspace).toString(QKeySequence::NativeText) + "; "
                  + QKeySequence(Qt::Key_Delete).toString(QKeySequence::NativeText));
    EXPECT_FALSE(model.data(model.index(0, 1), Qt::DecorationRole).isValid());
    EXPECT_FALSE(model.data(model.index(0, 1), Qt::ToolTipRole).isValid());

    // The ids directly outside the range, 0 and 108, have a placeholder name; ids further out give
    // an empty text.
    EXPECT_EQ(model.actionText(0), "Undefined Action (should never happen)");
    EXPECT_EQ(model.actionText(108), "Undefined Action (should never happen)");
    EXPECT_EQ(model.actionText(109), "");
    EXPECT_EQ(model.actionText(-1), "");

    const Qt::ItemFlags editable = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
    EXPECT_EQ(model.flags(model.index(0, 2)), editable);
    EXPECT_EQ(model.flags(model.index(105, 2)), editable);
    // Row 106 is id 107, the one shortcut whose portable cell is not editable.
    EXPECT_EQ(model.flags(model.index(106, 2)), Qt::NoItemFlags);
    for (int c : {0, 1, 3})
        EXPECT_EQ(model.flags(model.index(0, c)), Qt::NoItemFlags) << c;

    const char *headers[] = {"#", "Action", "Portable", "Native"};
    for (int s = 0; s < 4; ++s)
        EXPECT_EQ(model.headerData(s, Qt::Horizontal).toString(), headers[s]);
    EXPECT_FALSE(model.headerData(4, Qt::Horizontal).isValid());
    EXPECT_FALSE(model.headerData(0, Qt::Vertical).isValid());
    EXPECT_FALSE(model.headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());

    // The foreign model has the same shape, so its indexes are in range and can only be refused
    // because they belong to another model.
    QStandardItemModel other(107, 4);
    EXPECT_FALSE(model.data(other.index(0, 0)).isValid());
    EXPECT_EQ(model.flags(other.index(0, 2)), Qt::NoItemFlags);
    EXPECT_FALSE(model.setData(other.index(0, 2), "A"));
}

TEST(ShortcutModel, NamesTranslateInTheirContexts)
{
    MarkingTranslator translator;
    QCoreApplication::installTranslator(&translator);
    QZAQShortcutModel model;
    // The name is put together from two lookups: "Tool %1" becomes "Werkzeug %1" in the model's
    // context, "&Zoom" becomes "&Lupe" in "FN", and the ampersand is removed before it is
    // inserted.
    EXPECT_EQ(model.actionText(44), "Werkzeug Lupe");
    EXPECT_EQ(model.actionText(81), "Display Option Image");
    QCoreApplication::removeTranslator(&translator);
    // The same model answers in the source language again, so names must be looked up on each call
    // and not kept from construction.
    EXPECT_EQ(model.actionText(44), "Tool Zoom");
}

TEST(ShortcutModel, EditsReadNativeText)
{
    QZAQShortcutModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    const QModelIndex cell = model.index(3, 2);

    // These are the defaults of id 4 already, yet the edit is accepted and reported: an unchanged
    // value is not filtered out.
    EXPECT_TRUE(model.setData(cell, "Backspace; Del", Qt::EditRole));
    EXPECT_EQ(model.table().shortcut(4), (Keys{QKeySequence(Qt::Key_Backspace), QKeySequence(Qt::Key_Delete)}));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex(), cell);
    // The range spans columns 2 to 3, since the native text changes together with the portable
    // one. The empty role list means that all roles may have changed.
    EXPECT_EQ(changed[0][1].toModelIndex(), model.index(3, 3));
    EXPECT_TRUE(changed[0][2].value<QVector<int>>().isEmpty());

    // What the user types is native text.
    const QKeySequence typed(Qt::CTRL + Qt::SHIFT + Qt::Key_F7);
    // The empty piece between the separators is dropped, so two sequences are stored. The role is
    // left to its default, which is EditRole.
    EXPECT_TRUE(model.setData(cell, typed.toString(QKeySequence::NativeText) + "; ; F8"));
    EXPECT_EQ(model.table().shortcut(4), (Keys{typed, QKeySequence(Qt::Key_F8)}));
    EXPECT_EQ(model.data(model.index(3, 3)).toString(),
              typed.toString(QKeySequence::NativeText) + "; F8");

    // An empty text is a valid edit that removes all shortcuts of the action.
    EXPECT_TRUE(model.setData(cell, "", Qt::EditRole));
    EXPECT_TRUE(model.table().shortcut(4).isEmpty());
    EXPECT_EQ(model.data(cell).toString(), "");

    changed.clear();
    // The refused edits cover a wrong role, the native column, the name column and a row past the
    // end. None of them may touch the table or emit a signal.
    EXPECT_FALSE(model.setData(cell, "F9", Qt::DisplayRole));
    EXPECT_FALSE(model.setData(model.index(3, 3), "F9", Qt::EditRole));
    EXPECT_FALSE(model.setData(model.index(3, 1), "F9", Qt::EditRole));
    EXPECT_FALSE(model.setData(model.index(107, 2), "F9", Qt::EditRole));
    EXPECT_TRUE(model.table().shortcut(4).isEmpty());
    EXPECT_EQ(changed.count(), 0);

    // Id 107 is not offered for editing, but an edit request still stores.
    EXPECT_TRUE(model.setData(model.index(106, 2), "F9", Qt::EditRole));
    EXPECT_EQ(model.table().shortcut(107), Keys{QKeySequence(Qt::Key_F9)});
    // Id 108 is one past the last entry, so the text is dropped. The check works because reading
    // it falls back to entry 0, which is empty.
    model.setShortcutText(108, "F10");
    EXPECT_TRUE(model.table().shortcut(108).isEmpty());
}

TEST(ShortcutModel, SetTableResetsTheModel)
{
    QZAQShortcutModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QZAQShortcutTable edited;
    edited.setShortcuts(9, Keys{native("F3"), native("Alt+G")});
    // An emptied entry must arrive as empty and not fall back to its default.
    edited.setShortcuts(24, Keys());
    model.setTable(edited);
    // Replacing the table is announced by one reset, which makes views read every cell again.
    EXPECT_EQ(resets.count(), 1);
    // The loop starts at 0 because entry 0 is copied too, although no row shows it.
    for (int id = 0; id < QZAQShortcutTable::entryCount; ++id)
        EXPECT_EQ(model.table().shortcut(id), edited.shortcut(id)) << id;
    EXPECT_EQ(model.data(model.index(8, 2)).toString(), "F3; Alt+G");
}
