/*
 * Compares two configurations section by section and produces the canonical form both sides are
 * compared in. compare and merge work on parsed sections and pass over "[version]"; isSecret and
 * masked decide how a secret setting is shown. CanonicalForm runs ostrel in a temporary folder. A
 * text is encoded to image.qim and then decoded; an image is decoded at once. runFinished moves
 * from Encoding to Decoding until finish removes the folder and emits finished.
 */
#include "configurationDiff.h"

#include "ostrelRun.h"
#include "versionSchema.h"
#include "workingFiles.h"

#include <QSet>

#include <algorithm>

namespace configurationDiff {

namespace {

const QString VersionKey = QStringLiteral("version");

} // namespace

QList<Row> compare(const QList<configtext::Section>& left, const QList<configtext::Section>& right) {
    QList<Row> rows;
    QSet<QString> seen;
    for (const configtext::Section& l : left) {
        // seen stops a key repeated on either side from giving a second row; the left side's first
        // occurrence is used, and find on the right also returns its first.
        if (l.key == VersionKey || seen.contains(l.key))
            continue;
        seen.insert(l.key);
        Row row{l.key, l.values, {}, Status::OnlyLeft};
        if (const configtext::Section* r = configtext::find(right, l.key)) {
            row.right = r->values;
            row.status = r->values == l.values ? Status::Same : Status::Differs;
        }
        rows << row;
    }
    for (const configtext::Section& r : right) {
        if (r.key == VersionKey || seen.contains(r.key))
            continue;
        seen.insert(r.key);
        rows << Row{r.key, {}, r.values, Status::OnlyRight};
    }
    return rows;
}

QString statusName(Status status) {
    switch (status) {
    case Status::Same:
        return QStringLiteral("same");
    case Status::Differs:
        return QStringLiteral("differs");
    case Status::OnlyLeft:
        return QStringLiteral("only left");
    case Status::OnlyRight:
        return QStringLiteral("only right");
    }
    return {};
}

bool isSecret(const QString& key) {
    return VersionSchema::isMaskedKey(key);
}

QString masked(const QStringList& values) {
    // An empty list passes all_of too, so a setting with no values shows as empty rather than as
    // stars.
    const bool empty =
        std::all_of(values.begin(), values.end(), [](const QString& v) { return v.isEmpty(); });
    return empty ? QString() : QStringLiteral("******");
}

QList<configtext::Section> merge(const QList<configtext::Section>& base,
                                 const QList<configtext::Section>& changes) {
    QList<configtext::Section> merged = base;
    // The loop runs over base's sections only, so keys found only in `changes` are never added,
    // and the version section keeps base's value.
    for (configtext::Section& section : merged)
        if (section.key != VersionKey)
            if (const configtext::Section* change = configtext::find(changes, section.key))
                section.values = change->values;
    return merged;
}

bool looksLikeText(const QByteArray& bytes) {
    // parse keeps a value only once a section exists, so a non-empty result means at least one
    // line starting with '[' and ending in ']'.
    return !configtext::parse(bytes).isEmpty();
}

} // namespace configurationDiff

CanonicalForm::CanonicalForm(QObject* parent) : QObject(parent), run(std::make_unique<OstrelRun>()) {
    connect(run.get(), &OstrelRun::finished, this, &CanonicalForm::runFinished);
}

CanonicalForm::~CanonicalForm() = default;

bool CanonicalForm::start(const QByteArray& imageOrText) {
    if (isRunning())
        return false;
    ok = false;
    result.clear();
    lines.clear();
    dir = std::make_unique<QTemporaryDir>();
    QString reason;
    const bool text = configurationDiff::looksLikeText(imageOrText);
    // An image is written directly as image.qim, the name startDecode reads from; a text goes to
    // in.txt and is encoded into that name.
    const QString input = dir->filePath(text ? QStringLiteral("in.txt") : QStringLiteral("image.qim"));
    if (!dir->isValid() || !workingfiles::writePrivate(input, imageOrText, reason)) {
        lines << tr("G: cannot write a temporary file: %1").arg(dir->isValid() ? reason : dir->errorString());
        step = Step::Decoding;
        // Even this failure reaches listeners through the event loop, after start returns; step is
        // set so that isRunning stays true until then.
        QMetaObject::invokeMethod(
            this, [this] { finish(false); }, Qt::QueuedConnection);
        return true;
    }
    if (!text) {
        startDecode();
        return true;
    }
    step = Step::Encoding;
    run->encode(input, dir->filePath(QStringLiteral("image.qim")));
    return true;
}

void CanonicalForm::startDecode() {
    step = Step::Decoding;
    run->decode(dir->filePath(QStringLiteral("image.qim")), dir->filePath(QStringLiteral("out.txt")));
}

void CanonicalForm::runFinished() {
    if (!run->succeeded()) {
        lines = ostreldiagnostics::texts(run->diagnostics());
        finish(false);
        return;
    }
    // After encoding, the same run decodes the image it has just written into the folder.
    if (step == Step::Encoding) {
        startDecode();
        return;
    }
    QString reason;
    if (!configtext::readFile(dir->filePath(QStringLiteral("out.txt")), result, reason)) {
        lines << tr("cannot read the decoded text: %1").arg(reason);
        finish(false);
        return;
    }
    // ostrel's warnings about a decode that worked (an image longer or shorter than its layout),
    // naming the image instead of the temporary file.
    for (QString line : ostreldiagnostics::texts(run->diagnostics()))
        lines << line.replace(dir->filePath(QStringLiteral("image.qim")), QStringLiteral("the image"));
    finish(true);
}

void CanonicalForm::finish(bool succeeded) {
    ok = succeeded;
    step = Step::Idle;
    // Removing the folder deletes the input, image and decoded text, which hold the module's
    // passwords, before listeners hear the result.
    dir.reset();
    emit finished();
}
