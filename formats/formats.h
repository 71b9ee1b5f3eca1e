// Format converters.
#pragma once

#include "formats/svg_import.h"
#include "formats/unihan.h"
