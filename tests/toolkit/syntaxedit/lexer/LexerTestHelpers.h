#pragma once

#include "CXTPSyntaxEditLexClassTree.h"
#include "CXTPSyntaxEditSchemeFileStore.h"

#include <string>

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
