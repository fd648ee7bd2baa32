#include "SourceWriters.h"

#include "ApiGenerator.h"

void WriteSendFunctions(const ProjectRecord& /*project*/)
{
}
