// Node paths: the cached path of a node, its invalidation, and the lookup of
// a node by path.

#include "gui/nodetree/qzaqffnode.h"

#include <cstring>

#include "gui/nodetree/qzaqfflist.h"
#include "gui/nodetree/qzaqmessagesink.h"

namespace {

// The longest relative path that a lookup takes.
constexpr size_t kMaxRelativePath = 1023;

// The index text of a path component, read as "%d" reads it (leading white
// space, an optional sign, the leading digits); -1 when there are no digits
// or the number does not fit.
int readIndex(const char *text, size_t length)
{
    size_t i = 0;
    while (i < length && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r' ||
                          text[i] == '\f' || text[i] == '\v'))
        ++i;
    bool negative = false;
    if (i < length && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    int64_t v = 0;
    size_t digits = 0;
    while (i < length && text[i] >= '0' && text[i] <= '9') {
        v = v * 10 + (text[i] - '0');
        if (v > 2147483648LL)
            return -1;
        ++i;
        ++digits;
    }
    if (digits == 0)
        return -1;
    if (negative)
        v = -v;
    if (v > 2147483647LL)
        return -1;
    return static_cast<int>(v);
}

}  // namespace

void QZAQffNode::updateNodePath() const
{
    if (m_parent) {
        const QByteArray &parentPath = m_parent->nodePath();
        QByteArray path;
        const char *own = name();
        path.reserve(parentPath.size() + 1 + static_cast<int>(std::strlen(own)));
        path = parentPath;
        if (parentPath != "/")
            path += '/';
        path += own;
        m_pathCache = path;
    } else {
        m_pathCache = QByteArrayLiteral("/");
    }
}

const QByteArray &QZAQffNode::nodePath() const
{
    if (!m_pathValid) {
        updateNodePath();
        m_pathValid = true;
        m_pathString.str().assign(m_pathCache.constData(), static_cast<size_t>(m_pathCache.size()));
        stripLastIndex(m_pathString.str());
    }
    return m_pathCache;
}

const QZAQffPath &QZAQffNode::nodePathString() const
{
    nodePath();
    return m_pathString;
}

int QZAQffNode::depth() const
{
    const QByteArray &path = nodePath();
    return static_cast<int>(path.count('/'));
}

void QZAQffNode::invalidateNodePath(QZAQffNode *node)
{
    if (!node)
        return;
    node->m_pathValid = false;
    if (node->m_loaded && node->m_entry) {
        for (QZAQffNode *child : node->childNodes(2))
            invalidateNodePath(child);
    }
    emit node->nodePathChanged();
}

QZAQffNode *QZAQffNode::findNode(const char *path, int flags)
{
    if (!path || !*path)
        return this;
    if (*path == '/') {
        if (!m_root)
            return nullptr;
        return m_root->findNode(path + 1, flags);
    }
    const size_t length = std::strlen(path);
    if (length > kMaxRelativePath) {
        QZAQMessageSink::message(
            tr("[ERROR] Node path overflow with \"%1\".").arg(QString::fromUtf8(path)), true);
        return nullptr;
    }
    if (flags & 1)
        loadChildNodes();

    std::string text(path, length);
    if (text.size() > 1 && text.back() == '/')
        text.pop_back();

    QZAQffNode *current = this;
    size_t pos = 0;
    bool more = true;
    while (more && current) {
        const size_t slash = text.find('/', pos);
        const size_t end = slash == std::string::npos ? text.size() : slash;
        more = slash != std::string::npos;
        const char *component = text.c_str() + pos;
        const size_t componentLength = end - pos;
        const char *hash =
            static_cast<const char *>(std::memchr(component, '#', componentLength));
        const size_t nameLength = hash ? static_cast<size_t>(hash - component) : componentLength;
        const std::string name(component, nameLength);
        const size_t next = end + 1;

        // Name step.
        if (name.empty() || name == ".") {
            // stays
        } else if (name == "..") {
            current = current->m_parent;
        } else {
            current = current->childNode(name.c_str());
        }

        if (current && hash) {
            if (auto *list = qobject_cast<QZAQffList *>(current)) {
                const int index =
                    readIndex(hash + 1, componentLength - nameLength - 1);
                if (index < 0 || !list->selectItem(static_cast<unsigned>(index)))
                    current = nullptr;
            } else {
                if (!name.empty())
                    QZAQMessageSink::message(
                        tr("[WARNING] Element index given for none list node \"%1\".")
                            .arg(QString::fromStdString(name)),
                        true);
                current = nullptr;
            }
        } else if (current && !hash) {
            if (auto *list = qobject_cast<QZAQffList *>(current)) {
                if (more) {
                    const size_t nextSlash = text.find('/', next);
                    const std::string following =
                        text.substr(next, (nextSlash == std::string::npos ? text.size() : nextSlash) - next);
                    if (following != ".." && !list->isItemLoaded()) {
                        QZAQMessageSink::message(
                            tr("[WARNING] No index given for unloaded intermediate list node \"%1\".")
                                .arg(QString::fromStdString(name)),
                            true);
                        current = nullptr;
                    }
                } else {
                    list->clearCurrentItem();
                }
            }
        }
        if (more && current && (flags & 1))
            current->loadChildNodes();
        pos = next;
    }
    return current;
}
