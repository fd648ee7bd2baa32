#pragma once

#include "ProtocolRecords.h"

// The writers of {project}_api.c (into g_SourceBuffer) and of
// {project}_api_demo.c (into g_DemoBuffer), in the order GenerateApiSource
// calls them. They read the sizes GenerateApiHeader stored in the project;
// AnalyseSizes (SizeAnalysis.h) gives the same values and the packed wire
// sizes the receive side frames messages by.

// Include lines of the source (SourceOpeningWriter.cpp).
void WriteSourceIncludes(const ProjectRecord& project);
// Prototypes of read_packet and of every parse function (SourceOpeningWriter.cpp).
void WriteStaticPrototypes(const ProjectRecord& project);
// One send function per packet (SendFunctionWriter.cpp).
void WriteSendFunctions(const ProjectRecord& project);
// The static read_packet that receives one message (ReadPacketWriter.cpp).
void WriteReadPacketFunction(const ProjectRecord& project);
// Where read_packet leaves a body in pk_body, in bytes: the header's last
// bytes stand before it when the rest of a message is received in one piece
// there (ReadPacketWriter.cpp); the parse functions start reading there.
long long ReceivedBodyOffset(const ProjectRecord& project);
// One static parse function per packet (ParseFunctionWriter.cpp).
void WriteParseFunctions(const ProjectRecord& project);
// The exported {project}_read_packet (DispatcherWriter.cpp).
void WriteReadPacketDispatcher(const ProjectRecord& project);
// The exported print functions (PrintFunctionWriter.cpp).
void WritePrintHeadFunction(const ProjectRecord& project);
void WritePrintPacketFunctions(const ProjectRecord& project);
// The whole demonstration program, into g_DemoBuffer (DemoProgramWriter.cpp).
void WriteDemoProgram(const ProjectRecord& project);
