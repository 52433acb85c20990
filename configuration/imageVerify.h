#pragma once

// Checks an image written into a module against the module's image read back afterwards: first
// byte for byte, then, where they differ and ostrel can decode both, by configuration section, so
// that the technician learns which settings the module did not take.

#include <QByteArray>
#include <QObject>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class OstrelRun;

namespace imageVerify {

struct ByteDifference {
    int count = 0;        // differing bytes; a byte present in only one of the two counts too
    int firstOffset = -1; // -1 when the images agree
};

// The image zero-padded to whole blocks of `block` bytes, as the link sends it.
QByteArray padded(const QByteArray& image, int block);

// `sent` is the image as it was written, before the link padded it with zero bytes to whole blocks
// of `block` bytes (runoServis::writeBlockSize); the module keeps and returns the padded image.
ByteDifference compareBytes(const QByteArray& sent, const QByteArray& readBack, int block);

// The names of the sections whose values differ between two configuration texts: those of
// `expected` in its order, then those only `actual` has.
QStringList differingSections(const QByteArray& expected, const QByteArray& actual);

} // namespace imageVerify

// Decodes two images with ostrel in a private temporary folder (the texts hold the module's
// passwords) and lists the sections whose values differ. `finished` comes once per start().
class SectionComparison : public QObject {
    Q_OBJECT

public:
    explicit SectionComparison(QObject* parent = nullptr);
    ~SectionComparison() override;

    // False when a comparison is still going.
    bool start(const QByteArray& expected, const QByteArray& actual);
    bool isRunning() const { return step != Step::Idle; }

    // Of the last finished comparison: both images decoded, and the sections that differ.
    bool decoded() const { return bothDecoded; }
    const QStringList& sections() const { return differing; }

signals:
    void finished();

private:
    enum class Step { Idle, Expected, Actual };
    void runFinished();
    void finish(bool ok);

    std::unique_ptr<OstrelRun> run;
    std::unique_ptr<QTemporaryDir> dir;
    Step step = Step::Idle;
    bool bothDecoded = false;
    QStringList differing;
};
