#pragma once

#include "CArray.h"
#include "CCmdTarget.h"
#include "CMap.h"
#include "CString.h"
#include "CXTPSyntaxEditLexTagSet.h"
#include "CXTPSyntaxEditLexValue.h"
#include "CXTPSyntaxEditObjectRef.h"

#include <atomic>
#include <cstdint>
#include <mutex>

class CXTPSyntaxEditHighlightSchema;
class CXTPSyntaxEditLexClassTree;
class CXTPSyntaxEditParsedBlock;
class CXTPSyntaxEditRowCol;
class CXTPSyntaxEditSchemeProperty;
class CXTPSyntaxEditTextStream;
struct CXTPSyntaxEditScreenLimit;

typedef CXTPSyntaxEditRefT<CXTPSyntaxEditParsedBlock> CXTPSyntaxEditBlockRef;

// The result word of a lex class's parse step; the text schema adds its own
// bits (finished 0x200, broken off 0x400, restart the class loop 0x800).
enum XTPSyntaxEditLexRunResult
{
    xtpLexRunStarted = 0x001,             // a block of this class was opened
    xtpLexRunEnded = 0x002,               // the open block of this class was closed
    xtpLexRunConsumed = 0x010,            // the stream was advanced
    xtpLexRunStartClassMismatch = 0x020,  // the block began with a block of another class
    xtpLexRunFailed = 0x100,              // no stream or schema, or no block could be made
    xtpLexRunFinished = 0x200,
    xtpLexRunBroken = 0x400,
    xtpLexRunRestart = 0x800
};

// Where a class may occur (its "parent" key).
enum XTPSyntaxEditLexParentKind
{
    xtpLexParentNone = 0,
    xtpLexParentFile = 1,     // "parent:file": a top-level class for some files
    xtpLexParentClass = 2,    // "parent": inside the named classes
    xtpLexParentDynamic = 3   // "parent:dyn": a dynamic child of the named classes
};

// Which classes may occur inside a class (its "children" key).
enum XTPSyntaxEditLexChildrenKind
{
    xtpLexChildrenNone = 1,     // "children = 0", or no value
    xtpLexChildrenDefault = 2,  // no "children" key: any class naming this one
    xtpLexChildrenListed = 3    // only the named classes
};

// The colours and font properties a class gives its text. Colours are
// 0x00BBGGRR or XTP_LEX_COLOR_UNSET; the font fields read 255 when the
// class does not set them, leaving the surrounding font.
#define XTP_LEX_COLOR_UNSET static_cast<COLORREF>(-1)
#define XTP_LEX_FONT_UNSET 255

struct CXTPSyntaxEditLexTextStyle
{
    COLORREF clrText = XTP_LEX_COLOR_UNSET;
    COLORREF clrBack = XTP_LEX_COLOR_UNSET;
    COLORREF clrSelText = XTP_LEX_COLOR_UNSET;
    COLORREF clrSelBack = XTP_LEX_COLOR_UNSET;
    LONG lfWeight = XTP_LEX_FONT_UNSET;     // 700 bold
    BYTE lfItalic = XTP_LEX_FONT_UNSET;     // 1 italic
    BYTE lfUnderline = XTP_LEX_FONT_UNSET;  // 1 underlined
};

// Which classes of a class list may open a block at text beginning with a
// given byte: for each byte, and for the end of the text (nothing loaded),
// the list's indexes as bits. Worked out from the classes' tags.
class CXTPSyntaxEditClassOpenTable
{
public:
    // Index of the row for the end of the text.
    static constexpr int kAtEnd = 256;
    // The most classes a list may have to get a table.
    static constexpr INT_PTR kMaxClasses = 64;

    // The classes from index nFirst on that may open at the byte (kAtEnd at
    // the end of the text), as bits: bit i for class i.
    std::uint64_t CandidatesFrom(int nByte, INT_PTR nFirst) const
    {
        std::uint64_t mask = m_arMasks[nByte].load(std::memory_order_relaxed);
        return nFirst >= kMaxClasses ? 0 : mask & (~std::uint64_t(0) << nFirst);
    }

private:
    friend class CXTPSyntaxEditRuleRefArray;
    // The value list change count the rows were worked out at; 0 for none.
    std::atomic<std::uint64_t> m_nChangeCount{0};
    std::atomic<std::uint64_t> m_arMasks[kAtEnd + 1] = {};
};

// An array of counted class references.
class CXTPSyntaxEditRuleRefArray
{
public:
    CXTPSyntaxEditRuleRefArray() = default;
    CXTPSyntaxEditRuleRefArray(const CXTPSyntaxEditRuleRefArray&) = delete;
    CXTPSyntaxEditRuleRefArray& operator=(const CXTPSyntaxEditRuleRefArray&) = delete;
    virtual ~CXTPSyntaxEditRuleRefArray();

    INT_PTR GetSize() const { return m_arRules.GetSize(); }
    BOOL IsEmpty() const { return m_arRules.IsEmpty(); }
    // The class at the index; with bAddRef the caller receives a reference.
    virtual CXTPSyntaxEditLexRule* GetAt(INT_PTR nIndex, BOOL bAddRef = FALSE) const;
    // Appends the class, adding a reference unless bAddRef is FALSE (the
    // pointer then already carries one); returns its index.
    virtual INT_PTR Add(CXTPSyntaxEditLexRule* pRule, BOOL bAddRef = TRUE);
    void RemoveAll();
    BOOL Contains(const CXTPSyntaxEditLexRule* pRule) const;

    // Which classes may open where, made on the first call and made again
    // after the list or any tag list changed; null for a list of more than
    // kMaxClasses classes. Readers on several threads may share it while
    // the classes do not change.
    const CXTPSyntaxEditClassOpenTable* GetOpenTable() const
    {
        const CXTPSyntaxEditClassOpenTable* pTable = m_pOpenTable.load(std::memory_order_acquire);
        if (pTable && pTable->m_nChangeCount.load(std::memory_order_acquire) ==
                          CXTPSyntaxEditLexValueList::GetChangeCount())
            return pTable;
        return MakeOpenTable();
    }

private:
    const CXTPSyntaxEditClassOpenTable* MakeOpenTable() const;

    CArray<CXTPSyntaxEditRuleRef> m_arRules;
    mutable std::atomic<CXTPSyntaxEditClassOpenTable*> m_pOpenTable{nullptr};
    mutable std::mutex m_openTableLock;  // one thread works the table out at a time
};

// A lex class: how one kind of text region or token is recognised, which
// classes occur inside it and how its text is coloured. A template is made
// for each "lexClass:" block and filled by SetProperty; the class tree
// instantiates templates with Clone, numbers them ("ClassID"), links them
// with AddChild, sorts their tags and builds the roots' active tags; Close
// tears an instance tree down. Reference counted.
//
// Attribute keys are stored lower-cased and looked up without regard to
// case. The cached flags and the text style are computed on first use on
// whatever thread asks; each is published only after its value is complete.
class CXTPSyntaxEditLexRule : public CCmdTarget
{
public:
    CXTPSyntaxEditLexRule();
    ~CXTPSyntaxEditLexRule() override;

    // "name" gives a ClassNames value of the name; a tag key whose list holds
    // values gives a ValueListRef value; anything else an empty reference.
    virtual CXTPSyntaxEditValueRef GetProperty(LPCTSTR lpszKey);
    virtual CString GetName() const { return m_strName; }
    void SetName(LPCTSTR lpszName) { m_strName = lpszName; }
    virtual BOOL IsCaseSensitive();
    virtual BOOL IsCollapsable();
    // Completes the style with the class's colours and font properties,
    // which fall back through its parents' attributes.
    virtual void GetTextStyle(CXTPSyntaxEditLexTextStyle& style);
    // Closes the child classes and empties every list, the attributes and
    // the parent reference, so that no references between classes remain.
    virtual void Close();

    virtual CXTPSyntaxEditValueRef GetAttribute(LPCTSTR lpszKey, BOOL bInherit) const;
    virtual BOOL GetAttributeBool(LPCTSTR lpszKey, BOOL bInherit, BOOL bDefault) const;
    virtual int GetAttributeInt(LPCTSTR lpszKey, BOOL bInherit, int nDefault) const;
    // Stores a copy of the value, replacing; forgets the cached flags.
    virtual void SetAttribute(LPCTSTR lpszKey, const CXTPSyntaxEditLexValue* pValue);

    virtual CXTPSyntaxEditRuleRefArray* GetChildList() { return &m_arChildren; }
    virtual CXTPSyntaxEditRuleRefArray* GetDynChildList() { return &m_arDynChildren; }
    virtual CXTPSyntaxEditRuleRefArray* GetSelfChildList() { return &m_arSelfChild; }
    virtual CXTPSyntaxEditLexValueList* GetActiveTags() { return &m_tags.m_arActiveTags; }

    virtual BOOL SetRelationProperty(const CXTPSyntaxEditSchemeProperty& property, BOOL& bHandled);
    virtual BOOL SetTagProperty(const CXTPSyntaxEditSchemeProperty& property, BOOL& bHandled);
    virtual BOOL SetAttributeProperty(const CXTPSyntaxEditSchemeProperty& property, BOOL& bHandled);
    // Converts the value parts into values by the key's form word ("tag",
    // "separators" or "class").
    virtual BOOL ParseValues(const CXTPSyntaxEditSchemeProperty& property, CXTPSyntaxEditLexValueList* pValues);
    virtual BOOL IsStringLiteral(LPCTSTR lpszText, CString& strInside) const;
    virtual BOOL IsCharClassName(LPCTSTR lpszText, CString& strName) const;
    // Sorts the strings of every tag list descending (the longest of tags
    // sharing a beginning first) and the active tags ascending.
    virtual void SortTags();

    // Takes one property of the class's block; FALSE when it is refused.
    virtual BOOL SetProperty(const CXTPSyntaxEditSchemeProperty& property);
    // Makes the class a child (or, for the class itself, its own child).
    virtual BOOL AddChild(CXTPSyntaxEditLexRule* pRule, BOOL bDynamic);
    virtual void CopyFrom(const CXTPSyntaxEditLexRule* pSource);
    // A class of the same kind, made by the tree when given; null on failure.
    virtual CXTPSyntaxEditLexRule* Clone(CXTPSyntaxEditLexClassTree* pTree);
    virtual void CopyAttributes(const CXTPSyntaxEditLexRule* pSource, LPCTSTR lpszPrefix);
    virtual void RemoveAttributes(LPCTSTR lpszPrefix);
    virtual void GetParentRelation(int& nKind, CArray<CString>& arNames) const;
    virtual void GetChildrenRelation(int& nKind, CArray<CString>& arNames) const;
    // Gathers the tags that can open the class or a class inside it, then
    // its skip and end tags; nOwnCount receives the number of the former.
    virtual CXTPSyntaxEditLexValueList* BuildActiveTags(int& nOwnCount);
    virtual CXTPSyntaxEditLexRule* FindAncestor(LPCTSTR lpszName) const;
    virtual BOOL IsRestartRunLoop();
    virtual BOOL IsEndClassParent();
    // TRUE when, with a block of the class open, the class's match finds
    // nothing where none of its active tags begins: its end needs no end
    // class and each class it runs inside opens only at a start or token
    // tag. Worked out again after any tag list changed.
    BOOL AreActiveTagsDeciding();
    virtual void ResetCachedFlags();

    // Matching: offers the stream's position to the class. The block
    // reference is empty on the first call at a position; a step that opens
    // a block stores it there and later calls continue inside it. The limit
    // is null in a background parse, the screen limit in a screen parse.
    // Each returns a XTPSyntaxEditLexRunResult word.
    virtual int Match(CXTPSyntaxEditTextStream* pStream, CXTPSyntaxEditHighlightSchema* pSchema,
                      CXTPSyntaxEditBlockRef& ptrBlock, CXTPSyntaxEditScreenLimit* pLimit);
    // FALSE when Match, offered the stream's position with no open block,
    // cannot open one there (the class's start or token tags cannot begin
    // with the character there): the class need not be offered it.
    BOOL MayOpenAt(CXTPSyntaxEditTextStream* pStream) const;
    // The same for text beginning with the byte, or (kAtEnd) for the end of
    // the text; the answer depends on the class's tag lists alone.
    virtual BOOL MayOpenWith(int nByte) const;
    virtual BOOL CheckPrevious(CXTPSyntaxEditTextStream* pStream, CXTPSyntaxEditHighlightSchema* pSchema,
                               CXTPSyntaxEditBlockRef& ptrBlock, CXTPSyntaxEditScreenLimit* pLimit);
    virtual int CheckStart(CXTPSyntaxEditTextStream* pStream, CXTPSyntaxEditHighlightSchema* pSchema,
                           CXTPSyntaxEditBlockRef& ptrBlock, CXTPSyntaxEditScreenLimit* pLimit);
    virtual int RunSkip(CXTPSyntaxEditTextStream* pStream, CXTPSyntaxEditHighlightSchema* pSchema,
                        CXTPSyntaxEditBlockRef& ptrBlock);
    virtual int CheckEnd(CXTPSyntaxEditTextStream* pStream, CXTPSyntaxEditHighlightSchema* pSchema,
                         CXTPSyntaxEditBlockRef& ptrBlock, CXTPSyntaxEditScreenLimit* pLimit);
    virtual int MatchToken(CXTPSyntaxEditTextStream* pStream, CXTPSyntaxEditHighlightSchema* pSchema,
                           CXTPSyntaxEditBlockRef& ptrBlock);
    // The separators around a token of nTokenLength characters at the
    // stream's position; the lengths of those matched are given back.
    virtual BOOL CheckTokenSeparators(int nTokenLength, CXTPSyntaxEditTextStream* pStream,
                                      CXTPSyntaxEditHighlightSchema* pSchema, int& nStartSeparator,
                                      int& nEndSeparator);
    // Compares the values of the list with the loaded text at the stream's
    // position plus its peek offset (backward: the text just before it).
    // The matched text is the nMatched characters there (backward: before
    // it): it is not copied.
    virtual BOOL MatchTags(CXTPSyntaxEditTextStream* pStream, CXTPSyntaxEditHighlightSchema* pSchema,
                           const CXTPSyntaxEditLexValueList* pValues, int& nMatched, BOOL bBackward);
    virtual BOOL FindClassBlock(CXTPSyntaxEditBlockRef& ptrFound, CXTPSyntaxEditHighlightSchema* pSchema,
                                const CXTPSyntaxEditLexValueList* pClassNames, int nStepLimit,
                                const CXTPSyntaxEditRowCol* pLowerBound, CXTPSyntaxEditParsedBlock* pRequiredParent,
                                CXTPSyntaxEditScreenLimit* pLimit);

    CXTPSyntaxEditLexRule* GetParent() const { return m_ptrParent; }
    CXTPSyntaxEditLexTagSet& GetTagSet() { return m_tags; }
    // The list of a tag key, or null.
    CXTPSyntaxEditLexValueList* GetTagList(LPCTSTR lpszKey) { return m_tags.GetList(lpszKey); }

protected:
    // A new plain class (a file class makes a file class).
    virtual CXTPSyntaxEditLexRule* CreateSameKind(CXTPSyntaxEditLexClassTree* pTree) const;
    // Compares one value (strings or a character class) with the text at p,
    // of which nAvailable bytes may be read (forward from p, or before it).
    static BOOL MatchValue(const unsigned char* p, int nAvailable, const CXTPSyntaxEditLexValue* pValue,
                           BOOL bCaseSensitive, int& nMatched, BOOL bBackward);
    // The open block's end (under the schema's chain lock) at the end of
    // the text, as a file class closes its block.
    static void CloseAtEndOfText(CXTPSyntaxEditTextStream* pStream, CXTPSyntaxEditHighlightSchema* pSchema,
                                 CXTPSyntaxEditParsedBlock* pBlock);

    CArray<CString> m_arParentNames;

private:
    typedef CMap<CString, LPCTSTR, CXTPSyntaxEditValueRef, const CXTPSyntaxEditValueRef&> CAttributeMap;

    int CachedFlag(std::atomic<int>& nFlag, int (CXTPSyntaxEditLexRule::*pfnCompute)() const);
    int ComputeCaseSensitive() const;
    int ComputeCollapsable() const;
    int ComputeRestartRunLoop() const;
    int ComputeEndClassParent() const;
    void ComputeOwnStyle(CXTPSyntaxEditLexTextStyle& style) const;
    void SortValueList(CXTPSyntaxEditLexValueList& list, BOOL bDescending, BOOL bNoCase);

    CXTPSyntaxEditLexTagSet m_tags;
    CString m_strName;
    int m_nParentKind = xtpLexParentNone;
    CXTPSyntaxEditRuleRef m_ptrParent;
    int m_nChildrenKind = xtpLexChildrenDefault;
    CArray<CString> m_arChildNames;
    CXTPSyntaxEditRuleRefArray m_arChildren;
    CXTPSyntaxEditRuleRefArray m_arDynChildren;
    CXTPSyntaxEditRuleRefArray m_arSelfChild;
    CAttributeMap m_mapAttributes;
    std::atomic<int> m_nCaseSensitive{-1};  // -1 until computed
    std::atomic<int> m_nCollapsable{-1};
    std::atomic<int> m_nRestartRunLoop{-1};
    std::atomic<int> m_nEndClassParent{-1};
    // For AreActiveTagsDeciding: (value list change count + 1) * 2 plus the
    // answer; 0 until worked out.
    std::atomic<std::uint64_t> m_nActiveTagsDeciding{0};
    CXTPSyntaxEditLexTextStyle m_ownStyle;
    std::atomic<bool> m_bStyleComputed{false};
    std::mutex m_styleLock;  // one thread computes the style at a time
};

// A top-level class: it opens one block over the whole text of files whose
// extension its "parent:file" value lists (<*.c|*.h>).
class CXTPSyntaxEditLexFileRule : public CXTPSyntaxEditLexRule
{
public:
    // The plain answer first; for "IsExt=<extension>" an Integer value, 1
    // when the extension is one of the class's (any letter case), else 0.
    CXTPSyntaxEditValueRef GetProperty(LPCTSTR lpszKey) override;

    // Parses the extension list from the first parent name.
    void ParseExtensions();
    BOOL IsExtensionsParsed() const { return m_bExtensionsParsed; }
    const CArray<CString>& GetExtensions() const { return m_arExtensions; }
    BOOL HasExtension(LPCTSTR lpszExtension) const;

protected:
    CXTPSyntaxEditLexRule* CreateSameKind(CXTPSyntaxEditLexClassTree* pTree) const override;

public:
    int Match(CXTPSyntaxEditTextStream* pStream, CXTPSyntaxEditHighlightSchema* pSchema,
              CXTPSyntaxEditBlockRef& ptrBlock, CXTPSyntaxEditScreenLimit* pLimit) override;
    // A file class opens by the file's extension alone.
    BOOL MayOpenWith(int) const override { return TRUE; }

private:
    BOOL m_bExtensionsParsed = FALSE;
    CArray<CString> m_arExtensions;
};
