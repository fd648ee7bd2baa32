/*
 * Tests how a lexer class tree is built from scheme text: class ids, recursion limits, the full
 * and background lists, dynamic children, copying, the nesting limit and scale. SchemeOf expands
 * compact "name: key = value; key = value" lines into lexClass blocks, which go to BuildClassTree.
 * Results are checked through DescribeInstances on GetClassList(FALSE), the full list, and
 * GetClassList(TRUE), the background list. The deep and large cases run under RunWithinTime, so a
 * build that is slow as well as wrong fails.
 */
#include "CXTPSyntaxEditLexClassTree.h"

#include "LexerTestHelpers.h"
#include "TestTimeLimit.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One block per "name: key = values; key = values" line, keys in scheme form.
template <class LINES>
std::string SchemeOf(const LINES& classes)
{
    std::string text;
    for (const auto& line : classes)
    {
        std::string entry(line);
        // With no colon, substr(0, npos) makes the whole line the name, and the next step leaves
        // the rest empty, so the block holds only the name.
        std::size_t colon = entry.find(':');
        text += "lexClass:\n\tname = " + entry.substr(0, colon) + "\n";
        std::string rest = colon == std::string::npos ? "" : entry.substr(colon + 1);
        std::size_t start = 0;
        // Each ';'-separated piece becomes one tab-indented line and keeps its leading blank. For
        // example, "A: parent = root; children = 0" gives "\tname = A", "\t parent = root" and "\t
        // children = 0". A trailing ';' sets start to the size and adds no empty line.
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

// An initializer_list overload, so tests can pass brace lists of literals straight to SchemeOf.
std::string Scheme(std::initializer_list<const char*> classes)
{
    return SchemeOf(classes);
}

// A file class x and the classes C1 to Cn, each the parent of the next.
std::vector<std::string> ChainOfClasses(int nLevels)
{
    // ChainOfClasses(3) yields x, "C1: parent = x", "C2: parent = C1" and "C3: parent = C2", which
    // is nLevels + 1 entries. A zero or negative count yields only x.
    std::vector<std::string> classes = {"x: parent:file = <*.x>"};
    for (int i = 1; i <= nLevels; ++i)
        classes.push_back("C" + std::to_string(i) + ": parent = " + (i == 1 ? std::string("x") : "C" + std::to_string(i - 1)));
    return classes;
}

// The instances down the first child of each, from the top-level one.
std::vector<CXTPSyntaxEditLexRule*> FirstChildPath(CXTPSyntaxEditLexRule* top)
{
    // Stops at the first instance whose child list is empty. A null top gives an empty path.
    std::vector<CXTPSyntaxEditLexRule*> path;
    for (CXTPSyntaxEditLexRule* rule = top; rule;
         rule = rule->GetChildList()->IsEmpty() ? nullptr : rule->GetChildList()->GetAt(0))
        path.push_back(rule);
    return path;
}

// full is the expected description of GetClassList(FALSE) and background that of
// GetClassList(TRUE); an empty string stands for an empty list.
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
    // SCOPED_TRACE puts the case name on any failure inside the loop.
    for (const TreeCase& test : kTrees)
    {
        SCOPED_TRACE(test.name);
        // built starts FALSE, so the EXPECT_TRUE below shows that BuildClassTree set it.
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
    // The third argument of GetAttributeInt is the default value. The expected 1 and 0 match those
    // defaults, which is what an unset attribute on a template gives.
    EXPECT_EQ(1, tree->GetTemplates()->GetAt(1)->GetAttributeInt("RecurrenceDepth", FALSE, 1));
    EXPECT_EQ(0, tree->GetTemplates()->GetAt(1)->GetAttributeInt("ClassID", FALSE, 0));  // templates stay unnumbered
    // "a" finds the template named "A", while "b" finds none because no class B exists.
    EXPECT_STREQ("A", tree->FindTemplateByName("a")->GetName());
    EXPECT_TRUE(tree->FindTemplateByName("b").IsNull());
}

TEST(LexClassTree, RunawayRecursionIsRefused)
{
    // Every instance has two children, down to 60 levels.
    BOOL built = TRUE;
    // built starts TRUE, so EXPECT_FALSE shows the build wrote the failure back.
    CLexClassTreeRef tree = BuildClassTree(Scheme({"root: parent:file = <*.x>",
                                                   "A: parent = root, B, C; RecurrenceDepth = 20",
                                                   "B: parent = A, C; RecurrenceDepth = 20",
                                                   "C: parent = A, B; RecurrenceDepth = 20"}),
                                           &built);
    EXPECT_FALSE(built);
}

TEST(LexClassTree, CopyToKeepsTemplatesInstancesAndIds)
{
    // A is ParseOnScreen, so the background list drops A and its B#3 while keeping the ids of the
    // full list. That is why it reads root#1(B#4,C#5(@)).
    CLexClassTreeRef tree = BuildClassTree(Scheme({"root: parent:file = <*.x>", "A: parent = root; ParseOnScreen = 1",
                                                   "B: parent = A, root", "C: parent = root, C"}));
    CLexClassTreeRef copy;
    // The target is a freshly attached empty tree. Passing nullptr as the target makes CopyTo
    // return FALSE.
    copy.Attach(new CXTPSyntaxEditLexClassTree);
    ASSERT_TRUE(tree->CopyTo(copy));
    EXPECT_EQ(tree->GetTemplates()->GetSize(), copy->GetTemplates()->GetSize());
    EXPECT_EQ("root#1(A#2(B#3),B#4,C#5(@))", DescribeInstances(*copy->GetClassList(FALSE)));
    EXPECT_EQ("root#1(B#4,C#5(@))", DescribeInstances(*copy->GetClassList(TRUE)));
    // The copy holds its own instance objects, not the source's pointers.
    EXPECT_NE(tree->GetClassList(FALSE)->GetAt(0), copy->GetClassList(FALSE)->GetAt(0));
    EXPECT_FALSE(tree->CopyTo(nullptr));

    // CloseLists empties the source's templates and lists, and the copy's background list is
    // checked again afterwards.
    tree->CloseLists();
    EXPECT_TRUE(tree->GetTemplates()->IsEmpty());
    EXPECT_TRUE(tree->GetClassList(FALSE)->IsEmpty());
    EXPECT_EQ("root#1(B#4,C#5(@))", DescribeInstances(*copy->GetClassList(TRUE)));  // independent of the source
}

// Each level of instances is a level of recursion when the tree is built and
// when text is parsed: classes nested deeper than the parse goes are refused,
// at once, with the class where they went too deep.
TEST(LexClassTree, ClassesNestedDeeperThanTheParseGoesAreRefusedNamingTheClass)
{
    struct DepthCase
    {
        int levels;
        BOOL built;
        const char* errorClass;
    };
    // 256 levels build, while 257 fail at C257. 5000 fail at C257 too, so the build stops at the
    // first class past the limit rather than at the end of the chain.
    const DepthCase cases[] = {{256, TRUE, ""}, {257, FALSE, "C257"}, {5000, FALSE, "C257"}};
    RunWithinTime("building chains of classes", std::chrono::seconds(120), [&] {
        for (const DepthCase& test : cases)
        {
            SCOPED_TRACE(test.levels);
            // built starts opposite to the expected value, so either result proves the call wrote
            // it.
            BOOL built = !test.built;
            CLexClassTreeRef tree = BuildClassTree(SchemeOf(ChainOfClasses(test.levels)), &built);
            EXPECT_EQ(test.built, built);
            EXPECT_STREQ(test.errorClass, tree->GetBuildErrorClass());
            EXPECT_STREQ(test.built ? "" : "the classes nest more than 256 levels deep", tree->GetBuildError());
            if (!test.built)
                continue;
            std::vector<CXTPSyntaxEditLexRule*> path = FirstChildPath(tree->GetClassList(FALSE)->GetAt(0));
            // 257 instances are x plus C1 to C256. The last one's ClassID is 257 because ids are
            // numbered depth-first from x as 1.
            ASSERT_EQ(257u, path.size());
            EXPECT_STREQ("C256", path.back()->GetName());
            EXPECT_EQ(257, path.back()->GetAttributeInt("ClassID", FALSE, 0));
        }
    });
}

// A dynamic class of a parent name that the head of a long chain names too
// is a dynamic child of every class down the chain, found through each
// one's ancestors (the name is no class, so it goes nowhere else).
TEST(LexClassTree, ADynamicChildOfTheHeadOfALongChainIsInEveryClassOfIt)
{
    RunWithinTime("a chain with a dynamic class", std::chrono::seconds(120), [] {
        std::vector<std::string> classes = ChainOfClasses(200);
        // classes[1] is C1, because index 0 is x. Giving it the extra parent name Q makes D, the
        // dynamic class of Q, apply to C1 and everything below it.
        classes[1] = "C1: parent = x, Q";
        classes.push_back("D: parent:dyn = Q");
        BOOL built = FALSE;
        CLexClassTreeRef tree = BuildClassTree(SchemeOf(classes), &built);
        ASSERT_TRUE(built);
        std::vector<CXTPSyntaxEditLexRule*> path = FirstChildPath(tree->GetClassList(FALSE)->GetAt(0));
        // 201 is x plus C1 to C200.
        ASSERT_EQ(201u, path.size());
        EXPECT_TRUE(path[0]->GetDynChildList()->IsEmpty());  // x names no Q
        for (std::size_t i = 1; i < path.size(); ++i)
        {
            SCOPED_TRACE(path[i]->GetName());
            ASSERT_EQ(1, path[i]->GetDynChildList()->GetSize());
            CXTPSyntaxEditLexRule* d = path[i]->GetDynChildList()->GetAt(0);
            EXPECT_STREQ("D", d->GetName());
            EXPECT_TRUE(d->GetChildList()->IsEmpty());
            EXPECT_TRUE(d->GetDynChildList()->IsEmpty());
        }
    });
}

// Ten thousand classes side by side build in one pass over them: each
// class's children come from an index by name, and the top-level class
// gathers their tags without comparing each with all the others.
TEST(LexClassTree, TenThousandClassesBuildWithTheirTagsGathered)
{
    RunWithinTime("building ten thousand classes", std::chrono::seconds(120), [] {
        std::vector<std::string> classes = {"x: parent:file = <*.x>"};
        // Each K<i> has start tag 'k<i>' and end tag ';', so all ten thousand are direct children
        // of x.
        for (int i = 0; i < 10000; ++i)
            classes.push_back("K" + std::to_string(i) + ": parent = x; start:tag = 'k" + std::to_string(i) +
                              "'; end:tag = ';'");
        BOOL built = FALSE;
        CLexClassTreeRef tree = BuildClassTree(SchemeOf(classes), &built);
        ASSERT_TRUE(built);
        CXTPSyntaxEditLexRule* x = tree->GetClassList(TRUE)->GetAt(0);
        ASSERT_EQ(10000, x->GetChildList()->GetSize());
        EXPECT_STREQ("K9999", x->GetChildList()->GetAt(9999)->GetName());
        // K9999 is the 10000th child, and x takes id 1, so its id is 10001.
        EXPECT_EQ(10001, x->GetChildList()->GetAt(9999)->GetAttributeInt("ClassID", FALSE, 0));
        // The start tags of the children, sorted into one value.
        const CXTPSyntaxEditLexValueList* active = x->GetActiveTags();
        ASSERT_EQ(1, active->GetSize());
        EXPECT_EQ(10000, active->GetAt(0)->GetStrings().GetSize());
        CString out;
        // Of the tags k0 to k9999 that begin "k5000;", the shortest is "k5", and FindTagShortest
        // returns it.
        EXPECT_TRUE(active->GetTagTrees().FindTagShortest("k5000;", out, 1024, TRUE, FALSE));
        EXPECT_STREQ("k5", out);
    });
}

} // namespace
