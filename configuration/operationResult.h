#pragma once

// What a module read or write came to when it stopped short: which transfer stopped and where
// (bytes, and blocks of a write), the link's words for why, what the module may hold now and
// where its backup is. A window fills it while the operation runs, instead of showing the link's
// errors one by one, and says it once when the operation has ended.

#include "moduleSession.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

class OperationResult {
    Q_DECLARE_TR_FUNCTIONS(OperationResult)

public:
    enum class Operation { None, Read, Write };

    // A read or write starts; `blockSize` is what the link sends per acknowledged block.
    void begin(Operation what, int blockSize);
    bool running() const { return operation != Operation::None; }
    void step(ModuleSession::Step now);
    void bytes(qint64 done, qint64 total);
    void problem(const QString& text);
    void backup(const QString& path) { backupPath = path; }
    // The link reported an error or a time-out during this operation.
    bool hadProblems() const { return running() && !problems.isEmpty(); }
    const QString& backupFile() const { return backupPath; }
    // The write stopped while blocks went out: the module may hold a part of the new image.
    bool partialImage() const;
    // Its backup can be written back at once (the link still stands): the result asks.
    void offerWriteBack() { writeBack = true; }
    bool writeBackOffered() const { return writeBack; }

    // The words for an operation that ended short of its goal: what was done, where it stopped,
    // why, what the module holds. `folder` makes the backup's path short.
    QString text(const QString& folder) const;
    void end() { operation = Operation::None; }

private:
    Operation operation = Operation::None;
    ModuleSession::Step stoppedIn = ModuleSession::Step::Idle;
    qint64 done = 0;
    qint64 total = 0;
    int block = 1;
    QStringList problems;
    QString backupPath;
    bool writeBack = false;
};
