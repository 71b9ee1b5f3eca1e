/*
 * Formats printf-style diagnostics and passes them to one process-wide receiver, whose function
 * and context sit in a function-local static; without a receiver each call returns before
 * formatting.
 */
#include "outline/geometry/outline_messages.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

struct OutlineMessages {
    OutlineMessageFunc func = nullptr;
    void* context = nullptr;
};

OutlineMessages& outline_messages()
{
    static OutlineMessages messages;
    return messages;
}

} // namespace

void outline_set_message_sink(OutlineMessageFunc func, void* context)
{
    outline_messages().func = func;
    outline_messages().context = context;
}

void outline_message(const char* format, ...)
{
    const OutlineMessages& m = outline_messages();
    if (!m.func)
        return;
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // Callers write their texts as lines; the receiver gets them without the line feed.
    size_t n = std::strlen(text);
    // Strips every trailing line feed; a text made only of them arrives empty.
    while (n > 0 && text[n - 1] == '\n')
        text[--n] = '\0';
    // The text lives in this call's stack frame, so a receiver that keeps it must copy it.
    m.func(m.context, text);
}
