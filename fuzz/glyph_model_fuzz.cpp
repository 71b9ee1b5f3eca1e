// Fuzz target of the glyph model's block readers: an outline from a block, a
// block read into an outline of each flavour, the selection's and the
// component list's readers, and the image's scan-line block. The first byte chooses the reader; the rest is
// the block. After a successful read the outline is written again, queried
// and turned into painter paths, so that damaged content that slipped
// through shows up.
// The core headers come before Qt's: Qt defines "slots" as a macro.
#include "fontstore/fontstore.h"

#include "gui/glyph/qzaqcharmapping.h"
#include "gui/glyph/qzaqimage.h"
#include "gui/glyph/qzaqoutline.h"
#include "gui/nodetree/qzaqmessagesink.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

class QuietSink : public QZAQMessageSink {
public:
    void dispatchMessage(const QString &, bool) override {}
    void setMessageLevel(int) override {}
};

std::unique_ptr<QZAQOutline> smallOutline(int format)
{
    RwsChar *ch = rws_char_new();
    const int16_t k[5] = {12, 13, 13, 13, 13};
    const float x[5] = {0, 100, 100, 0, 0}, y[5] = {0, 0, 100, 100, 0};
    rws_char_set_points(ch, 5, k, x, y);
    rws_char_set_outline_format(ch, format);
    std::unique_ptr<QZAQOutline> o(QZAQOutline::create(ch));
    rws_char_free(&ch);
    return o;
}

void exercise(QZAQOutline &o)
{
    size_t len = 0;
    o.serialize(nullptr, &len);
    std::vector<unsigned char> again(len);
    o.serialize(again.data(), &len);
    o.pointSelectionFlags();
    o.contourSelectionFlags();
    o.selectedContours();
    double b[4];
    o.selectionBox(&b[0], &b[1], &b[2], &b[3]);
    for (int i = 0; o.parts() && i < o.parts()->count() && i < 64; ++i) {
        int f, l;
        o.partRange(i, &f, &l);
        o.isPartSelected(i);
    }
    o.canRemoveSelected();
    QZAQCharMapping m;
    m.setScale(1000, -1000).setResolution(1000, 1000);
    QZAQOutlinePath path;
    o.toPainterPaths(path, &m);
    zaqselection<unsigned> along;
    if (o.selection().hasAnchor())
        QZAQOutline::selectAlongContours(o.data(), along, o.selection().anchorIndex(),
                                         o.pointCount() - 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QuietSink sink;
    QZAQMessageSink::install(&sink);
    if (size < 1)
        return 0;
    const int which = data[0] % 7;
    const uint8_t *block = data + 1;
    size_t len = size - 1;
    switch (which) {
    case 0: {
        std::unique_ptr<QZAQOutline> o(QZAQOutline::fromBlock(block, &len));
        if (o)
            exercise(*o);
        break;
    }
    case 1:
    case 2:
    case 3: {
        static const int formats[3] = {2, 4, 1};
        std::unique_ptr<QZAQOutline> o = smallOutline(formats[which - 1]);
        if (!o)
            break;
        o->deserialize(block, &len);
        exercise(*o);
        break;
    }
    case 4: {
        QZAQOutlineSelection s(1);
        s.deserialize(block, &len);
        std::vector<unsigned char> out(len + 8);
        size_t cap = out.size();
        s.serialize(out.data(), &cap);
        break;
    }
    case 6: {
        QZAQImage img(static_cast<RwsChar *>(nullptr));
        img.deserialize(block, &len);
        for (int type : {21, 12}) {
            RwsChar *again = img.toScanLineChar(type);
            rws_char_free(&again);
        }
        img.inkRect();
        break;
    }
    default: {
        QZAQOutlineParts p;
        p.deserialize(block, &len);
        size_t need = 0;
        p.serialize(nullptr, &need);
        std::vector<unsigned char> out(need);
        p.serialize(out.data(), &need);
        break;
    }
    }
    return 0;
}
