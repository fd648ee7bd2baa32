/*
 * Checks how lexer rules store and answer their settings: attributes with case-blind keys and
 * typed values, inheritance through parents, cached flags, text styles, parent and children
 * relations, the file rule's extension question, tag lists and their sorting, the active tags
 * gathered from children, the per-byte table of classes that may open, self children and cloning.
 * Each test builds rules through NewRule and SetProperty, then compares a string made by the
 * Describe helpers with the expected text. Rules joined by AddChild are closed at the end to break
 * their links.
 */
#include "CXTPSyntaxEditLexRule.h"

#include "CXTPSyntaxEditSchemeFileStore.h"
#include "LexerTestHelpers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace {

// Makes a named rule; passing TRUE makes a file rule, the only kind the extension tests expect to
// answer IsExt queries.
CXTPSyntaxEditRuleRef NewRule(const char* name, BOOL file = FALSE)
{
    CXTPSyntaxEditRuleRef rule;
    rule.Attach(file ? new CXTPSyntaxEditLexFileRule : new CXTPSyntaxEditLexRule);
    rule->SetName(name);
    return rule;
}

// Strings and class names as "a|b", integers as decimal, class as "@n" or "@n!".
std::string Describe(const CXTPSyntaxEditLexValue* value)
{
    if (!value)
        return "<none>";
    switch (value->GetType())
    {
    case xtpLexValueInteger:
        return std::to_string(value->GetInt());
    case xtpLexValueStrings:
    case xtpLexValueClassNames:
    {
        // The prefix keeps string lists and class-name lists apart when their text is the same, as
        // in "C:a|'b'" against "S:x".
        std::string out = value->GetType() == xtpLexValueStrings ? "S:" : "C:";
        for (INT_PTR i = 0; i < value->GetStrings().GetSize(); ++i)
            out += (i ? "|" : "") + std::string(value->GetStrings()[i]);
        return out;
    }
    case xtpLexValueCharClass:
        // Only the class number and the negation mark are shown; a negated class such as
        // "@alpha:not" prints with a trailing "!".
        return "@" + std::to_string(value->GetCharClass().m_nClass) + (value->GetCharClass().IsNegated() ? "!" : "");
    default:
        // Any other type prints its number, so an unexpected type still shows up in the failure
        // text.
        return "type " + std::to_string(value->GetType());
    }
}

std::string Describe(const CXTPSyntaxEditLexValueList* list)
{
    if (!list)
        return "<none>";
    std::string out;
    for (INT_PTR i = 0; i < list->GetSize(); ++i)
        out += (i ? " " : "") + Describe(list->GetAt(i));
    return out;
}

// One attribute set under one spelling of the key and read back under another.
struct AttributeCase
{
    const char* key;
    std::initializer_list<const char*> values;
    const char* lookup;
    const char* stored;  // Describe of the attribute, "<none>" when absent
};

// These cases expect hex and decimal colours to come back with red and blue swapped (0xFF0000 and
// 16711680 both give 255), "010" to be read as octal 8, "12abc" to keep its leading 12, "abc" to
// give 0, quoted or non-numeric text to stay a string, two values to make a string list, and no
// values to store nothing.
const AttributeCase kAttributes[] = {
    {"CaseSensitive", {"1"}, "casesensitive", "1"},
    {"CaseSensitive", {"1"}, "CASESENSITIVE", "1"},
    {"txt:colorFG", {"0xFF0000"}, "txt:colorfg", "255"},
    {"txt:colorFG", {"16711680"}, "TXT:COLORFG", "255"},
    {"txt:colorBK", {"0x00FF00"}, "txt:colorBK", "65280"},
    {"TXT:ColorSelBK", {"0x0000FF"}, "txt:colorSelBK", "16711680"},
    {"txt:colorFG", {"'red'"}, "txt:colorFG", "S:red"},
    {"RecurrenceDepth", {"010"}, "RecurrenceDepth", "8"},
    {"RecurrenceDepth", {"12abc"}, "RecurrenceDepth", "12"},
    {"Collapsable", {"abc"}, "Collapsable", "0"},
    {"global:MaxBackParseOffset", {"-1"}, "global:maxbackparseoffset", "-1"},
    {"txt:Bold", {"0"}, "txt:bold", "0"},
    {"End:Class:Parent", {"this"}, "end:class:parent", "S:this"},
    {"CollapsedText", {"'{...}'"}, "collapsedtext", "S:{...}"},
    {"DisplayName", {"Plain", "Text"}, "displayname", "S:Plain|Text"},
    {"Key", {}, "key", "<none>"},
};

// Each case uses a fresh rule, and the lookup passes FALSE, so nothing could come from a parent.
TEST(LexRuleAttributes, KeysAreLowerCasedAndValuesTyped)
{
    for (const AttributeCase& test : kAttributes)
    {
        SCOPED_TRACE(std::string(test.key) + " -> " + test.lookup);
        CXTPSyntaxEditRuleRef rule = NewRule("r");
        EXPECT_TRUE(rule->SetProperty(MakeProperty(test.key, test.values)));
        EXPECT_EQ(test.stored, Describe(rule->GetAttribute(test.lookup, FALSE)));
    }
}

// The child inherits the parent's case sensitivity but not Collapsable, and RestartRunLoop stays
// at its default of true on the child despite the parent's 0.
TEST(LexRuleAttributes, InheritedThroughTheParentOrNot)
{
    CXTPSyntaxEditRuleRef parent = NewRule("p");
    CXTPSyntaxEditRuleRef child = NewRule("c");
    parent->AddChild(child, FALSE);
    EXPECT_FALSE(child->IsCaseSensitive());
    EXPECT_EQ(1, child->GetAttributeInt("RecurrenceDepth", TRUE, 1));

    parent->SetProperty(MakeProperty("CaseSensitive", {"1"}));
    parent->SetProperty(MakeProperty("Collapsable", {"1"}));
    parent->SetProperty(MakeProperty("RestartRunLoop", {"0"}));
    // The child's flags were cached by the reads above, before the parent had any; without the
    // reset the child would still answer from the old cache.
    child->ResetCachedFlags();
    EXPECT_TRUE(child->IsCaseSensitive());
    EXPECT_FALSE(child->IsCollapsable());
    EXPECT_TRUE(child->IsRestartRunLoop());
    EXPECT_TRUE(parent->IsCollapsable());
    EXPECT_FALSE(parent->IsRestartRunLoop());
    EXPECT_EQ(child->GetParent(), parent);
    // The ancestor search compares names case-insensitively and begins above the rule, so "P"
    // finds the parent while "c" finds nothing.
    EXPECT_EQ(parent, child->FindAncestor("P"));
    EXPECT_EQ(nullptr, child->FindAncestor("c"));
    parent->Close();  // breaks the parent-child references
}

TEST(LexRuleAttributes, CachedFlagsFollowSetAttribute)
{
    CXTPSyntaxEditRuleRef rule = NewRule("r");
    EXPECT_FALSE(rule->IsEndClassParent());
    rule->SetProperty(MakeProperty("End:Class:Parent", {"This"}));
    EXPECT_TRUE(rule->IsEndClassParent());
    CXTPSyntaxEditLexValue value;
    value.SetInteger(1);
    EXPECT_FALSE(rule->IsCaseSensitive());
    rule->SetAttribute("casesensitive", &value);
    EXPECT_TRUE(rule->IsCaseSensitive());
    // Removing by "CASE" clears the case flag, while the end-class flag set under another key
    // stays.
    rule->RemoveAttributes("CASE");
    EXPECT_FALSE(rule->IsCaseSensitive());
    EXPECT_TRUE(rule->IsEndClassParent());
}

TEST(LexRuleTextStyle, ColoursAndFontFallBackThroughParents)
{
    CXTPSyntaxEditRuleRef parent = NewRule("p");
    CXTPSyntaxEditRuleRef child = NewRule("c");
    parent->SetProperty(MakeProperty("txt:colorBK", {"0x102030"}));
    parent->SetProperty(MakeProperty("txt:Italic", {"1"}));
    child->SetProperty(MakeProperty("txt:colorFG", {"0xFF0000"}));
    child->SetProperty(MakeProperty("txt:Bold", {"0"}));
    child->SetProperty(MakeProperty("txt:colorSelFG", {"'red'"}));
    parent->AddChild(child, FALSE);

    // The style is pre-filled so the test can see which fields GetTextStyle overwrites and which
    // it keeps.
    CXTPSyntaxEditLexTextStyle style;
    style.clrSelText = 0x00ABCDEF;
    style.lfWeight = 400;
    child->GetTextStyle(style);
    // The child's own foreground 0xFF0000 comes back swapped as 0x0000FF; the background 0x102030
    // and the italic flag come from the parent.
    EXPECT_EQ(0x000000FFu, style.clrText);
    EXPECT_EQ(0x00302010u, style.clrBack);
    EXPECT_EQ(0x00ABCDEFu, style.clrSelText);  // a string is no colour: the given one stays
    EXPECT_EQ(XTP_LEX_COLOR_UNSET, style.clrSelBack);
    EXPECT_EQ(XTP_LEX_FONT_UNSET, style.lfWeight);  // bold 0 leaves the weight unset
    EXPECT_EQ(1, style.lfItalic);
    EXPECT_EQ(XTP_LEX_FONT_UNSET, style.lfUnderline);

    child->SetProperty(MakeProperty("txt:Bold", {"1"}));
    child->GetTextStyle(style);
    // Once bold is 1, the weight becomes 700.
    EXPECT_EQ(700, style.lfWeight);
    parent->Close();
}

// A rule that counts how often its style is worked out (each time reads
// its text colour once).
class CStyleCountingRule : public CXTPSyntaxEditLexRule
{
public:
    // Counts only reads of the text colour, which each style computation makes exactly once.
    CXTPSyntaxEditValueRef GetAttribute(LPCTSTR lpszKey, BOOL bInherit) const override
    {
        if (CString(lpszKey).CompareNoCase("txt:colorFG") == 0)
            ++m_nStyleReads;
        return CXTPSyntaxEditLexRule::GetAttribute(lpszKey, bInherit);
    }
    mutable std::atomic<int> m_nStyleReads{0};
};

// Four threads ask for the same style at once, twenty times over, so that overlapping requests
// occur; a count of 1 means later askers waited for and reused the first result.
TEST(LexRuleTextStyle, ComputedOnceWhenManyThreadsAskAtOnce)
{
    for (int round = 0; round < 20; ++round)
    {
        CXTPSyntaxEditRefT<CStyleCountingRule> counting;
        counting.Attach(new CStyleCountingRule);
        // The test works through a base-class reference while the counting reference keeps access
        // to the counter.
        CXTPSyntaxEditRuleRef rule(counting.GetInterface());
        rule->SetName("r");
        rule->SetProperty(MakeProperty("txt:colorFG", {"0x0000FF"}));
        rule->SetProperty(MakeProperty("txt:Underline", {"1"}));
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t)
        {
            threads.emplace_back([&rule] {
                CXTPSyntaxEditLexTextStyle style;
                rule->GetTextStyle(style);
                EXPECT_EQ(0x00FF0000u, style.clrText);
                EXPECT_EQ(1, style.lfUnderline);
                EXPECT_TRUE(rule->IsRestartRunLoop());
            });
        }
        for (std::thread& thread : threads)
            thread.join();
        EXPECT_EQ(counting->m_nStyleReads.load(), 1) << "round " << round;
    }
}

struct RelationCase
{
    const char* key;
    std::initializer_list<const char*> values;
    BOOL accepted;
    int parentKind;
    int childrenKind;
};

// The suffix after "parent" picks the parent kind and an unknown suffix is refused; "children"
// with "0" or with no value means no children, while names make a listed relation.
const RelationCase kRelations[] = {
    {"parent", {"a", "b"}, TRUE, xtpLexParentClass, xtpLexChildrenDefault},
    {"Parent:File", {"<*.c>"}, TRUE, xtpLexParentFile, xtpLexChildrenDefault},
    {"parent:DYN", {"a"}, TRUE, xtpLexParentDynamic, xtpLexChildrenDefault},
    {"parent:other", {"a"}, FALSE, xtpLexParentNone, xtpLexChildrenDefault},
    {"children", {"0"}, TRUE, xtpLexParentNone, xtpLexChildrenNone},
    {"children", {}, TRUE, xtpLexParentNone, xtpLexChildrenNone},
    {"children", {"a", "b"}, TRUE, xtpLexParentNone, xtpLexChildrenListed},
};

TEST(LexRuleRelations, ParentAndChildrenKinds)
{
    for (const RelationCase& test : kRelations)
    {
        SCOPED_TRACE(test.key);
        CXTPSyntaxEditRuleRef rule = NewRule("r");
        EXPECT_EQ(test.accepted, rule->SetProperty(MakeProperty(test.key, test.values)));
        // The kind starts at -1 so the test can tell that the call writes it.
        int kind = -1;
        CArray<CString> names;
        rule->GetParentRelation(kind, names);
        EXPECT_EQ(test.parentKind, kind);
        rule->GetChildrenRelation(kind, names);
        EXPECT_EQ(test.childrenKind, kind);
    }
    CXTPSyntaxEditLexRule rule;
    // A property with no name parts is refused.
    EXPECT_FALSE(rule.SetProperty(CXTPSyntaxEditSchemeProperty()));  // no name parts
}

struct ExtensionCase
{
    const char* patterns;
    const char* key;
    int answer;
};

// These cases expect patterns to match only inside angle brackets ("*.c" alone answers 0), outer
// spaces and empty entries to be ignored, the extension to match in either case, and the asked
// extension to need its leading dot.
const ExtensionCase kExtensions[] = {
    {"<*.c|*.h>", "IsExt=.h", 1},     {"<*.c|*.h>", "isext=.C", 1}, {"<*.c|*.h>", "IsExt=.hpp", 0},
    {"<*.c|*.h>", "IsExt=h", 0},      {"*.c", "IsExt=.c", 0},       {" <*.c|*.cpp|*.h> ", "IsExt=.CPP", 1},
    {"<||*.txt|>", "IsExt=.txt", 1},  {"<>", "IsExt=", 0},
};

TEST(LexFileRule, AnswersWhetherAnExtensionIsItsOwn)
{
    for (const ExtensionCase& test : kExtensions)
    {
        SCOPED_TRACE(std::string(test.patterns) + " " + test.key);
        CXTPSyntaxEditRuleRef rule = NewRule("f", TRUE);
        rule->SetProperty(MakeProperty("parent:file", {test.patterns}));
        // The extension question is asked as a property key "IsExt=<ext>", and the answer comes
        // back as the integer 1 or 0.
        EXPECT_EQ(std::to_string(test.answer), Describe(rule->GetProperty(test.key)));
    }
    CXTPSyntaxEditRuleRef plain = NewRule("p");
    plain->SetProperty(MakeProperty("parent:file", {"<*.c>"}));
    EXPECT_EQ("<none>", Describe(plain->GetProperty("IsExt=.c")));
}

TEST(LexRuleTags, ParseValuesGroupsStringsAndKeepsClassesApart)
{
    CXTPSyntaxEditRuleRef rule = NewRule("r");
    // Strings in a row join into one string value, while each character class stays a value of its
    // own between them.
    EXPECT_TRUE(rule->SetProperty(MakeProperty("start:tag", {"'/*'", "'//'", "@digit", "'#'"})));
    EXPECT_TRUE(rule->SetProperty(MakeProperty("end:separators", {"@alpha:not", "plain", "' '"})));
    EXPECT_TRUE(rule->SetProperty(MakeProperty("Previous:Class", {" a ", "'b'"})));
    EXPECT_TRUE(rule->SetProperty(MakeProperty("token:tag", {"@nothing"})));
    EXPECT_TRUE(rule->SetProperty(MakeProperty("token:tag", {"'x'"})));  // a key given twice appends

    EXPECT_EQ("S:/*|// @2 S:#", Describe(rule->GetTagList("START:TAG")));
    EXPECT_EQ("@1! S: ", Describe(rule->GetTagList("end:separators")));
    // Class names lose their surrounding spaces but keep their quotes.
    EXPECT_EQ("C:a|'b'", Describe(rule->GetTagList("previous:class")));
    EXPECT_EQ("@0 S:x", Describe(rule->GetTagList("token:tag")));
    EXPECT_FALSE(rule->GetTagSet().m_grpStart.IsEmpty());
    EXPECT_TRUE(rule->GetTagSet().m_grpSkip.IsEmpty());

    CXTPSyntaxEditValueRef property = rule->GetProperty("start:tag");
    ASSERT_TRUE(property);
    // Asking for a tag key as a property gives a reference to the very list that GetTagList
    // returns, not a copy.
    EXPECT_EQ(xtpLexValueListRef, property->GetType());
    EXPECT_EQ(rule->GetTagList("start:tag"), property->GetValueList());
    EXPECT_EQ("<none>", Describe(rule->GetProperty("skip:tag")));
    // Asking for NAME gives the rule's name as a class name.
    EXPECT_EQ("C:r", Describe(rule->GetProperty("NAME")));
}

TEST(LexRuleTags, SortTagsPutsLongerTagsFirst)
{
    CXTPSyntaxEditRuleRef rule = NewRule("r");
    rule->SetProperty(MakeProperty("start:tag", {"'<'", "'<!--'", "@digit", "'<?'"}));
    rule->SetProperty(MakeProperty("end:tag", {"'End'", "'e'", "'END'"}));
    rule->SetProperty(MakeProperty("start:class", {"b", "a"}));
    int own = 0;
    // The active tags are built before sorting, so they keep their build order while the rule's
    // own lists are reordered.
    rule->BuildActiveTags(own);
    rule->SortTags();
    EXPECT_EQ("S:<?|<!--|< @2", Describe(rule->GetTagList("start:tag")));
    // Sorting puts longer tags first, compares case-insensitively and keeps tags of equal length
    // in their given order; class-name lists are left in place.
    EXPECT_EQ("S:End|END|e", Describe(rule->GetTagList("end:tag")));  // case-insensitive, stable
    EXPECT_EQ("C:b|a", Describe(rule->GetTagList("start:class")));
    EXPECT_EQ("S:<|<!--|<?|e|End|END @2", Describe(rule->GetActiveTags()));
    EXPECT_EQ(3, own);
    // The compiled trees survive the re-ordering.
    CString out;
    // A lookup of "end" in the compiled tag trees still succeeds after the reordering.
    EXPECT_TRUE(rule->GetActiveTags()->GetTagTrees().FindTag(TRUE, "end", out, 3, TRUE, FALSE));
}

TEST(LexRuleTags, ActiveTagsGatherOpeningTagsOfChildren)
{
    CXTPSyntaxEditRuleRef root = NewRule("root");
    CXTPSyntaxEditRuleRef withStart = NewRule("withStart");
    CXTPSyntaxEditRuleRef withoutStart = NewRule("withoutStart");
    withStart->SetProperty(MakeProperty("previous:tag", {"'='"}));
    withStart->SetProperty(MakeProperty("start:tag", {"'\"'"}));
    withStart->SetProperty(MakeProperty("end:tag", {"'\"'", "'!'"}));
    withoutStart->SetProperty(MakeProperty("previous:tag", {"'='"}));
    withoutStart->SetProperty(MakeProperty("token:tag", {"'if'"}));
    withoutStart->SetProperty(MakeProperty("skip:tag", {"'\\\\'"}));
    root->SetProperty(MakeProperty("end:tag", {"'$'"}));
    root->AddChild(withStart, FALSE);
    root->AddChild(withoutStart, TRUE);

    // Starts at -1 so that the call must set it; the count covers the opening values, which come
    // before the end and skip tags.
    int own = -1;
    EXPECT_EQ("S:\" S:\"|!", Describe(withStart->BuildActiveTags(own)));
    EXPECT_EQ(1, own);
    EXPECT_EQ("S:= S:if S:\\\\", Describe(withoutStart->BuildActiveTags(own)));
    EXPECT_EQ(2, own);
    // Children's own tags only; the root's end tag after its own count.
    EXPECT_EQ("S:\" S:= S:if S:$", Describe(root->BuildActiveTags(own)));
    EXPECT_EQ(3, own);
    root->Close();
    // Closing the root empties its child list and clears each child's parent.
    EXPECT_TRUE(root->GetChildList()->IsEmpty());
    EXPECT_EQ(nullptr, withStart->GetParent());
}

// The names of the classes of the list that the open table offers text
// beginning with the byte, from the index on.
std::string Openers(const CXTPSyntaxEditRuleRefArray& list, int nByte, INT_PTR nFirst = 0)
{
    const CXTPSyntaxEditClassOpenTable* table = list.GetOpenTable();
    if (!table)
        return "<no table>";
    std::string out;
    std::uint64_t mask = table->CandidatesFrom(nByte, nFirst);
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
    {
        if (mask & (std::uint64_t(1) << i))
            out += (out.empty() ? "" : " ") + std::string(list.GetAt(i)->GetName());
    }
    return out;
}

TEST(LexRuleOpenTable, OffersEachCharacterToTheClassesThatMayOpenThereAndFollowsChanges)
{
    CXTPSyntaxEditRuleRef start = NewRule("start");
    start->SetProperty(MakeProperty("start:tag", {"'a'", "'/*'"}));
    CXTPSyntaxEditRuleRef token = NewRule("token");
    token->SetProperty(MakeProperty("token:tag", {"'if'"}));
    CXTPSyntaxEditRuleRef startClass = NewRule("startClass");
    startClass->SetProperty(MakeProperty("start:class", {"x"}));
    CXTPSyntaxEditRuleRef plain = NewRule("plain");
    CXTPSyntaxEditRuleRef file = NewRule("file", TRUE);
    CXTPSyntaxEditRuleRef owner = NewRule("owner");
    for (CXTPSyntaxEditLexRule* child : {start.GetInterface(), token.GetInterface(), startClass.GetInterface(),
                                         plain.GetInterface(), file.GetInterface()})
        owner->AddChild(child, FALSE);
    int own = 0;
    owner->BuildActiveTags(own);
    for (CXTPSyntaxEditLexRule* rule : {owner.GetInterface(), start.GetInterface(), token.GetInterface()})
        rule->SortTags();
    const CXTPSyntaxEditRuleRefArray& list = *owner->GetChildList();

    const int kEnd = CXTPSyntaxEditClassOpenTable::kAtEnd;
    struct Case
    {
        int nByte;
        INT_PTR nFirst;
        const char* openers;
    } const cases[] = {
        {'a', 0, "start startClass plain file"},
        {'A', 0, "start startClass plain file"},  // tags compare in either case
        {'/', 0, "start startClass plain file"},
        {'i', 0, "token startClass plain file"},
        {'z', 0, "startClass plain file"},
        {0xE9, 0, "startClass plain file"},
        {kEnd, 0, "startClass plain file"},  // nothing to begin a tag
        {'a', 1, "startClass plain file"},
        {'i', 4, "file"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.openers, Openers(list, c.nByte, c.nFirst)) << "byte " << c.nByte << " from " << c.nFirst;

    // A class's tags change: the table follows.
    start->SetProperty(MakeProperty("start:tag", {"'z'"}));
    start->SortTags();
    // The new tag 'z' now offers start; after Close, start has no tags and is offered every byte,
    // like plain.
    EXPECT_EQ("start startClass plain file", Openers(list, 'z'));
    start->Close();
    EXPECT_EQ("start token startClass plain file", Openers(list, 'i'));

    // The list changes: the table follows.
    CXTPSyntaxEditRuleRefArray& changed = *owner->GetChildList();
    // Emptying and refilling the list rebuilds the table, so only the classes now in the list show
    // up.
    changed.RemoveAll();
    changed.Add(token);
    EXPECT_EQ("token", Openers(changed, 'i'));
    EXPECT_EQ("", Openers(changed, 'z'));
    changed.Add(plain);
    EXPECT_EQ("plain", Openers(changed, 'z'));

    // A list longer than a table holds has none: every class is asked.
    CXTPSyntaxEditRuleRefArray many;
    // One entry more than kMaxClasses leaves the list with no table, so the caller must try every
    // class.
    for (INT_PTR i = 0; i <= CXTPSyntaxEditClassOpenTable::kMaxClasses; ++i)
        many.Add(plain);
    EXPECT_EQ(nullptr, many.GetOpenTable());
    owner->Close();
}

TEST(LexRuleChildren, OwnChildIsAddedOnce)
{
    CXTPSyntaxEditRuleRef rule = NewRule("r");
    // A rule added as its own child goes to the self-child list; a second add is refused even with
    // the other flag, and the ordinary and dynamic child lists stay empty.
    EXPECT_TRUE(rule->AddChild(rule, FALSE));
    EXPECT_FALSE(rule->AddChild(rule, TRUE));
    EXPECT_EQ(1, rule->GetSelfChildList()->GetSize());
    EXPECT_TRUE(rule->GetChildList()->IsEmpty());
    EXPECT_TRUE(rule->GetDynChildList()->IsEmpty());
    rule->Close();
}

TEST(LexRuleClone, CopiesRelationsTagsAndAttributesButNoChildren)
{
    CXTPSyntaxEditRuleRef source = NewRule("Src", TRUE);
    source->SetProperty(MakeProperty("parent:file", {"<*.c>"}));
    source->SetProperty(MakeProperty("children", {"a"}));
    source->SetProperty(MakeProperty("start:tag", {"'{'"}));
    source->SetProperty(MakeProperty("txt:colorFG", {"0x112233"}));
    CXTPSyntaxEditRuleRef child = NewRule("a");
    source->AddChild(child, FALSE);

    CXTPSyntaxEditRuleRef clone;
    clone.Attach(source->Clone(nullptr));
    ASSERT_TRUE(clone);
    // The clone keeps the file-rule kind, its name, its tags, its colour (stored swapped as
    // 0x332211) and its answer to the extension question.
    EXPECT_NE(nullptr, dynamic_cast<CXTPSyntaxEditLexFileRule*>(clone.GetInterface()));
    EXPECT_STREQ("Src", clone->GetName());
    EXPECT_EQ("S:{", Describe(clone->GetTagList("start:tag")));
    EXPECT_EQ(0x332211, clone->GetAttributeInt("txt:colorFG", FALSE, 0));
    EXPECT_EQ("1", Describe(clone->GetProperty("IsExt=.c")));
    // The children relation is copied as listed, but the child objects are not, so the clone
    // starts with none.
    EXPECT_TRUE(clone->GetChildList()->IsEmpty());
    int kind = 0;
    CArray<CString> names;
    clone->GetChildrenRelation(kind, names);
    EXPECT_EQ(xtpLexChildrenListed, kind);
    source->Close();
}

} // namespace
