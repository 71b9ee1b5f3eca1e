// The generator window: sliders and edit fields in step, the compare command
// with its messages and the generated letters, presets, skeleton font,
// export, glyph editor opening and leaving.

// The core headers come before Qt's: Qt defines "slots" as a macro.
#include "generator/generator.h"
#include "gui/glyph/character/qzaqffcharacter.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QSettings>
#include <QSlider>
#include <QTemporaryDir>
#include <QTextEdit>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>

#include "gui/app/qzaqffapplication.h"
#include "gui/app/tovapplication.h"
#include "gui/app/tovwidget.h"
#include "gui/app/zaqfontopen.h"
#include "gui/dialogs/qzaqsettings.h"
#include "gui/displays/vdxfontdisplay.h"
#include "gui/editors/qzaqfftextview.h"
#include "gui/fontfiles/qzaqffzaqfont.h"
#include "gui/fontfiles/qzaqfilesettings.h"
#include "gui/glyph/qzaqoutline.h"
#include "gui/glyph/windows/tovcharactermainwindow.h"
#include "gui_test_util.h"

// Header words of a font file, read through the font store.
std::vector<int> fontHeaderWords(const std::string &path, const std::vector<int> &words);

namespace {

// One application with its generator window, the presets of the program's
// folder and the file dialogs answered by the test.
class GeneratorWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        appSettings.clear();
        appSettings.release();
        savedChooser = TovWidget::fileChooser;
        savedWarning = TovWidget::warningBox;
        TovWidget::fileChooser = [this](int kind, QWidget *, const QString &title, const QString &,
                                        const QString &filter) {
            dialogs << QStringLiteral("%1|%2|%3").arg(kind).arg(title, filter);
            return answer;
        };
        TovWidget::warningBox = [this](QWidget *, const QString &title, const QString &text) {
            warnings << title + QLatin1Char('|') + text;
        };
        app.reset(new TovApplication(args.argc, args.argv));
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *t = qobject_cast<TovWidget *>(w))
                window = t;
        ASSERT_NE(window, nullptr);
        settle();
        window->m_log_edit->clear();
    }
    void TearDown() override
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != window)
                delete w;
        delete window;
        app.reset();
        TovWidget::fileChooser = savedChooser;
        TovWidget::warningBox = savedWarning;
    }

    // Lets the window run the generation that its changes asked for.
    void settle()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    QString log() const
    {
        QString text = window->m_log_edit->toPlainText();
        if (text.endsWith(QLatin1Char('\n')))
            text.chop(1);
        return text;
    }
    void type(QLineEdit *edit, const QString &text)
    {
        edit->setText(text);
        emit edit->editingFinished();
    }
    void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    TestArgs args;
    std::unique_ptr<TovApplication> app;
    TovWidget *window = nullptr;
    QTemporaryDir dir;
    QString answer;
    QStringList dialogs;
    QStringList warnings;
    TovWidget::FileChooser savedChooser;
    TovWidget::WarningBox savedWarning;
};

TEST_F(GeneratorWindow, StartsWithTheFirstPresetAndShowsTheGeneratedLetters)
{
    EXPECT_EQ(window->windowTitle(), "BVR Orvandel");
    EXPECT_EQ(window->m_comboBox_presets->itemText(0), "Default");
    EXPECT_EQ(window->m_lineEdit_pen_width->text(), "10");
    EXPECT_EQ(window->m_width_slider->value(), 1000);
    EXPECT_GE(window->generationCount(), 1);
    EXPECT_FALSE(window->comparePending());
    EXPECT_TRUE(QFile::exists(QString::fromLocal8Bit(window->tempFontPath())));
    // The temporary font lies in a folder that only this user can enter.
    struct stat st = {};
    ASSERT_EQ(stat(QFileInfo(QString::fromLocal8Bit(window->tempFontPath())).absolutePath().toLocal8Bit().constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    QZAQffTextView *view = window->m_text_view;
    ASSERT_EQ(view->itemCount(0), 27);
    EXPECT_EQ(view->itemGlyph(0, 0), 1);
    for (int i = 0; i < 26; ++i)
        EXPECT_EQ(view->itemGlyph(0, i + 1), 301 + i);
    QZAQffZAQFont *font = window->resultFont();
    ASSERT_NE(font, nullptr);
    for (int number : {1, 301, 318, 326}) {
        const int cid = font->glyphIndexOfNumber(number, 0);
        ASSERT_GE(cid, 0) << number;
        std::unique_ptr<QZAQOutline> outline(font->glyphOutline(0, cid, 0, 0, 1.0, 1.0, 0));
        ASSERT_NE(outline, nullptr) << number;
        EXPECT_GT(outline->contourCount(), 0) << number;
        double lsb = 0, rsb = 0, xMin = 0, xMax = 0;
        EXPECT_TRUE(font->glyphMetrics(0, cid, 0, &lsb, &rsb, nullptr, nullptr, &xMin, nullptr,
                                       &xMax, nullptr));
        EXPECT_GT(lsb + (xMax - xMin) + rsb, 0) << number;
    }
    // The view draws its letters through character objects.
    const QImage shot = view->viewport()->grab().toImage();
    for (int i = 0; i < 27; ++i) {
        ASSERT_NE(view->itemCharacter(0, i), nullptr) << i;
        EXPECT_EQ(view->itemCharacter(0, i)->status(), 0) << i;
    }
    int dark = 0;
    for (int y = 0; y < shot.height(); y += 2)
        for (int x = 0; x < shot.width(); x += 2)
            dark += qGray(shot.pixel(x, y)) < 128;
    EXPECT_GT(dark, 500);
    EXPECT_EQ(window->m_lineEdit_bodysize_in_font_file->text(), "10000");
}

TEST_F(GeneratorWindow, SliderAndEditStayInStepAndATypedValueGeneratesOnce)
{
    struct Case {
        int slider;
        const char *typed;
        int position;
        const char *text;
        int generations;
    };
    const Case cases[] = {
        {1200, "10", 1000, "10", 1},
        {1200, "10.0", 1000, "10", 1},
        {1000, "10.001", 1000, "10.001", 0},
        {1000, "10", 1000, "10", 0},
        {5000, "60", 5000, "60", 1},
        {1000, "60", 5000, "50", 1},
        {1000, "abc", 1000, "abc", 0},
        // "nan" reads as a number but is none: like text that does not read,
        // it leaves the slider and the typed text alone (the compare command
        // names the field), rather than pushing the slider to an end.
        {1000, "nan", 1000, "nan", 0},
        {1000, "NaN", 1000, "NaN", 0},
    };
    for (const Case &c : cases) {
        window->m_width_slider->setValue(c.slider);
        window->m_lineEdit_pen_width->setText(QString::number(c.slider / 100));
        settle();
        const int before = window->generationCount();
        type(window->m_lineEdit_pen_width, c.typed);
        settle();
        EXPECT_EQ(window->m_width_slider->value(), c.position) << c.typed;
        EXPECT_EQ(window->m_lineEdit_pen_width->text(), c.text) << c.typed;
        EXPECT_EQ(window->generationCount() - before, c.generations) << c.typed;
    }
    // Every slider writes its value into its own field.
    const std::pair<QSlider *, QLineEdit *> pairs[] = {
        {window->m_height_slider, window->m_lineEdit_pen_height},
        {window->m_angle_slider, window->m_lineEdit_angle},
        {window->m_xheight_slider, window->m_lineEdit_x_height},
        {window->m_ascender_slider, window->m_lineEdit_ascender},
        {window->m_descender_slider, window->m_lineEdit_descender},
        {window->m_stretch_slider, window->m_lineEdit_factor_stretch},
        {window->m_italic_slider, window->m_lineEdit_italic},
        {window->m_textura_slider, window->m_lineEdit_textura},
        {window->m_angle_slider_model2, window->m_lineEdit_angle_model2},
    };
    for (const auto &p : pairs) {
        p.first->setValue(p.first->minimum() + 50);
        EXPECT_EQ(p.second->text(), QString::number((p.first->minimum() + 50) / 100.0)) << qPrintable(p.first->objectName());
        const QString typed = QString::number(p.first->minimum() / 100.0 + 1);
        type(p.second, typed);
        EXPECT_EQ(p.first->value(), TovWidget::sliderPosition(p.first, typed.toFloat()));
        EXPECT_NEAR(p.first->value(), p.first->minimum() + 100, 1) << qPrintable(p.first->objectName());
    }
}

TEST_F(GeneratorWindow, DraggingASliderGeneratesOnceWithTheLatestValue)
{
    settle();
    const int before = window->generationCount();
    for (int v = 1010; v <= 1500; v += 10)
        window->m_width_slider->setValue(v);
    EXPECT_EQ(window->m_lineEdit_pen_width->text(), "15");
    EXPECT_TRUE(window->comparePending());
    settle();
    EXPECT_EQ(window->generationCount() - before, 1);
    EXPECT_FALSE(window->comparePending());

    // A resize regenerates (the display size follows the view), once.
    window->resize(1200, 700);
    window->resize(1300, 800);
    settle();
    EXPECT_EQ(window->generationCount() - before, 2);
}

TEST_F(GeneratorWindow, ClosingTheWindowRemovesItsPrivateFolder)
{
    const QString temp = QString::fromLocal8Bit(window->tempFontPath());
    const QString folder = QFileInfo(temp).absolutePath();
    ASSERT_TRUE(QFile::exists(temp));
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    window = nullptr;
    EXPECT_FALSE(QFile::exists(temp));
    EXPECT_FALSE(QFileInfo::exists(folder));
    // The window's geometry is kept for the next start.
    EXPECT_TRUE(appSettings.contains("/display/tovwidget/geometry"));
}

TEST_F(GeneratorWindow, CompareCommandReportsBadParametersAndGeneratesNothing)
{
    struct Case {
        QLineEdit *edit;
        const char *text;
        const char *message;
    };
    const Case cases[] = {
        {window->m_lineEdit_pen_width, "", "[ERROR] No pen width specified !"},
        {window->m_lineEdit_pen_width, "x", "[ERROR] Bad pen width specification !"},
        {window->m_lineEdit_pen_height, "", "[ERROR] No pen thickness  specified !"},
        {window->m_lineEdit_pen_height, "1,5", "[ERROR] Bad pen thickness  specification !"},
        {window->m_lineEdit_angle, "", "[ERROR] No angle specified !"},
        {window->m_lineEdit_angle, "deg", "[ERROR] Bad pen angle specification !"},
        {window->m_lineEdit_x_height, "", "[ERROR] No x-height specified !"},
        {window->m_lineEdit_x_height, "ab", "[ERROR] Bad x-height specification !"},
        {window->m_lineEdit_ascender, "", "[ERROR] No ascender specified !"},
        {window->m_lineEdit_ascender, "?", "[ERROR] Bad ascender specification !"},
        {window->m_lineEdit_descender, "", "[ERROR] No descender specified !"},
        {window->m_lineEdit_descender, "1e99", "[ERROR] Bad descender specification !"},
        {window->m_lineEdit_factor_stretch, "", "[ERROR] No stretch factor specified !"},
        {window->m_lineEdit_factor_stretch, "-", "[ERROR] Bad stretch factor specification !"},
        {window->m_lineEdit_textura, "", "[ERROR] No textura factor specified !"},
        {window->m_lineEdit_textura, "t", "[ERROR] Bad textura factor specification !"},
        {window->m_lineEdit_italic, "", "[ERROR] No italic angle specified !"},
        {window->m_lineEdit_italic, "i", "[ERROR] Bad italic angle specification !"},
        {window->m_lineEdit_angle_model2, "", "[ERROR] No angle for second model specified !"},
        {window->m_lineEdit_angle_model2, "m", "[ERROR] Bad pen angle model 2 specification !"},
        // Text that reads as a number but is none, and an x-height whose line
        // would not fit the font header's 16-bit word (40000 units).
        {window->m_lineEdit_pen_width, "nan", "[ERROR] Bad pen width specification !"},
        {window->m_lineEdit_italic, "inf", "[ERROR] Bad italic angle specification !"},
        {window->m_lineEdit_x_height, "400", "[ERROR] Bad x-height specification !"},
        {window->m_lineEdit_x_height, "-400", "[ERROR] Bad x-height specification !"},
    };
    for (const Case &c : cases) {
        const QString saved = c.edit->text();
        window->m_log_edit->clear();
        c.edit->setText(c.text);
        const int before = window->generationCount();
        window->OnCompare();
        EXPECT_EQ(log(), c.message);
        EXPECT_EQ(window->generationCount(), before);
        c.edit->setText(saved);
    }

    // A pen thicker than wide is reported and clamped; generation goes on.
    window->m_log_edit->clear();
    window->m_lineEdit_pen_height->setText("12");
    const int before = window->generationCount();
    window->OnCompare();
    EXPECT_TRUE(log().startsWith("[ERROR] Pen thickness  limited to pen width !")) << qPrintable(log());
    EXPECT_EQ(window->generationCount(), before + 1);
}

// The compare command runs the whole comparison in one call: the step lines
// go to standard output, not to the log; "OK." follows the lowercase steps and
// comes before what the capitals say; a failing step is named. The font it
// leaves is the comparison's with the window's values.
TEST_F(GeneratorWindow, CompareRunsTheComparisonWithItsStepsAndMessages)
{
    // The step lines of standard output (the application echoes its log
    // there as well).
    auto stepLines = []() {
        QStringList steps;
        for (const QString &line :
             QString::fromStdString(::testing::internal::GetCapturedStdout()).split('\n'))
            if (line.startsWith("step "))
                steps << line;
        return steps.join('|');
    };
    const QString allSteps = "step 1 of 5 |step 2 of 5 |step 3 of 5 |step 5 of 5 ";
    // Without a skeleton font (the tests have none beside the program).
    window->m_log_edit->clear();
    window->m_lineEdit_stretch_exceptions->setText("l");
    ::testing::internal::CaptureStdout();
    window->OnCompare();
    EXPECT_EQ(stepLines(), allSteps);
    EXPECT_EQ(log(), "OK.\nCould not open VDX font with skeleton data.");

    // With the shipped skeleton font (choosing it runs a comparison).
    answer = QStringLiteral(TOV_SKELETON_FONT);
    ::testing::internal::CaptureStdout();
    window->OpenSkeletonFile();
    ::testing::internal::GetCapturedStdout();
    window->m_log_edit->clear();
    ::testing::internal::CaptureStdout();
    window->OnCompare();
    EXPECT_EQ(stepLines(), allSteps);
    const QStringList lines = log().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.count("OK."), 1) << qPrintable(log());
    EXPECT_FALSE(log().contains("step ")) << qPrintable(log());
    EXPECT_FALSE(log().contains("[ERROR]")) << qPrintable(log());
    // Lowercase warnings come before "OK.", the capitals' after it.
    for (int i = lines.indexOf("OK.") + 1; i < lines.size(); ++i)
        EXPECT_FALSE(lines[i].startsWith("[WARNING] Letter ")) << qPrintable(log());

    // The window's values give the comparison's font, byte for byte.
    comparison_params p;
    p.pen_width = 1000.0f;
    p.pen_thickness = 100.0f;
    p.pen_angle = static_cast<float>(30.0 / 180.0 * 3.1415926);
    p.second_angle = static_cast<float>(45.0 / 180.0 * 3.1415926);
    p.x_height = 4000.0f;
    p.ascender = 3000.0f;
    p.descender = 3000.0f;
    p.stretch_exceptions = "l";
    p.angle_exceptions = window->m_lineEdit_chars_model2->text().toStdString();
    ASSERT_EQ(p.angle_exceptions, "vwxyz");
    int status = 0;
    std::unique_ptr<skeleton_font, void (*)(skeleton_font *)> skeleton(
        readvdxfont(TOV_SKELETON_FONT, &status), [](skeleton_font *f) { free_skeleton_font(&f); });
    ASSERT_NE(skeleton, nullptr);
    const QString mine = dir.filePath("mine.vdx");
    int step = 0;
    ASSERT_EQ(run_comparison(skeleton.get(), p, mine.toLocal8Bit().constData(), &step, {}, [](int) {}),
              0);
    QFile a(mine), b(QString::fromLocal8Bit(window->tempFontPath()));
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_TRUE(a.readAll() == b.readAll());

    // A pen too wide for the bowls fails in step 1: its cause, then the step.
    window->m_log_edit->clear();
    window->m_lineEdit_pen_width->setText("100");
    window->m_lineEdit_pen_height->setText("1");
    ::testing::internal::CaptureStdout();
    window->OnCompare();
    EXPECT_EQ(stepLines(), "step 1 of 5 ");
    EXPECT_EQ(log(), "[ERROR] No pen model: the pen is too wide for the bowl of the letters at "
                     "this x-height.\n[ERROR] Step 1 of 5: Sorry, cannot construct model. Please "
                     "change parameters.");
}

// What the generator says about a letter it leaves out reaches the window's
// log, before "OK."; at pen angle 0 every letter is built and nothing is said.
TEST_F(GeneratorWindow, LettersLeftOutAreReportedInTheLog)
{
    // Pen width, x-height, stretch and pen angle as typed; the log of the
    // comparison they give.
    auto compareWith = [this](const char *width, const char *height, const char *stretch,
                              const char *angle) {
        window->m_lineEdit_pen_width->setText(width);
        window->m_lineEdit_x_height->setText(height);
        window->m_lineEdit_factor_stretch->setText(stretch);
        window->m_lineEdit_angle->setText(angle);
        window->m_log_edit->clear();
        ::testing::internal::CaptureStdout();
        window->OnCompare();
        ::testing::internal::GetCapturedStdout();
        return log();
    };
    const QStringList lines = compareWith("50", "100", "3", "30").split(QLatin1Char('\n'));
    const int ok = lines.indexOf("OK.");
    ASSERT_GT(ok, 0) << qPrintable(lines.join('\n'));
    for (int i = 0; i < ok; ++i)
        EXPECT_TRUE(lines[i].startsWith("[WARNING] Letter ")) << qPrintable(lines[i]);
    EXPECT_TRUE(lines.contains(
        "[WARNING] Letter m spans more units than a character holds; it is left out."))
        << qPrintable(lines.join('\n'));
    QZAQffZAQFont *font = window->resultFont();
    ASSERT_NE(font, nullptr);
    EXPECT_LT(font->glyphIndexOfNumber(313, 0), 0);
    EXPECT_GE(font->glyphIndexOfNumber(301, 0), 0);

    EXPECT_EQ(compareWith("10", "40", "1", "0"),
              "OK.\nCould not open VDX font with skeleton data.");
    font = window->resultFont();
    ASSERT_NE(font, nullptr);
    for (int number = 301; number <= 326; ++number)
        EXPECT_GE(font->glyphIndexOfNumber(number, 0), 0) << number;
}

TEST_F(GeneratorWindow, DisplayRowAndBodySize)
{
    window->m_lineEdit_chars_display->setText(QString::fromUtf8("aZ1?\xC3\xA9 "));
    window->OnCompare();
    QZAQffTextView *view = window->m_text_view;
    ASSERT_EQ(view->itemCount(0), 7);
    const int expected[] = {1, 301, 126, 501, 616, -1, 999};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(view->itemGlyph(0, i), expected[i]) << i;
    EXPECT_TRUE(log().contains(QString::fromUtf8("Unsupported character \xC3\xA9 skipped ")));

    struct Code {
        char c;
        int number;
    };
    for (const Code &c : {Code{'A', 101}, Code{'z', 326}, Code{'0', 510}, Code{'9', 509},
                          Code{'~', 1337}, Code{'\\', 700}, Code{'"', 636}, Code{'\t', 0},
                          Code{'\x7f', 0}})
        EXPECT_EQ(TovWidget::zaqNumber(c.c), c.number) << int(c.c);

    window->m_lineEdit_descender->setText("x");
    window->updateBodySize();
    EXPECT_EQ(window->m_lineEdit_bodysize_in_font_file->text(), "15000");
    window->m_lineEdit_descender->setText("30.004");
    window->updateBodySize();
    EXPECT_EQ(window->m_lineEdit_bodysize_in_font_file->text(), "10000");
}

TEST_F(GeneratorWindow, StemEndingsAndLetterListsRegenerate)
{
    int before = window->generationCount();
    emit window->m_radio_basic_serifs->pressed();
    EXPECT_TRUE(window->m_radio_basic_serifs->isChecked());
    EXPECT_FALSE(window->m_radio_curved_stem_endings->isChecked());
    emit window->m_radio_curved_stem_endings->pressed();
    EXPECT_TRUE(window->m_radio_curved_stem_endings->isChecked());
    // Stretch list with a blank and a letter in both lists: steps 2 and 4 run.
    window->m_lineEdit_stretch_exceptions->setText(" v");
    emit window->m_lineEdit_stretch_exceptions->editingFinished();
    EXPECT_EQ(window->generationCount(), before + 3);
    EXPECT_TRUE(log().contains("OK.")) << qPrintable(log());
    EXPECT_FALSE(log().contains("[ERROR]")) << qPrintable(log());
    // The body-size field starts nothing.
    before = window->generationCount();
    window->m_lineEdit_bodysize_in_font_file->setText("12000");
    emit window->m_lineEdit_bodysize_in_font_file->editingFinished();
    settle();
    EXPECT_EQ(window->generationCount(), before);
}

TEST_F(GeneratorWindow, PresetsFileRulesAndMessages)
{
    const QString path = dir.filePath("p.txt");
    appSettings.setValue("/tov/presets/path", path);
    const QByteArray good = "First; 12.5 ;1;30;40;30;30;1;0;0;;vwxyz;45;abc;\n"
                            "Second;14;2;35;42;31;33.3;1.3;1;3; ;xyz;50;hello\n";
    struct Case {
        QByteArray text;
        QString message;
    };
    const Case bad[] = {
        {good + "Third;1;2;3;4;5;6;7;8;9;10;11;12\n",
         "Syntax error in parameter file line 3: 14 parameters expected, got 13. File ignored."},
        {good + "\n", "Syntax error in parameter file line 3: 14 parameters expected, got 0. File ignored."},
        {"", "Syntax error in parameter file line 1: 14 parameters expected, got 0. File ignored."},
    };
    for (const Case &c : bad) {
        writeFile(path, c.text);
        window->m_log_edit->clear();
        window->FillPresets();
        EXPECT_EQ(log(), c.message);
        ASSERT_EQ(window->m_comboBox_presets->count(), 4);
        EXPECT_EQ(window->m_comboBox_presets->itemText(3), "Preset number 3");
    }
    // The built-in "Preset number 3" as single-precision values.
    window->m_comboBox_presets->setCurrentIndex(3);
    settle();
    int before = window->generationCount();
    emit window->m_comboBox_presets->activated(3);
    EXPECT_EQ(window->generationCount(), before + 1);
    settle();
    EXPECT_EQ(window->generationCount(), before + 1);
    EXPECT_EQ(window->m_descender_slider->value(), 3329);
    EXPECT_EQ(window->m_lineEdit_descender->text(), "33.29");
    EXPECT_EQ(window->m_stretch_slider->value(), 129);
    EXPECT_EQ(window->m_lineEdit_factor_stretch->text(), "1.29");
    EXPECT_EQ(window->m_textura_slider->value(), 100);
    EXPECT_EQ(window->m_lineEdit_textura->text(), "1");
    EXPECT_EQ(window->m_lineEdit_chars_display->text(), "kvwxyz");

    writeFile(path, good);
    window->m_log_edit->clear();
    window->FillPresets();
    settle();
    EXPECT_EQ(log().count("[ERROR]"), 0) << qPrintable(log());
    ASSERT_EQ(window->m_comboBox_presets->count(), 2);
    EXPECT_EQ(window->m_lineEdit_pen_width->text(), "12.5");
    EXPECT_EQ(window->m_width_slider->value(), 1250);
    EXPECT_EQ(window->m_lineEdit_chars_display->text(), "abc");
    EXPECT_EQ(window->m_lineEdit_stretch_exceptions->text(), "");

    window->m_comboBox_presets->setCurrentIndex(1);
    before = window->generationCount();
    emit window->m_comboBox_presets->activated(1);
    settle();
    EXPECT_EQ(window->generationCount(), before + 1);
    EXPECT_EQ(window->m_lineEdit_pen_width->text(), "14");
    EXPECT_EQ(window->m_lineEdit_chars_display->text(), "hello");
    EXPECT_EQ(window->m_lineEdit_stretch_exceptions->text(), "");
    EXPECT_EQ(window->m_lineEdit_chars_model2->text(), "xyz");

    // The file dialog: a cancel changes nothing; a choice is remembered.
    answer.clear();
    window->OpenPresetsFile();
    EXPECT_EQ(dialogs.last(), "0|Select Presets File to Open|Text file (*.txt)");
    EXPECT_EQ(appSettings.value("/tov/presets/path").toString(), path);
    const QString other = dir.filePath("other.txt");
    writeFile(other, "Only;10;1;30;40;30;30;1;0;0;;vwxyz;45;xy\n");
    answer = other;
    window->OpenPresetsFile();
    EXPECT_EQ(appSettings.value("/tov/presets/path").toString(), other);
    EXPECT_EQ(window->m_comboBox_presets->itemText(0), "Only");

    appSettings.setValue("/tov/presets/path", dir.filePath("missing.txt"));
    window->m_log_edit->clear();
    window->FillPresets();
    // The table reader names the file, the window says what it gives up.
    EXPECT_EQ(log(), "cannot open input file " + dir.filePath("missing.txt") +
                         "\nCannot open presets.txt");
    EXPECT_EQ(window->m_comboBox_presets->count(), 4);
}

// A preset value "nan" stays in its field, where the compare command names
// it, instead of pushing its slider to the end of its range and generating
// with that end; a preset chosen later puts "nan" back into the field.
TEST_F(GeneratorWindow, PresetValueThatIsNoNumberIsReported)
{
    const QString path = dir.filePath("p.txt");
    appSettings.setValue("/tov/presets/path", path);
    writeFile(path, "Odd;nan;1;30;40;30;30;1;0;0;;vwxyz;45;abc\n"
                    "Good;12;1;30;40;30;30;1;0;0;;vwxyz;45;abc\n");
    window->FillPresets();
    settle();
    EXPECT_EQ(window->m_lineEdit_pen_width->text(), "nan");
    EXPECT_EQ(window->m_width_slider->value(), 1000);
    window->m_log_edit->clear();
    window->OnCompare();
    EXPECT_EQ(log(), "[ERROR] Bad pen width specification !");

    for (int i : {1, 0}) {
        window->m_comboBox_presets->setCurrentIndex(i);
        window->m_log_edit->clear();
        emit window->m_comboBox_presets->activated(i);
        settle();
    }
    EXPECT_EQ(window->m_lineEdit_pen_width->text(), "nan");
    EXPECT_EQ(window->m_width_slider->value(), 1200);
    EXPECT_EQ(log(), "[ERROR] Bad pen width specification !");
}

TEST_F(GeneratorWindow, PresetsFileLineEndsAndOverlongLines)
{
    const QString path = dir.filePath("p.txt");
    appSettings.setValue("/tov/presets/path", path);
    // Lines end at LF, CR or CR LF; no line end stays in the last field.
    for (const QByteArray &end : {QByteArray("\r\n"), QByteArray("\r"), QByteArray("\n")}) {
        writeFile(path, "First;12.5;1;30;40;30;30;1;0;0;;vwxyz;45;abc" + end +
                            "Second;14;2;35;42;31;33.3;1.3;1;3; ;xyz;50;hello" + end);
        window->m_log_edit->clear();
        window->FillPresets();
        settle();
        EXPECT_FALSE(log().contains("Syntax error")) << qPrintable(log());
        ASSERT_EQ(window->m_comboBox_presets->count(), 2);
        EXPECT_EQ(window->m_comboBox_presets->itemText(1), "Second");
        EXPECT_EQ(window->m_lineEdit_chars_display->text(), "abc");
    }
    // A line longer than the table reader takes is refused before it is
    // split into its 10 million fields.
    writeFile(path, "First;12.5;1;30;40;30;30;1;0;0;;vwxyz;45;abc\n" + QByteArray(10000000, ';'));
    window->m_log_edit->clear();
    window->FillPresets();
    EXPECT_EQ(log(), "line 2 of " + path +
                         " is longer than 10238 characters\nSyntax error in parameter file "
                         "line 2: more than 10238 characters. File ignored.");
    EXPECT_EQ(window->m_comboBox_presets->count(), 4);
}

TEST_F(GeneratorWindow, SkeletonChoiceAndDefault)
{
    answer.clear();
    int before = window->generationCount();
    window->OpenSkeletonFile();
    EXPECT_EQ(dialogs.last(), "0|Select skeleton VDX file to use|VDX file (*.vdx)");
    EXPECT_EQ(window->generationCount(), before);
    EXPECT_EQ(log(), "");

    const QString bad = dir.filePath("bad.vdx");
    writeFile(bad, "no font");
    answer = bad;
    window->OpenSkeletonFile();
    // The reader's cause first, then the window's line.
    QStringList lines = log().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 2) << qPrintable(log());
    EXPECT_TRUE(lines[0].startsWith("[ERROR] ") && lines[0].contains(bad)) << qPrintable(lines[0]);
    EXPECT_EQ(lines[1], "Cannot open VDX font with skeleton data " + bad);
    EXPECT_EQ(appSettings.value("/tov/skeleton/path").toString(), bad);
    EXPECT_EQ(window->generationCount(), before);

    // A skeleton font: step 5 strokes its characters. Whether every one of
    // them strokes is the generator's business; when step 5 succeeds the
    // capitals are in the result font.
    answer = QStringLiteral(TOV_SKELETON_FONT);
    window->m_log_edit->clear();
    window->OpenSkeletonFile();
    EXPECT_EQ(window->generationCount(), before + 1);
    EXPECT_FALSE(log().contains("Could not open VDX font with skeleton data.")) << qPrintable(log());
    if (!log().contains("[ERROR] Step 5 of 5")) {
        QZAQffZAQFont *font = window->resultFont();
        const int cid = font->glyphIndexOfNumber(101, 0);
        ASSERT_GE(cid, 0);
        std::unique_ptr<QZAQOutline> outline(font->glyphOutline(0, cid, 0, 0, 1.0, 1.0, 0));
        ASSERT_NE(outline, nullptr);
        EXPECT_GT(outline->contourCount(), 0);
    }

    // The default skeleton font lies beside the program; the tests have none
    // there, so the skeleton chosen before stays.
    window->m_log_edit->clear();
    window->OpenDefaultSkeletonFile();
    const QString missing = QCoreApplication::applicationDirPath() + "/skeleton.vdx";
    lines = log().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 2) << qPrintable(log());
    EXPECT_EQ(lines[0], "[ERROR] Cannot open the skeleton font " + missing + " (status 2).");
    EXPECT_EQ(lines[1], "Cannot open VDX font with skeleton data " + missing);
    EXPECT_EQ(window->generationCount(), before + 1);
}

TEST_F(GeneratorWindow, ExportWritesTheChosenFormReportsItAndOpensIt)
{
    // No body size: stopped before any dialog.
    window->m_lineEdit_bodysize_in_font_file->setText("");
    window->ExportFontFile();
    EXPECT_EQ(log(), "[ERROR] No body size specified !");
    EXPECT_TRUE(dialogs.isEmpty());
    window->m_lineEdit_bodysize_in_font_file->setText("15000.9");

    const QString be = dir.filePath("out.be");
    answer = be;
    window->m_log_edit->clear();
    window->ExportFontFile();
    EXPECT_EQ(dialogs.last(), "1|Select output file name for font file|Bezier font (*.be)");
    EXPECT_TRUE(warnings.isEmpty());
    EXPECT_TRUE(log().contains("Font file " + be + " exported.")) << qPrintable(log());
    EXPECT_EQ(window->windowTitle(), "BVR Orvandel:" + be);
    ASSERT_EQ(app->fileNodes().size(), 1);
    auto *file = qobject_cast<QZAQffZAQFont *>(app->fileNodes().first());
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->fileType(), 5);
    EXPECT_EQ(file->formatRootName(), "ZAQBE");
    EXPECT_GT(file->glyphCount(0), 27);
    EXPECT_EQ(appSettings.value("/directory/font").toString(), dir.path());
    // Cap height, body size, x-height and descender in the new font's header.
    EXPECT_EQ(fontHeaderWords(be.toStdString(), {59, 60, 61, 62}),
              (std::vector<int>{7000, 15000, 4000, 3000}));

    const QString vdx = dir.filePath("out.VDX");
    answer = vdx;
    window->ExportFontFile();
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_EQ(warnings.first(), "Create font data ...|Invalid file name \"out.VDX\", please keep to extension set \"be\".");
    EXPECT_TRUE(log().contains("[ERROR] Invalid file name \"out.VDX\"")) << qPrintable(log());
    ASSERT_EQ(app->fileNodes().size(), 1);
    EXPECT_EQ(qobject_cast<QZAQffZAQFont *>(app->fileNodes().first())->fileType(), 6);
    EXPECT_EQ(window->windowTitle(), "BVR Orvandel:" + vdx);
}

TEST_F(GeneratorWindow, ExportRefusesHeaderValuesThatDoNotFit)
{
    // The body size and the heights end in 16-bit header words: values that
    // do not fit are reported before any dialog, never wrapped.
    for (const char *body : {"nan", "1e20", "-1", "0", "99999", "inf"}) {
        window->m_lineEdit_bodysize_in_font_file->setText(body);
        window->m_log_edit->clear();
        window->ExportFontFile();
        EXPECT_EQ(log(), "[ERROR] Bad body size specification !") << body;
    }
    window->m_lineEdit_bodysize_in_font_file->setText("32767.5");
    struct Case {
        QLineEdit *edit;
        const char *text;
    };
    for (const Case &c : {Case{window->m_lineEdit_descender, "400"},
                          Case{window->m_lineEdit_x_height, "nan"},
                          Case{window->m_lineEdit_ascender, "300"}}) {
        const QString saved = c.edit->text();
        c.edit->setText(c.text);
        window->m_log_edit->clear();
        window->ExportFontFile();
        EXPECT_EQ(log(), "[ERROR] Bad descender, xheight, ascender specification !") << c.text;
        c.edit->setText(saved);
    }
    EXPECT_TRUE(dialogs.isEmpty());
    // The largest body size that fits is written as it is.
    answer = dir.filePath("big.be");
    window->ExportFontFile();
    EXPECT_EQ(fontHeaderWords(answer.toStdString(), {60}), std::vector<int>{32767});
}

TEST_F(GeneratorWindow, FailedOrRefusedExportKeepsTheExistingFile)
{
    const QString target = dir.filePath("keep.be");
    writeFile(target, "old contents");
    // Without the temporary font the conversion fails.
    QFile::remove(QString::fromLocal8Bit(window->tempFontPath()));
    answer = target;
    window->m_log_edit->clear();
    window->ExportFontFile();
    EXPECT_TRUE(log().contains("[ERROR] Export of font file " + target + " failed with status")) << qPrintable(log());
    EXPECT_FALSE(log().contains("exported."));
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("old contents"));
    EXPECT_TRUE(app->fileNodes().isEmpty());
    EXPECT_EQ(window->windowTitle(), "BVR Orvandel");

    // A path beyond the store's field is refused.
    window->OnCompare();
    answer = dir.path() + "/" + QString(260, QLatin1Char('a')) + ".be";
    window->m_log_edit->clear();
    window->ExportFontFile();
    EXPECT_TRUE(log().startsWith("[ERROR] The path of the output file is longer than 255 bytes")) << qPrintable(log());
}

// After a compare command that failed (values it refuses, or a model it
// cannot build) the temporary font still holds an earlier result: the export
// refuses it rather than writing that font and saying it exported the
// window's parameters.
TEST_F(GeneratorWindow, ExportAfterAFailedGenerationExportsNothing)
{
    const QString target = dir.filePath("stale.be");
    answer = target;
    for (const char *width : {"100", "nan", ""}) {
        window->m_lineEdit_pen_width->setText(width);
        window->OnCompare();
        window->m_log_edit->clear();
        dialogs.clear();
        window->ExportFontFile();
        EXPECT_EQ(log(), "[ERROR] The generated font does not follow the window's parameters: "
                         "the last generation failed. Nothing is exported.")
            << width;
        EXPECT_TRUE(dialogs.isEmpty()) << width;
        EXPECT_FALSE(QFile::exists(target)) << width;
    }
    // A generation that succeeds makes the export possible again.
    window->m_lineEdit_pen_width->setText("10");
    window->OnCompare();
    window->m_log_edit->clear();
    window->ExportFontFile();
    EXPECT_TRUE(log().contains("Font file " + target + " exported.")) << qPrintable(log());
}

// A font file that does not open leaves the window's title as it was: the
// title names only a file the window holds. The same after an export whose
// result cannot be opened as a font file of the maker's format.
TEST_F(GeneratorWindow, AFontThatDoesNotOpenKeepsTheTitle)
{
    const QString damaged = dir.filePath("damaged.be");
    writeFile(damaged, QByteArray(100, '\x7f'));
    answer = damaged;
    window->m_log_edit->clear();
    window->OpenFontFile();
    EXPECT_EQ(window->windowTitle(), "BVR Orvandel");
    EXPECT_TRUE(app->fileNodes().isEmpty());
    // The open's own message, and no second one about editing nothing.
    EXPECT_FALSE(log().contains("Failed to edit font data")) << qPrintable(log());
    EXPECT_TRUE(log().startsWith("[ERROR] ")) << qPrintable(log());

    answer = dir.filePath("noext");
    window->m_log_edit->clear();
    window->ExportFontFile();
    EXPECT_TRUE(app->fileNodes().isEmpty());
    EXPECT_EQ(window->windowTitle(), "BVR Orvandel") << qPrintable(log());
}

TEST_F(GeneratorWindow, GlyphEditorOpensFromTheFontDisplay)
{
    window->EditFontFile();
    EXPECT_EQ(log(), "[ERROR] Failed to edit font data that has not been created or opened before.");
    window->ExportOtherFonts();
    EXPECT_TRUE(log().endsWith("[ERROR] Failed to export font data that has not been created before."));

    answer = dir.filePath("edit.be");
    window->ExportFontFile();
    ASSERT_EQ(app->fileNodes().size(), 1);
    auto *file = qobject_cast<QZAQffFile *>(app->fileNodes().first());
    window->EditFontFile();
    window->EditFontFile();
    int displays = 0;
    VDXFontDisplay *display = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<VDXFontDisplay *>(w)) {
            display = d;
            ++displays;
        }
    ASSERT_EQ(displays, 1);
    EXPECT_GT(display->list()->count(), 27);

    auto editors = [] {
        QList<TovCharacterMainWindow *> list;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *e = qobject_cast<TovCharacterMainWindow *>(w))
                if (e->isVisible())
                    list << e;
        return list;
    };
    emit display->takeNode(file, "/ZAQBE/FontHeader");
    emit display->takeNode(file, "/ZAQBE/CharacterList#100000");
    EXPECT_TRUE(editors().isEmpty());
    emit display->takeNode(file, "/ZAQBE/CharacterList#1");
    emit display->takeNode(file, "/ZAQBE/CharacterList#1");
    ASSERT_EQ(editors().size(), 2);
    EXPECT_EQ(editors().first()->charNumber(), file ? qobject_cast<QZAQffZAQFont *>(file)->glyphNumber(1, 0) : -2);

    // Quit closes the editors and the window and removes the temporary font.
    const QString temp = QString::fromLocal8Bit(window->tempFontPath());
    EXPECT_TRUE(QFile::exists(temp));
    QPointer<TovWidget> guard(window);
    window->OnQuit();
    EXPECT_FALSE(QFile::exists(temp));
    EXPECT_TRUE(editors().isEmpty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
    window = nullptr;
}

TEST_F(GeneratorWindow, OpeningAFontAsksAboutAutoSavedData)
{
    answer = dir.filePath("auto.be");
    window->ExportFontFile();
    app->closeFontFile();
    const QString font = answer;
    const QString copy = font + "_AUTOSAVE";
    QFile::copy(font, dir.filePath("saved"));
    static int reply = 0;
    autosaveQuestion = [](const QString &) { return reply; };

    // Cancel keeps both files and opens nothing.
    QFile::copy(font, copy);
    reply = QMessageBox::Cancel;
    EXPECT_FALSE(app->openFontFile(font));
    EXPECT_TRUE(QFile::exists(copy));
    EXPECT_TRUE(log().contains("[NOTE] User refused to open file that has auto-saved data."));
    // No removes the copy and opens the font.
    reply = QMessageBox::No;
    EXPECT_TRUE(app->openFontFile(font));
    EXPECT_FALSE(QFile::exists(copy));
    // Yes moves the copy into place.
    QFile::copy(dir.filePath("saved"), copy);
    reply = QMessageBox::Yes;
    EXPECT_TRUE(app->openFontFile(font));
    EXPECT_FALSE(QFile::exists(copy));
    EXPECT_TRUE(QFile::exists(font));
    EXPECT_TRUE(log().contains("[NOTE] User confirmed to restore auto-saved data."));

    // A link planted under the auto-save name is not followed: the restore
    // fails and both the font and the link's target stay as they were.
    const QString victim = dir.filePath("victim");
    writeFile(victim, "not a font");
    ASSERT_TRUE(QFile::link(victim, copy));
    reply = QMessageBox::Yes;
    EXPECT_FALSE(app->openFontFile(font));
    QFile v(victim);
    ASSERT_TRUE(v.open(QIODevice::ReadOnly));
    EXPECT_EQ(v.readAll(), QByteArray("not a font"));
    QFile::remove(copy);

    // A restored copy takes the font file's permissions, not its own.
    ASSERT_TRUE(QFile::copy(dir.filePath("saved"), copy));
    ::chmod(QFile::encodeName(font).constData(), 0640);
    ::chmod(QFile::encodeName(copy).constData(), 0600);
    EXPECT_TRUE(app->openFontFile(font));
    EXPECT_FALSE(QFile::exists(copy));
    struct stat st = {};
    ASSERT_EQ(::stat(QFile::encodeName(font).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);

    // Other formats and empty files open nothing.
    EXPECT_FALSE(app->openFontFile(dir.filePath("x.otf")));
    writeFile(dir.filePath("empty.be"), "");
    EXPECT_FALSE(app->openFontFile(dir.filePath("empty.be")));
    EXPECT_TRUE(app->fileNodes().isEmpty());
}

// An opened font without code table gets the default layout file of the
// preferences when they ask for it; the window's encoding import attaches a
// chosen layout file to the held font.
TEST_F(GeneratorWindow, LayoutFilesAttachOnOpenAndOnImport)
{
    answer = dir.filePath("layout.be");
    window->ExportFontFile();
    app->closeFontFile();
    const QString font = answer;
    const QString cha = dir.filePath("layout.cha");
    writeFile(cha, "Version 002.000\nStarttable\nZAQNum;PSName\n97;a\nEndtable\n");
    auto setPrefs = [](unsigned flags, const QString &file) {
        QZAQFileSettings prefs = QZAQFileSettingsObject::instance().prefs();
        prefs.setFlags(flags);
        prefs.setChaFile(file);
        prefs.readWrite(QStringLiteral("/file"), true);
        QZAQFileSettingsObject::instance().readSettings();
    };
    auto attached = [](QZAQffNode *node) {
        QZAQffFont *f = QZAQffFont::fontOf(node);
        return f && f->codeTableName() ? QString::fromLocal8Bit(f->codeTableName()) : QString();
    };
    const unsigned import = QZAQFileSettings::ImportChaFile;
    const QString missing = dir.filePath("missing.cha");
    struct Case {
        unsigned flags;
        QString file;
        QString expected;
        const char *message;
    } cases[] = {
        {QZAQFileSettings::Autosave, cha, QString(), nullptr},
        {import, QString(), QString(), nullptr},
        {import | QZAQFileSettings::Autosave, cha, cha, "[NOTE] Import encoding file"},
        {import, missing, QString(), "[ERROR] Failed to import encoding file"},
    };
    for (const Case &c : cases) {
        window->m_log_edit->clear();
        setPrefs(c.flags, c.file);
        ASSERT_TRUE(app->openFontFile(font)) << c.flags;
        if (c.file != missing) {
            EXPECT_EQ(attached(app->fileNodes().first()), c.expected) << c.flags;
        }
        if (c.message) {
            EXPECT_TRUE(log().contains(c.message)) << qPrintable(log());
        } else {
            EXPECT_FALSE(log().contains("encoding file")) << qPrintable(log());
        }
        app->closeFontFile();
    }
    setPrefs(QZAQFileSettings::Autosave, QString());

    ASSERT_TRUE(app->openFontFile(font));
    QZAQffNode *held = QZAQffApplication::firstOpenFile();
    ASSERT_NE(held, nullptr);
    EXPECT_TRUE(attached(held).isEmpty());
    answer = cha;
    window->importEncoding();
    EXPECT_EQ(attached(held), cha);
    EXPECT_EQ(appSettings.value("/directory/cha").toString(), dir.path());
}

TEST_F(GeneratorWindow, PictureOfTheWindow)
{
    // Under a display server, TOV_WINDOW_PICTURE names a file for a grab of
    // the window with its generated letters.
    const QString picture = qEnvironmentVariable("TOV_WINDOW_PICTURE");
    window->show();
    answer = QStringLiteral(TOV_SKELETON_FONT);
    window->OpenSkeletonFile();
    window->m_lineEdit_chars_display->setText("Handgloves QUIZ 2026");
    settle();
    window->OnCompare();
    settle();
    const QPixmap grab = window->grab();
    EXPECT_FALSE(grab.isNull());
    if (!picture.isEmpty()) {
        EXPECT_TRUE(grab.save(picture));
    }
}

} // namespace
