#include "SourceWriters.h"

#include "ApiGenerator.h"

void WritePrintHeadFunction(const ProjectRecord& /*project*/)
{
}

void WritePrintPacketFunctions(const ProjectRecord& /*project*/)
{
}
