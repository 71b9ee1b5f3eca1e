// EPS and SVG drawings imported into a new character record.
#include "fontstore/charops/record_import.h"

#include "fontstore/charops/charops.h"
#include "fontstore/rws_char.h"
#include "outline/geometry/geometry.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <locale>
#include <sstream>

namespace {

// PostScript points to hundredths of a millimetre.
constexpr double kEpsUnitScale = 2540.0 / 72.0;

// The body size rounded half away from zero; false when it is no usable size.
bool round_body(double body, int* out)
{
    // Tested before rounding, so the result always fits an int. Zero is accepted.
    if (!std::isfinite(body) || body < 0 || body > INT_MAX)
        return false;
    *out = static_cast<int>(std::lround(body));
    return true;
}

// The number after skip numbers of a text, read in the C locale; false when absent.
bool number_in(const char* text, int skip, double* out)
{
    if (!text || !*text)
        return false;
    std::istringstream in(text);
    // Keeps the decimal point a point whatever the global locale of the program is.
    in.imbue(std::locale::classic());
    double v = 0;
    // Reads skip + 1 numbers and keeps the last: skip 3 on "0 0 1000 800" gives 800. On failure
    // out is untouched, so callers can preload a default.
    for (int i = 0; i <= skip; ++i) {
        if (!(in >> v))
            return false;
    }
    if (!std::isfinite(v))
        return false;
    *out = v;
    return true;
}



}  // namespace

void svg_attributes_clear(SvgGlyphInfo* info)
{
    if (info)
        std::memset(info, 0, sizeof *info);
}

// The struct must have been cleared before it was filled, since every pointer is freed. It is
// zeroed afterwards, so a second call is harmless.
void svg_attributes_free(SvgGlyphInfo* info)
{
    if (!info)
        return;
    char* texts[12] = {info->horiz_origin_x, info->horiz_adv_x, info->font_family,
                       info->units_per_em,   info->ascent,      info->descent,
                       info->glyph_name,     info->vert_origin_y, info->vert_adv_y,
                       info->view_box,       info->width,       info->height};
    for (char* t : texts)
        std::free(t);
    svg_attributes_clear(info);
}

// Returns null only when no record can be created. Other failures come back as a record carrying a
// status, so the caller must check that as well as the pointer.
RwsChar* rwb_import_eps(const char* path, double body, RwbEpsReader reader)
{
    RwsChar* ch = rws_char_new();
    if (!ch)
        return nullptr;
    // The reader writes straight into the record's arrays, so they must exist before it is called.
    int st = rws_char_resize_points(ch, 0, 0);
    if (st)
        return ch;
    int size = 0;
    if (!round_body(body, &size)) {
        rws_char_set_status(ch, RWS_BAD_ARGUMENT);
        return ch;
    }
    if (!reader) {
        rws_char_set_user_status(ch, RWB_IMPORT_NO_READER);
        return ch;
    }
    float* head = rws_char_head(ch);
    const int cap = rws_char_points_cap(ch);
    st = reader(path, head, ch->types, ch->x, ch->y, cap);
    if (st) {
        rws_char_set_user_status(ch, st);
        return ch;
    }
    // The count comes from the reader: never beyond the arrays.
    const float count = head[RWS_HEAD_NPOINTS];
    // A count that is not finite or not positive becomes 0, and a larger one is cut to the
    // capacity.
    const int n = std::isfinite(count) && count > 0 ? static_cast<int>(std::fmin(count, cap)) : 0;
    float xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    coord_minmax(ch->types, ch->x, n, &xmin, &xmax);
    coord_minmax(ch->types, ch->y, n, &ymin, &ymax);
    // Moves the lower left corner of the box to the origin: x from 20 to 120 becomes 0 to 100,
    // with a width of 100.
    for (int i = 0; i < n; ++i) {
        ch->x[i] -= xmin;
        ch->y[i] -= ymin;
    }
    const double width = static_cast<double>(xmax) - xmin;
    rws_char_set_outline_format(ch, RWS_FORMAT_CUBIC);
    // Stops at the first call that fails and returns the record as it then stands.
    if ((st = rws_char_set_points(ch, n, ch->types, ch->x, ch->y)) != 0 ||
        (st = rws_char_set_body(ch, size)) != 0 ||
        (st = rws_char_set_metrics(ch, rws_char_number(ch), width, 0, size, 0)) != 0)
        return ch;
    // One point becomes about 35.28 units, so a drawing 72 points wide ends up 2540 wide.
    const float s = static_cast<float>(kEpsUnitScale);
    rwb_scale(ch, 1, s, s);
    // The advance follows the scale: it stays the box width.
    if ((st = rws_char_set_advance(ch, width * s)) != 0)
        return ch;
    rws_char_update_header(ch, 0, 1);
    return ch;
}

RwsChar* rwb_import_svg(const char* path, RwbSvgReader reader)
{
    SvgGlyphInfo info;
    // Cleared before the reader runs, so that fields it leaves unset are null when they are freed.
    svg_attributes_clear(&info);
    SvgImportContext context;
    std::memset(&context, 0, sizeof context);
    RwsChar* ch = rws_char_new();
    if (!ch)
        return nullptr;
    context.character = ch;
    if (!reader) {
        rws_char_set_user_status(ch, RWB_IMPORT_NO_READER);
        return ch;
    }
    int st = reader(path, &context, &info);
    // A record holds one outline format, so a drawing with both curve kinds is emptied and
    // rejected. The reader's own error takes precedence over RWB_IMPORT_MIXED.
    if (st || (context.has_cubic && context.has_quadratic)) {
        rws_char_set_points(ch, 0, nullptr, nullptr, nullptr);
        rws_char_set_user_status(ch, st ? st : RWB_IMPORT_MIXED);
        svg_attributes_free(&info);
        return ch;
    }
    rws_char_set_outline_format(ch, context.has_quadratic ? RWS_FORMAT_QUADRATIC : RWS_FORMAT_CUBIC);
    double body = 1000;
    // Takes the units per em, else the fourth number of the view box, else 1000.
    if (!number_in(info.units_per_em, 0, &body) && !number_in(info.view_box, 3, &body))
        body = 1000;
    // Defaults are set first because number_in leaves them alone when an attribute is absent; both
    // advances then equal the body.
    double origin_x = 0, advance = body, origin_y = 0, vadvance = body;
    number_in(info.horiz_origin_x, 0, &origin_x);
    number_in(info.horiz_adv_x, 0, &advance);
    number_in(info.vert_origin_y, 0, &origin_y);
    number_in(info.vert_adv_y, 0, &vadvance);
    // Bearings are measured from the origin: xmin 50 with origin 10 gives a left bearing of 40,
    // and ymax 700 with origin 880 a top bearing of 180.
    const double lsb = static_cast<double>(rws_char_xmin(ch)) - origin_x;
    const double tsb = origin_y - static_cast<double>(rws_char_ymax(ch));
    int size = 0;
    if (!round_body(body, &size)) {
        rws_char_set_status(ch, RWS_BAD_ARGUMENT);
        svg_attributes_free(&info);
        return ch;
    }
    if ((st = rws_char_set_body(ch, size)) != 0 ||
        (st = rws_char_set_metrics(ch, rws_char_number(ch), advance, lsb, vadvance, tsb)) != 0) {
        svg_attributes_free(&info);
        return ch;
    }
    // Not a failure: the outline and metrics stay, and the status tells the caller that something
    // was left out.
    if (context.left_out)
        rws_char_set_user_status(ch, RWB_IMPORT_LEFT_OUT);
    // Must come before svg_attributes_free, which zeroes frame_ymax along with the rest.
    if (info.is_illustrator)
        rwb_transform(ch, 1, 1, 0, 0, -1, 0, info.frame_ymax);
    svg_attributes_free(&info);
    return ch;
}
