#include "gui/nodetree/qzaqutil.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QObject>
#include <QRegularExpression>
#include <QStringList>

bool QZAQ::connect(const QObject *sender, const char *signal, const QObject *receiver,
                   const char *method, bool connect)
{
    if (connect)
        return static_cast<bool>(
            QObject::connect(sender, signal, receiver, method, Qt::UniqueConnection));
    return QObject::disconnect(sender, signal, receiver, method);
}

QString QZAQ::checkFileName(const QString &path, const char *extensions)
{
    static const QString charset = QStringLiteral("A-Za-z0-9_+-");
    const QFileInfo info(path);
    const QString fileName = info.fileName();
    const QString subject = extensions ? info.baseName() : fileName;
    static const QRegularExpression test(
        QRegularExpression::anchoredPattern(QStringLiteral("[%1]+").arg(charset)));
    if (!test.match(subject).hasMatch())
        return QCoreApplication::translate("QObject",
                                           "Invalid file name \"%1\", please keep to character set \"%2\".")
            .arg(fileName, charset);
    if (extensions && *extensions) {
        const QString suffix = info.completeSuffix().toLower();
        const QString list = QString::fromUtf8(extensions);
        bool found = false;
        for (const QString &entry : list.split(QLatin1Char(','))) {
            if (!entry.isEmpty() && entry.toLower() == suffix)
                found = true;
        }
        if (!found)
            return QCoreApplication::translate("QObject",
                                               "Invalid file name \"%1\", please keep to extension set \"%2\".")
                .arg(fileName, list);
    }
    return QString();
}

uint32_t QZAQ::unixToMacTime(int64_t seconds)
{
    const uint32_t u = static_cast<uint32_t>(static_cast<uint64_t>(seconds) & 0xFFFFFFFFu);
    if (u > 2212122495u)
        return 4294967295u;
    return u + 2082844800u;
}

uint32_t QZAQ::macToUnixTime(uint32_t seconds)
{
    return seconds < 2082844800u ? 0u : seconds - 2082844800u;
}

int QZAQ::validatorTypeSize(int type)
{
    if (type >= 3 && type <= 5)
        return 1;
    if (type >= 6 && type <= 11)
        return 2;
    if (type == 12)
        return 3;
    if (type >= 13 && type <= 17)
        return 4;
    return -1;
}
