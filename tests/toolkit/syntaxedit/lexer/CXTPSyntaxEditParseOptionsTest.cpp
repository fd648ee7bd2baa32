/*
 * Tests how parse options are read from the "global:" properties of a file-level rule, and how
 * token definitions are gathered from a built class tree. Absent keys fall back to defaults and
 * odd values are clamped. Each option case sets at most one property on a fresh
 * CXTPSyntaxEditLexFileRule. It then reads options against default-constructed ones and compares
 * the single field that a member pointer selects.
 */
#include "CXTPSyntaxEditParseOptions.h"

#include "CXTPSyntaxEditLexRule.h"
#include "LexerTestHelpers.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct OptionCase
{
    const char* key;
    const char* value;  // null: the key is absent
    // Pointer to the int member the case checks, read back as options.*field.
    int CXTPSyntaxEditParseOptions::*field;
    int expected;
};

typedef int CXTPSyntaxEditParseOptions::*OptionField;
const OptionField kFirstParse = &CXTPSyntaxEditParseOptions::m_bFirstParseInSeparateThread;
const OptionField kIdle = &CXTPSyntaxEditParseOptions::m_nParserThreadIdleLifeTime_ms;

// The idle lifetime is given in seconds and stored in milliseconds, so "5" gives 5000. Both zero
// and -1 give -1, and an absent key gives 60000. 9999999 seconds is 9999999000 ms, which exceeds
// int, so it is clamped to 2147483647. FirstParseInSeparateThread is 0 only for "0"; any other
// number or a quoted word gives 1. "0x10" is read as hexadecimal 16.
const OptionCase kOptions[] = {
    {"global:ParserThreadIdleLifeTime_sec", "0", kIdle, -1},
    {"global:ParserThreadIdleLifeTime_sec", "5", kIdle, 5000},
    {"global:ParserThreadIdleLifeTime_sec", "-1", kIdle, -1},
    {"global:ParserThreadIdleLifeTime_sec", nullptr, kIdle, 60000},
    {"global:ParserThreadIdleLifeTime_sec", "9999999", kIdle, 2147483647},
    {"global:FirstParseInSeparateThread", "7", kFirstParse, 1},
    {"global:FirstParseInSeparateThread", "0", kFirstParse, 0},
    {"global:FirstParseInSeparateThread", "-1", kFirstParse, 1},
    {"global:FirstParseInSeparateThread", "'no'", kFirstParse, 1},
    {"global:EditReparceInSeparateThread", "0", &CXTPSyntaxEditParseOptions::m_bEditReparceInSeparateThread, 0},
    {"global:ConfigChangedReparceInSeparateThread", "0",
     &CXTPSyntaxEditParseOptions::m_bConfigChangedReparceInSeparateThread, 0},
    {"global:MaxBackParseOffset", "250", &CXTPSyntaxEditParseOptions::m_nMaxBackParseOffset, 250},
    {"global:MaxBackParseOffset", nullptr, &CXTPSyntaxEditParseOptions::m_nMaxBackParseOffset, 100},
    {"global:EditReparceTimeout_ms", "0x10", &CXTPSyntaxEditParseOptions::m_nEditReparceTimeout_ms, 16},
    {"global:OnScreenSchCacheLifeTime_sec", "30", &CXTPSyntaxEditParseOptions::m_nOnScreenSchCacheLifeTime_sec, 30},
};

TEST(ParseOptions, ReadFromTheTopLevelClassWithDefaults)
{
    const CXTPSyntaxEditParseOptions defaults;
    for (const OptionCase& test : kOptions)
    {
        SCOPED_TRACE(std::string(test.key) + " = " + (test.value ? test.value : "<absent>"));
        CXTPSyntaxEditRuleRef rule;
        rule.Attach(new CXTPSyntaxEditLexFileRule);
        if (test.value)
            rule->SetProperty(MakeProperty(test.key, {test.value}));
        CXTPSyntaxEditParseOptions options;
        options.ReadFromRule(rule, defaults);
        EXPECT_EQ(test.expected, options.*test.field);
    }
}

// A child rule does not see its parent's 300; it reads the default 100 instead.
TEST(ParseOptions, OptionsAreNotInherited)
{
    CXTPSyntaxEditRuleRef parent;
    parent.Attach(new CXTPSyntaxEditLexFileRule);
    CXTPSyntaxEditRuleRef child;
    child.Attach(new CXTPSyntaxEditLexRule);
    parent->SetProperty(MakeProperty("global:MaxBackParseOffset", {"300"}));
    parent->AddChild(child, FALSE);
    CXTPSyntaxEditParseOptions options;
    options.ReadFromRule(child, CXTPSyntaxEditParseOptions());
    EXPECT_EQ(100, options.m_nMaxBackParseOffset);
    parent->Close();
}

// Joins strings with '|' so that an array compares as one string, e.g. {"if", "else"} gives
// "if|else".
std::string Joined(const CArray<CString>& strings)
{
    std::string out;
    for (INT_PTR i = 0; i < strings.GetSize(); ++i)
        out += (i ? "|" : "") + std::string(strings[i]);
    return out;
}

// Only kw and op declare token:tag, so with TRUE two definitions follow the pre-seeded one (3 in
// all), while FALSE starts from empty (2). Quotes are stripped. The class @digit, the empty '' and
// @eol are left out, while the duplicate '(' is kept. A tree without token properties gives no
// definitions.
TEST(TokenDefinitions, OnePerTemplateWithTokens)
{
    CLexClassTreeRef tree = BuildClassTree("lexClass:\n name = c\n parent:file = <*.c>\n"
                                           "lexClass:\n name = kw\n parent = c\n token:tag = 'if', 'else', @digit, ''\n"
                                           " token:start:separators = ' ', @eol\n token:end:separators = '(', '('\n"
                                           "lexClass:\n name = str\n parent = c\n start:tag = '\"'\n"
                                           "lexClass:\n name = op\n parent = c\n token:tag = '+'\n");
    CXTPSyntaxEditTokenDefinitionArray definitions;
    definitions.Add(CXTPSyntaxEditTokenDefinition());
    GetTokenDefinitions(tree, definitions, TRUE);
    ASSERT_EQ(3, definitions.GetSize());
    EXPECT_EQ("if|else", Joined(definitions[1].m_arTags));
    EXPECT_EQ(" ", Joined(definitions[1].m_arStartSeparators));
    EXPECT_EQ("(|(", Joined(definitions[1].m_arEndSeparators));
    EXPECT_EQ("+", Joined(definitions[2].m_arTags));

    GetTokenDefinitions(tree, definitions, FALSE);
    EXPECT_EQ(2, definitions.GetSize());

    CLexClassTreeRef noTokens = BuildClassTree("lexClass:\n name = c\n parent:file = <*.c>\n");
    GetTokenDefinitions(noTokens, definitions, FALSE);
    EXPECT_EQ(0, definitions.GetSize());
}

} // namespace
