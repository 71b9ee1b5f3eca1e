// The core headers come before Qt's: Qt defines "slots" as a macro.
#include "fontstore/fontstore.h"

#include "gui/nodetree/qzaqff.h"

#include "gui/nodetree/qzaqffnodedictionary.h"

QZAQffNodeDictionary *QZAQff::nodeDictionary = nullptr;

QString QZAQff::pathDescription(const QString &path)
{
    if (!nodeDictionary)
        return QStringLiteral("node dictionary is empty");
    return nodeDictionary->describePath(path);
}

void QZAQff::copyGlyphValue(UCLValue *target, const UCLValue *source)
{
    if (target)
        *target = *ZAQGid(source).value();
}

void QZAQff::setGlyphNumber(UCLValue *value, int number)
{
    if (value)
        *value = *ZAQGid(number).value();
}

void QZAQff::setGlyphName(UCLValue *value, const char *name)
{
    if (value)
        *value = *ZAQGid(name).value();
}

void QZAQff::resetGlyphValue(UCLValue *value, unsigned kind)
{
    if (value)
        *value = *ZAQGid(static_cast<UCLType>(kind)).value();
}
