#include "SourceWriters.h"

#include "ApiGenerator.h"

void WriteSourceIncludes(const ProjectRecord& /*project*/)
{
}

void WriteStaticPrototypes(const ProjectRecord& /*project*/)
{
}
