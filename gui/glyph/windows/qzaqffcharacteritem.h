#pragma once
// The glyph item of a graphics scene: a character object that is also a
// graphics item and paints itself with the character's draw. A least form
// until the glyph editor window builds its scene: its bounds are the
// character's device box in item coordinates.

// The core headers come before Qt's: Qt defines "slots" as a macro.
#include "gui/glyph/character/qzaqffcharacter.h"

#include <QGraphicsItem>

class QZAQffCharacterItem : public QGraphicsItem, public QZAQffCharacter {
public:
    explicit QZAQffCharacterItem(QGraphicsItem *parent = nullptr);
    ~QZAQffCharacterItem() override;

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
               QWidget *widget) override;

    void setFontInfo(QZAQffNode *file, unsigned fontIndex) override;
    void setGid(int number) override;
    void setCharInfo(const ZAQGid &id) override;
    void setImage(QZAQImage *image) override;
    void setOutline(QZAQOutline *outline) override;
    bool assignImage(QZAQImage *image) override;
    bool assignOutline(QZAQOutline *outline) override;
};
