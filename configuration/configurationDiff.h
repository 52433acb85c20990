#pragma once

// Two configurations compared setting by setting. Both sides are first put in ostrel's canonical
// form (an image decoded, a text encoded and the image decoded again), so that a value written
// differently but stored as the same bytes is no difference. Used by the compare window and by
// "runoctl diff"; no widgets.

#include "configText.h"

#include <QObject>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class OstrelRun;

namespace configurationDiff {

enum class Status { Same, Differs, OnlyLeft, OnlyRight };

struct Row {
    QString key;
    QStringList left;
    QStringList right;
    Status status = Status::Same;
};

// The settings of both sides: those of `left` in its order, then those only `right` has. The
// "[version]" section is no setting: the versions are compared by the caller.
QList<Row> compare(const QList<configtext::Section>& left, const QList<configtext::Section>& right);

// "same", "differs", "only left", "only right": the words of runoctl's output.
QString statusName(Status status);

// Identity and secret settings (passwords, PIN, phone numbers, operator, APN), as the codec's
// tables flag them: never chosen by default and shown masked until the user asks for them.
bool isSecret(const QString& key);

// What is shown in place of a secret value: nothing when it holds no text (an unused phone
// number), so that "******" always means that something is set.
QString masked(const QStringList& values);

// `base` with the values of `changes` for the keys `base` has; keys it lacks are left out, since
// a version without the setting cannot store it.
QList<configtext::Section> merge(const QList<configtext::Section>& base,
                                 const QList<configtext::Section>& changes);

// A text or an image? A configuration text has section lines ("[key]"); an image has none.
bool looksLikeText(const QByteArray& bytes);

} // namespace configurationDiff

// Puts one configuration in ostrel's canonical form, in a private temporary folder (the texts and
// images hold the module's passwords): an image is decoded; a text is encoded, and that image
// decoded. `finished` comes once per start.
class CanonicalForm : public QObject {
    Q_OBJECT

public:
    explicit CanonicalForm(QObject* parent = nullptr);
    ~CanonicalForm() override;

    // The bytes of an image or of a configuration text; false while one is still going.
    bool start(const QByteArray& imageOrText);
    bool isRunning() const { return step != Step::Idle; }

    // Of the last finished run.
    bool succeeded() const { return ok; }
    const QList<configtext::Section>& sections() const { return result; }
    // Why it failed: what ostrel said, or that it could not run; after a success, ostrel's
    // warnings.
    const QStringList& diagnostics() const { return lines; }

signals:
    void finished();

private:
    enum class Step { Idle, Encoding, Decoding };
    void runFinished();
    void finish(bool succeeded);
    void startDecode();

    std::unique_ptr<OstrelRun> run;
    std::unique_ptr<QTemporaryDir> dir;
    Step step = Step::Idle;
    bool ok = false;
    QList<configtext::Section> result;
    QStringList lines;
};
