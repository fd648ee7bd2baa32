/*
 * Tests the XML tree reader. It loads a document from memory or a file into nodes linked by
 * first_child and next_sibling, finds children and attributes, reads text and attributes back as
 * strings or integers, cuts long names, texts and values, and keeps high bytes as they are. Each
 * failure comes back either as a library code or as a system error number. A handler-based reader
 * that builds no tree is checked against the tree, element by element. The small helpers wrap the
 * C-style calls and record failed lookups as gtest expectations.
 */
#include "XcfgTree.h"

#include "ModelFixtures.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <string>

namespace {

// Returns the raw result code: XCFG_OK, a library code, or a system error number.
int Load(XcfgTree& tree, const std::string& xml)
{
    return XcfgLoadBuffer(&tree, xml.data(), xml.size());
}

// A failed lookup is recorded as an expectation failure and gives null, as XcfgFindChild leaves
// it, so callers assert before they dereference.
const XcfgNode* Child(const XcfgNode* node, const char* name)
{
    const XcfgNode* found = nullptr;
    EXPECT_EQ(XcfgFindChild(&found, node, 1, name), XCFG_OK) << name;
    return found;
}

std::string Attribute(const XcfgNode* node, const char* name)
{
    XcfgAttribute attribute;
    return XcfgFindAttribute(node, name, &attribute) == XCFG_OK ? std::string(attribute.value) : "<none>";
}

// Gets an attribute by position in source order. An index out of range fails the expectation and
// returns a default attribute.
XcfgAttribute AttributeAt(const XcfgNode* node, int index)
{
    XcfgAttribute attribute;
    EXPECT_TRUE(XcfgGetAttribute(node, index, &attribute)) << index;
    return attribute;
}

} // namespace

TEST(XcfgTree, BuildsChildrenAndSiblingsInDocumentOrder)
{
    XcfgTree tree;
    // The root is r. Its children are a (x, y, holding b and c), d, and a second a, which follows
    // a newline.
    ASSERT_EQ(Load(tree, "<r><a x='1' y='2'><b/><c/></a><d/>\n<a x='3'/></r>"), XCFG_OK);
    EXPECT_EQ(XcfgCheckRootName(&tree, "r"), XCFG_OK);
    // Root names compare with case, so "R" does not match "r".
    EXPECT_EQ(XcfgCheckRootName(&tree, "R"), XCFG_INVALID);

    const XcfgNode* a = Child(tree.root, "a");
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->attribute_count, 2);
    EXPECT_EQ(AttributeAt(a, 0).name, "x");
    EXPECT_EQ(AttributeAt(a, 1).value, "2");
    XcfgAttribute past;
    EXPECT_FALSE(XcfgGetAttribute(a, 2, &past));
    EXPECT_FALSE(XcfgGetAttribute(a, -1, &past));
    EXPECT_FALSE(XcfgGetAttribute(a->first_child, 0, &past)) << "an element without attributes";
    EXPECT_EQ(a->first_child->name, "b");
    EXPECT_EQ(a->first_child->next_sibling->name, "c");
    EXPECT_EQ(a->next_sibling->name, "d");
    EXPECT_EQ(Attribute(a->next_sibling->next_sibling, "x"), "3");
    EXPECT_EQ(a->next_sibling->next_sibling->next_sibling, nullptr);
}

// Runs of siblings, a step down and back up twice: each node is linked where
// its depth says, and text after an end tag goes to the newest element.
TEST(XcfgTree, SiblingsAfterDeeperElementsLinkToTheirOwnLevel)
{
    XcfgTree tree;
    ASSERT_EQ(Load(tree, "<r><a/><b><c/><c2><x/></c2><c3/></b><d>dtext<e/></d>tail<f/></r>"), XCFG_OK);
    const XcfgNode* a = tree.root->first_child;
    ASSERT_NE(a, nullptr);
    const XcfgNode* b = a->next_sibling;
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->name, "b");
    ASSERT_NE(b->first_child, nullptr);
    EXPECT_EQ(b->first_child->name, "c");
    const XcfgNode* c2 = b->first_child->next_sibling;
    ASSERT_NE(c2, nullptr);
    EXPECT_EQ(c2->first_child->name, "x");
    EXPECT_EQ(c2->next_sibling->name, "c3");
    EXPECT_EQ(c2->next_sibling->next_sibling, nullptr);
    const XcfgNode* d = b->next_sibling;
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->name, "d");
    EXPECT_EQ(d->text, "dtext");
    EXPECT_EQ(d->first_child->text, "tail") << "text after </e> belongs to e, the newest element";
    ASSERT_NE(d->next_sibling, nullptr);
    EXPECT_EQ(d->next_sibling->name, "f");
    EXPECT_EQ(d->next_sibling->next_sibling, nullptr);
}

// Names that repeat are kept once; a file of more distinct names than that
// keeps all of them, and a name of Latin-1 letters comes back as its bytes.
TEST(XcfgTree, EveryNameReadsBackHoweverManyThereAre)
{
    std::string xml = "<r>";
    // The 1500 element names, the 1500 "a" attribute names and the shared "k" give over 3000
    // distinct names. Every one must still read back.
    for (int i = 0; i < 1500; ++i)
    {
        const std::string n = std::to_string(i);
        xml += "<e" + n + " k='" + n + "' a" + n + "='v" + n + "'/>";
    }
    xml += "<n\xC3\xA9 \xC3\xA9t\xC3\xA9='1'/></r>";
    XcfgTree tree;
    ASSERT_EQ(Load(tree, xml), XCFG_OK);
    const XcfgNode* node = tree.root->first_child;
    for (int i = 0; i < 1500; ++i, node = node->next_sibling)
    {
        ASSERT_NE(node, nullptr);
        const std::string n = std::to_string(i);
        ASSERT_EQ(node->name, "e" + n);
        ASSERT_EQ(Attribute(node, "k"), n);
        ASSERT_EQ(Attribute(node, ("a" + n).c_str()), "v" + n);
    }
    ASSERT_NE(node, nullptr);
    // The two-byte sequence C3 A9 in the input comes back as the single byte E9.
    EXPECT_EQ(node->name, "n\xE9");
    EXPECT_EQ(Attribute(node, "\xE9t\xE9"), "1");
}

TEST(XcfgTree, FindChildWalksOnePathOnly)
{
    XcfgTree tree;
    // The first a holds x, the second a holds b, and a b with id top sits beside them.
    ASSERT_EQ(Load(tree, "<r><a><x/></a><a><b/></a><b id='top'/></r>"), XCFG_OK);
    const XcfgNode* found = tree.root;
    // The second level looks only under the first "a".
    EXPECT_EQ(XcfgFindChild(&found, tree.root, 2, "a", "b"), XCFG_NOT_FOUND);
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(XcfgFindChild(&found, tree.root, 2, "a", "x"), XCFG_OK);
    EXPECT_EQ(found->name, "x");
    // Count 0 searches the node itself and its later siblings.
    const XcfgNode* a = Child(tree.root, "a");
    // With count 0 the search starts at a itself and moves across the root's children, so it finds
    // the b that is a's sibling.
    EXPECT_EQ(XcfgFindChild(&found, a, 0, "b"), XCFG_OK);
    EXPECT_EQ(Attribute(found, "id"), "top");
    // A negative count finds nothing, and so do fewer names than levels.
    EXPECT_EQ(XcfgFindChild(&found, a, -1, "a"), XCFG_NOT_FOUND);
    EXPECT_EQ(XcfgFindChild(&found, tree.root, 2, "a"), XCFG_NOT_FOUND) << "fewer names than levels";
    XcfgAttribute value{"x", "y", true};
    EXPECT_EQ(XcfgFindAttribute(a, "id", &value), XCFG_NOT_FOUND);
    // A failed attribute lookup clears every field of the out value, including value_cut.
    EXPECT_TRUE(value.name.empty() && value.value.empty() && !value.value_cut) << "none";
}

TEST(XcfgTree, TextIsTrimmedAndTheLastPieceOfTheNewestElement)
{
    XcfgTree tree;
    // In c, "one" and "two" are split by line breaks; only "two", the last piece that is not
    // blank, is kept.
    ASSERT_EQ(Load(tree, "<r><a>\n  first \t\n<b/>  tail  </a><c>one\n\ntwo\n</c></r>"), XCFG_OK);
    const XcfgNode* a = Child(tree.root, "a");
    EXPECT_EQ(a->text, "first");
    EXPECT_EQ(a->first_child->text, "tail") << "text after </b> belongs to b";
    EXPECT_EQ(Child(tree.root, "c")->text, "two") << "only the last non-blank piece stays";
}

TEST(XcfgTree, CutsLongTextsAtTheirWidth)
{
    // Names and texts keep 128 bytes; values keep 255, the widest record text.
    // The document fits one chunk of the reader, so the text comes in one piece.
    const std::string long_name(140, 'n');
    const std::string long_value(256, 'v');
    const std::string full_value(255, 'w');
    XcfgTree tree;
    ASSERT_EQ(Load(tree, "<r><" + long_name + " a='" + long_value + "' b='" + full_value + "'>" +
                             std::string(150, 't') + "</" + long_name + "></r>"),
              XCFG_OK);
    const XcfgNode* node = tree.root->first_child;
    EXPECT_EQ(node->name, long_name.substr(0, 128));
    EXPECT_EQ(node->text.size(), 128u);
    EXPECT_TRUE(node->text_cut);
    EXPECT_EQ(AttributeAt(node, 0).value, long_value.substr(0, 255));
    EXPECT_TRUE(AttributeAt(node, 0).value_cut);
    EXPECT_EQ(AttributeAt(node, 1).value, full_value);
    EXPECT_FALSE(AttributeAt(node, 1).value_cut);

    // A value that was cut, or that does not fit with its terminator, is
    // refused whole and leaves an empty, terminated buffer.
    char buffer[300];
    EXPECT_EQ(XcfgGetString(node, "a", buffer, sizeof buffer), XCFG_TOO_LARGE);
    EXPECT_STREQ(buffer, "");
    // 255 bytes of b need 256 with the terminator, so a limit of 255 refuses the value and a limit
    // of 256 holds it.
    EXPECT_EQ(XcfgGetString(node, "b", buffer, 255), XCFG_TOO_LARGE);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(XcfgGetString(node, "b", buffer, 256), XCFG_OK);
    EXPECT_EQ(std::string(buffer), full_value);
    // With a null name the element text is read, and that text was cut, so it is refused even
    // though the buffer is large enough.
    EXPECT_EQ(XcfgGetString(node, nullptr, buffer, sizeof buffer), XCFG_TOO_LARGE);
    EXPECT_EQ(XcfgGetString(node, "missing", buffer, sizeof buffer), XCFG_NOT_FOUND);
}

TEST(XcfgTree, GetStringOfAnEmptyElementOrValue)
{
    XcfgTree tree;
    ASSERT_EQ(Load(tree, "<r><s/><t v=''/></r>"), XCFG_OK);
    char buffer[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(XcfgGetString(Child(tree.root, "s"), nullptr, buffer, sizeof buffer), XCFG_OK);
    // All four bytes are zeroed, not only the first, so nothing of the earlier 'x' fill is left.
    EXPECT_EQ(std::string(buffer, 4), std::string(4, '\0'));
    buffer[0] = 'x';
    EXPECT_EQ(XcfgGetString(Child(tree.root, "t"), "v", buffer, sizeof buffer), XCFG_OK);
    EXPECT_STREQ(buffer, "");
}

TEST(XcfgTree, GetStringZeroFillsUpToTheLimit)
{
    XcfgTree tree;
    ASSERT_EQ(Load(tree, "<r v='ab'>text</r>"), XCFG_OK);
    char buffer[8];
    std::fill(buffer, buffer + 8, 'x');
    EXPECT_EQ(XcfgGetString(tree.root, "v", buffer, 6), XCFG_OK);
    // With limit 6 the two bytes "ab" are followed by zeros up to byte 6. Bytes 6 and 7 lie past
    // the limit and keep their 'x'.
    EXPECT_EQ(std::string(buffer, 8), std::string("ab\0\0\0\0xx", 8));
    EXPECT_EQ(XcfgGetString(tree.root, nullptr, buffer, 8), XCFG_OK);
    EXPECT_STREQ(buffer, "text");
}

TEST(XcfgTree, GetIntAcceptsOnlyPlainDecimalsUpToIntMax)
{
    struct Case { const char* text; int result; int value; };
    // More than 10 digits is too large even when the value is small, as with "00000000001". Ten
    // digits with leading zeros are accepted. An empty value counts as not found, and a sign, a
    // space or a hex prefix makes the text invalid.
    const Case cases[] = {
        {"0", XCFG_OK, 0},
        {"2147483647", XCFG_OK, INT_MAX},
        {"0000000001", XCFG_OK, 1},
        {"2147483648", XCFG_TOO_LARGE, 0},
        {"00000000001", XCFG_TOO_LARGE, 0},
        {"99999999999999999999", XCFG_TOO_LARGE, 0},
        {"-1", XCFG_INVALID, 0},
        {"+1", XCFG_INVALID, 0},
        {"1 ", XCFG_INVALID, 0},
        {" 1", XCFG_INVALID, 0},
        {"0x10", XCFG_INVALID, 0},
        {"", XCFG_NOT_FOUND, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        XcfgTree tree;
        ASSERT_EQ(Load(tree, std::string("<r v='") + c.text + "'/>"), XCFG_OK);
        int value = -7;
        EXPECT_EQ(XcfgGetInt(tree.root, "v", &value), c.result);
        // After a failure the output keeps its earlier -7.
        EXPECT_EQ(value, c.result == XCFG_OK ? c.value : -7) << "nothing stored on failure";
    }
    XcfgTree tree;
    ASSERT_EQ(Load(tree, "<r>" + std::string(200, '1') + "</r>"), XCFG_OK);
    int value = 0;
    // The element text here is 200 ones, which is too large, and a name not on the element is not
    // found.
    EXPECT_EQ(XcfgGetInt(tree.root, nullptr, &value), XCFG_TOO_LARGE);
    EXPECT_EQ(XcfgGetInt(tree.root, "none", &value), XCFG_NOT_FOUND);
}

TEST(XcfgTree, HighBytesComeBackAsTheSameBytes)
{
    std::string bytes;
    for (int c = 0x80; c <= 0xFF; ++c)
        bytes += static_cast<char>(c);
    XcfgTree tree;
    // With the Latin-1 declaration, bytes 0x80 to 0xFF, the first 64 in a value and the rest in
    // the text, must read back byte for byte.
    ASSERT_EQ(Load(tree, "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r v='" + bytes.substr(0, 64) +
                             "'>" + bytes.substr(64) + "</r>"),
              XCFG_OK);
    EXPECT_EQ(AttributeAt(tree.root, 0).value, bytes.substr(0, 64));
    EXPECT_EQ(tree.root->text, bytes.substr(64));
}

TEST(XcfgTree, RefusesWhatItCannotHold)
{
    struct Case { const char* what; std::string xml; int result; };
    // Malformed input gives XCFG_PARSE_FAILED. A character that has no single byte, whether
    // written as a character reference or as raw multibyte bytes in a name, gives the system error
    // number EILSEQ.
    const Case cases[] = {
        {"empty", "", XCFG_PARSE_FAILED},
        {"truncated", "<r><a>", XCFG_PARSE_FAILED},
        {"not XML", std::string("\x01\x02garbage", 9), XCFG_PARSE_FAILED},
        {"mismatched tags", "<r></s>", XCFG_PARSE_FAILED},
        {"a character with no byte", "<r v='&#x4E00;'/>", EILSEQ},
        {"such a character in a name", "<r\xC3\xA9\xE4\xB8\x80/>", EILSEQ},
        {"in the text", "<r>&#256;</r>", EILSEQ},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        XcfgTree tree;
        EXPECT_EQ(Load(tree, c.xml), c.result);
    }
}

namespace {

// Writes down every element as a reader without a tree sees it.
class ElementLog : public XcfgElementHandler
{
public:
    std::string log;

    void OnStartElement(int depth, std::string_view name, const XcfgAttribute* attributes, int count) override
    {
        log += "<" + std::to_string(depth) + " " + std::string(name);
        for (int i = 0; i < count; ++i)
            log += Describe(attributes[i]);
        log += ">";
    }
    void OnEndElement(int depth) override { log += "</" + std::to_string(depth) + ">"; }

    static std::string Describe(const XcfgAttribute& attribute)
    {
        return " " + std::string(attribute.name) + "=" + std::string(attribute.value) + (attribute.value_cut ? "+" : "");
    }
};

// The same writing of a loaded tree, in document order.
void LogTree(const XcfgNode* node, int depth, std::string& log)
{
    for (; node; node = node->next_sibling)
    {
        log += "<" + std::to_string(depth) + " " + std::string(node->name);
        XcfgAttribute attribute;
        for (int i = 0; XcfgGetAttribute(node, i, &attribute); ++i)
            log += ElementLog::Describe(attribute);
        log += ">";
        LogTree(node->first_child, depth + 1, log);
        log += "</" + std::to_string(depth) + ">";
    }
}

} // namespace

// The reader without a tree sees each element as the tree holds it, and
// fails where the tree's load fails, with the same result and place.
TEST(XcfgTree, ElementReaderSeesWhatTheTreeHolds)
{
    const std::string latin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>";
    // The set covers plain nesting, the cut widths, Latin-1 names with a 300-byte value that is
    // cut at 255, a climb back up after nesting, syntax failures, and failures of characters that
    // have no byte.
    const std::string documents[] = {
        "<r><a x='1' y=''><b/><c z='&lt;&amp;'/></a><d/></r>",
        "<r><" + std::string(140, 'n') + " a='" + std::string(256, 'v') + "' b='" + std::string(255, 'w') + "'/></r>",
        latin1 + "<r caf\xE9='\xE9t\xE9' v='" + std::string(300, '\xFF') + "'><s\xE9/></r>",
        "<r><a><b><c/></b></a><d/><e><f/></e></r>",
        "",
        "<r><a>",
        "<r></s>",
        "<r v='&#x4E00;'/>",
        "<r><a x='1'/>&#256;</r>",
        "<r\xC3\xA9\xE4\xB8\x80/>",
    };
    for (const std::string& xml : documents)
    {
        SCOPED_TRACE(xml.substr(0, 60));
        XcfgTree tree;
        const int loaded = Load(tree, xml);
        ElementLog reader;
        XcfgSyntaxError syntax;
        EXPECT_EQ(XcfgReadBuffer(&reader, xml.data(), xml.size(), &syntax), loaded);
        // The syntax position and text must match on failures too, not only the result code.
        EXPECT_EQ(syntax.line, tree.error.line);
        EXPECT_EQ(syntax.column, tree.error.column);
        EXPECT_STREQ(syntax.text, tree.error.text);
        if (loaded != XCFG_OK)
            continue;
        std::string expected;
        LogTree(tree.root, 1, expected);
        EXPECT_EQ(reader.log, expected);
    }
}

TEST(XcfgTree, FileLoadReadsInChunksAndReportsSystemErrors)
{
    TempFolder folder;
    std::string xml = "<r>";
    // Items are numbered in order, so the count check finds any item lost or repeated where one
    // read ends and the next begins.
    for (int i = 0; i < 500; ++i)
        xml += "<item n='" + std::to_string(i) + "'/>\r\n";
    xml += "</r>";
    // Keeps the document over 4 KiB, so it cannot arrive in a single 4 KiB read.
    ASSERT_GT(xml.size(), 4 * 1024u);
    WriteBytes(folder.File("big.xml"), xml);
    XcfgTree tree;
    ASSERT_EQ(XcfgLoadFile(&tree, folder.File("big.xml").c_str()), XCFG_OK);
    int count = 0;
    for (const XcfgNode* node = tree.root->first_child; node; node = node->next_sibling)
        EXPECT_EQ(Attribute(node, "n"), std::to_string(count++));
    EXPECT_EQ(count, 500);

    // The tree still holds the 500 items from the earlier load. A failed load must free them and
    // leave root null.
    EXPECT_EQ(XcfgLoadFile(&tree, folder.File("missing.xml").c_str()), ENOENT);
    EXPECT_EQ(tree.root, nullptr) << "the earlier tree is freed";
    // A folder opens on some systems and then fails to read; either way the
    // load ends with a system error number.
    int result = XcfgLoadFile(&tree, folder.Path().c_str());
    EXPECT_GT(result, 0);
}

TEST(XcfgTree, DeepNestingLoadsAndFrees)
{
    std::string xml;
    // Twenty thousand levels, each holding one child, must load with the full chain of first
    // children intact, and must free to a null root.
    const int depth = 20000;
    for (int i = 0; i < depth; ++i)
        xml += "<e>";
    for (int i = 0; i < depth; ++i)
        xml += "</e>";
    XcfgTree tree;
    ASSERT_EQ(Load(tree, xml), XCFG_OK);
    int levels = 0;
    for (const XcfgNode* node = tree.root; node; node = node->first_child)
        ++levels;
    EXPECT_EQ(levels, depth);
    XcfgFreeTree(&tree);
    EXPECT_EQ(tree.root, nullptr);
}

TEST(XcfgTree, RunningOutOfMemoryFailsTheLoadAndReleasesEverything)
{
    const std::string xml = "<r><a x='1'><b/></a><c y='2' z='3'/></r>";
    int calls = 0;
    {
        // INT_MAX as the failing index means no allocation fails. Calls then gives the number of
        // allocations the load makes.
        NothrowAllocationFailure counting(INT_MAX);
        XcfgTree tree;
        ASSERT_EQ(Load(tree, xml), XCFG_OK);
        calls = NothrowAllocationFailure::Calls();
    }
    ASSERT_GE(calls, 2) << "storage of the tree and stack entries";
    // Whichever allocation fails, the load says so; the sanitizer sees no leak.
    for (int failing = 0; failing < calls; ++failing)
    {
        SCOPED_TRACE(failing);
        XcfgTree tree;
        NothrowAllocationFailure failure(failing);
        EXPECT_EQ(Load(tree, xml), ENOMEM);
    }
}
