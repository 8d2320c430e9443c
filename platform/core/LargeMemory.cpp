#include "LargeMemory.h"

#include <sys/mman.h>

#include <cstdint>

namespace large_memory {

void* Map(std::size_t bytes) noexcept
{
    const std::size_t length = MappedLength(bytes);
    if (length < bytes || length > static_cast<std::size_t>(-1) - HugePage)
        return nullptr;
    // One huge page more than needed, so an aligned start lies within.
    void* const mapped = mmap(nullptr, length + HugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    const auto base = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t start = (base + HugePage - 1) & ~std::uintptr_t(HugePage - 1);
    const std::uintptr_t end = start + length;
    if (start > base)
        munmap(mapped, start - base);
    if (base + length + HugePage > end)
        munmap(reinterpret_cast<void*>(end), base + length + HugePage - end);
    // Advice only: where huge pages are not to be had, these are ordinary pages.
    madvise(reinterpret_cast<void*>(start), length, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(start);
}

void Unmap(void* start, std::size_t bytes) noexcept
{
    if (start)
        munmap(start, MappedLength(bytes));
}

} // namespace large_memory
