// The code-table attachment model over the open files of an application:
// cells and colours, refreshes of single cells on "CHA", resets when the
// list of open files changes, and Qt's model tester throughout.

// The core headers come before Qt's: Qt defines "slots" as a macro.
#include "fontstore/fontstore.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QBrush>
#include <QPalette>
#include <QSignalSpy>
#include <memory>

#include "gui/app/qzaqchaattachmodel.h"
#include "gui/app/qzaqffapplication.h"
#include "gui/fontfiles/qzaqfilesettings.h"
#include "gui/dialogs/qzaqsettings.h"
#include "gui/fontfiles/qzaqfffile.h"
#include "gui/fontfiles/qzaqfffont.h"
#include "gui_test_util.h"

namespace {

// Drives the attachment model with an application whose file list the test controls and with font
// files that attach and drop a code table on demand. The rows come from the application's list, so
// a change there resets the model, while the attachment signal of a listed file refreshes one cell
// in its row. The default layout path behind the green background comes from the shared file
// settings object, which has to read the preferences again after a stored value changes. The
// application must therefore exist, and the settings be read, before a model is built.
class FileListApp : public QZAQffApplication {
public:
    FileListApp(int &argc, char **argv) : QZAQffApplication(argc, argv) {}
    QList<QZAQffNode *> fileNodes() const override { return files; }
    void setFiles(const QList<QZAQffNode *> &list)
    {
        // The list is replaced before the signal, because slots connected to it read fileNodes()
        // while it is being emitted. Assigning files directly changes the list without telling a
        // model that already exists.
        files = list;
        emit fileNodesChanged();
    }
    QList<QZAQffNode *> files;
};

// A font file (OpenType kind) that attaches and drops a code table.
class TableFont : public QZAQffFile, public QZAQffFont {
public:
    explicit TableFont(const QString &path) : QZAQffFile(path, 3) { setFileType(13); }
    // The pointer leads into this object, so it is valid only while the font lives, and null
    // stands for no attachment.
    const ChaTable *codeTable() const override { return attached ? &table : nullptr; }
    void createChildNodes() override {}
    void attach(const char *name)
    {
        // name_ keeps its own copy of the text and pchName points into that buffer, so name_ must
        // not change without pchName being set again. The signal comes last because a listener may
        // call codeTable() at once.
        name_ = name;
        table.pchName = name_.data();
        attached = true;
        emit attachmentChanged("CHA");
    }
    void detach()
    {
        // Clearing the flag is enough: the table keeps its old name, but codeTable() no longer
        // hands it out.
        attached = false;
        emit attachmentChanged("CHA");
    }
    ChaTable table{};
    QByteArray name_;
    bool attached = false;
};

// A file of a kind that is no font.
class PlainFile : public QZAQffFile {
public:
    explicit PlainFile(const QString &path) : QZAQffFile(path, 3) {}
    void createChildNodes() override {}
};

class ChaAttachModelTest : public ::testing::Test {
protected:
    // The settings object is a singleton that outlives a single test, so storing the default path
    // is not sufficient; checkPrefs() makes it pick up the value for this test.
    void SetUp() override
    {
        app = std::make_unique<FileListApp>(args.argc, args.argv);
        // Qt derives the default place of stored settings from these two names, so they are set
        // before the first value is written.
        QCoreApplication::setOrganizationName("BVR");
        QCoreApplication::setApplicationName("Orvandel");
        appSettings.setValue("/file/chafile", "/layouts/Default.cha");
        QZAQFileSettingsObject::instance().checkPrefs();
    }
    void TearDown() override
    {
        // Clearing and then reading again keeps the default path of this test from reaching the
        // next one through the singleton. The application is destroyed last.
        appSettings.clear();
        QZAQFileSettingsObject::instance().checkPrefs();
        appSettings.release();
        app.reset();
    }
    // Declared before app so that it is destroyed after it: Qt's application object keeps
    // referring to argc and argv for its whole life.
    TestArgs args;
    std::unique_ptr<FileListApp> app;
};

QBrush background(const QAbstractItemModel &m, int row)
{
    // Column 1 is the CHA cell. If the model gives no background, the conversion yields a default
    // brush, so tests for a missing background look at the variant itself.
    return m.data(m.index(row, 1), Qt::BackgroundRole).value<QBrush>();
}

} // namespace

TEST_F(ChaAttachModelTest, CellsAndColours)
{
    QZAQChaAttachModel empty;
    EXPECT_EQ(empty.rowCount(), 0);
    EXPECT_EQ(empty.columnCount(), 2);
    EXPECT_EQ(empty.headerData(0, Qt::Horizontal).toString(), "Font File");
    EXPECT_EQ(empty.headerData(1, Qt::Horizontal).toString(), "CHA File");
    EXPECT_FALSE(empty.headerData(2, Qt::Horizontal).isValid());
    EXPECT_FALSE(empty.headerData(0, Qt::Vertical).isValid());
    EXPECT_FALSE(empty.headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());

    PlainFile plain("/fonts/plain.txt");
    TableFont none("/fonts/none.otf");
    TableFont byDefault("/fonts/default.otf");
    TableFont other("/fonts/other.otf");
    TableFont otherCase("/fonts/case.otf");
    byDefault.attach("/layouts/Default.cha");
    other.attach("/layouts/Other.cha");
    otherCase.attach("/layouts/default.cha");
    // A direct assignment is enough here, since the model under test is built afterwards and finds
    // the five files.
    app->files = {&plain, &none, &byDefault, &other, &otherCase};

    QZAQChaAttachModel model;
    // Fatal mode ends the run at the first inconsistency the tester finds. Being declared after
    // the model, the tester is destroyed before it.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(model.rowCount(), 5);
    EXPECT_EQ(model.fileNode(model.index(3, 1)), &other);

    // No font interface: empty cells without background.
    for (int c = 0; c < 2; ++c) {
        EXPECT_FALSE(model.data(model.index(0, c)).isValid());
        EXPECT_FALSE(model.data(model.index(0, c), Qt::BackgroundRole).isValid());
    }
    // A font without a code table still shows its path, and its CHA cell is hatched in black,
    // unlike the plain file in row 0, which has no brush at all.
    EXPECT_EQ(model.data(model.index(1, 0)).toString(), none.filePath());
    EXPECT_EQ(model.data(model.index(1, 1)).toString(), "");
    EXPECT_EQ(background(model, 1).style(), Qt::BDiagPattern);
    EXPECT_EQ(background(model, 1).color(), QColor(Qt::black));
    EXPECT_EQ(model.data(model.index(2, 1)).toString(), "/layouts/Default.cha");
    // Row 2 is green because its table has the path stored under /file/chafile in SetUp; row 3 has
    // another path and gets the ordinary base brush.
    EXPECT_EQ(background(model, 2), QBrush(Qt::green, Qt::SolidPattern));
    EXPECT_EQ(background(model, 3), QPalette().brush(QPalette::Base));
    // The comparison with the default layout file keeps the letter case.
    EXPECT_EQ(background(model, 4), QPalette().brush(QPalette::Base));
    EXPECT_FALSE(model.data(model.index(2, 0), Qt::BackgroundRole).isValid());
    EXPECT_FALSE(model.data(model.index(2, 1), Qt::EditRole).isValid());
    EXPECT_FALSE(model.data(model.index(2, 1), Qt::ToolTipRole).isValid());

    // Read-only: valid cells are selectable and enabled only.
    EXPECT_EQ(model.flags(model.index(2, 1)), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    EXPECT_FALSE(model.setData(model.index(2, 1), "x", Qt::EditRole));

    // Row 5 and column 2 lie just past the end of five rows and two columns, so index() returns
    // invalid indices, which must yield no data and a null node.
    for (const QModelIndex &i : {model.index(5, 0), model.index(0, 2), empty.index(0, 0)}) {
        EXPECT_FALSE(model.data(i).isValid());
        EXPECT_EQ(model.fileNode(i), nullptr);
    }
    // The model is a flat table, so a valid cell has no children.
    EXPECT_EQ(model.rowCount(model.index(0, 0)), 0);
    EXPECT_EQ(model.columnCount(model.index(0, 0)), 0);
}

TEST_F(ChaAttachModelTest, FollowsAttachmentsAndOpenFiles)
{
    TableFont first("/fonts/first.otf");
    TableFont second("/fonts/second.otf");
    TableFont outside("/fonts/outside.otf");
    app->files = {&first};
    QZAQChaAttachModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    app->setFiles({&first, &second});
    EXPECT_EQ(resets.count(), 1);
    app->setFiles({&first, &second});  // the connections stay unique
    EXPECT_EQ(resets.count(), 2);
    ASSERT_EQ(model.rowCount(), 2);

    // One dataChanged is the proof of the unique connections: had the two setFiles() calls each
    // connected this file, the count would be 2.
    second.attach("/layouts/Default.cha");
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex(), model.index(1, 1));
    EXPECT_EQ(changed[0][1].toModelIndex(), model.index(1, 1));
    // An empty role list means that any role may have changed, which is needed here because text
    // and background change together.
    EXPECT_TRUE(changed[0][2].value<QVector<int>>().isEmpty());
    EXPECT_EQ(background(model, 1), QBrush(Qt::green, Qt::SolidPattern));

    // Other kinds of attachment, and files that are not listed, change nothing.
    emit second.attachmentChanged("KFM");
    emit second.attachmentChanged(nullptr);
    outside.attach("/layouts/Other.cha");
    EXPECT_EQ(changed.count(), 1);
    second.detach();
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(background(model, 1).style(), Qt::BDiagPattern);

    // A default changed in the preferences shows after the settings object
    // reads them again.
    appSettings.setValue("/file/chafile", "/layouts/Other.cha");
    QZAQFileSettingsObject::instance().checkPrefs();
    first.attach("/layouts/Other.cha");
    EXPECT_EQ(background(model, 0), QBrush(Qt::green, Qt::SolidPattern));

    // A file deleted before the application reports it leaves empty cells.
    {
        // The application's list still holds the pointer after the delete and no signal is sent,
        // so the model has to notice the end of the file by itself. The list is replaced below
        // before it is used again.
        auto *gone = new TableFont("/fonts/gone.otf");
        app->setFiles({&first, gone});
        delete gone;
    }
    EXPECT_FALSE(model.data(model.index(1, 0)).isValid());
    EXPECT_EQ(model.fileNode(model.index(1, 0)), nullptr);
    app->setFiles({});
    EXPECT_EQ(model.rowCount(), 0);
}

TEST_F(ChaAttachModelTest, FileSettingsReadOnFirstUseAndOnCheck)
{
    // A separate object, not the singleton: its first prefs() call reads the stored value without
    // a checkPrefs() before it.
    QZAQFileSettingsObject object;
    EXPECT_EQ(object.prefs().chaFile(), "/layouts/Default.cha");
    QSignalSpy prefsChanged(&object, &QZAQFileSettingsObject::prefsChanged);
    // Reading an unchanged value sends no signal, so listeners are not woken without need.
    object.checkPrefs();
    EXPECT_EQ(prefsChanged.count(), 0);
    appSettings.setValue("/file/chafile", "/x.cha");
    object.checkPrefs();
    EXPECT_EQ(prefsChanged.count(), 1);
    EXPECT_EQ(object.prefs().chaFile(), "/x.cha");

    QZAQFileSettings settings;
    EXPECT_EQ(settings.chaFile(), "");
    // The setter returns whether the value changed, hence false for the same path again. Nothing
    // is stored until readWrite() runs with true, which joins the group and the key to
    // /file/chafile.
    EXPECT_TRUE(settings.setChaFile("/y.cha"));
    EXPECT_FALSE(settings.setChaFile("/y.cha"));
    settings.readWrite("/file", true);
    EXPECT_EQ(appSettings.value("/file/chafile").toString(), "/y.cha");
}
