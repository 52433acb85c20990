/*
 * Collects what a running module read or write came to, and turns it into one message once the
 * operation has ended short. begin() clears everything. While the operation runs, step() records
 * the transfer in progress, bytes() records its progress and problem() gathers the link's reasons.
 * text() then picks the wording from the operation and the step it stopped in. When no operation
 * is running, step() and problem() ignore their calls, so notices that come after end() leave the
 * result as it is.
 */
#include "operationResult.h"

#include <QDir>

// Assigning a fresh object clears problems, the backup path, the write-back offer and the last
// step. A block size of zero or less becomes 1, so the block arithmetic in text() never divides by
// zero.
void OperationResult::begin(Operation what, int blockSize) {
    *this = OperationResult();
    operation = what;
    block = blockSize > 0 ? blockSize : 1;
}

void OperationResult::step(ModuleSession::Step now) {
    if (!running() || now == ModuleSession::Step::Idle)
        return;
    // Moving from backing up to writing drops the read's counts: otherwise a write that broke
    // before its first progress notice would report the backup read's bytes.
    if (now != stoppedIn)
        done = total = 0; // every transfer counts from its own start
    stoppedIn = now;
}

void OperationResult::bytes(qint64 doneNow, qint64 totalNow) {
    done = doneNow;
    total = totalNow;
}

void OperationResult::problem(const QString& text) {
    // Empty texts and repeats are dropped, so a link that reports the same time-out for each retry
    // gives the reason once.
    if (running() && !text.isEmpty() && !problems.contains(text))
        problems << text;
}

bool OperationResult::partialImage() const {
    return operation == Operation::Write && stoppedIn == ModuleSession::Step::Writing;
}

QString OperationResult::text(const QString& folder) const {
    using Step = ModuleSession::Step;
    const QString why =
        problems.isEmpty() ? tr("the module stopped answering") : problems.join(QLatin1Char(' '));
    const QString where =
        total > 0 ? tr("at byte %1 of %2").arg(done).arg(total) : tr("before its first byte");
    const QString backup =
        backupPath.isEmpty() ? tr("No backup of its previous configuration was kept.")
                             : tr("Its previous configuration is kept in %1.")
                                   .arg(QDir::toNativeSeparators(QDir(folder).relativeFilePath(backupPath)));
    if (operation == Operation::Read) {
        if (stoppedIn == Step::Reading)
            return tr("Reading the module stopped %1: %2").arg(where, why) + QLatin1Char('\n') +
                   tr("The form is unchanged, and so is the module.");
        return tr("The module was not read: %1").arg(why) + QLatin1Char('\n') +
               tr("The form is unchanged, and so is the module.");
    }
    switch (stoppedIn) {
    case Step::BackingUp:
        return tr("Nothing was written: reading the module's current configuration for its backup stopped "
                  "%1: %2")
                   .arg(where, why) +
               QLatin1Char('\n') + tr("The module still holds its previous configuration.");
    case Step::Writing: {
        // Blocks are rounded up. Example: total 2000, block 256 gives (2000+255)/256 = 8 blocks;
        // done 600 gives block 600/256+1 = 3. With total 2048, done 2048 would give block 9, and
        // std::min keeps it at 8.
        const qint64 blocks = total > 0 ? (total + block - 1) / block : 0;
        const QString stop = blocks > 0 ? tr("at block %1 of %2 (byte %3 of %4)")
                                              .arg(std::min(done / block + 1, blocks))
                                              .arg(blocks)
                                              .arg(done)
                                              .arg(total)
                                        : where;
        return tr("Writing the module stopped %1: %2").arg(stop, why) + QLatin1Char('\n') +
               tr("The module may now hold a partial image: the first blocks of the new configuration and "
                  "the rest of its previous one. Write a configuration again before using it.") +
               QLatin1Char(' ') + backup;
    }
    case Step::Verifying:
        return tr("The configuration was written, but reading it back stopped %1: %2").arg(where, why) +
               QLatin1Char('\n') + tr("The module holds the new configuration, not verified.") +
               QLatin1Char(' ') + backup;
    // Covers a write that stopped before any step was recorded (Idle), where the module was not
    // touched.
    default:
        return tr("Nothing was written: %1").arg(why) + QLatin1Char('\n') +
               tr("The module still holds its previous configuration.");
    }
}
