#include "CXTPSyntaxEditBlockIndex.h"
#include "CXTPSyntaxEditHighlightSchema.h"
#include "CXTPSyntaxEditTextStream.h"
#include "LexerTestHelpers.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

// A chain of blocks linked as the schema links them, with its index.
class CIndexedChain
{
public:
    ~CIndexedChain()
    {
        for (CXTPSyntaxEditBlockRef& ptrBlock : m_blocks)
            ptrBlock->Close();
    }

    // Links a new block starting at the position after the block (null:
    // at the front) and indexes it.
    CXTPSyntaxEditParsedBlock* Add(CXTPSyntaxEditParsedBlock* pAfter, int nRow, int nCol, int nEndRow = 0)
    {
        CXTPSyntaxEditBlockRef ptrBlock;
        ptrBlock.Attach(new CXTPSyntaxEditParsedBlock);
        ptrBlock->SetStart(CXTPSyntaxEditRowCol(nRow, nCol));
        if (nEndRow != 0)
            ptrBlock->SetEnd(CXTPSyntaxEditRowCol(nEndRow, nCol + 1));
        CXTPSyntaxEditBlockRef ptrNext = pAfter ? pAfter->m_ptrNext : m_ptrFirst;
        ptrBlock->m_ptrPrev.SetPtr(pAfter);
        ptrBlock->m_ptrNext = ptrNext;
        if (ptrNext)
            ptrNext->m_ptrPrev = ptrBlock;
        if (pAfter)
            pAfter->m_ptrNext = ptrBlock;
        else
            m_ptrFirst = ptrBlock;
        m_index.Insert(ptrBlock);
        m_blocks.push_back(ptrBlock);
        return ptrBlock;
    }

    void Remove(CXTPSyntaxEditParsedBlock* pBlock)
    {
        m_index.Remove(pBlock);
        CXTPSyntaxEditBlockRef ptrPrev = pBlock->m_ptrPrev;
        CXTPSyntaxEditBlockRef ptrNext = pBlock->m_ptrNext;
        if (ptrPrev)
            ptrPrev->m_ptrNext = ptrNext;
        else
            m_ptrFirst = ptrNext;
        if (ptrNext)
            ptrNext->m_ptrPrev = ptrPrev;
        pBlock->Close();
    }

    // The answer read off the chain from its head.
    CXTPSyntaxEditParsedBlock* Linear(const CXTPSyntaxEditRowCol& pos) const
    {
        CXTPSyntaxEditParsedBlock* pFound = m_ptrFirst;
        for (CXTPSyntaxEditParsedBlock* p = m_ptrFirst; p; p = p->m_ptrNext)
        {
            if (p->GetStart().IsLessOrEqual(pos))
                pFound = p;
        }
        return pFound;
    }

    CXTPSyntaxEditBlockIndex m_index;
    CXTPSyntaxEditBlockRef m_ptrFirst;
    std::vector<CXTPSyntaxEditBlockRef> m_blocks;
};

// Every position from before the first block to after the last, on rows
// of many columns too (keys of 64 bits).
void ExpectAgreesWithTheChain(const CIndexedChain& chain, int nRows, const std::string& trace)
{
    for (int nRow = 0; nRow <= nRows + 1; ++nRow)
    {
        for (int nCol : {0, 1, 4095, 4096, 70000})
        {
            CXTPSyntaxEditRowCol pos(nRow, nCol);
            ASSERT_EQ(chain.m_index.FindAtOrBefore(pos, chain.m_ptrFirst), chain.Linear(pos))
                << trace << " at " << nRow << ":" << nCol;
        }
    }
}

TEST(BlockIndex, FindsTheLastBlockStartingByAPositionAsTheChainChanges)
{
    CIndexedChain chain;
    EXPECT_EQ(chain.m_index.FindAtOrBefore(CXTPSyntaxEditRowCol(3, 0), nullptr), nullptr);

    // Blocks in order, then taken out and put in again in the middle and at
    // both ends: the index must follow every splice.
    std::vector<CXTPSyntaxEditParsedBlock*> order;
    CXTPSyntaxEditParsedBlock* pLast = nullptr;
    for (int nRow = 1; nRow <= 1000; ++nRow)
    {
        pLast = chain.Add(pLast, nRow, nRow % 3 == 0 ? 70000 : 5);
        order.push_back(pLast);
    }
    ExpectAgreesWithTheChain(chain, 1000, "in order");

    for (size_t i = 0; i < order.size(); i += 3)
        chain.Remove(order[i]);
    ExpectAgreesWithTheChain(chain, 1000, "every third removed");

    std::mt19937 random(7);
    for (int i = 0; i < 500; ++i)
    {
        size_t at = std::uniform_int_distribution<size_t>(1, order.size() - 1)(random);
        CXTPSyntaxEditParsedBlock* pAfter = order[at];
        if (pAfter->m_bIndexed && (!pAfter->m_ptrNext || pAfter->GetStart() < pAfter->m_ptrNext->GetStart()))
            chain.Add(pAfter, pAfter->GetStart().nLine, pAfter->GetStart().nCol + 1);
    }
    chain.Add(nullptr, 0, 0);
    ExpectAgreesWithTheChain(chain, 1000, "inserted again");

    while (chain.m_ptrFirst && chain.m_ptrFirst->m_ptrNext)
        chain.Remove(chain.m_ptrFirst->m_ptrNext);
    ExpectAgreesWithTheChain(chain, 1000, "one left");
}

// Rows moved from a block on: the later runs move by their base rows, the
// rest of the block's own run block by block. Every block, through runs
// that split as blocks come and merge as they go, must read what moving
// each block by itself gives; a missing end stays missing; a block taken
// out keeps its place.
TEST(BlockIndex, RowsMovedFromABlockOnReadAsIfEachBlockMoved)
{
    CIndexedChain chain;
    std::map<CXTPSyntaxEditParsedBlock*, std::pair<CXTPSyntaxEditRowCol, CXTPSyntaxEditRowCol>> expected;
    auto add = [&](CXTPSyntaxEditParsedBlock* pAfter, int nRow, int nCol, int nEndRow) {
        CXTPSyntaxEditParsedBlock* pBlock = chain.Add(pAfter, nRow, nCol, nEndRow);
        expected[pBlock] = {CXTPSyntaxEditRowCol(nRow, nCol),
                            nEndRow != 0 ? CXTPSyntaxEditRowCol(nEndRow, nCol + 1) : CXTPSyntaxEditRowCol()};
        return pBlock;
    };
    std::vector<CXTPSyntaxEditParsedBlock*> order;
    CXTPSyntaxEditParsedBlock* pLast = nullptr;
    for (int i = 0; i < 6000; ++i)
    {
        pLast = add(pLast, i + 1, i % 5, i % 7 == 0 ? 0 : i + 1 + i % 4);
        order.push_back(pLast);
    }

    std::mt19937 random(5);
    std::vector<CXTPSyntaxEditParsedBlock*> removed;
    for (int nStep = 0; nStep < 300; ++nStep)
    {
        std::string trace = "step " + std::to_string(nStep);
        CXTPSyntaxEditParsedBlock* pAt = order[std::uniform_int_distribution<size_t>(0, order.size() - 1)(random)];
        if (!pAt->m_bIndexed)
            continue;
        switch (nStep % 3)
        {
        case 0:
        {
            int nRows = std::uniform_int_distribution<int>(-3, 5)(random);
            chain.m_index.MoveRowsFrom(pAt, nRows);
            for (CXTPSyntaxEditParsedBlock* p = pAt; p; p = p->m_ptrNext)
            {
                expected[p].first.nLine += nRows;
                if (expected[p].second.nLine > 0)
                    expected[p].second.nLine += nRows;
            }
            break;
        }
        case 1:
            // Runs of blocks go, so that runs shrink and merge.
            for (int i = std::uniform_int_distribution<int>(1, 400)(random); i > 0 && pAt && pAt->m_ptrNext; --i)
            {
                CXTPSyntaxEditParsedBlock* pNext = pAt->m_ptrNext;
                chain.Remove(pAt);
                removed.push_back(pAt);
                pAt = pNext;
            }
            break;
        default:
            // Runs of blocks come, so that runs grow and split.
            for (int i = std::uniform_int_distribution<int>(1, 600)(random); i > 0; --i)
                order.push_back(add(pAt, pAt->GetStart().nLine, pAt->GetStart().nCol, i % 3 ? pAt->GetStart().nLine + 2 : 0));
            break;
        }
        for (CXTPSyntaxEditParsedBlock* p = chain.m_ptrFirst; p; p = p->m_ptrNext)
        {
            ASSERT_EQ(p->GetStart(), expected[p].first) << trace;
            ASSERT_EQ(p->GetEnd(), expected[p].second) << trace;
            ASSERT_EQ(p->IsOpen(), expected[p].second.nLine == 0) << trace;
        }
        for (CXTPSyntaxEditParsedBlock* p : removed)
        {
            ASSERT_EQ(p->GetStart(), expected[p].first) << trace << " (taken out)";
            ASSERT_EQ(p->GetEnd(), expected[p].second) << trace << " (taken out)";
        }
    }
}

// The schema's look-up, far from where it looked last, on a long chain that
// edits changed: the first block starting at or before the position among
// those sharing the last such start, as a walk from the head finds it.
TEST(BlockIndex, SchemaLookupsFarFromTheLastAgreeWithAWalkFromTheHead)
{
    std::string text;
    for (int i = 0; i < 400; ++i)
        text += i % 7 == 0 ? "/* comment */ int a;\r\n" : i % 5 == 0 ? "{ x = \"s\"; }\r\n" : "#define X 1\r\n";
    BufferPtr buffer = MakeTextBuffer(text);
    CSchemaRef schema = MakeSchema(ShippedCScheme());
    ParseAll(*schema, *buffer);

    std::mt19937 random(11);
    for (int nEdit = 0; nEdit <= 20; ++nEdit)
    {
        if (nEdit > 0)
        {
            int nRow = std::uniform_int_distribution<int>(1, buffer->GetRowCount())(random);
            CXTPSyntaxEditRowCol start(nRow, 0);
            CXTPSyntaxEditRowCol after;
            ASSERT_TRUE(buffer->InsertText(nEdit % 2 ? "\r\n{" : "/* ", nRow, 1, FALSE, &after));
            CXTPSyntaxEditRowCol end(after.nLine, after.nCol - 1);
            schema->OnTextChanged(start, end, 1);
            CStreamRef stream = MakeStream(*buffer);
            schema->RunParse(1, stream, &start, &end, FALSE);
        }
        std::vector<CXTPSyntaxEditParsedBlock*> blocks = ChainBlocks(*schema);
        ASSERT_FALSE(blocks.empty());
        for (int nProbe = 0; nProbe < 60; ++nProbe)
        {
            // Alternate ends of the text, so that no hint is near.
            int nRow = nProbe % 2 ? std::uniform_int_distribution<int>(1, 20)(random)
                                  : buffer->GetRowCount() - std::uniform_int_distribution<int>(0, 20)(random);
            CXTPSyntaxEditRowCol pos(nRow, std::uniform_int_distribution<int>(0, 12)(random));
            size_t expected = 0;
            for (size_t i = 0; i < blocks.size(); ++i)
            {
                if (blocks[i]->GetStart().IsLessOrEqual(pos))
                    expected = i;
            }
            while (expected > 0 && blocks[expected - 1]->GetStart() == blocks[expected]->GetStart())
                --expected;
            CXTPSyntaxEditBlockRef ptrFound;
            ptrFound.Attach(schema->FindBlockAt(pos));
            ASSERT_EQ(ptrFound.GetInterface(), blocks[expected])
                << "edit " << nEdit << " at " << pos.nLine << ":" << pos.nCol;
        }
    }
}

}  // namespace
