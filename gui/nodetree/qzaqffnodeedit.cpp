// Node edits requested with a selection: the dispatchers resolve the
// selection's path from the node they are called on, hand the request to the
// node that the path names, ask its test, call its hook and finishEdit, and
// report a completed edit with markChanged.

#include "gui/nodetree/qzaqffnode.h"

#include <memory>
#include <vector>

#include "gui/nodetree/qzaqclipboard.h"
#include "gui/nodetree/qzaqfffileinterface.h"
#include "gui/nodetree/qzaqfflist.h"
#include "gui/nodetree/qzaqffselection.h"
#include "gui/nodetree/qzaqmessagesink.h"

namespace {

// Compares with the node's path without its last index, so the current item of a list does not
// decide whether the list is the target.
bool namesNode(const QZAQffSelection &selection, const QZAQffNode *node)
{
    return QZAQff::samePathBase(selection.nodepath(), node->nodePathString().c_str());
}

// The selection handed on to the node that its path names: the same ranges
// under the node's own path, so that a path spelt another way ("//a",
// "./a", "a/") names the node it reaches and the request is not handed on
// again.
QZAQffSelection handedOn(const QZAQffSelection &selection, const QZAQffNode *node)
{
    QZAQffSelection out;
    out.set(node->nodePathString().c_str(), selection.range());
    return out;
}

}  // namespace

// ---- Tests and hooks --------------------------------------------------------

bool QZAQffNode::canRemove(QZAQClipboard *, const QZAQffSelection &)
{
    // The flags start at 0, so a node refuses removal until its class sets bit 1. The rights come
    // from the virtual accessRights, which also takes the parent's into account.
    return (m_editFlags & 1u) && !isReadOnly();
}

bool QZAQffNode::canCopy(QZAQClipboard *clipboard, const QZAQffSelection &)
{
    // Copying asks for no write right, so a read-only node can still be copied when bit 2 is set.
    return (m_editFlags & 2u) && clipboard;
}

bool QZAQffNode::canPaste(QZAQClipboard *, const QZAQffSelection &)
{
    // A class that takes pasted data overrides this together with paste; with this answer
    // pasteSelection stops before anything is removed.
    return false;
}

bool QZAQffNode::canGrow(const QZAQffSelection &)
{
    return false;
}

bool QZAQffNode::removeChild(const char *childPath, int, bool)
{
    QZAQMessageSink::message(tr("[ERROR] Don't know how to remove child node \"%1\".")
                                 .arg(QString::fromUtf8(childPath ? childPath : "")),
                             true);
    return false;
}

bool QZAQffNode::copy(QZAQClipboard *)
{
    QZAQMessageSink::message(tr("[ERROR] Don't know how to copy node \"%1\".")
                                 .arg(QString::fromUtf8(nodePath())),
                             true);
    return false;
}

bool QZAQffNode::paste(QZAQClipboard *clipboard, const QZAQffSelection &)
{
    // Without a clipboard or a format name the message shows an empty name, since the text is
    // built from a non-null string in either case.
    const char *format = clipboard ? clipboard->lastFormatName() : nullptr;
    QZAQMessageSink::message(tr("[ERROR] Don't know how to paste \"%1\" to node \"%2\".")
                                 .arg(QString::fromUtf8(format ? format : ""),
                                      QString::fromUtf8(nodePath())),
                             true);
    return false;
}

bool QZAQffNode::grow(const QZAQffSelection &)
{
    QZAQMessageSink::message(tr("[ERROR] Don't know how to grow node \"%1\".")
                                 .arg(QString::fromUtf8(nodePath())),
                             true);
    return false;
}

// ---- Dispatchers --------------------------------------------------------------

bool QZAQffNode::removeSelection(const QZAQffSelection &selection, int level, bool notify)
{
    if (!selection.hasNodepath())
        return false;
    if (namesNode(selection, this)) {
        // The parent carries out the removal, so a root, which has none, cannot be removed this
        // way.
        if (!m_parent)
            return false;
        QZAQffNode *parent = m_parent;
        // A copy, because nodePath returns a reference to this node's cache, and the removal may
        // delete the node while the path is still in use. For the same reason no member is touched
        // after removeChild.
        const QByteArray path = nodePath();
        // Writes values still held in the child nodes back into the data before the parent changes
        // its children.
        parent->storeIfLoaded();
        return parent->removeChild(path.constData(), level, notify);
    }
    // Flags 3 load the nodes on the way, so a target that was never opened is found too; a path
    // that names nothing makes the request fail.
    QZAQffNode *node = findNode(selection.nodepath(), 3);
    return node ? node->removeSelection(handedOn(selection, node), level, notify) : false;
}

bool QZAQffNode::copySelection(QZAQClipboard *clipboard, const QZAQffSelection &selection)
{
    if (!clipboard || !selection.hasNodepath())
        return false;
    if (namesNode(selection, this)) {
        if (!canCopy(clipboard, selection))
            return false;
        // The hook then finds the data up to date with values edited in loaded children. The
        // result is not checked, because false also means that nothing was loaded.
        storeIfLoaded();
        return copy(clipboard);
    }
    QZAQffNode *node = findNode(selection.nodepath(), 3);
    return node ? node->copySelection(clipboard, handedOn(selection, node)) : false;
}

bool QZAQffNode::pasteSelection(QZAQClipboard *clipboard, const QZAQffSelection &selection,
                                int level, bool notify)
{
    if (!clipboard || !selection.hasNodepath())
        return false;
    if (!pathsMatch(selection.nodepath(), nodePathString().c_str())) {
        QZAQffNode *node = findNode(selection.nodepath(), 3);
        return node ? node->pasteSelection(clipboard, handedOn(selection, node), level, notify)
                    : false;
    }
    if (!canPaste(clipboard, selection))
        return false;

    // The pasted items replace the selected ones. The removed ranges are
    // copied first, so that a failed paste can put them back.
    std::vector<std::pair<unsigned, std::unique_ptr<QZAQClipboard>>> removed;
    // Null for a node that is no list; backups are made and put back only for lists.
    auto *list = qobject_cast<QZAQffList *>(this);
    // Without ranges, or when removal is refused, nothing is taken out and the paste only adds to
    // what is there.
    if (selection.range().hasRanges() && canRemove(clipboard, selection)) {
        if (list) {
            // Has to come before copyRange, so that the backups hold the edited values.
            storeIfLoaded();
            const ZAQIndexSelection &ranges = selection.range();
            // One clipboard per range, kept with the range's first index, which is where a failed
            // paste puts it back.
            for (unsigned k = 0; k < ranges.rangeCount(); ++k) {
                auto backup = std::make_unique<QZAQClipboard>();
                list->copyRange(backup.get(), ranges.first(k), ranges.last(k));
                removed.emplace_back(ranges.first(k), std::move(backup));
            }
        }
        // Level 0 and no notification: removal and paste are one edit, reported once at the end.
        removeSelection(selection, 0, false);
    } else {
        storeIfLoaded();
    }

    const bool pasted = paste(clipboard, selection);
    if (!pasted && list) {
        // Back in ascending order: each range returns to its old place.
        for (auto &entry : removed) {
            // A range whose copy brought nothing has nothing to put back.
            if (entry.second->isEmpty())
                continue;
            // Example: ranges 2-3 and 7-8 taken from ten items leave six. The first range goes
            // back at 2 and makes eight, so index 7 is again the old place of the second; in the
            // other order 7 would lie past the end.
            list->paste(entry.second.get(), QZAQffSelection(selection.nodepath(), entry.first));
            list->finishEdit(0);
        }
    }
    // Runs after a failed paste as well, since the store, the removal or the put-back may already
    // have touched the data.
    finishEdit(level);
    // Only a successful paste is reported, and level 0 silences the report even when notify is
    // set. The path is copied so that the text stays valid if the cache is refreshed during
    // markChanged.
    if (pasted && notify && level > 0)
        markChanged(QByteArray(nodePath()).constData());
    return pasted;
}

bool QZAQffNode::growSelection(const QZAQffSelection &selection, int level, bool notify)
{
    if (!selection.hasNodepath())
        return false;
    if (namesNode(selection, this)) {
        if (!canGrow(selection))
            return false;
        storeIfLoaded();
        const bool grown = grow(selection);
        finishEdit(level);
        // The reported path leaves out the last index: a list standing at item 12 reports
        // "/a/List", where pasteSelection and commitSelection would report "/a/List#12".
        if (notify && level > 0)
            markChanged(QByteArray::fromStdString(nodePathString().str()).constData());
        return grown;
    }
    if (QZAQffNode *node = findNode(selection.nodepath(), 3))
        return node->growSelection(handedOn(selection, node), level, notify);
    // The selection names a node that does not exist yet: its parent grows.
    const std::string parentPath = parentPathString(selection.nodepath(), true);
    // Resolved from this node like the selection itself; if the parent does not exist either, the
    // request fails, so at most one missing level is handled.
    QZAQffNode *node = findNode(parentPath.c_str(), 3);
    if (!node || !node->canGrow(selection))
        return false;
    node->storeIfLoaded();
    // The parent gets the selection unchanged, not through handedOn, because its path tells which
    // child is wanted.
    const bool grown = node->grow(selection);
    node->finishEdit(level);
    // Names the selected path rather than the parent's, so the report points at the new child.
    if (notify && level > 0)
        node->markChanged(selection.nodepath());
    return grown;
}

bool QZAQffNode::commitSelection(const QZAQffSelection &selection, int level, bool notify)
{
    if (!selection.hasNodepath())
        return false;
    // storeIfLoaded would not do here: it returns false for a node that is not loaded, which could
    // not be told from a failed store.
    if (namesNode(selection, this)) {
        // Nothing loaded is nothing to store: the commit still counts.
        const bool stored = !isLoaded() || storeChildNodes();
        finishEdit(level);
        if (notify && level > 0)
            markChanged(QByteArray(nodePath()).constData());
        return stored;
    }
    // As with the other requests, a path that names no node gives false and changes nothing.
    QZAQffNode *node = findNode(selection.nodepath(), 3);
    return node ? node->commitSelection(handedOn(selection, node), level, notify) : false;
}

void QZAQffNode::editState(QZAQClipboard *clipboard, const QZAQffSelection &selection,
                           bool *fileChanged, bool *removable, bool *copyable, bool *pastable,
                           bool *growable)
{
    // A root that offers no file interface counts as unchanged.
    if (fileChanged) {
        const QZAQffFileInterface *file = QZAQffFileInterface::of(m_root);
        *fileChanged = file ? file->isChanged() : false;
    }
    // The tests are asked of this node itself; the selection's path is not resolved as in the
    // dispatchers, so the caller picks the node.
    if (removable)
        *removable = canRemove(clipboard, selection);
    if (copyable)
        *copyable = canCopy(clipboard, selection);
    if (pastable)
        *pastable = canPaste(clipboard, selection);
    if (growable)
        *growable = canGrow(selection);
}

int QZAQffNode::pasteTableItems(QZAQClipboard *clipboard, const QZAQffSelection &selection,
                                void *record, uint64_t member, SteInfoFunc accessor)
{
    // These stay null and 0 without a clipboard, and the call below is still made with them.
    void *bytes = nullptr;
    unsigned length = 0;
    if (clipboard)
        clipboard->lastData(&bytes, &length);
    uint64_t size = length;
    // A selection starting at item 4 gives index 4; without ranges the largest unsigned value is
    // passed instead of an index.
    const unsigned index = selection.range().hasRanges() ? selection.first() : 0xFFFFFFFFu;
    const int status = ste_read_sub(record, member, accessor, bytes, &size, index);
    if (status != 0)
        QZAQMessageSink::message(
            tr("[ERROR] Paste clipboard to node \"%1\" failed with error code %2.")
                .arg(QString::fromStdString(nodePathString().str()), QString::number(status)),
            true);
    // Zero means success; other values have been reported above and are handed on, so a caller
    // need not write its own message.
    return status;
}
