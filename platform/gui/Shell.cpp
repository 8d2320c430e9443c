#include "Shell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace {

class DesktopShell final : public IShell {
public:
    void Open(const QString& target) override
    {
        if (target.isEmpty())
            return;
        // An existing file is opened as a file even when its name looks like
        // an address; anything else is taken as typed.
        const QUrl url = QFileInfo::exists(target) ? QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath())
                                                   : QUrl::fromUserInput(target);
        QDesktopServices::openUrl(url);
    }
};

DesktopShell& DefaultShell()
{
    static DesktopShell shell;
    return shell;
}

IShell* gInstalled = nullptr;

} // namespace

IShell& Shell()
{
    return gInstalled ? *gInstalled : DefaultShell();
}

ScopedShell::ScopedShell(IShell& shell) : FPrevious(gInstalled)
{
    gInstalled = &shell;
}

ScopedShell::~ScopedShell()
{
    gInstalled = FPrevious;
}
