/*
 * Prints a graphics scene over as many pages as it needs, each with a header and footer band.
 * printGraphicsScene holds the scene and title, lets the keyboard modifiers choose the dialogs,
 * and ends in printSceneOnPrinter, which the preview also calls for its paint requests. That slot
 * lays out the page once, then draws the bands and one tile of the scene per page. The printer,
 * the version text and the dialog replacements come from hooks shared by all printer objects, so
 * these must be installed before printing.
 */
#include "gui/displays/qzaqprinter.h"

#include <QDateTime>
#include <QGraphicsScene>
#include <QGuiApplication>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <algorithm>
#include <cmath>

#include "gui/nodetree/qzaqmessagesink.h"

namespace {

struct Hooks {
    std::function<QPrinter *()> printer;
    std::function<QString()> version;
    QZAQPrinter::DialogHooks dialogs;
};

// A function-local static is built on first use, so hooks can be installed whatever the
// initialisation order of other globals.
Hooks &hooks()
{
    static Hooks h;
    return h;
}

} // namespace

QZAQPrinter::QZAQPrinter(QObject *parent) : QObject(parent) {}

QZAQPrinter::~QZAQPrinter() = default;

void QZAQPrinter::setApplicationHooks(std::function<QPrinter *()> printer,
                                      std::function<QString()> version)
{
    hooks().printer = std::move(printer);
    hooks().version = std::move(version);
}

QPrinter *QZAQPrinter::applicationPrinter()
{
    return hooks().printer ? hooks().printer() : nullptr;
}

QString QZAQPrinter::applicationVersion()
{
    return hooks().version ? hooks().version() : QString();
}

void QZAQPrinter::setDialogHooks(const DialogHooks &dialogHooks)
{
    hooks().dialogs = dialogHooks;
}

bool QZAQPrinter::execPageSetupDialog(QWidget *parent)
{
    QPrinter *printer = applicationPrinter();
    if (!printer)
        return false;
    // The hook replaces the dialog only; without an application printer it is not asked and the
    // result is false.
    if (hooks().dialogs.pageSetup)
        return hooks().dialogs.pageSetup(parent, printer);
    QPageSetupDialog dialog(printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

void QZAQPrinter::execPreviewDialog(QWidget *parent, QPrinter *printer, QObject *receiver,
                                    const char *slot)
{
    if (!printer || !receiver || !slot)
        return;
    if (hooks().dialogs.preview) {
        // The hook gets null as its third argument when receiver is not a QZAQPrinter.
        hooks().dialogs.preview(parent, printer, qobject_cast<QZAQPrinter *>(receiver));
        return;
    }
    QPrintPreviewDialog dialog(printer, parent);
    // The slot arrives as text made by SLOT(), so the connection needs the string form, and the
    // slot must take a QPrinter*. exec() blocks, so the receiver and whatever it draws must last
    // until the preview closes.
    connect(&dialog, SIGNAL(paintRequested(QPrinter*)), receiver, slot);
    dialog.exec();
}

QPrinter *QZAQPrinter::execPrintDialog(QWidget *parent, QPrinter *printer) const
{
    if (!printer)
        return nullptr;
    // Two flags of failure are kept apart: cancelling gives a note, while an accepted dialog
    // without a printer gives an error. A print hook that returns null counts as cancelled.
    QPrinter *chosen = nullptr;
    bool cancelled = false;
    if (hooks().dialogs.print) {
        chosen = hooks().dialogs.print(parent, printer);
        cancelled = !chosen;
    } else {
        QPrintDialog dialog(printer, parent);
        cancelled = dialog.exec() != QDialog::Accepted;
        chosen = cancelled ? nullptr : dialog.printer();
    }
    if (cancelled) {
        QZAQMessageSink::message(tr("[NOTE] Print graphics canceled by user."), true);
        return nullptr;
    }
    if (!chosen)
        QZAQMessageSink::message(tr("[ERROR] No printer selected."), true);
    return chosen;
}

QFont QZAQPrinter::labelFont()
{
    QFont font;
    font.setPointSizeF(9.0);
    return font;
}

int QZAQPrinter::labelLineHeight(QPainter *painter) const
{
    if (!painter)
        return 0;
    // Measured with the painter's own metrics, so the height fits the device it draws on; save and
    // restore keep the label font from leaking to the caller.
    painter->save();
    painter->setFont(labelFont());
    const int h = painter->fontMetrics().lineSpacing();
    painter->restore();
    return h;
}

// The painter must not be null. For a window of 1000 by 1400 at the origin, a line height of 20,
// three header and two footer lines, the header covers rows 0 to 59, the footer 1360 to 1399 and
// the body 60 to 1357, leaving two rows free above the footer.
void QZAQPrinter::layoutPage(QPainter *painter, int headerLines, int footerLines, int infoLines)
{
    const QRect window = painter->window();
    lineHeight = labelLineHeight(painter);
    headerRect = window;
    headerRect.setHeight(headerLines * lineHeight);
    footerRect = window;
    footerRect.setHeight(footerLines * lineHeight);
    footerRect.moveTop(window.height() - footerRect.height());
    if (infoLines <= 0) {
        // Null rectangles remove the information row of an earlier layout.
        rightInfoRect = middleInfoRect = leftInfoRect = QRect();
        bodyRect = QRect(window.left(), headerRect.bottom() + 1, window.width(),
                         window.height() - headerRect.height() - footerRect.height() - 2);
        return;
    }
    // At a width of 1000 the left field covers 0 to 479, the middle one 580 to 739 and the right
    // one 840 to 999. Multiplying before dividing keeps the integer percentages from becoming 0.
    const int w16 = window.width() * 16 / 100;
    const int w48 = window.width() * 48 / 100;
    const int infoHeight = infoLines * lineHeight;
    const int infoTop = footerRect.top() - infoHeight - 1;
    rightInfoRect = QRect(window.left() + window.width() - w16, infoTop, w16, infoHeight);
    middleInfoRect = QRect(window.left() + w48 + window.width() / 10, infoTop, w16, infoHeight);
    leftInfoRect = QRect(window.left(), infoTop, w48, infoHeight);
    bodyRect = QRect(window.left(), headerRect.bottom() + 1, window.width(),
                     window.height() - headerRect.height() - footerRect.height() - infoHeight - 3);
}

void QZAQPrinter::drawLabel(QPainter *painter, const QRect &band, int alignment,
                            const QString &text)
{
    // The insets shrink the band on all four sides before the text is aligned in it; they are 0
    // unless set.
    painter->drawText(band.adjusted(hInset, vInset, -hInset, -vInset), alignment, text);
}

void QZAQPrinter::printHeader(QPainter *painter, int page, int pageCount, const QString &text)
{
    if (!painter)
        return;
    painter->save();
    // ReplaceClip drops the clip left by the previous page's body, which would otherwise cut off
    // the band.
    painter->setClipRect(headerRect, Qt::ReplaceClip);
    painter->setFont(labelFont());
    const QString right = tr("%1\npage %2 of %3")
                              .arg(QDateTime::currentDateTime().toString(Qt::TextDate))
                              .arg(page)
                              .arg(pageCount);
    drawLabel(painter, headerRect, Qt::AlignLeft | Qt::AlignTop, text);
    drawLabel(painter, headerRect, Qt::AlignRight | Qt::AlignTop, right);
    painter->restore();
}

void QZAQPrinter::printFooter(QPainter *painter, int page, int pageCount)
{
    if (!painter)
        return;
    painter->save();
    painter->setClipRect(footerRect, Qt::ReplaceClip);
    painter->setFont(labelFont());
    drawLabel(painter, footerRect, Qt::AlignLeft | Qt::AlignBottom, applicationVersion());
    drawLabel(painter, footerRect, Qt::AlignRight | Qt::AlignBottom,
              tr("page %1 of %2").arg(page).arg(pageCount));
    painter->restore();
}

// A page number of 0 from the printer means no limit was set. For 5 pages and a range of 2 to 4
// the result is 2, 4, 1, or 4, 2, -1 when the last page comes first; without a range it is 1, 5, 1
// or 5, 1, -1. An end beyond pageCount falls back to pageCount. Each output pointer may be null.
void QZAQPrinter::pageRange(QPrinter *printer, int pageCount, int *first, int *last,
                            int *step) const
{
    int f = 1, l = pageCount, s = 1;
    if (printer) {
        const int from = printer->fromPage(), to = printer->toPage();
        const bool toInRange = to > 0 && to <= pageCount;
        if (printer->pageOrder() == QPrinter::LastPageFirst) {
            s = -1;
            f = toInRange ? to : pageCount;
            l = from > 0 ? from : 1;
        } else {
            f = from > 0 ? from : 1;
            l = toInRange ? to : pageCount;
        }
    }
    if (first)
        *first = f;
    if (last)
        *last = l;
    if (step)
        *step = s;
}

void QZAQPrinter::printGraphicsScene(QWidget *parent, QGraphicsScene *scene, const QString &title)
{
    QPrinter *printer = applicationPrinter();
    if (!printer)
        return;
    m_scene = scene;
    m_title = title;
    const Qt::KeyboardModifiers mods = hooks().dialogs.modifiers
                                           ? hooks().dialogs.modifiers()
                                           : QGuiApplication::keyboardModifiers();
    QPrinter *target = nullptr;
    // Ctrl is tested first, so it wins over Shift. With Shift alone, a rejected page setup leaves
    // target null and nothing is printed.
    if (mods & Qt::ControlModifier) {
        execPreviewDialog(parent, printer, this, SLOT(printSceneOnPrinter(QPrinter*)));
    } else if (!(mods & Qt::ShiftModifier) || execPageSetupDialog(parent)) {
        target = execPrintDialog(parent, printer);
    }
    // After a preview target is still null and this call returns at once. The scene and title may
    // be dropped only after the dialogs have closed, since the preview draws from them.
    printSceneOnPrinter(target);
    m_scene = nullptr;
    m_title.clear();
}

void QZAQPrinter::printSceneOnPrinter(QPrinter *printer)
{
    if (!printer || !m_scene)
        return;
    QPainter painter;
    if (!painter.begin(printer))
        return;
    // The header gets at least two lines, which the date and page number on the right need, plus
    // one spare: no title gives 3 lines, a title of four lines gives 5.
    const int titleLines = m_title.isEmpty() ? 0 : m_title.count(QLatin1Char('\n')) + 1;
    layoutPage(&painter, std::max(titleLines, 2) + 1, 2, 0);
    const QRectF sceneRect = m_scene->sceneRect();
    const QRectF body(bodyRect);
    // At 600 dpi the scale is about 8.33, so 72 scene units become 600 device units, one inch.
    const double scale = painter.device()->logicalDpiY() / 72.0;
    QRectF target(body.topLeft(), QSizeF(sceneRect.width() * scale, sceneRect.height() * scale));
    // A scene smaller than the body is centred in that direction; a larger one starts at the
    // body's edge so that tiling begins there.
    if (target.width() < body.width())
        target.moveLeft(body.x() + (body.width() - target.width()) / 2);
    if (target.height() < body.height())
        target.moveTop(body.y() + (body.height() - target.height()) / 2);
    // An empty scene or body must stop here, before the divisions below; the negated tests also
    // catch NaN.
    if (!(target.width() > 0) || !(target.height() > 0) || !(body.width() > 0) ||
        !(body.height() > 0))
        return;
    // A target of 2500 by 1500 on a body of 1000 by 1000 takes 3 columns and 2 rows, so 6 pages.
    const int columns = std::max(1, int(std::ceil(target.width() / body.width())));
    const int rows = std::max(1, int(std::ceil(target.height() / body.height())));
    const int pageCount = columns * rows;
    int first = 1, last = pageCount, step = 1;
    pageRange(printer, pageCount, &first, &last, &step);
    // The direction of the comparison follows the sign of step, since pages may run backwards.
    for (int page = first; step > 0 ? page <= last : page >= last; page += step) {
        printHeader(&painter, page, pageCount, m_title);
        printFooter(&painter, page, pageCount);
        painter.setClipRect(bodyRect, Qt::ReplaceClip);
        // Pages run along a row first: with 3 columns, page 5 has k = 4, so row 1 and column 1.
        const int k = page - 1;
        const int row = k / columns, col = k % columns;
        // Source keeps the full scene size, so the scale is the same on every page. Only its
        // origin moves, by one body width or height in scene units per tile, and the clip cuts off
        // what lies outside the body.
        const QRectF source(
            sceneRect.x() + sceneRect.width() * (body.width() / target.width()) * col,
            sceneRect.y() + sceneRect.height() * (body.height() / target.height()) * row,
            sceneRect.width(), sceneRect.height());
        m_scene->render(&painter, target, source, Qt::KeepAspectRatio);
        // Leaving before newPage() avoids a blank page at the end.
        if (page == last)
            break;
        if (!printer->newPage()) {
            QZAQMessageSink::message(tr("[ERROR] Failed to start new page #%1.").arg(page + 1), true);
            break;
        }
    }
}
