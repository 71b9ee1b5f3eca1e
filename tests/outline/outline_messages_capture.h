// Collects the outline routines' messages while it lives, one per line.
#pragma once

#include "outline/geometry/geometry.h"

#include <string>

class OutlineMessagesCapture {
public:
    OutlineMessagesCapture() { outline_set_message_sink(&OutlineMessagesCapture::receive, this); }
    ~OutlineMessagesCapture() { outline_set_message_sink(nullptr, nullptr); }
    OutlineMessagesCapture(const OutlineMessagesCapture&) = delete;
    OutlineMessagesCapture& operator=(const OutlineMessagesCapture&) = delete;

    // The messages so far, each ended by a line feed; the collection starts again.
    std::string take()
    {
        std::string out;
        out.swap(said_);
        return out;
    }

private:
    static void receive(void* context, const char* text)
    {
        static_cast<OutlineMessagesCapture*>(context)->said_ += std::string(text) + "\n";
    }
    std::string said_;
};
