/*
 * Reads and writes passwords in the credential store through QtKeychain jobs, using the
 * application name as the service. run waits for each job in a nested event loop. read treats a
 * missing entry as an answered empty password; write deletes the entry for an empty password and
 * treats a missing entry as success.
 */
#include "passwordstore.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <qt6keychain/keychain.h>

#include <memory>

namespace passwordstore {
namespace {

QString service() {
    // This is the name set in main, so both calls depend on that name having been set first.
    return QCoreApplication::applicationName();
}

// Runs the job to its end without blocking the event loop.
void run(QKeychain::Job& job) {
    QEventLoop loop;
    bool finished = false;
    // The flag covers a finished signal emitted inside start(). In that case quit() would come
    // before exec() and the loop would never end.
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    job.start();
    if (!finished)
        loop.exec();
}

} // namespace

ReadResult read(const QString& key) {
    QKeychain::ReadPasswordJob job(service());
    // Auto-delete is turned off because the job is owned here, on the stack or in a unique_ptr,
    // and is read after it finishes.
    job.setAutoDelete(false);
    job.setKey(key);
    run(job);
    switch (job.error()) {
    case QKeychain::NoError:
        return {job.textData(), true, {}};
    case QKeychain::EntryNotFound:
        // A missing entry is a store that answered, so `answered` stays true and the password is
        // empty.
        return {{}, true, {}};
    default:
        return {{}, false, job.errorString()};
    }
}

std::optional<QString> write(const QString& key, const QString& password) {
    std::unique_ptr<QKeychain::Job> job;
    if (password.isEmpty()) {
        job = std::make_unique<QKeychain::DeletePasswordJob>(service());
    } else {
        auto writeJob = std::make_unique<QKeychain::WritePasswordJob>(service());
        writeJob->setTextData(password);
        job = std::move(writeJob);
    }
    job->setAutoDelete(false);
    job->setKey(key);
    run(*job);
    // Removing an entry that was never stored is no failure.
    if (job->error() == QKeychain::NoError || job->error() == QKeychain::EntryNotFound) {
        return std::nullopt;
    }
    return job->errorString();
}

} // namespace passwordstore
