/*
 * Wraps a dlopen handle with move-only ownership. Open binds every symbol at load, Symbol looks up
 * one function and turns a miss into a Failure, and Close runs from the destructor and before a
 * move assignment.
 */
#include "core/DynamicLibrary.h"

#include <dlfcn.h>

#include <utility>

DynamicLibrary DynamicLibrary::Open(const char* name)
{
    // RTLD_LOCAL keeps the library's symbols from being used to resolve libraries opened after it.
    void* handle = dlopen(name, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!handle)
        throw Failure{QStringLiteral("Cannot load %1: %2").arg(QString::fromLocal8Bit(name),
                                                                QString::fromLocal8Bit(dlerror()))};
    return DynamicLibrary(handle, name);
}

DynamicLibrary::DynamicLibrary(void* handle, const char* name) : FHandle(handle), FName(name) {}

DynamicLibrary::~DynamicLibrary()
{
    Close();
}

DynamicLibrary::DynamicLibrary(DynamicLibrary&& other) noexcept
    : FHandle(std::exchange(other.FHandle, nullptr)), FName(std::move(other.FName))
{
}

DynamicLibrary& DynamicLibrary::operator=(DynamicLibrary&& other) noexcept
{
    if (this != &other) {
        Close();
        FHandle = std::exchange(other.FHandle, nullptr);
        FName = std::move(other.FName);
    }
    return *this;
}

void DynamicLibrary::Close() noexcept
{
    if (FHandle)
        dlclose(FHandle);
    FHandle = nullptr;
}

void* DynamicLibrary::Symbol(const char* name) const
{
    // Clears any earlier error first. A wrapper that holds no library reports a missing function
    // instead of calling dlsym with a null handle.
    dlerror();
    void* address = FHandle ? dlsym(FHandle, name) : nullptr;
    if (!address)
        throw Failure{QStringLiteral("%1 has no function %2").arg(QString::fromLocal8Bit(FName), QLatin1String(name))};
    return address;
}
