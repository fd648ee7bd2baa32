#pragma once

#include "ProtocolRecords.h"
#include "TextBuffer.h"

// Appends the Makefile of the project's demonstration program to `out`. The
// text includes "Make.rules", which defines OBJ and
// CFLAGS, and links the support library from ./lib/bin/solaris/ (the Linux
// rule follows, commented out). It is the same for every project setting.
void WriteMakefileText(TextBuffer& out, const ProjectRecord& project);
