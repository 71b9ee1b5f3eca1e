#include "gui/nodetree/qzaqffnode.h"

#include "gui/nodetree/qzaqfffileinterface.h"
#include "gui/nodetree/qzaqfflist.h"
#include "gui/nodetree/qzaqffselection.h"
#include "gui/nodetree/qzaqffvalue.h"

QZAQffNode::QZAQffNode(QZAQffNode *parent, const char *name, unsigned accessRights)
    : QObject(nullptr), m_parent(parent), m_root(parent ? parent->m_root : nullptr),
      m_rights(accessRights)
{
    attachEntry(name);
}

QZAQffNode::~QZAQffNode()
{
    QZAQffNode::deleteChildNodes();
    if (m_entry) {
        zaqnode *entry = m_entry;
        m_entry = nullptr;
        entry->payload() = nullptr;
        zaqnode *parentEntry = entry->parent();
        if (!parentEntry || !parentEntry->inUpdate()) {
            delete entry;
        } else {
            // The parent is rebuilding its children: the entry stays in its
            // map without a node, and the running update drops it (or a new
            // child of the same name replaces it).
            parentEntry->unkeepChild(entry->name());
        }
    }
}

void QZAQffNode::attachEntry(const char *name)
{
    if (name && m_parent && m_parent->m_entry) {
        m_entry = new zaqnode(this);
        zaqnode *parentEntry = m_parent->m_entry;
        if (parentEntry->inUpdate())
            parentEntry->updateChild(name, m_entry);
        else
            parentEntry->addChild(name, m_entry);
    } else if (!m_parent) {
        m_entry = new zaqnode(nullptr);
    }
}

void QZAQffNode::deleteWithEntry(QZAQffNode *node)
{
    node->QZAQffNode::deleteChildNodes();
    node->m_entry = nullptr;
    delete node;
}

void QZAQffNode::detachEntry()
{
    if (m_entry && m_entry->payload() == this)
        m_entry->payload() = nullptr;
    m_entry = nullptr;
}

const char *QZAQffNode::name() const
{
    return m_entry ? m_entry->name().c_str() : "";
}

// ---- Virtual operations -------------------------------------------------

int QZAQffNode::fileType() const
{
    return (m_root && m_root != this) ? m_root->fileType() : 0;
}

unsigned QZAQffNode::accessRights() const
{
    const unsigned r = m_rights;
    if (!m_parent)
        return r;
    if (r == 0)
        return m_parent->accessRights();
    return r & m_parent->accessRights();
}

bool QZAQffNode::importFile(const QString &path, const char *format)
{
    return m_parent ? m_parent->importFile(path, format) : false;
}

bool QZAQffNode::exportFile(const QString &path, const char *format)
{
    return m_parent ? m_parent->exportFile(path, format) : false;
}

void QZAQffNode::createChildNodes()
{
    beginChildUpdate();
    endChildUpdate();
}

bool QZAQffNode::storeChildNodes()
{
    bool ok = true;
    for (QZAQffNode *child : childNodes(2))
        if (child->isLoaded() && !child->storeIfLoaded())
            ok = false;
    return ok;
}

void QZAQffNode::deleteChildNodes()
{
    deleteEntryTree(m_entry);
    if (m_entry)
        m_entry->clearChildren();
    m_loaded = false;
}

void QZAQffNode::createFieldNodes() {}

void QZAQffNode::markChanged(const char *path)
{
    // The callers pass a copy of a path (see changeInt and the edits): a node
    // on the way that rebuilds may delete the node the path came from.
    m_changed = true;
    if (m_parent)
        m_parent->markChanged(path);
}

const QZAQffSelection *QZAQffNode::changeSelection() const
{
    return (m_root && m_root != this) ? m_root->changeSelection() : nullptr;
}

const QZAQffSelection *QZAQffNode::fileSelection2() const
{
    return (m_root && m_root != this) ? m_root->fileSelection2() : nullptr;
}

const QZAQffSelection *QZAQffNode::fileSelection3() const
{
    return (m_root && m_root != this) ? m_root->fileSelection3() : nullptr;
}

void QZAQffNode::finishEdit(int) {}

// ---- Children -----------------------------------------------------------

QZAQffNode *QZAQffNode::childNode(const char *name) const
{
    if (!m_entry || !name)
        return nullptr;
    return m_entry->findChild(name);
}

QList<QZAQffNode *> QZAQffNode::childNodes(int flags)
{
    QList<QZAQffNode *> result;
    if (flags & 1)
        loadChildNodes();
    if (!m_entry || !((flags & 4) || ((flags & 2) && m_loaded)))
        return result;
    result.reserve(m_entry->childCount());
    for (zaqnode *child : *m_entry)
        if (child && child->payload())
            result.append(child->payload());
    return result;
}

int QZAQffNode::childCount()
{
    loadChildNodes();
    return m_entry ? m_entry->childCount() : 0;
}

void QZAQffNode::loadChildNodes()
{
    if (!m_loaded)
        createChildNodes();
}

bool QZAQffNode::storeIfLoaded()
{
    return m_loaded ? storeChildNodes() : false;
}

void QZAQffNode::unloadChildNodes()
{
    if (!m_loaded)
        return;
    for (QZAQffNode *child : childNodes(2)) {
        invalidateNodePath(child);
        child->unloadChildNodes();
    }
    m_loaded = false;
}

void QZAQffNode::loadForEdit()
{
    loadChildNodes();
    m_changed = true;
    m_reloadState = 1;
}

QZAQffValue *QZAQffNode::ensureTextValue(QZAQffNode *current, QZAQffNode *parent,
                                         const char *name, const QString &text, unsigned rights)
{
    if (auto *value = qobject_cast<QZAQffValue *>(current)) {
        value->setText(text);
        value->setAccessRights(rights);
        return value;
    }
    delete current;
    return new QZAQffValue(parent, text, name, rights);
}

// ---- Child update ---------------------------------------------------------

void QZAQffNode::beginChildUpdate()
{
    if (m_entry)
        m_entry->prepareUpdate();
}

void QZAQffNode::keepChild(QZAQffNode *child)
{
    if (child && m_entry && m_entry->inUpdate())
        m_entry->keepChild(child->name());
}

void QZAQffNode::endChildUpdate()
{
    if (m_entry) {
        for (zaqnode *obsolete : m_entry->obsoleteChildren()) {
            if (!obsolete)
                continue;
            deleteEntryTree(obsolete);
            if (QZAQffNode *node = obsolete->payload()) {
                node->detachEntry();
                delete node;
            }
        }
        m_entry->finishUpdate(true);
    }
    m_loaded = true;
    invalidateNodePath(this);
}

void QZAQffNode::deleteEntryTree(zaqnode *entry)
{
    if (!entry)
        return;
    // Collect first: deleting a node may change the entry's order lists.
    std::vector<zaqnode *> children;
    for (zaqnode *child : *entry)
        children.push_back(child);
    for (zaqnode *child : children) {
        if (!child)
            continue;
        QZAQffNode *node = child->payload();
        deleteEntryTree(child);
        if (node) {
            node->detachEntry();
            delete node;
        }
    }
}

// ---- Values by path ---------------------------------------------------------

QString QZAQffNode::valueText(const char *path, bool *ok, int flags)
{
    QZAQffNode *node = findNode(path, flags);
    if (auto *value = qobject_cast<QZAQffValue *>(node)) {
        if (ok)
            *ok = true;
        return value->text();
    }
    if (ok)
        *ok = false;
    return node ? QStringLiteral("noval") : QStringLiteral("none");
}

int QZAQffNode::intValue(const char *path, bool *ok, int flags)
{
    QZAQffNode *node = findNode(path, flags);
    const bool found = isIntegerValue(node);
    if (ok)
        *ok = found;
    return found ? static_cast<QZAQffValue *>(node)->toInt() : 0;
}

double QZAQffNode::doubleValue(const char *path, bool *ok, int flags)
{
    QZAQffNode *node = findNode(path, flags);
    const bool found = isRealValue(node);
    if (ok)
        *ok = found;
    return found ? static_cast<QZAQffValue *>(node)->toDouble() : 0.0;
}

bool QZAQffNode::setValueText(const char *path, const QString &text, bool notify)
{
    auto *value = qobject_cast<QZAQffValue *>(findNode(path, 3));
    if (!value)
        return false;
    if (notify) {
        value->changeText(text);
    } else {
        value->setText(text);
        value->setChangedFlag(true);
    }
    return true;
}

bool QZAQffNode::setIntValue(const char *path, int v, bool notify)
{
    QZAQffNode *node = findNode(path, 3);
    if (!isIntegerValue(node))
        return false;
    auto *value = static_cast<QZAQffValue *>(node);
    if (notify) {
        value->changeInt(v);
    } else {
        value->setInt(v);
        value->setChangedFlag(true);
    }
    return true;
}

bool QZAQffNode::setDoubleValue(const char *path, double v, bool notify)
{
    QZAQffNode *node = findNode(path, 3);
    if (!isRealValue(node))
        return false;
    auto *value = static_cast<QZAQffValue *>(node);
    if (notify) {
        value->changeDouble(v);
    } else {
        value->setDouble(v);
        value->setChangedFlag(true);
    }
    return true;
}

// ---- Value accessors ------------------------------------------------------

QZAQffValue *QZAQffNode::setChildText(const char *name, const QString &text, unsigned rights)
{
    if (auto *value = childAs<QZAQffValue>(name)) {
        value->setText(text);
        keepChild(value);
        return value;
    }
    return new QZAQffValue(this, text, name, rights);
}

QZAQffValue *QZAQffNode::setChildInt(const char *name, int type, int v, bool hex, unsigned rights)
{
    if (auto *value = childAs<QZAQffValue>(name)) {
        value->setValueType(type);
        value->setInt(v);
        value->setHexDisplay(hex);
        value->setAccessRights(rights);
        keepChild(value);
        return value;
    }
    return new QZAQffValue(this, type, v, hex, name, rights);
}

QZAQffValue *QZAQffNode::setChildDouble(const char *name, int type, double v, unsigned rights)
{
    if (auto *value = childAs<QZAQffValue>(name)) {
        value->setValueType(type);
        value->setDouble(v);
        value->setHexDisplay(false);
        value->setAccessRights(rights);
        keepChild(value);
        return value;
    }
    return new QZAQffValue(this, type, v, name, rights);
}

QZAQffValue *QZAQffNode::setChildFixedString(const char *name, int length, const char *bytes,
                                             unsigned rights)
{
    if (auto *value = childAs<QZAQffValue>(name)) {
        value->setValueType(2);
        value->setMaxLength(length);
        value->setFixedString(bytes, length);
        value->setHexDisplay(false);
        value->setAccessRights(rights);
        keepChild(value);
        return value;
    }
    return new QZAQffValue(this, length, bytes, name, rights);
}
