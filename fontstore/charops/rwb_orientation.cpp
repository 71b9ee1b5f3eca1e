// Sense of rotation, contour order and start point of a character record.
#include "fontstore/charops/record_edits.h"

#include "fontstore/rws_char.h"
#include "fontstore/rws_char_queries.h"
#include "outline/geometry/geometry.h"

// Passes the contours to orient_contours, with the selection flags only in contour mode, and sets
// the record's instructions to null after a zero result; a positive result becomes the status, a
// negative one is reported as 0.
int rwb_sense_of_rotation(RwsChar* ch, int mode)
{
    if (!ch)
        return RWS_NO_CHAR;
    if (mode < 0 || mode > 5)
        return ch->status = 1;
    if (!ch->head || !ch->types || ch->npoints <= 0)
        return ch->status = 0;
    const int32_t* sel =
        rws_char_selection_mode(ch) == RWS_FLAG_SEL_CONTOURS ? ch->sel : nullptr;
    const int r = orient_contours(rws_char_outline_format(ch), ch->types, ch->x, ch->y,
                                  ch->contours, ch->contours_len, sel, mode);
    if (r == 0)
        rws_char_set_instr(ch, nullptr);
    return ch->status = r > 0 ? r : 0;
}
