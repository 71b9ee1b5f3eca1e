#pragma once
// Reading the geometry of a 2-D affine transform: snapping nearly exact
// coefficients to their exact values, and recognising a pure scaling, a pure
// translation or a pure rotation with the point that it keeps fixed. Besides
// them the restriction of a displacement to its dominant axis and the sign of
// a polygon's area. The transform maps (x, y) to (m11 x + m21 y + dx,
// m12 x + m22 y + dy); only its affine part is read.

#include <QPointF>
#include <QPolygon>
#include <QTransform>

namespace QZAQ {

// Sets each of m11, m12, m21, m22, dx and dy that lies within 1e-11 of its
// clean value (1 for m11 and m22, else 0) to that value. True when any
// coefficient is within the tolerance, which includes one that already is
// exact: the identity gives true.
bool cleanTransform(QTransform &matrix);

// The scales and translations of a transform without shear or rotation
// (after cleaning a copy), and its fixed point: per axis dx / (1 - scale),
// 0 where the scale is exactly 1. False, with the scales 1 and the rest 0,
// when m12 or m21 is not 0.
bool scalingOf(const QTransform &matrix, double *xScale, double *yScale, double *xShift,
               double *yShift, double *xFixed, double *yFixed);

// The translation of a transform whose scales lie within 1e-8 of 1 and that
// has no shear; false with (0, 0) otherwise.
bool translationOf(const QTransform &matrix, double *xShift, double *yShift);

// The angle (radians) and centre of a rotation (tolerance 1e-8; the matrix
// is not cleaned). An angle whose cosine is within 1e-8 of 1 counts as 0,
// with the centre (0, 0): the identity and pure translations give true.
// False, with all three 0, for any other transform.
bool rotationOf(const QTransform &matrix, double *angle, double *xCentre, double *yCentre);

// Keeps the larger component of a displacement and zeroes the other; a tie
// keeps x.
QPointF &constrainToAxis(QPointF &vector);

// True when the signed area of the polygon (the sum of x_i y_(i+1) -
// x_(i+1) y_i over its closed outline, in 32-bit arithmetic that wraps
// around) is negative.
bool hasNegativeArea(const QPolygon &polygon);

} // namespace QZAQ
