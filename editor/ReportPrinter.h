#pragma once
// Text output to a printer, line by line, as a plain text printout does:
// one font, lines top to bottom, a new page when the page is full.

#include <QFont>
#include <QPainter>
#include <memory>

class QPrinter;

// The default printer of the system; null when none is installed.
std::unique_ptr<QPrinter> DefaultPrinter();

class TReportPrinter {
public:
    // Starts the print job; throws Exception when the printer cannot
    // start it.
    explicit TReportPrinter(QPrinter& printer);
    // Ends the job with what was written (also after a cancel).
    ~TReportPrinter();
    TReportPrinter(const TReportPrinter&) = delete;
    TReportPrinter& operator=(const TReportPrinter&) = delete;

    // Throws Exception when the printer fails.
    void WriteLine(const QString& line);
    int Pages() const { return FPages; }

private:
    QPrinter& FPrinter;
    QPainter FPainter;
    int FLineHeight = 0;
    int FAscent = 0;
    int FY = 0;
    int FPages = 1;
};
