// Where the store file lives, chosen from the environment.

#include "registry/RegistryStore.h"

#include <QDir>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Sets or clears environment variables for one test and restores them.
class EnvironmentOverride {
public:
    // The old value is kept only when the variable was set, so a variable that was absent is unset
    // again on destruction instead of being left empty.
    EnvironmentOverride(const char* name, const std::optional<QByteArray>& value) : FName(name)
    {
        if (qEnvironmentVariableIsSet(name))
            FOld = qgetenv(name);
        Set(value);
    }
    ~EnvironmentOverride() { Set(FOld); }
    // Copying is deleted so that only one object restores a given variable.
    EnvironmentOverride(const EnvironmentOverride&) = delete;
    EnvironmentOverride& operator=(const EnvironmentOverride&) = delete;

private:
    // std::nullopt unsets the variable, while an empty array sets it to empty; the "empty choice
    // falls back" case depends on this difference.
    void Set(const std::optional<QByteArray>& value) const
    {
        if (value)
            qputenv(FName, *value);
        else
            qunsetenv(FName);
    }

    const char* FName;
    std::optional<QByteArray> FOld;
};

struct PathCase {
    const char* Title;
    std::optional<QByteArray> Registry;
    std::optional<QByteArray> ConfigHome;
    QString Expected; // "~" stands for the home folder
};

void PrintTo(const PathCase& c, std::ostream* os)
{
    *os << c.Title;
}

// A non-empty ZARNPICK_REGISTRY wins; otherwise an absolute XDG_CONFIG_HOME is used, and failing
// that the .config folder under home.
const PathCase PathCases[] = {
    {"chosen file", "/srv/zarn/my.reg", "/cfg", QStringLiteral("/srv/zarn/my.reg")},
    {"empty choice falls back", "", "/cfg", QStringLiteral("/cfg/zarnpick/registry.reg")},
    {"XDG config home", std::nullopt, "/cfg", QStringLiteral("/cfg/zarnpick/registry.reg")},
    {"relative XDG config home is ignored", std::nullopt, "cfg", QStringLiteral("~/.config/zarnpick/registry.reg")},
    {"default", std::nullopt, std::nullopt, QStringLiteral("~/.config/zarnpick/registry.reg")},
};

class RegistryDefaultPath : public ::testing::TestWithParam<PathCase> {};

TEST_P(RegistryDefaultPath, FollowsTheEnvironment)
{
    const PathCase& c = GetParam();
    // Both overrides last until the end of the test and are destroyed in reverse order, restoring
    // the environment for the next case.
    const EnvironmentOverride registry("ZARNPICK_REGISTRY", c.Registry);
    const EnvironmentOverride config("XDG_CONFIG_HOME", c.ConfigHome);
    QString expected = c.Expected;
    // A leading "~" is expanded, e.g. "~/.config/zarnpick/registry.reg" with home "/home/u"
    // becomes "/home/u/.config/zarnpick/registry.reg".
    if (expected.startsWith(u'~'))
        expected.replace(0, 1, QDir::homePath());
    EXPECT_EQ(RegistryStore::DefaultPath(), expected);
}

INSTANTIATE_TEST_SUITE_P(Environment, RegistryDefaultPath, ::testing::ValuesIn(PathCases));

} // namespace
