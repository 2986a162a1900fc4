#pragma once
// Hands the heap's free pages back to the system. Opening a large library frees tens of MB
// of working memory (the directory as read, sort buffers) that the allocator would otherwise
// keep resident for the rest of the run.
namespace zelvo {

void ReturnFreeMemoryToSystem();

}  // namespace zelvo
