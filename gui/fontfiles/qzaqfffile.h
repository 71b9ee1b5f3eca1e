#pragma once
// The root node of the node tree of one open font file and the common base
// of every font-file class. It holds what every font file has whatever its
// format: the file path in two forms, the file-type code, the save options,
// the changed flag, the remembered selections (the first one holds the path
// of the last change), and the signals by which editors, views and node
// handles learn that the file changed.
//
// Autosave: a class that supports it connects the autosave timer's
// timeout() to its autosave slot, starts the timer in its markChanged (after
// this class's form) when the timeout is 0 or more and the timer is idle,
// writes the copy beside the file (path + "_AUTOSAVE") and records it with
// setAutosavePath, and after a successful save clears the changed flag, stops
// the timer and removes the copy.

#include <QString>
#include <QTimer>
#include <string>

#include "gui/nodetree/qzaqfffileinterface.h"
#include "gui/nodetree/qzaqffnode.h"

class QZAQffSelection;

class QZAQffFile : public QZAQffNode, public QZAQffFileInterface {
    Q_OBJECT
    Q_INTERFACES(QZAQffFileInterface)
public:
    // rights: 1 read, 2 write (bits); 0 takes them from the file's access.
    // The path need not exist; it is stored in its absolute form.
    QZAQffFile(const QString &path, unsigned accessRights);
    ~QZAQffFile() override;

    // ---- The file ----
    const QString &filePath() const override { return m_path; }
    const char *filePathCStr() const override { return m_pathBytes.c_str(); }
    QString fileName() const override;
    // The file's changed flag (the node's own flag is QZAQffNode::isChanged).
    bool isChanged() const override { return m_fileChanged; }
    bool hasSaveOption(const char *option) const override;
    // In a font file of several fonts, the font index that the handle's path
    // names (parseGlyphNodePath of the font interface); -1 otherwise.
    int fontIndexOf(QZAQffXNode &handle) override;
    void addSaveOption(const char *name);
    void clearSaveOptions() { m_saveOptions.clear(); }
    // Clears the changed flag (after a successful save).
    void clearFileChanged();
    virtual void setFilePath(const QString &path);

    // ---- Node operations ----
    int fileType() const override { return m_fileType; }
    unsigned accessRights() const override;
    // Records the change, posts a note, sets the changed flag and emits
    // formatChanged with the path.
    void markChanged(const char *path) override;
    const QZAQffSelection *changeSelection() const override { return m_changeSelection; }
    const QZAQffSelection *fileSelection2() const override { return m_selection2; }
    const QZAQffSelection *fileSelection3() const override { return m_selection3; }

    void rememberChange(const char *path, int first, int last);
    static void storeSelection(QZAQffFile *file, QZAQffSelection **slot, const char *path,
                               int first, int last);
    // Drops the loaded children; the next access creates them again from the
    // file. Sets the state to 1 and returns it.
    int revertFile();

    // ---- Autosave and saving ----
    // The interval in milliseconds; negative switches autosave off and
    // removes the last autosave copy.
    void setAutosaveTimeout(int milliseconds);
    int autosaveTimeout() const { return m_autosaveTimeout; }
    const QString &autosavePath() const { return m_autosavePath; }
    bool isAutosaveRunning() const { return m_autosaveTimer.isActive(); }
    // Saves the file under path (the current one or a new one) and returns
    // the node state: 0 saved, 2 the path is not writable or the save
    // failed, or the state a derived class set. A new path is taken over
    // (filePathChanged) before the tree is stored; the file at that path
    // is replaced only by a complete new one.
    int saveAs(const QString &path);

signals:
    void formatChanged(const char *path);
    void formatChanged();
    void formatRevised();
    void changedFlagChanged();
    void filePathChanged();
    // A font file emits "CHA" when a code table is attached or dropped.
    void attachmentChanged(const char *name);
    void attributesChanged();

protected:
    void setFileType(int type) { m_fileType = type; }
    QTimer &autosaveTimer() { return m_autosaveTimer; }
    void setAutosavePath(const QString &path) { m_autosavePath = path; }

private:
    void storePath(const QString &path);

    QString m_path;
    std::string m_pathBytes;
    std::string m_saveOptions;
    int m_fileType = 0;
    bool m_fileChanged = false;
    QZAQffSelection *m_changeSelection = nullptr;
    QZAQffSelection *m_selection2 = nullptr;
    QZAQffSelection *m_selection3 = nullptr;
    QTimer m_autosaveTimer;
    int m_autosaveTimeout = -1;
    QString m_autosavePath;
};
