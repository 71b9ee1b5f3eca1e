// Outline rebuilds: the cubic and quadratic outline of a changed
// digitisation, keeping every old section that did not change.
//
// Holds: backtobe, backqq, backtoqq and their steps (outline_rebuild).
// May use: util/, the geometry core, the fitting engine.
// Entry points: backtobe, backqq, backtoqq.
#pragma once

#include "outline/rebuild/outline_rebuild.h"
