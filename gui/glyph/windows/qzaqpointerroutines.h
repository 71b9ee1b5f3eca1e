#pragma once
// Small routines that the editing functions share to read mouse input and
// to do the geometry of one glyph in its character object: mouse modes, the
// Shift constraint, hit tests against character items, the rotation centre
// and angle, the rubber line of digitising and a few measurements.
//
// Mouse mode: 0 none, 1 left, 2 middle, 3 right, 4 to 6 the same with
// exactly Ctrl held.

#include <QList>
#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QTransform>
#include <cstdint>

class QGraphicsSceneMouseEvent;
class QWidget;
class QZAQffCharacter;
class QZAQffCharacterItem;
class QZAQOutline;

// The fields of the rotation function's parameters that these routines
// use: the low four bits of flags choose the centre (1 glyph origin, 2 em
// square centre, 3 selection centre); centre x is relative to the origin.
struct QZAQRotateParam {
    int32_t flags = 1;
    double angle = 0;
    double centerX = 0;
    double centerY = 0;
};

// The measuring function's line.
struct QZAQMeasureParameter {
    int32_t flags = 0;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

int mouseMode(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
int mouseModeOf(const QGraphicsSceneMouseEvent *event);
int digitizeMouseMode(const QGraphicsSceneMouseEvent *event);
int interpolationMouseMode(const QGraphicsSceneMouseEvent *event);
Qt::MouseButton buttonOfMode(int mode);
Qt::KeyboardModifiers modifiersOfMode(int mode);
void fillSceneMouseEvent(QGraphicsSceneMouseEvent &event, QWidget *widget,
                         Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                         const QPointF &screenPos, const QPointF &scenePos);

QPointF constrainToAxis(const QPointF &origin, const QPointF &position,
                        const QGraphicsSceneMouseEvent *event);
bool characterItemHit(QZAQffCharacterItem *item, const QPointF &scenePos, double tolerance);
int hitCharacterItem(const QList<QZAQffCharacterItem *> &items, int preferred,
                     const QPointF &scenePos, double tolerance);
bool nearBoxEdgeOrBaseline(const QRectF &box, const QPointF &p, double tolerance);
int hitCharacterItemEdge(const QList<QZAQffCharacterItem *> &items, int excluded,
                         const QPointF &scenePos, double tolerance);
bool isUniformScale(const QTransform &matrix);

bool rotationCenterHit(QZAQffCharacter *character, const QPointF &devicePos,
                       const QZAQRotateParam &param, double tolerance);
QTransform rotationMatrix(const QZAQffCharacter *character, const QZAQRotateParam &param);
void rotationAngleFromDrag(const QZAQffCharacter *character, const QPointF &start,
                           const QPointF &current, QZAQRotateParam &param);
void setRotationCenterFromMode(QZAQffCharacter *character, QZAQRotateParam &param);
double emToSelectionOffsetY(QZAQffCharacter *character);

QPointF digitizeRubberStart(const QZAQOutline *outline, int mode, const QPointF &fallback);
int compareDrawKind(int index, const int16_t *kinds, int current, int twin, bool useTwin,
                    int format);

void snapMeasureToAxis(QZAQMeasureParameter &param);
void clearMeasureParameter(QZAQMeasureParameter &param);
QPoint labelTopLeft(QWidget *label, const QPoint &anchor);
