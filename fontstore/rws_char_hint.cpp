#include "fontstore/rws_char_hint.h"

#include <cstdlib>

#include "fontstore/blockfile/ii_char.h"
#include "fontstore/rws_char.h"
#include "util/util.h"

int rws_char_hint_record(RwsChar* ch, RwsIiChar* ii)
{
    if (!ch || !ii)
        return 0;
    int number = 0, npoints = 0;
    double adv = 0, lsb = 0, xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    rws_char_header(ch, 0, &number, nullptr, nullptr, &npoints, &adv, &lsb, nullptr, nullptr,
                    &xmin, &xmax, &ymin, &ymax, nullptr);
    ii->number = static_cast<uint32_t>(number);
    ii->npoints = npoints;
    ii->advance = static_cast<float>(adv);
    ii->lsb = static_cast<float>(lsb);
    ii->xmin = static_cast<float>(xmin);
    ii->xmax = static_cast<float>(xmax);
    ii->ymin = static_cast<float>(ymin);
    ii->ymax = static_cast<float>(ymax);
    if (ch->types && ch->x && ch->y)
        rws_iichar_set_points(ch->npoints, ch->types, ch->x, ch->y, &ii->points);
    if (ch->contours)
        rws_iichar_set_contours(ch->contours, &ii->contours);
    return 0;
}

int rws_char_hint_prepare(RwsChar* ch, RwsFogl** fogl, RwsIiChar** ii)
{
    if (fogl)
        *fogl = nullptr;
    if (ii)
        *ii = nullptr;
    if (fogl) {
        *fogl = rws_fogl_new();
        if (!*fogl || rws_fogl_list_grow(&(*fogl)->list[0], 4) != 0) {
            rws_char_hint_release(fogl, ii);
            return 100;
        }
    }
    if (ii) {
        int contours = rws_char_contour_count(ch);
        int n = rws_char_npoints(ch);
        *ii = rws_iichar_new(static_cast<uint32_t>(contours > 0 ? contours : 0),
                             static_cast<uint32_t>(n > 0 ? n : 0));
        if (!*ii) {
            rws_char_hint_release(fogl, ii);
            return 100;
        }
        rws_char_hint_record(ch, *ii);
        rws_hint_lists_free((*ii)->hints);
        free_and_null(&(*ii)->hints);
    }
    return 0;
}

void rws_char_hint_release(RwsFogl** fogl, RwsIiChar** ii)
{
    if (fogl && *fogl) {
        rws_fogl_free_contents(*fogl);
        free_and_null(fogl);
    }
    if (ii)
        rws_iichar_free(ii);
}
