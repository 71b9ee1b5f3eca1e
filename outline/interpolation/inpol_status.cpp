// The interpolation status record of a pair of characters.
#include "outline/interpolation/inpol_status.h"

#include "outline/geometry/geometry.h"
#include "util/util.h"

#include <cstdlib>

namespace {

// Builds, fills, lists and frees the record that pairs the elements of two characters. The contour
// headers fix how many contours each side gets, and each contour owns a separately allocated
// element array. Partners are plain indices into the contour of the same number on the other side,
// so both sides have to be at hand when the record is listed. Freeing takes two steps:
// free_inpol_status for the arrays, then the record itself.
int contour_count(const int16_t* khead)
{
    if (khead == nullptr)
        return 0;
    // The two header words form one length to base 2048; two words are taken off and six count per
    // contour. Words 0 and 14 give (14 - 2) / 6 = 2 contours.
    const int n = (2048 * khead[0] + khead[1] - 2) / 6;
    return n > 0 ? n : 0;
}

void free_contours(inpol_contour* c, int n)
{
    if (c == nullptr)
        return;
    for (int i = 0; i < n; ++i)
        std::free(c[i].elements);
    std::free(c);
}

inpol_contour* new_contours(int n)
{
    // Room for at least one contour is requested, so a null result means failed memory and not a
    // character without contours.
    auto* c = static_cast<inpol_contour*>(zaqmalloc(sizeof(inpol_contour) *
                                                    static_cast<size_t>(n > 0 ? n : 1)));
    if (c == nullptr)
        return nullptr;
    for (int i = 0; i < n; ++i) {
        c[i].elements = static_cast<inpol_element*>(
            zaqmalloc(sizeof(inpol_element) * static_cast<size_t>(kInpolElements)));
        if (c[i].elements == nullptr) {
            // Only the i contours before this one own an element array, so the cleanup stops
            // there.
            free_contours(c, i);
            return nullptr;
        }
    }
    return c;
}

const char* kind_name(int art)
{
    static const char* const names[] = {"UFO", "ecke", "ger.", "kurv", "-wp-", "-re-", "wger"};
    return art >= 0 && art <= 6 ? names[art] : "UFO";
}

const char* colour_name(int state)
{
    static const char* const names[] = {"UFO", "Gruen", "Orang", "ROT  "};
    return state >= 0 && state <= 3 ? names[state] : "UFO";
}

void dump_side(const inpol_contour* own, int nown, const inpol_contour* other, int nother,
               char letter)
{
    for (int c = 0; c < nown; ++c) {
        outline_message("Zeichne Kontur %d, Buchstabe %c ", c, letter);
        outline_message("================================");
        for (int e = 0; e < own[c].count && e < kInpolElements; ++e) {
            const inpol_element& el = own[c].elements[e];
            const int p = el.partner;
            // The test of c against nother must come before other[c] is read. If A has three
            // contours and B two, the elements of A's contour 2 are all listed as unassigned.
            if (p >= 0 && c < nother && p < other[c].count && p < kInpolElements) {
                const inpol_element& pe = other[c].elements[p];
                outline_message("Zeichne Element %2d (%s), Digs von %3u bis %3u in %s, assigned "
                                "zum Partner-Element %2d (%s), digs von %3u bis %3u",
                                e, kind_name(el.art), el.von, el.bis, colour_name(el.state), p,
                                kind_name(pe.art), pe.von, pe.bis);
            } else {
                outline_message("Zeichne Element %2d (%s), Digs von %3u bis %3u in %s, NICHT "
                                "assigned zu einem Element",
                                e, kind_name(el.art), el.von, el.bis, colour_name(el.state));
            }
        }
    }
}

} // namespace

inpol_status* new_inpol_status(const int16_t* khead_a, const int16_t* khead_b)
{
    auto* s = static_cast<inpol_status*>(zaqmalloc(sizeof(inpol_status)));
    if (s == nullptr)
        return nullptr;
    // The counts are set before the arrays because free_inpol_status needs them to release the
    // element arrays when a later allocation fails.
    s->ncont_a = contour_count(khead_a);
    s->ncont_b = contour_count(khead_b);
    s->cont_a = new_contours(s->ncont_a);
    s->cont_b = s->cont_a != nullptr ? new_contours(s->ncont_b) : nullptr;
    if (s->cont_a == nullptr || s->cont_b == nullptr) {
        free_inpol_status(s);
        std::free(s);
        return nullptr;
    }
    return s;
}

void free_inpol_status(inpol_status* status)
{
    if (status == nullptr)
        return;
    free_contours(status->cont_a, status->ncont_a);
    free_contours(status->cont_b, status->ncont_b);
    // Null pointers make a second call harmless. The counts stay, so a freed record must not be
    // passed to dump_inpol_status.
    status->cont_a = nullptr;
    status->cont_b = nullptr;
}

void inpol_set_whole_contour(int c, const int16_t* khead, inpol_contour* contours, int ncont,
                             int state)
{
    if (contours == nullptr || c < 0 || c >= ncont)
        return;
    int first = 0, last = 0;
    get_contour_range0(khead, c, nullptr, nullptr, &first, &last);
    inpol_element& e = contours[c].elements[0];
    e.von = static_cast<uint32_t>(first);
    // Both ends are inclusive point indices.
    e.bis = static_cast<uint32_t>(last);
    e.art = 0;
    e.partner = -1;
    e.state = state;
    // Elements beyond the first keep their old contents, but the count hides them from the
    // listing.
    contours[c].count = 1;
}

void dump_inpol_status(const inpol_status* status)
{
    if (status == nullptr)
        return;
    // The sides swap roles between the calls, since a partner index always points into the
    // opposite character.
    dump_side(status->cont_a, status->ncont_a, status->cont_b, status->ncont_b, 'A');
    dump_side(status->cont_b, status->ncont_b, status->cont_a, status->ncont_a, 'B');
}
