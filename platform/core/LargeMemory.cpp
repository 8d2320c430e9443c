#include "LargeMemory.h"

#include <sys/mman.h>

#include <cstdlib>

namespace large_memory {

void* Map(std::size_t bytes) noexcept
{
    const std::size_t length = MappedLength(bytes);
    if (length < bytes)
        return nullptr;
    // From malloc, so a buffer freed and wanted again is reused as before;
    // only fresh memory pays the faults the advice saves.
    void* const start = std::aligned_alloc(HugePage, length);
    if (!start)
        return nullptr;
    // Advice only: where huge pages are not to be had, these are ordinary pages.
    madvise(start, length, MADV_HUGEPAGE);
    return start;
}

void Unmap(void* start, std::size_t) noexcept
{
    std::free(start);
}

} // namespace large_memory
