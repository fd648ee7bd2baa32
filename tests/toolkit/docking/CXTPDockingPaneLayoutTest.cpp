/*
 * Tests the docking layout's saving, loading and compaction on a test frame with panes 701, 702
 * and 703 around a client window. The fixture builds a fresh frame for each test and destroys it
 * afterwards. Arrangement turns each pane's direction, hidden flag, title and container rectangle
 * into one string, so a layout can be compared before and after a round trip or a refused load. A
 * saved layout is a table of "Pane-N\Key" values, with element numbers counted from 1, plus a
 * Summary section. FindElement and Key look up entries in that table, and TreeText writes a
 * splitter tree as a short string for the compaction cases.
 */
#include "CArchive.h"
#include "CMemFile.h"
#include "CXTPDockingPaneAutoHidePanel.h"
#include "CXTPDockingPaneLayout.h"
#include "CXTPDockingPaneSplitterContainer.h"
#include "CXTPDockingPaneTabbedContainer.h"
#include "CXTPPropExchangeArchive.h"
#include "DockingTestHelpers.h"
#include "FrameworkTestHelpers.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
class DockingLayoutTest : public ::testing::Test
{
protected:
    // The queue is drained after building so that messages queued during construction are handled
    // before any test reads rectangles.
    void SetUp() override
    {
        GetTestThread();
        m_pFrame = std::make_unique<CDockingTestFrame>();
        ASSERT_TRUE(m_pFrame->Build(CRect(20, 20, 820, 620)));
        PumpUntilIdle();
    }
    // The window is destroyed only while it still exists, and the queue is drained so that its
    // last messages are handled before the next test builds a frame.
    void TearDown() override
    {
        if (m_pFrame && m_pFrame->GetSafeHwnd())
            m_pFrame->DestroyWindow();
        m_pFrame.reset();
        PumpUntilIdle();
    }
    CXTPDockingPaneManager& Manager() { return m_pFrame->m_paneManager; }

    // Where each pane and the client sit, as text.
    std::string Arrangement()
    {
        // The layout is recalculated and the queue drained first, so the rectangles read below
        // belong to the current layout and not to one left over from an earlier step.
        m_pFrame->RecalcLayout();
        PumpUntilIdle();
        std::string text;
        // The ids are visited in a fixed order, and a pane that cannot be found adds "missing"
        // instead of failing, so a comparison of two strings shows which pane went away.
        for (int nID : {701, 702, 703})
        {
            CXTPDockingPane* pPane = Manager().FindPane(nID);
            text += std::to_string(nID) + ":";
            if (!pPane)
            {
                text += "missing ";
                continue;
            }
            text += std::to_string(Manager().GetPaneDirection(pPane));
            text += pPane->IsHidden() ? " hidden " : " ";
            text += std::string(pPane->GetTitle()) + " ";
            // A hidden pane has no docked rectangle, so only visible panes with a container add
            // one.
            if (!pPane->IsHidden() && m_pFrame->ContainerOf(nID))
                text += RectText(m_pFrame->ChildRect(*m_pFrame->ContainerOf(nID))) + " ";
        }
        text += "client " + RectText(m_pFrame->ChildRect(m_pFrame->m_wndClient));
        return text;
    }

    // Both wrappers act on the fixture's manager, so a test can save a table, change a copy of it
    // and load it back.
    CDockingTestExchange::CValues SaveNamed() { return SaveLayoutNamed(Manager()); }
    BOOL LoadNamed(CDockingTestExchange::CValues values) { return LoadLayoutNamed(Manager(), std::move(values)); }

    std::unique_ptr<CDockingTestFrame> m_pFrame;
};

// The number of the first element of a type in a saved table, 0 if none.
int FindElement(const CDockingTestExchange::CValues& values, int nType, int nSkip = 0)
{
    // The element count comes from Summary\Panes. at() throws if a key is absent, so the table
    // must hold the summary and every element's Type.
    const int nCount = std::stoi(values.at("Summary\\Panes"));
    for (int i = 1; i <= nCount; i++)
    {
        // nSkip is decremented only when the type matches, because of the &&. For nSkip = 1, the
        // first match tests 1 == 0 and leaves 0, and the second match then returns.
        if (std::stoi(values.at("Pane-" + std::to_string(i) + "\\Type")) == nType && nSkip-- == 0)
            return i;
    }
    return 0;
}

// For example, Key(3, "Type") gives "Pane-3\Type".
std::string Key(int nElement, const char* lpszName)
{
    return "Pane-" + std::to_string(nElement) + "\\" + lpszName;
}
}  // namespace

// The expected table for a layout with no panes has two elements: element 1 of type 4 (the client)
// and element 2 of type 2 (a horizontal splitter whose only child is element 1), with the summary
// naming 2 as top container and 1 as client.
TEST_F(DockingLayoutTest, AFreshLayoutSavesTheClientAndTheTopSplitter)
{
    CXTPDockingPaneLayout layout(&Manager());
    CDockingTestExchange::CValues values;
    CDockingTestExchange px(&values, FALSE);
    ASSERT_TRUE(layout.DoPropExchange(&px));
    EXPECT_EQ(values["Summary\\Panes"], "2");
    EXPECT_EQ(values["Pane-1\\Type"], "4");
    EXPECT_EQ(values["Pane-2\\Type"], "2");
    EXPECT_EQ(values["Pane-2\\Horiz"], "1");
    EXPECT_EQ(values["Pane-2\\Panes"], "1");
    EXPECT_EQ(values["Pane-2\\Pane-1"], "1");
    EXPECT_EQ(values["Summary\\TopContainer"], "2");
    EXPECT_EQ(values["Summary\\Client"], "1");
}

TEST_F(DockingLayoutTest, ALayoutComesBackThroughBothFormsOfTheExchange)
{
    // Hiding 703 and giving 702 a title of two parts checks that both the auto-hide state and the
    // tab caption after the line break survive both forms of the exchange.
    Manager().FindPane(703)->Hide();
    Manager().FindPane(702)->SetTitle("Properties\nProps");
    const std::string strBefore = Arrangement();

    // Named sections.
    const CDockingTestExchange::CValues values = SaveNamed();
    ASSERT_TRUE(LoadNamed(values));
    EXPECT_EQ(Arrangement(), strBefore);
    EXPECT_EQ(std::string(Manager().FindPane(702)->GetTabCaption()), "Props");
    EXPECT_NE(Manager().GetLayout()->GetAutoHidePanel(DockBottom), nullptr);

    // The archive form.
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        CXTPPropExchangeArchive px(ar);
        ASSERT_TRUE(Manager().SaveState(&px));
        // Closing the archive flushes its buffer into the memory file before the file is rewound;
        // without it the load would read an incomplete stream.
        ar.Close();
    }
    file.SeekToBegin();
    {
        CArchive ar(&file, CArchive::load);
        CXTPPropExchangeArchive px(ar);
        ASSERT_TRUE(Manager().LoadState(&px));
    }
    EXPECT_EQ(Arrangement(), strBefore);
    // The panes' windows followed into the loaded layout.
    for (int nID : {701, 702})
        EXPECT_EQ(::GetParent(Manager().FindPane(nID)->GetChildHandle()), m_pFrame->ContainerOf(nID)->GetSafeHwnd());
}

TEST_F(DockingLayoutTest, MalformedLayoutsAreRefusedAndTheOldLayoutStays)
{
    // Element numbers are read from the saved table, not written in by hand. nInnerSplitter is
    // whatever the top splitter lists as its third child.
    const CDockingTestExchange::CValues saved = SaveNamed();
    const int nTop = std::stoi(saved.at("Summary\\TopContainer"));
    const int nClient = std::stoi(saved.at("Summary\\Client"));
    const int nTabbed = FindElement(saved, 1);
    const int nOtherTabbed = FindElement(saved, 1, 1);
    const int nInnerSplitter = std::stoi(saved.at(Key(nTop, "Pane-3")));
    ASSERT_GT(nTabbed, 0);
    ASSERT_GT(nOtherTabbed, 0);

    struct MalformedCase
    {
        const char* name;
        std::function<void(CDockingTestExchange::CValues&)> damage;
    };
    // Each case damages its own copy of the saved table. Together they cover counts, types,
    // cycles, shared children, misplaced or missing summary entries, and holders of the wrong
    // kind.
    const MalformedCase cases[] = {
        {"one element only", [](CDockingTestExchange::CValues& v) { v["Summary\\Panes"] = "1"; }},
        {"a count no store holds", [](CDockingTestExchange::CValues& v) { v["Summary\\Panes"] = "2000000000"; }},
        {"a type out of range", [&](CDockingTestExchange::CValues& v) { v[Key(nTabbed, "Type")] = "9"; }},
        {"a splitter as its own child", [&](CDockingTestExchange::CValues& v) {
             v[Key(nTop, "Pane-1")] = std::to_string(nTop);
         }},
        {"a container as its own descendant", [&](CDockingTestExchange::CValues& v) {
             // The inner splitter names the top splitter among its children.
             v[Key(nInnerSplitter, "Pane-1")] = std::to_string(nTop);
         }},
        {"one pane under two containers", [&](CDockingTestExchange::CValues& v) {
             v[Key(nOtherTabbed, "Pane-1")] = v.at(Key(nTabbed, "Pane-1"));
         }},
        {"the client twice", [&](CDockingTestExchange::CValues& v) {
             // The client is appended as one more child of the top splitter, so it appears under
             // two parents.
             const int nCount = std::stoi(v.at(Key(nTop, "Panes")));
             v[Key(nTop, "Panes")] = std::to_string(nCount + 1);
             v[Key(nTop, ("Pane-" + std::to_string(nCount + 1)).c_str())] = std::to_string(nClient);
         }},
        {"a second client element", [&](CDockingTestExchange::CValues& v) {
             // A new element of type 4 is appended after the last one, giving the table two client
             // elements.
             const int nCount = std::stoi(v.at("Summary\\Panes"));
             v["Summary\\Panes"] = std::to_string(nCount + 1);
             v[Key(nCount + 1, "Type")] = "4";
         }},
        {"a splitter inside a tabbed container", [&](CDockingTestExchange::CValues& v) {
             v[Key(nTabbed, "Pane-1")] = std::to_string(nInnerSplitter);
         }},
        {"a child number beyond the elements", [&](CDockingTestExchange::CValues& v) {
             v[Key(nTop, "Pane-1")] = "999";
         }},
        {"a top container that is not a splitter", [&](CDockingTestExchange::CValues& v) {
             v["Summary\\TopContainer"] = std::to_string(nTabbed);
         }},
        {"a client that is not the client", [&](CDockingTestExchange::CValues& v) {
             v["Summary\\Client"] = std::to_string(nTabbed);
         }},
        {"a pane without an id", [](CDockingTestExchange::CValues& v) { v[Key(1, "ID")] = "0"; }},
        {"a holder that is a splitter", [&](CDockingTestExchange::CValues& v) {
             v[Key(1, "DockingHolder")] = std::to_string(nTop);
         }},
        {"a missing top container", [](CDockingTestExchange::CValues& v) { v.erase("Summary\\TopContainer"); }},
    };
    const std::string strBefore = Arrangement();
    CXTPDockingPaneLayout* pLayout = Manager().GetLayout();
    CXTPDockingPane* pPane = Manager().FindPane(701);
    // After each refused load, the test requires the same layout object, the same pane object and
    // an unchanged arrangement, so a failed load must not replace or rebuild anything.
    for (const MalformedCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CDockingTestExchange::CValues values = saved;
        c.damage(values);
        EXPECT_FALSE(LoadNamed(values));
        EXPECT_EQ(Manager().GetLayout(), pLayout);
        EXPECT_EQ(Manager().FindPane(701), pPane);
        EXPECT_EQ(Arrangement(), strBefore);
    }
    // The untouched table still loads.
    EXPECT_TRUE(LoadNamed(saved));
    EXPECT_EQ(Arrangement(), strBefore);
}

TEST_F(DockingLayoutTest, HidingTwoPanesOfOneGroupJoinsThemInOneAutoHideGroup)
{
    // 702 joins 701's container. With hiding the whole group on a button click turned off, each
    // pane is hidden on its own, and the test expects the second pane to join the first pane's
    // auto-hide group instead of starting a new one.
    Manager().AttachPane(Manager().FindPane(702), Manager().FindPane(701));
    Manager().m_bHideGroupOnButtonClick = FALSE;
    Manager().UpdateHolders();
    Manager().FindPane(701)->Hide();
    Manager().FindPane(702)->Hide();
    m_pFrame->RecalcLayout();
    CXTPDockingPaneAutoHidePanel* pPanel = Manager().GetLayout()->GetAutoHidePanel(DockLeft);
    ASSERT_NE(pPanel, nullptr);
    EXPECT_EQ(pPanel->GetChildren().size(), 1u);
    ASSERT_EQ(pPanel->GetGroups().size(), 1u);
    EXPECT_EQ(pPanel->GetGroups().front()->GetItemCount(), 2);
}

namespace
{
// A tree as text: H(...) and V(...) for horizontal and vertical splitters,
// T for a tabbed container, C for the client.
std::string TreeText(const CXTPDockingPaneElement* pElement)
{
    // Any element type other than splitter, tabbed and client prints "?", so an unexpected element
    // shows up in the compared string.
    switch (pElement->GetType())
    {
    case ElementSplitter: {
        const auto* pSplitter = static_cast<const CXTPDockingPaneSplitterContainer*>(pElement);
        std::string text = pSplitter->IsHorizontal() ? "H(" : "V(";
        for (size_t i = 0; i < pSplitter->GetChildren().size(); i++)
            text += (i ? " " : "") + TreeText(pSplitter->GetChildren()[i]);
        return text + ")";
    }
    case ElementTabbed:
        return "T";
    case ElementClient:
        return "C";
    default:
        return "?";
    }
}
}  // namespace

TEST_F(DockingLayoutTest, CompactingFoldsASplitterWithOneChildIntoAnOuterOneWithOnlyIt)
{
    struct CompactCase
    {
        const char* name;
        // Builds below the top splitter (which holds the client) in a
        // windowless layout; the splitter and tabbed factories are given.
        std::function<void(CXTPDockingPaneSplitterContainer* pTop,
                           const std::function<CXTPDockingPaneSplitterContainer*(CXTPDockingPaneElement*, BOOL)>& split,
                           const std::function<CXTPDockingPaneElement*()>& tabbed)>
            build;
        const char* before;
        const char* after;
        int nReleased;  // elements the compaction releases
    };
    // split(x, TRUE) prints as H and split(x, FALSE) as V. In the first case, top H(C V(H(T)))
    // loses its inner H, so one element is released and V(T) remains.
    const CompactCase cases[] = {
        {"a splitter alone in a splitter: its child takes its place, the outer axis stays",
         [](auto* pTop, auto& split, auto& tabbed) { pTop->AddChild(split(split(tabbed(), TRUE), FALSE)); },
         "H(C V(H(T)))", "H(C V(T))", 1},
        {"two levels alone: both fold",
         [](auto* pTop, auto& split, auto& tabbed) { pTop->AddChild(split(split(split(tabbed(), TRUE), FALSE), TRUE)); },
         "H(C H(V(H(T))))", "H(C H(T))", 2},
        {"an outer splitter with two children keeps the inner one",
         [](auto* pTop, auto& split, auto& tabbed) {
             CXTPDockingPaneSplitterContainer* pOuter = split(split(tabbed(), TRUE), FALSE);
             pOuter->AddChild(tabbed());
             pTop->AddChild(pOuter);
         },
         "H(C V(H(T) T))", "H(C V(H(T) T))", 0},
        {"beside a sibling, a splitter alone in the inner one folds into it",
         [](auto* pTop, auto& split, auto& tabbed) {
             CXTPDockingPaneSplitterContainer* pOuter = split(split(split(tabbed(), FALSE), TRUE), FALSE);
             pOuter->AddChild(tabbed());
             pTop->AddChild(pOuter);
         },
         "H(C V(H(V(T)) T))", "H(C V(H(T) T))", 1},
    };
    for (const CompactCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CXTPDockingPaneLayout layout(&Manager());
        // Each splitter is created through the manager's element factory inside the layout under
        // test, and initialised with its single child and the frame.
        auto split = [&](CXTPDockingPaneElement* pChild, BOOL bHorizontal) {
            auto* pSplitter =
                dynamic_cast<CXTPDockingPaneSplitterContainer*>(Manager().CreateElement(ElementSplitter, &layout));
            pSplitter->Init(pChild, bHorizontal, m_pFrame.get());
            return pSplitter;
        };
        // The pane is added to the layout's pane list before it is wrapped, so compaction cannot
        // drop its tabbed container as empty.
        auto tabbed = [&]() -> CXTPDockingPaneElement* {
            // A pane in the pane list keeps its container needed.
            auto* pPane = dynamic_cast<CXTPDockingPane*>(Manager().CreateElement(ElementPane, &layout));
            DockingPaneInfo info;
            info.pPane = pPane;
            layout.GetPaneList().push_back(info);
            auto* pTabbed =
                dynamic_cast<CXTPDockingPaneTabbedContainer*>(Manager().CreateElement(ElementTabbed, &layout));
            pTabbed->Init(pPane, m_pFrame.get());
            return pTabbed;
        };
        c.build(layout.GetTopContainer(), split, tabbed);
        ASSERT_EQ(TreeText(layout.GetTopContainer()), c.before);
        // The element count before compaction is kept so that the exact number of released
        // elements can be checked.
        const size_t nElements = layout.GetElementList().size();
        layout.Compact();
        EXPECT_EQ(TreeText(layout.GetTopContainer()), c.after);
        EXPECT_EQ(layout.GetElementList().size(), nElements - static_cast<size_t>(c.nReleased));
        // Every child names its splitter as its container.
        std::vector<CXTPDockingPaneElement*> splitters;
        // After folding, every remaining child must name its new splitter as container, and no
        // child may still point at a splitter that was released.
        layout.GetTopContainer()->FindElements(ElementSplitter, splitters);
        for (CXTPDockingPaneElement* pSplitter : splitters)
            for (CXTPDockingPaneElement* pChild : pSplitter->GetChildren())
                EXPECT_EQ(pChild->GetContainer(), pSplitter);
    }
}
