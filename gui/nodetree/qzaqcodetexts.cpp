// The core headers come before Qt's: Qt defines "slots" as a macro.
#include "fontstore/fontstore.h"

#include "gui/nodetree/qzaqcodetexts.h"

#include <QObject>

#include "gui/nodetree/qzaqvalidator.h"

QString glyphIdText(const ZAQGid &id)
{
    switch (id.kind()) {
    case UCLNumType:
        return QStringLiteral("%1").arg(id.number());
    case UCLNamType:
        // A null name shows as two quotation marks with nothing between them.
        return QLatin1Char('"') + QString::fromUtf8(id.name() ? id.name() : "") + QLatin1Char('"');
    case UCLNoType:
        return QObject::tr(".nogid.");
    default:
        return QStringLiteral("<invalid type %1>").arg(id.kind());
    }
}

QString codeText(const UclCode &code, const QZAQValidator *validator, const QString &fallback)
{
    // Kind and validator must agree: a number code with the text validator (type 1), a name code
    // with a number validator and any code without a validator all end at the fallback.
    if (validator && code.kind() == UCLNumType && validator->type() != 1)
        return validator->intToString(static_cast<int>(code.number()));
    if (validator && code.kind() == UCLNamType && validator->type() == 1)
        return QString::fromUtf8(code.name() ? code.name() : "");
    return fallback;
}
