/*
 * Classifies affine transforms by comparing their coefficients within tolerances, and adds two
 * small geometry helpers. translationOf builds on scalingOf, which cleans a copy of the matrix, so
 * neither changes its argument; rotationOf reads the raw coefficients. The recognisers write all
 * their outputs even when they return false.
 */
#include "gui/nodetree/qzaqmatrixutil.h"

#include <cmath>
#include <cstdint>

namespace {

const double snapTolerance = 1e-11;
const double shapeTolerance = 1e-8;

bool snap(double &value, double clean)
{
    if (std::fabs(value - clean) <= snapTolerance) {
        value = clean;
        return true;
    }
    return false;
}

} // namespace

bool QZAQ::cleanTransform(QTransform &matrix)
{
    double m11 = matrix.m11();
    double m12 = matrix.m12();
    double m21 = matrix.m21();
    double m22 = matrix.m22();
    double dx = matrix.dx();
    double dy = matrix.dy();
    bool snapped = false;
    // The operator |= evaluates its right side each time, so all six coefficients are snapped; a
    // short-circuiting || would stop at the first success.
    snapped |= snap(m11, 1.0);
    snapped |= snap(m12, 0.0);
    snapped |= snap(m21, 0.0);
    snapped |= snap(m22, 1.0);
    snapped |= snap(dx, 0.0);
    snapped |= snap(dy, 0.0);
    if (snapped)
        matrix.setMatrix(m11, m12, matrix.m13(), m21, m22, matrix.m23(), dx, dy, matrix.m33());
    return snapped;
}

bool QZAQ::scalingOf(const QTransform &matrix, double *xScale, double *yScale, double *xShift,
                     double *yShift, double *xFixed, double *yFixed)
{
    *xScale = 1.0;
    *yScale = 1.0;
    *xShift = 0.0;
    *yShift = 0.0;
    *xFixed = 0.0;
    *yFixed = 0.0;
    QTransform clean = matrix;
    // Without this, a rounding residue such as m12 = 1e-17 would fail the exact zero test below.
    cleanTransform(clean);
    if (clean.m12() != 0.0 || clean.m21() != 0.0)
        return false;
    *xScale = clean.m11();
    *yScale = clean.m22();
    *xShift = clean.dx();
    *yShift = clean.dy();
    // Solves x = scale * x + shift: scale 2 and shift 10 give 10 / (1 - 2) = -10, and 2 * -10 + 10
    // is -10 again. A scale of exactly 1 has no single fixed point and would divide by zero.
    if (*xScale != 1.0)
        *xFixed = *xShift / (1.0 - *xScale);
    if (*yScale != 1.0)
        *yFixed = *yShift / (1.0 - *yScale);
    return true;
}

bool QZAQ::translationOf(const QTransform &matrix, double *xShift, double *yShift)
{
    double xScale, yScale, xFixed, yFixed;
    bool result = scalingOf(matrix, &xScale, &yScale, xShift, yShift, &xFixed, &yFixed);
    if (std::fabs(xScale - 1.0) > shapeTolerance || std::fabs(yScale - 1.0) > shapeTolerance)
        result = false;
    // scalingOf has already filled in the shifts when only the scales ruled out a translation, so
    // they are cleared here.
    if (!result) {
        *xShift = 0.0;
        *yShift = 0.0;
    }
    return result;
}

bool QZAQ::rotationOf(const QTransform &matrix, double *angle, double *xCentre, double *yCentre)
{
    *angle = 0.0;
    *xCentre = 0.0;
    *yCentre = 0.0;
    const double m11 = matrix.m11();
    const double m12 = matrix.m12();
    const double m21 = matrix.m21();
    const double m22 = matrix.m22();
    // The negated comparisons also reject NaN coefficients. A mirroring such as m11 = 1, m22 = -1
    // fails the second test.
    if (!(std::fabs(m12 + m21) < shapeTolerance) || !(std::fabs(m11 - m22) < shapeTolerance)
        || !(std::fabs(std::sqrt(m11 * m11 + m21 * m21) - 1.0) < shapeTolerance))
        return false;
    const double a = std::atan2(m12, m11);
    const double s = std::sin(a);
    const double k = 1.0 - std::cos(a);
    // k is a divisor below. For a quarter turn (m11 = 0, m12 = 1, m21 = -1) with dx = 10 and dy =
    // 0, s and k are 1 and the centre is (5, 5).
    if (std::fabs(k) >= shapeTolerance) {
        const double dx = matrix.dx();
        const double dy = matrix.dy();
        *angle = a;
        *xCentre = (dx - dy * s / k) / 2.0;
        *yCentre = (dx * s / k + dy) / 2.0;
    }
    return true;
}

QPointF &QZAQ::constrainToAxis(QPointF &vector)
{
    if (std::fabs(vector.y()) > std::fabs(vector.x()))
        vector.setX(0.0);
    else
        vector.setY(0.0);
    return vector;
}

bool QZAQ::hasNegativeArea(const QPolygon &polygon)
{
    const int n = polygon.size();
    // Unsigned, because signed overflow would be undefined. The sum is twice the area: the unit
    // square (0,0), (1,0), (1,1), (0,1) gives 2, its reverse -2, an empty polygon 0.
    uint32_t sum = 0;
    for (int i = 0; i < n; ++i) {
        const QPoint &p = polygon.at(i);
        const QPoint &q = polygon.at(i + 1 < n ? i + 1 : 0);
        sum += static_cast<uint32_t>(p.x()) * static_cast<uint32_t>(q.y())
            - static_cast<uint32_t>(q.x()) * static_cast<uint32_t>(p.y());
    }
    return static_cast<int32_t>(sum) < 0;
}
