/*
 * Passes the ring's change hooks on as Qt signals and adds the clipboard's own rules for fresh
 * entries and clearing. Writers fill the entry they get from clipboard() through a pointer, which
 * the ring cannot notice, so they must call notifyDataChanged afterwards.
 */
#include "gui/nodetree/qzaqclipring.h"

#include <cstdio>

QZAQClipRing::QZAQClipRing(QObject *parent) : QObject(parent) {}

QZAQClipRing::~QZAQClipRing() = default;

QZAQClipboard *QZAQClipRing::clipboard(int flags)
{
    if ((flags & 1) && !current().isEmpty())
        return push();
    return &current();
}

void QZAQClipRing::clearAll()
{
    for (uint64_t i = 0; i <= lastIndex(); ++i)
        entry(i).clear();
    // Read before setLastIndex, which can alter the current index.
    const bool wasFirst = currentIndex() == 0;
    setLastIndex(0);
    if (wasFirst)
        emit clipboardDataChanged();
}

void QZAQClipRing::removeCurrentClipboard()
{
    // Taken before the removal, since the last index may differ afterwards.
    const bool single = lastIndex() == 0;
    removeCurrent();
    if (single)
        emit clipboardDataChanged();
}

void QZAQClipRing::notifyDataChanged()
{
    emit clipboardDataChanged();
}

void QZAQClipRing::dump()
{
    for (uint64_t i = 0; i <= lastIndex(); ++i) {
        const char *name = entryAt(i).lastFormatName();
        std::printf("#%llu : \"%s\" %c \n", static_cast<unsigned long long>(i), name ? name : "null",
                    i == currentIndex() ? '+' : '-');
    }
}

void QZAQClipRing::currentChanged(uint64_t)
{
    emit clipboardCurrentChanged();
}

void QZAQClipRing::stackChanged(uint64_t)
{
    emit clipboardStackChanged();
}
