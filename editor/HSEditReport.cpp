// The report of the working copy's hotspots, to a text file or the printer.

#include "HSEdit.h"

#include "CustomPictoz.h"
#include "HotspotReport.h"
#include "ProgressForm.h"
#include "ReportPrinter.h"
#include "gui/Dialogs.h"

#include <QFileInfo>
#include <QPrinter>

// Writes the working copy's hotspot report either to a text file chosen in a save dialog or to a
// printer. Both paths build a heading from the working copy's object name and a date, taken from
// the Today clock when it is set and from the current date otherwise. File output goes through
// SaveHotspotReport. Printing goes through WriteHotspotReport into a TReportPrinter, and the
// progress form's Step result is passed back to the writer after each line. ReportPrinter gets the
// printer from the MakePrinter factory and tells the user when there is none.
void THSEditForm::FileReportSaveToFileClick()
{
    if (!FWorkCopy)
        return;
    FileDialogRequest request;
    request.Title = QStringLiteral("Save Report");
    request.Filter = QStringLiteral("Text Files (*.txt);;All Files (*)");
    request.DefaultExt = QStringLiteral("txt");
    const std::optional<QString> file = Dialogs().SaveFileName(request);
    if (!file || file->isEmpty())
        return;
    // The default extension for a name without one, then the question.
    const QString target = QFileInfo(*file).suffix().isEmpty() ? *file + QStringLiteral(".txt") : *file;
    // The question is asked only when the target already exists; a No, or any answer other than
    // Yes, leaves the existing file untouched.
    if (QFileInfo::exists(target) &&
        Dialogs().MessageDlg(target + QStringLiteral(" already exists.\rDo you want to replace it?"),
                             TMsgDlgType::mtWarning, mbYes | mbNo) != mrYes)
        return;
    WriteReport(target);
}

std::unique_ptr<QPrinter> THSEditForm::ReportPrinter() const
{
    // A missing factory and a factory that returns null both count as no printer.
    std::unique_ptr<QPrinter> printer = MakePrinter ? MakePrinter() : nullptr;
    if (!printer)
        Dialogs().MessageDlg(QStringLiteral("No printer is installed, so the report cannot be printed."),
                             TMsgDlgType::mtError, mbOK);
    return printer;
}

void THSEditForm::FileReportPrintClick()
{
    if (!FWorkCopy)
        return;
    const std::unique_ptr<QPrinter> printer = ReportPrinter();
    if (!printer)
        return;
    // The scope is held across the whole PrintReport call below.
    const TProgressScope progress(
        this, QStringLiteral("Printing Hotspots of ") + FWorkCopy->objectName() + QStringLiteral("..."), FProgressForm);
    PrintReport(*printer);
}

void THSEditForm::WriteReport(const QString& fileName)
{
    if (!FWorkCopy)
        return;
    const TReportHeading heading = ReportHeading(FWorkCopy->objectName(), Today ? Today() : QDate::currentDate());
    // An empty name means print instead of save; this path runs without a progress scope.
    if (!fileName.isEmpty()) {
        SaveHotspotReport(fileName, heading, FWorkCopy->HotspotsDef());
        return;
    }
    const std::unique_ptr<QPrinter> printer = ReportPrinter();
    if (!printer)
        return;
    PrintReport(*printer);
}

void THSEditForm::PrintReport(QPrinter& printer)
{
    const TReportHeading heading = ReportHeading(FWorkCopy->objectName(), Today ? Today() : QDate::currentDate());
    // Window messages run between lines: the report reads its own copy.
    const TStringList lines = FWorkCopy->HotspotsDef();
    TReportPrinter output(printer);
    WriteHotspotReport(
        heading, lines, [&output](const QString& line) { output.WriteLine(line); },
        [this](int line, int count) {
            return !FProgressForm || FProgressForm->Step(static_cast<int>(qint64(line) * 100 / count) - 1);
        });
}
