#include "CXTPSyntaxEditLexClassTree.h"
#include "CXTPSyntaxEditSchemeFileStore.h"
#include "LexerTestHelpers.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Any text is read into class blocks, and the blocks into a class tree.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    CXTPSyntaxEditSchemeClassList blocks = ParseScheme(text.c_str());
    BOOL built = FALSE;
    CLexClassTreeRef tree = BuildClassTree(blocks, &built);
    return 0;
}
