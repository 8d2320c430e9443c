/*
 * Builds the local file address of the editor's help page with a section fragment, and finds a
 * help context number by walking up an object's parent chain.
 */
#include "EditorHelp.h"

#include <QObject>
#include <QUrl>
#include <QVariant>

QString HelpAddress(const QString& programFolder, int context)
{
    QUrl url = QUrl::fromLocalFile(programFolder + QLatin1String(kEditorHelpFile));
    if (context > 0)
        url.setFragment(QStringLiteral("context-%1").arg(context));
    return url.toString(QUrl::FullyEncoded);
}

int HelpContextOf(const QObject* object)
{
    for (; object; object = object->parent()) {
        const QVariant context = object->property("HelpContext");
        // A property of 0 or less does not count, so the search moves on to the parent.
        if (context.isValid() && context.toInt() > 0)
            return context.toInt();
    }
    return 0;
}
