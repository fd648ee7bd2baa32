#pragma once

#include "OutputSink.h"

#include <string_view>

// The output pane as the build and generation commands use it: besides
// appending, a command replaces the whole text when it starts.
class OutputPane : public OutputSink
{
public:
    // Replaces the whole text; earlier text is discarded.
    virtual void SetText(std::string_view text) = 0;
};
