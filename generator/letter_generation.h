// Letter generation road: the skeleton font, the stroking of its characters
// with the broad pen, the contouring of the lowercase letters with the pen
// thickness, the five-step driver that writes the temporary font, and the
// export of that font as a digitised or cubic outline font.
//
// Conventions as in generator.h: numbers by address where the callers of
// the procedural core pass them so, statuses 0 for success, arrays from 0,
// coordinates in font units (body 15000), labels 12 contour start, 13 corner,
// 14 curve point, 15 tangent point. Nothing here is re-entrant: the routines
// use the outline store's units 66, 67 and 91 and globals of the outline
// core.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// ---------------------------------------------------------------------------
// Skeleton font

// One character of a skeleton font: its centre-line paths. A path begins
// at each label 12; the contour header of the file is not kept.
struct skeleton_char {
    int32_t number;
    int32_t count;      // points
    int16_t* labels;    // count entries
    float* x;
    float* y;
    float header[17];   // the character header as read: [3] number, [7] count,
                        // [8] advance, [9] lsb, [10] box width, [11] rsb,
                        // [12]..[15] xmin, xmax, ymin, ymax
};

struct skeleton_font {
    int32_t count;
    float cap_height;   // header word 59; 0 in the file gives 10000
    skeleton_char* chars;
};

constexpr int kSkeletonUnit = 91;
constexpr int kSkeletonMaxPoints = 1000;
constexpr int kSkeletonMaxKhead = 1000;

// Reads the whole skeleton font at path. Status 0 with the record, or 1
// with null when the file cannot be opened, is not a digitised ("vx") font,
// or a character cannot be read (damaged, or more than 1000 points). A path
// longer than the store's field (255 characters) is refused. The cause of a
// failure goes to message as an "[ERROR] " line.
using generator_message = std::function<void(int flag, const char* text)>;
skeleton_font* readvdxfont(const char* path, int* status,
                           const generator_message& message = {});
// Frees the record and sets the holder to null; a null holder is left alone.
void free_skeleton_font(skeleton_font** holder);

// The first character of the font with that number, or null.
const skeleton_char* find_skeleton_char(const skeleton_font* font, int number);

// Reads the skeleton at path and, on success, replaces *held by it (the old
// record is freed). On failure *held stays as it was and message receives
// "Cannot open VDX font with skeleton data <path>". Returns the status of
// readvdxfont.
int replace_skeleton_font(skeleton_font** held, const char* path,
                          const generator_message& message);

// ---------------------------------------------------------------------------
// Corner passes of a stroked outline (in the pen frame)

// Each takes the point count, labels, x, y, the contour header and its
// capacity, the pen width W and thickness T, and a status (0, or the status
// of the contour header rebuild). Only corner_pass_c removes points.
void corner_pass_a(int* n, int16_t* labels, float* x, float* y, int16_t* khead, int khead_cap,
                   const float* W, const float* T, int* status);
void corner_pass_b(int* n, int16_t* labels, float* x, float* y, int16_t* khead, int khead_cap,
                   const float* W, const float* T, int* status);
void corner_pass_c(int* n, int16_t* labels, float* x, float* y, int16_t* khead, int khead_cap,
                   const float* W, const float* T, int* status);
void corner_pass_d(int* n, int16_t* labels, float* x, float* y, int16_t* khead, int khead_cap,
                   const float* W, const float* T, int* status);

// ---------------------------------------------------------------------------
// Stroking of capitals and further characters

// The 94 character numbers the capitals pass strokes, in order.
constexpr int kStrokedCharCount = 94;
extern const int kStrokedChars[kStrokedCharCount];

// Statuses of the stroker beyond 0.
enum stroke_status : int {
    STROKE_NOT_IN_SKELETON = 1,  // gen_capital: the skeleton lacks the number
    STROKE_UNION_FAILED = 30,    // the swept contours could not be merged
    STROKE_BAD_PARAMETER = 31,   // a pen or scale value that is not finite or not usable
    STROKE_NO_ROOM = 32,         // the working or output arrays are too small
    STROKE_CROSSING = 33,        // the outline in whole units crosses itself, unsettled
};

// Sweeps the pen rectangle (W x T at angle alpha) along the paths of one
// skeleton character (n points) and writes the merged outline to the output
// arrays (capacity points). top is the top line; left and right are the
// side-bearing edges, rescaled here. Status 0, or one of stroke_status (the
// output count is then 0).
void stroke_skeleton_char(const int* number, const float* header, const int* n,
                          const int16_t* labels, const float* x, const float* y, int* out_n,
                          int16_t* out_labels, float* out_x, float* out_y, const int* capacity,
                          const float* W, const float* T, const float* alpha,
                          const float* textura, const float* stretch, const float* italic,
                          const float* ascender, const float* H, const float* top, float* left,
                          float* right, int* status);

// Strokes character number of the skeleton and writes it into the font open
// on unit 66. Returns STROKE_NOT_IN_SKELETON when the skeleton lacks the
// number, a stroke_status when the stroking fails (nothing written), else
// the status of the write.
int gen_capital(const skeleton_font* font, const int* number, const float* W, const float* T,
                const float* alpha, const float* textura, const float* stretch,
                const float* italic, const float* ascender, const float* H, int16_t* image,
                const int* image_cap, int16_t* data, const int* data_cap, char* kind);

// ---------------------------------------------------------------------------
// Letter contouring with the pen thickness

// Grows the letter outline by max(T, 5) / 2 on each side across the nib
// (pen angle alpha) with the contouring core. Where the grown contours cross
// (pieces of the offset of a contour that crosses itself), the letter is
// grown again from its ink united (its counters kept), and that result is
// taken where its contours no longer cross; where none does, grown contours
// that only cross are settled as the letter's finish settles them (in whole
// units). The count may change. Returns the contouring's status (1 when the
// letter has more than capacity / 2 points once the curve points its runs
// are read through as well without are taken out; 2 when the grown contours
// cross or lose ink and no road mends them); after a failure the outline is
// as it came in.
int contour_letter_outline(int number, int* count, int16_t* labels, float* x, float* y,
                           int capacity, const float* T, const float* alpha);

// ---------------------------------------------------------------------------
// Letter generation driver

constexpr int kOutputFontUnit = 66;
constexpr int kExportFontUnit = 67;
constexpr int kFontBufferWords = 100000;

// Statuses of the driver beyond those of the font store.
enum generate_status : int {
    GENERATE_BAD_MODEL = 1,       // the radius test failed, or a parameter is unusable
    GENERATE_BAD_PATH = 101,      // the output path does not fit the store's field
    GENERATE_NO_MEMORY = 1000,
};

// One step of a comparison: builds the pen model, writes the reference
// character (refchar > 0), the requested lowercase letters, character 999
// and, when letters holds "ABCDEFGHIJKLMNOPQRSTUVWXYZ" and skeleton is not
// null, the stroked skeleton characters into the font at path (created anew
// when new_file is 1). Lengths in font units, pen angles in radians, the
// italic angle in degrees. status: 0, or the failure (see generate_status
// and the font store's statuses; GENERATE_BAD_MODEL also for a model whose
// x-height line does not fit the font header's 16-bit word). message
// receives, with flag 0, an "[ERROR] " line naming the cause when no pen
// model can be built, the texts about the output file and a "[WARNING] "
// line for each letter whose recipe finds no construction or whose
// contouring fails (the letter is left out), for each letter whose overlap
// removal fails (it keeps its unmerged contours) and for each skeleton
// character that could not be stroked (it is left out); the step goes on.
void generate_letters(const skeleton_font* skeleton, const float* W, const float* T,
                      const float* alpha, const float* alpha2, const int* second_model,
                      const float* x_height, const float* ascender, const float* descender,
                      const float* italic, const float* stretch, const float* textura,
                      const int* style, const char* path, const char* letters,
                      const int* new_file, const int* refchar, int* status,
                      const generator_message& message);

// The parameters of a comparison as the generator window holds them after
// converting its fields.
struct comparison_params {
    float pen_width = 1000.0f;
    float pen_thickness = 100.0f;
    float pen_angle = 0.5235988f;      // radians
    float second_angle = 0.7853981f;   // radians
    float x_height = 4000.0f;
    float ascender = 3000.0f;
    float descender = 3000.0f;
    float italic = 0.0f;               // degrees
    float stretch = 1.0f;
    float textura = 0.0f;
    int style = 1;
    std::string stretch_exceptions;    // letters that are not stretched
    std::string angle_exceptions = "vwxyz";  // letters of the second model
};

// The lowercase letters (and the space) in the four groups of a comparison:
// [0] plain, [1] not stretched, [2] second model, [3] second model and not
// stretched, by the letters of the two exception lists.
void comparison_letter_groups(const std::string& angle_exceptions,
                              const std::string& stretch_exceptions, std::string groups[4]);

// Runs the five steps of a comparison into the font at path, which is opened
// once and written back once, after the last step. Before each step that runs,
// progress receives its number (1..5) when it is given; otherwise message
// receives the line "step N of 5 ". Returns 0, or the status of the first
// failing step, whose number goes to *step (for a failing write-back, the
// number of the last step run).
using comparison_progress = std::function<void(int step)>;
int run_comparison(const skeleton_font* skeleton, const comparison_params& p, const char* path,
                   int* step, const generator_message& message,
                   const comparison_progress& progress = {});

// A private folder for the temporary font (mode 0700, made with mkdtemp under
// TMPDIR or /tmp) and the font's path in it. false when it cannot be made.
bool make_temporary_font_path(std::string* folder, std::string* font_path);
// Removes the font and the folder made by make_temporary_font_path.
void remove_temporary_font_path(const std::string& folder, const std::string& font_path);

// ---------------------------------------------------------------------------
// Generated font export

constexpr float kExportTolerance = 25.0f;
constexpr int kExportCapacity = 1000;

// Converts the points of one digitised character into cubic form (see
// kontbzc); contour_last holds the 0-based last index of each of ncontours
// contours. Returns 0, or 17 from the fitter (the output then holds what was
// produced).
int export_fit_contour(int16_t* labels, const float* x, const float* y, int n, int ncontours,
                       const int* contour_last, float* const work[6], float scale,
                       float tolerance, int16_t* out_labels, float* out_x, float* out_y,
                       int32_t* out_source, int* out_count, int capacity, int32_t* mode);

// Exports the digitised font at in_path to out_path: format 1 a digitised
// copy ("vx"), format 2 a cubic font ("be"). The new font is written beside
// out_path (created exclusively with out_path's permissions) and renamed
// over it only when it is complete, so a failure leaves an existing file as
// it was. A character the fitter cannot convert is written with straight
// sections through its digitised points, and a "[WARNING] " line naming it
// goes to message. The widths of every character are stored as
// head_round_widths gives them. Returns 0 or a failure status (1000 when
// memory is short, 101 for a path that does not fit the store's field or
// for a body size outside 1..32767 or a cap height, x-height or descender
// outside the 16-bit range, the store's statuses).
int tov_export_font_file(const char* in_path, const char* out_path, int format, int body,
                         int cap_height, int x_height, int descender,
                         const generator_message& message = {});
