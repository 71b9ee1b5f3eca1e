#pragma once
// The metrics parameters of the batch and glyph-generator functions and the
// side bearings and advance they give a character.

#include "fontstore/fontstore.h"

#include "gui/fontfiles/qzaqfffontinfo.h"

// Mode word: bits 0-2 the mode (1 absolute, 2 relative, 3 factor, 4 centre
// in the total width, 5 share the free width like the old side bearings,
// 6 keep the box and spread the difference); in modes 1 to 3 bit 0x10
// changes the left side bearing and bit 0x20 the right one.
struct BatchMetricsParameter {
    uint32_t mode = 0;
    double alsb = 0, arsb = 0;  // absolute
    double dlsb = 0, drsb = 0;  // relative
    double flsb = 0, frsb = 0;  // factors
    double twid = 0;            // total width
    QZAQffFontInfo font;
};

// Mode 1 with both bearings, no changes, total width 15000, no font.
void initBatchMetricsParameter(BatchMetricsParameter &p);
// The new advance, left side bearing and vertical advance of ch, and its
// top bearing rounded half away from zero; all 0 without record or
// parameters. Always 0.
int batchMetrics(const RwsChar *ch, const BatchMetricsParameter *p, double *advance, double *lsb,
                 double *vadvance, double *tsb);
