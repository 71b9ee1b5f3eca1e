// The settings store.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QSettings>
#include <QSpinBox>
#include <QSplitter>
#include <gtest/gtest.h>

#include "gui/dialogs/qzaqsettings.h"
#include "gui_test_util.h"

namespace {

// Checks the shared settings object against a real settings file and real widgets. The fixture
// sets the organization and application names before touching the store, because a
// default-constructed QSettings takes its file from them. The store outlives a single test, so it
// is cleared at both ends, and it is released before the application is destroyed. In the
// readWrite calls the last argument chooses the direction: true stores the widget's state, false
// restores it.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app = std::make_unique<QApplication>(args.argc, args.argv);
        QCoreApplication::setOrganizationName("BVR");
        QCoreApplication::setApplicationName("Orvandel");
        appSettings.clear();
    }
    void TearDown() override
    {
        appSettings.clear();
        appSettings.release();
        app.reset();
    }
    TestArgs args;
    std::unique_ptr<QApplication> app;
};

}  // namespace

TEST_F(SettingsTest, StoreLivesUnderTheProgramsNamesInTheTestFolder)
{
    appSettings.setValue("/tov/skeleton/path", "x.vdx");
    // Releasing comes before the probe, so that the value is in the file whose existence is
    // checked at the end.
    appSettings.release();
    const QSettings probe;
    EXPECT_EQ(probe.organizationName(), "BVR");
    EXPECT_EQ(probe.applicationName(), "Orvandel");
    // The test main points the user settings at a temporary folder.
    EXPECT_TRUE(probe.fileName().startsWith(qEnvironmentVariable("XDG_CONFIG_HOME"))) << qPrintable(probe.fileName());
    EXPECT_TRUE(QFileInfo::exists(probe.fileName()));
}

TEST_F(SettingsTest, DefaultsClearAndRelease)
{
    EXPECT_EQ(appSettings.value("/never/written", 17).toInt(), 17);
    // Asking with a default must not create the key.
    EXPECT_FALSE(appSettings.contains("/never/written"));
    appSettings.setValue("/dialog/x", 5);
    appSettings.release();
    EXPECT_EQ(appSettings.value("/dialog/x", 0).toInt(), 5);  // read back through a new QSettings
    appSettings.clear();
    EXPECT_FALSE(appSettings.contains("/dialog/x"));
    // The caller's default of 3 comes back, not the 5 stored before the clear.
    EXPECT_EQ(appSettings.value("/dialog/x", 3).toInt(), 3);
}

TEST_F(SettingsTest, GeometryOnlyForWindows)
{
    QWidget window;
    QLabel child(&window);
    // The label has a parent and so is no window: the call must store nothing under its key.
    appSettings.readWriteGeometry("/display/child/geometry", &child, true);
    EXPECT_FALSE(appSettings.contains("/display/child/geometry"));
    window.setGeometry(40, 50, 300, 200);
    appSettings.readWriteGeometry("/display/win/geometry", &window, true);
    EXPECT_TRUE(appSettings.contains("/display/win/geometry"));
    QWidget other;
    other.resize(10, 10);
    appSettings.readWriteGeometry("/display/win/geometry", &other, false);
    // The stored 300 by 200 replaces the 10 by 10 set just before.
    EXPECT_EQ(other.size(), QSize(300, 200));
    // A missing key restores nothing.
    QWidget untouched;
    untouched.resize(77, 66);
    appSettings.readWriteGeometry("/display/none/geometry", &untouched, false);
    EXPECT_EQ(untouched.size(), QSize(77, 66));
}

TEST_F(SettingsTest, WidgetValuesRoundTripAndMissingKeysKeepTheWidget)
{
    QSpinBox spin;
    spin.setRange(0, 10);
    spin.setValue(4);
    // Nothing is stored under this key yet, so the 4 must survive rather than fall to the range's
    // minimum.
    appSettings.readWriteSpinBox("/dialog/spin", &spin, false);
    EXPECT_EQ(spin.value(), 4);
    appSettings.setValue("/dialog/spin", 99);
    appSettings.readWriteSpinBox("/dialog/spin", &spin, false);
    EXPECT_EQ(spin.value(), 10);  // clamped by the spin box

    QCheckBox check;
    check.setChecked(true);
    appSettings.readWriteCheckBox("/dialog/check", &check, true);
    // The widget is changed between storing and restoring; otherwise a restore that does nothing
    // would pass.
    check.setChecked(false);
    appSettings.readWriteCheckBox("/dialog/check", &check, false);
    EXPECT_TRUE(check.isChecked());

    QComboBox combo;
    combo.addItems({"a", "b", "c"});
    combo.setCurrentIndex(2);
    appSettings.readWriteComboBox("/dialog/combo", &combo, true);
    combo.setCurrentIndex(0);
    appSettings.readWriteComboBox("/dialog/combo", &combo, false);
    EXPECT_EQ(combo.currentIndex(), 2);
}

TEST_F(SettingsTest, SplitterNeedsEverySection)
{
    QSplitter splitter;
    for (int i = 0; i < 3; ++i)
        splitter.addWidget(new QLabel("x"));
    splitter.resize(300, 100);
    splitter.setSizes({100, 100, 100});
    // The sizes are read back instead of assumed to be 100 each, since the splitter fits them to
    // its width and handles.
    const QList<int> before = splitter.sizes();
    appSettings.setValue("/display/split0", 50);
    appSettings.setValue("/display/split1", 200);
    // Each section has its own key, the base name plus its index. With split0 and split1 present
    // but split2 absent, the whole restore is dropped and not applied in part.
    appSettings.readWriteSplitter("/display/split", &splitter, false);
    EXPECT_EQ(splitter.sizes(), before);  // section 2 is missing
    appSettings.setValue("/display/split2", 50);
    appSettings.readWriteSplitter("/display/split", &splitter, false);
    // The exact sizes are left open, because the splitter may adjust the stored 50, 200, 50 to the
    // room it has.
    EXPECT_NE(splitter.sizes(), before);
}
