#pragma once

#include "CXTPSyntaxEditRowCol.h"

#include <cstdint>
#include <vector>

class CXTPSyntaxEditParsedBlock;

// An index over the schema's block chain, so that finding the block at a
// position costs a logarithm of the chain's length: a skip list whose bottom
// level is the chain itself. A block gets a random number of levels above
// the chain (a quarter of the blocks one or more, a sixteenth two or more...)
// and is linked both ways on each. Nothing holds positions: the search
// compares the blocks' own starts, so moving blocks for an edit leaves the
// index valid as long as the chain stays in the order of block starts.
//
// The index holds no references: a block leaves it (Remove, or Clear with
// its Close) before it leaves the chain.
class CXTPSyntaxEditBlockIndex
{
public:
    // Adds a block just linked into the chain; its predecessors in the chain
    // are in the index already.
    void Insert(CXTPSyntaxEditParsedBlock* pBlock);
    // Takes a block out, while it is still linked into the chain.
    void Remove(CXTPSyntaxEditParsedBlock* pBlock);
    // Forgets every block (the blocks' own levels are cleared by their Close).
    void Clear() { m_arHeads.clear(); }
    // The last block, from the chain's first, whose start is at or before the
    // position when the chain is in order; the first block when all start
    // after it; null for an empty chain.
    CXTPSyntaxEditParsedBlock* FindAtOrBefore(const CXTPSyntaxEditRowCol& pos, CXTPSyntaxEditParsedBlock* pFirst) const;

    static constexpr int kMaxLevels = 16;

private:
    int RandomLevels();

    // The first block of each level above the chain.
    std::vector<CXTPSyntaxEditParsedBlock*> m_arHeads;
    uint32_t m_nRandom = 0x9E3779B9u;  // xorshift state: the same text gives the same index
};
