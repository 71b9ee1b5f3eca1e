// The graphics item base's edit bracket and the SMF item on it: the
// glyph's SMF character, the element steps, the bounding rectangle and the
// repaint of the old and new bounds.

// The core headers come before Qt's: Qt defines "slots" as a macro.
#include "fontstore/fontstore.h"

#include <QCoreApplication>
#include <QFile>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "fontfiles/test_font.h"
#include "gui/glyph/windows/qzaqsmfitem.h"
#include "gui_test_util.h"

namespace {

const char *kStrokes = "7,stem,1\n3,2,0,0,100,100\n"
                       "8,bar,1\n4,2,0,0,100,0\n";
// Glyph 65: stem, bar, stem; 68: a box of zero height.
const char *kElements = "65,3,7,0,0,100,200,8,0,100,100,200,7,100,0,200,200\n"
                        "68,1,8,0,10,100,10\n";

class SmfItemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app = std::make_unique<QApplication>(args.argc, args.argv);
        ASSERT_TRUE(dir.isValid());
        const QString e = dir.filePath("e.smf"), s = dir.filePath("s.smf");
        write(e, kElements);
        write(s, kStrokes);
        QZAQSmfSettings st;
        st.setFlags(1);
        st.setElementPath(e.toLocal8Bit().constData());
        st.setStrokePath(s.toLocal8Bit().constData());
        st.readWrite("/tool/gedt/func", true);
        QZAQSmfData::instance().close();
        QZAQSmfData::instance().setPreferredElement(-1);
    }
    void TearDown() override
    {
        QSettings().remove("/tool/gedt/func/smf");
        QZAQSmfData::instance().close();
        QZAQSmfData::instance().readPrefs();
        app.reset();
    }
    static void write(const QString &path, const char *text)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    int element(const QZAQSmfItem &item)
    {
        int id = -2;
        item.currentElement(&id, nullptr, nullptr, nullptr);
        return id;
    }

    TestArgs args;
    std::unique_ptr<QApplication> app;
    QTemporaryDir dir;
};

TEST_F(SmfItemTest, GlyphStepsAndBounds)
{
    QGraphicsScene scene;
    QZAQSmfItem item(nullptr, &scene);
    EXPECT_EQ(item.scene(), &scene);
    EXPECT_TRUE(item.boundingRect().isNull());
    EXPECT_EQ(element(item), -1);

    RecordingSink sink;
    ASSERT_TRUE(item.setGlyph(65));
    const char *name = nullptr;
    bool back = true, forward = false;
    int id = 0;
    ASSERT_TRUE(item.currentElement(&id, &name, &back, &forward));
    EXPECT_EQ(id, 7);
    EXPECT_STREQ(name, "stem");
    EXPECT_FALSE(back);
    EXPECT_TRUE(forward);
    // Boxes 0..200 by 0..200, y up: the device rectangle is 200 by 200 and
    // one unit larger on every side.
    const QRectF r = item.boundingRect();
    EXPECT_DOUBLE_EQ(r.width(), 202.0);
    EXPECT_DOUBLE_EQ(r.height(), 202.0);

    // Steps: asking moves nothing; applying tells whether another step is
    // possible.
    EXPECT_TRUE(item.stepElement(false, false));
    EXPECT_EQ(element(item), 7);
    EXPECT_TRUE(item.stepElement(false, true));
    EXPECT_EQ(element(item), 8);
    EXPECT_FALSE(item.stepElement(false, true));
    EXPECT_EQ(element(item), 7);
    EXPECT_FALSE(item.stepElement(false, true));
    EXPECT_TRUE(item.stepElement(true, true));
    EXPECT_EQ(element(item), 8);

    // A box of zero height: the rectangle (0, 0, 0, 0).
    ASSERT_TRUE(item.setGlyph(68));
    EXPECT_EQ(element(item), 8);
    EXPECT_EQ(item.boundingRect(), QRectF(0, 0, 0, 0));
    // -1 and an unknown glyph empty the item.
    EXPECT_TRUE(item.setGlyph(-1));
    EXPECT_EQ(element(item), -1);
    EXPECT_TRUE(item.boundingRect().isNull());
    EXPECT_TRUE(item.setGlyph(99));
    EXPECT_EQ(element(item), -1);
    EXPECT_FALSE(item.stepElement(false, true));
    EXPECT_FALSE(item.isEditing());
    EXPECT_TRUE(sink.got.isEmpty());
}

TEST_F(SmfItemTest, EndOfAnEditRepaintsOldAndNewBounds)
{
    QGraphicsScene scene;
    scene.setSceneRect(-500, -500, 1000, 1000);
    QZAQSmfItem item(nullptr, &scene);
    ASSERT_TRUE(item.setGlyph(65));
    const QRectF before = item.mapRectToScene(item.boundingRect());
    QCoreApplication::processEvents();
    QSignalSpy changed(&scene, &QGraphicsScene::changed);
    ASSERT_TRUE(item.setGlyph(-1));
    QCoreApplication::processEvents();
    ASSERT_GE(changed.count(), 1);
    QRectF covered;
    for (const QList<QVariant> &args : changed)
        for (const QRectF &rect : args.at(0).value<QList<QRectF>>())
            covered = covered.united(rect);
    EXPECT_TRUE(covered.contains(before)) << covered.width();

    // Painting an empty item draws nothing; a glyph draws its elements.
    QImage image(400, 400, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        item.paint(&p, nullptr);
    }
    EXPECT_EQ(image.pixel(0, 0), QColor(Qt::white).rgb());
}

TEST_F(SmfItemTest, UnbalancedEditsAreReported)
{
    QGraphicsScene scene;
    QZAQSmfItem item(nullptr, &scene);
    RecordingSink sink;
    EXPECT_TRUE(item.endEdit());
    item.continueEdit();
    EXPECT_TRUE(item.beginEdit());
    EXPECT_TRUE(item.isEditing());
    EXPECT_TRUE(item.beginEdit());
    item.continueEdit();
    EXPECT_TRUE(item.endEdit());
    EXPECT_FALSE(item.isEditing());
    // Suspended updates keep the flags and the messages.
    item.setUpdatesSuspended(true);
    EXPECT_TRUE(item.beginEdit());
    EXPECT_TRUE(item.endEdit());
    EXPECT_FALSE(item.isEditing());
    EXPECT_TRUE(item.updatesSuspended());
    EXPECT_EQ(sink.got, (QStringList{"[ERROR] End edit item without matching begin edit item.",
                                     "[ERROR] Continue edit item without matching begin edit item.",
                                     "[ERROR] Begin edit item that is being edited already."}));
    // A child item joins its parent's scene, not the given one.
    QGraphicsScene other;
    QZAQSmfItem child(&item, &other);
    EXPECT_EQ(child.scene(), &scene);
    EXPECT_EQ(other.items().size(), 0);
}

} // namespace
