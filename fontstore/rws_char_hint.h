// The records the hint generation works on, made from a character record:
// the II form of the character and a font's reference tables.
#pragma once

struct RwsChar;
struct RwsIiChar;
struct RwsFogl;

// Fills ii from the character: number, point count, advance, left side
// bearing and box from the header; points and contours from the arrays.
// Box width and right side bearing of ii stay. Nothing for a missing record.
int rws_char_hint_record(RwsChar* ch, RwsIiChar* ii);
// Makes the records asked for (each address may be null): new reference
// tables (first list grown to 4, no entries) and an II character without
// hint lists. 0, or 100 (nothing made) when out of memory.
int rws_char_hint_prepare(RwsChar* ch, RwsFogl** fogl, RwsIiChar** ii);
// Frees both records and nulls the pointers; missing ones are skipped.
void rws_char_hint_release(RwsFogl** fogl, RwsIiChar** ii);
