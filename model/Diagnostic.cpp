/*
 * Formats diagnostic lines into a stack buffer and discards them; DiagnosticPrintf only gathers
 * its arguments for DiagnosticVPrintf.
 */
#include "Diagnostic.h"

#include <cstdio>

void DiagnosticPrintf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    DiagnosticVPrintf(format, args);
    va_end(args);
}

void DiagnosticVPrintf(const char* format, va_list args)
{
    char line[10240 + 1];
    std::vsnprintf(line, sizeof line, format, args);
}
