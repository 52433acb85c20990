/*
 * Compares a configuration image with what came back, in two ways. Byte by byte, the sent image is
 * first padded to the block size. Section by section, ostrel decodes each image to text and the
 * named sections are compared. SectionComparison does the two decodes one after the other in a
 * private temporary folder: start writes both images and decodes the expected one; runFinished
 * then decodes the actual one and, when that ends, lists the differing sections. finish records
 * the outcome, returns to Idle, removes the folder and emits finished.
 */
#include "imageVerify.h"

#include "ostrelRun.h"

#include <QFile>
#include <QList>
#include <QPair>

namespace {

using Sections = QList<QPair<QByteArray, QList<QByteArray>>>;

// Ostrel's own output: "[name]" lines, each followed by its "\"value\"" lines. Other lines (there
// are none in what ostrel writes) are skipped rather than guessed at.
Sections parseSections(const QByteArray& text) {
    // For the text "[a]", "\"x\"", "[b]", this gives a with values x, and b with none; a value
    // line before any section is dropped.
    Sections sections;
    for (QByteArray line : text.split('\n')) {
        // Text with CRLF line ends parses the same as with LF.
        if (line.endsWith('\r'))
            line.chop(1);
        // The size check keeps a lone "[" or quote from counting as both the opening and the
        // closing mark; "[]" gives a section with an empty name.
        if (line.size() >= 2 && line.startsWith('[') && line.endsWith(']'))
            sections.append({line.mid(1, line.size() - 2), {}});
        else if (line.size() >= 2 && line.startsWith('"') && line.endsWith('"') && !sections.isEmpty())
            sections.last().second.append(line.mid(1, line.size() - 2));
    }
    return sections;
}

// The first section of that name wins. A null result means the name is absent, as distinct from
// present with no values. The pointer lives only as long as `sections`.
const QList<QByteArray>* valuesOf(const Sections& sections, const QByteArray& name) {
    for (const auto& section : sections)
        if (section.first == name)
            return &section.second;
    return nullptr;
}

// A file this creates is readable and writable by its owner only; success needs every byte written
// and flushed.
bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate, QFile::ReadOwner | QFile::WriteOwner) &&
           file.write(bytes) == bytes.size() && file.flush();
}

// A missing or unreadable file reads as empty, which parses as no sections at all.
QByteArray readBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

namespace imageVerify {

// A 10-byte image with block 8 has 10 % 8 = 2, so 6 zero bytes are appended, giving 16; a block of
// 0 or less leaves the copy unchanged.
QByteArray padded(const QByteArray& image, int block) {
    QByteArray result = image;
    if (block > 0 && result.size() % block != 0)
        result.append(block - result.size() % block, '\0');
    return result;
}

// Counts every differing byte of the common length plus every byte only one side has. A padded 16
// bytes against 14 read back, with byte 3 differing, gives firstOffset 3 and count 1 + 2 = 3; with
// no byte differing, firstOffset is the shorter length.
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
    const qsizetype longer = std::max(expected.size(), readBack.size());
    if (longer > common) {
        if (difference.firstOffset < 0)
            difference.firstOffset = int(common);
        difference.count += int(longer - common);
    }
    return difference;
}

// Names appear in the expected text's order, then names found only in the actual one. Values must
// match in count and order to count as equal.
QStringList differingSections(const QByteArray& expected, const QByteArray& actual) {
    const Sections wanted = parseSections(expected);
    const Sections got = parseSections(actual);
    QStringList names;
    for (const auto& [name, values] : wanted) {
        const QList<QByteArray>* other = valuesOf(got, name);
        if (!other || *other != values)
            names << QString::fromUtf8(name);
    }
    for (const auto& section : got)
        if (!valuesOf(wanted, section.first))
            names << QString::fromUtf8(section.first);
    return names;
}

} // namespace imageVerify

// The run's finished signal drives each step of the comparison through runFinished.
SectionComparison::SectionComparison(QObject* parent) : QObject(parent), run(std::make_unique<OstrelRun>()) {
    connect(run.get(), &OstrelRun::finished, this, &SectionComparison::runFinished);
}

SectionComparison::~SectionComparison() = default;

// While a comparison runs, a second start is refused and leaves the running one alone.
bool SectionComparison::start(const QByteArray& expected, const QByteArray& actual) {
    if (step != Step::Idle)
        return false;
    bothDecoded = false;
    differing.clear();
    dir = std::make_unique<QTemporaryDir>(); // created readable by its owner only
    const bool ready = dir->isValid() &&
                       writeBytes(dir->filePath(QStringLiteral("expected.qim")), expected) &&
                       writeBytes(dir->filePath(QStringLiteral("actual.qim")), actual);
    // The step is set before the decode starts, so runFinished knows which decode has ended.
    step = Step::Expected;
    // A failed write or decode start still ends in finished, with bothDecoded false.
    if (!ready || !run->decode(dir->filePath(QStringLiteral("expected.qim")),
                               dir->filePath(QStringLiteral("expected.txt"))))
        QMetaObject::invokeMethod(
            this, [this] { finish(false); }, Qt::QueuedConnection); // after start() returns
    return true;
}

void SectionComparison::runFinished() {
    if (!run->succeeded())
        return finish(false);
    // A failed start of the second decode finishes at once, within this handler.
    if (step == Step::Expected) {
        step = Step::Actual;
        if (!run->decode(dir->filePath(QStringLiteral("actual.qim")),
                         dir->filePath(QStringLiteral("actual.txt"))))
            finish(false);
        return;
    }
    // An unreadable text reads as empty, so every section of the other side is listed.
    differing = imageVerify::differingSections(readBytes(dir->filePath(QStringLiteral("expected.txt"))),
                                               readBytes(dir->filePath(QStringLiteral("actual.txt"))));
    finish(true);
}

// The step is Idle before the signal, so a handler may start the next comparison.
void SectionComparison::finish(bool ok) {
    bothDecoded = ok;
    step = Step::Idle;
    dir.reset(); // the decoded texts hold passwords: they go at once
    emit finished();
}
