// PostScript fonts and the EPS import.
#pragma once

#include "postscript/eps_import.h"
