// The pointer and geometry routines of the editing functions.

// The core headers come before Qt's: Qt defines "slots" as a macro.
#include "gui/glyph/windows/qzaqffcharacteritem.h"
#include "gui/glyph/windows/qzaqpointerroutines.h"

#include <QGraphicsSceneMouseEvent>
#include <gtest/gtest.h>

#include "gui/glyph/qzaqoutline.h"

namespace {

QGraphicsSceneMouseEvent *event(Qt::MouseButton b, Qt::KeyboardModifiers m)
{
    auto *e = new QGraphicsSceneMouseEvent(QEvent::GraphicsSceneMousePress);
    fillSceneMouseEvent(*e, nullptr, b, m, QPointF(1, 2), QPointF(3, 4));
    return e;
}

} // namespace

TEST(PointerRoutines, MouseModes)
{
    EXPECT_EQ(mouseMode(Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier), 1);
    EXPECT_EQ(mouseMode(Qt::RightButton, Qt::ControlModifier), 6);
    EXPECT_EQ(mouseMode(Qt::BackButton, Qt::NoModifier), 0);
    for (Qt::MouseButton b : {Qt::LeftButton, Qt::MiddleButton, Qt::RightButton}) {
        EXPECT_EQ(buttonOfMode(mouseMode(b, Qt::NoModifier)), b);
        EXPECT_EQ(buttonOfMode(mouseMode(b, Qt::ControlModifier)), b);
    }
    for (int m = 0; m <= 7; ++m)
        EXPECT_EQ(modifiersOfMode(m) == Qt::ControlModifier, m >= 4 && m <= 6) << m;
    std::unique_ptr<QGraphicsSceneMouseEvent> left(event(Qt::LeftButton, Qt::NoModifier));
    EXPECT_EQ(mouseModeOf(left.get()), 1);
    EXPECT_EQ(digitizeMouseMode(left.get()), 3);
    EXPECT_EQ(interpolationMouseMode(left.get()), 0);
    EXPECT_EQ(left->buttonDownScenePos(Qt::LeftButton), QPointF(3, 4));
    EXPECT_EQ(mouseModeOf(nullptr), 0);
}

TEST(PointerRoutines, ConstrainAndMeasure)
{
    std::unique_ptr<QGraphicsSceneMouseEvent> shift(event(Qt::LeftButton, Qt::ShiftModifier));
    std::unique_ptr<QGraphicsSceneMouseEvent> plain(event(Qt::LeftButton, Qt::NoModifier));
    EXPECT_EQ(constrainToAxis(QPointF(0, 0), QPointF(5, 5), shift.get()), QPointF(5, 0));
    EXPECT_EQ(constrainToAxis(QPointF(0, 0), QPointF(2, 7), shift.get()), QPointF(0, 7));
    EXPECT_EQ(constrainToAxis(QPointF(0, 0), QPointF(2, 7), plain.get()), QPointF(2, 7));
    QZAQMeasureParameter m;
    m.x2 = 3;
    m.y2 = 3;
    snapMeasureToAxis(m);
    EXPECT_EQ(m.y2, 0);
    EXPECT_EQ(m.x2, 3);
    clearMeasureParameter(m);
    EXPECT_EQ(m.x2, 0);
}

TEST(PointerRoutines, Rotation)
{
    QZAQffCharacter ch;
    ch.centerInEmSquare();
    QZAQCharMapping map = ch.mapping();
    map.setScale(1, -1).setResolution(1, 1).setOffset(0, 0).setOrigin(0, 0);
    ch.setMapping(map);
    QZAQRotateParam p;
    EXPECT_TRUE(rotationMatrix(&ch, p).isIdentity());
    p.centerX = 10;
    p.centerY = 0;
    // Start right of the centre, current straight above it (device y down).
    const QPointF c = ch.mapping().mapToDevice(ch.originX() + 10, 0);
    rotationAngleFromDrag(&ch, c + QPointF(50, 0), c + QPointF(0, -50), p);
    EXPECT_NEAR(p.angle, 90, 1e-12);
    const double a = 170 * 3.141592653589793 / 180, b = -170 * 3.141592653589793 / 180;
    rotationAngleFromDrag(&ch, c + QPointF(std::cos(a), -std::sin(a)),
                          c + QPointF(std::cos(b), -std::sin(b)), p);
    EXPECT_NEAR(p.angle, 20, 1e-9);
    p.angle = 90;
    const QPointF r = rotationMatrix(&ch, p).map(QPointF(ch.originX() + 20, 0));
    EXPECT_NEAR(r.x(), ch.originX() + 10, 1e-9);
    EXPECT_NEAR(r.y(), 10, 1e-9);
    p.flags = 1;
    setRotationCenterFromMode(&ch, p);
    EXPECT_EQ(p.centerX, 0);
}

TEST(PointerRoutines, HitTestsAndRubberStart)
{
    QZAQffCharacterItem a, b;
    for (QZAQffCharacterItem *item : {&a, &b}) {
        item->setShowFlags(0x20);
        item->setMappingAt(0, 0, 100, 100, 1);
    }
    b.setPos(1000, 0);
    QList<QZAQffCharacterItem *> items{&a, &b};
    const QPointF inB = b.mapToScene(b.deviceAdvanceBox().center());
    EXPECT_EQ(hitCharacterItem(items, -5, inB, 1), 1);
    EXPECT_EQ(hitCharacterItem(items, 0, inB, 1), 1);
    EXPECT_EQ(hitCharacterItem(items, 0, QPointF(-5000, -5000), 1), -1);
    EXPECT_TRUE(nearBoxEdgeOrBaseline(QRectF(0, -10, 10, 20), QPointF(5, 0.5), 1));
    EXPECT_FALSE(nearBoxEdgeOrBaseline(QRectF(0, -10, 10, 20), QPointF(5, 5), 1));

    // A closed last contour: the fallback; an open one: the point before its end.
    RwsChar *r = rws_char_new();
    const int16_t k[5] = {12, 13, 13, 13, 13};
    const float x[5] = {0, 10, 10, 0, 0}, y[5] = {0, 0, 10, 10, 0};
    rws_char_set_points(r, 5, k, x, y);
    rws_char_set_outline_format(r, RWS_FORMAT_DIGITISED);
    std::unique_ptr<QZAQOutline> o(QZAQOutline::create(r));
    rws_char_free(&r);
    ASSERT_TRUE(o);
    bool closed = false;
    int first = 0, last = 0;
    o->contourRange(0, &first, &last, &closed);
    if (closed) {
        EXPECT_EQ(digitizeRubberStart(o.get(), 1, QPointF(7, 7)), QPointF(7, 7));
    } else {
        EXPECT_EQ(digitizeRubberStart(o.get(), 1, QPointF(7, 7)), QPointF(0, 10));
    }
    const int16_t kinds[3] = {12, 15, 14};
    EXPECT_EQ(compareDrawKind(1, kinds, 2, 0, false, QZAQOutline::BezierOutline), 13);
    EXPECT_EQ(compareDrawKind(2, kinds, 2, 0, true, QZAQOutline::BezierOutline), 12);
    EXPECT_EQ(compareDrawKind(2, kinds, 2, 0, false, QZAQOutline::VardusOutline), 13);
}
