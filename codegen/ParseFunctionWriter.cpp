#include "SourceWriters.h"

#include "ApiGenerator.h"

void WriteParseFunctions(const ProjectRecord& /*project*/)
{
}
