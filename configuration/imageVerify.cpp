/*
 * Verifies a written image against the one read back. compareBytes pads the sent image as the link
 * does and counts differing bytes, and differingSections names the sections whose values differ
 * between two decoded texts. SectionComparison decodes the expected image, then the actual one,
 * with one ostrel run in a temporary folder. Only after both decodes does it read the two texts
 * and emit finished.
 */
#include "imageVerify.h"

#include "configText.h"
#include "ostrelRun.h"
#include "workingFiles.h"

#include <QFile>

namespace {

QByteArray readBytes(const QString& path) {
    QFile file(path);
    // An unreadable file yields empty bytes, which parse to no sections, so every section of the
    // other text is reported as differing.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

namespace imageVerify {

QByteArray padded(const QByteArray& image, int block) {
    QByteArray result = image;
    // Example: 10 bytes with block 4 gain 2 zero bytes to reach 12; a zero or negative block
    // leaves the image unchanged.
    if (block > 0 && result.size() % block != 0)
        result.append(block - result.size() % block, '\0');
    return result;
}

ByteDifference compareBytes(const QByteArray& sent, const QByteArray& readBack, int block) {
    const QByteArray expected = padded(sent, block);
    ByteDifference difference;
    const qsizetype common = std::min(expected.size(), readBack.size());
    for (qsizetype i = 0; i < common; ++i) {
        if (expected[i] == readBack[i])
            continue;
        if (difference.firstOffset < 0)
            difference.firstOffset = int(i);
        ++difference.count;
    }
    // Each byte past the shorter side counts once: a 12-byte expected image equal to the start of
    // a 16-byte read-back gives count 4 and firstOffset 12.
    const qsizetype longer = std::max(expected.size(), readBack.size());
    if (longer > common) {
        if (difference.firstOffset < 0)
            difference.firstOffset = int(common);
        difference.count += int(longer - common);
    }
    return difference;
}

QStringList differingSections(const QByteArray& expected, const QByteArray& actual) {
    const QList<configtext::Section> wanted = configtext::parse(expected);
    const QList<configtext::Section> got = configtext::parse(actual);
    QStringList names;
    for (const configtext::Section& section : wanted) {
        const configtext::Section* other = configtext::find(got, section.key);
        if (!other || other->values != section.values)
            names << section.key;
    }
    for (const configtext::Section& section : got)
        if (!configtext::find(wanted, section.key))
            names << section.key;
    return names;
}

} // namespace imageVerify

SectionComparison::SectionComparison(QObject* parent) : QObject(parent), run(std::make_unique<OstrelRun>()) {
    connect(run.get(), &OstrelRun::finished, this, &SectionComparison::runFinished);
}

SectionComparison::~SectionComparison() = default;

bool SectionComparison::start(const QByteArray& expected, const QByteArray& actual) {
    if (step != Step::Idle)
        return false;
    bothDecoded = false;
    differing.clear();
    dir = std::make_unique<QTemporaryDir>(); // created readable by its owner only
    QString reason;
    const bool ready = dir->isValid() &&
                       workingfiles::writePrivate(dir->filePath(QStringLiteral("expected.qim")), expected, reason) &&
                       workingfiles::writePrivate(dir->filePath(QStringLiteral("actual.qim")), actual, reason);
    step = Step::Expected;
    // When writing failed, short-circuit evaluation means decode is never called. Step is already
    // Expected, so isRunning holds until the queued finish runs.
    if (!ready || !run->decode(dir->filePath(QStringLiteral("expected.qim")),
                               dir->filePath(QStringLiteral("expected.txt"))))
        QMetaObject::invokeMethod(
            this, [this] { finish(false); }, Qt::QueuedConnection); // after start() returns
    return true;
}

void SectionComparison::runFinished() {
    if (!run->succeeded())
        return finish(false);
    if (step == Step::Expected) {
        step = Step::Actual;
        // A second decode that cannot start ends the comparison at once, from within runFinished.
        if (!run->decode(dir->filePath(QStringLiteral("actual.qim")),
                         dir->filePath(QStringLiteral("actual.txt"))))
            finish(false);
        return;
    }
    differing = imageVerify::differingSections(readBytes(dir->filePath(QStringLiteral("expected.txt"))),
                                               readBytes(dir->filePath(QStringLiteral("actual.txt"))));
    finish(true);
}

void SectionComparison::finish(bool ok) {
    bothDecoded = ok;
    step = Step::Idle;
    dir.reset(); // the decoded texts hold passwords: they go at once
    emit finished();
}
