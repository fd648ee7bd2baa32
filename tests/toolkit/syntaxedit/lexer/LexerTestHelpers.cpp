/*
 * Test helpers for the lexer: temporary folders, raw byte file I/O, turning scheme text into class
 * blocks, building class trees and highlight schemas from those blocks, and making buffers and
 * text streams to run a whole parse over. Scheme text goes through ParseScheme, then
 * BuildClassTree or MakeSchema; a buffer from MakeTextBuffer is parsed by ParseAll, whose result
 * is read back through ChainBlocks or DescribeChain. The Describe functions flatten blocks,
 * instance trees, parsed-block chains and style runs into compact strings that tests compare
 * against expected text.
 */
#include "LexerTestHelpers.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <map>
#include <cstdio>


#include "CXTPSyntaxEditTextStream.h"

namespace fs = std::filesystem;

CLexerTempFolder::CLexerTempFolder()
{
    // The process-wide atomic counter gives each folder its own name (lexer-tmp-0, lexer-tmp-1,
    // ...), even across threads; remove_all first clears a folder of the same name left by an
    // earlier run.
    static std::atomic<int> s_counter{0};
    m_path = (fs::current_path() / ("lexer-tmp-" + std::to_string(s_counter++))).string();
    fs::remove_all(m_path);
    fs::create_directories(m_path);
}

CLexerTempFolder::~CLexerTempFolder()
{
    // The error_code overload keeps the destructor from throwing when removal fails.
    std::error_code error;
    fs::remove_all(m_path, error);
}

std::string CLexerTempFolder::PathOf(const char* name) const
{
    return (fs::path(m_path) / name).string();
}

std::string ReadBytes(const std::string& path)
{
    // Binary mode keeps CR LF pairs and any other bytes exactly as they are on disk.
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

void WriteBytes(const std::string& path, const std::string& bytes)
{
    // trunc drops any earlier content, so the file holds exactly the given bytes.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

CXTPSyntaxEditSchemeClassList ParseScheme(const std::string& text)
{
    CXTPSyntaxEditSchemeFileStore store;
    store.ParseText(CString(text.c_str()));
    return store.GetClassBlocks();
}

std::string DescribeBlocks(const CXTPSyntaxEditSchemeClassList& list)
{
    std::string out;
    for (INT_PTR b = 0; b < list.GetSize(); ++b)
    {
        const CXTPSyntaxEditSchemeClassBlock& block = list.GetAt(b);
        // Each block starts with its class name and its first and last line, followed by its
        // properties in their stored order.
        out += std::string(block.m_strClassName) + "[" + std::to_string(block.m_nFirstLine) + "-" +
               std::to_string(block.m_nLastLine) + "]";
        for (INT_PTR p = 0; p < block.m_arProperties.GetSize(); ++p)
        {
            const CXTPSyntaxEditSchemeProperty& property = block.m_arProperties[p];
            out += " " + std::string(property.GetKey()) + "=";
            for (INT_PTR v = 0; v < property.m_arValues.GetSize(); ++v)
                out += (v ? "|" : "") + std::string(property.m_arValues[v]);
            out += "@" + std::to_string(property.m_nLine) + "/" + std::to_string(property.m_nValueLength) + ";";
        }
        out += "\n";
    }
    return out;
}

CLexClassTreeRef BuildClassTree(const CXTPSyntaxEditSchemeClassList& blocks, BOOL* pbBuilt)
{
    CLexClassTreeRef tree;
    // Attach hands the freshly created tree to the reference, which is what is returned.
    tree.Attach(new CXTPSyntaxEditLexClassTree);
    for (INT_PTR b = 0; b < blocks.GetSize(); ++b)
    {
        const CXTPSyntaxEditSchemeClassBlock& block = blocks.GetAt(b);
        CXTPSyntaxEditRuleRef rule;
        // One plain rule per block, named after the block and given its properties in block order.
        rule.Attach(tree->CreateRule(FALSE));
        rule->SetName(block.m_strClassName);
        for (INT_PTR p = 0; p < block.m_arProperties.GetSize(); ++p)
            rule->SetProperty(block.m_arProperties[p]);
        tree->AddTemplate(rule);
    }
    // Build runs once, only after every block's template has been added; its result reaches the
    // caller only when pbBuilt is not null.
    BOOL bBuilt = tree->Build();
    if (pbBuilt)
        *pbBuilt = bBuilt;
    return tree;
}

CLexClassTreeRef BuildClassTree(const std::string& schemeText, BOOL* pbBuilt)
{
    return BuildClassTree(ParseScheme(schemeText), pbBuilt);
}

namespace {

void DescribeInstance(CXTPSyntaxEditLexRule* rule, std::string& out)
{
    // The "ClassID" attribute is read with 0 as the default.
    out += std::string(rule->GetName()) + "#" + std::to_string(rule->GetAttributeInt("ClassID", FALSE, 0));
    std::string inner;
    // Pass 0 walks the ordinary children and pass 1 the dynamic ones, which are prefixed with "~";
    // both share one comma-separated inner list.
    for (int list = 0; list < 2; ++list)
    {
        CXTPSyntaxEditRuleRefArray* children = list ? rule->GetDynChildList() : rule->GetChildList();
        for (INT_PTR i = 0; i < children->GetSize(); ++i)
        {
            inner += inner.empty() ? "" : ",";
            inner += list ? "~" : "";
            DescribeInstance(children->GetAt(i), inner);
        }
    }
    // A non-empty self child list is only marked with "@", not described.
    if (!rule->GetSelfChildList()->IsEmpty())
        inner += inner.empty() ? "@" : ",@";
    if (!inner.empty())
        out += "(" + inner + ")";
}

} // namespace

std::string DescribeInstances(CXTPSyntaxEditRuleRefArray& list)
{
    std::string out;
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
    {
        out += out.empty() ? "" : " ";
        DescribeInstance(list.GetAt(i), out);
    }
    return out;
}

CXTPSyntaxEditSchemeProperty MakeProperty(const char* key, std::initializer_list<const char*> values)
{
    CXTPSyntaxEditSchemeProperty property;
    CString strKey(key);
    int start = 0;
    for (;;)
    {
        // The key is split at every ':' into name parts: "start:tag" gives "start" and "tag",
        // "a::b" gives "a", "" and "b", and a key without a colon gives one part.
        int colon = strKey.Find(':', start);
        property.m_arNameParts.Add(strKey.Mid(start, colon < 0 ? strKey.GetLength() - start : colon - start));
        if (colon < 0)
            break;
        start = colon + 1;
    }
    for (const char* value : values)
        property.m_arValues.Add(value);
    return property;
}

std::string ShippedConfigFolder()
{
    // The folder comes from a macro set when the tests are built.
    return LANTROVE_SHIPPED_CONFIG_DIR;
}

std::string ShippedCScheme()
{
    return ReadBytes(ShippedConfigFolder() + "/Schemes/C.schclass");
}

CSchemaRef MakeSchema(const std::string& schemeText, BOOL* pbBuilt)
{
    CSchemaRef schema;
    schema.Attach(new CXTPSyntaxEditHighlightSchema("test"));
    BOOL bBuilt = schema->BuildRules(ParseScheme(schemeText));
    if (pbBuilt)
        *pbBuilt = bBuilt;
    return schema;
}

BufferPtr MakeTextBuffer(const std::string& text, const char* lpszExtension)
{
    // Inserted rather than loaded: a short text can look like UTF-16 to the
    // file reader.
    BufferPtr pBuffer(new CXTPSyntaxEditBufferManager);
    // Empty text is not inserted at all; otherwise the text goes in at row 1, column 1.
    if (!text.empty())
        pBuffer->InsertText(text.c_str(), 1, 1, FALSE);
    // Only the extension is set as the file name, for example ".c".
    pBuffer->SetFileName(lpszExtension);
    return pBuffer;
}

CStreamRef MakeStream(CXTPSyntaxEditBufferManager& buffer)
{
    CStreamRef stream;
    stream.Attach(new CXTPSyntaxEditTextStream(&buffer));
    return stream;
}

int ParseAll(CXTPSyntaxEditHighlightSchema& schema, CXTPSyntaxEditBufferManager& buffer)
{
    CStreamRef stream = MakeStream(buffer);
    // The parse starts at row 1, column 0 and has no end position, so it covers the whole text.
    CXTPSyntaxEditRowCol start(1, 0);
    return schema.RunParse(1, stream, &start, nullptr, FALSE);
}

std::vector<CXTPSyntaxEditParsedBlock*> ChainBlocks(CXTPSyntaxEditHighlightSchema& schema)
{
    std::vector<CXTPSyntaxEditParsedBlock*> blocks;
    for (CXTPSyntaxEditParsedBlock* p = schema.GetFirstBlock(); p; p = p->m_ptrNext)
        blocks.push_back(p);
    return blocks;
}

std::string DescribeChain(CXTPSyntaxEditParsedBlock* pFirst)
{
    // A first pass numbers every block in chain order, so that each parent can be printed as its
    // index; a parent outside the chain prints as "?".
    std::map<const CXTPSyntaxEditParsedBlock*, int> index;
    int n = 0;
    for (CXTPSyntaxEditParsedBlock* p = pFirst; p; p = p->m_ptrNext)
        index[p] = n++;
    std::string out;
    for (CXTPSyntaxEditParsedBlock* p = pFirst; p; p = p->m_ptrNext)
    {
        // snprintf cuts any line longer than the 200-byte buffer.
        char line[200];
        std::string parent = "-1";
        if (p->m_ptrParent)
            parent = index.count(p->m_ptrParent) ? std::to_string(index[p->m_ptrParent]) : "?";
        std::snprintf(line, sizeof(line), "%s %d:%d-%d:%d %lld/%lld ^%s\n",
                      p->m_ptrClass ? static_cast<LPCTSTR>(p->m_ptrClass->GetName()) : "(none)", p->GetStart().nLine,
                      p->GetStart().nCol, p->GetEnd().nLine, p->GetEnd().nCol,
                      static_cast<long long>(p->m_nStartTagWidth), static_cast<long long>(p->m_nEndTagWidth),
                      parent.c_str());
        out += line;
    }
    return out;
}

std::string DescribeChain(CXTPSyntaxEditHighlightSchema& schema) { return DescribeChain(schema.GetFirstBlock()); }

std::string DescribeRuns(const CArray<CXTPSyntaxEditTextStyle>& runs)
{
    std::string out;
    for (INT_PTR i = 0; i < runs.GetSize(); ++i)
    {
        char part[64];
        // Only the low 24 bits of the colour are printed, as six hex digits: a run from 0 to 4 in
        // colour 0x0000FF reads "0-4:0000FF". A run with no text colour set ends in "-", and every
        // run after the first is preceded by a space.
        COLORREF clr = runs[i].colors.clrText.GetColor();
        if (runs[i].colors.clrText.IsSet())
            std::snprintf(part, sizeof(part), "%s%d-%d:%06X", i ? " " : "", runs[i].nStart, runs[i].nEnd,
                          static_cast<unsigned>(clr & 0xFFFFFF));
        else
            std::snprintf(part, sizeof(part), "%s%d-%d:-", i ? " " : "", runs[i].nStart, runs[i].nEnd);
        out += part;
    }
    return out;
}
