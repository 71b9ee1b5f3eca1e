// Mirroring, folding and guideline adjusting of the selected part of a
// character's outline.
#pragma once

struct RwsChar;
struct ZaqGuidelines;
struct ZaqGlAdjustParam;

// Modes of rwb_mirror_or_fold.
enum RwbMirrorMode : int {
    RWB_MIRROR_LEFT_RIGHT = 1,         // x of each selected point to xmin + xmax - x
    RWB_MIRROR_TOP_BOTTOM = 2,         // y to ymin + ymax - y
    RWB_MIRROR_BOTH = 3,               // both, through the centre of the selection's box
    RWB_FOLD_BOTTOM_TO_TOP = 4,        // the lower half kept and mirrored upwards
    RWB_FOLD_LEFT_TO_RIGHT = 5,
    RWB_FOLD_TOP_TO_BOTTOM = 6,
    RWB_FOLD_RIGHT_TO_LEFT = 7,
    RWB_FOLD_QUADRANT_I = 8,           // right top
    RWB_FOLD_QUADRANT_II = 9,          // left top
    RWB_FOLD_QUADRANT_III = 10,        // left bottom
    RWB_FOLD_QUADRANT_IV = 11,         // right bottom
};

// rwb_fold for a mode above 3, else rwb_mirror; 0 for a null mode.
int rwb_mirror_or_fold(RwsChar* ch, const int* mode);

// Mirrors the selected points (point mode: the selected points; contour mode:
// the points of the selected contours) within the box of the selection.
// Point order, kinds, header and contour data are not rebuilt. 0 (also when
// there is nothing to do: no points or no selection); 101 for a mode other
// than 1..3; the record's status when its arrays cannot be prepared.
int rwb_mirror(RwsChar* ch, int mode);

// Folds the selected points of a digitised outline (modes 4..11): they are
// taken out, folded in a copy and appended behind the remaining points; the
// record's arrays grow when needed, the selection is cleared and header and
// contour data are rebuilt. 0 (also with nothing to do or for an outline
// that is not digitised; a mode outside 4..11 moves the selected points to
// the end unchanged); 1 when a fold step fails; 17 for a selection beyond
// 30000 points; the record's status when its arrays cannot be prepared or
// grown. On every failure the record is unchanged.
int rwb_fold(RwsChar* ch, int mode);

// Snaps the selected points to the guidelines: in point mode each point on
// its own; in contour mode (request selection mode above 1, with a reference
// position) all selected points move by the displacement that snaps the
// selected point nearest to the reference. Header and contour data are not
// rebuilt. Returns the record's status (0 on success).
int rwb_guideline_adjust(RwsChar* ch, const ZaqGuidelines* guidelines,
                         const ZaqGlAdjustParam* request);
