#pragma once

#include "CXTPSyntaxEditRowCol.h"

#include <cstdint>
#include <memory>
#include <vector>

class CXTPSyntaxEditParsedBlock;

// Neighbouring blocks of the chain whose rows are counted from one base row.
struct CXTPSyntaxEditBlockRun
{
    int nRowBase = 0;
    int nBlocks = 0;
    CXTPSyntaxEditParsedBlock* pFirst = nullptr;
    CXTPSyntaxEditBlockRun* pPrev = nullptr;
    CXTPSyntaxEditBlockRun* pNext = nullptr;
};

// An index over the schema's block chain, so that finding the block at a
// position costs a logarithm of the chain's length: a skip list whose bottom
// level is the chain itself. A block gets a random number of levels above
// the chain (a quarter of the blocks one or more, a sixteenth two or more...)
// and is linked both ways on each. Nothing holds positions: the search
// compares the blocks' own starts, so moving blocks for an edit leaves the
// index valid as long as the chain stays in the order of block starts.
//
// The index also cuts the chain into runs of between kMinRun and kMaxRun
// neighbouring blocks (fewer only when the whole chain is shorter, or in a
// run that a block added at the end of a full run began), each block's rows
// counted from its run's base row. Moving every block after an
// edit by some rows then moves the rest of one run block by block and the
// later runs by their bases: a few hundred steps for a chain of a million
// blocks, not a million.
//
// The index holds no references: a block leaves it (Remove, or Clear with
// its Close) before it leaves the chain.
class CXTPSyntaxEditBlockIndex
{
public:
    CXTPSyntaxEditBlockIndex() = default;
    CXTPSyntaxEditBlockIndex(const CXTPSyntaxEditBlockIndex&) = delete;
    CXTPSyntaxEditBlockIndex& operator=(const CXTPSyntaxEditBlockIndex&) = delete;

    // Adds a block just linked into the chain; its predecessors in the chain
    // are in the index already.
    void Insert(CXTPSyntaxEditParsedBlock* pBlock);
    // Takes a block out, while it is still linked into the chain.
    void Remove(CXTPSyntaxEditParsedBlock* pBlock);
    // Forgets every block (the blocks' own levels and runs are let go by
    // their Close, which comes first).
    void Clear();
    // Adds rows to the start and to the end (when there is one) of the block
    // and of every block after it in the chain.
    void MoveRowsFrom(CXTPSyntaxEditParsedBlock* pFrom, int nRows);
    // The last block, from the chain's first, whose start is at or before the
    // position when the chain is in order; the first block when all start
    // after it; null for an empty chain.
    CXTPSyntaxEditParsedBlock* FindAtOrBefore(const CXTPSyntaxEditRowCol& pos, CXTPSyntaxEditParsedBlock* pFirst) const;

    static constexpr int kMaxLevels = 16;
    static constexpr int kMaxRun = 1024;
    static constexpr int kMinRun = kMaxRun / 4;

private:
    int RandomLevels();
    void JoinRun(CXTPSyntaxEditParsedBlock* pBlock);
    void SplitRun(CXTPSyntaxEditBlockRun* pRun);
    // Moves the blocks of pFrom into pInto, its neighbour, and drops pFrom.
    void MergeRun(CXTPSyntaxEditBlockRun* pFrom, CXTPSyntaxEditBlockRun* pInto);
    void UnlinkRun(CXTPSyntaxEditBlockRun* pRun);
    CXTPSyntaxEditBlockRun* NewRun();

    // The first block of each level above the chain.
    std::vector<CXTPSyntaxEditParsedBlock*> m_arHeads;
    CXTPSyntaxEditBlockRun* m_pFirstRun = nullptr;
    // Every run made, kept until the index goes: the editing thread reads a
    // parsed block's rows on a notice, without the chain lock, and must not
    // meet a freed run. Runs no longer used wait here to be used again.
    std::vector<std::unique_ptr<CXTPSyntaxEditBlockRun>> m_arRunStore;
    std::vector<CXTPSyntaxEditBlockRun*> m_arFreeRuns;
    uint32_t m_nRandom = 0x9E3779B9u;  // xorshift state: the same text gives the same index
};
