#include "SourceWriters.h"

#include "ApiGenerator.h"

void WriteReadPacketDispatcher(const ProjectRecord& /*project*/)
{
}
