// Start-up of the program: names, version text, translation, resources, the
// generator window and the splash screen, and a clean end.

#include <QFile>
#include <QImage>
#include <QLocale>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSettings>
#include <QSplashScreen>
#include <QTemporaryFile>
#include <QTimer>
#include <QTranslator>
#include <clocale>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "gui/app/tovapplication.h"
#include "gui/app/tovsplash.h"
#include "gui/app/tovwidget.h"
#include "gui/nodetree/qzaqff.h"
#include "gui_test_util.h"

namespace {

// Checks the program from its resources up to a complete run. Version text, catalogue names and
// bundled files are tested directly, without an application object. The full run diverts standard
// output to a file, lets a timer close the generator window, and reads the log after the
// application is destroyed, because its closing line is expected last. Loading by system language
// is tested in child processes of this same test binary, each started with its own locale
// environment.
const char *const kIcons[] = {
    "adjusttoguideline", "affine", "background", "change_label", "clipboard", "clone", "cn", "construction",
    "copy", "crop", "cut", "delete", "digitize", "diskette", "edit", "edit_metrics", "export", "hammer", "hl",
    "horlines", "idiscon", "import", "improve", "intelligentscale", "interpolation", "italic", "kanal", "merge",
    "messages", "mirror", "modify_stems", "new", "next", "paste", "pasteshift", "preferences", "previous",
    "printer", "quickmode", "redo", "resequence", "reverttosaved", "review", "rotate", "rounding", "ruler",
    "ruler_on", "scale", "scroll", "search_and_replace", "selall", "selchar", "selchar_on", "selcont",
    "selgroup", "selgroup_on", "selpoint", "selpoint_on", "senserotation", "shift", "shiftsmooth", "tdiscon",
    "trace", "undo", "utilities", "vertlines", "xdiscon", "zoom", "zoomin", "zoomout"};

// The program and Qt versions are fixed text here, so the pattern has to change along with either.
// The day takes two places, the first of which may be an underscore, as in "Jan__5_".
const QRegularExpression kVersion(
    QStringLiteral("^10\\.4Qt5\\.13\\.1_64 built_[A-Z][a-z]{2}_[_0-9][0-9]_[0-9]{4}$"));

// Sends what the process writes to standard output into a file for a while.
class StdoutToFile {
public:
    StdoutToFile()
    {
        m_file.open();
        // Text still buffered from before belongs to the old destination, so it is flushed before
        // the descriptor is switched.
        std::fflush(stdout);
        m_saved = dup(STDOUT_FILENO);
        dup2(m_file.handle(), STDOUT_FILENO);
    }
    ~StdoutToFile() { restore(); }
    // May be called repeatedly: lines() ends the capture and the destructor calls it again, where
    // m_saved is -1 and nothing happens. The flush comes before the switch back, or buffered
    // output would miss the file.
    void restore()
    {
        if (m_saved < 0)
            return;
        std::fflush(stdout);
        dup2(m_saved, STDOUT_FILENO);
        close(m_saved);
        m_saved = -1;
    }
    QStringList lines()
    {
        restore();
        // A second QFile reads from the start; the writes through standard output have moved the
        // offset that m_file's descriptor shares.
        QFile in(m_file.fileName());
        in.open(QIODevice::ReadOnly);
        QStringList out = QString::fromLocal8Bit(in.readAll()).split('\n');
        // Text ending in a line break splits into a last empty entry. Dropping it makes last() the
        // final line written.
        while (!out.isEmpty() && out.last().isEmpty())
            out.removeLast();
        return out;
    }

private:
    QTemporaryFile m_file;
    int m_saved = -1;
};

}  // namespace

TEST(Startup, VersionText)
{
    EXPECT_TRUE(kVersion.match(TovApplication::versionText()).hasMatch()) << qPrintable(TovApplication::versionText());
}

TEST(Startup, CatalogueChosenBySystemLanguage)
{
    struct Case {
        QLocale::Language language;
        const char *name;
    } cases[] = {{QLocale::German, ":/tov_de"}, {QLocale::Japanese, ":/tov_jp"},
                 {QLocale::French, ":/tov_en"}, {QLocale::English, ":/tov_en"}};
    // French has no catalogue of its own here and falls back to the English one. Japanese gets a
    // name of its own even though the bundle holds no such file.
    for (const Case &c : cases)
        EXPECT_EQ(QZAQApplication::internalTranslationName("tov", c.language), c.name);
}

TEST(Startup, ResourceBundleHoldsArtworkAndCatalogues)
{
    for (const char *icon : kIcons) {
        const QImage image(QStringLiteral(":/%1.png").arg(icon));
        EXPECT_FALSE(image.isNull()) << icon;
    }
    const QImage splash(QStringLiteral(":/Orvandel_Splash.png"));
    // A missing image has width 0, so this also proves that the splash picture is there.
    EXPECT_GE(splash.width(), 400);
    QTranslator en, de;
    ASSERT_TRUE(en.load(":/tov_en"));
    ASSERT_TRUE(de.load(":/tov_de"));
    // The translators are asked directly without being installed, so the system language has no
    // influence on the result.
    EXPECT_EQ(en.translate("QZAQffVDXNodeDict", "/ZAQBE/FontHeader/BodySize"), "Body size");
    EXPECT_EQ(de.translate("QZAQffVDXNodeDict", "/ZAQBE/CharacterList/ScanTransitions"), QString::fromUtf8("Übergänge"));
    EXPECT_EQ(en.translate("QZAQffVDXNodeDict", "/ZAQVX"), "ZAQ-Vardus-Format.");
    // The missing Japanese file is what the child process test below relies on for its error
    // message.
    EXPECT_FALSE(QFile::exists(":/tov_jp.qm"));
}

TEST(Startup, ApplicationStartsShowsItsWindowsAndQuitsCleanly)
{
    StdoutToFile capture;
    // Stays -1 unless the event loop has run and returned.
    int exitCode = -1;
    {
        // The arguments are declared before the application and so outlive it, which QApplication
        // requires because it keeps references to them.
        TestArgs args;
        TovApplication app(args.argc, args.argv);
        EXPECT_EQ(QCoreApplication::applicationName(), "Orvandel");
        EXPECT_EQ(QCoreApplication::organizationName(), "BVR");
        EXPECT_EQ(app.shortName(), "tov");
        // With a null locale setlocale() just asks. Starting QApplication can take the locale over
        // from the environment, and numbers must still be read and written with a decimal point.
        EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
        EXPECT_TRUE(app.fileNodes().isEmpty());
        EXPECT_EQ(QZAQffApplication::firstOpenFile(), nullptr);
        ASSERT_NE(QZAQff::nodeDictionary, nullptr);
        // On a Japanese system the catalogue is missing, so the English text cannot be expected.
        if (QLocale::system().language() != QLocale::Japanese) {
            EXPECT_EQ(QZAQff::pathDescription("/ZAQBE/FontHeader/BodySize"), "Body size");
        }

        TovWidget *window = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *t = qobject_cast<TovWidget *>(w))
                window = t;
        }
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->windowTitle(), "BVR Orvandel");

        // Declared after the application, so the splash screen is deleted first.
        std::unique_ptr<QSplashScreen> splash(createSplashScreen());
        EXPECT_TRUE(splash->isVisible());
        EXPECT_FALSE(splash->pixmap().isNull());

        // Closing the generator window ends the loop while the splash is shown.
        QTimer::singleShot(0, window, &QWidget::close);
        // Guards against a hang: if closing the window does not end the loop within ten seconds,
        // exit code 3 fails the check below.
        QTimer::singleShot(10000, &app, [] { QCoreApplication::exit(3); });
        exitCode = app.exec();
    }
    EXPECT_EQ(exitCode, 0);
    // The dictionary must go with the application, not stay behind as a dangling pointer.
    EXPECT_EQ(QZAQff::nodeDictionary, nullptr);
    const QStringList out = capture.lines();
    // Failures reported while standard output was captured are in there.
    for (const QString &line : out)
        if (!line.startsWith("[NOTE] "))
            std::fprintf(stderr, "%s\n", qPrintable(line));
    // Stops here on too little output, since first() and last() need a list that is not empty.
    ASSERT_GE(out.size(), 2);
    const QString openPrefix = QStringLiteral("[NOTE] Open log for Orvandel ") + TovApplication::versionText() + " on ";
    const QString closePrefix = QStringLiteral("[NOTE] Close log for Orvandel ") + TovApplication::versionText() + " on ";
    EXPECT_TRUE(out.first().startsWith(openPrefix)) << qPrintable(out.first());
    EXPECT_TRUE(out.last().startsWith(closePrefix)) << qPrintable(out.last());
}

// Run in a child process with a chosen system language (see below).
TEST(TranslationChild, DISABLED_LoadByLanguage)
{
    TestArgs args;
    QZAQApplication app(args.argc, args.argv);
    app.setShortName("tov");
    // The log goes to standard output, where the parent process looks for the error message.
    app.setLogStream(stdout);
    // Lets the parent confirm that the chosen locale really took effect in this process.
    std::printf("language %d\n", static_cast<int>(QLocale::system().language()));
    app.loadInternalTranslation();
    app.releaseLogStream(stdout);
    std::fflush(stdout);
}

TEST(Startup, TranslationFollowsTheSystemLanguageOfTheProcess)
{
    struct Case {
        const char *lang;
        QLocale::Language language;
        bool missing;
    } cases[] = {{"de_DE.UTF-8", QLocale::German, false}, {"ja_JP.UTF-8", QLocale::Japanese, true},
                 {"fr_FR.UTF-8", QLocale::French, false}};
    for (const Case &c : cases) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("LANG", c.lang);
        // LC_ALL takes precedence over LANG and the other locale variables, so a value inherited
        // from the user's environment cannot win.
        env.insert("LC_ALL", c.lang);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        child.setProcessEnvironment(env);
        // On Linux this path names the running binary itself. The DISABLED_ prefix keeps the
        // child's test out of ordinary runs, so the flag and the filter together are needed to run
        // that one test.
        child.start("/proc/self/exe",
                    {"--gtest_also_run_disabled_tests", "--gtest_filter=TranslationChild.DISABLED_LoadByLanguage"});
        ASSERT_TRUE(child.waitForFinished(30000)) << c.lang;
        const QString out = QString::fromLocal8Bit(child.readAllStandardOutput());
        EXPECT_TRUE(out.contains(QStringLiteral("language %1\n").arg(static_cast<int>(c.language)))) << qPrintable(out);
        // Compares both ways: the Japanese case must report its missing file, and the other two
        // must not mention it.
        EXPECT_EQ(out.contains("[ERROR] Unable to load internal translation file \":/tov_jp\"."), c.missing)
            << qPrintable(out);
        EXPECT_FALSE(out.contains("Unable to load internal translation file \":/tov_de\"")) << qPrintable(out);
        EXPECT_FALSE(out.contains("Unable to load internal translation file \":/tov_en\"")) << qPrintable(out);
    }
}
