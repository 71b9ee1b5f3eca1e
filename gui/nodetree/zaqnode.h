#pragma once
// The child entry of a node of the font-file tree: the node's name, the link
// to its parent's entry and the entries of its children by name, with the
// bookkeeping of the two-phase child update.
//
// A node rebuilds its children from its data in one pass: prepareUpdate,
// then updateChild or keepChild for every child the data still has, then
// finishUpdate, which drops the children that were not kept. After an update
// the children come in the order in which they were kept; after a child was
// added outside an update (addChild) they come in name order.
//
// An entry owns its child entries, and it owns its payload node: an entry
// that is deleted while it still holds a live node deletes that node too
// (children first). A node that dies first forgets its entry and makes the
// entry forget it. The one way to take a child out without deleting it is
// removeChild on the parent's entry; the caller then owns the child.
//
// A call made in the wrong phase of the protocol writes a line beginning with
// "[zaqnode error] " to the message sink and is otherwise ignored.

#include <map>
#include <set>
#include <string>
#include <vector>

class QZAQffNode;

class zaqnode {
public:
    typedef std::map<std::string, zaqnode *> ChildMap;

    // Iterates the child entries in child order: along the update order when
    // there is one, else along the names.
    class iterator {
    public:
        zaqnode *operator*() const;
        zaqnode *operator->() const { return operator*(); }
        iterator &operator++();
        bool operator==(const iterator &other) const;
        bool operator!=(const iterator &other) const { return !(*this == other); }

    private:
        friend class zaqnode;
        const zaqnode *m_owner = nullptr;
        bool m_ordered = false;
        size_t m_position = 0;
        ChildMap::const_iterator m_it;
    };

    explicit zaqnode(QZAQffNode *payload = nullptr);
    ~zaqnode();
    zaqnode(const zaqnode &) = delete;
    zaqnode &operator=(const zaqnode &) = delete;

    const std::string &name() const { return m_name; }
    zaqnode *parent() const { return m_parent; }
    QZAQffNode *&payload() { return m_payload; }
    QZAQffNode *payload() const { return m_payload; }
    bool inUpdate() const { return m_inUpdate; }

    int childCount() const;
    zaqnode *findEntry(const std::string &name) const;
    QZAQffNode *findChild(const std::string &name) const;
    iterator begin() const;
    iterator end() const;

    bool checkUpdateState(bool expected) const;
    void prepareUpdate();
    void updateChild(const std::string &name, zaqnode *child);
    void keepChild(const std::string &name);
    std::vector<zaqnode *> obsoleteChildren() const;
    void finishUpdate(bool deleteObsolete);
    void clearChildren();
    void resetUpdateLists();
    void addChild(const std::string &name, zaqnode *child);
    void replaceChild(const std::string &name, zaqnode *child);
    void insertChild(const std::string &name, zaqnode *child);
    void setNameAndParent(const std::string &name, zaqnode *parent);
    // Takes the child of that name out without deleting it; the child
    // entry's parent link is cleared, so the entry no longer reaches this one.
    void removeChild(const std::string &name);
    bool hasUpdateOrder() const;
    // During an update: the child of that name no longer counts as kept, so
    // the update drops it. Used when a kept child's node dies mid-update.
    void unkeepChild(const std::string &name);

private:
    void reportError(const char *text) const;
    void reportError(const std::string &text) const;

    std::string m_name;
    zaqnode *m_parent = nullptr;
    QZAQffNode *m_payload = nullptr;
    std::vector<zaqnode *> m_entryOrder;
    std::vector<std::string> m_nameOrder;
    ChildMap m_children;
    std::set<std::string> m_keptNames;
    bool m_inUpdate = false;
};
