#pragma once

#include "ProtocolRecords.h"
#include "SizeAnalysis.h"

class OutputSink;

// Checks the design of the project against the rules in their fixed order and
// computes the analysis values the generators read (the project's and every
// packet's has_tlv). It first sets to 0 has_header_length, has_body_length,
// has_total_length, has_packet_type, header_length_index, header_has_tlv,
// header_fixed and single_fixed_packet; a value is then written only when its
// step is reached. The first failing rule appends its message to `output` and
// ends the run: false. Nothing but analysis values is changed.
// Besides the rules, checks keep designs from which the generators would
// write code that does not compile or is unsafe (codes out of range, names
// that are no C identifiers or clash in the generated code, tags and packet
// types their fields cannot carry, a message too large for the generated
// code's size analysis). Each runs after the rule whose ground it covers, the
// rest after the last rule, so a design that breaks a rule reports that rule.
// A design that passes gives its size analysis in `sizes`, the one analysis
// the generators are handed; the form without it is for callers that only
// check.
bool RunDesignChecks(ProjectRecord& project, OutputSink& output, SizeAnalysis& sizes);
bool RunDesignChecks(ProjectRecord& project, OutputSink& output);
