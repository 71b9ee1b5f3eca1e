// Directory trees: copying a file or a whole tree, removing a tree, listing
// the entries whose names end in one of a set of suffixes, and a trace file
// that receives a line for every action while it is set.
//
// The walks act on directories and regular files only. They never follow a
// symbolic link into a directory: a removal deletes the link itself, a copy
// copies a link to a regular file as a file and passes over other links.
#pragma once

#include <cstdint>
#include <cstdio>

struct SteMember;
struct StrSidTable;

// Entry kinds of duFileKind.
constexpr int kDuDirectory = 3;
constexpr int kDuRegularFile = 6;
// Status of duDirCopy for a target inside the source tree.
constexpr int kDuTargetInsideSource = 4;

// Opens path for writing as the new trace file (closing one that is open);
// null when it cannot be opened. duLogClose closes it: the close status, 0
// when none was open.
std::FILE* duLogOpen(const char* path);
int duLogClose();

// kDuDirectory, kDuRegularFile, or 0 for anything else or a path that does
// not exist (links are followed). The entry argument is not read.
int duFileKind(const void* entry, const char* path);
// 1 when the name ends in one of the blank-separated suffixes of the list
// (ignoring case; an empty item matches names without a dot), else 0. An
// empty name never matches; a null list matches every name.
int duNameMatches(const char* name, const char* suffixes);

// Copies a file byte for byte: 0 or an error number (1 or 2 for read or
// write failures that set none).
int duFileCopy(const char* source, const char* target);
// Copies the tree of source into the new directory target (which must not
// exist): 0; 1 when source cannot be opened; an error number when target
// cannot be made; kDuTargetInsideSource when target lies in the source tree;
// 3 when memory runs out; else the first failure of a file copy. Null or
// equal paths do nothing and give 0.
int duDirCopy(const char* source, const char* target);
// Removes the contents of the tree of directory and, with removeItself, the
// directory too: 0, an error number, or 2 when memory runs out.
int duRemoveTree(const char* directory, int removeItself);

// Appends a copy of every matching entry name (in the directory's order, "."
// and ".." included when they match) to a string array (elements char*,
// owned; ste_strptr_info). 0; 1 when the directory cannot be opened; 2 when a
// name cannot be copied; else the array's status.
int duListDir(const char* directory, const char* suffixes, SteMember* names);
// Adds every matching entry name to the string table: 0, or 1 when the
// directory cannot be opened.
int duListDirIds(const char* directory, const char* suffixes, StrSidTable* table);
