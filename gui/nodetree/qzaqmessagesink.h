#pragma once
// The seam through which every library of the object layer reports to the
// user. It needs Qt Core only: the node tree, the glyph model and the font
// files report through the static functions here, and the GUI application
// (QZAQApplication) installs itself as the sink at start-up, dispatching each
// text to its log file, stream, status bar, log pane and message window.
// Without an installed sink the text goes to standard output.

#include <QString>

class QZAQMessageSink {
public:
    virtual ~QZAQMessageSink();

    // Receives one message: the complete text (the caller adds the severity
    // prefix); endLine ends the line after it, otherwise the next message
    // continues the line.
    virtual void dispatchMessage(const QString &text, bool endLine) = 0;
    // The message level of the sink: 1 keeps the text to the log file and the
    // stream, 2 (the default) adds the status bar, the log pane and the live
    // message window.
    virtual void setMessageLevel(int level) = 0;

    // The sink that receives the messages from now on (null: standard
    // output). uninstall removes the sink only when it is the installed one.
    static void install(QZAQMessageSink *sink);
    static void uninstall(QZAQMessageSink *sink);
    static QZAQMessageSink *installed();

    // The one way the program reports to the user.
    static void message(const QString &text, bool endLine);
    // message() for a UTF-8 byte string; with endLine one trailing line feed
    // of the text is dropped so that it is not doubled.
    static void messageLine(const char *text, bool endLine);
    // Callbacks for core routines: messageCallback ends the line exactly when
    // flag is 0, lineCallback always ends it.
    static void messageCallback(int flag, const char *text);
    static void lineCallback(int flag, const char *text);
    // The level of the installed sink drops to 1 and comes back to 2; the
    // character drawing brackets itself with these. The brackets nest: the
    // level is 2 again only when the outermost one closes.
    static void quietMessages();
    static void restoreMessages();
};
