#pragma once

#include <string_view>

// Where progress and error lines of a command go: the output pane of the main
// frame, or whatever a test puts in its place.
class OutputSink
{
public:
    virtual ~OutputSink() = default;
    // Appends at the end of the text; lines end in CR LF.
    virtual void AppendText(std::string_view text) = 0;
};
