#pragma once
// Base of the graphics items of the glyph editor: an item brackets every
// change of its shape between beginEdit and endEdit (continueEdit for the
// steps between), so that the scene learns the area it covered before and
// after. Batch operations suspend the geometry steps while they change many
// items.
//
// A least form: the editor scene's own geometry report is not built yet, so
// the end of an edit repaints the covered area of the item's scene.

#include <QGraphicsItem>
#include <QRectF>

class QGraphicsScene;

class QZAQGraphicsEditorItem : public QGraphicsItem {
public:
    // Without parent the item adds itself to scene (when given).
    explicit QZAQGraphicsEditorItem(QGraphicsItem *parent = nullptr, QGraphicsScene *scene = nullptr);
    ~QZAQGraphicsEditorItem() override;

    // Opens an edit (an open one is reported and opened again); always true.
    bool beginEdit();
    void continueEdit();
    // Closes the edit; an edit that was not open is reported. Always true.
    bool endEdit();
    void updateGeometry(bool final);

    void setUpdatesSuspended(bool suspended);
    bool updatesSuspended() const { return (m_editFlags & kSuspended) != 0; }
    bool isEditing() const { return (m_editFlags & kOpen) != 0; }

private:
    static constexpr int kOpen = 0x1;
    static constexpr int kSuspended = 0x2;
    QRectF m_savedRect;
    int m_editFlags = 0;
};
