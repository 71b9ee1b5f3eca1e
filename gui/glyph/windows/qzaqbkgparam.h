#pragma once
// The parameters of the background glyph function: which glyph or image
// lies behind the edited glyph, how it is shown and where (five alignment
// slots, each with its own offset in the background's units), and the
// routines that derive values of the record from its font.

// The core headers come before Qt's: Qt defines "slots" as a macro.
#include "fontstore/fontstore.h"

#include <QString>

#include "gui/nodetree/qzaqffxnode.h"

struct QZAQffFuncCharBkgParam {
    // What the next execute does: 0 update, 1 load an image file, 2 remove it.
    int32_t command = 0;
    QZAQffXNode file;  // font file of the background glyph
    int32_t fontIndex = 0;
    ZAQGid gid;
    int32_t showFlags = 0;
    int32_t posId = 0;   // alignment slot 0 to 4
    int32_t follow = 0;  // match the background glyph to the edited one
    // 0x1 the background is shown, 0x2 it is an image (else a glyph).
    int32_t flags = 0;
    int32_t xoff[5] = {};
    int32_t yoff[5] = {};
    double units = 0.0;  // units per em of the background
    int32_t threshold = 0;
    int32_t mode = 2;
    double mmpem = 0.0;
    double ppem = 0.0;
    QString imagepath;
    // Width, height and dots per metre (x, y) of the loaded image.
    int32_t imageInfo[4] = {};
    int32_t imageValue = 0;
    int32_t imageState = -1;  // -1 without image
};

// The units per em of the record's font, stored in the record; 0 when its
// file node is no font.
double updateBkgUnitsPerEm(QZAQffFuncCharBkgParam &param);
// A shown background that is an image, or a glyph of a font without
// outlines, gets the show flags of the bitmap property, unless bit 0x1 of
// its show flags is set.
void updateBkgShowImage(QZAQffFuncCharBkgParam &param);
// Every slot's x offset becomes value.
void setBkgXOffsets(QZAQffFuncCharBkgParam &param, int value);
