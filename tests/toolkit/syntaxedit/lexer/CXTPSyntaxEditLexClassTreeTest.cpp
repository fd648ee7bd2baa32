#include "CXTPSyntaxEditLexClassTree.h"

#include "LexerTestHelpers.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One block per "name: key = values; key = values" line, keys in scheme form.
std::string Scheme(std::initializer_list<const char*> classes)
{
    std::string text;
    for (const char* line : classes)
    {
        std::string entry(line);
        std::size_t colon = entry.find(':');
        text += "lexClass:\n\tname = " + entry.substr(0, colon) + "\n";
        std::string rest = colon == std::string::npos ? "" : entry.substr(colon + 1);
        std::size_t start = 0;
        while (start < rest.size())
        {
            std::size_t end = rest.find(';', start);
            if (end == std::string::npos)
                end = rest.size();
            text += "\t" + rest.substr(start, end - start) + "\n";
            start = end + 1;
        }
        text += "//:lexClass\n";
    }
    return text;
}

struct TreeCase
{
    const char* name;
    std::initializer_list<const char*> classes;
    const char* full;
    const char* background;
};

const TreeCase kTrees[] = {
    {"depth-first class ids from 1",
     {"root: parent:file = <*.x>", "A: parent = root", "B: parent = A", "C: parent = root"},
     "root#1(A#2(B#3),C#4)", "root#1(A#2(B#3),C#4)"},
    {"no children for children 0",
     {"root: parent:file = <*.x>", "A: parent = root; children = 0", "B: parent = A", "C: parent = root"},
     "root#1(A#2,C#3)", "root#1(A#2,C#3)"},
    {"own parent makes its own child",
     {"root: parent:file = <*.x>", "A: parent = root, A"}, "root#1(A#2(@))", "root#1(A#2(@))"},
    {"recurrence depth 1",
     {"root: parent:file = <*.x>", "A: parent = root, B", "B: parent = A"}, "root#1(A#2(B#3))",
     "root#1(A#2(B#3))"},
    {"recurrence depth 2",
     {"root: parent:file = <*.x>", "A: parent = root, B; RecurrenceDepth = 2", "B: parent = A"},
     "root#1(A#2(B#3(A#4)))", "root#1(A#2(B#3(A#4)))"},
    {"on-screen classes only in the full list",
     {"root: parent:file = <*.x>", "A: parent = root; ParseOnScreen = 1", "B: parent = A", "C: parent = root"},
     "root#1(A#2(B#3),C#4)", "root#1(C#4)"},
    {"all on screen: empty background list",
     {"root: parent:file = <*.x>; ParseOnScreen = 1", "A: parent = root"}, "root#1(A#2)", ""},
    {"listed children only",
     {"root: parent:file = <*.x>; children = C", "A: parent = root", "C: parent = root"}, "root#1(C#2)",
     "root#1(C#2)"},
    {"two top-level classes",
     {"c: parent:file = <*.c>", "h: parent:file = <*.h>", "A: parent = c, h"}, "c#1(A#2) h#3(A#4)",
     "c#1(A#2) h#3(A#4)"},
    {"dynamic child of a class that is not dynamic goes everywhere",
     {"root: parent:file = <*.x>", "X: parent = root", "Y: parent = X", "D: parent:dyn = X"},
     "root#1(X#2(Y#3(~D#4(@)),~D#5(@)),~D#6(@))", "root#1(X#2(Y#3(~D#4(@)),~D#5(@)),~D#6(@))"},
    {"dynamic classes that no class reaches are left out",
     {"root: parent:file = <*.x>", "X: parent:dyn = Nowhere", "Y: parent = X", "D: parent:dyn = X",
      "E: parent = root; children = 0"},
     "root#1(E#2)", "root#1(E#2)"},
    {"dynamic children under listed children",
     {"root: parent:file = <*.x>; children = X", "X: parent = root; children = Y", "Y: parent = X",
      "D: parent:dyn = X"},
     "root#1(X#2(Y#3(~D#4(@))))", "root#1(X#2(Y#3(~D#4(@))))"},
    {"dynamic classes naming each other end the search",
     {"root: parent:file = <*.x>", "D1: parent:dyn = D2", "D2: parent:dyn = D1"}, "root#1", "root#1"},
    {"templates without a file class build nothing", {"A: parent = B", "B: parent = A"}, "", ""},
};

TEST(LexClassTree, InstantiatesClassesWithIdsRecursionAndOnScreenClasses)
{
    for (const TreeCase& test : kTrees)
    {
        SCOPED_TRACE(test.name);
        BOOL built = FALSE;
        CLexClassTreeRef tree = BuildClassTree(Scheme(test.classes), &built);
        EXPECT_TRUE(built);
        EXPECT_EQ(test.full, DescribeInstances(*tree->GetClassList(FALSE)));
        EXPECT_EQ(test.background, DescribeInstances(*tree->GetClassList(TRUE)));
    }
}

TEST(LexClassTree, InstancesAreFileClassesAtTheTopWithTheirParents)
{
    CLexClassTreeRef tree =
        BuildClassTree(Scheme({"root: parent:file = <*.x>; CaseSensitive = 1", "A: parent = root"}));
    CXTPSyntaxEditLexRule* root = tree->GetClassList(TRUE)->GetAt(0);
    ASSERT_NE(nullptr, dynamic_cast<CXTPSyntaxEditLexFileRule*>(root));
    CXTPSyntaxEditLexRule* a = root->GetChildList()->GetAt(0);
    EXPECT_EQ(nullptr, dynamic_cast<CXTPSyntaxEditLexFileRule*>(a));
    EXPECT_EQ(root, a->GetParent());
    EXPECT_TRUE(a->IsCaseSensitive());  // inherited from its instance parent
    EXPECT_EQ(1, tree->GetTemplates()->GetAt(1)->GetAttributeInt("RecurrenceDepth", FALSE, 1));
    EXPECT_EQ(0, tree->GetTemplates()->GetAt(1)->GetAttributeInt("ClassID", FALSE, 0));  // templates stay unnumbered
    EXPECT_STREQ("A", tree->FindTemplateByName("a")->GetName());
    EXPECT_TRUE(tree->FindTemplateByName("b").IsNull());
}

TEST(LexClassTree, RunawayRecursionIsRefused)
{
    // Every instance has two children, down to 60 levels.
    BOOL built = TRUE;
    CLexClassTreeRef tree = BuildClassTree(Scheme({"root: parent:file = <*.x>",
                                                   "A: parent = root, B, C; RecurrenceDepth = 20",
                                                   "B: parent = A, C; RecurrenceDepth = 20",
                                                   "C: parent = A, B; RecurrenceDepth = 20"}),
                                           &built);
    EXPECT_FALSE(built);
}

TEST(LexClassTree, CopyToKeepsTemplatesInstancesAndIds)
{
    CLexClassTreeRef tree = BuildClassTree(Scheme({"root: parent:file = <*.x>", "A: parent = root; ParseOnScreen = 1",
                                                   "B: parent = A, root", "C: parent = root, C"}));
    CLexClassTreeRef copy;
    copy.Attach(new CXTPSyntaxEditLexClassTree);
    ASSERT_TRUE(tree->CopyTo(copy));
    EXPECT_EQ(tree->GetTemplates()->GetSize(), copy->GetTemplates()->GetSize());
    EXPECT_EQ("root#1(A#2(B#3),B#4,C#5(@))", DescribeInstances(*copy->GetClassList(FALSE)));
    EXPECT_EQ("root#1(B#4,C#5(@))", DescribeInstances(*copy->GetClassList(TRUE)));
    EXPECT_NE(tree->GetClassList(FALSE)->GetAt(0), copy->GetClassList(FALSE)->GetAt(0));
    EXPECT_FALSE(tree->CopyTo(nullptr));

    tree->CloseLists();
    EXPECT_TRUE(tree->GetTemplates()->IsEmpty());
    EXPECT_TRUE(tree->GetClassList(FALSE)->IsEmpty());
    EXPECT_EQ("root#1(B#4,C#5(@))", DescribeInstances(*copy->GetClassList(TRUE)));  // independent of the source
}

} // namespace
