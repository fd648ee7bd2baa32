/*
 * Tests saving and loading the command-bar layout: a customised frame is saved through SaveLayout,
 * a file or the profile, TearDown and SetUp build a fresh frame, and the loaded bars are compared
 * with the saved ones through the text that Describe builds. Damaged inputs are refused with a
 * reason and leave the live bars unchanged; these are layouts cut at every length, mutated at
 * random, or crafted by CRewritingExchange. CRewritingExchange wraps the archive exchange during
 * SaveCommandBars and substitutes chosen values. All its sections share one Rewrites record, so
 * "the n-th occurrence" counts in stream order across the whole layout. Popup depth and snapshot
 * nesting are tested at their limits and one past them.
 */
#include "CommandBarsFrameFixture.h"

#include "CArchive.h"
#include "CMemFile.h"
#include "CMenu.h"
#include "CWinThread.h"
#include "CXTPCommandBarList.h"
#include "CXTPCommandBars.h"
#include "CXTPCommandBarsLayout.h"
#include "CXTPControl.h"
#include "CXTPControlButton.h"
#include "CXTPControlPopup.h"
#include "CXTPControls.h"
#include "CXTPImageManager.h"
#include "CXTPMenuBar.h"
#include "CXTPMenuBarMDIMenus.h"
#include "CXTPPopupBar.h"
#include "CXTPPropExchangeArchive.h"
#include "CXTPToolBar.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

// A registered, serialisable control class that no layout may name.
class CTestOffListControl : public CXTPControlButton
{
    DECLARE_SERIAL(CTestOffListControl)
};
// It has the same schema as the unregistered class in CraftedLayoutsAreRefused, so the two crafted
// cases differ only in whether the class is registered.
IMPLEMENT_SERIAL(CTestOffListControl, CXTPControlButton, VERSIONABLE_SCHEMA | 23)

namespace
{

// What a stored layout changes, written out: every toolbar with its
// controls (and the popup bars they open), its snapshot, the template menus
// and the context menus.
std::string DescribeControls(CXTPControls* pControls, int nDepth);

// nDepth is passed on to DescribeControls, where it bounds the recursion into the popup bars.
std::string DescribeBar(CXTPCommandBar* pBar, int nDepth)
{
    char buffer[256];
    // The buffer is fixed at 256 bytes, and snprintf cuts anything longer, so a very long title is
    // compared only up to that point.
    std::snprintf(buffer, sizeof(buffer), "%s id=%u type=%d pos=%d title=%s ", pBar->GetRuntimeClass()->m_lpszClassName,
                  pBar->GetBarID(), static_cast<int>(pBar->GetType()), static_cast<int>(pBar->GetPosition()),
                  static_cast<LPCTSTR>(pBar->GetTitle()));
    return buffer + DescribeControls(pBar->GetControls(), nDepth);
}

// A null collection gives "[]", which is how a bar without an original snapshot is described.
std::string DescribeControls(CXTPControls* pControls, int nDepth)
{
    std::string text = "[";
    for (int i = 0; pControls && i < pControls->GetCount(); ++i)
    {
        CXTPControl* pControl = pControls->GetAt(i);
        // Temporary controls are skipped, so they never make two layouts compare unequal.
        if (pControl->GetTemporary())
            continue;
        char buffer[256];
        std::snprintf(buffer, sizeof(buffer), "(%s %d %d '%s' hide=%lu group=%d)",
                      pControl->GetRuntimeClass()->m_lpszClassName, pControl->GetTypeCode(), pControl->GetID(),
                      static_cast<LPCTSTR>(pControl->GetCaption()), static_cast<unsigned long>(pControl->GetHideFlags()),
                      pControl->GetBeginGroup());
        text += buffer;
        // Popups sharing a bar describe it once per popup; Tools and Again both print Tools' bar.
        // The depth cap of 24 stops a bar that opens itself from recursing without end.
        if (CXTPControlPopup* pPopup = dynamic_cast<CXTPControlPopup*>(pControl))
            if (pPopup->GetCommandBar() && nDepth < 24)
                text += "{" + DescribeBar(pPopup->GetCommandBar(), nDepth + 1) + "}";
    }
    return text + "]";
}

std::string Describe(CXTPCommandBars* pBars)
{
    std::string text;
    for (int i = 0; i < pBars->GetCount(); ++i)
    {
        CXTPToolBar* pBar = pBars->GetAt(i);
        text += DescribeBar(pBar, 0);
        text += pBar->IsVisible() ? " visible" : " hidden";
        text += " original=" + DescribeControls(pBar->GetControls()->GetOriginalControls(), 0) + "\n";
        // MDI menus are copied into a std::map first, so they print sorted by key whatever order
        // the hash map iterates in, and two frames compare equal.
        if (CXTPMenuBar* pMenuBar = dynamic_cast<CXTPMenuBar*>(pBar))
        {
            std::map<UINT, CXTPMenuBarMDIMenu*> menus;
            POSITION pos = pMenuBar->GetMDIMenus()->GetMap().GetStartPosition();
            while (pos)
            {
                UINT nKey = 0;
                CXTPMenuBarMDIMenu* pMenu = nullptr;
                pMenuBar->GetMDIMenus()->GetMap().GetNextAssoc(pos, nKey, pMenu);
                menus[nKey] = pMenu;
            }
            for (auto& menu : menus)
                text += "  menu " + std::to_string(menu.first) + " " + DescribeControls(menu.second->GetControls(), 0) +
                        "\n";
        }
    }
    CXTPContextMenuList* pMenus = pBars->GetContextMenus();
    for (int i = 0; i < pMenus->GetCount(); ++i)
        text += "context " + DescribeBar(pMenus->GetAt(i), 0) + "\n";
    return text;
}

// Reads the whole memory file from its start. The empty check keeps Read from being called with
// the data pointer of an empty vector.
std::vector<BYTE> Bytes(CMemFile& file)
{
    std::vector<BYTE> data(static_cast<size_t>(file.GetLength()));
    file.Seek(0, CFile::begin);
    if (!data.empty())
        file.Read(data.data(), static_cast<UINT>(data.size()));
    return data;
}

// The archive is closed inside its own scope so that its buffer is flushed to the file before
// Bytes takes the length; without Close the tail of the layout would be missing.
std::vector<BYTE> SaveBytes(CXTPCommandBars* pBars, BOOL bOnlyCustomized = TRUE)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        EXPECT_TRUE(pBars->SaveLayout(ar, bOnlyCustomized));
        ar.Close();
    }
    return Bytes(file);
}

// Works on a copy because the memory file needs a non-const buffer and the caller's vector must
// stay intact. An empty input attaches a null buffer of length 0, which is what the cut at 0 feeds
// in.
BOOL LoadBytes(CXTPCommandBars* pBars, const std::vector<BYTE>& data, CString* pstrError = nullptr, BOOL bSilent = TRUE)
{
    std::vector<BYTE> copy(data);
    CMemFile file(copy.empty() ? nullptr : copy.data(), static_cast<UINT>(copy.size()));
    CArchive ar(&file, CArchive::load);
    const BOOL bLoaded = pBars->LoadLayout(ar, bSilent, pstrError);
    // Abort and Detach end the archive and the file's hold on the copy before the vector is
    // destroyed at the end of the function.
    ar.Abort();
    file.Detach();
    return bLoaded;
}

// A storing exchange that writes chosen values instead of the real ones:
// the n-th occurrence of a key, of a class, or of a count. Crafted layouts
// are made with it from real bars.
struct Rewrites
{
    // One substitution: the value written in place of the real one at the nOccurrence-th (from 0)
    // write of the key strKey.
    struct Value
    {
        std::string strKey;
        int nOccurrence;
        LONG nValue;
    };
    std::vector<Value> values;
    // The -1 defaults never match, because the counters start at 0, so an empty Rewrites saves the
    // layout unchanged.
    int nClassOccurrence = -1;
    const CRuntimeClass* pClass = nullptr;
    int nCountOccurrence = -1;
    DWORD nCount = 0;

    // These counters live in the shared record, so every child section advances the same numbers.
    std::map<std::string, int> seen;
    int nClassesSeen = 0;
    int nCountsSeen = 0;
};

class CRewritingExchange : public CXTPPropExchange
{
public:
    // bOwnsInner is FALSE for the top-level exchange, which is on the caller's stack, and TRUE for
    // the sections GetSection wraps, which this object releases.
    CRewritingExchange(CXTPPropExchange* pInner, BOOL bOwnsInner, std::shared_ptr<Rewrites> pRewrites)
        : m_pInner(pInner), m_bOwnsInner(bOwnsInner), m_pRewrites(std::move(pRewrites))
    {
    }
    ~CRewritingExchange() override
    {
        if (m_bOwnsInner)
            m_pInner->InternalRelease();
    }

    BOOL ExchangeProp(LPCTSTR pszPropName, VARTYPE vtProp, void* pvProp, const void* pvDefault) override
    {
        // The occurrence is counted on every call, matched or not, so occurrence 1 of "Position"
        // means the second Position written anywhere in the layout.
        const int nOccurrence = m_pRewrites->seen[pszPropName]++;
        for (const Rewrites::Value& value : m_pRewrites->values)
        {
            if (value.strKey != pszPropName || value.nOccurrence != nOccurrence)
                continue;
            // Only 4-byte integers and booleans, passed as LONG, and sizes, written square, are
            // rewritten; any other type falls through to its real value.
            if (vtProp == VT_I4 || vtProp == VT_BOOL)
            {
                // The value goes through a local, so the live bar keeps its real property; only
                // the stream gets the substitute.
                LONG nValue = value.nValue;
                return m_pInner->ExchangeProp(pszPropName, vtProp, &nValue, pvDefault);
            }
            if (vtProp == VT_XTP_SIZE)
            {
                CSize size(value.nValue, value.nValue);
                return m_pInner->ExchangeProp(pszPropName, vtProp, &size, pvDefault);
            }
        }
        return m_pInner->ExchangeProp(pszPropName, vtProp, pvProp, pvDefault);
    }
    // Counts every class written. At the chosen occurrence the stored class is swapped, while the
    // object itself stays of its real class.
    BOOL ExchangeRuntimeClass(LPCTSTR pszPropName, CRuntimeClass** ppClass, CRuntimeClass* pDefaultClass) override
    {
        CRuntimeClass* pClass = *ppClass;
        if (m_pRewrites->nClassesSeen++ == m_pRewrites->nClassOccurrence)
            pClass = const_cast<CRuntimeClass*>(m_pRewrites->pClass);
        return m_pInner->ExchangeRuntimeClass(pszPropName, &pClass, pDefaultClass);
    }
    // Goes through this object's ExchangeRuntimeClass so that class rewrites also reach object
    // instances. MapObject then records the object in the archive's map, as a normal object write
    // would.
    BOOL ExchangeObjectInstance(CObject** ppObject, CRuntimeClass* pExpectedClass) override
    {
        CRuntimeClass* pClass = (*ppObject)->GetRuntimeClass();
        if (!ExchangeRuntimeClass("Class", &pClass, pExpectedClass))
            return FALSE;
        m_pInner->GetArchive("Class")->MapObject(*ppObject);
        return TRUE;
    }
    CArchive* GetArchive(LPCTSTR pszPropName) override { return m_pInner->GetArchive(pszPropName); }
    void ReleaseArchive(LPCTSTR pszPropName, CArchive* pArchive) override { m_pInner->ReleaseArchive(pszPropName, pArchive); }
    // Each child section wraps the inner child, owns it, and shares the same Rewrites, so counting
    // carries on across nesting.
    CXTPPropExchange* GetSection(LPCTSTR pszSection) override
    {
        CRewritingExchange* pSection = new CRewritingExchange(m_pInner->GetSection(pszSection), TRUE, m_pRewrites);
        pSection->InitChildSection(this);
        return pSection;
    }
    // Counts are numbered the same way; the crafted cases use occurrence 0 for the bar count and 1
    // for the count after it.
    void WriteCount(DWORD dwCount) override
    {
        if (m_pRewrites->nCountsSeen++ == m_pRewrites->nCountOccurrence)
            dwCount = m_pRewrites->nCount;
        m_pInner->WriteCount(dwCount);
    }
    void Write(LPCTSTR pszPropName, const void* lpBuf, UINT nCount) override { m_pInner->Write(pszPropName, lpBuf, nCount); }
    BOOL CanOmitDefaults() const override { return m_pInner->CanOmitDefaults(); }
    BOOL IsSequential() const override { return m_pInner->IsSequential(); }

private:
    CXTPPropExchange* m_pInner;
    BOOL m_bOwnsInner;
    std::shared_ptr<Rewrites> m_pRewrites;
};

// Follows the saving path by hand: it collects the bars with the same parameters, writes the
// schema on the real exchange, then saves through the wrapper. Writing the schema before the
// wrapper exists keeps it out of the counts.
std::vector<BYTE> SaveRewritten(CXTPCommandBars* pBars, std::shared_ptr<Rewrites> pRewrites, BOOL bOnlyCustomized = TRUE)
{
    XTP_COMMANDBARS_PROPEXCHANGE_PARAM param;
    param.bSaveOnlyCustomized = bOnlyCustomized;
    param.pCommandBars = pBars;
    CXTPCommandBarList* pList = new CXTPCommandBarList;
    pBars->CollectCommandBars(pList, &param);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        CXTPPropExchangeArchive px(ar);
        px.SetParam(&param);
        px.ExchangeSchema();
        CRewritingExchange* pWriter = new CRewritingExchange(&px, FALSE, pRewrites);
        pWriter->SetParam(&param);
        EXPECT_TRUE(pBars->SaveCommandBars(pWriter, pList));
        // The writer is released before the archive closes, so it and its sections are gone before
        // the stream is flushed.
        pWriter->InternalRelease();
        ar.Close();
    }
    pList->InternalRelease();
    return Bytes(file);
}

CXTPControl* NewButton(int nId, LPCTSTR lpszCaption)
{
    CXTPControl* pControl = new CXTPControlButton;
    pControl->SetID(nId);
    pControl->SetCaption(lpszCaption);
    return pControl;
}

// A popup control opening a new popup bar of the container; the control is
// appended to the collection.
CXTPPopupBar* AppendPopup(CXTPCommandBars* pBars, CXTPControls* pControls, int nId, LPCTSTR lpszCaption)
{
    // The caller's creation reference to the bar is dropped once the popup has it, so the
    // control's hold is what keeps the returned pointer valid.
    CXTPControlPopup* pPopup = new CXTPControlPopup;
    pPopup->SetType(xtpControlPopup);
    pPopup->SetID(nId);
    pPopup->SetCaption(lpszCaption);
    CXTPPopupBar* pBar = CXTPPopupBar::CreatePopupBar(pBars);
    pPopup->SetCommandBar(pBar);
    pBar->InternalRelease();
    pControls->Append(pPopup);
    return pBar;
}

// The frame with a customised "Standard": a button removed, one hidden, a
// caption changed, and a "Tools" popup holding a button and a "More"
// popup; a second "Again" popup shares Tools' bar.
class CommandBarsLayout : public CommandBarsFrameTest
{
protected:
    // kOpen is hidden only with xtpHideCustomize. Again gets no bar of its own; it points at
    // Tools' bar, which gives the layout a bar shared by two popups.
    void Customize()
    {
        CXTPControls* pControls = m_pToolBar->GetControls();
        pControls->Remove(pControls->FindControl(kCut));
        pControls->FindControl(kOpen)->SetHideFlags(xtpHideCustomize);
        pControls->FindControl(kSave)->SetCaption("Store");
        CXTPPopupBar* pTools = AppendPopup(m_pBars, pControls, 40100, "Tools");
        pTools->GetControls()->Append(NewButton(40101, "Check"));
        CXTPPopupBar* pMore = AppendPopup(m_pBars, pTools->GetControls(), 40102, "More");
        pMore->GetControls()->Append(NewButton(40103, "Deep"));
        CXTPControlPopup* pAgain = new CXTPControlPopup;
        pAgain->SetType(xtpControlButtonPopup);
        pAgain->SetID(40104);
        pAgain->SetCaption("Again");
        pAgain->SetCommandBar(pTools);
        pControls->Append(pAgain);
    }
    // Saves, builds a fresh frame and loads into it.
    BOOL ReloadInFreshFrame(const std::vector<BYTE>& data, CString* pstrError = nullptr)
    {
        // m_pBars, m_pToolBar and the other fixture pointers refer to new objects afterwards, so
        // pointers taken before this call must not be used.
        TearDown();
        SetUp();
        return LoadBytes(m_pBars, data, pstrError);
    }
    CXTPControlPopup* PopupOf(CXTPToolBar* pBar, int nId)
    {
        // Null when the id is missing or the control is not a popup.
        return dynamic_cast<CXTPControlPopup*>(pBar->GetControls()->FindControl(nId));
    }
};

TEST_F(CommandBarsLayout, ACustomisedLayoutComesBackInAFreshFrame)
{
    Customize();
    CXTPToolBar* pCustom = m_pBars->AddCustomToolBar("Custom", 300, TRUE);
    ASSERT_NE(pCustom, nullptr);
    pCustom->GetControls()->Append(NewButton(kNew, "New"));
    CXTPMenuBarMDIMenu* pDesign = new CXTPMenuBarMDIMenu(m_pBars, 129);
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(129));
    pDesign->GetControls()->FillFromMenu(&menu);
    // The snapshot is taken before the extra button, so that button counts as a customisation and
    // the menu is saved.
    pDesign->GetControls()->SnapshotOriginal();
    pDesign->GetControls()->Append(NewButton(40200, "Design extra"));
    m_pMenuBar->GetMDIMenus()->SetAt(129, pDesign);
    // Settle runs before the save so the described state is the laid-out one.
    Settle();
    const std::vector<BYTE> data = SaveBytes(m_pBars);
    // Saving gave the popup bars their ids.
    const std::string strBefore = Describe(m_pBars);

    CString strError;
    // On failure the load's reason is printed with the assertion.
    ASSERT_TRUE(ReloadInFreshFrame(data, &strError)) << static_cast<LPCTSTR>(strError);
    Settle();
    EXPECT_EQ(Describe(m_pBars), strBefore);
    // The two popups share one bar again.
    CXTPControlPopup* pTools = PopupOf(m_pToolBar, 40100);
    CXTPControlPopup* pAgain = PopupOf(m_pToolBar, 40104);
    ASSERT_TRUE(pTools && pAgain);
    EXPECT_NE(pTools->GetCommandBar(), nullptr);
    EXPECT_EQ(pTools->GetCommandBar(), pAgain->GetCommandBar());
    // The custom toolbar is a floating window of the frame again.
    CXTPToolBar* pLoaded = m_pBars->GetToolBar(300);
    ASSERT_NE(pLoaded, nullptr);
    EXPECT_EQ(pLoaded->GetPosition(), xtpBarFloating);
    EXPECT_TRUE(::IsWindowVisible(pLoaded->GetSafeHwnd()));
}

TEST_F(CommandBarsLayout, SavingOnlyChangedBarsCollectsTheChangedOnesAndTheirPopups)
{
    struct Case
    {
        const char* name;
        bool bCustomizeStandard;
        bool bChangeMenuBar;
        BOOL bOnlyCustomized;
        std::vector<UINT> expectedToolBars;
        int nExpectedPopups;
    };
    // The menu bar's four popups are collected whenever the menu bar is,
    // and the four its snapshot holds.
    const Case cases[] = {
        {"nothing changed", false, false, TRUE, {}, 0},
        {"Standard changed", true, false, TRUE, {128}, 2},
        {"menu bar changed", false, true, TRUE, {1}, 8},
        {"everything asked", false, false, FALSE, {1, 128}, 8},
    };
    // Each case starts from a fresh frame, so no customisation from an earlier case leaks in.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        if (c.bCustomizeStandard)
            Customize();
        if (c.bChangeMenuBar)
            m_pMenuBar->GetControls()->Append(NewButton(40300, "Extra"));
        XTP_COMMANDBARS_PROPEXCHANGE_PARAM param;
        param.bSaveOnlyCustomized = c.bOnlyCustomized;
        param.pCommandBars = m_pBars;
        CXTPCommandBarList* pList = new CXTPCommandBarList;
        m_pBars->CollectCommandBars(pList, &param);
        std::vector<UINT> toolBars;
        int nPopups = 0;
        for (int i = 0; i < pList->GetCount(); ++i)
        {
            if (pList->GetAt(i)->IsKindOf(RUNTIME_CLASS(CXTPToolBar)))
                toolBars.push_back(pList->GetAt(i)->GetBarID());
            else
            {
                ++nPopups;
                // Collected popup bars get ids of at least 0x1000000, which keeps them apart from
                // toolbar ids such as 1 and 128.
                EXPECT_GE(pList->GetAt(i)->GetBarID(), 0x1000000u);
            }
        }
        // With only Standard changed, the two popups are Tools' bar and More's bar; Again shares
        // Tools' bar and adds none.
        EXPECT_EQ(toolBars, c.expectedToolBars);
        EXPECT_EQ(nPopups, c.nExpectedPopups);
        pList->InternalRelease();
    }
}

// The built-in "Standard" changes between the save and the load: the
// question 9177 decides whether the customisation survives.
TEST_F(CommandBarsLayout, AChangedBuiltInToolBarAsksBeforeTheCustomisationIsKept)
{
    struct Case
    {
        const char* name;
        BOOL bSilent;
        int nAnswer;
        bool bExpectAsked;
        bool bExpectCustomized;
    };
    const Case cases[] = {
        {"yes keeps the new definition", FALSE, IDYES, true, false},
        {"no keeps the customisation", FALSE, IDNO, true, true},
        {"silent asks nothing", TRUE, IDNO, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // The saved customisation is button 40400, made against the definition without 40401.
        m_pToolBar->GetControls()->Append(NewButton(40400, "Customised"));
        const std::vector<BYTE> data = SaveBytes(m_pBars);
        TearDown();
        SetUp();
        // The software update: a new button in the definition.
        m_pToolBar->GetControls()->Append(NewButton(40401, "Updated"));
        // The updated definition becomes the snapshot, so it no longer matches the snapshot stored
        // in the layout, and that mismatch is what leads to the question.
        m_pToolBar->GetControls()->SnapshotOriginal();
        const std::string strNewDefinition = DescribeControls(m_pToolBar->GetControls(), 0);

        std::string strAsked;
        // Replaces the message box: it records the text, checks the button style and returns the
        // case's answer.
        AfxSetMessageBoxAnswer([&](LPCTSTR lpszText, UINT nType) {
            strAsked = lpszText;
            EXPECT_EQ(nType, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
            return c.nAnswer;
        });
        CString strError;
        EXPECT_TRUE(LoadBytes(m_pBars, data, &strError, c.bSilent)) << static_cast<LPCTSTR>(strError);
        // The hook is removed so that no later load meets a canned answer.
        AfxSetMessageBoxAnswer(nullptr);

        EXPECT_EQ(!strAsked.empty(), c.bExpectAsked);
        if (c.bExpectAsked)
        {
            EXPECT_EQ(strAsked, "Due to a software update the toolbar 'Standard' has changed. Would you like to reset "
                                "your customized toolbar and load the new one?");
        }
        // 40400 is present only when the stored customisation was kept over the new definition.
        EXPECT_EQ(m_pToolBar->GetControls()->FindControl(40400) != nullptr, c.bExpectCustomized);
        // The snapshot stays the new definition whatever the answer.
        EXPECT_EQ(DescribeControls(m_pToolBar->GetControls()->GetOriginalControls(), 0), strNewDefinition);
        if (!c.bExpectCustomized)
        {
            EXPECT_EQ(DescribeControls(m_pToolBar->GetControls(), 0), strNewDefinition);
        }
    }
}

TEST_F(CommandBarsLayout, AFileSaveReplacesTheFileAndLoadsBack)
{
    Customize();
    char szDir[MAX_PATH];
    ::GetTempPathA(MAX_PATH, szDir);
    char szPath[MAX_PATH];
    std::snprintf(szPath, sizeof(szPath), "%slantrove-layout-%lu.bin", szDir, ::GetCurrentProcessId());
    // An older file is replaced whole.
    FILE* pOld = std::fopen(szPath, "wb");
    ASSERT_NE(pOld, nullptr);
    std::fputs("an older layout that is much longer than nothing at all", pOld);
    std::fclose(pOld);
    CString strError;
    ASSERT_TRUE(m_pBars->SaveBarStateToFile(szPath, TRUE, &strError)) << static_cast<LPCTSTR>(strError);
    const std::string strBefore = Describe(m_pBars);
    // No temporary file is left beside the saved one.
    EXPECT_EQ(::GetFileAttributesA((std::string(szPath) + ".tmp").c_str()), INVALID_FILE_ATTRIBUTES);
    TearDown();
    SetUp();
    EXPECT_TRUE(m_pBars->LoadBarStateFromFile(szPath, TRUE, &strError)) << static_cast<LPCTSTR>(strError);
    EXPECT_EQ(Describe(m_pBars), strBefore);
    ::DeleteFileA(szPath);
    // Once the file is deleted, the load fails and names the cause.
    EXPECT_FALSE(m_pBars->LoadBarStateFromFile(szPath, TRUE, &strError));
    EXPECT_NE(std::string(strError).find("could not be opened"), std::string::npos);
}

TEST_F(CommandBarsLayout, TheProfileKeepsTheLayout)
{
    char szKey[64];
    // The key includes the process id, so parallel runs do not share profile data; the tree is
    // deleted at the end.
    std::snprintf(szKey, sizeof(szKey), "LantroveLayoutTest%lu", ::GetCurrentProcessId());
    const std::string strTree = std::string("Software\\") + szKey;
    std::unique_ptr<CWinApp> pApp(new CWinApp("LayoutTest"));
    pApp->SetRegistryKey(szKey);
    Customize();
    CString strError;
    ASSERT_TRUE(m_pBars->SaveBarState("Bars", TRUE, &strError)) << static_cast<LPCTSTR>(strError);
    const std::string strBefore = Describe(m_pBars);
    TearDown();
    SetUp();
    EXPECT_TRUE(m_pBars->LoadBarState("Bars", TRUE, &strError)) << static_cast<LPCTSTR>(strError);
    EXPECT_EQ(Describe(m_pBars), strBefore);
    // A section that was never saved gives FALSE, not an empty layout.
    EXPECT_FALSE(m_pBars->LoadBarState("NoSuchSection", TRUE, &strError));
    // The app is destroyed before the registry tree is removed.
    pApp.reset();
    ::RegDeleteTreeA(HKEY_CURRENT_USER, strTree.c_str());
}

// Damaged layouts --------------------------------------------------------------

class DamagedLayout : public CommandBarsLayout
{
protected:
    // The load is refused with a reason, and the live bars are as before.
    void ExpectRefused(const std::vector<BYTE>& data, const char* pszTrace)
    {
        SCOPED_TRACE(pszTrace);
        // The description and bar count are taken before the load, so a refusal must be
        // all-or-nothing.
        const std::string strBefore = Describe(m_pBars);
        const int nBars = m_pBars->GetCount();
        CString strError;
        EXPECT_FALSE(LoadBytes(m_pBars, data, &strError));
        EXPECT_FALSE(strError.IsEmpty());
        EXPECT_EQ(m_pBars->GetCount(), nBars);
        EXPECT_EQ(Describe(m_pBars), strBefore);
    }
};

TEST_F(DamagedLayout, ALayoutCutAnywhereIsRefused)
{
    Customize();
    m_pBars->AddCustomToolBar("Custom", 300, FALSE)->GetControls()->Append(NewButton(kNew, "New"));
    const std::vector<BYTE> data = SaveBytes(m_pBars);
    TearDown();
    SetUp();
    // Every length from 0 up to one short of the full layout is tried; the loop stops at the first
    // failure rather than repeat it hundreds of times.
    for (size_t nLength = 0; nLength < data.size(); ++nLength)
    {
        const std::vector<BYTE> cut(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(nLength));
        ExpectRefused(cut, ("cut at " + std::to_string(nLength)).c_str());
        if (::testing::Test::HasFailure())
            break;
    }
    CString strError;
    // The whole layout still loads, so the refusals come from the cuts alone.
    EXPECT_TRUE(LoadBytes(m_pBars, data, &strError)) << static_cast<LPCTSTR>(strError);
}

TEST_F(DamagedLayout, MutatedLayoutsAreRefusedOrLoadWithoutHarm)
{
    Customize();
    const std::vector<BYTE> data = SaveBytes(m_pBars);
    TearDown();
    SetUp();
    const char* pszSeed = std::getenv("LANTROVE_LAYOUT_SEED");
    // The seed comes from an environment variable, or else from the time. It is printed so a
    // failing run can be repeated.
    const unsigned nSeed = pszSeed ? static_cast<unsigned>(std::strtoul(pszSeed, nullptr, 10))
                                   : static_cast<unsigned>(std::time(nullptr));
    std::printf("layout mutation seed %u (LANTROVE_LAYOUT_SEED repeats it)\n", nSeed);
    std::mt19937 random(nSeed);
    int nRefused = 0;
    for (int nRun = 0; nRun < 300 && !::testing::Test::HasFailure(); ++nRun)
    {
        std::vector<BYTE> mutated = data;
        // Each run makes 1 to 4 changes: overwrite a byte with a random value, set it to 0xFF, or
        // delete it, which shifts everything after it.
        const int nChanges = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < nChanges; ++i)
        {
            const size_t nAt = random() % mutated.size();
            switch (random() % 3)
            {
            case 0:
                mutated[nAt] = static_cast<BYTE>(random());
                break;
            case 1:
                mutated[nAt] = 0xFF;
                break;
            default:
                mutated.erase(mutated.begin() + static_cast<std::ptrdiff_t>(nAt));
                break;
            }
        }
        // The state is described again each run, since a mutated layout that loads changes the
        // bars for the next run.
        const std::string strBefore = Describe(m_pBars);
        const int nBars = m_pBars->GetCount();
        CString strError;
        if (!LoadBytes(m_pBars, mutated, &strError))
        {
            ++nRefused;
            EXPECT_FALSE(strError.IsEmpty()) << "seed " << nSeed << " run " << nRun;
            EXPECT_EQ(m_pBars->GetCount(), nBars) << "seed " << nSeed << " run " << nRun;
            EXPECT_EQ(Describe(m_pBars), strBefore) << "seed " << nSeed << " run " << nRun;
        }
    }
    // At least one refusal shows the mutations reached the checks and the test was not passing
    // vacuously.
    EXPECT_GT(nRefused, 0);
}

TEST_F(DamagedLayout, CraftedLayoutsAreRefused)
{
    Customize();
    m_pBars->AddCustomToolBar("Custom", 300, FALSE)->GetControls()->Append(NewButton(kNew, "New"));
    Settle();
    // Collected in this order: Standard, Tools' bar, More's bar, Custom.
    static CRuntimeClass unknownClass = {"CXTPNoSuchControl", 0, VERSIONABLE_SCHEMA | 23, nullptr,
                                         RUNTIME_CLASS(CXTPControl)};
    // Tools' bar is the first popup collected, so it gets the first popup id.
    const UINT nToolsId = 0x1000000;
    struct Case
    {
        const char* name;
        std::vector<Rewrites::Value> values;
        int nClassOccurrence;
        const CRuntimeClass* pClass;
        int nCountOccurrence;
        DWORD nCount;
    };
    // Occurrences count in save order. Standard holds Tools (CommandBarId 0) and Again (1), and
    // Tools' bar holds More (2), so rewriting occurrence 2 makes Tools' bar open itself. BarID
    // occurrence 3 is Custom, the fourth bar collected, set to Standard's 128.
    const Case cases[] = {
        {"bar position 9", {{"Position", 0, 9}}, -1, nullptr, -1, 0},
        {"bar position -1", {{"Position", 1, -1}}, -1, nullptr, -1, 0},
        {"toolbar as a popup (5)", {{"Position", 0, 5}}, -1, nullptr, -1, 0},
        {"bar type 7", {{"Type", 0, 7}}, -1, nullptr, -1, 0},
        {"toolbar typed as a popup bar", {{"Type", 0, 2}}, -1, nullptr, -1, 0},
        {"button typed as a combo box", {{"Type", 1, 5}}, -1, nullptr, -1, 0},
        {"button typed as a popup", {{"Type", 1, 2}}, -1, nullptr, -1, 0},
        {"negative most-recent width", {{"MRUWidth", 0, -5}}, -1, nullptr, -1, 0},
        {"huge icon size", {{"IconSize", 0, 100000}}, -1, nullptr, -1, 0},
        {"negative control width", {{"Width", 0, -1}}, -1, nullptr, -1, 0},
        {"popup naming no loaded bar", {{"CommandBarId", 0, 12345}}, -1, nullptr, -1, 0},
        {"popup bar opening itself", {{"CommandBarId", 2, static_cast<LONG>(nToolsId)}}, -1, nullptr, -1, 0},
        {"two toolbars of one id", {{"BarID", 3, 128}}, -1, nullptr, -1, 0},
        {"unknown control class", {}, 1, &unknownClass, -1, 0},
        {"registered class off the list", {}, 1, RUNTIME_CLASS(CTestOffListControl), -1, 0},
        {"bar count 0xFFFFFFFF", {}, -1, nullptr, 0, 0xFFFFFFFFu},
        {"control count 0xFFFFFFFF", {}, -1, nullptr, 1, 0xFFFFFFFFu},
    };
    for (const Case& c : cases)
    {
        // Each case gets fresh counters, since they advance during every save.
        auto pRewrites = std::make_shared<Rewrites>();
        pRewrites->values = c.values;
        pRewrites->nClassOccurrence = c.nClassOccurrence;
        pRewrites->pClass = c.pClass;
        pRewrites->nCountOccurrence = c.nCountOccurrence;
        pRewrites->nCount = c.nCount;
        const std::vector<BYTE> data = SaveRewritten(m_pBars, pRewrites);
        ExpectRefused(data, c.name);
    }
    // The same layout without rewrites loads.
    CString strError;
    // The same path with no rewrites loads, so each refusal comes from the rewrite alone.
    EXPECT_TRUE(LoadBytes(m_pBars, SaveRewritten(m_pBars, std::make_shared<Rewrites>()), &strError))
        << static_cast<LPCTSTR>(strError);
}

TEST_F(DamagedLayout, PopupChainsLoadUpToTheLimit)
{
    struct Case
    {
        int nLevels;
        bool bLoads;
    };
    // The depth exactly at the limit must load; one level more must be refused.
    const Case cases[] = {{XTPLayoutLimits::kMaxPopupDepth, true}, {XTPLayoutLimits::kMaxPopupDepth + 1, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nLevels);
        TearDown();
        SetUp();
        CXTPControls* pControls = m_pToolBar->GetControls();
        for (int i = 0; i < c.nLevels; ++i)
            pControls = AppendPopup(m_pBars, pControls, 41000 + i, "Level")->GetControls();
        const std::vector<BYTE> data = SaveBytes(m_pBars);
        TearDown();
        SetUp();
        if (c.bLoads)
        {
            CString strError;
            EXPECT_TRUE(LoadBytes(m_pBars, data, &strError)) << static_cast<LPCTSTR>(strError);
        }
        else
        {
            ExpectRefused(data, "too deep");
        }
    }
}

} // namespace

namespace
{

// Snapshots of snapshots nest sections in the stream: a real layout has one
// level or two, a stored one may not nest them without end.
TEST_F(DamagedLayout, SnapshotsNestedDeeperThanTheLimitAreRefused)
{
    struct Case
    {
        int nLevels;
        bool bLoads;
    };
    const Case cases[] = {{CXTPControls::kMaxSnapshotDepth, true}, {CXTPControls::kMaxSnapshotDepth + 1, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nLevels);
        TearDown();
        SetUp();
        // The extra button makes Standard customised, so it is saved together with its snapshots.
        m_pToolBar->GetControls()->Append(NewButton(40700, "Changed"));
        // Each level gets a snapshot of its own below the one it has.
        CXTPControls* pControls = m_pToolBar->GetControls();
        // At each level the collection is given a duplicate as its snapshot if it has none, then
        // the loop steps into that snapshot. n levels thus give a snapshot chain at least n deep
        // below the live controls.
        for (int i = 0; i < c.nLevels; ++i)
        {
            if (!pControls->GetOriginalControls())
                pControls->SetOriginalControls(pControls->Duplicate());
            pControls = pControls->GetOriginalControls();
        }
        const std::vector<BYTE> data = SaveBytes(m_pBars);
        TearDown();
        SetUp();
        if (c.bLoads)
        {
            CString strError;
            EXPECT_TRUE(LoadBytes(m_pBars, data, &strError)) << static_cast<LPCTSTR>(strError);
        }
        else
        {
            ExpectRefused(data, "nested too deep");
        }
    }
}

} // namespace

namespace
{

// A layout's custom icons reach the live image manager only when the whole
// layout is accepted.
TEST_F(DamagedLayout, CustomIconsComeOnlyWithAnAcceptedLayout)
{
    const UINT nIconId = 0x20700;
    const UINT ids[] = {nIconId};
    // The icon is loaded from resource 128 under nIconId so the button can use it as its custom
    // icon and the layout stores it.
    ASSERT_TRUE(m_pBars->GetImageManager()->AddImagesFromResourceId(128, ids, 1, CSize(16, 15)));
    CXTPControl* pButton = NewButton(40800, "Own icon");
    pButton->SetCustomIcon(static_cast<int>(nIconId));
    m_pToolBar->GetControls()->Append(pButton);
    const std::vector<BYTE> data = SaveBytes(m_pBars);
    // The icon is removed after saving, and the fresh frame's manager is emptied too, so only a
    // load can bring it back, as the next assertion confirms.
    m_pBars->GetImageManager()->RemoveAll();
    TearDown();
    SetUp();
    m_pBars->GetImageManager()->RemoveAll();
    ASSERT_EQ(m_pBars->GetImageManager()->GetIconSet(nIconId), nullptr);
    // Cut after the icon's data: the icon was read, the layout is refused.
    const std::vector<BYTE> cut(data.begin(), data.end() - 4);
    ExpectRefused(cut, "cut after the icon");
    // Although the icon was read, the refused load left the live manager without it.
    EXPECT_EQ(m_pBars->GetImageManager()->GetIconSet(nIconId), nullptr);
    CString strError;
    ASSERT_TRUE(LoadBytes(m_pBars, data, &strError)) << static_cast<LPCTSTR>(strError);
    // Only the accepted full layout puts the icon into the live image manager.
    EXPECT_NE(m_pBars->GetImageManager()->GetIconSet(nIconId), nullptr);
}

} // namespace
