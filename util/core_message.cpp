// The message receiver of the core's small file and table routines.
#include "util/core_message.h"

#include <cstdarg>
#include <cstdio>

namespace {

struct CoreMessages {
    CoreMessageFunc func = nullptr;
    void* context = nullptr;
};

CoreMessages& core_messages()
{
    static CoreMessages m;
    return m;
}

} // namespace

void core_set_message_sink(CoreMessageFunc func, void* context)
{
    core_messages().func = func;
    core_messages().context = context;
}

void core_message(const char* format, ...)
{
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    const CoreMessages& m = core_messages();
    if (m.func)
        m.func(m.context, text);
    else
        std::fputs(text, stderr);
}
