#include "views_test_util.h"

#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTextEdit>

void TestFrame::updateSelection(const char *path, bool shift, bool control, bool edit,
                                bool noClear)
{
    calls << QStringLiteral("select %1 %2 %3 %4 %5")
                 .arg(path ? QString::fromUtf8(path) : QStringLiteral("null"))
                 .arg(shift)
                 .arg(control)
                 .arg(edit)
                 .arg(noClear);
}

void TestFrame::toggleSqueezeIn(const char *path, bool shift)
{
    calls << QStringLiteral("squeeze %1 %2").arg(QString::fromUtf8(path)).arg(shift);
}

void TestFrame::openNewFFWindow(QZAQffXNode &node)
{
    calls << QStringLiteral("open %1").arg(QString::fromUtf8(node.pathString()));
}

void TestFrame::showContextMenu(const QPoint &globalPosition)
{
    calls << QStringLiteral("menu");
    menuPosition = globalPosition;
}

QString longName()
{
    return QStringLiteral(
        "a name far longer than the reference text of the delegates, so that it wraps "
        "into a multi-line editor of its own");
}

QWidget *openEditor(QTableView &view, const QModelIndex &index)
{
    view.setCurrentIndex(index);
    view.edit(index);
    const QList<QWidget *> editors =
        view.viewport()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *w : editors)
        if (w->isVisible() && (qobject_cast<QLineEdit *>(w) || qobject_cast<QTextEdit *>(w)))
            return w;
    return nullptr;
}

void press(QWidget *editor, Qt::Key key)
{
    QTest::keyClick(editor, key);
    QApplication::processEvents();
}

QStyleOptionViewItem optionOf(const QTableView &view)
{
    QStyleOptionViewItem option;
    option.font = view.font();
    return option;
}
