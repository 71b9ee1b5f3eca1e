// Reading a skeleton font whole into memory.
#include "generator/letter_generation.h"
#include "generator/road_internal.h"

#include "fontstore/fontstore.h"
#include "util/util.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

// Loads a digitised skeleton font into memory record by record, so that later lookups need no
// store access. readvdxfont pads the path, opens the font on a fixed unit, checks its format word,
// then copies one character after another out of shared scratch buffers into arrays the font owns.
// Whatever happens after a successful open, control reaches the second rws call before the font is
// returned or freed. replace_skeleton_font swaps a held font for a new one, and find_skeleton_char
// hands out pointers into the font, which last until it is freed.
bool pad_store_path(const char* path, char field[kStorePathField])
{
    if (!path)
        return false;
    size_t n = std::strlen(path);
    // Every refusal comes before the first write, which is what leaves field untouched. With at
    // most 255 characters in 256 places, at least one blank always follows the path.
    if (n == 0 || n > static_cast<size_t>(kSeqMaxPath) || path[n - 1] == ' ')
        return false;
    std::memset(field, ' ', kStorePathField);
    // The terminating zero is not copied: the blanks mark the end of the path.
    std::memcpy(field, path, n);
    return true;
}

namespace {

// Scratch for one read. The destructor runs on every return of readvdxfont and also covers an
// allocation that succeeded only in part. The next record overwrites these arrays, so add_char has
// to copy what it keeps.
struct ReadBuffers {
    int16_t* image = nullptr;
    int16_t* data = nullptr;
    int16_t* khead = nullptr;
    int16_t* labels = nullptr;
    float* x = nullptr;
    float* y = nullptr;

    bool allocate()
    {
        image = static_cast<int16_t*>(zaqmalloc(kFontBufferWords * sizeof(int16_t)));
        data = static_cast<int16_t*>(zaqmalloc(kFontBufferWords * sizeof(int16_t)));
        khead = static_cast<int16_t*>(zaqmalloc(kSkeletonMaxKhead * sizeof(int16_t)));
        labels = static_cast<int16_t*>(zaqmalloc(kSkeletonMaxPoints * sizeof(int16_t)));
        x = static_cast<float*>(zaqmalloc(kSkeletonMaxPoints * sizeof(float)));
        y = static_cast<float*>(zaqmalloc(kSkeletonMaxPoints * sizeof(float)));
        return image && data && khead && labels && x && y;
    }
    ~ReadBuffers()
    {
        free_and_null(&image);
        free_and_null(&data);
        free_and_null(&khead);
        free_and_null(&labels);
        free_and_null(&x);
        free_and_null(&y);
    }
};

void free_chars(skeleton_font* font)
{
    for (int32_t i = 0; i < font->count; ++i) {
        free_and_null(&font->chars[i].labels);
        free_and_null(&font->chars[i].x);
        free_and_null(&font->chars[i].y);
    }
    free_and_null(&font->chars);
    font->count = 0;
}

// Appends one character; false when memory is short.
bool add_char(skeleton_font* font, int32_t* room, const float* head, const int16_t* labels,
              const float* x, const float* y)
{
    // Room grows from 0 to 64, then doubles: the 65th character moves the array to 128 places. The
    // records are copied with their pointers, so only the old array is freed here, not the points
    // it refers to.
    if (font->count == *room) {
        int32_t grown = *room ? *room * 2 : 64;
        auto* chars = static_cast<skeleton_char*>(zaqmalloc(grown * sizeof(skeleton_char)));
        if (!chars)
            return false;
        if (font->count)
            std::memcpy(chars, font->chars, font->count * sizeof(skeleton_char));
        free_and_null(&font->chars);
        font->chars = chars;
        *room = grown;
    }
    skeleton_char* ch = &font->chars[font->count];
    // The caller has already checked that head[7] lies between 0 and kSkeletonMaxPoints, so the
    // cast and the sizes below stay in range.
    int32_t n = static_cast<int32_t>(head[7]);
    ch->number = static_cast<int32_t>(head[3]);
    ch->count = n;
    ch->labels = static_cast<int16_t*>(zaqmalloc(n * sizeof(int16_t)));
    ch->x = static_cast<float*>(zaqmalloc(n * sizeof(float)));
    ch->y = static_cast<float*>(zaqmalloc(n * sizeof(float)));
    std::memcpy(ch->header, head, sizeof ch->header);
    ++font->count;  // counted now, so a partial record is freed with the rest
    if (!ch->labels || !ch->x || !ch->y)
        return false;
    if (n) {
        std::memcpy(ch->labels, labels, n * sizeof(int16_t));
        std::memcpy(ch->x, x, n * sizeof(float));
        std::memcpy(ch->y, y, n * sizeof(float));
    }
    return true;
}

} // namespace

skeleton_font* readvdxfont(const char* path, int* status, const generator_message& message)
{
    auto say = [&message](const std::string& text) {
        if (message)
            message(0, text.c_str());
    };
    *status = 0;
    // count and chars are read by add_char and free_chars without being set here first, so this
    // relies on zaqmalloc returning zeroed memory.
    auto* font = static_cast<skeleton_font*>(zaqmalloc(sizeof(skeleton_font)));
    ReadBuffers b;
    if (!font || !b.allocate()) {
        say("[ERROR] Not enough memory to read a skeleton font.");
        free_and_null(&font);
        *status = 1;
        return nullptr;
    }

    char field[kStorePathField];
    if (!pad_store_path(path, field)) {
        say(std::string("[ERROR] The path of the skeleton font does not fit the font store's "
                        "field of 255 characters: ") +
            (path ? path : ""));
        free_skeleton_font(&font);
        *status = 1;
        return nullptr;
    }

    int32_t fn = 4, unit = kSkeletonUnit, size = kFontBufferWords, st = 0;
    char kind = 's';
    rws(&fn, &unit, field, b.image, &size, &kind, &st, kStorePathField);
    if (st != 0) {
        say(std::string("[ERROR] Cannot open the skeleton font ") + path + " (status " +
            std::to_string(st) + ").");
        free_skeleton_font(&font);
        *status = 1;
        return nullptr;
    }

    // The format word (word 49) keeps the file's byte order: its two bytes
    // read "vx" in a digitised font.
    const char* tag = reinterpret_cast<const char*>(b.image) + 98;
    if (tag[0] != 'v' || tag[1] != 'x') {
        say(std::string("[ERROR] ") + path + " is not a digitised (vx) font.");
        *status = 1;
    } else {
        float cap = static_cast<float>(b.image[59]);
        font->cap_height = cap == 0.0f ? 10000.0f : cap;

        // number carries the position from one call to the next, and -1 starts before the first
        // character. SEQ_NOT_FOUND is the normal end of the loop, not an error.
        int32_t number = -1, room = 0;
        for (;;) {
            float head[kSeqHeadEntries] = {};
            int32_t khead_cap = kSkeletonMaxKhead, data_cap = kFontBufferWords;
            int32_t points_cap = kSkeletonMaxPoints;
            rwbvdx("next ", &unit, &number, &kind, "vx", b.image, &size, head, b.khead,
                   &khead_cap, b.data, &data_cap, b.labels, b.x, b.y, &points_cap, &st, 5, 1, 2);
            if (st == SEQ_NOT_FOUND)
                break;
            // Written as a negated range so that a NaN count is refused too. A count of 0 passes
            // and gives a character without points.
            if (st != 0 || !(head[7] >= 0 && head[7] <= kSkeletonMaxPoints)) {
                say("[ERROR] The character after " + std::to_string(number) + " of " + path +
                    " cannot be read (status " + std::to_string(st) +
                    "); a skeleton character holds at most 1000 points.");
                *status = 1;
                break;
            }
            if (!add_char(font, &room, head, b.labels, b.x, b.y)) {
                say("[ERROR] Not enough memory to read a skeleton font.");
                *status = 1;
                break;
            }
        }
    }

    // Reached after a wrong format and after a failed record as well, so the unit does not stay
    // open. *status alone then decides whether the font is kept.
    fn = 5;
    rws(&fn, &unit, field, b.image, &size, &kind, &st, kStorePathField);
    if (*status != 0) {
        free_skeleton_font(&font);
        return nullptr;
    }
    return font;
}

void free_skeleton_font(skeleton_font** holder)
{
    if (!holder || !*holder)
        return;
    free_chars(*holder);
    free_and_null(holder);
}

// Linear search; where a number occurs twice, the first record wins. gen_capital turns a null
// result into STROKE_NOT_IN_SKELETON.
const skeleton_char* find_skeleton_char(const skeleton_font* font, int number)
{
    if (!font)
        return nullptr;
    for (int32_t i = 0; i < font->count; ++i)
        if (font->chars[i].number == number)
            return &font->chars[i];
    return nullptr;
}

int replace_skeleton_font(skeleton_font** held, const char* path,
                          const generator_message& message)
{
    int status = 0;
    skeleton_font* font = readvdxfont(path, &status, message);
    if (!font) {
        if (message) {
            std::string text = "Cannot open VDX font with skeleton data ";
            text += path ? path : "";
            message(0, text.c_str());
        }
        return status ? status : 1;
    }
    // The old font is released only once the new one is completely read, so a failed load leaves
    // *held as it was. Pointers obtained from the old font are invalid from here on.
    free_skeleton_font(held);
    *held = font;
    return 0;
}
