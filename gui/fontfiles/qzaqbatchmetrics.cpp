/*
 * Turns a character's stored metrics into a new advance and left bearing by the chosen mode,
 * working on local copies, so that the record stays unchanged and an unknown mode yields the
 * stored values.
 */
#include "gui/fontfiles/qzaqbatchmetrics.h"

#include <cmath>

void initBatchMetricsParameter(BatchMetricsParameter &p)
{
    p.mode = 49;  // mode 1 with bits 0x10 and 0x20
    p.alsb = p.arsb = p.dlsb = p.drsb = 0;
    p.flsb = p.frsb = 1.0;
    p.twid = 15000;
    p.font.setFontInfo(nullptr, 0, -1);
}

int batchMetrics(const RwsChar *ch, const BatchMetricsParameter *p, double *advance, double *lsb,
                 double *vadvance, double *tsb)
{
    double a = 0, l = 0, v = 0, t = 0;
    if (ch && p) {
        a = rws_char_advance(ch);
        l = rws_char_lsb(ch);
        v = rws_char_vadvance(ch);
        t = rws_char_tsb(ch);
        const double r = rws_char_rsb(ch);
        const bool left = (p->mode & 0x10) != 0, right = (p->mode & 0x20) != 0;
        switch (p->mode & 7) {
        case 1:
            if (left) {
                // The advance needs the old bearing, so it is changed before l. Advance 500 with
                // bearings 50 and 40 and both targets 0 becomes 450, then 410: the box alone.
                a = p->alsb - l + a;
                l = p->alsb;
            }
            if (right)
                a = p->arsb - r + a;
            break;
        case 2:
            if (left) {
                l += p->dlsb;
                a += p->dlsb;
            }
            if (right)
                a += p->drsb;
            break;
        case 3:
            if (left) {
                a = (p->flsb - 1) * l + a;
                l = p->flsb * l;
            }
            if (right)
                a = (p->frsb - 1) * r + a;
            break;
        case 4:
            l = (p->twid - a + l + r) / 2;
            a = p->twid;
            break;
        case 5: {
            const double s = l + r;
            // With that character and total width 600 the free width is 190, of which the left
            // gets 50/90, about 105.6. Bearings that nearly cancel would give extreme shares, so
            // beyond a ratio of 5 the difference is halved.
            if (s != 0 && std::fabs(l / s) <= 5)
                l = (p->twid - a + l + r) * l / s;
            else
                l = (p->twid - a) / 2 + l;
            a = p->twid;
            break;
        }
        case 6:
            l = (p->twid - a) / 2 + l;
            a = p->twid;
            break;
        default:
            break;
        }
    }
    if (advance)
        *advance = a;
    if (lsb)
        *lsb = l;
    if (vadvance)
        *vadvance = v;
    if (tsb)
        *tsb = std::round(t);
    return 0;
}
