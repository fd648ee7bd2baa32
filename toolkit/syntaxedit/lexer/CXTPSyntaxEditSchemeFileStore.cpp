/*
 * Reads scheme files, made of "lexClass:" blocks of "key = values" lines, into class lists, and
 * writes changed lists back into the file line by line. Loading runs ReadFileText and then
 * ParseTextLocked, which drives the tokenizer (ReadChar, NextTokenStep, ReadToken) through
 * ParseBlock into m_classList; the result can also be copied into a cache keyed by the lower-cased
 * path. Saving reads and parses the file on disk again, then copies its lines through
 * CSchemeWriter, rewriting, dropping or appending property lines and blocks to match the caller's
 * list. The new text goes in place through a temporary file. The tokenizer state, m_classList and
 * the cache are shared, so the public entries take the recursive m_lock, and the Locked methods
 * expect it to be held.
 */
#include "CXTPSyntaxEditSchemeFileStore.h"

#include "CException.h"
#include "CFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// Scheme files are small; a bigger file is refused rather than read whole.
const ULONGLONG kMaxSchemeFileBytes = 64u * 1024u * 1024u;

// Opens a class block. ReadToken joins a "lexClass" word and the colon directly after it into this
// one token, and blocks are matched against it in any letter case.
const char kLexClassToken[] = "lexClass:";

bool IsSeparatorChar(int ch)
{
    return ch == ' ' || ch == '\t' || ch == ',';
}

bool IsLineEndChar(int ch)
{
    return ch == '\r' || ch == '\n';
}

bool IsAssignmentChar(int ch)
{
    return ch == '=' || ch == ':';
}

bool IsLetter(int ch)
{
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
}

// The first character of a token picks its class. Digits, other punctuation and bytes above 127
// fall to tokenOther, and every slash starts a comment.
int ClassifyChar(int ch)
{
    if (IsSeparatorChar(ch))
        return CXTPSyntaxEditSchemeFileStore::tokenSeparator;
    if (IsLineEndChar(ch))
        return CXTPSyntaxEditSchemeFileStore::tokenLineEnd;
    if (IsAssignmentChar(ch))
        return CXTPSyntaxEditSchemeFileStore::tokenAssignment;
    if (ch == '\'')
        return CXTPSyntaxEditSchemeFileStore::tokenQuoted;
    if (ch == '/')
        return CXTPSyntaxEditSchemeFileStore::tokenComment;
    if (IsLetter(ch))
        return CXTPSyntaxEditSchemeFileStore::tokenWord;
    return CXTPSyntaxEditSchemeFileStore::tokenOther;
}

// Whether a character continues a token of the given class.
bool Continues(int nClass, int ch)
{
    // A word stops at a quote, slash, separator, line end, '=' or ':', but an other token runs
    // over '=', ':' and quotes, so "12=3" is one token while "a=3" is three. A run of CR and LF is
    // one line-end token, and "==" or ":=" is one assignment token.
    switch (nClass)
    {
    case CXTPSyntaxEditSchemeFileStore::tokenWord:
        return ch != '\'' && ch != '/' && !IsSeparatorChar(ch) && !IsLineEndChar(ch) && !IsAssignmentChar(ch);
    case CXTPSyntaxEditSchemeFileStore::tokenOther:
        return !IsSeparatorChar(ch) && !IsLineEndChar(ch) && ch != '/';
    case CXTPSyntaxEditSchemeFileStore::tokenComment:
        return !IsLineEndChar(ch);
    case CXTPSyntaxEditSchemeFileStore::tokenLineEnd:
        return IsLineEndChar(ch);
    case CXTPSyntaxEditSchemeFileStore::tokenAssignment:
        return IsAssignmentChar(ch);
    default:
        return false;
    }
}

// Whether a quote that follows the text is escaped: an odd run of
// backslashes before it ("\\" is an escaped backslash, so "'\\'" closes).
bool EndsInEscape(const CString& str)
{
    // The scan stops before index 0, the opening quote. For a quote, an a and two backslashes the
    // count is 2, which is even, so the quote that follows closes the value.
    int nBackslashes = 0;
    for (int i = str.GetLength() - 1; i > 0 && str[i] == '\\'; --i)
        ++nBackslashes;
    return (nBackslashes % 2) != 0;
}

bool IsQuoted(const CString& str)
{
    return str.GetLength() >= 2 && str[0] == '\'' && str[str.GetLength() - 1] == '\'';
}

// The escapes of scheme values, in the order the decoder applies them
// (backslash pairs first, through a placeholder byte).
struct SchemeEscape
{
    LPCTSTR lpszEscaped;
    LPCTSTR lpszChar;
};
const SchemeEscape kEscapes[] = {{"\\a", "\a"}, {"\\b", "\b"}, {"\\f", "\f"}, {"\\n", "\n"},
                           {"\\r", "\r"}, {"\\t", "\t"}, {"\\v", "\v"}, {"\\'", "'"}};

CString EscapeText(CString str)
{
    // Backslashes are hidden first so that the backslashes the escapes add are not doubled again.
    // Afterwards each hidden one comes back as two: a single backslash is written as two, and a
    // tab becomes a backslash and t.
    str.Replace("\\", "\x02");
    for (const SchemeEscape& escape : kEscapes)
        str.Replace(escape.lpszChar, escape.lpszEscaped);
    str.Replace("\x02", "\\\\");
    str.Replace("\x01", "'");
    return str;
}

CString TrimAndStrip(LPCTSTR lpszText, BOOL bStripQuotes)
{
    CString str(lpszText);
    str.Trim();
    if (bStripQuotes && IsQuoted(str))
        str = str.Mid(1, str.GetLength() - 2);
    return str;
}

// A value as it is written back: a quoted value keeps its quotes around its
// escaped inside; a plain value that would not read back as one plain
// token is quoted.
CString ValueForWriting(const CString& strValue)
{
    // Values read from a file keep their quotes, because ParseBlock decodes without stripping
    // them, so they come back here quoted as they were.
    if (IsQuoted(strValue))
        return "'" + EscapeText(strValue.Mid(1, strValue.GetLength() - 2)) + "'";
    CString strEscaped = EscapeText(strValue);
    // An empty value has no class and is always quoted, giving two quotes. "red" stays plain,
    // while "a b" is quoted because the space would end the word.
    int nClass = strEscaped.IsEmpty() ? CXTPSyntaxEditSchemeFileStore::tokenNone
                                      : ClassifyChar(static_cast<unsigned char>(strEscaped[0]));
    bool bPlain = nClass == CXTPSyntaxEditSchemeFileStore::tokenWord || nClass == CXTPSyntaxEditSchemeFileStore::tokenOther;
    for (int i = 1; bPlain && i < strEscaped.GetLength(); ++i)
        bPlain = Continues(nClass, static_cast<unsigned char>(strEscaped[i]));
    return bPlain ? strEscaped : "'" + strEscaped + "'";
}

CString JoinValues(const CArray<CString>& arValues)
{
    // Values are joined by a comma and a space, which the tokenizer reads as separators, so each
    // value reads back as one token.
    CString strJoined;
    for (INT_PTR i = 0; i < arValues.GetSize(); ++i)
    {
        if (i > 0)
            strJoined += ", ";
        strJoined += ValueForWriting(arValues[i]);
    }
    return strJoined;
}

bool SameValues(const CArray<CString>& a, const CArray<CString>& b)
{
    // Order and letter case count, so the same values in another order are a change.
    if (a.GetSize() != b.GetSize())
        return false;
    for (INT_PTR i = 0; i < a.GetSize(); ++i)
    {
        if (a[i] != b[i])
            return false;
    }
    return true;
}

// The lines of a file, element n being line n (from 1), each with its own
// line end ("\r\n", "\n", or none for a last line without one). Lines end
// at line feeds, as the tokenizer counts them.
struct CSchemeLines
{
    explicit CSchemeLines(const std::string& strRaw)
    {
        // Element 0 is an empty slot, so that indexes are the tokenizer's line numbers, which
        // start at 1.
        arText.emplace_back();
        arEnd.emplace_back();
        std::size_t nStart = 0;
        while (nStart < strRaw.size())
        {
            // Lines are split at line feeds only; a CR directly before the feed goes into the line
            // end, and a CR elsewhere stays in the text. For "a\r\nb" the texts are "a" and "b"
            // and the ends are "\r\n" and none. A text ending in a feed gets no empty last line.
            std::size_t nFeed = strRaw.find('\n', nStart);
            if (nFeed == std::string::npos)
            {
                arText.push_back(strRaw.substr(nStart));
                arEnd.emplace_back();
                break;
            }
            // The test stays inside this line, and at the text's start it does not look before
            // index 0.
            std::size_t nTextEnd = (nFeed > nStart && strRaw[nFeed - 1] == '\r') ? nFeed - 1 : nFeed;
            arText.push_back(strRaw.substr(nStart, nTextEnd - nStart));
            arEnd.push_back(strRaw.substr(nTextEnd, nFeed + 1 - nTextEnd));
            if (strDefaultEnd.empty())
                strDefaultEnd = arEnd.back();
            nStart = nFeed + 1;
        }
        // An empty file, or one without any feed, gets CR LF for the new lines written to it.
        if (strDefaultEnd.empty())
            strDefaultEnd = "\r\n";
    }
    int GetCount() const { return static_cast<int>(arText.size()) - 1; }

    std::vector<std::string> arText;
    std::vector<std::string> arEnd;
    std::string strDefaultEnd;  // the file's first line end, CR LF without one
};

// Collects the new text of a file line by line.
class CSchemeWriter
{
public:
    explicit CSchemeWriter(const CSchemeLines& lines) : m_lines(lines) {}

    // Lines nFirst to nLast as they are, with their own line ends.
    void WriteLines(int nFirst, int nLast)
    {
        // Clamped to the lines that exist; a range whose first line comes after its last, such as
        // 5 to 4, writes nothing.
        for (int n = std::max(nFirst, 1); n <= nLast && n <= m_lines.GetCount(); ++n)
            WriteLine(m_lines.arText[n], m_lines.arEnd[n]);
    }
    void WriteLine(const std::string& strText, const std::string& strEnd)
    {
        // A last line without a line end gets one when more follows.
        if (m_bOpenLine)
            m_strOut += m_lines.strDefaultEnd;
        m_strOut += strText;
        m_strOut += strEnd;
        // Only the file's last line can have an empty end, so only that line can leave the output
        // open.
        m_bOpenLine = strEnd.empty();
    }
    void WriteNewLine(const CString& strText) { WriteLine(strText.GetString(), m_lines.strDefaultEnd); }
    const std::string& GetText() const { return m_strOut; }

private:
    const CSchemeLines& m_lines;
    std::string m_strOut;
    bool m_bOpenLine = false;
};

// The key with its parts joined by colons, a single-spaced "=", and the values as written for
// reading back. Used for lines that did not exist or cannot be edited in place.
CString PropertyLine(const CString& strIndent, const CXTPSyntaxEditSchemeProperty& property)
{
    return strIndent + property.GetKey() + " = " + JoinValues(property.m_arValues);
}

// Writes the new values of a property into its old line, keeping the key,
// the spacing and whatever follows the old values; a line whose values did
// not change stays as it is. Updates the indent for new properties.
void RewriteProperty(CSchemeWriter& writer, const CSchemeLines& lines, const CXTPSyntaxEditSchemeProperty& oldProp,
                     const CXTPSyntaxEditSchemeProperty& newProp, CString& strIndent)
{
    // A property without a line in the file, or with a line number beyond its end, gets a new
    // formatted line.
    if (oldProp.m_nLine < 1 || oldProp.m_nLine > lines.GetCount())
    {
        writer.WriteNewLine(PropertyLine(strIndent, newProp));
        return;
    }
    const std::string& strLine = lines.arText[oldProp.m_nLine];
    const std::string& strEnd = lines.arEnd[oldProp.m_nLine];
    // An '=' in the first column is not searched for. A line without one is replaced whole by a
    // formatted line that keeps the old line end.
    std::size_t nEquals = strLine.size() > 1 ? strLine.find('=', 1) : std::string::npos;
    if (nEquals == std::string::npos)
    {
        writer.WriteLine(PropertyLine(strIndent, newProp).GetString(), strEnd);
        return;
    }
    // The leading blanks of an old line become the indent for later new lines of the block; a line
    // of only blanks is taken whole.
    strIndent = CString(strLine.substr(0, strLine.find_first_not_of(" \t")).c_str());
    // Unchanged values leave the line byte for byte, comments and spacing included.
    if (SameValues(oldProp.m_arValues, newProp.m_arValues))
    {
        writer.WriteLine(strLine, strEnd);
        return;
    }
    // The old values start at the first non-blank after '=' and run m_nValueLength characters, the
    // span ParseBlock measured from the first value's start to the last value's end. For "\tcolor
    // = red, blue // x" that span is "red, blue", 9 characters, and new values {green} give
    // "\tcolor = green // x".
    std::size_t nValueStart = strLine.find_first_not_of(" \t", nEquals + 1);
    if (nValueStart == std::string::npos)
        nValueStart = strLine.size();
    std::string strNew = strLine;
    strNew.replace(nValueStart, static_cast<std::size_t>(std::max(0, oldProp.m_nValueLength)),
                   JoinValues(newProp.m_arValues).GetString());
    writer.WriteLine(strNew, strEnd);
}

bool IsRegularFile(LPCTSTR lpszPath)
{
    struct stat st;
    // Null, empty and missing paths, and directories, are refused before any open.
    return lpszPath && *lpszPath && stat(lpszPath, &st) == 0 && (st.st_mode & S_IFMT) == S_IFREG;
}

// Puts the temporary file in the place of the file in one step: the old
// file stays whole until the new one replaces it.
bool ReplaceFileWith(LPCTSTR lpszTemp, LPCTSTR lpszPath, CString& strError)
{
#ifdef _WIN32
    // A read-only target is made writable for the move, and it gets its attributes back if the
    // move fails.
    DWORD dwAttributes = GetFileAttributesA(lpszPath);
    bool bReadOnly = dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_READONLY);
    if (bReadOnly)
        SetFileAttributesA(lpszPath, dwAttributes & ~FILE_ATTRIBUTE_READONLY);
    // Replaces the existing file and returns only after the move has been written through.
    if (MoveFileExA(lpszTemp, lpszPath, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    DWORD dwError = GetLastError();
    if (bReadOnly)
        SetFileAttributesA(lpszPath, dwAttributes);
    strError.Format("Cannot replace \"%s\" (system error %lu).", lpszPath, static_cast<unsigned long>(dwError));
    return false;
#else
    // rename replaces an existing target in one step; the temporary file lies beside it.
    if (std::rename(lpszTemp, lpszPath) == 0)
        return true;
    strError.Format("Cannot replace \"%s\": %s.", lpszPath, std::strerror(errno));
    return false;
#endif
}

CString FileErrorText(CException* e, LPCTSTR lpszPath)
{
    CString strError;
    // File exceptions report their cause and system error, and name their own file when they carry
    // one; other exceptions give only the path.
    if (CFileException* pFileError = dynamic_cast<CFileException*>(e))
        strError.Format("File error %d (%ld) on \"%s\".", pFileError->m_cause,
                        static_cast<long>(pFileError->m_lOsError), pFileError->m_strFileName.IsEmpty()
                                                                       ? lpszPath
                                                                       : pFileError->m_strFileName.GetString());
    else
        strError.Format("File error on \"%s\".", lpszPath);
    return strError;
}

} // namespace

CXTPSyntaxEditSchemeProperty& CXTPSyntaxEditSchemeProperty::operator=(const CXTPSyntaxEditSchemeProperty& other)
{
    if (this != &other)
    {
        m_arNameParts.Copy(other.m_arNameParts);
        m_arValues.Copy(other.m_arValues);
        m_nLine = other.m_nLine;
        m_nValueLength = other.m_nValueLength;
    }
    return *this;
}

// Parts are joined by colons, so {"token", "tag"} gives "token:tag".
CString CXTPSyntaxEditSchemeProperty::GetKey() const
{
    CString strKey;
    for (INT_PTR i = 0; i < m_arNameParts.GetSize(); ++i)
    {
        if (i > 0)
            strKey += ':';
        strKey += m_arNameParts[i];
    }
    return strKey;
}

BOOL CXTPSyntaxEditSchemeProperty::HasSameName(const CXTPSyntaxEditSchemeProperty& other) const
{
    // The part count is compared as well as the key. An other token can hold a colon, so the
    // single part "a:b" and the parts "a" and "b" share a key but are different names.
    return m_arNameParts.GetSize() == other.m_arNameParts.GetSize() && GetKey().CompareNoCase(other.GetKey()) == 0;
}

CXTPSyntaxEditSchemeClassBlock& CXTPSyntaxEditSchemeClassBlock::operator=(const CXTPSyntaxEditSchemeClassBlock& other)
{
    if (this != &other)
    {
        m_strClassName = other.m_strClassName;
        m_arProperties.Copy(other.m_arProperties);
        m_nFirstLine = other.m_nFirstLine;
        m_nLastLine = other.m_nLastLine;
    }
    return *this;
}

CXTPSyntaxEditSchemeClassList& CXTPSyntaxEditSchemeClassList::operator=(const CXTPSyntaxEditSchemeClassList& other)
{
    if (this != &other)
    {
        m_arBlocks.Copy(other.m_arBlocks);
        m_nModified = other.m_nModified;
    }
    return *this;
}

// The first block with the name, in any letter case. The pointer points into the array and lasts
// only until the array changes.
CXTPSyntaxEditSchemeClassBlock* CXTPSyntaxEditSchemeClassList::FindBlock(LPCTSTR lpszClassName)
{
    for (INT_PTR i = 0; i < m_arBlocks.GetSize(); ++i)
    {
        if (m_arBlocks[i].m_strClassName.CompareNoCase(lpszClassName) == 0)
            return &m_arBlocks[i];
    }
    return nullptr;
}

CXTPSyntaxEditSchemeFileStore* GetSchemeFileStore()
{
    static CXTPSyntaxEditSchemeFileStore s_store;
    return &s_store;
}

CXTPSyntaxEditSchemeFileStore::CXTPSyntaxEditSchemeFileStore()
{
    m_mapCache.InitHashTable(17);
}

CXTPSyntaxEditSchemeFileStore::~CXTPSyntaxEditSchemeFileStore()
{
    FreeClassListMap(m_mapCache);
}

BOOL CXTPSyntaxEditSchemeFileStore::LoadFile(LPCTSTR lpszPath, BOOL bCache, CXTPSyntaxEditSchemeClassList* pBlocks)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // On a failed read, pBlocks is left as it was, and no error text reaches the caller.
    if (!LoadFileLocked(lpszPath, bCache, nullptr))
        return FALSE;
    if (pBlocks)
        *pBlocks = m_classList;
    return TRUE;
}

BOOL CXTPSyntaxEditSchemeFileStore::ReadFileText(LPCTSTR lpszPath, std::string& strRaw, CString* pstrError)
{
    if (!IsRegularFile(lpszPath))
    {
        if (pstrError)
            pstrError->Format("\"%s\" is not a file.", lpszPath ? lpszPath : "");
        return FALSE;
    }
    try
    {
        CFile file(lpszPath, CFile::modeRead | CFile::typeBinary);
        ULONGLONG nLength = file.GetLength();
        // The size cap also keeps the length within the UINT that Read takes.
        if (nLength > kMaxSchemeFileBytes)
        {
            if (pstrError)
                pstrError->Format("\"%s\" is too large for a scheme file.", lpszPath);
            return FALSE;
        }
        strRaw.resize(static_cast<std::size_t>(nLength));
        // An empty file skips the read, since it has no buffer to give; the string is then cut to
        // what Read returned.
        UINT nRead = strRaw.empty() ? 0 : file.Read(&strRaw[0], static_cast<UINT>(nLength));
        strRaw.resize(nRead);
        file.Close();
    }
    catch (CException* e)
    {
        if (pstrError)
            *pstrError = FileErrorText(e, lpszPath);
        e->Delete();
        return FALSE;
    }
    return TRUE;
}

BOOL CXTPSyntaxEditSchemeFileStore::LoadFileLocked(LPCTSTR lpszPath, BOOL bCache, CString* pstrError,
                                                   std::string* pstrRaw)
{
    std::string strRaw;
    // A failed read leaves m_classList from the last parse as it was.
    if (!ReadFileText(lpszPath, strRaw, pstrError))
        return FALSE;
    // The text ends at the first zero byte.
    ParseTextLocked(CString(strRaw.c_str()));
    // The raw bytes, including any after a zero byte, go to the caller for line-wise rewriting.
    if (pstrRaw)
        pstrRaw->swap(strRaw);
    if (bCache)
    {
        CString strKey(lpszPath);
        // Lower-cased so that paths differing only in letter case share one cache entry.
        strKey.MakeLower();
        CXTPSyntaxEditSchemeClassList* pCached = nullptr;
        // An existing entry is overwritten in place, so its list pointer stays the same.
        if (m_mapCache.Lookup(strKey, pCached) && pCached)
            *pCached = m_classList;
        else
            m_mapCache.SetAt(strKey, new CXTPSyntaxEditSchemeClassList(m_classList));
    }
    return TRUE;
}

void CXTPSyntaxEditSchemeFileStore::CopyCacheTo(CXTPSyntaxEditSchemeClassListMap& mapLists)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // Lists already in mapLists are deleted first; the caller's map then receives deep copies that
    // it owns.
    FreeClassListMap(mapLists);
    POSITION pos = m_mapCache.GetStartPosition();
    while (pos)
    {
        CString strPath;
        CXTPSyntaxEditSchemeClassList* pList = nullptr;
        m_mapCache.GetNextAssoc(pos, strPath, pList);
        if (pList)
            mapLists.SetAt(strPath, new CXTPSyntaxEditSchemeClassList(*pList));
    }
}

void CXTPSyntaxEditSchemeFileStore::FreeClassListMap(CXTPSyntaxEditSchemeClassListMap& mapLists)
{
    POSITION pos = mapLists.GetStartPosition();
    while (pos)
    {
        CString strPath;
        CXTPSyntaxEditSchemeClassList* pList = nullptr;
        mapLists.GetNextAssoc(pos, strPath, pList);
        // Each value is deleted, so the map must own its lists.
        delete pList;
    }
    mapLists.RemoveAll();
}

CString CXTPSyntaxEditSchemeFileStore::DecodeSchemeValue(LPCTSTR lpszText, BOOL bStripQuotes)
{
    CString str = TrimAndStrip(lpszText, bStripQuotes);
    if (str.IsEmpty())
        return str;
    // Pairs of backslashes become a placeholder before the escapes are read, so an escaped
    // backslash followed by n stays a backslash and n instead of becoming a line feed.
    str.Replace("\\\\", "\x02");
    for (const SchemeEscape& escape : kEscapes)
        str.Replace(escape.lpszEscaped, escape.lpszChar);
    str.Replace("\x02", "\\");
    str.Replace("\x01", "'");
    return str;
}

CString CXTPSyntaxEditSchemeFileStore::EncodeSchemeValue(LPCTSTR lpszText, BOOL bStripQuotes)
{
    return EscapeText(TrimAndStrip(lpszText, bStripQuotes));
}

// Tokenizer -------------------------------------------------------------

int CXTPSyntaxEditSchemeFileStore::ReadChar()
{
    if (m_nPos >= m_nEnd)
        return -1;
    int ch = static_cast<unsigned char>(m_strText.GetString()[m_nPos]);
    // Each feed is counted once: after PutBack it is read again at the same position, and
    // m_nLastLineFeed keeps the count from rising twice.
    if (ch == '\n' && m_nPos > m_nLastLineFeed)
    {
        ++m_nLine;
        m_nLastLineFeed = m_nPos;
    }
    ++m_nPos;
    return ch;
}

void CXTPSyntaxEditSchemeFileStore::PutBack()
{
    --m_nPos;
}

int CXTPSyntaxEditSchemeFileStore::NextTokenStep()
{
    m_strToken.Empty();
    // Start and end are offsets into the whole text; ParseBlock uses them for the span of a
    // property's values.
    m_nTokenStart = m_nPos;
    m_nTokenEnd = m_nPos;
    int ch = ReadChar();
    if (ch < 0)
        return tokenNone;
    int nClass = ClassifyChar(ch);
    // Each separator character is a step of its own with an empty token, and ReadToken skips them.
    if (nClass == tokenSeparator)
        return tokenSeparator;
    m_strToken += static_cast<TCHAR>(ch);
    if (nClass == tokenQuoted)
    {
        while ((ch = ReadChar()) >= 0)
        {
            if (IsLineEndChar(ch))
            {
                // An unclosed quote ends at the line end, which stays a token.
                PutBack();
                break;
            }
            if (ch == '\'' && !EndsInEscape(m_strToken))
            {
                if (m_strToken.GetLength() == 1)
                    continue;  // a second quote right after the opening one
                m_strToken += static_cast<TCHAR>(ch);
                // The end is taken before the character after the quote is read, so a separator
                // taken along stays out of the value span.
                m_nTokenEnd = m_nPos;
                // A separator right after the closing quote goes with it;
                // anything else (a line end above all) is read next.
                int chNext = ReadChar();
                if (chNext >= 0 && !IsSeparatorChar(chNext))
                    PutBack();
                return tokenQuoted;
            }
            m_strToken += static_cast<TCHAR>(ch);
        }
        // An unclosed quote ends at the line end or at the end of the text.
        m_nTokenEnd = m_nPos;
        return tokenQuoted;
    }
    while ((ch = ReadChar()) >= 0)
    {
        if (!Continues(nClass, ch))
        {
            // The character that ended the token is read again as the start of the next one.
            PutBack();
            break;
        }
        m_strToken += static_cast<TCHAR>(ch);
    }
    m_nTokenEnd = m_nPos;
    return nClass;
}

int CXTPSyntaxEditSchemeFileStore::ReadToken()
{
    int nClass = NextTokenStep();
    // A colon directly after the previous token only splits name parts.
    if (nClass == tokenAssignment && m_strToken == ":")
        nClass = tokenNone;
    // Separators and comments are skipped but line ends are not, because ParseBlock needs them to
    // end a property's values.
    while ((nClass == tokenNone || nClass == tokenSeparator || nClass == tokenComment) && m_nPos < m_nEnd)
        nClass = NextTokenStep();
    if (nClass == tokenNone || nClass == tokenSeparator || nClass == tokenComment)
    {
        m_strToken.Empty();
        nClass = tokenNone;
    }
    // Joined only when the colon follows directly, as in the written class opener.
    if (nClass == tokenWord && m_strToken == "lexClass" && m_nPos < m_nEnd &&
        m_strText.GetString()[m_nPos] == ':')
    {
        ReadChar();
        m_strToken += ':';
        m_nTokenEnd = m_nPos;
    }
    m_nTokenClass = nClass;
    return nClass;
}

BOOL CXTPSyntaxEditSchemeFileStore::IsLexClassToken() const
{
    return m_nTokenClass != tokenNone && m_strToken.CompareNoCase(kLexClassToken) == 0;
}

void CXTPSyntaxEditSchemeFileStore::ParseText(const CString& strText)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    ParseTextLocked(strText);
}

void CXTPSyntaxEditSchemeFileStore::ParseTextLocked(const CString& strText)
{
    // Clears the previous result and resets the position and line count, so each parse starts from
    // the top.
    m_classList.RemoveAll();
    m_classList.m_nModified = 0;
    m_strText = strText;
    // The whole text is read, its last character included.
    m_nEnd = m_strText.GetLength();
    m_nMark = 0;
    m_nLine = 1;
    m_nLastLineFeed = -1;
    m_nPos = 0;

    // Everything before the first class opener is skipped.
    ReadToken();
    while (m_nTokenClass != tokenNone && !IsLexClassToken())
        ReadToken();
    while (m_nTokenClass != tokenNone)
    {
        CXTPSyntaxEditSchemeClassBlock block;
        ParseBlock(block);
        // Blocks without a name line are dropped.
        if (!block.m_strClassName.IsEmpty())
            m_classList.m_arBlocks.Add(block);
    }
    // The text is dropped once parsed; the next parse sets all positions again.
    m_strText.Empty();
}

void CXTPSyntaxEditSchemeFileStore::ParseBlock(CXTPSyntaxEditSchemeClassBlock& block)
{
    // The line of the "lexClass:" token that opened the block.
    block.m_nFirstLine = m_nLine;
    int nLastPropertyLine = 0;
    ReadToken();
    while (m_nTokenClass != tokenNone && !IsLexClassToken())
    {
        // The key: every token up to "=", over line ends.
        CXTPSyntaxEditSchemeProperty property;
        bool bClassName = false;
        bool bAssigned = false;
        // Line ends inside a key are passed over, so a key may run across lines; its line is that
        // of its last token.
        while (m_nTokenClass != tokenNone && !IsLexClassToken())
        {
            if (m_strToken == "=")
            {
                bAssigned = true;
                break;
            }
            if (m_nTokenClass != tokenLineEnd)
            {
                // A "name" token marks the class name instead of becoming a key part; the block
                // takes the last value on that line as its name.
                if (m_strToken.CompareNoCase("name") == 0)
                    bClassName = true;
                else
                    property.m_arNameParts.Add(m_strToken);
                property.m_nLine = m_nLine;
            }
            ReadToken();
        }
        // A key with no "=" before the next class or the end of the text ends the block.
        if (!bAssigned)
            break;

        // The values, up to the line end.
        ReadToken();
        int nFirstValue = -1;
        int nLastValueEnd = -1;
        while (m_nTokenClass != tokenNone && m_nTokenClass != tokenLineEnd)
        {
            if (bClassName)
            {
                block.m_strClassName = m_strToken;
            }
            else
            {
                m_nMark = m_nTokenEnd;
                if (nFirstValue < 0)
                    nFirstValue = m_nTokenStart;
                nLastValueEnd = m_nTokenEnd;
                // Decoded with the quotes kept, so writing back keeps them too.
                property.m_arValues.Add(DecodeSchemeValue(m_strToken, FALSE));
            }
            ReadToken();
        }
        // A key with no values, and the name line, add no property and do not extend the block's
        // last line.
        if (!property.m_arValues.IsEmpty())
        {
            property.m_nValueLength = nLastValueEnd - nFirstValue;
            nLastPropertyLine = property.m_nLine;
            block.m_arProperties.Add(property);
        }
        if (m_nTokenClass == tokenLineEnd)
            ReadToken();
    }
    // Lines after the last property, such as a closing comment, are not part of the block, so
    // saving copies them as gap lines.
    block.m_nLastLine = nLastPropertyLine > 0 ? nLastPropertyLine : block.m_nFirstLine;
}

// Writer ------------------------------------------------------------------

BOOL CXTPSyntaxEditSchemeFileStore::SaveFile(LPCTSTR lpszPath, CXTPSyntaxEditSchemeClassList& list,
                                             CString* pstrError)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    CString strError;
    BOOL bSaved = SaveFileLocked(lpszPath, list, strError);
    // m_classList holds the parse of the file made while saving, not the caller's list, and it is
    // cleared either way.
    m_classList.RemoveAll();
    if (!bSaved && pstrError)
        *pstrError = strError;
    return bSaved;
}

BOOL CXTPSyntaxEditSchemeFileStore::SaveFileLocked(LPCTSTR lpszPath, CXTPSyntaxEditSchemeClassList& list,
                                                   CString& strError)
{
    // A list not marked modified is refused without touching the file.
    if (list.m_nModified == 0)
    {
        strError = "Nothing was changed.";
        return FALSE;
    }
    // The blocks and lines as they are on disk now.
    std::string strRaw;
    // Read again rather than taken from the cache, so that line numbers match the file as it is
    // now.
    if (!LoadFileLocked(lpszPath, FALSE, &strError, &strRaw))
        return FALSE;
    CSchemeLines lines(strRaw);
    CSchemeWriter writer(lines);
    const CXTPSyntaxEditSchemeClassList& diskList = m_classList;

    std::vector<bool> arWritten(static_cast<std::size_t>(list.GetSize()), false);
    int nLastHandled = 0;
    for (INT_PTR b = 0; b < diskList.GetSize(); ++b)
    {
        const CXTPSyntaxEditSchemeClassBlock& diskBlock = diskList.GetAt(b);
        INT_PTR nFound = -1;
        // The first list block of that name, in any letter case; a second disk block with the same
        // name matches the same list block again.
        for (INT_PTR i = 0; i < list.GetSize() && nFound < 0; ++i)
        {
            if (list.GetAt(i).m_strClassName.CompareNoCase(diskBlock.m_strClassName) == 0)
                nFound = i;
        }
        if (nFound < 0)
        {
            // A class the list no longer holds leaves the file.
            writer.WriteLines(nLastHandled + 1, diskBlock.m_nFirstLine - 1);
            nLastHandled = std::max(nLastHandled, diskBlock.m_nLastLine);
            continue;
        }
        arWritten[static_cast<std::size_t>(nFound)] = true;
        const CXTPSyntaxEditSchemeClassBlock& newBlock = list.GetAt(nFound);
        // Each new property pairs with at most one old line, in order, so for two old and two new
        // lines of one name the first pairs with the first.
        std::vector<bool> arUsed(static_cast<std::size_t>(newBlock.m_arProperties.GetSize()), false);
        CString strIndent = "\t";
        for (INT_PTR p = 0; p < diskBlock.m_arProperties.GetSize(); ++p)
        {
            const CXTPSyntaxEditSchemeProperty& oldProp = diskBlock.m_arProperties[p];
            // Gap lines before each old property, comments and the name line among them, are
            // copied as they are. An old property with no unused new one of the same name is not
            // written, so its line leaves the file.
            writer.WriteLines(nLastHandled + 1, oldProp.m_nLine - 1);
            nLastHandled = std::max(nLastHandled, oldProp.m_nLine);
            for (INT_PTR q = 0; q < newBlock.m_arProperties.GetSize(); ++q)
            {
                if (!arUsed[static_cast<std::size_t>(q)] && newBlock.m_arProperties[q].HasSameName(oldProp))
                {
                    arUsed[static_cast<std::size_t>(q)] = true;
                    RewriteProperty(writer, lines, oldProp, newBlock.m_arProperties[q], strIndent);
                    break;
                }
            }
        }
        writer.WriteLines(nLastHandled + 1, diskBlock.m_nLastLine);
        nLastHandled = std::max(nLastHandled, diskBlock.m_nLastLine);
        // New properties with no old line follow the block's last line, with the indent of the
        // last rewritten old line, or a tab otherwise.
        for (INT_PTR q = 0; q < newBlock.m_arProperties.GetSize(); ++q)
        {
            if (!arUsed[static_cast<std::size_t>(q)])
                writer.WriteNewLine(PropertyLine(strIndent, newBlock.m_arProperties[q]));
        }
    }
    // Whatever follows the last handled line, up to the end of the file.
    writer.WriteLines(nLastHandled + 1, lines.GetCount());

    // New classes go at the end, with their name first so that they read back.
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
    {
        if (arWritten[static_cast<std::size_t>(i)])
            continue;
        const CXTPSyntaxEditSchemeClassBlock& newBlock = list.GetAt(i);
        writer.WriteNewLine("");
        writer.WriteNewLine(kLexClassToken);
        writer.WriteNewLine("\tname = " + newBlock.m_strClassName);
        for (INT_PTR q = 0; q < newBlock.m_arProperties.GetSize(); ++q)
            writer.WriteNewLine(PropertyLine("\t", newBlock.m_arProperties[q]));
        // Starts with a slash, so the tokenizer reads it as a comment.
        writer.WriteNewLine("//:lexClass");
    }

    return WriteFileInOneStep(lpszPath, writer.GetText(), strError);
}

BOOL CXTPSyntaxEditSchemeFileStore::WriteFileInOneStep(LPCTSTR lpszPath, const std::string& strText,
                                                       CString& strError)
{
    // The temporary file sits beside the target, and any left over from before is removed first.
    CString strTemp = CString(lpszPath) + ".tmp";
    std::remove(strTemp);
    try
    {
        CFile file(strTemp, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
        if (!strText.empty())
            file.Write(strText.data(), static_cast<UINT>(strText.size()));
        // Flushed and closed before the move, so the whole text is in the temporary file when it
        // takes the target's place.
        file.Flush();
        file.Close();
    }
    catch (CException* e)
    {
        strError = FileErrorText(e, strTemp);
        e->Delete();
        // On failure the temporary file is removed and the target is left untouched.
        std::remove(strTemp);
        return FALSE;
    }
    if (!ReplaceFileWith(strTemp, lpszPath, strError))
    {
        std::remove(strTemp);
        return FALSE;
    }
    return TRUE;
}
