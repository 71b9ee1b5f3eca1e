// The element chain's state and its walks.
#include "outline/tracing/element_chain.h"

namespace {

ElementChain g_chain;

} // namespace

ElementChain& element_chain()
{
    return g_chain;
}

void element_chain_reset()
{
    g_chain = ElementChain{};
}

elchain_point* element_first_point(const elchain_element* e)
{
    if (!e)
        return nullptr;
    if (e->prev && e != g_chain.first)
        return e->prev->end + 1;
    return g_chain.first_point;
}

elchain_element* element_next_wrapped(const elchain_element* e)
{
    if (!e)
        return nullptr;
    if (e == g_chain.last)
        return g_chain.closed ? g_chain.first : nullptr;
    return e->next;
}

elchain_element* element_prev_wrapped(const elchain_element* e)
{
    if (!e)
        return nullptr;
    if (e == g_chain.first)
        return g_chain.closed ? g_chain.last : nullptr;
    return e->prev;
}
