#include "gui/nodetree/qzaqfflist.h"

#include <climits>

#include "gui/nodetree/qzaqclipboard.h"
#include "gui/nodetree/qzaqffselection.h"
#include "gui/nodetree/qzaqffvalue.h"
#include "gui/nodetree/qzaqmessagesink.h"

QZAQffList::QZAQffList(QZAQffNode *parent, const char *name, unsigned accessRights)
    : QZAQffNode(parent, name, accessRights)
{
}

QZAQffList::~QZAQffList() = default;

// ---- Item window ------------------------------------------------------------

bool QZAQffList::selectItem(unsigned index)
{
    if (index == 0xFFFFFFFFu || index >= m_itemCount) {
        storeIfLoaded();
        setItemCount(m_itemCount);
        unloadChildNodes();
        invalidateNodePath(this);
        return isItemLoaded();
    }
    if (index == m_currentItem && isItemLoaded())
        return true;
    storeIfLoaded();
    if (loadItem(index)) {
        m_currentItem = index;
        setLoaded(true);
    } else {
        unloadChildNodes();
        m_currentItem = 0xFFFFFFFFu;
    }
    invalidateNodePath(this);
    return isItemLoaded();
}

bool QZAQffList::nextItem()
{
    const unsigned current = currentItem();
    if (current == 0xFFFFFFFFu)
        return false;
    return selectItem(current + 1);
}

bool QZAQffList::clearCurrentItem()
{
    selectItem(0xFFFFFFFFu);
    return false;
}

QString QZAQffList::itemValueText(unsigned index, const char *path)
{
    if (!selectItem(index))
        return QString();
    auto *value = qobject_cast<QZAQffValue *>(findNode(path, 3));
    return value ? value->text() : QString();
}

std::vector<std::string> QZAQffList::keyNames() const
{
    return std::vector<std::string>();
}

void QZAQffList::setItemCount(unsigned count)
{
    if (m_currentItem != 0xFFFFFFFFu) {
        m_currentItem = 0xFFFFFFFFu;
        invalidateNodePath(this);
    }
    m_itemCount = count;
}

bool QZAQffList::loadItem(unsigned)
{
    return false;
}

void QZAQffList::storeCurrentItem() {}

bool QZAQffList::removeRange(unsigned first, unsigned last)
{
    QZAQMessageSink::message(tr("[ERROR] Don't know how to remove range %1 - %2 from node \"%3\".")
                                 .arg(QString::number(first), QString::number(last),
                                      QString::fromUtf8(nodePath())),
                             true);
    return false;
}

bool QZAQffList::copyRange(QZAQClipboard *, unsigned first, unsigned last)
{
    QZAQMessageSink::message(tr("[ERROR] Don't know how to copy range %1 - %2 of node \"%3\".")
                                 .arg(QString::number(first), QString::number(last),
                                      QString::fromUtf8(nodePath())),
                             true);
    return false;
}

bool QZAQffList::createInitialItem()
{
    QZAQMessageSink::message(tr("[ERROR] Don't know how to create \"%1\" list item from scratch.")
                                 .arg(QString::fromUtf8(nodePath())),
                             true);
    return false;
}

// ---- Node operations ------------------------------------------------------

void QZAQffList::createChildNodes()
{
    selectItem(m_currentItem);
}

bool QZAQffList::storeChildNodes()
{
    if (m_currentItem != 0xFFFFFFFFu && m_currentItem < m_itemCount && isLoaded())
        storeCurrentItem();
    return true;
}

void QZAQffList::updateNodePath() const
{
    QZAQffNode::updateNodePath();
    if (isItemLoaded()) {
        m_pathCache += '#';
        m_pathCache += QByteArray::number(m_currentItem);
    }
}

bool QZAQffList::canRemove(QZAQClipboard *clipboard, const QZAQffSelection &selection)
{
    return QZAQffNode::canRemove(clipboard, selection) && selection.hasIndices() &&
           selection.first() < m_itemCount;
}

bool QZAQffList::canCopy(QZAQClipboard *clipboard, const QZAQffSelection &selection)
{
    return QZAQffNode::canCopy(clipboard, selection) && selection.hasIndices() &&
           selection.first() < m_itemCount;
}

bool QZAQffList::canPaste(QZAQClipboard *clipboard, const QZAQffSelection &)
{
    return clipboard && !clipboard->isEmpty() && !isReadOnly() &&
           pathsMatch(clipboard->lastFormatName(), nodePath().constData());
}

bool QZAQffList::canGrow(const QZAQffSelection &selection)
{
    return (editFlags() & 4u) && !isReadOnly() &&
           samePathBase(selection.nodepath(), nodePathString().c_str());
}

bool QZAQffList::removeSelection(const QZAQffSelection &selection, int level, bool notify)
{
    if (!selection.hasIndices() || !samePathBase(selection.nodepath(), nodePathString().c_str()))
        return QZAQffNode::removeSelection(selection, level, notify);
    storeIfLoaded();
    const ZAQIndexSelection &ranges = selection.range();
    bool ok = true;
    // From the last range back: the indices of the earlier ranges stay valid.
    for (unsigned k = ranges.rangeCount() - 1; k >= 1; --k) {
        if (!removeRange(ranges.first(k), ranges.last(k)))
            ok = false;
        finishEdit(0);
    }
    if (!removeRange(ranges.first(0), ranges.last(0)))
        ok = false;
    finishEdit(level);
    if (notify && level > 0)
        markChanged(QByteArray(nodePath()).constData());
    return ok;
}

bool QZAQffList::copySelection(QZAQClipboard *clipboard, const QZAQffSelection &selection)
{
    if (!selection.hasIndices() || !samePathBase(selection.nodepath(), nodePathString().c_str()))
        return QZAQffNode::copySelection(clipboard, selection);
    if (!canCopy(clipboard, selection))
        return false;
    storeIfLoaded();
    return copyRange(clipboard, selection.first(), selection.last());
}

bool QZAQffList::grow(const QZAQffSelection &selection)
{
    if (selection.hasIndices()) {
        QZAQClipboard temporary;
        const unsigned last = selection.last();
        copyRange(&temporary, selection.first(), last);
        if (temporary.isEmpty())
            return false;
        return paste(&temporary, QZAQffSelection(selection.nodepath(), last + 1));
    }
    if (m_itemCount == 0)
        return createInitialItem();
    return grow(QZAQffSelection(selection.nodepath(), 0));
}

// ---- Items in a member array ------------------------------------------------

int QZAQffList::fixupTableItems(int level, void *record, uint64_t member, SteInfoFunc accessor,
                                void *context)
{
    int status = 0;
    if (level > 3)
        ste_sort_unique_sub(record, member, accessor, context);  // answers whether it removed any
    else if (level > 2)
        status = ste_sort_sub(record, member, accessor, context);
    if (level > 0) {
        const uint64_t count = ste_count_sub(record, member, accessor);
        setItemCount(count >= 0xFFFFFFFFu ? 0xFFFFFFFEu : static_cast<unsigned>(count));
    }
    return status;
}

int QZAQffList::removeTableRange(unsigned first, unsigned last, void *record, uint64_t member,
                                 SteInfoFunc accessor)
{
    if (last < first)
        return 0;
    const int status = ste_delete_sub(record, member, accessor, first,
                                      static_cast<uint64_t>(last) - first + 1);
    if (status != 0)
        QZAQMessageSink::message(
            tr("[ERROR] Remove range %1 - %2 from list node \"%3\" failed with error code %4.")
                .arg(QString::number(first), QString::number(last),
                     QString::fromStdString(nodePathString().str()), QString::number(status)),
            true);
    return status;
}

int QZAQffList::copyTableRange(QZAQClipboard *clipboard, unsigned first, unsigned last,
                               void *record, uint64_t member, SteInfoFunc accessor)
{
    if (last < first || !clipboard)
        return 0;
    const uint64_t count = static_cast<uint64_t>(last) - first + 1;
    uint64_t size = 0;
    int status = ste_write_sub(nullptr, &size, record, member, accessor, first, count);
    bool written = false;
    if (status == 0 && size < 8)
        status = STE_NO_MEMBER;  // the member cannot be read: there is nothing to copy
    if (status == 0) {
        if (size > static_cast<uint64_t>(INT_MAX)) {
            status = STE_NO_MEMORY;
        } else {
            clipboard->setData(nullptr, static_cast<int>(size), nodePath().constData(), 0xFFFFFFFFu);
            void *bytes = nullptr;
            unsigned length = 0;
            clipboard->lastData(&bytes, &length);
            uint64_t room = length;
            status = ste_write_sub(bytes, &room, record, member, accessor, first, count);
            if (status != 0)
                clipboard->clear();
            else
                written = bytes != nullptr;
        }
    }
    if (written && status == 0)
        return 0;
    QZAQMessageSink::message(
        tr("[ERROR] Copy range %1 - %2 from list node \"%3\" to clipboard failed with error code %4.")
            .arg(QString::number(first), QString::number(last),
                 QString::fromStdString(nodePathString().str()), QString::number(status)),
        true);
    return status;
}

int QZAQffList::createInitialTableItem(void *record, uint64_t member, SteInfoFunc accessor)
{
    const int status = ste_reset_sub(record, member, accessor);
    if (status != 0)
        QZAQMessageSink::message(
            tr("[ERROR] Create initial item for list node \"%1\" failed with error code %2.")
                .arg(QString::fromStdString(nodePathString().str()), QString::number(status)),
            true);
    return status;
}
