/*
 * Parses a file with expat in 1024-byte reads and counts start tags, end tags and text calls in
 * one long passed as user data. Returns the count, or -1 when the file cannot be opened, no parser
 * can be made or the parse fails.
 */
#include "ExpatBaseline.h"

#include <expat.h>

#include <cstdio>
#include <memory>

namespace {

void XMLCALL CountStart(void* data, const XML_Char*, const XML_Char**) { ++*static_cast<long*>(data); }
void XMLCALL CountEnd(void* data, const XML_Char*) { ++*static_cast<long*>(data); }
// Expat may split one text run over several calls, so this counts calls, not runs.
void XMLCALL CountText(void* data, const XML_Char*, int) { ++*static_cast<long*>(data); }

struct FileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};

} // namespace

long ExpatParseFile(const std::string& path)
{
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    XML_Parser parser = XML_ParserCreate(nullptr);
    if (!file || !parser)
    {
        if (parser)
            XML_ParserFree(parser);
        return -1;
    }
    long events = 0;
    XML_SetUserData(parser, &events);
    XML_SetElementHandler(parser, CountStart, CountEnd);
    XML_SetCharacterDataHandler(parser, CountText);
    char chunk[1024];  // the chunk the program reads in
    bool end = false;
    while (!end && events >= 0)
    {
        std::size_t count = std::fread(chunk, 1, sizeof chunk, file.get());
        // The read that hits end of file or an error is passed as final, so expat reports a
        // document left unfinished.
        end = std::feof(file.get()) != 0 || std::ferror(file.get()) != 0;
        if (XML_Parse(parser, chunk, static_cast<int>(count), end) == XML_STATUS_ERROR)
            events = -1;
    }
    XML_ParserFree(parser);
    return events;
}
