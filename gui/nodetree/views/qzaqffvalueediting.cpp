/*
 * Chooses, sizes, fills and reads back the editor of a value cell. createValueEditor and
 * valueSizeHint measure the text in the option's font against the same reference width, so a cell
 * and its long-text editor agree on when to wrap. The two data functions keep no record of that
 * choice and recognise it by the editor being a QTextEdit.
 */
#include "gui/nodetree/views/qzaqffvalueediting.h"

#include <QAbstractItemModel>
#include <QFontMetrics>
#include <QItemDelegate>
#include <QLineEdit>
#include <QStyleOptionViewItem>
#include <QTextEdit>

#include "gui/nodetree/qzaqffvalue.h"
#include "gui/nodetree/qzaqffxnode.h"
#include "gui/nodetree/qzaqvalidator.h"

namespace {

const char kReferenceText[] = "a suitable size for a text entry of type TypeAnyString";

}  // namespace

QSize textBlockSize(const QString &text, const QFontMetrics &metrics)
{
    return metrics.boundingRect(text).size();
}

QSize wrappedTextSize(const QSize &size, int width)
{
    if (width <= 0)
        return size;
    // The division is in whole numbers: a text of 1000 x 15 at width 300 gives 1000 / 300 = 3,
    // thus 300 x 90. Both callers in this file pass a width below the text's, so the quotient is
    // at least 1 and the height never 0 for that reason.
    return QSize(width, 2 * size.height() * (size.width() / width));
}

int referenceTextWidth(const QStyleOptionViewItem &option)
{
    return QFontMetrics(option.font).boundingRect(QString::fromLatin1(kReferenceText)).width();
}

QWidget *createValueEditor(const QItemDelegate *base, QZAQffXNode &node, QWidget *parent,
                           const QStyleOptionViewItem &option, const QModelIndex &index)
{
    const int reference = referenceTextWidth(option);
    if (node.valueType() == 1 && reference > 0) {
        const QSize size = textBlockSize(node.valueText(), QFontMetrics(option.font));
        if (reference < size.width()) {
            auto *editor = new QTextEdit(parent);
            editor->setFrameStyle(QFrame::NoFrame);
            editor->resize(wrappedTextSize(size, reference));
            return editor;
        }
    }
    // The qualified call skips the virtual override; a plain createEditor on a delegate that
    // forwards here would come straight back and recurse without end.
    QWidget *editor = base->QItemDelegate::createEditor(parent, option, index);
    auto *line = qobject_cast<QLineEdit *>(editor);
    // The node is asked for its value only when the base made a line edit; other editors keep
    // their own input rules.
    if (QZAQffValue *value = line ? node.value() : nullptr) {
        line->setValidator(value->validator());
        line->setAlignment(value->valueType() == 1 ? Qt::AlignLeft | Qt::AlignTop
                                                   : Qt::AlignRight | Qt::AlignVCenter);
    }
    return editor;
}

QSize valueSizeHint(const QItemDelegate *base, QZAQffXNode &node,
                    const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (node.valueType() != 1)
        return base->QItemDelegate::sizeHint(option, index);
    QSize size = textBlockSize(node.valueText(), QFontMetrics(option.font));
    const int reference = referenceTextWidth(option);
    if (reference > 0 && reference < size.width())
        size = wrappedTextSize(size, reference);
    return size;
}

void setValueEditorData(const QItemDelegate *base, QWidget *editor, const QModelIndex &index)
{
    if (auto *text = qobject_cast<QTextEdit *>(editor))
        text->setPlainText(index.data(Qt::EditRole).toString());
    else
        base->QItemDelegate::setEditorData(editor, index);
}

void setValueModelData(const QItemDelegate *base, QWidget *editor, QAbstractItemModel *model,
                       const QModelIndex &index)
{
    if (auto *text = qobject_cast<QTextEdit *>(editor)) {
        if (model)
            model->setData(index, QVariant(text->toPlainText()), Qt::EditRole);
        // The text editor is finished here even without a model; the base step is for the editors
        // it created itself.
        return;
    }
    base->QItemDelegate::setModelData(editor, model, index);
}
