#include "ostrelChild.h"

#include "boundedRead.h"
#include "programFiles.h"

#include <QProcess>

#if defined(__SANITIZE_THREAD__)
#include <QFile>
#include <QTemporaryDir>

#include <vector>

#include <cerrno>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#if !defined(__SANITIZE_THREAD__)

OstrelOutput runOstrelChild(const QStringList& arguments) {
    OstrelOutput output;
    QProcess ostrel;
    ostrel.start(programFiles::ostrelProgram(), arguments);
    if (!ostrel.waitForStarted(-1)) {
        output.startError = ostrel.errorString();
        return output;
    }
    output.started = true;
    ostrel.waitForFinished(-1);
    output.succeeded = ostrel.exitStatus() == QProcess::NormalExit && ostrel.exitCode() == 0;
    output.standardOutput = ostrel.readAllStandardOutput();
    output.standardError = ostrel.readAllStandardError();
    return output;
}

#else

// Under ThreadSanitizer: Qt starts a child in vfork() style, the child running for a moment on the
// parent thread's memory, and the sanitizer then loses track of what happened before what in that
// thread (every later hand-over looks like a race). A plain fork(), which the sanitizer follows,
// with the output in two files.
OstrelOutput runOstrelChild(const QStringList& arguments) {
    OstrelOutput output;
    QTemporaryDir dir;
    if (!dir.isValid()) {
        output.startError = dir.errorString();
        return output;
    }
    const QByteArray outPath = QFile::encodeName(dir.filePath(QStringLiteral("out")));
    const QByteArray errPath = QFile::encodeName(dir.filePath(QStringLiteral("err")));
    std::vector<QByteArray> words{QFile::encodeName(programFiles::ostrelProgram())};
    for (const QString& argument : arguments)
        words.push_back(QFile::encodeName(argument));
    std::vector<char*> argv;
    for (QByteArray& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    if (child < 0) {
        output.startError = qt_error_string(errno);
        return output;
    }
    if (child == 0) { // only async-signal-safe calls until exec
        const int out = ::open(outPath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errPath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0)
            ::_exit(126);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    QString unread;
    boundedread::readFile(dir.filePath(QStringLiteral("out")), boundedread::MaxTextBytes,
                          QStringLiteral("ostrel's output"), output.standardOutput, unread);
    boundedread::readFile(dir.filePath(QStringLiteral("err")), boundedread::MaxTextBytes,
                          QStringLiteral("ostrel's output"), output.standardError, unread);
    output.started = !(WIFEXITED(status) && WEXITSTATUS(status) >= 126);
    if (!output.started)
        output.startError = QStringLiteral("the program could not be run");
    output.succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return output;
}

#endif
