#pragma once

#include "ApiGenerator.h"
#include "ModelFixtures.h"
#include "ProtocolCodes.h"
#include "ProtocolRecords.h"

#include <string>
#include <string_view>
#include <vector>

// Fixture designs for the generator tests, built from the records of
// ModelFixtures.h, and the generated texts.

// A generation run as Generate Code makes it: the design's one analysis, the
// design checks on it and, when they pass, the texts in emptied buffers. ""
// when the texts are complete; otherwise the run's one message: the failing
// check's, or the generators' (GenerationResultText).
std::string GenerateProjectTexts(const ProjectRecord& project);
// The same run up to the header: the header text. A design the checks refuse
// throws std::runtime_error with their message, which fails the test.
std::string GenerateHeaderText(const ProjectRecord& project);
// The design checks' message for the design; "" when it passes.
std::string DesignCheckMessage(const ProjectRecord& project);
// The Makefile text, which needs no checks: it holds only the project's name.
std::string GenerateMakefileText(const ProjectRecord& project);

// A small project with most of what a header can hold: packet type, total
// length and a bit run in the header, fixed and variable strings, a string
// array, TLV values and 64-bit integers in its two packets.
ProjectRecord SmallChatProject();

struct NamedDesign
{
    std::string label;
    ProjectRecord project;
};
// Designs covering every field kind, variant and role, bit runs, TLV with
// each tag and length width, UDP, both targets and no packets.
std::vector<NamedDesign> SampleDesigns();

// Designs that pass the design checks and cover every field kind, variant
// and role between them, for the generated code's round trips: header
// [type][hl][bit run][bl]; [hl][tl] and [tl][hl]; a fixed header with bit
// fields and no header or total length; a single fixed packet with bit
// fields; TLV in header and body with tag and length widths 1, 2, 4 and 8;
// UDP; and designs without a TLV setting. Every message fits 64 KiB.
std::vector<NamedDesign> LoopbackDesigns();
// The loopback design of that label.
ProjectRecord LoopbackDesign(std::string_view label);

// A design with every kind of field in its header and packets (bit fields,
// strings and string arrays of every variant, TLV in header and body) under
// the name given, over TCP or UDP; its packet types are 1 to 4.
ProjectRecord RichDesign(std::string_view name, int transport);
// A typical message: a header of packet type, total length and sequence,
// and one packet of integers, bit fields, a terminated and a counted string.
ProjectRecord TypicalDesign();
