// The printed page frame (header and footer bands) and the scene print with
// its choice of dialogs, answered through the printer's dialog hooks.

#include <QFileInfo>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "gui/app/qzaqapplication.h"
#include "gui/displays/qzaqprinter.h"
#include "gui_test_util.h"

namespace {

// Drives the printer without a person at the dialogs and checks what it leaves behind. The fixture
// makes one application per test; the dialog hooks are static, so TearDown puts back default ones
// before the application goes, and no hook outlives the locals it refers to. The frame test paints
// on an image and counts dark pixels, while the scene test lets hooks answer the dialogs and looks
// at the PDF files written.
class PrinterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app = std::make_unique<QZAQApplication>(args.argc, args.argv);
        app->setVersion("10.4test");
    }
    void TearDown() override
    {
        QZAQPrinter::setDialogHooks(QZAQPrinter::DialogHooks());
        app.reset();
    }
    TestArgs args;
    std::unique_ptr<QZAQApplication> app;
};

// Dark pixels inside and outside a rectangle.
std::pair<int, int> inkIn(const QImage &img, const QRect &r)
{
    // The pair is {inside, outside}. A pixel counts as ink when its grey value is below 128, so
    // light antialiasing is ignored. QRect(0, 0, 150, 40) takes in x 0 to 149 and y 0 to 39.
    int in = 0, out = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 128)
                (r.contains(x, y) ? in : out)++;
    return {in, out};
}

TEST_F(PrinterTest, HeaderAndFooterSitInTheirCornersClippedToTheirBands)
{
    QImage page(600, 800, QImage::Format_RGB32);
    page.fill(Qt::white);
    QZAQPrinter printer;
    printer.headerRect = QRect(0, 0, 600, 40);
    printer.footerRect = QRect(0, 760, 600, 40);
    QPainter painter(&page);
    painter.setFont(QFont("Serif", 31));
    // An unusual font and clip are set first, so that a frame call that fails to put the painter's
    // state back shows up in the comparisons below.
    const QFont before = painter.font();
    painter.setClipRect(QRect(5, 5, 500, 500));
    // A header text of many lines overflows its band: the clip cuts it.
    printer.printHeader(&painter, 1, 1, "Title\nline 2\nline 3\nline 4\nline 5\nline 6");
    EXPECT_EQ(painter.font(), before);
    EXPECT_EQ(painter.clipRegion(), QRegion(5, 5, 500, 500));
    printer.printFooter(&painter, 1, 1);
    EXPECT_EQ(painter.font(), before);
    EXPECT_TRUE(painter.hasClipping());
    painter.end();

    const auto header = inkIn(page, QRect(0, 0, 600, 40));
    EXPECT_GT(header.first, 0);
    // Everything drawn lies in the two bands.
    const auto bands = inkIn(page, QRect(0, 0, 600, 40));
    const auto footer = inkIn(page, QRect(0, 760, 600, 40));
    EXPECT_GT(footer.first, 0);
    // Ink outside the header band must equal the ink inside the footer band. With 120 dark pixels
    // in the footer and 5 strays between the bands, the left side would be 125 and the check would
    // fail.
    EXPECT_EQ(bands.second, footer.first);
    // The corners: left and right parts of both bands carry ink; the footer
    // texts sit on its bottom edge.
    EXPECT_GT(inkIn(page, QRect(0, 0, 150, 40)).first, 0);
    EXPECT_GT(inkIn(page, QRect(450, 0, 150, 40)).first, 0);
    EXPECT_GT(inkIn(page, QRect(0, 780, 150, 20)).first, 0);
    EXPECT_GT(inkIn(page, QRect(450, 780, 150, 20)).first, 0);
    // Rows 760 to 767, the top of the footer band, must stay blank, which shows that the text is
    // set against the bottom.
    EXPECT_EQ(inkIn(page, QRect(0, 760, 600, 8)).first, 0);

    // An empty header text leaves the top left empty.
    page.fill(Qt::white);
    // The painter was ended above, so begin() starts with a fresh state: the clip and font set
    // earlier no longer apply.
    painter.begin(&page);
    printer.printHeader(&painter, 1, 1, QString());
    painter.end();
    EXPECT_EQ(inkIn(page, QRect(0, 0, 150, 40)).first, 0);
    EXPECT_GT(inkIn(page, QRect(450, 0, 150, 40)).first, 0);
    EXPECT_EQ(QZAQPrinter::labelFont().pointSizeF(), 9.0);
}

// The hooks keep a reference to this record, so it has to live as long as they can be called.
struct Calls {
    int preview = 0, pageSetup = 0, print = 0;
    std::vector<QString> order;
};

QZAQPrinter::DialogHooks hooksFor(Calls &calls, Qt::KeyboardModifiers mods, bool acceptSetup,
                                  bool choosePrinter)
{
    QZAQPrinter::DialogHooks h;
    // The modifiers come from the test case instead of the real keyboard, which makes the choice
    // of dialogs repeatable.
    h.modifiers = [mods] { return mods; };
    h.preview = [&calls](QWidget *, QPrinter *p, QZAQPrinter *receiver) {
        ++calls.preview;
        calls.order.push_back("preview");
        // Stands in for the preview drawing its pages: it calls back into the printer object,
        // which is why the Ctrl cases yield a PDF without a print dialog.
        receiver->printSceneOnPrinter(p);
    };
    h.pageSetup = [&calls, acceptSetup](QWidget *, QPrinter *) {
        ++calls.pageSetup;
        calls.order.push_back("setup");
        return acceptSetup;
    };
    h.print = [&calls, choosePrinter](QWidget *, QPrinter *p) {
        ++calls.print;
        calls.order.push_back("print");
        // A null printer means that the dialog was cancelled; returning p keeps the PDF format and
        // file name set on it.
        return choosePrinter ? p : nullptr;
    };
    return h;
}

TEST_F(PrinterTest, SceneThroughTheDialogs)
{
    QTemporaryDir dir;
    QGraphicsScene scene(0, 0, 200, 100);
    scene.addRect(10, 10, 50, 50);
    struct Case {
        const char *what;
        Qt::KeyboardModifiers mods;
        bool acceptSetup, choose;
        std::vector<QString> order;
        bool printed;
    };
    // Ctrl wins over Shift: with both held just the preview runs. Shift puts the page setup before
    // the print dialog, and cancelling the setup ends the print there.
    const std::vector<Case> cases = {
        {"Ctrl", Qt::ControlModifier, true, true, {"preview"}, true},
        {"Ctrl and Shift", Qt::ControlModifier | Qt::ShiftModifier, true, true, {"preview"}, true},
        {"Shift, setup cancelled", Qt::ShiftModifier, false, true, {"setup"}, false},
        {"Shift, setup accepted", Qt::ShiftModifier, true, true, {"setup", "print"}, true},
        {"no modifier", Qt::NoModifier, true, true, {"print"}, true},
        {"print dialog cancelled", Qt::NoModifier, true, false, {"print"}, false},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own file, so output of an earlier case cannot pass for its own. The
        // increment happens here, so the first case uses page0.pdf and later1.pdf.
        const QString out = dir.filePath(QString("page%1.pdf").arg(n++));
        QPrinter *p = app->printer();
        ASSERT_NE(p, nullptr);
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(out);
        Calls calls;
        QZAQPrinter::setDialogHooks(hooksFor(calls, c.mods, c.acceptSetup, c.choose));
        QZAQPrinter printer;
        printer.printGraphicsScene(nullptr, &scene, "Scene");
        EXPECT_EQ(calls.order, c.order);
        // QFileInfo gives size 0 for a file that does not exist, so one comparison covers both a
        // missing and an empty file.
        EXPECT_EQ(QFileInfo(out).size() > 0, c.printed);
        EXPECT_EQ(printer.scene(), nullptr);
        EXPECT_TRUE(printer.title().isEmpty());
        // Without a held scene nothing more is printed.
        const QString later = dir.filePath(QString("later%1.pdf").arg(n));
        p->setOutputFileName(later);
        printer.printSceneOnPrinter(p);
        EXPECT_FALSE(QFileInfo::exists(later));
    }
}

TEST(PrinterWithoutApplication, DoesNothing)
{
    QZAQPrinter::setApplicationHooks(nullptr, nullptr);
    QZAQPrinter::DialogHooks h;
    int calls = 0;
    h.modifiers = [] { return Qt::KeyboardModifiers(); };
    h.print = [&calls](QWidget *, QPrinter *p) { ++calls; return p; };
    QZAQPrinter::setDialogHooks(h);
    QZAQPrinter printer;
    printer.printGraphicsScene(nullptr, nullptr, "x");
    EXPECT_EQ(calls, 0);
    // This test has no fixture to reset the hooks, and the print hook refers to the local counter.
    QZAQPrinter::setDialogHooks(QZAQPrinter::DialogHooks());
}

TEST_F(PrinterTest, PageRangeOrderAndLimits)
{
    QPrinter p(QPrinter::ScreenResolution);
    QZAQPrinter printer;
    int f, l, s;
    // No range has been set on the printer, so all 5 pages are expected, counted upwards.
    printer.pageRange(&p, 5, &f, &l, &s);
    EXPECT_EQ((std::vector<int>{f, l, s}), (std::vector<int>{1, 5, 1}));
    p.setFromTo(2, 9);
    // The range 2 to 9 reaches beyond the 5 pages, so its end is cut to 5.
    printer.pageRange(&p, 5, &f, &l, &s);
    EXPECT_EQ((std::vector<int>{f, l, s}), (std::vector<int>{2, 5, 1}));
    p.setPageOrder(QPrinter::LastPageFirst);
    p.setFromTo(2, 4);
    // With the last page first the ends swap and the step is -1, so a caller counts 4, 3, 2.
    printer.pageRange(&p, 5, &f, &l, &s);
    EXPECT_EQ((std::vector<int>{f, l, s}), (std::vector<int>{4, 2, -1}));
}

} // namespace
