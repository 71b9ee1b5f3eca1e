/*
 * Keeps the path, the save options, the changed flag and the autosave timing of one open font
 * file, and tells the rest of the program about edits and saves by signals. A change enters
 * through markChanged, which records it in the change selection, raises the flag and emits;
 * clearFileChanged lowers the flag again. saveAs checks the access first, takes over a new path if
 * there is one, and then has the inherited node code store the tree.
 */
#include "gui/fontfiles/qzaqfffile.h"

#include <QFile>
#include <QFileInfo>

#include "gui/fontfiles/qzaqfffont.h"
#include "gui/nodetree/qzaqffselection.h"
#include "gui/nodetree/qzaqffxnode.h"
#include "gui/nodetree/qzaqmessagesink.h"

QZAQffFile::QZAQffFile(const QString &path, unsigned accessRights)
    : QZAQffNode(nullptr, nullptr, accessRights)
{
    setRootToSelf();
    m_autosaveTimer.setSingleShot(true);
    storePath(path);  // never a derived class's setFilePath while constructing
}

QZAQffFile::~QZAQffFile()
{
    delete m_changeSelection;
    delete m_selection2;
    delete m_selection3;
}

void QZAQffFile::storePath(const QString &path)
{
    m_path = QFileInfo(path).absoluteFilePath();
    // filePathCStr hands out a pointer into this string, so a pointer fetched earlier must not be
    // used after a path change.
    m_pathBytes = QFile::encodeName(m_path).toStdString();
}

void QZAQffFile::setFilePath(const QString &path)
{
    storePath(path);
}

QString QZAQffFile::fileName() const
{
    return QFileInfo(m_path).fileName();
}

int QZAQffFile::fontIndexOf(QZAQffXNode &handle)
{
    QZAQffFont *font = QZAQffFont::fontOfHandle(handle);
    if (!font || font->fontCount() <= 0)
        return -1;
    int fontIndex = -1, glyphIndex = -1;
    font->parseGlyphNodePath(handle.pathCStr(), &fontIndex, &glyphIndex);
    return fontIndex;
}

bool QZAQffFile::hasSaveOption(const char *option) const
{
    return option && m_saveOptions.find(option) != std::string::npos;
}

void QZAQffFile::addSaveOption(const char *name)
{
    if (!name)
        return;
    if (!m_saveOptions.empty())
        m_saveOptions += ',';
    m_saveOptions += name;
}

void QZAQffFile::clearFileChanged()
{
    if (!m_fileChanged)
        return;
    m_fileChanged = false;
    emit changedFlagChanged();
}

unsigned QZAQffFile::accessRights() const
{
    // Nonzero rights of the node win. Only 0 falls through to a look at the file, made anew on
    // each call, with write access tried before read.
    const unsigned own = QZAQffNode::accessRights();
    if (own != 0)
        return own;
    if (isAccessible(m_path, 2))
        return 2;
    if (isAccessible(m_path, 1))
        return 1;
    return 0;
}

void QZAQffFile::markChanged(const char *path)
{
    QZAQffNode::markChanged(path);
    if (!signalsBlocked())
        QZAQMessageSink::message(tr("[NOTE] \"%1\" has been changed at \"%2\".")
                                     .arg(fileName(), QString::fromUtf8(path ? path : "")),
                                 true);
    rememberChange(path, -1, -1);
    // Read before the flag is set: changedFlagChanged goes out only on the step from clean to
    // changed, both formatChanged signals on each call.
    const bool wasClean = !m_fileChanged;
    m_fileChanged = true;
    // The selection keeps its own copy of the path: the caller's text may go
    // with the node that sent it.
    emit formatChanged(m_changeSelection->nodepath());
    emit formatChanged();
    if (wasClean)
        emit changedFlagChanged();
    loadChildNodes();
}

void QZAQffFile::rememberChange(const char *path, int first, int last)
{
    storeSelection(this, &m_changeSelection, path, first, last);
}

void QZAQffFile::storeSelection(QZAQffFile *, QZAQffSelection **slot, const char *path, int first,
                                int last)
{
    if (!slot)
        return;
    if (*slot)
        (*slot)->set(path, static_cast<unsigned>(first), static_cast<unsigned>(last));
    else
        *slot = new QZAQffSelection(path, static_cast<unsigned>(first), static_cast<unsigned>(last));
}

int QZAQffFile::revertFile()
{
    deleteChildNodes();
    setStatus(1);
    return 1;
}

void QZAQffFile::setAutosaveTimeout(int milliseconds)
{
    const bool wasRunning = m_autosaveTimer.isActive();
    m_autosaveTimer.stop();
    if (milliseconds < 0) {
        if (!m_autosavePath.isEmpty()) {
            QFile::remove(m_autosavePath);
            m_autosavePath.clear();
        }
    } else {
        m_autosaveTimer.setInterval(milliseconds);
        // Going from -1 to 5000 with unsaved changes starts the timer at once; going from 3000 to
        // 5000 while it is idle does not. The test needs the previous timeout, so the member is
        // updated last.
        if (wasRunning || (m_autosaveTimeout < 0 && m_fileChanged))
            m_autosaveTimer.start();
    }
    m_autosaveTimeout = milliseconds;
}

int QZAQffFile::saveAs(const QString &path)
{
    if (!isAccessible(path, 2)) {
        QZAQMessageSink::message(tr("[ERROR] File \"%1\" access denied.").arg(path), true);
        setStatus(2);
        return 2;
    }
    // Compared in absolute form, as storePath keeps it, so a relative spelling of the current path
    // is no move.
    const bool moved = QFileInfo(path).absoluteFilePath() != m_path;
    if (moved) {
        setFilePath(path);
        // The whole tree is in memory before the old file is left. The file
        // at the new path stays until the derived class renames the
        // complete new one over it.
        loadChildNodes();
    }
    const bool loaded = isLoaded();
    // A failed store sets state 2 only while the state is still 0, so a state set by a derived
    // class survives.
    if (loaded && !storeChildNodes() && status() == 0)
        setStatus(2);
    if (moved)
        emit filePathChanged();
    return static_cast<int>(status());
}
