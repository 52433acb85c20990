#pragma once
// runoctl's commands, each one exchange with the module over an open connection.

#include "runoctlOptions.h"

class ModuleConnection;
class NoticePrinter;

// True when `name` is a command runoctl knows and `arguments` fit it; otherwise `error` says why.
bool checkCommand(const QString& name, const QStringList& arguments, QString& error);

// Runs the command of the options; returns the exit status after any one-line failure message.
int runCommand(const RunoctlOptions& options, ModuleConnection& connection, NoticePrinter& printer);
