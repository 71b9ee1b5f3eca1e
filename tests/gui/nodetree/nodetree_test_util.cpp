/*
 * Supplies the nodes and arrays that the node tree tests are built on. A Holder keeps the children
 * it has, and a TestFile is a Holder that acts as root and records the changes that climb up to
 * it. The two lists show one array item at a time: loadItem puts it into the child nodes,
 * storeCurrentItem brings it back, and the range operations pass the array on with a function that
 * describes it. An outer item is itself an array, which loading hands to the inner list. The
 * arrays belong to the test; the lists only point to them.
 */
#include "nodetree_test_util.h"

#include <cstdlib>
#include <cstring>

void Holder::createChildNodes()
{
    ++created;
    // 4 lists the children although the node is not loaded yet; 2 would give an empty list, and
    // the update would then delete every child.
    const QList<QZAQffNode *> children = childNodes(4);
    beginChildUpdate();
    for (QZAQffNode *child : children)
        keepChild(child);
    endChildUpdate();
}

TestFile::TestFile(const QString &path, unsigned rights)
    : Holder(nullptr, nullptr, rights), m_path(path), m_bytes(path.toUtf8())
{
    setRootToSelf();
}

TestFile::~TestFile()
{
    delete m_change;
}

void TestFile::markChanged(const char *path)
{
    QZAQffNode::markChanged(path);
    changes << QString::fromUtf8(path);
    if (!m_change)
        m_change = new QZAQffSelection(path);
    else
        m_change->set(path);
    // Read before the flag is set, so changedFlagChanged goes out only when the file was clean,
    // while formatChanged goes out on each change.
    const bool wasClean = !m_fileChanged;
    m_fileChanged = true;
    emit formatChanged(m_change->nodepath());
    emit formatChanged();
    if (wasClean)
        emit changedFlagChanged();
}

// ---- IntList ----------------------------------------------------------------

IntList::IntList(SteMember *d, QZAQffNode *parent, const char *name, unsigned rights)
    : QZAQffList(parent, name, rights)
{
    addColumnName("Value");
    setEditFlags(7);
    field = new QZAQffValue(this, 13, 0, false, "Value", 0);
    setTableData(d);
}

void IntList::setTableData(SteMember *d)
{
    data = d;
    setItemCount(d ? static_cast<unsigned>(d->count) : 0);
}

bool IntList::loadItem(unsigned index)
{
    if (!data || index >= data->count)
        return false;
    ++loads;
    field->setInt(static_cast<int32_t *>(data->data)[index]);
    return true;
}

void IntList::storeCurrentItem()
{
    ++stores;
    // Needs data and a loaded current item, which loadItem grants only for an index below the
    // count.
    static_cast<int32_t *>(data->data)[currentItem()] = field->toInt();
}

bool IntList::removeRange(unsigned first, unsigned last)
{
    removed.emplace_back(first, last);
    return removeTableRange(first, last, data, 0, info) == 0;
}

bool IntList::copyRange(QZAQClipboard *clipboard, unsigned first, unsigned last)
{
    // The copy runs first in any case; a range with last below first then reports false even if
    // the copy returned 0.
    return copyTableRange(clipboard, first, last, data, 0, info) == 0 && last >= first;
}

bool IntList::createInitialItem()
{
    return createInitialTableItem(data, 0, info) == 0;
}

bool IntList::paste(QZAQClipboard *clipboard, const QZAQffSelection &selection)
{
    return pasteTableItems(clipboard, selection, data, 0, info) == 0;
}

void IntList::finishEdit(int level)
{
    finishLevels.push_back(level);
    fixupTableItems(level, data, 0, info, nullptr);
    QZAQffList::finishEdit(level);
}

// ---- OuterList --------------------------------------------------------------

SteArray *outerInfo(void *record, uint64_t member, SteArray *view, int mode)
{
    if (!record || member != 0 || !view)
        return nullptr;
    auto *pair = static_cast<SteMember *>(record);
    // An odd mode writes the view back into the item. Other modes fill the view from it, except 4,
    // which gives an empty view whatever the item holds.
    if (mode & 1) {
        pair->count = view->count;
        pair->data = view->data;
        return view;
    }
    *view = SteArray{mode == 4 ? 0 : pair->count, mode == 4 ? nullptr : pair->data,
                     sizeof(SteMember), ste_int32_info, nullptr, nullptr, nullptr};
    return view;
}

OuterList::OuterList(SteMember *d, QZAQffNode *parent, const char *name, unsigned rights)
    : QZAQffList(parent, name, rights)
{
    addColumnName("Inner");
    addColumnName("Size");
    setEditFlags(7);
    beginChildUpdate();
    inner = new IntList(nullptr, this, "Inner", 0);
    size = new QZAQffValue(this, 17, 0, false, "Size", 1);
    endChildUpdate();
    setTableData(d);
}

void OuterList::setTableData(SteMember *d)
{
    data = d;
    setItemCount(d ? static_cast<unsigned>(d->count) : 0);
}

bool OuterList::loadItem(unsigned index)
{
    if (!data || index >= data->count)
        return false;
    SteMember *item = static_cast<SteMember *>(data->data) + index;
    // inner works directly on the item inside the outer array, so its stores need no copying back;
    // Size is a copy of the count taken now.
    inner->setTableData(item);
    size->setInt(static_cast<int>(item->count));
    return true;
}

void OuterList::storeCurrentItem()
{
    // The numbers live in the item itself; the inner list writes its own.
    inner->storeIfLoaded();
}

bool OuterList::removeRange(unsigned first, unsigned last)
{
    return removeTableRange(first, last, data, 0, outerInfo) == 0;
}

bool OuterList::copyRange(QZAQClipboard *clipboard, unsigned first, unsigned last)
{
    return copyTableRange(clipboard, first, last, data, 0, outerInfo) == 0 && last >= first;
}

bool OuterList::paste(QZAQClipboard *clipboard, const QZAQffSelection &selection)
{
    return pasteTableItems(clipboard, selection, data, 0, outerInfo) == 0;
}

void OuterList::finishEdit(int level)
{
    fixupTableItems(level, data, 0, outerInfo, nullptr);
}

// ---- Arrays -----------------------------------------------------------------

std::vector<int32_t> valuesOf(const SteMember &m)
{
    const auto *v = static_cast<const int32_t *>(m.data);
    return std::vector<int32_t>(v, v + m.count);
}

void setValues(SteMember *m, const std::vector<int32_t> &values)
{
    // Frees the old array first, so the member must start out zeroed or hold an earlier malloc
    // result.
    freeValues(m);
    m->count = values.size();
    m->data = values.empty() ? nullptr : std::malloc(values.size() * sizeof(int32_t));
    if (!values.empty())
        std::memcpy(m->data, values.data(), values.size() * sizeof(int32_t));
}

void freeValues(SteMember *m)
{
    std::free(m->data);
    m->data = nullptr;
    m->count = 0;
}

void freeOuter(SteMember *m)
{
    SteArray view;
    outerInfo(m, 0, &view, 0);
    ste_free(&view, STE_WHOLE);
    // The view is only a copy, so freeing through it leaves the member to be cleared by hand.
    m->data = nullptr;
    m->count = 0;
}
