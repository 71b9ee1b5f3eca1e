// Shared by the code-table sources.
#pragma once

#include <cstdint>

// The empty value of a number cell of the key type.
int32_t cha_empty_value(int32_t keyType);
// 1 when cell row of a column of the key type holds a value: a non-empty
// text, a 16-bit number of 0 or more, a metric (YMin .. RSB) other than
// INT32_MIN, another 32-bit number of 0 or more.
int cha_cell_has_value(int32_t keyType, const void* cells, int32_t row);
