#include "SourceWriters.h"

#include "ApiGenerator.h"

void WriteReadPacketFunction(const ProjectRecord& /*project*/)
{
}
