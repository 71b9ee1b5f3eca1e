/*
 * Maps paths to format codes, loads files and hands text to the message sink. Both counted
 * callbacks raise the counter in one place before passing the text on.
 */
#include "gui/nodetree/qzaqfileservice.h"

#include <QFile>
#include <QFileInfo>
#include <QObject>

#include "gui/nodetree/qzaqmessagesink.h"

uint64_t importMessageCount = 0;

int webFontFormat(const QString &path)
{
    // Only the part after the last dot counts, so "a.woff.ttf" gives 3.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("woff"))
        return 22;
    if (suffix == QLatin1String("woff2"))
        return 23;
    return 3;
}

QString readWholeFile(const QString &path, QByteArray &data)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QObject::tr("failed to open file \"%1\" for reading").arg(path);
    data = file.readAll();
    return QString();
}

void countedMessageLine(const char *text, bool endLine)
{
    ++importMessageCount;
    QZAQMessageSink::messageLine(text, endLine);
}

void countedLineCallback(int, const char *text)
{
    countedMessageLine(text, true);
}

bool appendMessageLine(QString &line, const QString &text)
{
    line += text;
    // Tested after appending: exactly 80 characters stay in line, for the caller to post if
    // nothing follows.
    if (line.size() <= 80)
        return false;
    QZAQMessageSink::message(line, true);
    line.clear();
    return true;
}
