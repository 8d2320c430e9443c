/*
 * Prints report lines on a QPrinter through one painter held while the object lives, one line per
 * WriteLine in a fixed-pitch font. It starts a new page when the next line would pass the page's
 * paintable height; printer failures throw Exception.
 */
#include "ReportPrinter.h"

#include "core/Exceptions.h"

#include <QFontMetrics>
#include <QPrinter>
#include <QPrinterInfo>

// Null when the system has no default printer.
std::unique_ptr<QPrinter> DefaultPrinter()
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return nullptr;
    return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
}

TReportPrinter::TReportPrinter(QPrinter& printer) : FPrinter(printer)
{
    if (!FPainter.begin(&FPrinter))
        throw Exception(QStringLiteral("The printer could not start printing."));
    // A fixed-pitch font keeps the report's indentation.
    QFont font(QStringLiteral("Courier New"), 10);
    font.setStyleHint(QFont::TypeWriter);
    FPainter.setFont(font);
    const QFontMetrics metrics(FPainter.font(), &FPrinter);
    FLineHeight = metrics.lineSpacing();
    FAscent = metrics.ascent();
}

TReportPrinter::~TReportPrinter()
{
    if (FPainter.isActive())
        FPainter.end();
}

void TReportPrinter::WriteLine(const QString& line)
{
    const int pageHeight = FPrinter.pageLayout().paintRectPixels(FPrinter.resolution()).height();
    // With FY > 0 a page always takes at least one line, so a line taller than the page cannot
    // start one blank page after another.
    if (FY > 0 && FY + FLineHeight > pageHeight) {
        if (!FPrinter.newPage())
            throw Exception(QStringLiteral("The printer could not start a new page."));
        ++FPages;
        FY = 0;
    }
    if (!line.isEmpty())
        FPainter.drawText(0, FY + FAscent, line);
    FY += FLineHeight;
    if (FPrinter.printerState() == QPrinter::Error)
        throw Exception(QStringLiteral("The printer reported an error."));
}
