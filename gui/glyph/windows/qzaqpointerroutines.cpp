// The core headers come before Qt's: Qt defines "slots" as a macro.
#include "gui/glyph/windows/qzaqffcharacteritem.h"

#include "gui/glyph/windows/qzaqpointerroutines.h"

#include <QGraphicsSceneMouseEvent>
#include <QWidget>
#include <cmath>

#include "gui/glyph/qzaqoutline.h"
#include "gui/nodetree/qzaqmatrixutil.h"

namespace {
constexpr double kPi = 3.141592653589793;
}

// Numbers a button and Ctrl as one mode: left, middle and right are 1 to 3, and Ctrl adds 3, so
// Ctrl with the right button is 6. Other buttons give 0. buttonOfMode and modifiersOfMode turn a
// mode back into its two parts.
int mouseMode(Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    int mode = 0;
    switch (button) {
    case Qt::LeftButton: mode = 1; break;
    case Qt::MiddleButton: mode = 2; break;
    case Qt::RightButton: mode = 3; break;
    default: return 0;
    }
    // An exact comparison: Ctrl together with Shift does not match and keeps modes 1 to 3.
    if (modifiers == Qt::ControlModifier)
        mode += 3;
    return mode;
}

int mouseModeOf(const QGraphicsSceneMouseEvent *event)
{
    return event ? mouseMode(event->button(), event->modifiers()) : 0;
}

int digitizeMouseMode(const QGraphicsSceneMouseEvent *event)
{
    const int mode = mouseModeOf(event);
    // Only the plain buttons are renumbered; 0 and the Ctrl modes 4 to 6 pass through.
    switch (mode) {
    case 1: return 3;
    case 2: return 1;
    case 3: return 2;
    default: return mode;
    }
}

int interpolationMouseMode(const QGraphicsSceneMouseEvent *event)
{
    // Nothing usable is -1 here, since 0 is the mode of a plain left button.
    if (!event)
        return -1;
    // Shift is tested as a bit, so other modifiers held with it do not matter; Shift with left
    // equals the middle button.
    if (event->button() == Qt::LeftButton)
        return (event->modifiers() & Qt::ShiftModifier) ? 1 : 0;
    if (event->button() == Qt::MiddleButton)
        return 1;
    return -1;
}

Qt::MouseButton buttonOfMode(int mode)
{
    switch (mode) {
    case 1: case 4: return Qt::LeftButton;
    case 2: case 5: return Qt::MiddleButton;
    case 3: case 6: return Qt::RightButton;
    default: return Qt::NoButton;
    }
}

Qt::KeyboardModifiers modifiersOfMode(int mode)
{
    return mode >= 4 && mode <= 6 ? Qt::ControlModifier : Qt::NoModifier;
}

void fillSceneMouseEvent(QGraphicsSceneMouseEvent &event, QWidget *widget,
                         Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                         const QPointF &screenPos, const QPointF &scenePos)
{
    event.setWidget(widget);
    event.setButton(button);
    event.setButtons(button);
    event.setModifiers(modifiers);
    event.setFlags(Qt::MouseEventFlags());
    // Item and scene positions are set alike, and the last and button-down positions equal the
    // current one, so the event describes a press without any movement.
    event.setPos(scenePos);
    event.setScenePos(scenePos);
    event.setLastPos(scenePos);
    event.setLastScenePos(scenePos);
    event.setScreenPos(screenPos.toPoint());
    event.setLastScreenPos(screenPos.toPoint());
    event.setButtonDownPos(button, scenePos);
    event.setButtonDownScenePos(button, scenePos);
    event.setButtonDownScreenPos(button, screenPos.toPoint());
}

QPointF constrainToAxis(const QPointF &origin, const QPointF &position,
                        const QGraphicsSceneMouseEvent *event)
{
    if (!event || !(event->modifiers() & Qt::ShiftModifier))
        return position;
    QPointF v = position - origin;
    // Drops the smaller part of the movement: from (10, 10) to (14, 30) the vector (4, 20) becomes
    // (0, 20), giving (10, 30). Equal parts keep the horizontal one.
    if (std::fabs(v.x()) < std::fabs(v.y()))
        v.setX(0);
    else
        v.setY(0);
    return origin + v;
}

bool characterItemHit(QZAQffCharacterItem *item, const QPointF &scenePos, double tolerance)
{
    if (!item)
        return false;
    const QPointF p = item->mapFromScene(scenePos);
    // The tolerance is a full width, half on each side: 6 widens each box by 3.
    const double h = tolerance / 2;
    return item->deviceAdvanceBox().adjusted(-h, -h, h, h).contains(p) ||
           item->deviceBoundingBox().adjusted(-h, -h, h, h).contains(p);
}

int hitCharacterItem(const QList<QZAQffCharacterItem *> &items, int preferred,
                     const QPointF &scenePos, double tolerance)
{
    // The preferred item is tried first, so it wins where items overlap. An index outside the
    // list, such as -1, just leaves the search in list order.
    if (preferred >= 0 && preferred < items.size() &&
        characterItemHit(items.at(preferred), scenePos, tolerance))
        return preferred;
    for (int i = 0; i < items.size(); ++i)
        if (i != preferred && characterItemHit(items.at(i), scenePos, tolerance))
            return i;
    return -1;
}

bool nearBoxEdgeOrBaseline(const QRectF &box, const QPointF &p, double tolerance)
{
    const double t = tolerance;
    // Limits the edge and baseline tests to the widened box, as each of them alone would match
    // along an endless line. Here the tolerance applies in full on each side.
    if (!box.adjusted(-t, -t, t, t).contains(p))
        return false;
    // The last test is the baseline, y = 0 in item coordinates. For a box from (0, -20) to (30, 5)
    // and tolerance 2, (15, 1) hits by the baseline, while (15, -10) misses.
    return std::fabs(p.x() - box.left()) <= t || std::fabs(p.x() - box.right()) <= t ||
           std::fabs(p.y() - box.top()) <= t || std::fabs(p.y() - box.bottom()) <= t ||
           std::fabs(p.y()) <= t;
}

int hitCharacterItemEdge(const QList<QZAQffCharacterItem *> &items, int excluded,
                         const QPointF &scenePos, double tolerance)
{
    for (int i = 0; i < items.size(); ++i) {
        QZAQffCharacterItem *item = items.at(i);
        if (i == excluded || !item)
            continue;
        if (nearBoxEdgeOrBaseline(item->deviceAdvanceBox(), item->mapFromScene(scenePos),
                                  tolerance))
            return i;
    }
    return -1;
}

bool isUniformScale(const QTransform &matrix)
{
    double sx = 0, sy = 0, dx = 0, dy = 0, fx = 0, fy = 0;
    // The factors are compared exactly, with no allowance for rounding.
    return QZAQ::scalingOf(matrix, &sx, &sy, &dx, &dy, &fx, &fy) && sx == sy;
}

bool rotationCenterHit(QZAQffCharacter *character, const QPointF &devicePos,
                       const QZAQRotateParam &param, double tolerance)
{
    if (!character)
        return false;
    double x = 0, y = 0;
    character->mapping().mapFromDevice(devicePos.x(), devicePos.y(), &x, &y);
    // The centre's x is stored relative to the character's origin, so the origin is taken off
    // before comparing. Squared distances save a root, and a distance equal to the tolerance is a
    // miss.
    const double dx = x - character->originX() - param.centerX, dy = y - param.centerY;
    return dx * dx + dy * dy < character->mapping().squaredLengthFromDevice(tolerance);
}

QTransform rotationMatrix(const QZAQffCharacter *character, const QZAQRotateParam &param)
{
    const double a = kPi * param.angle / 180;
    const double c = std::cos(a), s = std::sin(a);
    const double cx = (character ? character->originX() : 0) + param.centerX, cy = param.centerY;
    // The translation keeps the centre in place. With angle 90 and centre (100, 0), c is 0 and s
    // is 1, the translation is (100, -100), and (200, 0) maps to (100, 100).
    return QTransform(c, s, -s, c, s * cy + (1 - c) * cx, (1 - c) * cy - s * cx);
}

void rotationAngleFromDrag(const QZAQffCharacter *character, const QPointF &start,
                           const QPointF &current, QZAQRotateParam &param)
{
    if (!character)
        return;
    const QPointF c =
        character->mapping().mapToDevice(character->originX() + param.centerX, param.centerY);
    const QPointF a = current - c, b = start - c;
    // Device y grows downwards, so it is negated to make counterclockwise angles positive, as
    // rotationMatrix takes them in font units.
    double angle = 180 * (std::atan2(-a.y(), a.x()) - std::atan2(-b.y(), b.x())) / kPi;
    // Takes the short way round where atan2 jumps: from 170 to -170 degrees the difference is
    // -340, which becomes 20.
    if (angle > 180)
        angle -= 360;
    else if (angle < -180)
        angle += 360;
    param.angle = angle;
}

void setRotationCenterFromMode(QZAQffCharacter *character, QZAQRotateParam &param)
{
    if (!character)
        return;
    // The low four bits choose the centre: 1 the character's origin, 2 the middle of the em box, 3
    // the middle of the selection. Other values keep the present centre.
    const int mode = param.flags & 0xf;
    if (mode == 1) {
        param.centerX = param.centerY = 0;
        return;
    }
    if (mode != 2 && mode != 3)
        return;
    const QRectF r = mode == 2 ? character->deviceEmRect() : character->selectionDeviceRect(true);
    // An empty rectangle, as a selection may give, has no usable middle, so the origin serves
    // instead.
    if (!r.isValid()) {
        param.centerX = param.centerY = 0;
        return;
    }
    double x = 0, y = 0;
    character->mapping().mapFromDevice(r.center().x(), r.center().y(), &x, &y);
    // Stored relative to the origin, which rotationMatrix and rotationCenterHit apply again.
    param.centerX = x - character->originX();
    param.centerY = y;
}

double emToSelectionOffsetY(QZAQffCharacter *character)
{
    if (!character)
        return 0;
    bool found = false;
    const QRectF sel = character->selectionDeviceRect(false, &found);
    if (!found)
        return 0;
    // A difference in device units: positive when the em box's middle has the larger device y.
    return character->deviceEmRect().center().y() - sel.center().y();
}

QPointF digitizeRubberStart(const QZAQOutline *outline, int mode, const QPointF &fallback)
{
    if (!outline || outline->contourCount() <= 0)
        return fallback;
    int first = 0, last = 0;
    bool closed = true;
    // Only the last contour counts, and only while it is open; a closed one has no end to draw
    // from.
    if (!outline->contourRange(outline->contourCount() - 1, &first, &last, &closed) || closed)
        return fallback;
    const int n = last - first + 1;
    if (outline->format() == QZAQOutline::BezierOutline && mode == 3 && n > 2)
        return fallback;
    // Takes the point before the last one, or the sole point: a contour of points 4 to 7 gives
    // point 6.
    const int i = n > 1 ? last - 1 : last;
    return QPointF(outline->xCoordinates()[i], outline->yCoordinates()[i]);
}

int compareDrawKind(int index, const int16_t *kinds, int current, int twin, bool useTwin,
                    int format)
{
    // The current point takes its kind from twin when useTwin is set, so twin must then be a valid
    // index into kinds. Without kinds the result is 13.
    int kind = index == current ? (useTwin && kinds ? kinds[twin] : 13) : (kinds ? kinds[index] : 13);
    if (kind == 15 && format == QZAQOutline::BezierOutline)
        kind = 13;
    return kind;
}

void snapMeasureToAxis(QZAQMeasureParameter &p)
{
    // The start point stays and the end moves: (0, 0) to (3, 10) becomes (0, 0) to (0, 10). Equal
    // distances give a horizontal line.
    if (std::fabs(p.y2 - p.y1) > std::fabs(p.x2 - p.x1))
        p.x2 = p.x1;
    else
        p.y2 = p.y1;
}

void clearMeasureParameter(QZAQMeasureParameter &p)
{
    p.flags = 0;
    p.x1 = p.y1 = p.x2 = p.y2 = 0;
}

QPoint labelTopLeft(QWidget *label, const QPoint &anchor)
{
    if (!label)
        return anchor;
    // Puts the label up and left of the anchor with a gap of 3: a 40 by 20 label at anchor (100,
    // 100) starts at (57, 77).
    return anchor - QPoint(label->width() + 3, label->height() + 3);
}
