#pragma once
// An open file descriptor, closed when its owner ends.

#include <unistd.h>

class TFileDescriptor {
public:
    explicit TFileDescriptor(int fd = -1) : FFd(fd) {}
    ~TFileDescriptor() { Reset(); }
    TFileDescriptor(const TFileDescriptor&) = delete;
    TFileDescriptor& operator=(const TFileDescriptor&) = delete;
    TFileDescriptor(TFileDescriptor&& other) noexcept : FFd(other.FFd) { other.FFd = -1; }
    TFileDescriptor& operator=(TFileDescriptor&& other) noexcept
    {
        if (this != &other) {
            Reset();
            FFd = other.FFd;
            other.FFd = -1;
        }
        return *this;
    }
    int Get() const { return FFd; }
    bool Valid() const { return FFd >= 0; }
    // Hands the descriptor over to a new owner.
    int Release()
    {
        const int fd = FFd;
        FFd = -1;
        return fd;
    }
    // close() of a written file reports late write errors.
    int Close()
    {
        const int fd = FFd;
        FFd = -1;
        return fd >= 0 ? ::close(fd) : 0;
    }

private:
    void Reset()
    {
        if (FFd >= 0)
            ::close(FFd);
        FFd = -1;
    }
    int FFd;
};
