#pragma once
// A shared library opened with dlopen instead of being linked, for the
// libraries only some paths need (sound, the map download): linked, they
// and everything they pull in are mapped and relocated at every start.
// The loaders on top resolve only the functions they call, with the
// library's own header giving each function's type (decltype(&::fn)).

#include <QByteArray>
#include <QString>

#include <memory>

class DynamicLibrary {
public:
    // Why a library could not be opened or lacks a function, for the user.
    struct Failure {
        QString Reason;
    };

    // Holds no library.
    DynamicLibrary() = default;
    // Opens name as dlopen takes it, with every symbol bound now; throws
    // Failure "Cannot load <name>: <reason>". The library stays mapped after
    // it is closed (RTLD_NODELETE): threads it started and whatever it
    // registered may still point into it at exit.
    static DynamicLibrary Open(const char* name);

    ~DynamicLibrary();
    DynamicLibrary(DynamicLibrary&& other) noexcept;
    DynamicLibrary& operator=(DynamicLibrary&& other) noexcept;
    DynamicLibrary(const DynamicLibrary&) = delete;
    DynamicLibrary& operator=(const DynamicLibrary&) = delete;

    // Sets function to the library's function called name; throws Failure
    // "<library> has no function <name>".
    template <typename Function>
    void Resolve(const char* name, Function& function) const
    {
        function = reinterpret_cast<Function>(Symbol(name));
    }

private:
    DynamicLibrary(void* handle, const char* name);
    void* Symbol(const char* name) const;
    void Close() noexcept;

    void* FHandle = nullptr;
    QByteArray FName; // as given to Open
};

// Runs load, which opens and resolves with the calls above and returns the
// loaded functions (a unique_ptr): its result, or null with the reason in
// failure. Whatever load opened before a failure is closed again.
template <typename Load>
auto LoadDynamicLibrary(Load&& load, QString* failure) -> decltype(load())
{
    try {
        auto made = load();
        if (failure)
            failure->clear();
        return made;
    } catch (const DynamicLibrary::Failure& error) {
        if (failure)
            *failure = error.Reason;
        return nullptr;
    }
}

// Library::Load(Library::SystemName) run once per process, on first need,
// and kept open until exit: its functions, or null with the reason of the
// one attempt.
template <typename Library>
const Library* LoadedOnce(QString* failure)
{
    struct Loaded {
        std::unique_ptr<const Library> Functions;
        QString Failure;
    };
    static const Loaded loaded = [] {
        Loaded made;
        made.Functions = Library::Load(Library::SystemName, &made.Failure);
        return made;
    }();
    if (failure)
        *failure = loaded.Failure;
    return loaded.Functions.get();
}

// Resolves the member of object that bears the function's name.
#define ZARN_RESOLVE(library, object, function) (library).Resolve(#function, (object).function)
