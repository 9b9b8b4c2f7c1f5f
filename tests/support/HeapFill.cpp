#include "HeapFill.h"

#include <cstdlib>
#include <cstring>
#include <vector>

std::shared_ptr<void> leaveFreeInHeap(int mb)
{
    std::vector<void *> blocks;
    for (int i = 0; i <= mb * 16; ++i) {
        void *block = std::malloc(64 * 1024 - 64);
        std::memset(block, i, 64 * 1024 - 64);
        blocks.push_back(block);
    }
    // The last block, made last, stays: the ones below it are free.
    std::shared_ptr<void> keep(blocks.back(), std::free);
    blocks.pop_back();
    for (void *block : blocks)
        std::free(block);
    return keep;
}
