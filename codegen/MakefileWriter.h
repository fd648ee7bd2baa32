#pragma once

#include "ProtocolRecords.h"

// Appends the Makefile of the project's demonstration program to
// g_MakefileBuffer. The text includes "Make.rules", which defines OBJ and
// CFLAGS, and links the support library from ./lib/bin/solaris/ (the Linux
// rule follows, commented out). It is the same for every project setting.
void WriteMakefileText(const ProjectRecord& project);
