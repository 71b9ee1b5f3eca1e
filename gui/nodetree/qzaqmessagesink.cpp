/*
 * Routes message text to one process-wide sink, or to standard output while none is installed. The
 * byte-string entry points convert their text and end in message(), which alone picks the
 * destination. Quiet and restore calls share one depth counter and must be paired.
 */
#include "gui/nodetree/qzaqmessagesink.h"

#include <QByteArray>
#include <cstdio>

namespace {
QZAQMessageSink *g_sink = nullptr;
// How many quiet brackets are open: drawing can nest (a glyph drawn while
// another draws), and only the outermost bracket restores the level.
int g_quietDepth = 0;
}  // namespace

QZAQMessageSink::~QZAQMessageSink()
{
    // Keeps g_sink from pointing at a destroyed object; a different sink installed since then
    // stays in place.
    uninstall(this);
}

void QZAQMessageSink::install(QZAQMessageSink *sink)
{
    g_sink = sink;
}

void QZAQMessageSink::uninstall(QZAQMessageSink *sink)
{
    if (g_sink == sink)
        g_sink = nullptr;
}

QZAQMessageSink *QZAQMessageSink::installed()
{
    return g_sink;
}

void QZAQMessageSink::message(const QString &text, bool endLine)
{
    if (g_sink) {
        g_sink->dispatchMessage(text, endLine);
        return;
    }
    const QByteArray bytes = text.toLocal8Bit();
    std::fputs(bytes.constData(), stdout);
    if (endLine)
        std::fputc('\n', stdout);
}

void QZAQMessageSink::messageLine(const char *text, bool endLine)
{
    // A null text becomes an empty one, so with endLine it still produces an empty line.
    QByteArray bytes(text ? text : "");
    if (endLine && bytes.endsWith('\n'))
        bytes.chop(1);
    message(QString::fromUtf8(bytes), endLine);
}

void QZAQMessageSink::messageCallback(int flag, const char *text)
{
    messageLine(text, flag == 0);
}

void QZAQMessageSink::lineCallback(int, const char *text)
{
    messageLine(text, true);
}

void QZAQMessageSink::quietMessages()
{
    if (g_quietDepth++ == 0 && g_sink)
        g_sink->setMessageLevel(1);
}

void QZAQMessageSink::restoreMessages()
{
    // A surplus restore is ignored; a negative depth would make the next quietMessages miss its
    // zero test.
    if (g_quietDepth == 0)
        return;
    if (--g_quietDepth == 0 && g_sink)
        g_sink->setMessageLevel(2);
}
