// Assignment marks of the elements of an element list.
#include "outline/geometry/element_marks.h"
#include "outline/geometry/element_list.h"
#include "outline/geometry/outline_messages.h"

#include "util/util.h"

namespace {

bool in_range(const element_list* list, int32_t index, const char* who, const char* tail)
{
    if (list && list->items && index >= 0 && index < list->count)
        return true;
    outline_message("<%s> ********** Fatal error: element_index out of range %d %d%s\n", who, index,
                 list ? list->count : 0, tail);
    return false;
}

} // namespace

int assign_imerk(element_list* list, int32_t index, int32_t partner, int32_t tag)
{
    if (!in_range(list, index, "assign_imerk", ""))
        return 1;
    element& e = list->items[index];
    if (e.imerk != 0)
        outline_message("<assign_imerk> ********** Waning: element already assigned, overwriting "
                     "it. %d \n",
                     index);
    e.imerk = 1;
    e.partner = partner;
    e.assign_tag = tag;
    return 0;
}

int assign_imerk_force(element_list* list, int32_t index, int32_t partner, int32_t tag)
{
    if (!in_range(list, index, "assign_imerk", ""))
        return 1;
    element& e = list->items[index];
    e.imerk = 1;
    e.partner = partner;
    e.assign_tag = tag;
    return 0;
}

int is_imerk_assigned(const element_list* list, int32_t index, int32_t* partner, int32_t* tag)
{
    int32_t p = 0, t = 0;
    int result = -1;
    if (in_range(list, index, "is_imerk_assigned", "")) {
        const element& e = list->items[index];
        result = e.imerk != 0 ? 1 : 0;
        if (result) {
            p = e.partner;
            t = e.assign_tag;
        }
    }
    if (partner)
        *partner = p;
    if (tag)
        *tag = t;
    return result;
}

int clear_imerk(element_list* list, int32_t index)
{
    if (!in_range(list, index, "clear_imerk", " "))
        return 1;
    element& e = list->items[index];
    e.imerk = 0;
    e.partner = 0;
    e.assign_tag = 0;
    return 0;
}
