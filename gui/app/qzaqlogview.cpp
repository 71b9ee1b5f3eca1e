/*
 * Keeps a log as a list of lines and draws the window of it that the scroll bars select: the
 * vertical bar counts lines, the horizontal one pixels. Text enters through append() or setText(),
 * and updateView() refreshes ranges, match and status in one go. Searching and clicking share
 * m_currentLine, so a click sets where the next search begins. Messages about a find or a click
 * replace the line range in the status label until m_statusTimer brings it back.
 */
#include "gui/app/qzaqlogview.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextStream>

#include "gui/app/qzaqapplication.h"
#include "gui/dialogs/qzaqsettings.h"

namespace {
const int kStatusDelay = 3000;  // ms until the line range comes back

// Splits at every line feed, empty parts kept; an empty text gives no parts.
QStringList splitLines(const QString &text)
{
    if (text.isEmpty())
        return QStringList();
    return text.split(QLatin1Char('\n'));
}
}  // namespace

QZAQLogView::QZAQLogView(QWidget *parent) : QAbstractScrollArea(parent)
{
    m_statusTimer.setSingleShot(true);
    m_statusTimer.setInterval(kStatusDelay);
    connect(&m_statusTimer, &QTimer::timeout, this, &QZAQLogView::showLineRange);
    QFont font(QStringLiteral("Courier"), 10);
    font.setStyleHint(QFont::TypeWriter);
    viewport()->setFont(font);
}

QZAQLogView::~QZAQLogView() = default;

void QZAQLogView::setControls(QObject *clearButton, QObject *saveButton, QObject *findButton,
                              QLineEdit *findEdit, QLabel *statusLabel, const QString &saveCaption)
{
    // The old controls are still used here, so they must be alive when replaced. The status label
    // has no connection to drop.
    for (QObject *old : {m_clearButton, m_saveButton, m_findButton, static_cast<QObject *>(m_findEdit)})
        if (old)
            disconnect(old, nullptr, this, nullptr);
    m_clearButton = clearButton;
    m_saveButton = saveButton;
    m_findButton = findButton;
    m_findEdit = findEdit;
    m_statusLabel = statusLabel;
    m_saveCaption = saveCaption;
    if (clearButton)
        connect(clearButton, SIGNAL(clicked(bool)), this, SLOT(clearText()));
    if (saveButton)
        connect(saveButton, SIGNAL(clicked(bool)), this, SLOT(saveText()));
    if (findButton)
        connect(findButton, SIGNAL(clicked(bool)), this, SLOT(findExpression()));
    if (findEdit)
        connect(findEdit, &QLineEdit::textChanged, this, &QZAQLogView::updateFindButton);
    updateFindButton();
}

QString QZAQLogView::line(int index) const
{
    return m_lines.value(index);
}

int QZAQLogView::lineCount() const
{
    return m_lines.size();
}

QString QZAQLogView::joinedText() const
{
    return m_lines.join(QLatin1Char('\n'));
}

// ----------------------------------------------------------- line list

void QZAQLogView::setText(QString text)
{
    m_lines = splitLines(text);
    updateView();
}

void QZAQLogView::addLine(QString text, bool bupdate)
{
    append(text, true, bupdate);
}

void QZAQLogView::addString(QString text, bool bupdate)
{
    append(text, false, bupdate);
}

// The last entry is the open line that further text continues. With "ab" held, adding "cd", a line
// feed and "e" gives the lines "abcd" and "e"; newLine then closes "e" by adding an empty entry
// for the next text to fill. Without bupdate only the list changes, so a series of calls can leave
// the redraw to the last one.
void QZAQLogView::append(const QString &text, bool newLine, bool bupdate)
{
    const QStringList parts = splitLines(text);
    if (m_lines.isEmpty()) {
        m_lines = parts;
    } else if (!parts.isEmpty()) {
        m_lines.last() += parts.first();
        for (int i = 1; i < parts.size(); ++i)
            m_lines.append(parts.at(i));
    }
    if (newLine)
        m_lines.append(QString());
    if (bupdate) {
        // The range has to grow first, because a scroll bar clamps its value to the range.
        updateView();
        scrollToLine(m_lines.size() - 1);
    }
}

void QZAQLogView::clearText(bool bupdate)
{
    m_lines.clear();
    if (bupdate)
        updateView();
}

void QZAQLogView::clearText()
{
    clearText(true);
}

void QZAQLogView::updateView()
{
    // Vertical comes first: the horizontal range measures only the visible lines, and those depend
    // on the vertical value.
    updateVerticalRange();
    updateHorizontalRange();
    clearMatch();
    viewport()->update();
    showLineRange();
    emit lineRangeChanged();
}

void QZAQLogView::clearMatch()
{
    m_currentLine = 0;
    m_matchPos = 0;
    m_matchLength = 0;
}

// ------------------------------------------------------------ geometry

int QZAQLogView::lineHeight() const
{
    const int h = QFontMetrics(viewport()->font()).lineSpacing();
    // Callers divide by this, so it must not be 0.
    return h > 0 ? h : 1;
}

int QZAQLogView::visibleLineCount() const
{
    // Room for the bar is subtracted whether it shows or not, so the count does not flip when the
    // bar appears. A height of 300 with a bar of 16 and lines of 15 holds 284 / 15 = 18 whole
    // lines.
    const int height = maximumViewportSize().height() - horizontalScrollBar()->sizeHint().height();
    const int n = height / lineHeight();
    return n > 0 ? n : 0;
}

int QZAQLogView::usableWidth() const
{
    return maximumViewportSize().width() - verticalScrollBar()->sizeHint().width();
}

int QZAQLogView::firstVisibleLine() const
{
    return verticalScrollBar()->value();
}

int QZAQLogView::lastVisibleLine() const
{
    const int last = firstVisibleLine() + visibleLineCount() - 1;
    return last < m_lines.size() - 1 ? last : m_lines.size() - 1;
}

void QZAQLogView::updateVerticalRange()
{
    const int visible = visibleLineCount();
    const int range = m_lines.size() - visible;
    verticalScrollBar()->setRange(0, range > 0 ? range : 0);
    verticalScrollBar()->setPageStep(visible - 1 > 1 ? visible - 1 : 1);
}

void QZAQLogView::updateHorizontalRange()
{
    // Only the visible lines are measured, so the cost does not grow with the log, but the range
    // must be taken again after a scroll.
    const QFontMetrics metrics(viewport()->font());
    int widest = 0;
    for (int i = firstVisibleLine(); i <= lastVisibleLine(); ++i) {
        const int w = metrics.horizontalAdvance(m_lines.at(i));
        if (w > widest)
            widest = w;
    }
    const int range = widest - usableWidth();
    horizontalScrollBar()->setRange(0, range > 0 ? range : 0);
}

void QZAQLogView::scrollToLine(int index)
{
    if (index < 0 || index >= m_lines.size())
        return;
    if (index < firstVisibleLine())
        verticalScrollBar()->setValue(index);
    else if (index >= firstVisibleLine() + visibleLineCount())
        verticalScrollBar()->setValue(index - visibleLineCount() + 1);
}

void QZAQLogView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateVerticalRange();
    updateHorizontalRange();
    showLineRange();
    emit lineRangeChanged();
}

void QZAQLogView::scrollContentsBy(int dx, int dy)
{
    QAbstractScrollArea::scrollContentsBy(dx, dy);
    // A shrinking range can move the horizontal value and enter this method again with dy 0; no
    // new line range is reported then.
    updateHorizontalRange();
    viewport()->update();
    if (dy != 0) {
        showLineRange();
        emit lineRangeChanged();
    }
}

// ------------------------------------------------------------ painting

void QZAQLogView::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    painter.setFont(viewport()->font());
    const QFontMetrics metrics(viewport()->font());
    const int height = lineHeight();
    const int dx = horizontalScrollBar()->value();
    int y = height;
    for (int i = firstVisibleLine(); i <= lastVisibleLine(); ++i, y += height) {
        const QString &text = m_lines.at(i);
        if (i != m_currentLine || m_matchLength == 0) {
            painter.drawText(-dx, y, text);
            continue;
        }
        // The match in red between the text before and after it.
        const QString before = text.left(m_matchPos);
        const QString match = text.mid(m_matchPos, m_matchLength);
        const QString after = text.mid(m_matchPos + m_matchLength);
        const QPen pen = painter.pen();
        int x = -dx;
        painter.drawText(x, y, before);
        x += metrics.horizontalAdvance(before);
        painter.setPen(Qt::red);
        painter.drawText(x, y, match);
        x += metrics.horizontalAdvance(match);
        painter.setPen(pen);
        painter.drawText(x, y, after);
    }
}

void QZAQLogView::mousePressEvent(QMouseEvent *event)
{
    const int index = firstVisibleLine() + event->pos().y() / lineHeight();
    if (index < 0 || index >= m_lines.size())
        return;
    // clearMatch() resets the line to 0, so the clicked line is stored after it.
    clearMatch();
    m_currentLine = index;
    viewport()->update();
    showLineClicked(index);
    emit lineClicked(index);
}

// -------------------------------------------------------------- search

void QZAQLogView::findExpression()
{
    const QString pattern = m_findEdit ? m_findEdit->text() : QString();
    if (pattern != m_findPattern.pattern())
        m_findPattern = QRegExp(pattern, Qt::CaseSensitive, QRegExp::RegExp);
    const int start = m_currentLine;
    // Continues behind the last match in the same line; later lines are searched from 0. In "foo
    // bar foo" the first hit at 0 has length 3, and the next search from 3 finds 8.
    int offset = m_matchPos + m_matchLength;
    for (int i = start; i < m_lines.size(); ++i, offset = 0) {
        const int pos = m_findPattern.indexIn(m_lines.at(i), offset);
        if (pos >= 0) {
            m_currentLine = i;
            m_matchPos = pos;
            m_matchLength = m_findPattern.matchedLength();
            // An empty match would find the same place again and again.
            if (m_matchLength == 0)
                continue;
            // Scrolling may write the line range into the status label, so the found text has to
            // follow it.
            scrollToLine(i);
            showLineFound(i);
            emit lineFound(i);
            viewport()->update();
            return;
        }
    }
    clearMatch();
    showLineFound(~start);
    emit lineFound(~start);
    viewport()->update();
}

void QZAQLogView::updateFindButton()
{
    if (QAbstractButton *button = qobject_cast<QAbstractButton *>(m_findButton))
        button->setEnabled(m_findEdit && !m_findEdit->text().isEmpty());
    else if (QWidget *widget = qobject_cast<QWidget *>(m_findButton))
        widget->setEnabled(m_findEdit && !m_findEdit->text().isEmpty());
}

// -------------------------------------------------------- status texts

void QZAQLogView::showLineRange()
{
    if (!m_statusLabel)
        return;
    if (m_lines.isEmpty())
        m_statusLabel->setText(tr("no lines of nothing"));
    else
        m_statusLabel->setText(tr("line %1-%2 of %3")
                                   .arg(firstVisibleLine() + 1)
                                   .arg(lastVisibleLine() + 1)
                                   .arg(m_lines.size()));
}

void QZAQLogView::showLineFound(int i)
{
    if (!m_statusLabel)
        return;
    if (i >= 0)
        m_statusLabel->setText(tr("expression found at line %1 of %2").arg(i + 1).arg(m_lines.size()));
    else
        m_statusLabel->setText(tr("expression not found starting from line %1").arg(~i + 1));
    m_statusTimer.start();
}

void QZAQLogView::showLineClicked(int i)
{
    if (!m_statusLabel)
        return;
    m_statusLabel->setText(tr("mouse button pressed at line %1 of %2").arg(i + 1).arg(m_lines.size()));
    m_statusTimer.start();
}

// -------------------------------------------------------------- saving

void QZAQLogView::saveText()
{
    const QString folder =
        appSettings.value(QStringLiteral("/directory/text"), QDir(QStringLiteral("./")).absolutePath()).toString();
    const QString path = QFileDialog::getSaveFileName(this, m_saveCaption, folder, tr("text file (*.txt)"));
    if (path.isEmpty())
        return;
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        QTextStream stream(&file);
        stream << joinedText();
        // Flushing forces buffered text out, so that a write error shows in the checks below.
        stream.flush();
        QApplication::restoreOverrideCursor();
        if (stream.status() != QTextStream::Ok || file.error() != QFileDevice::NoError)
            QZAQApplication::message(tr("[ERROR] Cannot write file \"%1\".").arg(path), true);
    } else {
        QZAQApplication::message(tr("[ERROR] Cannot open file \"%1\" for writing.").arg(path), true);
    }
    // The folder is kept for the next save even when writing failed; a cancelled dialog returns
    // earlier and leaves it alone.
    appSettings.setValue(QStringLiteral("/directory/text"), QFileInfo(path).absolutePath());
}
