// Outline rebuilds: the cubic and quadratic outline of a changed
// digitisation, keeping every old section that did not change.
//
// Holds: backtobe, backqq, backtoqq and their steps (outline_rebuild), the
// strand search around a click and the rerouting of contours along new
// connections and the T-disconnection around two marked points
// (disconnection), and the channel snapping of outline
// coordinates (channel_snapping), and the contouring driver of cubic outlines
// (contouring_drivers), and the corner rounding of digitised, cubic and
// quadratic outlines (corner_rounding).
// May use: util/, the geometry core, the fitting engine.
// Entry points: backtobe, backqq, backtoqq, krstring, reroute_contours,
// discosubprepare, channelize_outline, contour_be_outline, lgron1vdx,
// lgron1be, lgron1qq.
#pragma once

#include "outline/rebuild/outline_rebuild.h"
#include "outline/rebuild/disconnection.h"
#include "outline/rebuild/channel_snapping.h"
#include "outline/rebuild/contouring_drivers.h"
#include "outline/rebuild/corner_rounding.h"
