#pragma once

#include <cstddef>
#include <string_view>

// A small XML tree reader on expat: a whole file becomes a tree of element
// nodes, which answers simple queries (root name, child by a path of names,
// attribute as text or as a non-negative integer). Texts reach the tree as the
// bytes of the file's single-byte code page. The same parse can also hand each
// element to a reader as it meets it, with no tree kept (XcfgReadFile).

// Result codes shared by every operation.
enum XcfgResult {
    XCFG_OK = 0,
    XCFG_NOT_FOUND = 2010,  // no such child or attribute, or an empty integer text
    XCFG_NO_ROOT = 2024,
    XCFG_INVALID = 22,      // another root name; a non-digit in an integer text
    XCFG_TOO_LARGE = 7,     // an integer above 2147483647; a text that does not fit
    XCFG_PARSE_FAILED = -1  // no parser, or the file is not well-formed XML
    // Any other code is a system error number: the file could not be opened or
    // read, memory ran out, or a character has no byte in the code page.
};

constexpr std::size_t kXcfgMaxText = 128;  // longer names and texts are cut
// Attribute values keep the widest text a protocol record holds (255
// characters and its terminator), so that every saved project reads back.
constexpr std::size_t kXcfgMaxValue = 255;

// Texts point into the tree's own storage and live as long as the tree.
struct XcfgAttribute
{
    std::string_view name;
    std::string_view value;
    bool value_cut = false;  // the value in the file was longer than kXcfgMaxValue
};

struct XcfgNode
{
    std::string_view name;
    std::string_view text;  // trimmed character data; the last non-blank piece
    // The attributes in document order, packed in the tree's storage: read
    // them with XcfgFindAttribute and XcfgGetAttribute.
    const unsigned char* attributes = nullptr;
    int attribute_count = 0;
    bool text_cut = false;
    XcfgNode* next_sibling = nullptr;
    XcfgNode* first_child = nullptr;
};

// Where a text stopped being well-formed XML, and why (expat's words); 0
// and empty unless the parse failed so.
struct XcfgSyntaxError
{
    int line = 0;
    int column = 0;
    const char* text = "";
};

struct XcfgBlock;

// The loaded document. Its nodes, attribute lists and texts are laid out in a
// few large blocks that the tree owns and frees when it goes.
struct XcfgTree
{
    XcfgNode* root = nullptr;
    XcfgBlock* blocks = nullptr;
    XcfgSyntaxError error;  // of the last load

    XcfgTree() = default;
    XcfgTree(const XcfgTree&) = delete;
    XcfgTree& operator=(const XcfgTree&) = delete;
    ~XcfgTree();
};

// Parses the file into `tree` (whatever it held is freed first). After a
// failure the tree holds the elements started so far.
int XcfgLoadFile(XcfgTree* tree, const char* path);
// The same parse over bytes in memory, fed to expat in the same chunks.
int XcfgLoadBuffer(XcfgTree* tree, const char* data, std::size_t size);
// Frees everything the tree holds; the tree is empty after.
void XcfgFreeTree(XcfgTree* tree);

// 0, XCFG_INVALID or XCFG_NO_ROOT: exact comparison of the root's name.
int XcfgCheckRootName(const XcfgTree* tree, const char* name);

// With count > 0, walks down count levels, at each level searching the first
// child of the current node and its later siblings for that level's name;
// with count 0, searches `node` and its later siblings for the first name.
// `found` is set to none first. Missing names count as not found.
int XcfgFindChildPath(const XcfgNode** found, const XcfgNode* node, int count,
                      const char* const* names, std::size_t name_count);

template <class... Names>
int XcfgFindChild(const XcfgNode** found, const XcfgNode* node, int count, Names... names)
{
    const char* const list[] = {static_cast<const char*>(names)..., nullptr};
    return XcfgFindChildPath(found, node, count, list, sizeof...(names));
}

// Sets `value` to none first, then to the first attribute of that exact name.
int XcfgFindAttribute(const XcfgNode* node, const char* name, XcfgAttribute* value);
// The node's attribute at `index` (from 0, in document order); false, with an
// empty attribute, past the last.
bool XcfgGetAttribute(const XcfgNode* node, int index, XcfgAttribute* attribute);

// Copies the named attribute's value, or the node's text when `name` is null,
// into `buffer` and zero-fills it up to `limit` bytes. A value that does not
// fit with its terminator, or that was cut on load, gives XCFG_TOO_LARGE and
// an empty buffer: nothing is cut or left unterminated.
int XcfgGetString(const XcfgNode* node, const char* name, char* buffer, std::size_t limit);
// The same value as a view into the tree, with the same rule: a value that
// does not fit a buffer of `limit` bytes gives XCFG_TOO_LARGE.
int XcfgGetText(const XcfgNode* node, const char* name, std::string_view* text, std::size_t limit);

// Reads the named attribute's value, or the node's text when `name` is null,
// as a decimal integer from 0 to 2147483647.
int XcfgGetInt(const XcfgNode* node, const char* name, int* value);
// The same over a text; `cut` says it was cut on load.
int XcfgTextToInt(std::string_view text, bool cut, int* value);

// A reader of the elements as the parse meets them, which keeps of the
// document only what it takes. It sees what a tree would hold: names cut at
// kXcfgMaxText, values at kXcfgMaxValue with value_cut set, as single bytes;
// the texts live until the call returns. A call that throws std::bad_alloc
// stops the parse with ENOMEM.
class XcfgElementHandler
{
public:
    // The document element has depth 1; the attributes are in document order.
    virtual void OnStartElement(int depth, std::string_view name, const XcfgAttribute* attributes, int count) = 0;
    virtual void OnEndElement(int depth) = 0;

protected:
    ~XcfgElementHandler() = default;
};

// Parses as XcfgLoadFile and XcfgLoadBuffer do, with the same results, log
// lines and chunks, but hands each element to `handler` instead of building
// a tree.
int XcfgReadFile(XcfgElementHandler* handler, const char* path, XcfgSyntaxError* error);
int XcfgReadBuffer(XcfgElementHandler* handler, const char* data, std::size_t size, XcfgSyntaxError* error);
