// The matrix and point functions. The oracle of the decompositions is the
// transform itself: it maps the reported fixed point or centre onto itself,
// and the reported parts rebuild it.

#include <gtest/gtest.h>

#include <QPointF>
#include <QPolygon>
#include <QTransform>
#include <cmath>

#include "gui/nodetree/qzaqmatrixutil.h"

namespace {

const double pi = 3.14159265358979323846;

void expectFixed(const QTransform &m, double x, double y)
{
    const QPointF p = m.map(QPointF(x, y));
    EXPECT_NEAR(p.x(), x, 1e-9);
    EXPECT_NEAR(p.y(), y, 1e-9);
}

} // namespace

TEST(MatrixFunctions, CleanTransformSnapsWithinTolerance)
{
    QTransform m(1.5, 5e-12, 0.3, 2.0, 7.0, -3.0);
    EXPECT_TRUE(QZAQ::cleanTransform(m));
    EXPECT_EQ(m, QTransform(1.5, 0.0, 0.3, 2.0, 7.0, -3.0));

    // Exactly at the tolerance counts as within it; every coefficient snaps.
    QTransform all(1 + 5e-12, -1e-11, 1e-12, 1 - 1e-12, 1e-11, -1e-11);
    EXPECT_TRUE(QZAQ::cleanTransform(all));
    EXPECT_TRUE(all.isIdentity());
    EXPECT_EQ(all.m11(), 1.0);
    EXPECT_EQ(all.dx(), 0.0);

    const QTransform away(1.5, 2e-11, 0.3, 2.0, 7.0, -3.0);
    QTransform copy = away;
    EXPECT_FALSE(QZAQ::cleanTransform(copy));
    EXPECT_EQ(copy, away);

    QTransform identity;
    EXPECT_TRUE(QZAQ::cleanTransform(identity));
    EXPECT_TRUE(identity.isIdentity());
}

TEST(MatrixFunctions, ScalingAndTranslation)
{
    double sx, sy, tx, ty, fx, fy;
    const QTransform scale(2, 0, 0, 2, -10, -20);  // by 2 about (10, 20)
    ASSERT_TRUE(QZAQ::scalingOf(scale, &sx, &sy, &tx, &ty, &fx, &fy));
    EXPECT_EQ(sx, 2);
    EXPECT_EQ(sy, 2);
    EXPECT_EQ(tx, -10);
    EXPECT_EQ(ty, -20);
    EXPECT_EQ(fx, 10);
    EXPECT_EQ(fy, 20);
    expectFixed(scale, fx, fy);

    const QTransform uneven(0.5, 0, 0, -3, 4, 8);
    ASSERT_TRUE(QZAQ::scalingOf(uneven, &sx, &sy, &tx, &ty, &fx, &fy));
    expectFixed(uneven, fx, fy);
    EXPECT_EQ(QTransform(sx, 0, 0, sy, tx, ty), uneven);

    // A scaling in x only: y keeps 0 as its fixed coordinate, whatever dy.
    ASSERT_TRUE(QZAQ::scalingOf(QTransform(3, 0, 0, 1, 6, 5), &sx, &sy, &tx, &ty, &fx, &fy));
    EXPECT_EQ(fx, -3);
    EXPECT_EQ(fy, 0);
    EXPECT_EQ(ty, 5);

    // Shear is no scaling; the outputs keep their neutral values.
    EXPECT_FALSE(QZAQ::scalingOf(QTransform(2, 1e-9, 0, 2, 3, 4), &sx, &sy, &tx, &ty, &fx, &fy));
    EXPECT_EQ(sx, 1);
    EXPECT_EQ(sy, 1);
    EXPECT_EQ(tx, 0);
    EXPECT_EQ(ty, 0);
    // A coefficient within the snapping tolerance is no shear.
    EXPECT_TRUE(QZAQ::scalingOf(QTransform(2, 1e-12, 0, 2, 3, 4), &sx, &sy, &tx, &ty, &fx, &fy));

    ASSERT_TRUE(QZAQ::translationOf(QTransform::fromTranslate(5, 7), &tx, &ty));
    EXPECT_EQ(tx, 5);
    EXPECT_EQ(ty, 7);
    EXPECT_TRUE(QZAQ::translationOf(QTransform(1 + 1e-9, 0, 0, 1, 5, 7), &tx, &ty));
    EXPECT_FALSE(QZAQ::translationOf(QTransform(1.0000001, 0, 0, 1, 5, 7), &tx, &ty));
    EXPECT_EQ(tx, 0);
    EXPECT_EQ(ty, 0);
    EXPECT_FALSE(QZAQ::translationOf(QTransform(1, 0.5, 0, 1, 5, 7), &tx, &ty));
    EXPECT_EQ(tx, 0);
}

TEST(MatrixFunctions, Rotations)
{
    double a, cx, cy;
    const QTransform quarter(0, 1, -1, 0, 2, 0);  // 90 degrees about (1, 1)
    ASSERT_TRUE(QZAQ::rotationOf(quarter, &a, &cx, &cy));
    EXPECT_DOUBLE_EQ(a, pi / 2);
    EXPECT_DOUBLE_EQ(cx, 1);
    EXPECT_DOUBLE_EQ(cy, 1);
    expectFixed(quarter, cx, cy);

    // Rotations built by Qt about other centres: the centre stays put and
    // the angle comes back.
    for (double degrees : {-170.0, -45.0, 30.0, 135.0, 180.0}) {
        const QTransform r = QTransform::fromTranslate(-3, 11) * QTransform().rotate(degrees)
            * QTransform::fromTranslate(3, -11);
        ASSERT_TRUE(QZAQ::rotationOf(r, &a, &cx, &cy)) << degrees;
        EXPECT_NEAR(std::cos(a), std::cos(degrees * pi / 180), 1e-12) << degrees;
        EXPECT_NEAR(std::sin(a), std::sin(degrees * pi / 180), 1e-12) << degrees;
        EXPECT_NEAR(cx, 3, 1e-9) << degrees;
        EXPECT_NEAR(cy, -11, 1e-9) << degrees;
    }

    for (const QTransform &t : {QTransform(), QTransform::fromTranslate(5, -2)}) {
        a = cx = cy = 9;
        EXPECT_TRUE(QZAQ::rotationOf(t, &a, &cx, &cy));
        EXPECT_EQ(a, 0);
        EXPECT_EQ(cx, 0);
        EXPECT_EQ(cy, 0);
    }
    const QTransform refused[] = {QTransform(-1, 0, 0, 1, 0, 0), QTransform(2, 0, 0, 2, 0, 0),
                                  QTransform(1, 0.5, 0, 1, 0, 0)};
    for (const QTransform &t : refused) {
        a = cx = cy = 9;
        EXPECT_FALSE(QZAQ::rotationOf(t, &a, &cx, &cy));
        EXPECT_EQ(a, 0);
        EXPECT_EQ(cx, 0);
        EXPECT_EQ(cy, 0);
    }
}

TEST(MatrixFunctions, DominantAxisAndPolygonArea)
{
    QPointF v(3, -4);
    EXPECT_EQ(&QZAQ::constrainToAxis(v), &v);
    EXPECT_EQ(v, QPointF(0, -4));
    v = QPointF(4, 4);
    EXPECT_EQ(QZAQ::constrainToAxis(v), QPointF(4, 0));
    v = QPointF(-5, 2);
    EXPECT_EQ(QZAQ::constrainToAxis(v), QPointF(-5, 0));

    EXPECT_FALSE(QZAQ::hasNegativeArea(QPolygon()));
    EXPECT_FALSE(QZAQ::hasNegativeArea(QPolygon({QPoint(5, 7)})));
    const QPolygon square({QPoint(0, 0), QPoint(10, 0), QPoint(10, 10), QPoint(0, 10)});
    QPolygon reversed;
    for (int i = square.size() - 1; i >= 0; --i)
        reversed << square.at(i);
    EXPECT_FALSE(QZAQ::hasNegativeArea(square));
    EXPECT_TRUE(QZAQ::hasNegativeArea(reversed));
    // The sum wraps around in 32 bits: twice the area of this square,
    // 3.2e9, reads as a negative number.
    const int s = 40000;
    const QPolygon big({QPoint(0, 0), QPoint(s, 0), QPoint(s, s), QPoint(0, s)});
    EXPECT_TRUE(QZAQ::hasNegativeArea(big));
}
