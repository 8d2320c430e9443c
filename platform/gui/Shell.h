#pragma once
// Opening a document, web address or mail link with the program the desktop
// associates with it. Replaceable, so tests can see what would be opened.

#include <QString>

class IShell {
public:
    virtual ~IShell() = default;
    // Fire and forget: the outcome is not examined.
    virtual void Open(const QString& target) = 0;
};

IShell& Shell();

class ScopedShell {
public:
    explicit ScopedShell(IShell& shell);
    ~ScopedShell();
    ScopedShell(const ScopedShell&) = delete;
    ScopedShell& operator=(const ScopedShell&) = delete;

private:
    IShell* FPrevious;
};
