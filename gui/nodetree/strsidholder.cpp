#include "gui/nodetree/strsidholder.h"

StrSidHolder::StrSidHolder(StrSidTable *table)
{
    if (table)
        m_table = table;
    else
        create();
}

StrSidHolder::~StrSidHolder()
{
    clear();
}

void StrSidHolder::create()
{
    clear();
    m_table = StrSidNew();
    m_owned = m_table != nullptr;
}

void StrSidHolder::clear()
{
    if (m_owned)
        StrSidFree(&m_table);
    m_table = nullptr;
    m_owned = false;
}

uint32_t StrSidHolder::add(const char *text)
{
    return (m_table && text) ? StrSidAdd(m_table, text) : 0;
}

const char *StrSidHolder::intern(const char *text)
{
    return (m_table && text) ? StrSidIntern(m_table, text) : nullptr;
}

const char *StrSidHolder::string(uint32_t sid) const
{
    return StrSidString(m_table, sid);
}

StrSidHolder &glyphNameTable()
{
    static StrSidHolder table;
    return table;
}
