#pragma once

#include "DesignAnalysis.h"
#include "ProtocolRecords.h"
#include "TextBuffer.h"

// The writers of {project}_api.c and of {project}_api_demo.c, in the order
// GenerateApiSource calls them; each appends to the buffer it is given. They
// read the design's one analysis, passed in: the header's role fields, where
// TLV fields are, the fixed layouts, and the sizes (the capacities, the TLV
// widths and the packed wire sizes the receive side frames messages by).

// Include lines of the source (SourceOpeningWriter.cpp).
void WriteSourceIncludes(TextBuffer& out, const ProjectRecord& project);
// Prototypes of read_packet and of every parse function (SourceOpeningWriter.cpp).
void WriteStaticPrototypes(TextBuffer& out, const ProjectRecord& project);
// One send function per packet (SendFunctionWriter.cpp).
void WriteSendFunctions(TextBuffer& out, const ProjectRecord& project, const DesignAnalysis& design);
// The static read_packet that receives one message (ReadPacketWriter.cpp).
void WriteReadPacketFunction(TextBuffer& out, const ProjectRecord& project, const DesignAnalysis& design);
// Where read_packet leaves a body in pk_body, in bytes: the header's last
// bytes stand before it when the rest of a message is received in one piece
// there (ReadPacketWriter.cpp); the parse functions start reading there.
long long ReceivedBodyOffset(const ProjectRecord& project);
// One static parse function per packet (ParseFunctionWriter.cpp).
void WriteParseFunctions(TextBuffer& out, const ProjectRecord& project, const DesignAnalysis& design);
// The exported {project}_read_packet (DispatcherWriter.cpp).
void WriteReadPacketDispatcher(TextBuffer& out, const ProjectRecord& project, const DesignAnalysis& design);
// The exported print functions (PrintFunctionWriter.cpp).
void WritePrintHeadFunction(TextBuffer& out, const ProjectRecord& project);
void WritePrintPacketFunctions(TextBuffer& out, const ProjectRecord& project);
// The whole demonstration program (DemoProgramWriter.cpp).
void WriteDemoProgram(TextBuffer& out, const ProjectRecord& project, const DesignAnalysis& design);
