/*
 * Registers the editor resource bundle with Qt's resource system.
 */
#include "EditorResources.h"

#include <QtGlobal>

void LoadEditorResources()
{
    Q_INIT_RESOURCE(editor);
}
