#pragma once
// A fixed list of up to 1000 marked glyph positions that a character keeps
// in its supplementary data: the outline improver writes the positions it
// reports through the plain header, and the character draws each as a point
// mark over the glyph.

class QPainter;
class QZAQCharMapping;

class QZAQPointMarks {
public:
    enum { capacity = 1000 };
    // The plain record a core routine fills: three arrays (x, y and a third
    // value per mark), the capacity and the number of valid marks.
    struct Header {
        float *x;
        float *y;
        float *value;
        int capacity;
        int count;
    };

    QZAQPointMarks();
    QZAQPointMarks(const QZAQPointMarks &) = delete;
    QZAQPointMarks &operator=(const QZAQPointMarks &) = delete;

    Header &header() { return m_header; }
    const Header &header() const { return m_header; }
    // A cross mark (kind 101) at every valid mark, with the painter's pen.
    void draw(QPainter *painter, const QZAQCharMapping *mapping) const;

private:
    float m_x[capacity];
    float m_y[capacity];
    float m_value[capacity];
    Header m_header;
};
