#pragma once
// The first text a program draws makes fontconfig read its configuration
// and font caches, which takes several milliseconds of a start. Made first
// thing in main, this reads them on a worker while the application object
// is made; Qt's own initialisation then finds them ready. fontconfig
// initialises once per process and is safe to start from any thread.

#include <thread>

class TFontConfigWarmUp {
public:
    TFontConfigWarmUp();
    // Waits for the worker.
    ~TFontConfigWarmUp();
    TFontConfigWarmUp(const TFontConfigWarmUp&) = delete;
    TFontConfigWarmUp& operator=(const TFontConfigWarmUp&) = delete;

    // Waits for the worker; call before the first text is measured.
    void Finish();

private:
    std::thread FWorker;
};
