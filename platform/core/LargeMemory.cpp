#include "LargeMemory.h"

#include <sys/mman.h>

#include <atomic>
#include <cstdint>

namespace large_memory {

namespace {

std::atomic<std::size_t> Mapped{0};
std::atomic<std::size_t> Peak{0};

void CountMapped(std::size_t length) noexcept
{
    const std::size_t now = Mapped.fetch_add(length) + length;
    std::size_t peak = Peak.load();
    while (now > peak && !Peak.compare_exchange_weak(peak, now)) {
    }
}

} // namespace

std::size_t MappedBytes() noexcept
{
    return Mapped.load();
}

std::size_t MappedPeak() noexcept
{
    return Peak.load();
}

void ResetMappedPeak() noexcept
{
    Peak.store(Mapped.load());
}

void* Map(std::size_t bytes) noexcept
{
    const std::size_t length = MappedLength(bytes);
    if (length < bytes || length > SIZE_MAX - HugePage)
        return nullptr;
    // A mapping of its own, not malloc's: freed, it goes back to the system
    // at once. From malloc, buffers of a few megabytes raise its threshold
    // for mapping and later ones land in the heap, which then keeps what
    // the picture cache gives up and grows with every map viewed.
    const std::size_t span = length + HugePage;
    void* const mapped = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    // Keep the huge-page-aligned middle, give back the ends.
    const auto begin = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t start = (begin + HugePage - 1) & ~std::uintptr_t(HugePage - 1);
    if (start > begin)
        munmap(mapped, start - begin);
    const std::uintptr_t end = begin + span;
    if (end > start + length)
        munmap(reinterpret_cast<void*>(start + length), end - (start + length));
    // Advice only: where huge pages are not to be had, these are ordinary pages.
    madvise(reinterpret_cast<void*>(start), length, MADV_HUGEPAGE);
    CountMapped(length);
    return reinterpret_cast<void*>(start);
}

void Unmap(void* start, std::size_t bytes) noexcept
{
    if (!start)
        return;
    munmap(start, MappedLength(bytes));
    Mapped.fetch_sub(MappedLength(bytes));
}

} // namespace large_memory
