// The message receiver of the small file routines of the utilities (the
// whole-file read).
// Without a receiver the messages go to standard error.
#pragma once

typedef void (*CoreMessageFunc)(void* context, const char* text);
void core_set_message_sink(CoreMessageFunc func, void* context);

#if defined(__GNUC__)
__attribute__((format(printf, 1, 2)))
#endif
void core_message(const char* format, ...);
