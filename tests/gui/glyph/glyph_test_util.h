#pragma once
// Fixtures of the glyph model's tests: character records built from point
// lists, outlines made from them, a mapping without device, and a sink that
// collects the messages.

// The core headers come before Qt's: Qt defines "slots" as a macro.
#include "fontstore/fontstore.h"

#include "gui/glyph/qzaqcharmapping.h"
#include "gui/glyph/qzaqoutline.h"
#include "gui/nodetree/qzaqmessagesink.h"

#include <QStringList>
#include <memory>
#include <vector>

struct Pt {
    int kind;
    float x, y;
};

// A record of the outline format (1 digitised, 2 cubic, 4 quadratic) with the
// given points and metrics.
inline RwsChar *makeRecord(int format, const std::vector<Pt> &pts, int number = 65, int body = 0,
                           double advance = 600, double lsb = 50)
{
    RwsChar *ch = rws_char_new();
    std::vector<int16_t> k;
    std::vector<float> x, y;
    for (const Pt &p : pts) {
        k.push_back(int16_t(p.kind));
        x.push_back(p.x);
        y.push_back(p.y);
    }
    if (!pts.empty())
        rws_char_set_points(ch, int(pts.size()), k.data(), x.data(), y.data());
    rws_char_set_metrics(ch, number, advance, lsb, 1000, 100);
    rws_char_set_body(ch, body);
    rws_char_set_outline_format(ch, format);
    return ch;
}

struct RecordHolder {
    RwsChar *c;
    explicit RecordHolder(RwsChar *ch) : c(ch) {}
    ~RecordHolder() { rws_char_free(&c); }
};

inline std::unique_ptr<QZAQOutline> makeOutline(int format, const std::vector<Pt> &pts,
                                                int number = 65, int body = 0)
{
    RecordHolder r(makeRecord(format, pts, number, body));
    return std::unique_ptr<QZAQOutline>(QZAQOutline::create(r.c));
}

// A closed square of side s at (x0, y0), counter-clockwise, closed by
// repetition (five points).
inline std::vector<Pt> square(float x0, float y0, float s, bool ccw = true)
{
    if (ccw)
        return {{12, x0, y0}, {13, x0 + s, y0}, {13, x0 + s, y0 + s}, {13, x0, y0 + s},
                {13, x0, y0}};
    return {{12, x0, y0}, {13, x0, y0 + s}, {13, x0 + s, y0 + s}, {13, x0 + s, y0},
            {13, x0, y0}};
}

inline std::vector<Pt> concat(std::initializer_list<std::vector<Pt>> parts)
{
    std::vector<Pt> all;
    for (const auto &p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Glyph units map 1:1 to device units, y down (a mirrored y axis): the usual
// glyph view without a painter.
inline QZAQCharMapping unitMapping(double upem = 1000)
{
    QZAQCharMapping m;
    m.setScale(upem, -upem);
    m.setResolution(upem, upem);
    return m;
}

// Collects the messages for one test.
class MessageCollector : public QZAQMessageSink {
public:
    MessageCollector() { QZAQMessageSink::install(this); }
    ~MessageCollector() override { QZAQMessageSink::uninstall(this); }
    void dispatchMessage(const QString &text, bool) override { lines << text; }
    void setMessageLevel(int) override {}
    int count(const QString &prefix) const
    {
        int n = 0;
        for (const QString &l : lines)
            n += l.startsWith(prefix);
        return n;
    }
    QStringList lines;
};

inline std::vector<unsigned> indices(const zaqselection<unsigned> &s)
{
    std::vector<unsigned> out;
    for (unsigned r = 0; r < s.rangeCount(); ++r)
        for (uint64_t i = s.first(r); i <= s.last(r); ++i)
            out.push_back(unsigned(i));
    return out;
}
