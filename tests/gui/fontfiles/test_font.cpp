/*
 * A font file for tests that keeps its glyph ids in one list, where an id's position is its cid,
 * so lookups in both directions read the same data. A change starts the autosave timer, whose
 * timeout writes a side copy and records its path. The next successful save writes the ids out,
 * clears the change state, stops the timer and removes that copy.
 */
#include "test_font.h"

#include <QFile>
#include <QCoreApplication>
#include <QFileInfo>
#include <QSaveFile>

TestFont::TestFont(const QString &path, int type) : QZAQffFile(path, 3)
{
    setFileType(type);
    cha_table_init(&table);
    // A coarse timer may report its remaining time up to 5 % late: the
    // tests measure it.
    autosaveTimer().setTimerType(Qt::PreciseTimer);
    QObject::connect(&autosaveTimer(), &QTimer::timeout, [this] { autosave(); });
}

TestFont::~TestFont()
{
    // Done here because virtual calls from the base destructor would no longer reach this class's
    // overrides.
    revertFile();
    cha_table_free(&table);
}

TestFont &TestFont::numbers(std::initializer_list<int> list)
{
    for (int n : list)
        glyphs.push_back(ZAQGid(n));
    return *this;
}

TestFont &TestFont::names(std::initializer_list<const char *> list)
{
    for (const char *n : list) {
        m_names.emplace_back(n);
        glyphs.push_back(ZAQGid(m_names.back().c_str()));
    }
    return *this;
}

bool TestFont::attachCodeTable(const QString &path)
{
    return cha_table_read(QFile::encodeName(path).constData(), &table) == 0;
}

bool TestFont::setFontFlags(int fid, int value, bool)
{
    if (!flagsSettable || !hasFont(fid))
        return false;
    flags = value;
    return true;
}

ZAQGid TestFont::glyphId(int cid, int fid)
{
    // With three glyphs, cid 2 is the last one found; 3 or -1 gives a default id.
    if (!hasFont(fid) || cid < 0 || cid >= static_cast<int>(glyphs.size()))
        return ZAQGid();
    return glyphs[static_cast<size_t>(cid)];
}

int TestFont::glyphIndex(const ZAQGid &id, int fid)
{
    if (!hasFont(fid) || !id.isValid())
        return -1;
    // With duplicate ids the lowest cid wins.
    for (size_t i = 0; i < glyphs.size(); ++i)
        if (glyphs[i] == id)
            return static_cast<int>(i);
    return -1;
}

void TestFont::createChildNodes()
{
    beginChildUpdate();
    endChildUpdate();
    setStatus(0);  // loaded
    ++loads;
}

bool TestFont::storeChildNodes()
{
    // Counts attempts, so failed saves are included.
    ++saves;
    if (failSave) {
        QZAQMessageSink::message(QStringLiteral("[ERROR] save failed."), true);
        return false;
    }
    // The new content goes beside the file and replaces it only once it is
    // complete.
    QSaveFile out(filePath());
    if (!out.open(QIODevice::WriteOnly))
        return false;
    for (const ZAQGid &g : glyphs) {
        char buffer[64];
        out.write(g.toText(buffer, sizeof buffer));
        out.write("\n");
    }
    // Each failure returns before the cleanup below, so the change mark, the timer and the
    // autosave copy outlive a failed save.
    if (!out.commit())
        return false;
    setStatus(0);
    clearFileChanged();
    autosaveTimer().stop();
    if (!autosavePath().isEmpty()) {
        QFile::remove(autosavePath());
        setAutosavePath(QString());
    }
    return true;
}

void TestFont::markChanged(const char *path)
{
    QZAQffFile::markChanged(path);
    // A running timer is not restarted: with a 10 s interval, changes at 0 s and 4 s still
    // autosave at 10 s. A negative timeout turns autosaving off.
    if (autosaveTimeout() >= 0 && !autosaveTimer().isActive())
        autosaveTimer().start();
}

void TestFont::autosave()
{
    const QString copy = filePath() + QStringLiteral("_AUTOSAVE");
    QFile out(copy);
    if (!out.open(QIODevice::WriteOnly))
        return;
    // A fixed marker, not the glyph list.
    out.write("autosave\n");
    out.close();
    QZAQMessageSink::message(QStringLiteral("[NOTE] Auto-saving file \"%1\".").arg(fileName()), true);
    setAutosavePath(copy);
}

bool writeCodeTable(const QString &path, const QStringList &lines)
{
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write("Version 002.000\nStarttable\n");
    for (const QString &line : lines)
        out.write(line.toLatin1() + "\n");
    out.write("Endtable\n");
    return true;
}

void ensureApplication()
{
    // Static because QCoreApplication keeps references to argc and argv for its whole life.
    static int argc = 1;
    static char name[] = "test_gui_fontfiles";
    static char *argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);  // lives as long as the program
}
