/*
 * Implements the shared base of the option dialogs. Each showing the program asks for runs the
 * subclass's FormShow inside an event guard. The two placement helpers read and write the frame's
 * corner, and optionally the size, under the "Forms" section of the registry. A dialog built
 * without a registry keeps no place, because both helpers then return at once.
 */
#include "dialogs/OptionDialog.h"

#include "settings/FormCorner.h"
#include "settings/uZarnController.h"

#include "gui/EventGuard.h"

#include <QShowEvent>

namespace {

const QString kForms = QStringLiteral("Forms");

} // namespace

TOptionDialog::TOptionDialog(QWidget* parent) : QDialog(parent) {}

TOptionDialog::TOptionDialog(TKxReg& registry, TDialogPlacement placement, QWidget* parent)
    : QDialog(parent), FRegistry(&registry), FPlacement(std::move(placement))
{
}

void TOptionDialog::showEvent(QShowEvent* event)
{
    GuardEvent([&] {
        // Spontaneous shows come from the window system, so only shows the program asked for
        // refill the dialog; the base handler below runs even when FormShow raised.
        if (!event->spontaneous())
            FormShow();
    });
    QDialog::showEvent(event);
}

void TOptionDialog::ReadPlacement()
{
    if (!FRegistry)
        return;
    TRegistryBracket bracket(*FRegistry);
    if (const std::optional<QPoint> corner =
            ReadFormCorner(*FRegistry, FPlacement.Left, FPlacement.Top, FFramePlace.FrameCorner()))
        FFramePlace.PlaceFrameAt(*corner);
    // Empty size names keep no size, as for the colour form, which passes only its corner names.
    if (FPlacement.Width.isEmpty() || FPlacement.Height.isEmpty())
        return;
    const int w = FRegistry->ReadInteger(kForms, FPlacement.Width, width());
    const int h = FRegistry->ReadInteger(kForms, FPlacement.Height, height());
    resize(w, h);
}

void TOptionDialog::WritePlacement()
{
    if (!FRegistry)
        return;
    TRegistryBracket bracket(*FRegistry);
    const QPoint corner = FFramePlace.FrameCorner();
    FRegistry->WriteInteger(kForms, FPlacement.Left, corner.x());
    FRegistry->WriteInteger(kForms, FPlacement.Top, corner.y());
    // The corner is stored first, so it is kept even for a dialog that keeps no size.
    if (FPlacement.Width.isEmpty() || FPlacement.Height.isEmpty())
        return;
    FRegistry->WriteInteger(kForms, FPlacement.Width, width());
    FRegistry->WriteInteger(kForms, FPlacement.Height, height());
}
