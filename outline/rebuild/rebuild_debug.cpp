// Debug listings of the rebuild's structure and segments, and two spare
// helpers.
#include <cstdarg>
#include <cstdio>

#include "outline/rebuild/outline_rebuild.h"

namespace {

#if defined(__GNUC__)
// Lets the compiler check the arguments, from the fourth on, against the format in the third.
__attribute__((format(printf, 3, 4)))
#endif
void say(OutlineMessageFunc sink, void* context, const char* format, ...)
{
    // A longer text is cut to 511 characters and still ends with a zero.
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // The text lives only until this function returns, so a sink that keeps it must copy it.
    sink(context, text);
}

// Values other than 1 and 2 are named too, so a damaged or unset segment can still be listed.
const char* segment_type(int32_t type)
{
    return type == 1 ? "LINE" : (type == 2 ? "CURVE" : "unknown");
}

}  // namespace

// Lists points, then new contours, then old contours, each block bounded by its own count in the
// structure. All arrays of a block must therefore hold at least that many entries.
void bbe_dumpstruct(const BbeStruct* bs, OutlineMessageFunc sink, void* context)
{
    if (!sink || !bs)
        return;
    say(sink, context, "<bbe_dumpstruct> ENTRY");
    for (int i = 0; i < bs->n_new_digs; ++i)
        say(sink, context,
            "new_vdx_dig#%3d match:%2d beindex %4d cont_ind %3d firstvdx %6d lastvdx %6d", i,
            bs->match[i], bs->beindex[i], bs->cont_ind[i], bs->firstvdx[i], bs->lastvdx[i]);
    for (int c = 0; c < bs->n_contours; ++c)
        say(sink, context,
            "contour #%3d xmin %f xmax %f ymin %f ymax %f cont_unchanged %d strt %d end %d", c,
            double(bs->xmin[c]), double(bs->xmax[c]), double(bs->ymin[c]), double(bs->ymax[c]),
            bs->cont_unchanged[c], bs->strt[c], bs->end[c]);
    for (int c = 0; c < bs->n_old_be_contours; ++c)
        say(sink, context, "old be contour #%d unchanged flag: %d ", c, bs->old_be_unchanged[c]);
}

// The return value is count even when nothing is listed, so it does not tell whether a sink was
// there.
int be_segment_dump(const char* text, const BeSegment* segs, int count, OutlineMessageFunc sink,
                    void* context)
{
    if (!sink)
        return count;
    for (int i = 0; i < count; ++i) {
        const BeSegment& s = segs[i];
        // A null heading is printed as an empty one, because %s must not receive a null pointer.
        // The index shown is 0-based: three segments are listed as 0 of 3 to 2 of 3.
        say(sink, context, "%s BE Segement %d of %d, type %s", text ? text : "", i, count,
            segment_type(s.type));
        say(sink, context, "    bs->xa  /   bs->ya  %f %f", double(s.xa), double(s.ya));
        // Control points are listed for curves only; in a line they carry no position.
        if (s.type == 2) {
            say(sink, context, "    bs->xc1 /   bs->yc1 %f %f", double(s.xc1), double(s.yc1));
            say(sink, context, "    bs->xc2 /   bs->yc2 %f %f", double(s.xc2), double(s.yc2));
        }
        say(sink, context, "    bs->xe  /   bs->ye  %f %f", double(s.xe), double(s.ye));
    }
    return count;
}

int qq_segment_dump(const char* text, const QqSegment* segs, int count, OutlineMessageFunc sink,
                    void* context)
{
    if (!sink)
        return count;
    for (int i = 0; i < count; ++i) {
        const QqSegment& s = segs[i];
        say(sink, context, "%s QQ Segement %d of %d, type %s", text ? text : "", i, count,
            segment_type(s.type));
        say(sink, context, "    qs->xa  /   qs->ya  %f %f", double(s.xa), double(s.ya));
        if (s.type == 2)
            say(sink, context, "    qs->xc  /   qs->yc  %f %f", double(s.xc), double(s.yc));
        say(sink, context, "    qs->xe  /   qs->ye  %f %f", double(s.xe), double(s.ye));
    }
    return count;
}

// Works in place, one contour at a time, so the contours keep their order and only the points
// inside each change places.
int reverse_all_contours(int n, int16_t* labels, float* x, float* y)
{
    int start = 0, end = 0;
    while (next_contour_run(n, labels, &start, &end)) {
        // The contour run is 0-based while this call is given point numbers from 1, hence the + 1
        // on both ends.
        reverse_points(start + 1, end + 1, labels, x, y);
        // Without this step the search would start inside the same contour again.
        start = end + 1;
    }
    return 0;
}

// No root is taken, so a limit to compare with must be squared as well: (0, 0) and (3, 4) give 25.
float squared_distance(float x1, float y1, float x2, float y2)
{
    return (y1 - y2) * (y1 - y2) + (x1 - x2) * (x1 - x2);
}
