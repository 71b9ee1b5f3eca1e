// The KA font file: reading, the baseline copy, saving and autosave, the
// element-font link and the node tree. The font interface is in
// qzaqffkafontinterface.cpp.
// The core headers come before Qt's: Qt defines "slots" as a macro.
#include "fontstore/fontstore.h"
#include "truetype/truetype.h"

#include "gui/fontfiles/qzaqffkafont.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cstdio>

#include "gui/fontfiles/qzaqfilesettings.h"
#include "gui/fontfiles/qzaqffkafontnodes.h"
#include "gui/fontfiles/qzaqffzaqfont.h"
#include "gui/nodetree/qzaqmessagesink.h"

namespace {

void message(const QString &text)
{
    QZAQMessageSink::message(text, true);
}

// One-element view whose element is the whole KaFile record.
SteArray fileView(KaFile *file)
{
    // The view points at the caller's record instead of copying it, so freeing or filling through
    // the view changes that KaFile. A null file gives a view of no elements.
    SteArray view;
    ste_init(file ? 1u : 0u, file, sizeof(KaFile), KAFile_info, nullptr, nullptr, &view);
    return view;
}

// Writes the KA data into a new file beside target and renames it over the
// target, so that a failed write never leaves the target truncated. Returns
// the status: 0 written, otherwise the writer's status, or the close result
// of a failed write, or 1 when the file beside or the rename fails.
int writeKaBeside(const KaFile *ka, const QString &target)
{
    const QFileInfo info(target);
    // The temporary file lies in the target's own directory because a rename cannot cross file
    // systems.
    QTemporaryFile temp(info.absolutePath() + QStringLiteral("/.") + info.fileName() +
                        QStringLiteral(".XXXXXX"));
    // The object serves only to reserve a unique name; the file is then handled by path and
    // removed below if something fails.
    temp.setAutoRemove(false);
    if (!temp.open())
        return 1;
    const QString tempPath = temp.fileName();
    temp.close();
    // Qt creates temporary files for the owner alone, and the rename would pass that on to the
    // target. An existing target's permissions are copied instead; a new one gets read and write
    // for the owner and read for the others.
    const QFile::Permissions perms =
        info.exists() ? QFile::permissions(target)
                      : (QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    QFile::setPermissions(tempPath, perms);
    const QByteArray tempBytes = QFile::encodeName(tempPath);
    int status = 0;
    const int closed = writeka(ka, tempBytes.constData(), &status);
    // A failed close may mean lost data, so it counts as a failed write, but it does not replace
    // an earlier status of the writer.
    if (status == 0 && closed != 0)
        status = closed;
    // std::rename replaces an existing target on POSIX systems, whereas QFile::rename refuses to.
    if (status == 0 && std::rename(tempBytes.constData(), QFile::encodeName(target).constData()) != 0)
        status = 1;
    if (status != 0)
        QFile::remove(tempPath);
    return status;
}

} // namespace

QZAQffKAFont::QZAQffKAFont(const QString &path, int accessRights)
    : QZAQffFile(path, static_cast<unsigned>(accessRights < 0 ? 0 : accessRights))
{
    m_codeTable = new ChaTable;
    cha_table_init(m_codeTable);
    // Starts as an empty record, so there is nothing to free when takeBaseline(true) fills it for
    // the first time.
    m_baseline = new KaFile{0, nullptr};

    int status = 0;
    m_ka = readka(filePathCStr(), &status);
    if (status != 0 || !m_ka) {
        message(tr("[ERROR] readka(\"%1\") failed with error code %2.")
                    .arg(filePath())
                    .arg(status != 0 ? status : 1));
        ka_free(&m_ka);
    } else {
        // Sorts the characters first, then the elements inside each one, and drops duplicates at
        // both levels.
        ste_sort_unique_sub(m_ka, 0, KAFile_info, nullptr);
        for (int32_t i = 0; i < m_ka->count; ++i)
            ste_sort_unique_sub(&m_ka->chars[i], 0, KAChar_info, nullptr);
        // Set only after a successful read: isKAFormat tests this number, so a file that failed to
        // load is not reported as KA.
        setFileType(12);
    }
    takeBaseline(true);

    connect(&autosaveTimer(), &QTimer::timeout, this, &QZAQffKAFont::autosave);
    connect(&QZAQFileSettingsObject::instance(), &QZAQFileSettingsObject::prefsChanged, this,
            &QZAQffKAFont::updatePrefs);
    connect(&m_iiFont.nodeHandle(), &QZAQffXNode::droppedOwner, this,
            &QZAQffKAFont::tellIIFontReplaced);
    connect(&m_iiFont.nodeHandle(), QOverload<>::of(&QZAQffXNode::formatChanged), this,
            &QZAQffKAFont::tellIIFontChanged);
}

QZAQffKAFont::~QZAQffKAFont()
{
    if (!autosavePath().isEmpty())
        QFile::remove(autosavePath());
    // Keeps listeners from being called by an object that is already being taken apart.
    blockSignals(true);
    removeCodeTable();
    revertFile();
    blockSignals(false);
    // Freed last, because deleteChildNodes still reaches into m_baseline to release its content.
    delete m_baseline;
    delete m_codeTable;
}

// ---- Baseline ------------------------------------------------------------------------

int QZAQffKAFont::takeBaseline(bool first)
{
    // Replaces the content of m_baseline with a deep copy of m_ka, releasing the previous copy
    // first. Without m_ka the baseline is filled from no source. A non-zero status means that the
    // copy failed and was not sorted.
    SteArray base = fileView(m_baseline);
    if (!first)
        ste_free(&base, 0);
    SteArray source = fileView(m_ka);
    const int status = ste_copy(&base, m_ka ? &source : nullptr, 0);
    // Kept in number order whatever the edits did to the characters' order:
    // the changed-character test searches it by halves.
    if (status == 0)
        ste_sort_sub(m_baseline, 0, KAFile_info, nullptr);
    return status;
}

bool QZAQffKAFont::isCharIndex(int cid) const
{
    return m_ka && m_ka->count > 0 && cid >= 0 && cid < m_ka->count;
}

int QZAQffKAFont::baselineCharIndex(int cid) const
{
    if (!isCharIndex(cid) || m_baseline->count <= 0)
        return -1;
    // Only the number matters for the search. The result is a position in the baseline, which may
    // differ from cid: with baseline numbers 10, 20, 30, a character 30 that now stands first has
    // cid 0 and baseline index 2.
    KaChar key{m_ka->chars[cid].number, 0, nullptr};
    auto *found =
        static_cast<KaChar *>(ste_bsearch_sub(m_baseline, 0, KAFile_info, &key, nullptr));
    return found ? static_cast<int>(found - m_baseline->chars) : -1;
}

bool QZAQffKAFont::isCharUnchanged(int cid) const
{
    const int b = baselineCharIndex(cid);
    // A character whose number is not in the baseline has b = -1 and counts as changed; the test
    // on b also guards the array access.
    return b >= 0 && ka_char_compare(&m_ka->chars[cid], &m_baseline->chars[b], 0) == 0;
}

// ---- Node operations -----------------------------------------------------------------

bool QZAQffKAFont::importFile(const QString &path, const char *format)
{
    if (format && qstrcmp(format, "cha") == 0)
        return importCodeTable(path);
    return false;
}

void QZAQffKAFont::createChildNodes()
{
    beginChildUpdate();
    // An existing node is given the current m_ka, since the pointer it was built with may have
    // been replaced, and is then kept for this update.
    if (auto *main = childAs<QZAQffKAFontMainNode>("KA")) {
        main->setKaFile(m_ka);
        keepChild(main);
    } else {
        new QZAQffKAFontMainNode(m_ka, this, "KA", 0u);
    }
    endChildUpdate();
}

bool QZAQffKAFont::storeChildNodes()
{
    // The node's own edits go into the data first, so that the file written next contains them.
    if (QZAQffNode *main = childNode("KA"))
        main->storeIfLoaded();
    int status = 0;
    if (m_ka)
        status = writeKaBeside(m_ka, filePath());
    if (status != 0) {
        message(tr("[ERROR] writeka(\"%1\") failed with error code %2.")
                    .arg(filePath())
                    .arg(status));
        // Returning here leaves the baseline, the change mark and the autosave copy as they were,
        // so a failed save loses no way back.
        setStatus(2);
        return false;
    }
    // From here on isCharUnchanged compares with the saved state.
    takeBaseline(false);
    clearFileChanged();
    autosaveTimer().stop();
    if (!autosavePath().isEmpty()) {
        QFile::remove(autosavePath());
        setAutosavePath(QString());
    }
    setStatus(0);
    return true;
}

void QZAQffKAFont::deleteChildNodes()
{
    // The child nodes go first, because the main node was given m_ka, which is freed below.
    QZAQffNode::deleteChildNodes();
    SteArray base = fileView(m_baseline);
    ste_free(&base, 0);
    ka_free(&m_ka);
}

void QZAQffKAFont::markChanged(const char *path)
{
    m_elementStatsValid = false;
    QZAQffFile::markChanged(path);
    // A negative timeout turns autosave off. Starting a running timer begins its interval again,
    // so the save comes after a pause in the edits. Changes marked during an autosave do not start
    // another.
    if (autosaveTimeout() >= 0 && !isAutosaveRunning())
        autosaveTimer().start();
}

// ---- Saving a copy, autosave, preferences --------------------------------------------

bool QZAQffKAFont::writeTo(const QString &path)
{
    // The base version is named on purpose: this class's own storeChildNodes would write over the
    // real file. Writing a copy also leaves the baseline, the change mark and the status alone.
    QZAQffNode::storeChildNodes();
    const int status = m_ka ? writeKaBeside(m_ka, path) : 1;
    if (status != 0)
        message(tr("[ERROR] writeka(\"%1\") failed with error code %2.").arg(path).arg(status));
    return status == 0;
}

bool QZAQffKAFont::autosave()
{
    // The linked element font gets the chance to save its own pending changes along with this
    // file.
    if (QZAQffZAQFont *ii = QZAQffZAQFont::fontOf(m_iiFont.node()))
        ii->autosaveIfPending();
    message(tr("[NOTE] Auto-saving file \"%1\".").arg(fileName()));
    const QString copy = filePath() + QStringLiteral("_AUTOSAVE");
    // Recorded before the write, so that a later save or the destructor finds the path and removes
    // the copy.
    setAutosavePath(copy);
    return writeTo(copy);
}

void QZAQffKAFont::updatePrefs()
{
    const int t = QZAQFileSettingsObject::instance().prefs().autosaveTimeout();
    if (t != autosaveTimeout())
        setAutosaveTimeout(t);
}

// ---- Element font --------------------------------------------------------------------

QZAQffFont *QZAQffKAFont::iiFont() const
{
    // A KA file is no element font: linked to itself or to another KA file,
    // every query would ask back without end.
    if (kaFontOf(m_iiFont.node()))
        return nullptr;
    return m_iiFont.font();
}

bool QZAQffKAFont::setIIFont(QZAQffNode *fileNode)
{
    const bool changed = fileNode != m_iiFont.node();
    if (changed) {
        m_iiFont.setFontInfo(fileNode, 0, -1);
        // The box was derived with the old element font, so it is marked stale before listeners
        // are told and may ask for it.
        m_fontBoxValid = false;
        tellIIFontReplaced();
    }
    // Done even when the node is the same, so the element font returns to mode 4, flag bits 0x200,
    // if something else changed it.
    if (QZAQffFont *font = iiFont())
        font->setGlyphIdMode(m_iiFont.fontIndex(), 4);
    return changed;
}

void QZAQffKAFont::tellIIFontReplaced()
{
    emit attachmentChanged("KAIIFont");
}

void QZAQffKAFont::tellIIFontChanged()
{
    emit attachmentChanged("KAIIChild");
}

// ---- Element statistics --------------------------------------------------------------

void QZAQffKAFont::countElements()
{
    m_elementStats.clear();
    if (m_ka) {
        uint64_t total = 0;
        for (int32_t i = 0; i < m_ka->count; ++i) {
            const KaChar &ch = m_ka->chars[i];
            for (int32_t k = 0; k < ch.count; ++k) {
                // make_char_key takes addresses, so class and element are copied into locals, and
                // key gives it a place for the result.
                uint32_t cls = static_cast<uint32_t>(ch.elements[k].klass);
                uint32_t ver = static_cast<uint32_t>(ch.elements[k].element);
                uint32_t key = 0;
                m_elementStats.appendIndex(*make_char_key(&cls, &ver, &key));
                ++total;
            }
        }
        message(tr("[NOTE] total of element entries = %1").arg(total));
        // The commit comes before count() is read. An element used twice adds 2 to the total but
        // one entry to the selection.
        m_elementStats.commit();
        message(tr("[NOTE] total of different elements = %1").arg(m_elementStats.count()));
    }
    // Set even without data, so that an empty result is not counted again on each query;
    // markChanged clears it.
    m_elementStatsValid = true;
}

const zaqselection<unsigned int> &QZAQffKAFont::elementStatistics()
{
    if (!m_elementStatsValid)
        countElements();
    return m_elementStats;
}

uint64_t QZAQffKAFont::charsUsingElement(int classification, int version,
                                         zaqselection<unsigned int> &out)
{
    out.clear();
    if (!m_ka)
        return 0;
    for (int32_t i = 0; i < m_ka->count; ++i) {
        const KaChar &ch = m_ka->chars[i];
        for (int32_t k = 0; k < ch.count; ++k) {
            const KaElement &e = ch.elements[k];
            // Version 0 matches every version. For a character with elements (7,1) and (7,2), a
            // search for 7 with version 0 or 2 finds it, and with version 3 does not.
            if (e.klass == classification && (version == 0 || e.element == version)) {
                // Collects the character's number, not its index; the break then stops at the
                // first match, as one is enough.
                out.appendIndex(ch.number);
                break;
            }
        }
    }
    out.commit();
    return out.count();
}

// ---- Finding the class ---------------------------------------------------------------

bool QZAQffKAFont::isKAFormat(const QZAQffNode *node)
{
    return node && node->fileType() == 12;
}

bool QZAQffKAFont::isKAFormat(const QZAQffXNode &handle)
{
    return isKAFormat(handle.owner());
}

QZAQffKAFont *QZAQffKAFont::kaFontOf(const QZAQffNode *node)
{
    // Goes up to the root, so any node of the tree will do. The class decides here, not the file
    // type, so a KA file that failed to load is still found.
    return node ? qobject_cast<QZAQffKAFont *>(node->rootNode()) : nullptr;
}

QZAQffKAFontMainNode *QZAQffKAFont::kaMainNodeOf(const QZAQffNode *node)
{
    QZAQffKAFont *font = kaFontOf(node);
    if (!font)
        return nullptr;
    const QList<QZAQffNode *> children = font->childNodes(3);
    // The cast gives null if the first child is of another class.
    return children.isEmpty() ? nullptr : qobject_cast<QZAQffKAFontMainNode *>(children.first());
}
