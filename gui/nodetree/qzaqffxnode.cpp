/*
 * Turns a pair of owner pointer and path text into live tree nodes, and does so only when a caller
 * asks. Nearly all queries go through node(), which returns the cached node, checks it again after
 * checkpath() set the recheck flag, or looks the path up from the owner. Signals from the resolved
 * node, its parent and the owner only drop or mark that cache; the next query repairs it. Value
 * and list calls work on the resolved node, while selection calls go to the owner with the paths
 * the selection holds. The two cursors walk a handle's children by position and fetch one entry at
 * a time.
 */
#include "gui/nodetree/qzaqffxnode.h"

#include "gui/nodetree/qzaqclipboard.h"
#include "gui/nodetree/qzaqfffileinterface.h"
#include "gui/nodetree/qzaqfflist.h"
#include "gui/nodetree/qzaqffselection.h"
#include "gui/nodetree/qzaqffvalue.h"

namespace {

QByteArray withoutTrailingIndex(const char *path)
{
    return QZAQff::strippedPath(path, false);
}

// The owner's signals that a handle passes on, by their normalised
// signatures.
const char *const kRelayedSignals[] = {
    "formatChanged(const char*)", "formatChanged()",  "formatRevised()",
    "changedFlagChanged()",       "attachmentChanged(const char*)", "attributesChanged()",
};

}  // namespace

// ---- Cursors ------------------------------------------------------------------

QZAQffXNodeNameIter::QZAQffXNodeNameIter(QZAQffXNode *handle) : m_handle(handle)
{
    // The count must match what childNames() returns, and for a list that is its column names, so
    // childCount() is used for other nodes only.
    if (handle) {
        if (QZAQffList *list = handle->list())
            m_count = static_cast<unsigned>(list->columnNames().size());
        else
            m_count = static_cast<unsigned>(handle->childCount());
    }
    // With nothing to walk, the cursor starts at the end position, so a begin cursor equals the
    // end cursor at once and a loop body never runs.
    m_position = m_count ? 0 : 0xFFFFFFFFu;
    fetch();
}

void QZAQffXNodeNameIter::fetch()
{
    m_name.clear();
    if (!m_handle || m_position == 0xFFFFFFFFu)
        return;
    // The whole name list is built again for each position, so walking n names builds it n times.
    // In exchange no pointer into the tree is kept between steps.
    const std::vector<QZAQffPath> names = m_handle->childNames();
    // m_count was taken at construction. If the node has fewer children by now, the position may
    // lie past the list, and the name then stays empty.
    if (m_position < names.size())
        m_name = QByteArray::fromStdString(names[m_position].str());
}

QZAQffXNodeNameIter &QZAQffXNodeNameIter::operator++()
{
    // With a count of 3 the position runs 0, 1, 2 and then 0xFFFFFFFF. Further steps leave it
    // there, so it does not wrap round to 0.
    if (m_position != 0xFFFFFFFFu)
        m_position = m_position + 1 < m_count ? m_position + 1 : 0xFFFFFFFFu;
    fetch();
    return *this;
}

bool QZAQffXNodeNameIter::operator==(const QZAQffXNodeNameIter &other) const
{
    // End positions compare equal whatever the handle, since the end cursor is built without one.
    if (m_position == 0xFFFFFFFFu || other.m_position == 0xFFFFFFFFu)
        return m_position == other.m_position;
    return m_handle == other.m_handle && m_position == other.m_position;
}

// The child handle exists from construction on, even for an end cursor, so dereferencing yields an
// empty handle and not a null pointer.
QZAQffXNodeChildIter::QZAQffXNodeChildIter() : m_child(new QZAQffXNode) {}

QZAQffXNodeChildIter::QZAQffXNodeChildIter(QZAQffXNode *handle)
    : m_handle(handle), m_child(new QZAQffXNode)
{
    if (handle)
        m_count = static_cast<unsigned>(handle->childCount());
    m_position = m_count ? 0 : 0xFFFFFFFFu;
    fetch();
}

// Each cursor owns its child handle and deletes it in the destructor, so a copy needs a handle of
// its own; sharing the pointer would delete it twice.
QZAQffXNodeChildIter::QZAQffXNodeChildIter(const QZAQffXNodeChildIter &other)
    : m_handle(other.m_handle), m_position(other.m_position), m_count(other.m_count),
      m_child(new QZAQffXNode(*other.m_child))
{
}

QZAQffXNodeChildIter &QZAQffXNodeChildIter::operator=(const QZAQffXNodeChildIter &other)
{
    if (this != &other) {
        m_handle = other.m_handle;
        m_position = other.m_position;
        m_count = other.m_count;
        *m_child = *other.m_child;
    }
    return *this;
}

QZAQffXNodeChildIter::~QZAQffXNodeChildIter()
{
    delete m_child;
}

// The same handle object is refilled at each step, so a reference got from the cursor changes with
// ++. Copy the handle to keep a child beyond the step.
void QZAQffXNodeChildIter::fetch()
{
    m_child->clear();
    if (!m_handle || m_position == 0xFFFFFFFFu)
        return;
    QZAQffNode *node = m_handle->node();
    if (!node)
        return;
    const QList<QZAQffNode *> children = node->childNodes(4);
    // The child is stored as a path below the parent handle, not as this node pointer, and is
    // looked up again when first used. A position past the present children leaves the handle
    // cleared.
    if (m_position < static_cast<unsigned>(children.size()))
        *m_child = m_handle->child(children.at(static_cast<int>(m_position))->name());
}

QZAQffXNodeChildIter &QZAQffXNodeChildIter::operator++()
{
    if (m_position != 0xFFFFFFFFu)
        m_position = m_position + 1 < m_count ? m_position + 1 : 0xFFFFFFFFu;
    fetch();
    return *this;
}

bool QZAQffXNodeChildIter::operator==(const QZAQffXNodeChildIter &other) const
{
    if (m_position == 0xFFFFFFFFu || other.m_position == 0xFFFFFFFFu)
        return m_position == other.m_position;
    return m_handle == other.m_handle && m_position == other.m_position;
}

// ---- Construction, owner and path --------------------------------------------

QZAQffXNode::QZAQffXNode() : QObject(nullptr) {}

QZAQffXNode::QZAQffXNode(QZAQffNode *node) : QObject(nullptr)
{
    setNodeFrom(node);
}

// Only owner and path are taken over. The copy resolves for itself and makes its own connections
// to the owner; connections that others made to the source handle do not carry over.
QZAQffXNode::QZAQffXNode(const QZAQffXNode &other) : QObject(nullptr), QZAQff()
{
    setNode(other.m_owner, other.m_path);
}

QZAQffXNode &QZAQffXNode::operator=(const QZAQffXNode &other)
{
    if (this != &other)
        setNode(other.m_owner, other.m_path);
    return *this;
}

QZAQffXNode &QZAQffXNode::operator=(QZAQffNode *node)
{
    setNodeFrom(node);
    return *this;
}

QZAQffXNode::~QZAQffXNode() = default;

void QZAQffXNode::assign(const QZAQffXNode &other)
{
    *this = other;
}

void QZAQffXNode::setNodeFrom(QZAQffNode *node)
{
    if (!node) {
        clear();
        return;
    }
    setNode(node->rootNode(), QByteArray::fromStdString(node->nodePathString().str()));
}

void QZAQffXNode::setNode(QZAQffNode *owner, const QByteArray &path)
{
    // The order matters: invalidate() compares the cached nodes with the old m_owner, and
    // disconnectOwner() needs it as well, so both run before the pointer is replaced. Connecting
    // comes last, when the new owner is in place.
    if (owner != m_owner) {
        invalidate();
        disconnectOwner();
        m_owner = owner;
        m_path = path;
        connectOwner();
    } else if (path != m_path) {
        // With the same owner its connections stay, and only the cached resolution is dropped. An
        // equal owner and path change nothing, so the cache survives.
        invalidate();
        m_path = path;
    }
}

void QZAQffXNode::setNodePath(QZAQffNode *owner, const char *path)
{
    setNode(owner, withoutTrailingIndex(path ? path : ""));
}

void QZAQffXNode::setPath(const QByteArray &path)
{
    if (path == m_path)
        return;
    invalidate();
    m_path = path;
}

void QZAQffXNode::descendItem(int index, const char *name)
{
    QByteArray path;
    // From "/a" with index -1, the name "b" gives "/a/b". A name that starts with a slash skips
    // this branch and, with index -1, becomes the whole path.
    if (name && *name && *name != '/') {
        // The root path already ends in its slash, so "b" gives "/b" and not "//b". The root takes
        // no index, so the argument is ignored here.
        if (m_path == "/") {
            path = QByteArray("/") + name;
        } else if (index == -1) {
            path = m_path + '/' + name;
        } else {
            // The index belongs to the present last component, so it has to be set before the name
            // is appended.
            std::string p = m_path.toStdString();
            setPathIndex(p, static_cast<unsigned>(index));
            path = QByteArray::fromStdString(p) + '/' + name;
        }
    } else if (index == -1) {
        path = name ? QByteArray(name) : QByteArray();
    }
    // Stripping works on the finished path: an index on the new last component goes, while one set
    // on the component before it stays.
    setPath(withoutTrailingIndex(path.constData()));
}

QZAQffXNode QZAQffXNode::childHandle(int index, const char *name) const
{
    QZAQffXNode handle(*this);
    handle.descendItem(index, name);
    return handle;
}

QZAQffXNode QZAQffXNode::child(const char *name) const
{
    return childHandle(-1, name);
}

void QZAQffXNode::clear()
{
    // invalidate() must run while m_owner is still set, because disconnectResolved() uses it to
    // tell the owner from the other nodes.
    invalidate();
    disconnectOwner();
    m_owner = nullptr;
    m_path.clear();
}

QByteArray QZAQffXNode::baseName() const
{
    // "/a/b" gives "b", a path without a slash is returned whole, and "/" gives an empty name.
    const int slash = m_path.lastIndexOf('/');
    return slash < 0 ? m_path : m_path.mid(slash + 1);
}

// ---- Connections ----------------------------------------------------------------

void QZAQffXNode::connectOwner()
{
    if (!m_owner)
        return;
    connect(m_owner, &QObject::destroyed, this, &QZAQffXNode::dropOwner, Qt::UniqueConnection);
    // The signals are looked up at run time because the owner is held as a plain node pointer,
    // whose class need not declare them. Connecting by text also picks the right one of the two
    // formatChanged overloads.
    const QMetaObject *meta = m_owner->metaObject();
    for (const char *signal : kRelayedSignals) {
        if (meta->indexOfSignal(signal) < 0)
            continue;  // a root of another class
        // "2" is the code that SIGNAL() puts in front of a signal.
        const QByteArray code = QByteArray("2") + signal;
        // The same code names sender signal and receiver signal, so the owner's signal is emitted
        // again directly by this handle, with no slot between.
        QObject::connect(m_owner, code.constData(), this, code.constData());
    }
}

void QZAQffXNode::disconnectOwner()
{
    if (m_owner)
        QObject::disconnect(m_owner, nullptr, this, nullptr);
}

void QZAQffXNode::disconnectResolved()
{
    // The disconnect removes everything between the two objects. Done on the owner, it would also
    // cut the relayed signals and dropOwner, so a node or parent that is the owner is skipped.
    if (m_node && m_node != m_owner)
        QObject::disconnect(m_node, nullptr, this, nullptr);
    if (m_parent && m_parent != m_owner)
        QObject::disconnect(m_parent, nullptr, this, nullptr);
}

// Connections are left alone here. While m_node or m_parent is alive, disconnectResolved() has to
// run first, since it finds the objects through these pointers.
void QZAQffXNode::clearState()
{
    m_parent = nullptr;
    m_node = nullptr;
    m_value = nullptr;
    m_list = nullptr;
    m_recheck = false;
}

void QZAQffXNode::invalidate()
{
    disconnectResolved();
    clearState();
}

void QZAQffXNode::checkpath()
{
    // Nothing is looked up inside the signal, when the tree may be in the middle of a change. Any
    // number of path changes before the next node() call cost one check.
    m_recheck = true;
}

void QZAQffXNode::dropOwner()
{
    // The owner is clearing itself away, so the handle is emptied before the signal goes out;
    // receivers see a null handle and cannot reach the dying owner through it.
    clear();
    emit droppedOwner();
}

void QZAQffXNode::setResolvedNode(QZAQffNode *node)
{
    m_node = node;
    // These two are plain pointers to the same object as m_node and do not become null when it
    // dies. Read them only after node() has returned non-null.
    m_value = qobject_cast<QZAQffValue *>(node);
    m_list = qobject_cast<QZAQffList *>(node);
    m_recheck = false;
    m_parent = nullptr;
    // A path that resolves to the owner itself needs no watch here, because connectOwner() already
    // follows its destruction; m_parent then stays null.
    if (node && node != m_owner) {
        m_parent = node->parentNode();
        connect(node, &QObject::destroyed, this, &QZAQffXNode::invalidate, Qt::UniqueConnection);
        // A connection made on the owner here would outlive the cached node, as
        // disconnectResolved() skips the owner.
        if (m_parent && m_parent != m_owner)
            connect(m_parent.data(), &QZAQffNode::nodePathChanged, this, &QZAQffXNode::checkpath,
                    Qt::UniqueConnection);
    }
}

// ---- Resolution -------------------------------------------------------------------

QZAQffNode *QZAQffXNode::node()
{
    if (m_node && !m_recheck)
        return m_node;
    if (!m_owner) {
        clearState();
        return nullptr;
    }
    // The cached node is kept if its own path still equals m_path and a lookup from the owner
    // finds the same object. If, say, an item before it was removed and its path moved from index
    // 2 to 1, the cache is dropped and m_path is resolved anew, perhaps to another node.
    if (m_node && m_recheck) {
        QZAQffNode *cached = m_node;
        bool same = m_path == QByteArray::fromStdString(cached->nodePathString().str());
        if (same) {
            QZAQffNode *found = m_owner->findNode(m_path.constData(), 3);
            // The lookup may rebuild children: the cached node must still live.
            same = m_node && found == m_node;
        }
        if (!same) {
            disconnectResolved();
            clearState();
        }
    }
    if (m_node) {
        m_recheck = false;
        return m_node;
    }
    if (!m_node && (m_value || m_list || m_parent))
        clearState();  // the cached node died without telling
    // An empty path resolves to nothing without asking the owner. A failed lookup is not
    // remembered: m_node stays null, so the next call searches again and finds a node that has
    // appeared since.
    QZAQffNode *found = m_path.isEmpty() ? nullptr : m_owner->findNode(m_path.constData(), 3);
    setResolvedNode(found);
    return found;
}

QZAQffValue *QZAQffXNode::value()
{
    // node() has to run first, because it is what refreshes m_value.
    return node() ? m_value : nullptr;
}

QZAQffList *QZAQffXNode::list()
{
    return node() ? m_list : nullptr;
}

QZAQffNode *QZAQffXNode::parentNode()
{
    // Asks the node itself and not m_parent, which serves the signal connection only and is null
    // when the node is the owner.
    QZAQffNode *n = node();
    return n ? n->parentNode() : nullptr;
}

bool QZAQffXNode::isReadOnly()
{
    QZAQffNode *n = node();
    // A handle that does not resolve counts as read-only, so here the result without a node is
    // true.
    return !n || n->isReadOnly();
}

int QZAQffXNode::fileType()
{
    QZAQffNode *n = node();
    return n ? n->fileType() : 0;
}

QZAQffNode *QZAQffXNode::findNode(const char *path)
{
    QZAQffNode *n = node();
    return n ? n->findNode(path, 3) : nullptr;
}

int QZAQffXNode::childCount()
{
    QZAQffNode *n = node();
    return n ? n->childCount() : 0;
}

std::vector<QZAQffPath> QZAQffXNode::childNames()
{
    std::vector<QZAQffPath> names;
    QZAQffNode *n = node();
    if (!n)
        return names;
    if (QZAQffList *l = m_list) {
        for (const std::string &name : l->columnNames())
            names.emplace_back(name);
        return names;
    }
    for (QZAQffNode *c : n->childNodes(3))
        names.emplace_back(c->name());
    return names;
}

int QZAQffXNode::childIndex(const char *name)
{
    if (!name)
        return -1;
    const std::vector<QZAQffPath> names = childNames();
    // Compares the exact text and returns the first match. For a list the result is a column
    // index, not an item index.
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i].str() == name)
            return static_cast<int>(i);
    return -1;
}

std::vector<std::string> QZAQffXNode::keyNames()
{
    QZAQffList *l = list();
    return l ? l->keyNames() : std::vector<std::string>();
}

// ---- Values -------------------------------------------------------------------------

QString QZAQffXNode::valueText(bool *ok)
{
    QZAQffNode *n = node();
    if (ok)
        *ok = m_value != nullptr && n;
    if (n && m_value)
        return m_value->text();
    return n ? QStringLiteral("noval") : QStringLiteral("none");
}

QString QZAQffXNode::childValueText(const char *path, bool *ok)
{
    QZAQffNode *n = node();
    // Without a node the text is empty, unlike valueText() and itemValueText(), which give "none".
    if (!n) {
        if (ok)
            *ok = false;
        return QString();
    }
    return n->valueText(path, ok, 3);
}

int QZAQffXNode::toInt(bool *ok)
{
    QZAQffValue *v = value();
    // A value of another type is not converted: the result is 0 with ok false. Since 0 is also a
    // proper value, callers that must tell the two apart need ok.
    const bool found = isIntegerType(v);
    if (ok)
        *ok = found;
    return found ? v->toInt() : 0;
}

double QZAQffXNode::toDouble(bool *ok)
{
    QZAQffValue *v = value();
    const bool found = isRealType(v);
    if (ok)
        *ok = found;
    return found ? v->toDouble() : 0.0;
}

int QZAQffXNode::valueType()
{
    QZAQffValue *v = value();
    return v ? v->valueType() : 0;
}

int QZAQffXNode::intValueAt(const char *path, bool *ok)
{
    QZAQffNode *n = node();
    if (!n) {
        if (ok)
            *ok = false;
        return 0;
    }
    return n->intValue(path, ok, 3);
}

bool QZAQffXNode::changeText(const QString &text)
{
    QZAQffValue *v = value();
    if (!v)
        return false;
    // True tells only that a value was there. changeText() returns nothing, so a refused text is
    // not visible in the result.
    v->changeText(text);
    return true;
}

bool QZAQffXNode::changeInt(int value)
{
    QZAQffValue *v = this->value();
    if (!v)
        return false;
    v->changeInt(value);
    return true;
}

bool QZAQffXNode::setTextAt(const char *path, const QString &text, bool notify)
{
    QZAQffNode *n = node();
    return n ? n->setValueText(path, text, notify) : false;
}

bool QZAQffXNode::setIntAt(const char *path, int value, bool notify)
{
    QZAQffNode *n = node();
    return n ? n->setIntValue(path, value, notify) : false;
}

bool QZAQffXNode::setDoubleAt(const char *path, double value, bool notify)
{
    QZAQffNode *n = node();
    return n ? n->setDoubleValue(path, value, notify) : false;
}

// ---- List items ---------------------------------------------------------------------

unsigned QZAQffXNode::itemCount()
{
    QZAQffList *l = list();
    return l ? l->itemCount() : 0;
}

QZAQffList *QZAQffXNode::listItem(unsigned index)
{
    QZAQffList *l = list();
    // The result is the list itself after selectItem(), not an object for the item. Calls with
    // different indexes return the same pointer, so finish with one item before asking for the
    // next.
    return (l && l->selectItem(index)) ? l : nullptr;
}

QZAQffNode *QZAQffXNode::itemNode(unsigned index, const char *path)
{
    QZAQffList *l = listItem(index);
    return l ? l->findNode(path, 3) : nullptr;
}

QString QZAQffXNode::itemValueText(unsigned index, const char *path, bool *ok)
{
    QZAQffList *l = listItem(index);
    if (!l) {
        if (ok)
            *ok = false;
        return QStringLiteral("none");
    }
    return l->valueText(path, ok, 3);
}

int QZAQffXNode::itemIntValue(unsigned index, const char *path, bool *ok)
{
    QZAQffList *l = listItem(index);
    if (!l) {
        if (ok)
            *ok = false;
        return 0;
    }
    return l->intValue(path, ok, 3);
}

bool QZAQffXNode::setItemText(unsigned index, const char *path, const QString &text, bool notify)
{
    QZAQffList *l = listItem(index);
    return l ? l->setValueText(path, text, notify) : false;
}

bool QZAQffXNode::setItemInt(unsigned index, const char *path, int value, bool notify)
{
    QZAQffList *l = listItem(index);
    return l ? l->setIntValue(path, value, notify) : false;
}

// ---- Edits --------------------------------------------------------------------------

QZAQffNode *QZAQffXNode::ownerNodeAt(const QZAQffSelection &selection)
{
    if (!m_owner || !selection.hasNodepath())
        return nullptr;
    // The lookup starts at the owner, so the path of this handle plays no part in which node is
    // asked.
    return m_owner->findNode(selection.nodepath(), 3);
}

bool QZAQffXNode::canCopy(QZAQClipboard *clipboard, const QZAQffSelection &selection)
{
    QZAQffNode *n = ownerNodeAt(selection);
    return n && n->canCopy(clipboard, selection);
}

bool QZAQffXNode::canCut(QZAQClipboard *clipboard, const QZAQffSelection &selection)
{
    QZAQffNode *n = ownerNodeAt(selection);
    // Cutting is copying followed by removing, so the node must allow both.
    return n && n->canCopy(clipboard, selection) && n->canRemove(clipboard, selection);
}

bool QZAQffXNode::canPaste(QZAQClipboard *clipboard, const QZAQffSelection &selection)
{
    QZAQffNode *n = ownerNodeAt(selection);
    return n && n->canPaste(clipboard, selection);
}

bool QZAQffXNode::canGrow(const QZAQffSelection &selection)
{
    QZAQffNode *n = ownerNodeAt(selection);
    // When the selected path names no node, the node at its parent path is asked instead.
    if (!n && m_owner && selection.hasNodepath()) {
        const std::string parent = parentPathString(selection.nodepath(), true);
        n = m_owner->findNode(parent.c_str(), 3);
    }
    return n && n->canGrow(selection);
}

bool QZAQffXNode::copySelection(QZAQClipboard *clipboard, const QZAQffSelection &selection)
{
    return m_owner ? m_owner->copySelection(clipboard, selection) : false;
}

bool QZAQffXNode::removeSelection(const QZAQffSelection &selection, int level, bool notify)
{
    return m_owner ? m_owner->removeSelection(selection, level, notify) : false;
}

bool QZAQffXNode::pasteSelection(QZAQClipboard *clipboard, const QZAQffSelection &selection,
                                 int level, bool notify)
{
    return m_owner ? m_owner->pasteSelection(clipboard, selection, level, notify) : false;
}

bool QZAQffXNode::growSelection(const QZAQffSelection &selection, int level, bool notify)
{
    return m_owner ? m_owner->growSelection(selection, level, notify) : false;
}

bool QZAQffXNode::commitSelection(const QZAQffSelection &selection, int level, bool notify)
{
    return m_owner ? m_owner->commitSelection(selection, level, notify) : false;
}

void QZAQffXNode::copyBetween(QZAQffXNode &source, const QZAQffSelection &selection, int level,
                              bool notify)
{
    QZAQClipboard entry;
    // The selection is relative to the source handle, but copySelection() expects a path from the
    // owner, so the source path is put in front and the range is kept.
    const QZAQffPath sourcePath = QZAQffPath(source.pathCStr()) + selection.nodepath();
    QZAQffSelection sourceSelection;
    sourceSelection.set(sourcePath.c_str(), selection.range());
    // The target is the path of this handle alone, without a range. Source and target may have
    // different owners, since each side goes through its own.
    const QZAQffSelection target(m_path.constData());
    source.copySelection(&entry, sourceSelection);
    // The result of the copy is not looked at; an entry that is still empty means there is nothing
    // to paste, and the target stays untouched.
    if (!entry.isEmpty())
        pasteSelection(&entry, target, level, notify);
}

// ---- Owner file -----------------------------------------------------------------------

QString QZAQffXNode::fileName() const
{
    const QZAQffFileInterface *file = QZAQffFileInterface::of(m_owner);
    return file ? file->fileName() : QString();
}

QString QZAQffXNode::filePath() const
{
    const QZAQffFileInterface *file = QZAQffFileInterface::of(m_owner);
    return file ? file->filePath() : QString();
}

const char *QZAQffXNode::fileCPath() const
{
    const QZAQffFileInterface *file = QZAQffFileInterface::of(m_owner);
    return file ? file->filePathCStr() : nullptr;
}

bool QZAQffXNode::isFileChanged() const
{
    const QZAQffFileInterface *file = QZAQffFileInterface::of(m_owner);
    return file ? file->isChanged() : false;
}

const QZAQffSelection *QZAQffXNode::changeSelection() const
{
    return m_owner ? m_owner->changeSelection() : nullptr;
}

bool QZAQffXNode::storeOwner(bool force)
{
    // Without force an unchanged file is not stored and the result is false, the same as for a
    // missing owner, so false does not by itself mean that storing failed.
    if (!m_owner || !(force || isFileChanged()))
        return false;
    return m_owner->storeIfLoaded();
}

unsigned QZAQffXNode::ownerState() const
{
    return m_owner ? m_owner->status() : 1u;
}
