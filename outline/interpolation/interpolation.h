// Interpolation engine: the status record of a pair of characters, the
// point-by-point blend of compatible contours, and the entries that prepare
// and analyse two characters for interpolation.
// May use: the outline geometry and editing engines, util/.
// Entry points: new_inpol_status, dump_inpol_status, inpol_blend_points and
// its family, be_interpol_prepare and its twins.
#pragma once

#include "outline/interpolation/inpol_status.h"
#include "outline/interpolation/interpolation_blend.h"
#include "outline/interpolation/interpolation_engine.h"
