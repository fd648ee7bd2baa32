#include "LexerTestHelpers.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

CLexerTempFolder::CLexerTempFolder()
{
    static std::atomic<int> s_counter{0};
    m_path = (fs::current_path() / ("lexer-tmp-" + std::to_string(s_counter++))).string();
    fs::remove_all(m_path);
    fs::create_directories(m_path);
}

CLexerTempFolder::~CLexerTempFolder()
{
    std::error_code error;
    fs::remove_all(m_path, error);
}

std::string CLexerTempFolder::PathOf(const char* name) const
{
    return (fs::path(m_path) / name).string();
}

std::string ReadBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

void WriteBytes(const std::string& path, const std::string& bytes)
{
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
    tree.Attach(new CXTPSyntaxEditLexClassTree);
    for (INT_PTR b = 0; b < blocks.GetSize(); ++b)
    {
        const CXTPSyntaxEditSchemeClassBlock& block = blocks.GetAt(b);
        CXTPSyntaxEditRuleRef rule;
        rule.Attach(tree->CreateRule(FALSE));
        rule->SetName(block.m_strClassName);
        for (INT_PTR p = 0; p < block.m_arProperties.GetSize(); ++p)
            rule->SetProperty(block.m_arProperties[p]);
        tree->AddTemplate(rule);
    }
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
    out += std::string(rule->GetName()) + "#" + std::to_string(rule->GetAttributeInt("ClassID", FALSE, 0));
    std::string inner;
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
    return LANTROVE_SHIPPED_CONFIG_DIR;
}
