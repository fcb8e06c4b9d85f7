#pragma once

#include "Report/Report.h"

#include <QByteArray>
#include <QString>

namespace velvorn {

class Localization;

// Renders the overview on A4 landscape pages (842 × 595 pt) and names its file.
class ReportPDF {
public:
    ReportPDF() = delete;

    // The whole PDF; empty when no PDF could be made.
    static QByteArray data(const Report& report, const Localization& texts);
    // `text` as one line: every control character and line or paragraph separator
    // becomes a space, so nothing breaks a row or prints as a box.
    static QString lineText(const QString& text);
    // "Velvorn-Uebersicht-yyyy-MM-dd.pdf" of the report's date, in the interface language.
    static QString suggestedFileName(const Report& report, const Localization& texts);
    // "Stand: " and the date with a long date and a short time in the interface language.
    static QString dateText(const QDateTime& date, const Localization& texts);
};

} // namespace velvorn
