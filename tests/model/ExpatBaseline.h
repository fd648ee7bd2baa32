#pragma once

#include <string>

// The least a read of a solution file can cost: expat's own parse of the
// file, read in the chunks the program reads in, with handlers that only
// count. The number of events, or -1 on failure.
long ExpatParseFile(const std::string& path);
