#include "gui/nodetree/zaqnode.h"

#include <algorithm>

#include "gui/nodetree/qzaqffnode.h"
#include "gui/nodetree/qzaqmessagesink.h"

// ---- iterator -------------------------------------------------------------

zaqnode *zaqnode::iterator::operator*() const
{
    if (m_ordered)
        return m_owner->m_entryOrder[m_position];
    return m_it->second;
}

zaqnode::iterator &zaqnode::iterator::operator++()
{
    if (m_ordered)
        ++m_position;
    else
        ++m_it;
    return *this;
}

bool zaqnode::iterator::operator==(const iterator &other) const
{
    if (m_owner != other.m_owner || m_ordered != other.m_ordered)
        return false;
    return m_ordered ? m_position == other.m_position : m_it == other.m_it;
}

zaqnode::iterator zaqnode::begin() const
{
    iterator it;
    it.m_owner = this;
    it.m_ordered = !m_entryOrder.empty();
    it.m_position = 0;
    it.m_it = m_children.begin();
    return it;
}

zaqnode::iterator zaqnode::end() const
{
    iterator it;
    it.m_owner = this;
    it.m_ordered = !m_entryOrder.empty();
    it.m_position = m_entryOrder.size();
    it.m_it = m_children.end();
    return it;
}

// ---- entry ----------------------------------------------------------------

zaqnode::zaqnode(QZAQffNode *payload) : m_payload(payload) {}

zaqnode::~zaqnode()
{
    if (m_inUpdate) {
        reportError(" : destructor called within update.");
        finishUpdate(true);
    }
    if (m_parent && !m_parent->m_inUpdate && m_parent->findEntry(m_name) == this)
        m_parent->removeChild(m_name);
    if (m_payload) {
        // The entry owns a node that is still alive: it goes with the entry.
        QZAQffNode *node = m_payload;
        m_payload = nullptr;
        QZAQffNode::deleteWithEntry(node);
    }
    clearChildren();
}

void zaqnode::reportError(const char *text) const
{
    QZAQMessageSink::message(QStringLiteral("[zaqnode error] ") + QString::fromStdString(m_name) +
                                 QString::fromUtf8(text),
                             true);
}

void zaqnode::reportError(const std::string &text) const
{
    reportError(text.c_str());
}

int zaqnode::childCount() const
{
    if (!m_entryOrder.empty())
        return static_cast<int>(m_entryOrder.size());
    return static_cast<int>(m_children.size());
}

zaqnode *zaqnode::findEntry(const std::string &name) const
{
    auto it = m_children.find(name);
    return it == m_children.end() ? nullptr : it->second;
}

QZAQffNode *zaqnode::findChild(const std::string &name) const
{
    zaqnode *entry = findEntry(name);
    return entry ? entry->m_payload : nullptr;
}

bool zaqnode::checkUpdateState(bool expected) const
{
    if (m_inUpdate == expected)
        return true;
    reportError(m_inUpdate ? " : update not finished." : " : update not prepared.");
    return false;
}

void zaqnode::prepareUpdate()
{
    if (!checkUpdateState(false)) {
        reportError(" : prepare update request within update.");
        return;
    }
    resetUpdateLists();
    m_inUpdate = true;
}

void zaqnode::updateChild(const std::string &name, zaqnode *child)
{
    if (!checkUpdateState(true)) {
        reportError(" : update child request out of update.");
        return;
    }
    replaceChild(name, child);
    if (!m_keptNames.insert(name).second)
        return;  // kept before in this update: it keeps its place in the order
    m_entryOrder.push_back(child);
    m_nameOrder.push_back(name);
}

void zaqnode::keepChild(const std::string &name)
{
    auto it = m_children.find(name);
    if (it != m_children.end())
        updateChild(name, it->second);
}

std::vector<zaqnode *> zaqnode::obsoleteChildren() const
{
    std::vector<zaqnode *> result;
    if (!checkUpdateState(true)) {
        reportError(" : obsolete value list request out of update.");
        return result;
    }
    for (const auto &child : m_children)
        if (!m_keptNames.count(child.first))
            result.push_back(child.second);
    return result;
}

void zaqnode::finishUpdate(bool deleteObsolete)
{
    if (!checkUpdateState(true)) {
        reportError(" : finish update request out of update.");
        return;
    }
    std::vector<std::string> names;
    for (const auto &child : m_children)
        if (!m_keptNames.count(child.first))
            names.push_back(child.first);
    for (const std::string &name : names) {
        auto it = m_children.find(name);
        if (it == m_children.end())
            continue;
        zaqnode *entry = it->second;
        if (deleteObsolete && entry)
            delete entry;  // its destructor leaves the map alone: we are updating
        m_children.erase(name);
    }
    m_inUpdate = false;
}

void zaqnode::clearChildren()
{
    if (!checkUpdateState(false))
        return;
    prepareUpdate();
    finishUpdate(true);
}

void zaqnode::resetUpdateLists()
{
    m_entryOrder.clear();
    m_nameOrder.clear();
    m_keptNames.clear();
}

void zaqnode::addChild(const std::string &name, zaqnode *child)
{
    if (!checkUpdateState(false)) {
        reportError(" : add child request within update.");
        return;
    }
    resetUpdateLists();
    replaceChild(name, child);
}

void zaqnode::replaceChild(const std::string &name, zaqnode *child)
{
    auto it = m_children.find(name);
    if (it != m_children.end() && it->second) {
        if (it->second == child)
            return;
        zaqnode *old = it->second;
        // The old entry goes without taking its name out of this map (the
        // name stays, with the new entry), and no order list may keep it.
        it->second = nullptr;
        old->m_parent = nullptr;
        for (size_t k = 0; k < m_entryOrder.size(); ++k)
            if (m_entryOrder[k] == old)
                m_entryOrder[k] = child;
        delete old;
    }
    insertChild(name, child);
}

void zaqnode::insertChild(const std::string &name, zaqnode *child)
{
    m_children[name] = child;
    if (child)
        child->setNameAndParent(name, this);
}

void zaqnode::setNameAndParent(const std::string &name, zaqnode *parent)
{
    m_name = name;
    m_parent = parent;
}

void zaqnode::removeChild(const std::string &name)
{
    if (!checkUpdateState(false)) {
        reportError(" : remove child \"" + name + "\" request within update.");
        return;
    }
    zaqnode *removed = findEntry(name);
    if (hasUpdateOrder()) {
        const std::vector<std::string> order = m_nameOrder;
        prepareUpdate();
        for (const std::string &other : order) {
            auto it = m_children.find(other);
            if (it == m_children.end())
                continue;
            if (other != name)
                updateChild(other, it->second);
            else
                it->second = nullptr;
        }
        finishUpdate(false);
    }
    m_children.erase(name);
    if (removed && removed->m_parent == this)
        removed->m_parent = nullptr;
}

bool zaqnode::hasUpdateOrder() const
{
    return !m_inUpdate && !m_nameOrder.empty();
}

void zaqnode::unkeepChild(const std::string &name)
{
    if (!m_inUpdate || !m_keptNames.erase(name))
        return;
    auto pos = std::find(m_nameOrder.begin(), m_nameOrder.end(), name);
    if (pos == m_nameOrder.end())
        return;
    const size_t k = static_cast<size_t>(pos - m_nameOrder.begin());
    m_nameOrder.erase(pos);
    m_entryOrder.erase(m_entryOrder.begin() + static_cast<std::ptrdiff_t>(k));
}
