#pragma once

#include "ApiGenerator.h"
#include "ModelFixtures.h"
#include "ProtocolCodes.h"
#include "ProtocolRecords.h"

#include <string>
#include <string_view>
#include <vector>

// Fixture designs for the generator tests: projects built from the records of
// ModelFixtures.h with the analysis values the design checks compute, and
// the generated texts.

// The records of Project (ModelFixtures.h) with the analysis values applied.
ProjectRecord AnalysedProject(std::string_view name, std::vector<FieldRecord> head,
                              std::vector<PacketRecord> packets, int platform = PLATFORM_UNIX,
                              int transport = PROTOCOL_TCP);

// Sets the analysis values as the design checks of a generation run do.
void ApplyDesignAnalysis(ProjectRecord& project);

// Clears the generator's buffers and generates: the header text, or the
// Makefile text.
std::string GenerateHeaderText(ProjectRecord& project);
std::string GenerateMakefileText(const ProjectRecord& project);
// A whole generation run on the design: empties the header, source and
// demonstration buffers and generates into them; the first failure, or
// GENERATION_OK.
GenerationResult GenerateProjectTexts(ProjectRecord& project);

// A small project with most of what a header can hold: packet type, total
// length and a bit run in the header, fixed and variable strings, a string
// array, TLV values and 64-bit integers in its two packets.
ProjectRecord SmallChatProject();

struct NamedDesign
{
    std::string label;
    ProjectRecord project;  // analysis values applied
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
