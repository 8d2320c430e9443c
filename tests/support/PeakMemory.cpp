#include "PeakMemory.h"

#include "core/LargeMemory.h"

#include <algorithm>
#include <atomic>
#include <cstdint>

extern "C" {
// The address sanitizer's interface (sanitizer/allocator_interface.h,
// which not every compiler ships); weak, so a build without it links.
int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*, std::size_t),
                                              void (*freeHook)(const volatile void*)) __attribute__((weak));
std::size_t __sanitizer_get_allocated_size(const volatile void* p) __attribute__((weak));
}

namespace {

std::atomic<bool> Weighing{false};
std::atomic<std::int64_t> Heap{0};
std::atomic<std::int64_t> HeapPeak{0};
std::size_t StartMapped = 0;

// What glibc's malloc takes for a block: its size and an 8-byte header in
// 16-byte steps, 32 bytes at least.
std::int64_t BlockCost(std::size_t size)
{
    return static_cast<std::int64_t>(std::max<std::size_t>(32, (size + 8 + 15) & ~std::size_t{15}));
}

void OnMalloc(const volatile void*, std::size_t size)
{
    if (!Weighing.load(std::memory_order_relaxed))
        return;
    const std::int64_t now = Heap.fetch_add(BlockCost(size)) + BlockCost(size);
    std::int64_t peak = HeapPeak.load();
    while (now > peak && !HeapPeak.compare_exchange_weak(peak, now)) {
    }
}

void OnFree(const volatile void* p)
{
    if (!p || !Weighing.load(std::memory_order_relaxed))
        return;
    // Blocks made before the weighing began count as well: they are part
    // of the start's figure.
    Heap.fetch_sub(BlockCost(__sanitizer_get_allocated_size(p)));
}

bool InstallHooks()
{
    if (!__sanitizer_install_malloc_and_free_hooks || !__sanitizer_get_allocated_size)
        return false;
    return __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
}

} // namespace

bool PeakMemory::Available()
{
    static const bool installed = InstallHooks();
    return installed;
}

PeakMemory::PeakMemory()
{
    Available();
    // Only the changes from here on are summed: what is in use now is the
    // zero line, and blocks freed that were made before count below it.
    Heap.store(0);
    HeapPeak.store(0);
    large_memory::ResetMappedPeak();
    StartMapped = large_memory::MappedBytes();
    Weighing.store(true);
}

PeakMemory::~PeakMemory()
{
    Weighing.store(false);
}

std::size_t PeakMemory::Peak() const
{
    // The two peaks may fall at different moments: their sum is at most
    // what was in use at once.
    const auto heap = static_cast<std::size_t>(HeapPeak.load());
    const std::size_t mapped = large_memory::MappedPeak() - StartMapped;
    return heap + mapped;
}

std::ptrdiff_t PeakMemory::Now() const
{
    return static_cast<std::ptrdiff_t>(Heap.load()) +
           (static_cast<std::ptrdiff_t>(large_memory::MappedBytes()) - static_cast<std::ptrdiff_t>(StartMapped));
}
