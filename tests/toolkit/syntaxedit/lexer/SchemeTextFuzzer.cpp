#include "CXTPSyntaxEditLexSchemeRegistry.h"
#include "CXTPSyntaxEditSchemeFileStore.h"
#include "CXTPSyntaxEditTextStream.h"
#include "LexerTestHelpers.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// The scheme file and the settings file of this process.
const std::string& SchemePath()
{
    static const std::string s_path =
        (std::filesystem::temp_directory_path() / ("lantrove-scheme-fuzz-" + std::to_string(getpid()) + ".sch")).string();
    return s_path;
}

// Colours the text with the schema as the editor does: the background parse
// of the whole text, then the screen parse and the runs of the first rows,
// and the collapsible blocks.
void ColourText(CXTPSyntaxEditHighlightSchema& schema, const std::string& text)
{
    BufferPtr buffer = MakeTextBuffer(text, ".c");
    ParseAll(schema, *buffer);
    CStreamRef stream = MakeStream(*buffer);
    CXTPSyntaxEditBlockRef ptrHead;
    schema.ParseScreen(stream, 1, 4, ptrHead);
    CXTPSyntaxEditTextStyle defaultStyle;
    for (int nRow = 1; nRow <= 4; ++nRow)
    {
        CArray<CXTPSyntaxEditTextStyle> runs;
        schema.GetRowColors(stream, nRow, 0, 0, defaultStyle, runs, nullptr, ptrHead);
        runs.RemoveAll();
        schema.GetRowColors(stream, nRow, 0, 0, defaultStyle, runs, nullptr, nullptr);
    }
    CArray<CXTPSyntaxEditFoldBlock> folds;
    schema.GetCollapsableBlocks(-1, folds, nullptr);
    ptrHead.Release();
    schema.DropBlocks();
}

// Writes the blocks back with the first property's values changed, as the
// colour page does, and reads the file again.
void SaveChangedBlocks(CXTPSyntaxEditSchemeFileStore& store, CXTPSyntaxEditSchemeClassList blocks)
{
    if (blocks.GetSize() == 0)
        return;
    CXTPSyntaxEditSchemeClassBlock& block = blocks.GetAt(0);
    if (block.m_arProperties.GetSize() > 0)
        block.m_arProperties[0].m_arValues.Add("0x00FF00");
    blocks.m_nModified = 1;
    store.SaveFile(SchemePath().c_str(), blocks);
    CXTPSyntaxEditSchemeClassList again;
    store.LoadFile(SchemePath().c_str(), FALSE, &again);
}

} // namespace

// Any text is a scheme file: it is read into class blocks from the file (and
// cached), loaded as a scheme of the registry's collection (its classes built
// into a schema, or built alone when no class accepts files), and its blocks
// are written back changed and read again; what follows a zero byte is text
// that the schema colours.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t nZero = input.find('\0');
    const std::string scheme = input.substr(0, nZero);
    const std::string text = nZero == std::string::npos ? std::string() : input.substr(nZero + 1);
    WriteBytes(SchemePath(), scheme);

    CXTPSyntaxEditSchemeFileStore store;
    CXTPSyntaxEditSchemeClassList blocks;
    store.LoadFile(SchemePath().c_str(), TRUE, &blocks);

    CXTPSyntaxEditSchemeCollection collection;
    CXTPSyntaxEditIniEntry entry;
    entry.m_strKey = "T";
    entry.m_strValue = SchemePath().c_str();
    CString strError;
    if (collection.Load(entry, &strError))
    {
        CSchemaRef schema;
        schema.Attach(collection.GetSchema("T"));
        if (schema)
            ColourText(*schema, text);
    }
    else
    {
        // Classes that accept no file: built all the same, and they colour
        // what they can.
        BOOL built = FALSE;
        CSchemaRef schema = MakeSchema(scheme, &built);
        if (built && !text.empty())
            ColourText(*schema, text);
    }
    SaveChangedBlocks(store, blocks);
    return 0;
}
