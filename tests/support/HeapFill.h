#pragma once

#include <memory>

// Leaves about mb MB free inside the heap, below a block still in use so
// that the heap cannot give it back by shrinking its top: a heap trim is
// due. The returned block keeps it so; let it go to end the fill.
std::shared_ptr<void> leaveFreeInHeap(int mb);
