/*
 * Checks the shipped editor settings. SyntaxEdit.ini is read into lower-cased sections, and each
 * theme and scheme path it lists is resolved against the shipped settings folder and must exist.
 * The C scheme is loaded into class blocks and built into a class tree, whose root, ids, keyword
 * and opening tag trees, colours, parse options and token definitions are checked. The Default
 * theme's sections must name scheme classes with matching hex colours, and a load followed by a
 * save must reproduce the scheme file byte for byte.
 */
#include "CXTPSyntaxEditLexClassTree.h"
#include "CXTPSyntaxEditParseOptions.h"
#include "CXTPSyntaxEditSchemeFileStore.h"
#include "LexerTestHelpers.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>

namespace {

// Section name to a map of key to value; only section names are lower-cased, so keys such as
// "Default" and "C" keep their case.
typedef std::map<std::string, std::map<std::string, std::string>> IniSections;

// Strips spaces, tabs, CR and LF from both ends, so "  a b \r" gives "a b" and an all-blank line
// gives "".
std::string Trimmed(const std::string& text)
{
    std::size_t first = text.find_first_not_of(" \t\r\n");
    std::size_t last = text.find_last_not_of(" \t\r\n");
    return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

std::string Lower(std::string text)
{
    for (char& ch : text)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return text;
}

// Sections (lower-cased) of key = value lines, as the private-profile
// functions read them; ';' lines are comments.
IniSections ReadIni(const std::string& path)
{
    IniSections sections;
    std::string text = ReadBytes(path);
    std::string section;
    std::size_t start = 0;
    // Lines before any header go into the section named "" because section starts empty.
    while (start < text.size())
    {
        std::size_t end = text.find('\n', start);
        std::string line = Trimmed(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        // A last line without '\n' still counts, and then start jumps to the end and the loop
        // stops.
        start = end == std::string::npos ? text.size() : end + 1;
        if (line.empty() || line[0] == ';')
            continue;
        if (line[0] == '[')
        {
            // "[Schemes]" becomes "schemes"; without a ']' the find gives npos, and the rest of
            // the line becomes the name.
            section = Lower(line.substr(1, line.find(']') - 1));
            // Creates the section even when it has no keys, so count() in SetUp finds it.
            sections[section];
            continue;
        }
        std::size_t equals = line.find('=');
        // A line without '=' becomes a key with an empty value; a repeated key keeps its last
        // value.
        sections[section][Trimmed(line.substr(0, equals))] = equals == std::string::npos ? "" : Trimmed(line.substr(equals + 1));
    }
    return sections;
}

// A settings path (backslashes, relative to the settings folder, ';' extra text cut).
std::string ConfigPath(const std::string& value)
{
    // For example, "Schemes\\C.sch ; note" becomes "Schemes/C.sch" under the settings folder.
    std::string path = Trimmed(value.substr(0, value.find(';')));
    for (char& ch : path)
    {
        if (ch == '\\')
            ch = '/';
    }
    return (std::filesystem::path(ShippedConfigFolder()) / path).string();
}

class ShippedConfiguration : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_settings = ReadIni((std::filesystem::path(ShippedConfigFolder()) / "SyntaxEdit.ini").string());
        // ASSERT in SetUp ends the test before its body runs, so every test can index both
        // sections.
        ASSERT_EQ(1u, m_settings.count("schemes"));
        ASSERT_EQ(1u, m_settings.count("themes"));
    }

    IniSections m_settings;
};

TEST_F(ShippedConfiguration, ListsExistingThemeAndSchemeFiles)
{
    EXPECT_EQ(1u, m_settings["themes"].count("Default"));  // the theme the registry applies first
    EXPECT_EQ(1u, m_settings["schemes"].count("C"));
    for (const char* section : {"themes", "schemes"})
    {
        for (const auto& [name, value] : m_settings[section])
            EXPECT_TRUE(std::filesystem::is_regular_file(ConfigPath(value))) << section << " " << name;
    }
}

TEST_F(ShippedConfiguration, CSchemeLoadsAndBuildsItsClassTree)
{
    CXTPSyntaxEditSchemeFileStore store;
    CXTPSyntaxEditSchemeClassList blocks;
    // The shipped file holds nine class blocks, one for each rule added to the tree below.
    ASSERT_TRUE(store.LoadFile(ConfigPath(m_settings["schemes"]["C"]).c_str(), TRUE, &blocks));
    ASSERT_EQ(9, blocks.GetSize());

    // Every property is taken by its class.
    CLexClassTreeRef tree;
    tree.Attach(new CXTPSyntaxEditLexClassTree);
    for (INT_PTR b = 0; b < blocks.GetSize(); ++b)
    {
        CXTPSyntaxEditRuleRef rule;
        // Each block becomes a template rule, and every one of its properties must be accepted by
        // SetProperty.
        rule.Attach(tree->CreateRule(FALSE));
        rule->SetName(blocks.GetAt(b).m_strClassName);
        for (INT_PTR p = 0; p < blocks.GetAt(b).m_arProperties.GetSize(); ++p)
            EXPECT_TRUE(rule->SetProperty(blocks.GetAt(b).m_arProperties[p]))
                << blocks.GetAt(b).m_strClassName.GetString() << " "
                << blocks.GetAt(b).m_arProperties[p].GetKey().GetString();
        tree->AddTemplate(rule);
    }
    ASSERT_TRUE(tree->Build());

    CXTPSyntaxEditRuleRefArray* roots = tree->GetClassList(TRUE);
    // Only one class is a root after Build; the extension and case checks are made on it.
    ASSERT_EQ(1, roots->GetSize());
    CXTPSyntaxEditLexRule* c = roots->GetAt(0);
    for (const char* extension : {".c", ".h", ".C"})
        EXPECT_EQ(1, c->GetProperty((std::string("IsExt=") + extension).c_str())->GetInt()) << extension;
    EXPECT_EQ(0, c->GetProperty("IsExt=.txt")->GetInt());
    EXPECT_TRUE(c->IsCaseSensitive());

    // Class ids are unique and run from 1.
    std::set<int> ids;
    // Walks both the static and the dynamic children; insert().second is false on a repeated
    // ClassID.
    std::function<void(CXTPSyntaxEditRuleRefArray*)> collect = [&](CXTPSyntaxEditRuleRefArray* list) {
        for (INT_PTR i = 0; i < list->GetSize(); ++i)
        {
            CXTPSyntaxEditLexRule* rule = list->GetAt(i);
            EXPECT_TRUE(ids.insert(rule->GetAttributeInt("ClassID", FALSE, 0)).second);
            EXPECT_TRUE(rule->IsCaseSensitive()) << rule->GetName().GetString();
            collect(rule->GetChildList());
            collect(rule->GetDynChildList());
        }
    };
    collect(tree->GetClassList(FALSE));
    // With the uniqueness above, a lowest id of 1 and a highest id equal to the count mean the ids
    // are exactly 1..n.
    EXPECT_EQ(1, *ids.begin());
    EXPECT_EQ(static_cast<int>(ids.size()), *ids.rbegin());

    // Keywords are found by the token trees, whole words only in the longest match.
    CXTPSyntaxEditRuleRef keywords;
    for (INT_PTR i = 0; i < c->GetChildList()->GetSize(); ++i)
    {
        if (c->GetChildList()->GetAt(i)->GetName() == "Keywords")
            keywords = CXTPSyntaxEditRuleRef(c->GetChildList()->GetAt(i));
    }
    ASSERT_TRUE(keywords);
    CString token;
    // The longest match over "unsigned int" (12 characters) stops at the word "unsigned";
    // "Typedef" fails because the tree is case-sensitive.
    EXPECT_TRUE(keywords->GetTagList("token:tag")->GetTagTrees().FindTag(FALSE, "unsigned int", token, 12, FALSE, FALSE));
    EXPECT_STREQ("unsigned", token);
    EXPECT_FALSE(keywords->GetTagList("token:tag")->GetTagTrees().FindTag(FALSE, "Typedef", token, 7, FALSE, FALSE));

    // Comments, strings and preprocessor lines open where the text says so.
    CString active;
    for (const char* opening : {"/*", "//", "\"", "'", "#", "{", "7", "struct"})
    {
        EXPECT_TRUE(c->GetActiveTags()->GetTagTrees().FindTag(FALSE, opening, active, 16, TRUE, FALSE)) << opening;
    }

    // Colours and parse options.
    CXTPSyntaxEditLexTextStyle style;
    keywords->GetTextStyle(style);
    EXPECT_EQ(0x00FF0000u, style.clrText);
    EXPECT_EQ(0x00FFFFFFu, style.clrBack);  // the root's background
    EXPECT_EQ(700, style.lfWeight);
    CXTPSyntaxEditParseOptions options;
    options.ReadFromRule(c, CXTPSyntaxEditParseOptions());
    EXPECT_EQ(60000, options.m_nParserThreadIdleLifeTime_ms);
    EXPECT_EQ(500, options.m_nEditReparceTimeout_ms);

    CXTPSyntaxEditTokenDefinitionArray definitions;
    GetTokenDefinitions(tree, definitions, FALSE);
    ASSERT_EQ(1, definitions.GetSize());
    // The whole tree yields one token definition with 34 tags.
    EXPECT_EQ(34, definitions[0].m_arTags.GetSize());
}

TEST_F(ShippedConfiguration, ThemeSectionsNameSchemeClassesWithHexColours)
{
    CXTPSyntaxEditSchemeClassList blocks = ParseScheme(ReadBytes(ConfigPath(m_settings["schemes"]["C"])));
    IniSections theme = ReadIni(ConfigPath(m_settings["themes"]["Default"]));
    ASSERT_EQ(1u, theme.count("main"));
    for (const auto& [section, keys] : theme)
    {
        if (section == "main")
            continue;
        EXPECT_NE(nullptr, blocks.FindBlock(section.c_str())) << section;
        for (const auto& [key, value] : keys)
        {
            // Only hex digits are allowed, with no "0x"; an empty value also passes because
            // find_first_not_of gives npos.
            EXPECT_EQ(std::string::npos, value.find_first_not_of("0123456789abcdefABCDEF")) << section << " " << key;
            // The theme agrees with the scheme's own colours.
            CXTPSyntaxEditSchemeClassBlock* block = blocks.FindBlock(section.c_str());
            for (INT_PTR p = 0; block && p < block->m_arProperties.GetSize(); ++p)
            {
                // Theme key "x" matches the scheme property "txt:x" without regard to case.
                if (block->m_arProperties[p].GetKey().CompareNoCase(("txt:" + key).c_str()) != 0)
                    continue;
                // Both sides are read with stoul in base 16, which also takes a "0x" prefix, so
                // "FF0000" equals "0x00FF0000".
                EXPECT_EQ(std::stoul(value, nullptr, 16), std::stoul(block->m_arProperties[p].m_arValues[0].GetString(), nullptr, 16))
                        << section << " " << key;
            }
        }
    }
}

TEST_F(ShippedConfiguration, CSchemeSavesBackUnchanged)
{
    CLexerTempFolder folder;
    // Works on a copy in a temporary folder, so the save never writes over the shipped file.
    std::string copy = folder.PathOf("C.schclass");
    std::string original = ReadBytes(ConfigPath(m_settings["schemes"]["C"]));
    WriteBytes(copy, original);
    CXTPSyntaxEditSchemeFileStore store;
    CXTPSyntaxEditSchemeClassList blocks;
    ASSERT_TRUE(store.LoadFile(copy.c_str(), FALSE, &blocks));
    blocks.m_nModified = 1;
    ASSERT_TRUE(store.SaveFile(copy.c_str(), blocks));
    // Comments, spacing and order must come back unchanged, not just the same classes.
    EXPECT_EQ(original, ReadBytes(copy));
}

} // namespace
