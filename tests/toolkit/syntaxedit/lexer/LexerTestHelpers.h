#pragma once

#include "CXTPSyntaxEditHighlightSchema.h"
#include "CXTPSyntaxEditLexClassTree.h"
#include "CXTPSyntaxEditSchemeFileStore.h"

#include <string>

#include "SyntaxEditTestHelpers.h"

// A fresh folder under the working directory, removed with its contents.
class CLexerTempFolder
{
public:
    CLexerTempFolder();
    ~CLexerTempFolder();
    CLexerTempFolder(const CLexerTempFolder&) = delete;
    CLexerTempFolder& operator=(const CLexerTempFolder&) = delete;

    // The path of a file in the folder.
    std::string PathOf(const char* name) const;

private:
    std::string m_path;
};

std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);

// The class blocks of a scheme text, as the store reads them.
CXTPSyntaxEditSchemeClassList ParseScheme(const std::string& text);

// "name[first-last] key=v1|v2@line/length; ..." for each block, one line each.
std::string DescribeBlocks(const CXTPSyntaxEditSchemeClassList& list);

typedef CXTPSyntaxEditRefT<CXTPSyntaxEditLexClassTree> CLexClassTreeRef;

// A class tree built from class blocks as a text schema builds one: a plain
// template per block, named, given each property in order; then Build.
CLexClassTreeRef BuildClassTree(const CXTPSyntaxEditSchemeClassList& blocks, BOOL* pbBuilt = nullptr);
CLexClassTreeRef BuildClassTree(const std::string& schemeText, BOOL* pbBuilt = nullptr);

// "root#1(A#2(B#3),C#4)": an instance list with names, "ClassID"s, child
// lists, dynamic children marked "~" and a self child marked "@".
std::string DescribeInstances(CXTPSyntaxEditRuleRefArray& list);

// A property made of a key such as "start:tag" and the values as written.
CXTPSyntaxEditSchemeProperty MakeProperty(const char* key, std::initializer_list<const char*> values);

// The folder of the shipped colouring configuration beside the program.
std::string ShippedConfigFolder();

// Text schemas -----------------------------------------------------------------

typedef CXTPSyntaxEditRefT<CXTPSyntaxEditHighlightSchema> CSchemaRef;
typedef CXTPSyntaxEditRefT<CXTPSyntaxEditTextStream> CStreamRef;

// The shipped C scheme's text.
std::string ShippedCScheme();
// A schema built from a scheme text; pbBuilt receives BuildRules' result.
CSchemaRef MakeSchema(const std::string& schemeText, BOOL* pbBuilt = nullptr);
// A buffer holding the bytes as a file with that extension.
BufferPtr MakeTextBuffer(const std::string& text, const char* lpszExtension = ".c");
CStreamRef MakeStream(CXTPSyntaxEditBufferManager& buffer);
// A whole parse of the buffer with the background classes; the result word.
int ParseAll(CXTPSyntaxEditHighlightSchema& schema, CXTPSyntaxEditBufferManager& buffer);
// One line per block in chain order: "Class r:c-r:c sw/ew ^parent", parent
// the index of the parent block in the chain (-1 none, ? not in the chain).
std::string DescribeChain(CXTPSyntaxEditParsedBlock* pFirst);
std::string DescribeChain(CXTPSyntaxEditHighlightSchema& schema);
// The runs of a row: "start-end:colour" with the text colour in hex.
std::string DescribeRuns(const CArray<CXTPSyntaxEditTextStyle>& runs);
// The blocks of the chain in order.
std::vector<CXTPSyntaxEditParsedBlock*> ChainBlocks(CXTPSyntaxEditHighlightSchema& schema);
