#pragma once
// A cell of the node editor frame that is not an editable value: a column
// title, an item index, the type, name, state, description or information
// of a node. A label knows the node path it stands for: it paints itself
// yellow when the frame's selection covers that path, turns clicks into
// selection changes, squeeze-in toggles, context menus and new windows, and
// (description and information labels) follows the changes of its file.
//
// The frame is the label's parent widget when that is a node editor frame;
// a label without a frame shows its texts and does nothing else.

#include <QByteArray>
#include <QColor>
#include <QLabel>
#include <QPointer>

#include "gui/nodetree/qzaqff.h"

class QZAQffNode;
class QZAQffWidgetInterface;

class QZAQffLabel : public QLabel, public QZAQff {
    Q_OBJECT
public:
    // The kinds of label.
    enum Kind {
        Plain = 0,
        ColumnTitle = 1,
        ItemIndex = 2,
        TypeName = 3,
        Name = 4,
        State = 5,
        Description = 6,
        Information = 7,
    };

    explicit QZAQffLabel(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~QZAQffLabel() override;

    // The frame the label lives in; null without one.
    QZAQffWidgetInterface *frame() const;
    const QByteArray &path() const { return m_path; }
    const QByteArray &basePath() const { return m_basePath; }
    int kind() const { return m_kind; }

    // ---- Kinds and their texts ----
    // Kind 0 with the text; the path becomes the frame's node path.
    void setPlainText(const QString &text);
    // A list table's column: "#i#" shows "#", "#c#" "Comment", any other key
    // itself.
    void setColumnTitle(const char *key);
    // A node table's column 0 to 3: "Type", "Name", "Value", "Comment".
    void setHeaderTitle(int column);
    void setItemIndex(int index);
    void setTypeNode(QZAQffNode *node);
    void setNameText(const char *name);
    // "*" (can be cut, or grown where it is missing), "+" (exists) or "-";
    // a name beginning with "#" follows the frame's path directly.
    void setStateName(const char *name);
    void setDescriptionNode(QZAQffNode *node);
    void setInfoNode(QZAQffNode *node);
    void setKind(int kind);
    // Kind 0 and hidden: the frame recycles labels this way.
    void resetAndHide();

    // ---- Looks ----
    void updateColors();
    void setPaletteColors(const QColor &activeWindow, const QColor &activeText,
                          const QColor &inactiveWindow, const QColor &inactiveText);
    // The width of the whole text in the label's font.
    int textWidth() const;

    // ---- Node and selection ----
    // The node at the label's path, from the owner of the frame's node.
    QZAQffNode *shownNode() const;
    bool isSelected() const;
    // The click gesture of the label (keep: do not deselect).
    void selectThis(bool shift, bool control, bool keep);

public slots:
    // Refreshes description and information texts; the path is not compared.
    void watchFormat(const char *path);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QByteArray framePath() const;
    void setPath(const QByteArray &path);
    void showText(const QString &text);
    void updateStyle();
    void updateWatch();

    QPointer<QWidget> m_frameWidget;
    QByteArray m_path;
    QByteArray m_basePath;
    int m_kind = -1;
    // The owner whose changes the label follows.
    QPointer<QObject> m_watched;
};
