/*
 * Keeps data blocks and their format names in two parallel lists, where position i of one belongs
 * to position i of the other, and beside them an independent text. Storing changes both lists
 * together, while emptiness, the count and the last index are judged by the block list. Copies
 * share their bytes through Qt's implicit sharing until a writable pointer is asked for.
 */
#include "gui/nodetree/qzaqclipboard.h"

#include <cstdio>
#include <cstring>
#include <utility>

QZAQClipboard::QZAQClipboard() = default;
QZAQClipboard::QZAQClipboard(const QZAQClipboard &other) = default;
QZAQClipboard &QZAQClipboard::operator=(const QZAQClipboard &other) = default;
QZAQClipboard::~QZAQClipboard() = default;

QZAQClipboard::QZAQClipboard(QZAQClipboard &&other) noexcept
    : m_formatNames(std::move(other.m_formatNames)),
      m_dataBlocks(std::move(other.m_dataBlocks)),
      m_text(std::move(other.m_text))
{
    // A moved-from container is valid but not surely empty, so the source is cleared explicitly.
    other.clear();
}

QZAQClipboard &QZAQClipboard::operator=(QZAQClipboard &&other) noexcept
{
    // Without this test a move onto itself would end in clear() and lose the contents.
    if (this != &other) {
        m_formatNames = std::move(other.m_formatNames);
        m_dataBlocks = std::move(other.m_dataBlocks);
        m_text = std::move(other.m_text);
        other.clear();
    }
    return *this;
}

void QZAQClipboard::clear()
{
    m_formatNames.clear();
    m_dataBlocks.clear();
    m_text.clear();
}

void QZAQClipboard::setData(const void *bytes, int size, const char *formatName, unsigned index)
{
    QByteArray block;
    // A size of zero or less stores an empty block, even when bytes is given.
    if (size > 0) {
        if (bytes)
            block = QByteArray(static_cast<const char *>(bytes), size);
        else
            block = QByteArray(size, '\0');
    }
    // A null name is stored as an empty one, so formatName later returns "" for this block and not
    // null.
    const QByteArray name(formatName ? formatName : "");
    // An index of -1 arrives as 4294967295 and so appends. With 2 blocks, index 1 replaces the
    // second, while 2 and 7 both append a third.
    if (index < static_cast<unsigned>(m_dataBlocks.size())) {
        m_dataBlocks[static_cast<int>(index)] = block;
        if (index < static_cast<unsigned>(m_formatNames.size()))
            m_formatNames[static_cast<int>(index)] = name;
        else
            m_formatNames.append(name);
    } else {
        m_dataBlocks.append(block);
        m_formatNames.append(name);
    }
}

void QZAQClipboard::setText(const QString &text)
{
    m_text = text;
}

int QZAQClipboard::count() const
{
    return m_dataBlocks.size();
}

bool QZAQClipboard::isEmpty() const
{
    return m_dataBlocks.isEmpty();
}

QString QZAQClipboard::text() const
{
    return m_text;
}

const char *QZAQClipboard::formatName(unsigned i) const
{
    if (i >= static_cast<unsigned>(m_formatNames.size()))
        return nullptr;
    return m_formatNames.at(static_cast<int>(i)).constData();
}

const char *QZAQClipboard::lastFormatName() const
{
    if (m_dataBlocks.isEmpty())
        return nullptr;
    return formatName(static_cast<unsigned>(m_dataBlocks.size() - 1));
}

void QZAQClipboard::data(void **bytes, unsigned *size, unsigned i)
{
    if (bytes)
        *bytes = nullptr;
    if (size)
        *size = 0;
    if (i >= static_cast<unsigned>(m_dataBlocks.size()))
        return;
    QByteArray &block = m_dataBlocks[static_cast<int>(i)];
    // An empty block gives null and 0, the same answer as a missing one; count() tells them apart.
    if (bytes)
        *bytes = block.isEmpty() ? nullptr : block.data();  // data() detaches
    if (size)
        *size = static_cast<unsigned>(block.size());
}

void QZAQClipboard::lastData(void **bytes, unsigned *size)
{
    if (m_dataBlocks.isEmpty()) {
        if (bytes)
            *bytes = nullptr;
        if (size)
            *size = 0;
        return;
    }
    data(bytes, size, static_cast<unsigned>(m_dataBlocks.size() - 1));
}

void QZAQClipboard::dump() const
{
    const int blocks = m_dataBlocks.size();
    const int names = m_formatNames.size();
    std::printf("%d blocks, %d names\n", blocks, names);
    // The longer list sets the number of lines, so lists of unequal length are still shown whole.
    const int n = blocks > names ? blocks : names;
    for (int i = 0; i < n; ++i) {
        if (i < blocks && i < names)
            std::printf("#%d : %d bytes named \"%s\"\n", i, m_dataBlocks.at(i).size(),
                        m_formatNames.at(i).constData());
        else if (i < names)
            std::printf("#%d : no bytes named \"%s\"\n", i, m_formatNames.at(i).constData());
        else
            std::printf("#%d : %d bytes with no name\n", i, m_dataBlocks.at(i).size());
    }
}
