// Re-encoding of outline fonts and the Windows-1252 mapping.
#include "fontstore/codes/reencode.h"

#include <sys/stat.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "fontstore/charops/charops.h"
#include "fontstore/charops/record_edits.h"
#include "fontstore/codes/ucl.h"
#include "fontstore/rws_char.h"
#include "fontstore/rws_font.h"
#include "outline/improvement/improvement.h"

namespace {

// A declaration of its own carries the format attribute, which lets the compiler check each call's
// arguments, from parameter 3 on, against the format text in parameter 2.
void say(ChaMessageFunc message, const char* fmt, ...) __attribute__((format(printf, 2, 3)));

void say(ChaMessageFunc message, const char* fmt, ...)
{
    if (!message)
        return;
    // The text lives only for the duration of the call, so a message function that wants to keep
    // it has to copy it.
    char text[256];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(text, sizeof text, fmt, ap);
    va_end(ap);
    message(0, text);
}

// Both paths name one file: the same text, or the same file reached through
// another path (a link, a hard link, another spelling).
bool same_file(const char* a, const char* b)
{
    // Equal texts count as one file even when nothing exists there, a case in which stat could not
    // decide.
    if (std::strcmp(a, b) == 0)
        return true;
    struct stat sa, sb;
    // A target that does not exist yet makes stat fail, which gives false and so lets a new file
    // be created. Device and inode have to match together, because an inode number is unique only
    // within its device.
    return ::stat(a, &sa) == 0 && ::stat(b, &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

// The state of one copy.
struct Copy {
    RwsFont* src = nullptr;
    RwsFont* dst = nullptr;
    RwsChar* ch = nullptr;
    UCL* list = nullptr;
    ChaMessageFunc message = nullptr;
    // Counts target numbers left out rather than source characters: one source character with
    // three targets can add up to 3.
    int skipped = 0;

    // Runs on every way out of zaq2zaq once the copy exists, including early returns where some of
    // these pointers are still null.
    ~Copy()
    {
        rws_font_free(&src);
        rws_font_free(&dst);
        rws_char_free(&ch);
        uclFree(&list);
    }

    // Writes ch under its number; no room in the target counts as skipped.
    int write()
    {
        int st = rwbs_write(dst, ch);
        // Status 17 becomes 0 so that the run goes on with the next character; any other non-zero
        // status passes through and ends the copy.
        if (st == 17) {
            ++skipped;
            st = 0;
        }
        return st;
    }

    // Writes ch under every target number that the code list gives n.
    int place(int n)
    {
        UCLValue code;
        uclValueSetNumber(&code, static_cast<uint32_t>(n));
        uint32_t after = kUclNotFound;
        // The list must be sorted by code, since this search expects equal codes to stand side by
        // side.
        const uint32_t first = uclSearchCodeRange(list, &code, nullptr, &after);
        if (first == kUclNotFound) {
            say(message, "missing target code for source code %d (0x%x)", n, n);
            ++skipped;
            return 0;
        }
        // No entry behind the run means that it reaches the end of the list. In a list of 10
        // entries, a run starting at 8 with after not found gives end = 10, hence two targets, 8
        // and 9.
        const uint32_t end = after == kUclNotFound ? uclCount(list) : after;
        if (end - first > 1) {
            say(message, "%d target codes for source code %d (0x%x)", static_cast<int>(end - first),
                n, n);
            for (uint32_t i = first; i < end; ++i) {
                const int t = static_cast<int>(uclGlyphValueNumber(uclGlyphAt(list, i)));
                say(message, "target code %d: %d (0x%x)", static_cast<int>(i - first + 1), t, t);
            }
        }
        for (uint32_t i = first; i < end; ++i) {
            const int t = static_cast<int>(uclGlyphValueNumber(uclGlyphAt(list, i)));
            if (!rws_font_charnum_valid(dst, t)) {
                ++skipped;
                continue;
            }
            // This changes the number in ch itself, so the caller must have noted the source
            // number before calling place.
            rws_char_set_number(ch, t);
            // The first character written to a number keeps it. If the list maps both 65 and 66 to
            // 97, whichever is read first is stored, and the other is reported and counted as
            // skipped.
            if (rws_font_has_char(dst, t)) {
                say(message,
                    "refused to override multiple target code %d (0x%x) from source code %d "
                    "(0x%x)",
                    t, t, n, n);
                ++skipped;
                continue;
            }
            int st = write();
            if (st)
                return st;
        }
        return 0;
    }

    // Turns every contour of ch by the mode; the selection mode the character came with is
    // kept and the selection made for it is dropped again.
    int orient_all(int sense)
    {
        if (!ch->types || ch->npoints <= 0)
            return 0;  // nothing to turn (also scan lines)
        const int mode = rws_char_selection_mode(ch);
        // The contour mode has to be set before the selection is built, and the selection is
        // dropped before the old mode returns. Both restoring steps also run after a failure, so
        // ch does not keep the temporary mode.
        rws_char_set_selection_mode(ch, RWS_FLAG_SEL_CONTOURS);
        int st;
        if (!rws_char_selection(ch, 5))
            st = ZAQ2ZAQ_NO_MEMORY;
        else
            st = rwb_sense_of_rotation(ch, sense);
        rws_char_selection(ch, 4);
        rws_char_set_selection_mode(ch, mode);
        return st;
    }

    // Opens both fonts, copies the header, then passes every source character through convert,
    // improve, turn and write. It leaves the fonts open on every return; the caller closes them
    // before it touches the target file.
    int run(const char* source, const char* target, int body, int sense, int improve,
            const ocp_param* params)
    {
        ch = rws_char_new();
        src = rws_font_new(0);
        dst = rws_font_new(0);
        if (!ch || !src || !dst)
            return ZAQ2ZAQ_NO_MEMORY;
        int st = rws_open(src, source, nullptr, RWS_OPEN_READ);
        if (st)
            return st;
        st = rws_open(dst, target, nullptr, RWS_OPEN_WRITE_CREATE);
        if (st)
            return st;
        // The body size must be settled before the header is copied, because the header and the
        // conversion of each character have to use the same value.
        if (body <= 0)
            body = rws_font_body_size(src);
        st = rws_font_copy_header(dst, src, body, 0);
        if (st)
            return st;
        // Read from the target after its header has been filled, as these two values steer the
        // conversion of every character.
        const int format = rws_font_outline_format(dst);
        const int scan = rws_font_scan_type(dst);

        for (int n = -1;;) {
            st = rwbs_read(src, ch, n, 1);
            // Status 18 marks the end of the source and is the one way to a saved target; every
            // other non-zero status returns without saving.
            if (st == 18)
                return rwbs_save(dst);
            if (st)
                return st;  // a damaged character: never a copy that lacks it silently
            // Taken before place can renumber ch, since the next read continues from this source
            // number. Continuing from a target number would skip or repeat characters.
            n = rws_char_number(ch);
            // Conversion comes first, so the improver and the turning work on the outline in its
            // target format and body size. Each later step runs only while the status is 0.
            st = rwb_convert(ch, body, format, scan, params);
            if (!st && improve)
                st = zaq2zaq_improve_char(ch, params);
            if (!st && sense >= 0 && sense <= 5)
                st = orient_all(sense);
            if (st)
                return st;
            if (list) {
                st = place(n);
            } else if (rws_font_charnum_valid(dst, n)) {
                st = write();
            } else {
                ++skipped;
            }
            if (st)
                return st;
        }
    }
};

}  // namespace

int zaq2zaq(const char* source, const char* target, int body, int sense, int improve,
            const ocp_param* params, const ReencodeSpec* request, ChaMessageFunc message)
{
    // This test has to precede every removal: the target is deleted before the source is opened,
    // so a shared file would be lost.
    if (!source || !target || same_file(source, target))
        return ZAQ2ZAQ_BAD_ARGUMENT;
    Copy copy;
    copy.message = message;
    int result = 0;
    if (request) {
        if (!request->chaFile || !request->sourceKey || !request->targetKey) {
            result = ZAQ2ZAQ_BAD_REQUEST;
        } else {
            int s = 0;
            // Mode 0 takes only rows in which both columns hold a value. A source number whose
            // target cell is empty is therefore not in the list, and place reports it as missing.
            copy.list = uclNewFromChaFile(request->chaFile, request->sourceKey,
                                          request->targetKey, 0, nullptr, &s);
            if (!copy.list)
                result = ZAQ2ZAQ_LIST_FAILED + s;
            else if (uclCodeType(copy.list) != UCLNumType || uclGlyphType(copy.list) != UCLNumType)
                result = ZAQ2ZAQ_NOT_NUMERIC;
        }
        // A failed request also removes a target left from an earlier run, so that it cannot be
        // taken for the result of this one.
        if (result) {
            rwbs_unlock_and_remove(target);
            return result;
        }
        // Sorting by code is what place's search needs. Flag 0 keeps entries with equal codes, so
        // one source number can still lead to several targets.
        uclSort(copy.list, 0);
        say(message, "re-encoding from \"%s\" to \"%s\"", request->sourceKey, request->targetKey);
        say(message, "using CHA file \"%s\"", request->chaFile);
    }
    result = rwbs_unlock_and_remove(target);
    if (result)
        return result;
    result = copy.run(source, target, body, sense, improve, params);
    // Closing the fonts before the target may be removed.
    rws_font_free(&copy.src);
    rws_font_free(&copy.dst);
    // A failure partway may leave an incomplete target, which is removed here.
    if (result) {
        rwbs_unlock_and_remove(target);
        return result;
    }
    // The sign separates the outcomes: 3 numbers left out give -3, while the failure codes defined
    // for this function are positive.
    return -copy.skipped;
}

int zaq2zaq_improve_char(RwsChar* ch, const ocp_param* params)
{
    if (!ch)
        return RWS_NO_CHAR;
    ImproveParam param;
    init_improve_param(&param);
    param.check_extr_pnt_correction = 1;
    if (params)
        param.maxshiftext = params->tex;
    // All work happens on a duplicate, so a failing improver leaves ch as it was.
    RwsChar* copy = rws_char_dup(ch);
    if (!copy)
        return ZAQ2ZAQ_NO_MEMORY;
    rws_char_update_origin(copy);
    // The point count and the contour length go in by address, as the improver may change them;
    // the new point count is stored in the copy only after success.
    int npoints = rws_char_npoints(copy);
    int kheadLen = copy->contours_len;
    // A character without a positive body size is improved as if its body were 15000.
    const int body = copy->body > 0 ? copy->body : 15000;
    int st = kelto_improver(rws_char_outline_format(copy), copy->head, &npoints, copy->types,
                            copy->x, copy->y, copy->points_cap, copy->contours, &kheadLen, nullptr,
                            &param, body, nullptr);
    if (!st)
        st = rws_char_set_npoints(copy, npoints);
    if (!st) {
        rws_char_update_bearings(copy);
        // An unchanged outline leaves ch alone, with its instructions. Instructions refer to the
        // points of the old outline, so a changed one must drop them before it is copied back.
        if (rws_char_compare(copy, ch, 1) != 0) {
            rws_char_set_instr(copy, nullptr);
            st = rws_char_copy(ch, copy);
        }
    }
    rws_char_free(&copy);
    return st;
}

uint8_t unicode_to_cp1252(uint16_t u)
{
    // Codes 0x80 to 0x9F pass through as well, so byte 0x92 results from both U+0092 and U+2019.
    // The mapping cannot be reversed.
    if (u <= 0xFF)
        return static_cast<uint8_t>(u);
    static const struct {
        uint16_t code;
        uint8_t byte;
    } kMap[] = {
        {0x0152, 0x8C}, {0x0153, 0x9C}, {0x0160, 0x8A}, {0x0161, 0x9A}, {0x0178, 0x9F},
        {0x0192, 0x83}, {0x02C6, 0x88}, {0x02DC, 0x98}, {0x2013, 0x96}, {0x2014, 0x97},
        {0x2018, 0x91}, {0x2019, 0x92}, {0x201A, 0x82}, {0x201C, 0x93}, {0x201D, 0x94},
        {0x201E, 0x84}, {0x2020, 0x86}, {0x2021, 0x87}, {0x2022, 0x95}, {0x2026, 0x85},
        {0x2030, 0x89}, {0x2039, 0x8B}, {0x203A, 0x9B}, {0x2122, 0x99}, {0x2212, 0x2D},
    };
    for (const auto& m : kMap)
        if (m.code == u)
            return m.byte;
    return 0x2A;
}
