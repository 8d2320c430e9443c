// kouninst <uninstall key name>: runs the uninstall command registered for
// that application and waits for it. Exit code 1 after an error, else 0.

#include "uKoUnInstaller.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    if (argc < 2)
        return 0;
    try {
        TKoUninstaller uninstaller;
        uninstaller.AppName = QString::fromLocal8Bit(argv[1]);
        uninstaller.Uninstall();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "kouninst: %s\n", error.what());
        return 1;
    }
    return 0;
}
