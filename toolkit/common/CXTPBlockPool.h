#pragma once

#include <cstddef>

// Memory for objects that are made and freed by the thousand, such as the
// controls of command bars. Blocks of one size class (a multiple of
// kGranularity bytes) are carved from chunks of about kChunkSize bytes and
// kept on a free list of their class, so a freed block serves the next
// object of its class at once. Without the pool, many equal objects freed
// and made again leave the heap (Wine 8's in particular) walking long lists
// of free blocks a little too small for them.
//
// Chunks stay with the process: the pool holds as much as the most objects
// of each class alive at one time. Sizes above kMaxBlockSize go to the
// global operator new and delete. Safe from any thread: each thread keeps a
// few dozen free blocks of each class it uses, so that making and freeing
// objects seldom takes the pool's lock, and gives them back when it ends.
class CXTPBlockPool
{
public:
    static constexpr std::size_t kGranularity = 16;
    static constexpr std::size_t kMaxBlockSize = 4096;
    static constexpr std::size_t kChunkSize = 64 * 1024;

    // A block of at least nSize bytes, aligned as operator new aligns.
    // Throws std::bad_alloc when there is no memory.
    static void* Allocate(std::size_t nSize);
    // Gives back a block from Allocate; nSize is the size asked for then.
    static void Free(void* pBlock, std::size_t nSize) noexcept;
};
