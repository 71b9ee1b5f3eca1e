// Fuzz target of the shared helpers that read outside text: the text-token
// reader in its three modes, the three glyph-name parsers and the decoder
// of item-view drag payloads (a payload may come from any program).
#include <QByteArray>
#include <QMimeData>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "gui/nodetree/qzaqutil.h"

namespace {

void readTokens(const QString &text, int mode)
{
    int position = 0;
    QString token;
    for (;;) {
        const int before = position;
        const int kind = QZAQ::nextTextToken(text, &position, &token, mode);
        if (kind == 2)
            break;
        // Every token consumes input and ends inside the text.
        if (position <= before || position > text.size() || token.isEmpty())
            std::abort();
    }
    if (position != text.size())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 100000)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<int>(size));
    const QString text = QString::fromUtf8(bytes);
    for (int mode = 0; mode < 3; ++mode)
        readTokens(text, mode);

    bool ok = false;
    for (const QString &name : {text, QStringLiteral("uni") + text}) {
        const uint32_t code = QZAQ::codeFromUniName(name, &ok);
        if (!ok && code != 0)
            std::abort();
    }
    for (const QString &name : {text, QStringLiteral("CID") + text}) {
        const uint32_t cid = QZAQ::cidFromCidName(name, &ok);
        if (!ok && cid != 0)
            std::abort();
    }
    for (const QString &name : {text, QStringLiteral("GID") + text}) {
        const int gid = QZAQ::gidFromGidName(name, &ok);
        if (!ok && gid != 0)
            std::abort();
    }
    QZAQ::isValidGlyphName(text);

    QMimeData payload;
    payload.setData(QStringLiteral("application/x-qabstractitemmodeldatalist"), bytes);
    std::vector<int> rows, columns;
    const bool found = QZAQ::decodeModelDataList(&payload, &rows, &columns);
    if (found != !rows.empty() || rows.size() != columns.size())
        std::abort();
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i] < 0 || columns[i] < 0)
            std::abort();
    }
    return 0;
}
