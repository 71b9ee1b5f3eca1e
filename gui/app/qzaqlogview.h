#pragma once
// A read-only, line-oriented text view for long logs and dumps. The text is a
// list of lines; only the visible lines are drawn, so appending to a log of
// any length costs the same.

#include <QAbstractScrollArea>
#include <QRegExp>
#include <QString>
#include <QStringList>
#include <QTimer>

class QLabel;
class QLineEdit;

class QZAQLogView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit QZAQLogView(QWidget *parent = nullptr);
    ~QZAQLogView() override;

    // Hands the view its controls (each may be null); the connections of the
    // previous controls are dropped first.
    void setControls(QObject *clearButton, QObject *saveButton, QObject *findButton, QLineEdit *findEdit,
                     QLabel *statusLabel, const QString &saveCaption);

    QString line(int index) const;
    int lineCount() const;
    QString joinedText() const;
    // First and last visible line (0-based); the last is -1 without lines.
    int firstVisibleLine() const;
    int lastVisibleLine() const;

signals:
    void lineRangeChanged();
    void lineClicked(int i);
    // The found line, or the bitwise complement of the starting line when
    // nothing was found.
    void lineFound(int i);

public slots:
    void setText(QString text);
    void addLine(QString text, bool bupdate);
    void addString(QString text, bool bupdate);
    void clearText(bool bupdate);
    void clearText();
    void saveText();
    void findExpression();
    void updateFindButton();
    void showLineRange();
    void showLineFound(int i);
    void showLineClicked(int i);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void append(const QString &text, bool newLine, bool bupdate);
    void updateView();
    int lineHeight() const;
    int visibleLineCount() const;
    int usableWidth() const;
    void updateVerticalRange();
    void updateHorizontalRange();
    void scrollToLine(int index);
    void clearMatch();

    QObject *m_clearButton = nullptr;
    QObject *m_saveButton = nullptr;
    QObject *m_findButton = nullptr;
    QLineEdit *m_findEdit = nullptr;
    QLabel *m_statusLabel = nullptr;
    QString m_saveCaption;
    QStringList m_lines;
    QRegExp m_findPattern;
    QTimer m_statusTimer;
    int m_currentLine = 0;
    int m_matchPos = 0;
    int m_matchLength = 0;
};
