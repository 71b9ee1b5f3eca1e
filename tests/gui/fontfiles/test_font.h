#pragma once
// A font file over an in-memory list of numbered and named glyphs with an
// optional attached code table: the stand-in for the format classes in the
// tests of the font-file root, the font interface, the font info handle and
// the character set. It saves a text line per glyph (through a file written
// beside the target and renamed over it), supports autosave, and fails its
// save on demand.

// The core headers come before Qt's: Qt defines "slots" as a macro.
#include "fontstore/fontstore.h"

#include <QStringList>
#include <deque>
#include <string>
#include <vector>

#include "gui/fontfiles/qzaqfffile.h"
#include "gui/fontfiles/qzaqfffont.h"
#include "gui/nodetree/qzaqmessagesink.h"

class TestFont : public QZAQffFile, public QZAQffFont {
public:
    // type: the file type (13 an OpenType file).
    explicit TestFont(const QString &path, int type = 13);
    ~TestFont() override;

    // Glyphs in font order; names are kept by the font.
    TestFont &numbers(std::initializer_list<int> list);
    TestFont &names(std::initializer_list<const char *> list);
    // Reads a code-table file and attaches it; false when it cannot be read.
    bool attachCodeTable(const QString &path);

    int fontCount() override { return fonts; }
    int glyphCount(int fid) override { return hasFont(fid) ? static_cast<int>(glyphs.size()) : 0; }
    int fontFlags(int fid) override { return hasFont(fid) ? flags : 0; }
    bool setFontFlags(int fid, int value, bool) override;
    ZAQGid glyphId(int cid, int fid) override;
    int glyphIndex(const ZAQGid &id, int fid) override;
    const char *glyphKeyName() const override { return keyName.c_str(); }
    const ChaTable *codeTable() const override { return table.pchName ? &table : nullptr; }

    void createChildNodes() override;
    bool storeChildNodes() override;
    void markChanged(const char *path) override;
    void autosave();
    int autosaveRemaining() { return autosaveTimer().remainingTime(); }

    int fonts = -1;
    int flags = 0;
    bool flagsSettable = false;
    bool failSave = false;
    int saves = 0;
    int loads = 0;
    std::string keyName = "GlyInd";
    std::vector<ZAQGid> glyphs;
    ChaTable table;

private:
    bool hasFont(int fid) const { return fonts < 0 ? fid == 0 : fid >= 0 && fid < fonts; }
    std::deque<std::string> m_names;
};

// Records the messages sent while it lives.
class RecordingSink : public QZAQMessageSink {
public:
    RecordingSink() { install(this); }
    ~RecordingSink() override { uninstall(this); }
    QStringList got;
    void dispatchMessage(const QString &text, bool) override { got << text; }
    void setMessageLevel(int) override {}
};

// Writes a code-table file of the rows (header line first) to path.
bool writeCodeTable(const QString &path, const QStringList &lines);

// The timers of the autosave tests need an application object; the test
// program has none of its own.
void ensureApplication();
