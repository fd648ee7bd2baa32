#include "XcfgTree.h"

#include "Diagnostic.h"

#include <expat.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace {

constexpr std::size_t kChunkSize = 1024;

// Diagnostic lines, kept in the GBK code page as the reader has always
// written them: open failed, parser not created, read failed, parse failed,
// node, attribute list and stack entry not allocated.
const char kOpenFailed[] = "[QRX.XCFG] \xB4\xF2\xBF\xAA\xCE\xC4\xBC\xFE[%s]\xCA\xA7\xB0\xDC[errno: %d]!\n";
const char kCreateFailed[] = "[QRX.XCFG] \xB4\xB4\xBD\xA8 XML_Parser \xCA\xA7\xB0\xDC!\n";
const char kReadFailed[] = "[QRX.XCFG] \xB6\xC1\xCE\xC4\xBC\xFE[%s]\xCA\xA7\xB0\xDC[errno: %d]!\n";
const char kParseFailed[] =
    "[QRX.XCFG] \xBD\xE2\xCE\xF6\xCA\xA7\xB0\xDC! \xB4\xED\xCE\xF3\xD0\xC5\xCF\xA2: `%s' at %d, %d: %s\n";
const char kNodeFailed[] = "[QRX.XCFG] \xB7\xD6\xC5\xE4\xD0\xC2 TAG \xBD\xE1\xB5\xE3\xCA\xA7\xB0\xDC[errno: %d]!\n";
const char kAttributesFailed[] =
    "[QRX.XCFG] \xB7\xD6\xC5\xE4\xBD\xE1\xB5\xE3\xCA\xF4\xD0\xD4\xC1\xD0\xB1\xED\xCA\xA7\xB0\xDC[errno: %d]!\n";
const char kStackFailed[] =
    "[QRX.XCFG] \xB1\xEA\xC7\xA9\xD5\xBB\xB7\xD6\xC5\xE4\xD0\xC2\xBD\xE1\xB5\xE3\xCA\xA7\xB0\xDC[errno: %d]!\n";

// Storage of one tree: blocks of at least kBlockSize bytes, handed out in
// order and freed together.
constexpr std::size_t kBlockSize = 64 * 1024;

struct StackEntry
{
    StackEntry* older = nullptr;
    XcfgNode* node = nullptr;
    int depth = 0;
};

// Names are kept as records of their length (one byte, at most kXcfgMaxText)
// and their bytes. Element and attribute names repeat on every element of a
// kind: each distinct name is stored once per tree and shared. Only names of
// plain ASCII are shared (they need no conversion); once the table is full,
// later new names are stored one by one.
class NameTable
{
public:
    // The shared record of `name`, stored now when it is new; null when the
    // name cannot be shared. Sets *error to ENOMEM when memory runs out.
    const unsigned char* Share(XcfgTree* tree, std::string_view name, std::uint32_t hash, int* error);

private:
    static constexpr std::size_t kSlots = 512;  // a power of two
    static constexpr std::size_t kMaxNames = kSlots * 3 / 4;

    const unsigned char* m_slots[kSlots] = {};
    std::size_t m_count = 0;
};

struct ParseState
{
    StackEntry* top = nullptr;
    int depth = 0;
    XcfgTree* tree = nullptr;
    int error = 0;
    NameTable names;

    ~ParseState()
    {
        while (top)
            Pop();
    }

    void Pop()
    {
        StackEntry* entry = top;
        top = entry->older;
        delete entry;
    }
};

} // namespace

struct XcfgBlock
{
    XcfgBlock* older = nullptr;
    std::size_t used = 0;
    std::size_t capacity = 0;
};

namespace {

constexpr std::size_t kAlign = alignof(std::max_align_t);
constexpr std::size_t kBlockHeader = (sizeof(XcfgBlock) + kAlign - 1) / kAlign * kAlign;

// Room for `size` bytes in the tree's storage, aligned for any record of
// pointers and ints, or not at all for text; null when memory runs out. The
// caller constructs what it puts there.
void* Allocate(XcfgTree* tree, std::size_t size, std::size_t align = alignof(XcfgNode))
{
    XcfgBlock* block = tree->blocks;
    std::size_t start = block ? (block->used + align - 1) / align * align : 0;
    if (!block || start > block->capacity || block->capacity - start < size)
    {
        std::size_t capacity = size > kBlockSize ? size : kBlockSize;
        void* memory = ::operator new(kBlockHeader + capacity, std::nothrow);
        if (!memory)
            return nullptr;
        block = new (memory) XcfgBlock();
        block->capacity = capacity;
        block->older = tree->blocks;
        tree->blocks = block;
        start = 0;
    }
    void* room = reinterpret_cast<unsigned char*>(block) + kBlockHeader + start;
    block->used = start + size;
    return room;
}

// expat hands every text over as UTF-8 while the file declares ISO-8859-1:
// each character goes back to its one byte. Writes at most `width` bytes to
// `out` and says how many, and whether the text was longer. EILSEQ for a
// character above 0xFF.
int ToLatin1(std::string_view utf8, char* out, std::size_t width, std::size_t* length, bool* cut)
{
    std::size_t n = 0;
    bool longer = false;
    for (std::size_t i = 0; i < utf8.size(); ++i)
    {
        auto c = static_cast<unsigned char>(utf8[i]);
        if (c >= 0x80)
        {
            if ((c != 0xC2 && c != 0xC3) || i + 1 >= utf8.size())
                return EILSEQ;
            c = static_cast<unsigned char>(((c & 0x03) << 6) | (utf8[++i] & 0x3F));
        }
        if (n < width)
            out[n++] = static_cast<char>(c);
        else
            longer = true;
    }
    *length = n;
    if (cut)
        *cut = longer;
    return 0;
}

// The number of bytes the UTF-8 text has once each character is one byte.
std::size_t Latin1Length(std::string_view utf8)
{
    std::size_t n = 0;
    for (char c : utf8)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

// The text in the tree's storage as single bytes, cut at `width`. EILSEQ or
// ENOMEM.
int StoreLatin1(XcfgTree* tree, std::string_view utf8, std::string_view* out, bool* cut, std::size_t width)
{
    auto* bytes = static_cast<char*>(Allocate(tree, utf8.size() < width ? utf8.size() : width, 1));
    if (!bytes)
        return ENOMEM;
    std::size_t length = 0;
    if (int error = ToLatin1(utf8, bytes, width, &length, cut))
        return error;
    *out = std::string_view(bytes, length);
    return 0;
}

// A name record in the tree's storage: its length, then its bytes.
unsigned char* NewNameRecord(XcfgTree* tree, std::size_t length)
{
    auto* record = static_cast<unsigned char*>(Allocate(tree, 1 + length, 1));
    if (record)
        record[0] = static_cast<unsigned char>(length);
    return record;
}

std::string_view NameOf(const unsigned char* record)
{
    return std::string_view(reinterpret_cast<const char*>(record + 1), record[0]);
}

const unsigned char* NameTable::Share(XcfgTree* tree, std::string_view name, std::uint32_t hash, int* error)
{
    for (std::size_t slot = hash & (kSlots - 1);; slot = (slot + 1) & (kSlots - 1))
    {
        const unsigned char*& entry = m_slots[slot];
        if (!entry)
        {
            if (m_count == kMaxNames)
                return nullptr;
            unsigned char* record = NewNameRecord(tree, name.size());
            if (!record)
            {
                *error = ENOMEM;
                return nullptr;
            }
            std::memcpy(record + 1, name.data(), name.size());
            entry = record;
            ++m_count;
        }
        if (NameOf(entry) == name)
            return entry;
    }
}

// The record of an element or attribute name, cut at kXcfgMaxText bytes;
// null with *error set on failure.
const unsigned char* StoreName(ParseState* state, const XML_Char* name, int* error)
{
    std::uint32_t hash = 2166136261u;  // FNV-1a
    bool ascii = true;
    std::size_t length = 0;
    for (; name[length]; ++length)
    {
        auto c = static_cast<unsigned char>(name[length]);
        ascii = ascii && c < 0x80;
        hash = (hash ^ c) * 16777619u;
    }
    const std::string_view text(name, length);
    if (ascii && length <= kXcfgMaxText)
    {
        if (const unsigned char* shared = state->names.Share(state->tree, text, hash, error))
            return shared;
        if (*error)
            return nullptr;
    }
    unsigned char* record = NewNameRecord(state->tree, std::min(Latin1Length(text), kXcfgMaxText));
    if (!record)
    {
        *error = ENOMEM;
        return nullptr;
    }
    std::size_t stored = 0;
    *error = ToLatin1(text, reinterpret_cast<char*>(record + 1), record[0], &stored, nullptr);
    return *error ? nullptr : record;
}

void Fail(ParseState* state, int error, const char* line)
{
    DiagnosticPrintf(line, error);
    state->error = error;
}

// A node's attributes are packed one after the other: the address of the
// name's record, the value's length (its top bit set when the value was cut)
// and the value's bytes. A design's field of eleven attributes so takes
// about 160 bytes of the tree instead of an array of views.
constexpr std::size_t kNamePart = sizeof(const unsigned char*);
constexpr std::size_t kLengthPart = 2;
constexpr unsigned kCutBit = 0x8000;

bool FillAttributes(ParseState* state, XcfgNode* node, const XML_Char** pairs)
{
    int count = 0;
    std::size_t size = 0;
    for (; pairs[2 * count]; ++count)
        size += kNamePart + kLengthPart + std::min(Latin1Length(pairs[2 * count + 1]), kXcfgMaxValue);
    if (count == 0)
        return true;
    auto* packed = static_cast<unsigned char*>(Allocate(state->tree, size, 1));
    if (!packed)
    {
        Fail(state, ENOMEM, kAttributesFailed);
        return false;
    }
    node->attributes = packed;
    for (int i = 0; i < count; ++i)
    {
        int error = 0;
        const unsigned char* name = StoreName(state, pairs[2 * i], &error);
        std::size_t length = 0;
        bool cut = false;
        if (!error)
            error = ToLatin1(pairs[2 * i + 1], reinterpret_cast<char*>(packed + kNamePart + kLengthPart),
                             kXcfgMaxValue, &length, &cut);
        if (error)
        {
            state->error = error;
            return false;
        }
        std::memcpy(packed, &name, kNamePart);
        const unsigned word = static_cast<unsigned>(length) | (cut ? kCutBit : 0);
        packed[kNamePart] = static_cast<unsigned char>(word & 0xFF);
        packed[kNamePart + 1] = static_cast<unsigned char>(word >> 8);
        packed += kNamePart + kLengthPart + length;
        // Counted as filled, so that a reader never walks past them.
        node->attribute_count = i + 1;
    }
    return true;
}

// The attribute packed at `at`; the place of the next one.
const unsigned char* Unpack(const unsigned char* at, XcfgAttribute* attribute)
{
    const unsigned char* name;
    std::memcpy(&name, at, kNamePart);
    const unsigned word = at[kNamePart] | static_cast<unsigned>(at[kNamePart + 1]) << 8;
    const std::size_t length = word & ~kCutBit;
    attribute->name = NameOf(name);
    attribute->value = std::string_view(reinterpret_cast<const char*>(at + kNamePart + kLengthPart), length);
    attribute->value_cut = (word & kCutBit) != 0;
    return at + kNamePart + kLengthPart + length;
}

// Puts the new node where its depth says, relative to the newest entry.
void LinkNode(ParseState* state, XcfgNode* node)
{
    if (!state->top)
    {
        state->tree->root = node;
        return;
    }
    if (state->top->depth < state->depth)
    {
        state->top->node->first_child = node;
        return;
    }
    while (state->top->depth > state->depth)
        state->Pop();
    state->top->node->next_sibling = node;
}

void XMLCALL XcfgOnStartElement(void* data, const XML_Char* name, const XML_Char** pairs)
{
    auto* state = static_cast<ParseState*>(data);
    if (state->error)
        return;
    ++state->depth;
    void* room = Allocate(state->tree, sizeof(XcfgNode));
    if (!room)
        return Fail(state, ENOMEM, kNodeFailed);
    auto* node = new (room) XcfgNode();
    int error = 0;
    const unsigned char* record = StoreName(state, name, &error);
    if (!record)
    {
        state->error = error;
        return;
    }
    node->name = NameOf(record);
    if (!FillAttributes(state, node, pairs))
        return;
    LinkNode(state, node);
    // An entry of the same depth stands for the previous sibling, which no
    // later element links to: the new node takes its place. So a run of
    // siblings needs one entry, not one each.
    if (state->top && state->top->depth == state->depth)
    {
        state->top->node = node;
        return;
    }
    auto* entry = new (std::nothrow) StackEntry();
    if (!entry)
        return Fail(state, ENOMEM, kStackFailed);
    entry->older = state->top;
    entry->node = node;
    entry->depth = state->depth;
    state->top = entry;
}

void XMLCALL XcfgOnEndElement(void* data, const XML_Char*)
{
    auto* state = static_cast<ParseState*>(data);
    if (!state->error)
        --state->depth;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

void XMLCALL XcfgOnCharacterData(void* data, const XML_Char* characters, int length)
{
    auto* state = static_cast<ParseState*>(data);
    if (state->error || !state->top)
        return;
    std::string_view text(characters, static_cast<std::size_t>(length));
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    if (text.empty())
        return;
    XcfgNode* node = state->top->node;
    if (int error = StoreLatin1(state->tree, text, &node->text, &node->text_cut, kXcfgMaxText))
        state->error = error;
}

// ---- reading without a tree ----------------------------------------------

// The parse state of a reader that keeps no tree: the current element's
// texts as the tree would hold them, in buffers reused from element to
// element.
struct StreamState
{
    XcfgElementHandler* handler = nullptr;
    int depth = 0;
    int error = 0;
    std::string_view name;
    std::vector<XcfgAttribute> attributes;
    std::string converted;  // the texts that are not plain ASCII, as single bytes

    int Convert(const XML_Char* element, const XML_Char** pairs);
};

// A text of expat's that is plain ASCII as a view of expat's own bytes, cut
// at `width`; false, with only its length set, for another text.
bool PlainText(const XML_Char* utf8, std::size_t width, std::string_view* text, bool* cut, std::size_t* length)
{
    std::size_t n = 0;
    unsigned char high = 0;
    for (; utf8[n]; ++n)
        high |= static_cast<unsigned char>(utf8[n]);
    *length = n;
    if (high >= 0x80)
        return false;
    *text = std::string_view(utf8, std::min(n, width));
    if (cut)
        *cut = n > width;
    return true;
}

// Plain ASCII is its own single-byte text: only the other texts are
// converted, into `converted`, which is sized for all of them before the
// first is written so that no view moves.
int StreamState::Convert(const XML_Char* element, const XML_Char** pairs)
{
    std::size_t count = 0;
    while (pairs[2 * count])
        ++count;
    attributes.resize(count);
    std::size_t need = 0;
    bool plain = true;
    auto measure = [&](const XML_Char* utf8, std::size_t width, std::string_view* text, bool* cut) {
        std::size_t length = 0;
        if (PlainText(utf8, width, text, cut, &length))
            return;
        plain = false;
        need += std::min(length, width);
    };
    measure(element, kXcfgMaxText, &name, nullptr);
    for (std::size_t i = 0; i < count; ++i)
    {
        measure(pairs[2 * i], kXcfgMaxText, &attributes[i].name, nullptr);
        measure(pairs[2 * i + 1], kXcfgMaxValue, &attributes[i].value, &attributes[i].value_cut);
    }
    if (plain)
        return 0;
    converted.resize(need);
    char* out = converted.data();
    auto convert = [&](const XML_Char* utf8, std::size_t width, std::string_view* text, bool* cut) {
        std::size_t length = 0;
        if (PlainText(utf8, width, text, cut, &length))
            return 0;
        bool longer = false;
        if (int error = ToLatin1(std::string_view(utf8, length), out, width, &length, &longer))
            return error;
        *text = std::string_view(out, length);
        if (cut)
            *cut = longer;
        out += length;
        return 0;
    };
    int error = convert(element, kXcfgMaxText, &name, nullptr);
    for (std::size_t i = 0; i < count && !error; ++i)
    {
        error = convert(pairs[2 * i], kXcfgMaxText, &attributes[i].name, nullptr);
        if (!error)
            error = convert(pairs[2 * i + 1], kXcfgMaxValue, &attributes[i].value, &attributes[i].value_cut);
    }
    return error;
}

void XMLCALL StreamOnStartElement(void* data, const XML_Char* name, const XML_Char** pairs)
{
    auto* state = static_cast<StreamState*>(data);
    if (state->error)
        return;
    ++state->depth;
    try
    {
        if ((state->error = state->Convert(name, pairs)) != 0)
            return;
        state->handler->OnStartElement(state->depth, state->name, state->attributes.data(),
                                       static_cast<int>(state->attributes.size()));
    }
    catch (const std::bad_alloc&)
    {
        state->error = ENOMEM;
    }
}

void XMLCALL StreamOnEndElement(void* data, const XML_Char*)
{
    auto* state = static_cast<StreamState*>(data);
    if (state->error)
        return;
    try
    {
        state->handler->OnEndElement(state->depth);
    }
    catch (const std::bad_alloc&)
    {
        state->error = ENOMEM;
    }
    --state->depth;
}

// The text is not kept, but a character the code page has no byte for fails
// the parse as it would fail a tree's load.
void XMLCALL StreamOnCharacterData(void* data, const XML_Char* characters, int length)
{
    auto* state = static_cast<StreamState*>(data);
    if (state->error)
        return;
    std::size_t stored = 0;
    state->error = ToLatin1(std::string_view(characters, static_cast<std::size_t>(length)), nullptr, 0, &stored,
                            nullptr);
}

// ---- the parse ---------------------------------------------------------------

struct ParserDeleter
{
    void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};
using ParserPtr = std::unique_ptr<std::remove_pointer_t<XML_Parser>, ParserDeleter>;

// Feeds the chunks that `read` yields to a new parser whose handlers work on
// `state`; stops after a chunk in which they set *state_error. `read` fills
// up to kChunkSize bytes and returns their count, sets *end at the end of the
// input, and returns -1 with an error number on failure.
template <class Read>
int Parse(void* state, const int* state_error, XML_StartElementHandler start, XML_EndElementHandler end_element,
          XML_CharacterDataHandler text, XcfgSyntaxError* syntax, const char* label, Read read)
{
    *syntax = {};
    ParserPtr parser(XML_ParserCreate(nullptr));
    if (!parser)
    {
        DiagnosticPrintf("%s", kCreateFailed);
        return XCFG_PARSE_FAILED;
    }
    XML_SetUserData(parser.get(), state);
    XML_SetElementHandler(parser.get(), start, end_element);
    XML_SetCharacterDataHandler(parser.get(), text);

    char chunk[kChunkSize];
    bool end = false;
    while (!end)
    {
        int error = 0;
        long count = read(chunk, &end, &error);
        if (count < 0)
        {
            DiagnosticPrintf(kReadFailed, label, error);
            return error;
        }
        if (XML_Parse(parser.get(), chunk, static_cast<int>(count), end) == XML_STATUS_ERROR)
        {
            // Lines from 1; expat counts columns from 0.
            syntax->line = static_cast<int>(XML_GetCurrentLineNumber(parser.get()));
            syntax->column = static_cast<int>(XML_GetCurrentColumnNumber(parser.get())) + 1;
            const XML_LChar* message = XML_ErrorString(XML_GetErrorCode(parser.get()));
            syntax->text = message ? message : "";
            DiagnosticPrintf(kParseFailed, label, syntax->line, syntax->column, syntax->text);
            return XCFG_PARSE_FAILED;
        }
        if (*state_error)
            return *state_error;
    }
    return XCFG_OK;
}

template <class Read>
int ParseTree(XcfgTree* tree, const char* label, Read read)
{
    ParseState state;
    state.tree = tree;
    return Parse(&state, &state.error, XcfgOnStartElement, XcfgOnEndElement, XcfgOnCharacterData, &tree->error,
                 label, read);
}

template <class Read>
int ParseStream(XcfgElementHandler* handler, XcfgSyntaxError* syntax, const char* label, Read read)
{
    StreamState state;
    state.handler = handler;
    return Parse(&state, &state.error, StreamOnStartElement, StreamOnEndElement, StreamOnCharacterData, syntax,
                 label, read);
}

struct FileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Opens the file and runs `parse` with its path as the label and a reader of
// its chunks.
template <class Run>
int ParseFile(const char* path, Run parse)
{
    // Binary mode: expat ends lines itself, and a 0x1A byte is no end of file.
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path, "rb"));
    if (!file)
    {
        int error = errno ? errno : ENOENT;
        DiagnosticPrintf(kOpenFailed, path, error);
        return error;
    }
    return parse(path, [&](char* chunk, bool* end, int* error) -> long {
        std::size_t count = std::fread(chunk, 1, kChunkSize, file.get());
        if (std::ferror(file.get()))
        {
            *error = errno ? errno : EIO;
            return -1;
        }
        *end = std::feof(file.get()) != 0;
        return static_cast<long>(count);
    });
}

// Runs `parse` over the bytes, handed over in the chunks a file is read in.
template <class Run>
int ParseBuffer(const char* data, std::size_t size, Run parse)
{
    std::size_t offset = 0;
    return parse("<memory>", [&](char* chunk, bool* end, int*) -> long {
        std::size_t count = size - offset < kChunkSize ? size - offset : kChunkSize;
        if (count)
            std::memcpy(chunk, data + offset, count);
        offset += count;
        *end = offset == size;
        return static_cast<long>(count);
    });
}

bool FindAttribute(const XcfgNode* node, std::string_view name, XcfgAttribute* attribute)
{
    const unsigned char* at = node->attributes;
    for (int i = 0; i < node->attribute_count; ++i)
    {
        at = Unpack(at, attribute);
        if (attribute->name == name)
            return true;
    }
    *attribute = {};
    return false;
}

const XcfgNode* FindSibling(const XcfgNode* node, std::string_view name)
{
    for (; node; node = node->next_sibling)
        if (node->name == name)
            return node;
    return nullptr;
}

} // namespace

XcfgTree::~XcfgTree() { XcfgFreeTree(this); }

int XcfgLoadFile(XcfgTree* tree, const char* path)
{
    XcfgFreeTree(tree);
    return ParseFile(path, [&](const char* label, auto read) { return ParseTree(tree, label, read); });
}

int XcfgLoadBuffer(XcfgTree* tree, const char* data, std::size_t size)
{
    XcfgFreeTree(tree);
    return ParseBuffer(data, size, [&](const char* label, auto read) { return ParseTree(tree, label, read); });
}

int XcfgReadFile(XcfgElementHandler* handler, const char* path, XcfgSyntaxError* error)
{
    *error = {};
    return ParseFile(path, [&](const char* label, auto read) { return ParseStream(handler, error, label, read); });
}

int XcfgReadBuffer(XcfgElementHandler* handler, const char* data, std::size_t size, XcfgSyntaxError* error)
{
    return ParseBuffer(data, size,
                       [&](const char* label, auto read) { return ParseStream(handler, error, label, read); });
}

void XcfgFreeTree(XcfgTree* tree)
{
    tree->root = nullptr;
    tree->error = {};
    while (XcfgBlock* block = tree->blocks)
    {
        tree->blocks = block->older;
        block->~XcfgBlock();
        ::operator delete(block);
    }
}

int XcfgCheckRootName(const XcfgTree* tree, const char* name)
{
    if (!tree->root)
        return XCFG_NO_ROOT;
    return tree->root->name == name ? XCFG_OK : XCFG_INVALID;
}

int XcfgFindChildPath(const XcfgNode** found, const XcfgNode* node, int count,
                      const char* const* names, std::size_t name_count)
{
    *found = nullptr;
    if (count < 0 || name_count == 0 || static_cast<std::size_t>(count) > name_count)
        return XCFG_NOT_FOUND;
    if (count == 0)
        node = FindSibling(node, names[0]);
    for (int level = 0; level < count && node; ++level)
        node = FindSibling(node->first_child, names[level]);
    if (!node)
        return XCFG_NOT_FOUND;
    *found = node;
    return XCFG_OK;
}

int XcfgFindAttribute(const XcfgNode* node, const char* name, XcfgAttribute* value)
{
    return FindAttribute(node, name, value) ? XCFG_OK : XCFG_NOT_FOUND;
}

bool XcfgGetAttribute(const XcfgNode* node, int index, XcfgAttribute* attribute)
{
    *attribute = {};
    if (index < 0 || index >= node->attribute_count)
        return false;
    const unsigned char* at = node->attributes;
    for (int i = 0; i <= index; ++i)
        at = Unpack(at, attribute);
    return true;
}

namespace {

// The attribute's value, or the node's text for no name; false when missing.
bool FindText(const XcfgNode* node, const char* name, std::string_view* text, bool* cut)
{
    if (!name)
    {
        *text = node->text;
        *cut = node->text_cut;
        return true;
    }
    XcfgAttribute attribute;
    if (!FindAttribute(node, name, &attribute))
        return false;
    *text = attribute.value;
    *cut = attribute.value_cut;
    return true;
}

} // namespace

int XcfgGetText(const XcfgNode* node, const char* name, std::string_view* text, std::size_t limit)
{
    bool cut = false;
    if (!FindText(node, name, text, &cut))
        return XCFG_NOT_FOUND;
    if (cut || text->size() >= limit)
    {
        *text = {};
        return XCFG_TOO_LARGE;
    }
    return XCFG_OK;
}

int XcfgGetString(const XcfgNode* node, const char* name, char* buffer, std::size_t limit)
{
    std::string_view text;
    int result = XcfgGetText(node, name, &text, limit);
    if (result == XCFG_NOT_FOUND)
        return result;
    if (limit)
        std::memset(buffer, 0, limit);
    // An empty text may have no storage at all (an element like <s/>).
    if (result == XCFG_OK && !text.empty())
        std::memcpy(buffer, text.data(), text.size());
    return result;
}

int XcfgGetInt(const XcfgNode* node, const char* name, int* value)
{
    std::string_view text;
    bool cut = false;
    if (!FindText(node, name, &text, &cut))
        return XCFG_NOT_FOUND;
    return XcfgTextToInt(text, cut, value);
}

int XcfgTextToInt(std::string_view text, bool cut, int* value)
{
    static constexpr std::string_view kLimit = "2147483647";
    if (text.empty())
        return XCFG_NOT_FOUND;
    for (char c : text)
        if (c < '0' || c > '9')
            return XCFG_INVALID;
    if (cut || text.size() > kLimit.size() || (text.size() == kLimit.size() && text > kLimit))
        return XCFG_TOO_LARGE;
    int result = 0;
    for (char c : text)
        result = result * 10 + (c - '0');
    *value = result;
    return XCFG_OK;
}
