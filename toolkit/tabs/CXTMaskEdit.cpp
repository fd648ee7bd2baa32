/*
 * Binds CXTMaskEditLogic to a Win32 edit window. The logic's text-window hooks become window text,
 * EM_GETSEL/EM_SETSEL and caret calls, and its character tests follow the system's ANSI functions.
 * While the mask is active, clipboard messages, edit-menu commands, Ctrl shortcuts, key-downs and
 * characters go to the logic's Handle methods; otherwise the edit's default behaviour runs.
 * Clipboard writes go through CopyTextToClipboard, which is given only the editable-slot
 * characters from GetSelectedEditableText.
 */
#include "CXTMaskEdit.h"

#include "AfxWindowMessages.h"
#include "CXTPLookData.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CXTMaskEditBase, CEdit)
IMPLEMENT_DYNAMIC(CXTMaskEdit, CXTMaskEditBase)

namespace {

// Command ids that OnCommand routes to the matching mask-aware handler.
const UINT kEditClear = 0xE120;
const UINT kEditCopy = 0xE122;
const UINT kEditCut = 0xE123;
const UINT kEditPaste = 0xE125;
const UINT kEditSelectAll = 0xE12A;
const UINT kEditUndo = 0xE12B;

// Holds the clipboard open for a window and closes it on every way out.
class CClipboardOpen
{
public:
    // OpenClipboard fails while another window holds the clipboard open; IsOpen reports that, and
    // the destructor closes only what this object opened.
    explicit CClipboardOpen(HWND hWnd) : m_bOpen(::OpenClipboard(hWnd)) {}
    ~CClipboardOpen()
    {
        if (m_bOpen)
            ::CloseClipboard();
    }
    CClipboardOpen(const CClipboardOpen&) = delete;
    CClipboardOpen& operator=(const CClipboardOpen&) = delete;

    BOOL IsOpen() const { return m_bOpen; }

private:
    BOOL m_bOpen;
};

// GetKeyState sets the high bit, making the value negative, while the key is down as of the
// current message.
BOOL IsKeyDown(int nVirtKey)
{
    return ::GetKeyState(nVirtKey) < 0;
}

} // namespace

BEGIN_MESSAGE_MAP(CXTMaskEditBase, CEdit)
    ON_MESSAGE(WM_CUT, OnCut)
    ON_MESSAGE(WM_COPY, OnCopy)
    ON_MESSAGE(WM_PASTE, OnPaste)
    ON_MESSAGE(WM_CLEAR, OnClear)
    ON_MESSAGE(WM_UNDO, OnUndo)
    ON_WM_SETFOCUS()
    ON_WM_KEYDOWN()
    ON_WM_CHAR()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CXTMaskEditBase::~CXTMaskEditBase()
{
    DestroyWindow();
}

// Letters as IsCharAlphaA sees them, or as the base class's test sees them.
BOOL CXTMaskEditBase::IsLetterChar(char ch)
{
    return ::IsCharAlphaA(ch) || CXTMaskEditLogic::IsLetterChar(ch);
}

// Classifies with the user's default locale, and the base class's C-library test decides when
// GetStringTypeExA fails. Control characters are never printable. Letters, digits, punctuation,
// space and anything IsLetterChar accepts are printable.
BOOL CXTMaskEditBase::IsPrintableChar(char ch)
{
    WORD wType = 0;
    if (!::GetStringTypeExA(LOCALE_USER_DEFAULT, CT_CTYPE1, &ch, 1, &wType))
        return CXTMaskEditLogic::IsPrintableChar(ch);
    if (wType & C1_CNTRL)
        return FALSE;
    return (wType & (C1_ALPHA | C1_DIGIT | C1_PUNCT)) != 0 || ch == ' ' || IsLetterChar(ch);
}

// A two-byte buffer is used because CharUpperBuffA and CharLowerBuffA convert strings in place.
char CXTMaskEditBase::ConvertCase(char ch, BOOL bUpper)
{
    char sz[2] = {ch, 0};
    if (bUpper)
        ::CharUpperBuffA(sz, 1);
    else
        ::CharLowerBuffA(sz, 1);
    return sz[0];
}

void CXTMaskEditBase::OnInvalidKey()
{
    ::MessageBeep(static_cast<UINT>(-1));
}

void CXTMaskEditBase::OnInvalidChar(char, char)
{
    ::MessageBeep(static_cast<UINT>(-1));
}

// Starts at the first editable slot so leading literals stay unselected; -1 as the end selects to
// the end of the text.
void CXTMaskEditBase::SelectAll()
{
    SendMessage(EM_SETSEL, static_cast<WPARAM>(GetSelectAllStart()), -1);
    SendMessage(EM_SCROLLCARET);
}

namespace {

// Moveable memory holding the text with its terminating zero; null when it
// cannot be had.
HGLOBAL AllocText(const char* pText, SIZE_T nBytes)
{
    // SetClipboardData needs GMEM_MOVEABLE memory; nBytes includes the zero, so the terminator is
    // copied too.
    HGLOBAL hData = ::GlobalAlloc(GMEM_MOVEABLE, nBytes);
    if (!hData)
        return nullptr;
    void* pData = ::GlobalLock(hData);
    if (!pData)
    {
        ::GlobalFree(hData);
        return nullptr;
    }
    std::memcpy(pData, pText, nBytes);
    ::GlobalUnlock(hData);
    return hData;
}

} // namespace

// The memory is made before the clipboard is touched, and a clipboard that
// refuses the new text gets its previous text back: a failed copy never
// loses what the user had copied before.
BOOL CXTMaskEditBase::CopyTextToClipboard(const CString& strText)
{
    HGLOBAL hData = AllocText(strText.GetString(), static_cast<SIZE_T>(strText.GetLength()) + 1);
    if (!hData)
        return FALSE;
    CClipboardOpen clipboard(m_hWnd);
    if (!clipboard.IsOpen())
    {
        ::GlobalFree(hData);
        return FALSE;
    }
    CString strPrevious;
    // The previous text is read before EmptyClipboard removes it, so it can be put back if the new
    // text is refused.
    const BOOL bPrevious = ReadClipboardText(strPrevious);
    ::EmptyClipboard();
    // The clipboard owns the memory only when it took it.
    if (SetClipboardHandle(CF_TEXT, hData))
        return TRUE;
    // Restoring needs fresh memory because the old data went with EmptyClipboard. A restore that
    // is also refused frees its own memory, since the clipboard did not take it.
    HGLOBAL hPrevious =
        bPrevious ? AllocText(strPrevious.GetString(), static_cast<SIZE_T>(strPrevious.GetLength()) + 1) : nullptr;
    ::GlobalFree(hData);
    if (hPrevious && !::SetClipboardData(CF_TEXT, hPrevious))
        ::GlobalFree(hPrevious);
    return FALSE;
}

// Expects the clipboard already open, as OnPaste and CopyTextToClipboard have it. strnlen bounded
// by GlobalSize stops at the first zero or at the end of the block.
BOOL CXTMaskEditBase::ReadClipboardText(CString& strText)
{
    if (!::IsClipboardFormatAvailable(CF_TEXT))
        return FALSE;
    HANDLE hData = GetClipboardHandle(CF_TEXT);
    const char* pData = hData ? static_cast<const char*>(::GlobalLock(hData)) : nullptr;
    if (!pData)
        return FALSE;
    // Text from another program need not end in a zero within its memory.
    const SIZE_T nSize = ::GlobalSize(hData);
    strText = CString(pData, static_cast<int>(strnlen(pData, nSize)));
    ::GlobalUnlock(hData);
    return TRUE;
}

HANDLE CXTMaskEditBase::SetClipboardHandle(UINT nFormat, HANDLE hData)
{
    return ::SetClipboardData(nFormat, hData);
}

HANDLE CXTMaskEditBase::GetClipboardHandle(UINT nFormat)
{
    return ::GetClipboardData(nFormat);
}

// Keys are caught before the edit sees them: numpad minus and plus are typed as '-' and '+'
// through the mask, and Ctrl with C, V, X or Z goes to the mask's clipboard and undo handlers
// instead of the edit's.
BOOL CXTMaskEditBase::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && IsMaskActive())
    {
        if (pMsg->wParam == VK_SUBTRACT || pMsg->wParam == VK_ADD)
        {
            HandleChar(pMsg->wParam == VK_SUBTRACT ? '-' : '+');
            return TRUE;
        }
        // Only the letter keys: the lower-case codes would be numpad 3, F7, F9 and F11.
        if (IsKeyDown(VK_CONTROL))
        {
            switch (pMsg->wParam)
            {
            case 'C':
                OnCopy();
                return TRUE;
            case 'V':
                OnPaste();
                return TRUE;
            case 'X':
                OnCut();
                return TRUE;
            case 'Z':
                OnUndo();
                return TRUE;
            default:
                break;
            }
        }
    }
    return CEdit::PreTranslateMessage(pMsg);
}

// The selection goes only once it is on the clipboard.
LRESULT CXTMaskEditBase::OnCut(WPARAM, LPARAM)
{
    if (!IsMaskActive())
        return DefWindowProc(WM_CUT, 0, 0);
    // OnClear removes the selection through the mask, so the text after it shifts left into the
    // freed slots.
    if (CopyTextToClipboard(GetSelectedEditableText()))
        OnClear();
    return TRUE;
}

LRESULT CXTMaskEditBase::OnCopy(WPARAM, LPARAM)
{
    if (!IsMaskActive())
        return DefWindowProc(WM_COPY, 0, 0);
    CopyTextToClipboard(GetSelectedEditableText());
    return TRUE;
}

LRESULT CXTMaskEditBase::OnPaste(WPARAM, LPARAM)
{
    if (!IsMaskActive())
        return DefWindowProc(WM_PASTE, 0, 0);
    // The window's current text and selection are read before the clipboard is opened, so the
    // paste starts from what the user sees.
    SyncFromWindow(TRUE);
    CClipboardOpen clipboard(m_hWnd);
    // FALSE when the clipboard is busy; a clipboard without text is a handled no-op.
    if (!clipboard.IsOpen())
        return FALSE;
    CString strText;
    if (!ReadClipboardText(strText))
        return TRUE;
    PasteText(strText);
    // TRUE saves the text from before the paste, so one undo reverts the whole paste.
    UpdateWindowText(TRUE);
    return TRUE;
}

LRESULT CXTMaskEditBase::OnClear(WPARAM, LPARAM)
{
    if (!IsMaskActive())
        return DefWindowProc(WM_CLEAR, 0, 0);
    HandleClear();
    return TRUE;
}

LRESULT CXTMaskEditBase::OnUndo(WPARAM, LPARAM)
{
    // Without a mask, WM_UNDO is passed on as EM_UNDO, the edit's own undo.
    if (!IsMaskActive())
        return DefWindowProc(EM_UNDO, 0, 0);
    HandleUndo();
    return TRUE;
}

void CXTMaskEditBase::OnSetFocus(CWnd*)
{
    Default();
    // Default first, so the edit has set its focus selection before the caret is moved onto an
    // editable slot.
    if (IsMaskActive())
        HandleSetFocus();
}

void CXTMaskEditBase::OnKeyDown(UINT nChar, UINT, UINT)
{
    if (!IsMaskActive())
    {
        Default();
        return;
    }
    BOOL bShift = IsKeyDown(VK_SHIFT);
    BOOL bCtrl = IsKeyDown(VK_CONTROL);
    switch (nChar)
    {
    // Backspace and Space are handled here, which is why HandleChar ignores their WM_CHAR.
    case VK_BACK:
        HandleBackspace();
        break;
    case VK_SPACE:
        HandleSpace();
        break;
    case VK_HOME:
    case VK_LEFT:
    case VK_UP:
        // The edit moves the caret first; the handlers then correct it for literal positions in
        // the direction of travel.
        Default();
        HandleCaretBackward(bShift);
        break;
    case VK_END:
    case VK_RIGHT:
    case VK_DOWN:
        Default();
        HandleCaretForward(bShift);
        break;
    // Ctrl+Insert copies, Shift+Insert pastes, and Insert alone toggles overtype.
    case VK_INSERT:
        if (bCtrl)
            OnCopy();
        else if (bShift)
            OnPaste();
        else
            m_bOvertype = !m_bOvertype;
        break;
    case VK_DELETE:
        SyncFromWindow(TRUE);
        // Shift+Delete cuts: the selection stays when the copy failed.
        if (bShift && m_nSelStart != m_nSelEnd && !CopyTextToClipboard(GetSelectedEditableText()))
            break;
        HandleDelete();
        break;
    default:
        Default();
        break;
    }
}

// HandleChar returns FALSE for control characters it does not take, so the edit still receives
// those.
void CXTMaskEditBase::OnChar(UINT nChar, UINT, UINT)
{
    if (!IsMaskActive() || !HandleChar(static_cast<char>(nChar)))
        Default();
}

// On the release: until then the edit extends the selection from where the
// press put the caret, and a click leaves it empty.
void CXTMaskEditBase::OnLButtonUp(UINT, CPoint)
{
    Default();
    if (IsMaskActive())
        HandleClick();
}

// Edit-menu commands reach the same handlers as the messages; Select All uses the mask's start
// position.
BOOL CXTMaskEditBase::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (LOWORD(wParam))
    {
    case kEditClear:
        OnClear();
        return TRUE;
    case kEditCopy:
        OnCopy();
        return TRUE;
    case kEditCut:
        OnCut();
        return TRUE;
    case kEditPaste:
        OnPaste();
        return TRUE;
    case kEditSelectAll:
        SelectAll();
        return TRUE;
    case kEditUndo:
        OnUndo();
        return TRUE;
    default:
        return CEdit::OnCommand(wParam, lParam);
    }
}

// IsWindow as well as m_hWnd, so a handle left over from a destroyed window counts as no window.
BOOL CXTMaskEditBase::HasTextWindow() const
{
    return m_hWnd && ::IsWindow(m_hWnd);
}

// A read-only edit turns masking off through IsMaskActive.
BOOL CXTMaskEditBase::IsTextWindowReadOnly() const
{
    return (GetStyle() & ES_READONLY) != 0;
}

CString CXTMaskEditBase::GetTextWindowText() const
{
    CString strText;
    GetWindowText(strText);
    return strText;
}

void CXTMaskEditBase::SetTextWindowText(const CString& strText)
{
    SetWindowText(strText);
}

// EM_GETSEL fills the DWORD outputs with character positions, which are then given to the logic as
// ints.
void CXTMaskEditBase::GetTextWindowSel(int& nStart, int& nEnd) const
{
    DWORD dwStart = 0;
    DWORD dwEnd = 0;
    SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&dwStart), reinterpret_cast<LPARAM>(&dwEnd));
    nStart = static_cast<int>(dwStart);
    nEnd = static_cast<int>(dwEnd);
}

void CXTMaskEditBase::SetTextWindowSel(int nStart, int nEnd)
{
    // EM_SCROLLCARET keeps the caret in view after each programmatic selection change.
    SendMessage(EM_SETSEL, static_cast<WPARAM>(nStart), nEnd);
    SendMessage(EM_SCROLLCARET);
}

// UpdateWindowText hides the caret while it replaces the text and shows it again afterwards, so
// calls come in pairs.
void CXTMaskEditBase::ShowTextWindowCaret(BOOL bShow)
{
    if (bShow)
        ::ShowCaret(m_hWnd);
    else
        ::HideCaret(m_hWnd);
}

CXTMaskEdit::~CXTMaskEdit() = default;

// Applies the toolkit's regular font with a redraw, and always returns TRUE.
BOOL CXTMaskEdit::InitFont(CWnd*)
{
    SetFont(&GetLookData()->fontRegular, TRUE);
    return TRUE;
}
