#pragma once

#include "CXTPSyntaxEditBufferManager.h"

#include <memory>
#include <string>
#include <vector>

// Owns one reference to a buffer and gives it back at the end of the scope.
struct BufferRelease
{
    void operator()(CXTPSyntaxEditBufferManager* pBuffer) const { pBuffer->InternalRelease(); }
};
typedef std::unique_ptr<CXTPSyntaxEditBufferManager, BufferRelease> BufferPtr;

// A buffer holding the rows (none: a buffer that never held a row).
BufferPtr MakeBuffer(const std::vector<std::string>& rows = {});
std::vector<std::string> RowsOf(const CXTPSyntaxEditBufferManager& buffer);

// Loads the bytes as a file (through the archive, as a document opens it),
// and saves the buffer into bytes (as a document saves it).
void LoadBytes(CXTPSyntaxEditBufferManager& buffer, const std::string& bytes);
std::string SaveBytes(CXTPSyntaxEditBufferManager& buffer);

// The text of the whole buffer with its line breaks.
std::string TextOf(const CXTPSyntaxEditBufferManager& buffer);

// UTF-16 little-endian bytes of ASCII or Latin-1 text, with FF FE when asked.
std::string Utf16(const std::string& text, bool bBom);

#include "CXTPSyntaxEditScreenSchema.h"
#include "XTPSyntaxEditProfile.h"

#include <map>

// A profile kept in memory: numbers and binary values by "section\entry".
class CMemoryProfile : public CXTPSyntaxEditProfile
{
public:
    UINT GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault) override;
    BOOL WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue) override;
    BOOL GetProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, std::vector<BYTE>& data) override;
    BOOL WriteProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, const BYTE* pData, UINT nBytes) override;

    std::map<std::string, int> m_ints;
    std::map<std::string, std::vector<BYTE>> m_binaries;
};

// Installs the profile for the scope and takes it away at its end.
class CProfileScope
{
public:
    explicit CProfileScope(CXTPSyntaxEditProfile* pProfile) { XTPSetSyntaxEditProfile(pProfile); }
    ~CProfileScope() { XTPSetSyntaxEditProfile(nullptr); }
};

// A schema's drawing side for tests: colours the words it is given (every
// occurrence, whole or not) in their style, and hands out screen blocks that
// count themselves.
class CFakeScreenSchema : public CXTPSyntaxEditScreenSchema
{
public:
    struct Word
    {
        std::string text;
        COLORREF clrText;
        COLORREF clrBack;  // XTP_COLOR_UNSET: the default back colour
    };

    BOOL GetRowColors(CXTPSyntaxEditTextStream* pStream, int nRow, int nFirstOffset, int nLastOffset,
                      const CXTPSyntaxEditColorSet& defaultColors, std::vector<CXTPSyntaxEditTextStyle>& runs,
                      CCmdTarget* pScreenBlock) override;
    CCmdTarget* ParseScreen(CXTPSyntaxEditTextStream* pStream, int nFirstRow, int nLastRow) override;
    void RunParse(CXTPSyntaxEditTextStream*) override { ++m_nRunParses; }
    // The blocks of m_blocks that start, end or pass through the row (all
    // of them for row -1).
    void GetCollapsableBlocks(int nRow, std::vector<CXTPSyntaxEditFoldBlock>& blocks) override;
    void AddBlock(int nStartRow, int nStartCol, int nEndRow, int nEndCol, const char* pszText = "{...}");

    CXTPSyntaxEditBufferManager* m_pBuffer = nullptr;
    std::vector<Word> m_words;
    std::vector<CXTPSyntaxEditFoldBlock> m_blocks;
    int m_nScreenParses = 0;
    std::pair<int, int> m_lastScreenParse{0, 0};  // the rows of the last ParseScreen
    int m_nRunParses = 0;
};

// A parsed block of the rows (one reference for the caller).
CXTPSyntaxEditScreenBlock* MakeScreenBlock(int nFirstRow, int nLastRow);

#ifdef _WIN32
#include <windows.h>

// The texts an enhanced metafile draws, in order.
std::vector<std::string> MetafileTexts(HENHMETAFILE hMeta);
// One notch of the mouse wheel towards the user (down the text), through
// the input queue; the caller pumps.
void SendWheelDown();
#endif
