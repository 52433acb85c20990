#pragma once
// runoctl's commands, each one exchange with the module over an open connection.

#include "runoctlOptions.h"

class ModuleConnection;
class NoticePrinter;

// Checks the command and its arguments before the module is contacted: ExitSuccess, or ExitUsage
// or ExitFailed with `error` saying why.
int checkCommand(const QString& name, const QStringList& arguments, QString& error);

// Runs the command of the options; returns the exit status after any one-line failure message.
int runCommand(const RunoctlOptions& options, ModuleConnection& connection, NoticePrinter& printer);
