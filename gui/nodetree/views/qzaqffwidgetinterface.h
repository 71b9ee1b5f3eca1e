#pragma once
// What the node views ask of the node editor frame (QZAQffWidget) they live
// in. The frame belongs to the editors above this library and implements
// this interface; a label finds its frame as its parent widget. The frame
// of a nested chain forwards the selection and the edit flags to the top
// frame of the chain.
//
// The shared fonts and metrics of the node widgets (labels, line edits and
// frames) are built once, on first use, by the first frame or label.

#include <QFont>
#include <QPoint>

class QPaintDevice;
class QZAQffSelection;
class QZAQffXNode;

class QZAQffWidgetInterface {
public:
    virtual ~QZAQffWidgetInterface();

    // The handle of the node the frame shows.
    virtual QZAQffXNode &nodeHandle() = 0;
    // The selection of the chain of frames (held by the top frame).
    virtual QZAQffSelection *selection() = 0;
    // The edit flags of the top frame: bit value 2 turns value edits into
    // requests and keeps column titles from opening new windows.
    virtual int editFlags() const = 0;
    // A click on the cell of a path (null: a column title).
    virtual void updateSelection(const char *path, bool shift, bool control, bool edit,
                                 bool noClear) = 0;
    // Shows or hides the sub-tree at the path inline; with shift also in a
    // new window.
    virtual void toggleSqueezeIn(const char *path, bool shift) = 0;
    // Opens a new node editor window on the handle's node.
    virtual void openNewFFWindow(QZAQffXNode &handle) = 0;
    // The context menu of the top frame at a global position.
    virtual void showContextMenu(const QPoint &globalPosition) = 0;

    // The frame a widget stands for; null for a widget of another kind.
    static QZAQffWidgetInterface *of(QObject *widget);

    struct Metrics {
        QFont labelFont;    // the application font
        QFont valueFont;    // fixed pitch, "Andale Mono"
        QFont commentFont;  // the application font, italic
        int labelHeight = 0;  // the height of the label font
        int horizontalMargin = 5;
        int verticalMargin = 3;
        int spacing = 2;
    };
    // The shared metrics, measured on first use (on the device when one is
    // given, else on the screen).
    static const Metrics &metrics(QPaintDevice *device = nullptr);
};
