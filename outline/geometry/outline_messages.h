// The receiver of the outline routines' diagnostic messages (bad arguments, unexpected
// statuses of inner steps, notes of the fitting passes). Without a receiver the messages are
// dropped; the routines' statuses and results say what failed either way.
#pragma once

// Receives one message; the text ends without a line feed.
typedef void (*OutlineMessageFunc)(void* context, const char* text);

// Sets the receiver (nullptr drops the messages again). Process-wide; set it once from the
// thread that runs the outline routines.
void outline_set_message_sink(OutlineMessageFunc func, void* context);

// Formats a message (printf rules, at most 511 characters) and hands it to the receiver.
#if defined(__GNUC__)
__attribute__((format(printf, 1, 2)))
#endif
void outline_message(const char* format, ...);
