#pragma once

// SIGTERM and SIGINT close the window as the user would (the selection is stored, the program
// ends with status 0) instead of killing Telvor on the spot, e.g. at the end of a desktop session.

class QWidget;

void closeOnTerminationSignals(QWidget& window);
