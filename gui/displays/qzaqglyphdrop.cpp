// The core headers come before Qt's: Qt defines "slots" as a macro.
#include "fontstore/fontstore.h"

#include "gui/displays/qzaqglyphdrop.h"

#include <QDropEvent>
#include <QMimeData>
#include <QStringList>
#include <QUrl>

#include "gui/displays/qzaqffdisplay.h"
#include "gui/fontfiles/qzaqffcharset.h"
#include "gui/fontfiles/qzaqfffont.h"

namespace {

// The open file, font index and glyphs of the drop's first URL; null when
// it names no open file or no glyph.
QZAQffNode *droppedGlyphs(const QDropEvent *event, int *fontIndex, ZAQGidList *ids)
{
    const QMimeData *data = event ? event->mimeData() : nullptr;
    if (!data || !data->hasUrls() || data->urls().isEmpty())
        return nullptr;
    QString path;
    QZAQffFont::parseGlyphListString(data->urls().first(), &path, fontIndex, ids);
    if (ids->empty())
        return nullptr;
    return QZAQffDisplay::findFileNode(path);
}

} // namespace

bool acceptsGlyphDrop(const QDropEvent *event)
{
    int fontIndex = -1;
    ZAQGidList ids;
    return droppedGlyphs(event, &fontIndex, &ids) != nullptr;
}

bool dropGlyphListOnCharset(QZAQffCharset &charset, const QDropEvent *event)
{
    charset = QZAQffCharset();
    int fontIndex = -1;
    ZAQGidList ids;
    QZAQffNode *file = droppedGlyphs(event, &fontIndex, &ids);
    if (!file)
        return false;
    charset.setFontInfo(file, fontIndex, -1);
    QStringList texts;
    for (const ZAQGid &id : ids) {
        if (id.kind() == UCLNamType)
            texts << QString::fromLatin1(id.name() ? id.name() : "");
        else if (id.kind() == UCLNumType)
            texts << QString::number(id.number());
    }
    charset.setFilterText(texts.join(QLatin1Char(',')));
    return charset.count() > 0;
}
