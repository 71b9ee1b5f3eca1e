/*
 * Presents a shortcut table as a flat, four-column item model: id, action name, portable text and
 * native text. The model holds its own copy of the table, replaced as a whole by setTable and
 * changed one entry at a time through setData and setShortcutText. Rows are turned into ids by
 * idOfRow, and the ids select the names from the static arrays below. The two text columns are
 * made from the same stored shortcut on each request, so an edit of the portable column also
 * changes the native one.
 */
#include "gui/nodetree/views/qzaqshortcutmodel.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace {

const char classContext[] = "QZAQShortcutModel";
const char functionContext[] = "FN";

// The plain names: ids 1 to 43, then id 107. A name with the context "FN"
// is that of an editing function and shares its translation.
struct PlainName {
    // Has to be the context under which the text was marked for translation, or the lookup finds
    // no entry and returns the source text.
    const char *context;
    const char *text;
};

// QT_TRANSLATE_NOOP only marks the text for the translation tools and leaves it unchanged. It
// needs its context as a literal, which is why the name is written out here as well as passed
// through the constant.
#define FN(text) {functionContext, QT_TRANSLATE_NOOP("FN", text)}
#define OWN(text) {classContext, QT_TRANSLATE_NOOP("QZAQShortcutModel", text)}

// The position is the id: entry 0 belongs to id 1, entry 42 to id 43. An entry inserted or moved
// here shifts the names of the ids after it.
const PlainName plainNames[] = {
    FN("Revert to Saved"),
    FN("&Undo"),
    FN("Redo"),
    FN("&Delete"),
    FN("Cu&t"),
    FN("&Copy"),
    FN("P&aste"),
    FN("Paste && Shift"),
    OWN("Grow"),
    FN("&Previous"),
    FN("&Next"),
    OWN("Next File Above"),
    OWN("Next File Below"),
    FN("Select All"),
    FN("Zoom In"),
    FN("Zoom Out"),
    OWN("Reset Display"),
    OWN("Import"),
    OWN("Export"),
    OWN("Print"),
    OWN("Application Preferences"),
    OWN("Application Messages"),
    OWN("Application Clipboard"),
    OWN("Quit Application"),
    OWN("New File"),
    OWN("Open File"),
    OWN("Close File"),
    OWN("Close All Files"),
    OWN("Save File"),
    OWN("Save File As"),
    OWN("Save All Files"),
    OWN("Show Numbers as Decimal"),
    OWN("Show Numbers as Hexadecimal"),
    OWN("Show Numbers as Composite"),
    OWN("Show Numbers as Appropriate"),
    OWN("Show Data as Text"),
    OWN("Selection Level Points"),
    OWN("Selection Level Contours"),
    OWN("Selection Level Groups"),
    OWN("Selection Level Character"),
    OWN("New Character"),
    OWN("Duplicate Character"),
    OWN("Swap Background Character"),
};
// Kept apart because its id, 107, does not follow on from 43; the ids between belong to the tools
// and display options.
const PlainName closeWindowName = OWN("Close Window (on Mac OS X only)");

#undef FN
#undef OWN

// Ids 44 to 80: the tools, named by their editing functions.
const char *const toolNames[] = {
    QT_TRANSLATE_NOOP("FN", "&Zoom"),
    QT_TRANSLATE_NOOP("FN", "&Scroll by Hand"),
    QT_TRANSLATE_NOOP("FN", "Measure"),
    QT_TRANSLATE_NOOP("FN", "&Scale"),
    QT_TRANSLATE_NOOP("FN", "Scale Intelligent"),
    QT_TRANSLATE_NOOP("FN", "&Rotate"),
    QT_TRANSLATE_NOOP("FN", "&Affine Transformation"),
    QT_TRANSLATE_NOOP("FN", "Italization"),
    QT_TRANSLATE_NOOP("FN", "Mirror and Fold"),
    QT_TRANSLATE_NOOP("FN", "Hidden Lines"),
    QT_TRANSLATE_NOOP("FN", "Contouring"),
    QT_TRANSLATE_NOOP("FN", "T-Disconnector"),
    QT_TRANSLATE_NOOP("FN", "X-Disconnector"),
    QT_TRANSLATE_NOOP("FN", "I-Disconnector"),
    QT_TRANSLATE_NOOP("FN", "Improve ..."),
    QT_TRANSLATE_NOOP("FN", "Rounding"),
    QT_TRANSLATE_NOOP("FN", "Stem Adjustment"),
    QT_TRANSLATE_NOOP("FN", "Sense of &Rotation"),
    QT_TRANSLATE_NOOP("FN", "Sequence of Points / Contours"),
    QT_TRANSLATE_NOOP("FN", "Merge"),
    QT_TRANSLATE_NOOP("FN", "Interpolation"),
    QT_TRANSLATE_NOOP("FN", "Autohint"),
    QT_TRANSLATE_NOOP("FN", "Review Changes"),
    QT_TRANSLATE_NOOP("FN", "Construction"),
    QT_TRANSLATE_NOOP("FN", "Quick Mode"),
    QT_TRANSLATE_NOOP("FN", "Digitize"),
    QT_TRANSLATE_NOOP("FN", "Shift"),
    QT_TRANSLATE_NOOP("FN", "Shift Smooth"),
    QT_TRANSLATE_NOOP("FN", "Grid"),
    QT_TRANSLATE_NOOP("FN", "Guidelines"),
    QT_TRANSLATE_NOOP("FN", "Adjust to Guidelines"),
    QT_TRANSLATE_NOOP("FN", "Background Glyph"),
    QT_TRANSLATE_NOOP("FN", "Channelize"),
    QT_TRANSLATE_NOOP("FN", "Crop"),
    QT_TRANSLATE_NOOP("FN", "Auto Trace"),
    QT_TRANSLATE_NOOP("FN", "Utilities"),
    QT_TRANSLATE_NOOP("FN", "Change Label"),
};

// Ids 81 to 106: the display options of the glyph editor.
const char *const optionNames[] = {
    QT_TRANSLATE_NOOP("FN", "Image"),
    QT_TRANSLATE_NOOP("FN", "Outline"),
    QT_TRANSLATE_NOOP("FN", "Points"),
    QT_TRANSLATE_NOOP("FN", "Point Indices"),
    QT_TRANSLATE_NOOP("FN", "Contour Indices"),
    QT_TRANSLATE_NOOP("FN", "Baseline"),
    QT_TRANSLATE_NOOP("FN", "hhea asc/dsc"),
    QT_TRANSLATE_NOOP("FN", "typo asc/dsc"),
    QT_TRANSLATE_NOOP("FN", "win asc/dsc"),
    QT_TRANSLATE_NOOP("FN", "Inflections"),
    QT_TRANSLATE_NOOP("FN", "Flat Curves"),
    QT_TRANSLATE_NOOP("FN", "H-Stems"),
    QT_TRANSLATE_NOOP("FN", "V-Stems"),
    QT_TRANSLATE_NOOP("FN", "D-Stems"),
    QT_TRANSLATE_NOOP("FN", "C-Stems"),
    QT_TRANSLATE_NOOP("FN", "Hints"),
    QT_TRANSLATE_NOOP("FN", "H-Guidelines"),
    QT_TRANSLATE_NOOP("FN", "V-Guidelines"),
    QT_TRANSLATE_NOOP("FN", "Em square"),
    QT_TRANSLATE_NOOP("FN", "Grid"),
    QT_TRANSLATE_NOOP("FN", "Glyph Guidelines"),
    QT_TRANSLATE_NOOP("FN", "Target Image"),
    QT_TRANSLATE_NOOP("FN", "Target Outline"),
    QT_TRANSLATE_NOOP("FN", "Background"),
    QT_TRANSLATE_NOOP("FN", "Winding Fill"),
    QT_TRANSLATE_NOOP("FN", "2nd Options"),
};

// The checks tie the array lengths to the id ranges that actionText uses for indexing. They catch
// a missing or extra name, but not two names in the wrong order.
static_assert(sizeof(plainNames) / sizeof(plainNames[0]) == 43, "ids 1 to 43");
static_assert(sizeof(toolNames) / sizeof(toolNames[0]) == 37, "ids 44 to 80");
static_assert(sizeof(optionNames) / sizeof(optionNames[0]) == 26, "ids 81 to 106");

QString translated(const PlainName &name)
{
    // Translating at each call, not when the arrays are set up, lets a translator installed later
    // take effect.
    return QCoreApplication::translate(name.context, name.text);
}

} // namespace

QZAQShortcutModel::QZAQShortcutModel(QObject *parent) : QAbstractItemModel(parent) {}

QZAQShortcutModel::~QZAQShortcutModel() = default;

void QZAQShortcutModel::setTable(const QZAQShortcutTable &table)
{
    // Every row may change, so the views are told to drop their indexes and read everything again.
    beginResetModel();
    m_table = table;
    endResetModel();
}

void QZAQShortcutModel::setShortcutText(int id, const QString &text)
{
    // Emits no dataChanged; setData does that for edits made through a view, while a direct caller
    // gets no refresh of attached views from here.
    m_table.setShortcuts(id, QZAQShortcutTable::fromText(text));
}

QString QZAQShortcutModel::actionText(int id) const
{
    QString name;
    // Each range subtracts its first id to get the array position: id 46 takes toolNames[2] and
    // becomes "Tool Measure". An id outside 0 to 108 matches no branch and yields an empty name.
    if (id == 0 || id == 108)
        name = tr("Undefined Action (should never happen)");
    else if (id >= 1 && id <= 43)
        name = translated(plainNames[id - 1]);
    else if (id >= 44 && id <= 80)
        name = tr("Tool %1").arg(QCoreApplication::translate(functionContext, toolNames[id - 44]));
    else if (id >= 81 && id <= 106)
        name = tr("Display Option %1")
                   .arg(QCoreApplication::translate(functionContext, optionNames[id - 81]));
    else if (id == 107)
        name = translated(closeWindowName);
    // Removes the menu accelerator marks after translation, since a translation may place them
    // elsewhere. "P&aste" becomes "Paste". In "Paste && Shift" the first ampersand is followed by
    // another and does not match, the second is followed by a space and is dropped, which leaves
    // "Paste & Shift".
    static const QRegularExpression accelerator(QStringLiteral("&([^&])"));
    return name.replace(accelerator, QStringLiteral("\\1"));
}

QString QZAQShortcutModel::shortcutText(int id, bool native) const
{
    return QZAQShortcutTable::toText(m_table.shortcut(id), native);
}

QModelIndex QZAQShortcutModel::index(int row, int column, const QModelIndex &parent) const
{
    // No row has children, so a valid parent gets an invalid index. Row and column are not checked
    // here; data tests both before it uses them.
    if (parent.isValid())
        return QModelIndex();
    return createIndex(row, column);
}

QModelIndex QZAQShortcutModel::parent(const QModelIndex &) const
{
    return QModelIndex();
}

int QZAQShortcutModel::rowCount(const QModelIndex &parent) const
{
    // Returning 0 below a valid parent keeps views from treating the rows as branches of a tree.
    return parent.isValid() ? 0 : shortcutCount();
}

int QZAQShortcutModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 4;
}

QVariant QZAQShortcutModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.model() != this || index.column() >= columnCount()
        || index.row() >= rowCount())
        return QVariant();
    // Both roles give the same content, so an editor opened on the portable column starts with the
    // text shown there.
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return QVariant();
    const int id = idOfRow(index.row());
    switch (index.column()) {
    case 0:
        return id;
    case 1:
        return actionText(id);
    case 2:
        return shortcutText(id, false);
    // Only column 3 gets here, because the bounds check above has turned away columns of 4 and
    // more.
    default:
        return shortcutText(id, true);
    }
}

bool QZAQShortcutModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Only the portable column takes input; its text is parsed by fromText and the native form
    // follows from the result.
    if (!index.isValid() || index.model() != this || index.row() >= rowCount()
        || index.column() != 2 || role != Qt::EditRole)
        return false;
    setShortcutText(idOfRow(index.row()), value.toString());
    // The range runs from the edited cell to column 3 of the same row, as the native text has
    // changed with it.
    emit dataChanged(index, this->index(index.row(), 3));
    return true;
}

QVariant QZAQShortcutModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case 0:
        return tr("#");
    case 1:
        return tr("Action");
    case 2:
        return tr("Portable");
    case 3:
        return tr("Native");
    default:
        return QVariant();
    }
}

Qt::ItemFlags QZAQShortcutModel::flags(const QModelIndex &index) const
{
    // The row of id 107 is listed but cannot be edited. Cells outside the portable column get no
    // flags at all, so they are neither enabled nor selectable, and a selection can hold portable
    // cells only.
    if (!index.isValid() || index.model() != this || index.row() >= rowCount()
        || idOfRow(index.row()) == 107 || index.column() != 2)
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}
