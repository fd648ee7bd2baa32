#pragma once

#include <cstdarg>

// Diagnostic lines of the reader and the generators. A line is formatted, by
// the printf conventions, into a local buffer of 10,240 characters and then
// dropped: the system keeps no log.
void DiagnosticPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void DiagnosticVPrintf(const char* format, va_list args) __attribute__((format(printf, 1, 0)));
