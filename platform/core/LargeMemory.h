#pragma once
// Memory for large buffers that are filled soon after they are made: a
// hotspot file's bytes and lines, a sort's entries, a decoded picture.
// Fresh memory costs a page fault on the first touch of every 4 KiB page,
// and on virtual machines each of those is expensive (tens of milliseconds
// for a few megabytes, the bulk of a first load in a new process). Large
// buffers are therefore laid on whole 2 MiB pages, aligned, which the
// kernel backs with transparent huge pages where they are enabled: a
// handful of faults. Elsewhere they cost what ordinary memory costs.

#include <cstddef>
#include <memory>
#include <new>

namespace large_memory {

// Buffers from this size on get whole huge pages. Smaller ones would waste
// much of a huge page and gain little.
inline constexpr std::size_t Threshold = std::size_t{512} << 10;
inline constexpr std::size_t HugePage = std::size_t{2} << 20;

// The length a mapping of bytes takes: whole huge pages.
constexpr std::size_t MappedLength(std::size_t bytes)
{
    return (bytes + HugePage - 1) & ~(HugePage - 1);
}

// MappedLength(bytes) bytes starting on a huge-page boundary, advised for
// huge pages, not initialised; null when there is no memory.
void* Map(std::size_t bytes) noexcept;
// Gives back what Map made for the same bytes, to the system at once.
void Unmap(void* start, std::size_t bytes) noexcept;

// The bytes mapped by Map and not given back yet, and the most there were
// at once since ResetMappedPeak: what a piece of work took of this memory
// (the kernel's own figures also count what sanitizers add).
std::size_t MappedBytes() noexcept;
std::size_t MappedPeak() noexcept;
void ResetMappedPeak() noexcept;

} // namespace large_memory

// An allocator for standard containers: large allocations through
// large_memory, small ones as std::allocator makes them.
template <class T>
struct LargeAllocator {
    using value_type = T;

    LargeAllocator() = default;
    template <class U>
    LargeAllocator(const LargeAllocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t n)
    {
        if (n > static_cast<std::size_t>(-1) / sizeof(T))
            throw std::bad_array_new_length();
        const std::size_t bytes = n * sizeof(T);
        if (bytes < large_memory::Threshold || alignof(T) > large_memory::HugePage)
            return std::allocator<T>().allocate(n);
        void* start = large_memory::Map(bytes);
        if (!start)
            throw std::bad_alloc();
        return static_cast<T*>(start);
    }

    void deallocate(T* p, std::size_t n) noexcept
    {
        const std::size_t bytes = n * sizeof(T);
        if (bytes < large_memory::Threshold || alignof(T) > large_memory::HugePage)
            std::allocator<T>().deallocate(p, n);
        else
            large_memory::Unmap(p, bytes);
    }

    template <class U>
    bool operator==(const LargeAllocator<U>&) const noexcept
    {
        return true;
    }
};
