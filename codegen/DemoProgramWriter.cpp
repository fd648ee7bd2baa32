#include "SourceWriters.h"

#include "ApiGenerator.h"

void WriteDemoProgram(const ProjectRecord& /*project*/)
{
}
