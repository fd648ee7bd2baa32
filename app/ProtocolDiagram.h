#pragma once

#include "ProtocolRecords.h"

#include <string>

class CommandHost;
class EditorTabs;

// The protocol diagram: a plain-text table of the header and of each packet,
// 149 columns wide, lines ending in CR LF. Each piece of a line sits at its
// fixed 1-based column; a piece that reaches past the column of the next one
// is not cut, and the next piece goes inside it. Every table line but the
// titles is padded to 149 columns; a line longer than that still ends with its
// own line break. The empty line before each packet is 149 blanks, also before
// the first packet of a project whose header has no fields.
std::string FormatProtocolDiagram(const ProjectRecord& project);

// The text of a field line's Description column.
std::string DiagramFieldDescription(const FieldRecord& field);

// The diagram command on the current project: writes every project's
// solution file, then, when the project's "{name}.diagram" tab is open,
// selects it, replaces its whole text by the diagram in one insertion (one
// undo step) and puts the caret at row 1, column 1. No message either way.
void RunDiagramCommand(CommandHost& host, EditorTabs& tabs);
