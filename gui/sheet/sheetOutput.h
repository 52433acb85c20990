#pragma once

// A configuration sheet handed to the user: exported to a PDF or HTML file the user names, or
// printed on a printer the user chooses. Both report a failure in a box that says what to do.

#include "sheet/configurationSheet.h"

class QWidget;

namespace sheetOutput {

// Asks for the file (HTML when it ends in .html or .htm, else a PDF, given ".pdf" if it lacks it)
// and writes the sheet; the file written, or nothing when cancelled or after an error box.
std::optional<QString> exportSheet(QWidget* parent, const ConfigurationSheet& sheet, const QString& name);

// The print dialog, then the pages; false when cancelled, when no printer is set up or after an
// error box.
bool printSheet(QWidget* parent, const ConfigurationSheet& sheet);

} // namespace sheetOutput
