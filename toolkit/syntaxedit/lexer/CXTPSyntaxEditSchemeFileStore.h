#pragma once

#include "CArray.h"
#include "CMap.h"
#include "CString.h"

#include <mutex>
#include <string>

// One property line of a scheme file: "start:tag = '/*', '//'".
class CXTPSyntaxEditSchemeProperty
{
public:
    CXTPSyntaxEditSchemeProperty() = default;
    CXTPSyntaxEditSchemeProperty(const CXTPSyntaxEditSchemeProperty& other) { *this = other; }
    CXTPSyntaxEditSchemeProperty& operator=(const CXTPSyntaxEditSchemeProperty& other);

    // The name parts joined by ':'.
    CString GetKey() const;
    // Same number of name parts, equal when joined (any letter case).
    BOOL HasSameName(const CXTPSyntaxEditSchemeProperty& other) const;

    CArray<CString> m_arNameParts;  // "start:tag" is "start", "tag"
    CArray<CString> m_arValues;     // decoded; quoted values keep their quotes
    int m_nLine = 0;                // line of the key, from 1
    int m_nValueLength = 0;         // first to last value character as written
};

// One "lexClass:" block.
class CXTPSyntaxEditSchemeClassBlock
{
public:
    CXTPSyntaxEditSchemeClassBlock() = default;
    CXTPSyntaxEditSchemeClassBlock(const CXTPSyntaxEditSchemeClassBlock& other) { *this = other; }
    CXTPSyntaxEditSchemeClassBlock& operator=(const CXTPSyntaxEditSchemeClassBlock& other);

    CString m_strClassName;
    CArray<CXTPSyntaxEditSchemeProperty> m_arProperties;  // file order
    int m_nFirstLine = 0;  // line of "lexClass:"
    int m_nLastLine = 0;   // line of the last property, or the first line
};

// The blocks of one scheme file in file order, and whether a user changed
// them (0 when read).
class CXTPSyntaxEditSchemeClassList
{
public:
    CXTPSyntaxEditSchemeClassList() = default;
    CXTPSyntaxEditSchemeClassList(const CXTPSyntaxEditSchemeClassList& other) { *this = other; }
    CXTPSyntaxEditSchemeClassList& operator=(const CXTPSyntaxEditSchemeClassList& other);

    INT_PTR GetSize() const { return m_arBlocks.GetSize(); }
    CXTPSyntaxEditSchemeClassBlock& GetAt(INT_PTR nIndex) { return m_arBlocks[nIndex]; }
    const CXTPSyntaxEditSchemeClassBlock& GetAt(INT_PTR nIndex) const { return m_arBlocks[nIndex]; }
    // The first block of that class name (any letter case), or null.
    CXTPSyntaxEditSchemeClassBlock* FindBlock(LPCTSTR lpszClassName);
    void RemoveAll() { m_arBlocks.RemoveAll(); }

    CArray<CXTPSyntaxEditSchemeClassBlock> m_arBlocks;
    int m_nModified = 0;
};

// Lower-cased file path -> owned class list.
typedef CMap<CString, LPCTSTR, CXTPSyntaxEditSchemeClassList*, CXTPSyntaxEditSchemeClassList*>
    CXTPSyntaxEditSchemeClassListMap;

// The process-wide reader and writer of scheme files. It reads a file into
// class blocks, keeps a copy of the blocks of every file it read per path,
// and writes changed blocks back, keeping everything else of the file as it
// was. Every operation takes the store's lock: the registry's loading thread
// and the colour page may use it at the same time. GetClassBlocks hands out
// the store's own list, for use by one caller between loads.
class CXTPSyntaxEditSchemeFileStore
{
public:
    CXTPSyntaxEditSchemeFileStore();
    ~CXTPSyntaxEditSchemeFileStore();
    CXTPSyntaxEditSchemeFileStore(const CXTPSyntaxEditSchemeFileStore&) = delete;
    CXTPSyntaxEditSchemeFileStore& operator=(const CXTPSyntaxEditSchemeFileStore&) = delete;

    // Reads an existing file (not a folder) into the class list, and with
    // bCache keeps a copy under the lower-cased path; pBlocks receives a
    // copy of the blocks read under the same lock. A missing or unreadable
    // file changes nothing and gives FALSE.
    BOOL LoadFile(LPCTSTR lpszPath, BOOL bCache, CXTPSyntaxEditSchemeClassList* pBlocks = nullptr);
    // Parses a text into the class list, as LoadFile does with a file's text.
    void ParseText(const CString& strText);
    CXTPSyntaxEditSchemeClassList& GetClassBlocks() { return m_classList; }

    // Replaces the map's contents by copies of every cached list.
    void CopyCacheTo(CXTPSyntaxEditSchemeClassListMap& mapLists);
    static void FreeClassListMap(CXTPSyntaxEditSchemeClassListMap& mapLists);

    // Writes the list back into the file: unchanged lines stay byte for
    // byte, changed property lines get their new values, classes missing
    // from the list are dropped and new ones appended. The file is replaced
    // in one step; on failure the old file stays, the list keeps its
    // modified flag and the reason is put into *pstrError. FALSE also when
    // the list is not modified.
    BOOL SaveFile(LPCTSTR lpszPath, CXTPSyntaxEditSchemeClassList& list, CString* pstrError = nullptr);

    // Trims the text and, with bStripQuotes, removes enclosing quotes; then
    // turns the escapes \\, \a, \b, \f, \n, \r, \t, \v and \' into their
    // characters (Encode does the reverse).
    static CString DecodeSchemeValue(LPCTSTR lpszText, BOOL bStripQuotes);
    static CString EncodeSchemeValue(LPCTSTR lpszText, BOOL bStripQuotes);

    // Token classes of the scheme text; also the tokenizer's states.
    enum TokenClass
    {
        tokenNone = 0,
        tokenSeparator = 1,   // blank, tab, ','
        tokenWord = 2,        // starts with a letter
        tokenOther = 3,       // digits, '@', '_', '-', '.' and the like
        tokenQuoted = 4,      // '...'
        tokenComment = 5,     // '/' to the end of the line
        tokenLineEnd = 6,     // a run of CR and LF
        tokenAssignment = 7   // a run of '=' and ':'
    };

private:
    static BOOL ReadFileText(LPCTSTR lpszPath, std::string& strRaw, CString* pstrError);
    BOOL LoadFileLocked(LPCTSTR lpszPath, BOOL bCache, CString* pstrError, std::string* pstrRaw = nullptr);
    void ParseTextLocked(const CString& strText);
    void ParseBlock(CXTPSyntaxEditSchemeClassBlock& block);
    BOOL IsLexClassToken() const;
    // Reads one raw token (a separator is one character) and returns its class.
    int NextTokenStep();
    // The next token that is not a separator or comment; tokenNone at the end.
    int ReadToken();
    BOOL SaveFileLocked(LPCTSTR lpszPath, CXTPSyntaxEditSchemeClassList& list, CString& strError);
    static BOOL WriteFileInOneStep(LPCTSTR lpszPath, const std::string& strText, CString& strError);
    int ReadChar();
    void PutBack();

    std::recursive_mutex m_lock;
    CString m_strText;
    // Tokenizer state.
    int m_nLine = 1;
    int m_nLastLineFeed = -1;  // position of the last line feed counted
    int m_nPos = 0;
    int m_nEnd = 0;
    int m_nTokenClass = tokenNone;
    int m_nTokenStart = 0;     // position of the token's first character
    int m_nTokenEnd = 0;       // just after its last character
    int m_nMark = 0;           // just after the last value token read
    CString m_strToken;

    CXTPSyntaxEditSchemeClassList m_classList;
    CXTPSyntaxEditSchemeClassListMap m_mapCache;
};

// The store of the process, made on first use.
CXTPSyntaxEditSchemeFileStore* GetSchemeFileStore();
