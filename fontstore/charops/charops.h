// Operations on a character record (RwsChar): the conversion between the digitised (VDX),
// cubic (BE) and quadratic (QQ) outline forms with its parameter record, the digitising
// interface that builds a record point by point, and the transforms and point-kind
// maintenance of a record.
//
// Every operation takes the record first, works in place, leaves its status in the record and
// returns it (103 for a null record). A conversion that fails leaves the record as it was.
#pragma once

#include <cstdint>

struct RwsChar;

// ---------------------------------------------------------------------------------------------
// Cubic to digitised

// Digitises the BE record ch into VDX in place (be_to_vdx): the advance width and the x origin
// (xmin - left side bearing) stay, the left side bearing follows the new xmin. body is not
// read. 17 when the digitised outline needs more than ten times the points of the cubic one.
int rwb_be_to_vdx(RwsChar* ch, int body);
