/*
 * Rounds a character's header metrics, box and points together so that they still agree.
 * rws_char_round_coords refreshes the header first, because both roundings take their shift from
 * its box, and then runs one of them. Each also copies the rounded advance and left side bearing
 * into the record's own fields.
 */
#include "fontstore/char_rounding.h"

#include "fontstore/rws_char.h"
#include "outline/geometry/geometry.h"

#include <cmath>

namespace {

float anint(float v) { return static_cast<float>(anint_f32(&v)); }

} // namespace

int rws_char_fit_16bit(RwsChar* ch)
{
    if (!ch || !ch->head)
        return ch ? (ch->status = RWS_BAD_ARGUMENT) : RWS_NO_CHAR;
    float* h = ch->head;
    float& tw = h[RWS_HEAD_TWIDTH];
    float& lsb = h[RWS_HEAD_LSB];
    float& cw = h[RWS_HEAD_CWIDTH];
    float& rsb = h[RWS_HEAD_RSB];
    float& xmin = h[RWS_HEAD_XMIN];
    float& xmax = h[RWS_HEAD_XMAX];
    float& ymin = h[RWS_HEAD_YMIN];
    float& ymax = h[RWS_HEAD_YMAX];

    float m = 32767.0f;
    const float candidates[] = {std::fabs(tw),   std::fabs(lsb),  std::fabs(cw),
                                std::fabs(rsb),  std::fabs(xmax - xmin),
                                std::fabs(ymin), std::fabs(ymax), xmax - xmin + 1.0f,
                                ymax - ymin + 1.0f};
    // Starting from 32767 keeps the step at 1 for characters that already fit. A largest value of
    // 70000 gives 70000 / 32767 = 2.14, hence a step of 3.
    for (float c : candidates)
        if (c > m)
            m = c;
    const float s = m <= 32767.0f ? 1.0f : std::ceil(m / 32767.0f);

    // xmin refers into the header and is set to 0 below, while the points still need the old
    // value.
    const float x0 = xmin;
    tw = anint(tw / s) * s;
    lsb = anint(lsb / s) * s;
    xmin = 0;
    xmax = anint((xmax - x0) / s) * s;
    ymin = anint(ymin / s) * s;
    ymax = anint(ymax / s) * s;
    // Derived from rounded values instead of being rounded themselves, so the three parts add up
    // to the advance.
    cw = xmax - xmin;
    rsb = tw - lsb - cw;
    ch->advance = tw;
    ch->lsb = lsb;
    ch->vadvance = anint(static_cast<float>(ch->vadvance));
    ch->tsb = anint(static_cast<float>(ch->tsb));

    const int n = ch->npoints < ch->points_cap ? ch->npoints : ch->points_cap;
    for (int i = 0; i < n; ++i) {
        // With s = 2 and x0 = 10, x = 14.5 gives 3.25, rounded 3, and ends at 4. y is measured
        // from the rounded ymin, so it stays on multiples of s.
        ch->x[i] = (anint(1.0f + (ch->x[i] - x0) / s) - 1.0f) * s;
        ch->y[i] = ymin + (anint(1.0f + (ch->y[i] - ymin) / s) - 1.0f) * s;
    }
    return 0;
}

int rws_char_round_shift(RwsChar* ch)
{
    if (!ch || !ch->head)
        return ch ? (ch->status = RWS_BAD_ARGUMENT) : RWS_NO_CHAR;
    float* h = ch->head;
    // Must be taken before the header is overwritten. A bearing of 50.4 and an xmin of 12.3 give d
    // = 50 - 12 = 38, and xmin becomes 50.3, rounded 50.
    const float d = anint(h[RWS_HEAD_LSB]) - anint(h[RWS_HEAD_XMIN]);
    h[RWS_HEAD_TWIDTH] = anint(h[RWS_HEAD_TWIDTH]);
    h[RWS_HEAD_LSB] = anint(h[RWS_HEAD_LSB]);
    h[RWS_HEAD_XMIN] = anint(h[RWS_HEAD_XMIN] + d);
    h[RWS_HEAD_XMAX] = anint(h[RWS_HEAD_XMAX] + d);
    h[RWS_HEAD_YMIN] = anint(h[RWS_HEAD_YMIN]);
    h[RWS_HEAD_YMAX] = anint(h[RWS_HEAD_YMAX]);
    h[RWS_HEAD_CWIDTH] = h[RWS_HEAD_XMAX] - h[RWS_HEAD_XMIN];
    h[RWS_HEAD_RSB] = h[RWS_HEAD_TWIDTH] - h[RWS_HEAD_LSB] - h[RWS_HEAD_CWIDTH];
    ch->advance = h[RWS_HEAD_TWIDTH];
    ch->lsb = h[RWS_HEAD_LSB];
    ch->vadvance = anint(static_cast<float>(ch->vadvance));
    ch->tsb = anint(static_cast<float>(ch->tsb));
    const int n = ch->npoints < ch->points_cap ? ch->npoints : ch->points_cap;
    for (int i = 0; i < n; ++i) {
        ch->x[i] = anint(ch->x[i] + d);
        ch->y[i] = anint(ch->y[i]);
    }
    return 0;
}

int rws_char_round_coords(RwsChar* ch, int policy)
{
    if (!ch)
        return RWS_NO_CHAR;
    int st = rws_char_update_header(ch, 0, 0);
    // When the refresh fails, the coordinates are not rounded and its status is what the record
    // keeps.
    if (st == 0) {
        if (policy == 0)
            st = rws_char_fit_16bit(ch);
        else if (policy == 1 || policy == 2)
            st = rws_char_round_shift(ch);
    }
    ch->status = st;
    return st;
}
