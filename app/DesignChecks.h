#pragma once

#include "DesignAnalysis.h"
#include "ProtocolRecords.h"

#include <string>
#include <string_view>

class OutputSink;

// Checks the design of the project against the rules in their fixed order,
// reading the design's analysis (AnalyseDesign of the same project), the one
// the generators are then handed. The first failing rule appends its message
// to `output` and ends the run: false. Nothing is changed.
// Besides the rules, checks keep designs from which the generators would
// write code that does not compile or is unsafe (codes out of range, names
// that are no C identifiers or clash in the generated code, tags and packet
// types their fields cannot carry, a message too large for the generated
// code's size analysis). Each runs after the rule whose ground it covers, the
// rest after the last rule, so a design that breaks a rule reports that rule.
bool RunDesignChecks(const ProjectRecord& project, const DesignAnalysis& design, OutputSink& output);
// The same with the analysis made here, for callers that only check.
bool RunDesignChecks(const ProjectRecord& project, OutputSink& output);

// The message of the rule that a field's max length (or max count) breaks
// when it reads less than 1, without its line end: for a header field when
// packet is null, else for a field of the packet.
enum class FieldNumber
{
    MaxLength,
    MaxCount,
};
std::string FieldNumberTooSmallMessage(FieldNumber which, std::string_view field, const PacketRecord* packet);
