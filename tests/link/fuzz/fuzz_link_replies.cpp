// The link's reply handling fed the fuzzer's bytes as the module's replies (the first byte chooses
// the transport and the operation): it must not crash, must stay in proportion to what came in,
// and must answer a well-formed I/O state exchange afterwards, whatever the bytes left behind.
// No socket: the link takes any QIODevice, so a device in memory plays the module.
#include "linkTraffic.h"
#include "runoServis.h"

#include <QCoreApplication>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// A module whose whole answer is released when the link first writes to it, so that the link's
// flush before each command drops only what an earlier command left unread.
class ScriptedModule : public QIODevice {
public:
    explicit ScriptedModule(QByteArray answer) : answer_(std::move(answer)) { open(ReadWrite | Unbuffered); }

    void answerNext(QByteArray answer) { answer_ = std::move(answer); }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return released_.size() + QIODevice::bytesAvailable(); }
    qint64 written() const { return written_; }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        const qint64 count = qMin(maxSize, qint64(released_.size()));
        std::memcpy(data, released_.constData(), std::size_t(count));
        released_.remove(0, count);
        return count;
    }
    qint64 writeData(const char*, qint64 size) override {
        written_ += size;
        released_ += std::exchange(answer_, {});
        return size;
    }

private:
    QByteArray answer_;
    QByteArray released_;
    qint64 written_ = 0;
};

enum Operation { Version, ReadImage, WriteImage, IoState, Calibrate, Login, OperationCount };

constexpr int WriteImageSize = 256;

} // namespace

// The link runs its waits in Qt's event loop, and says what it does in a logging category that
// would flood the run.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static int argc = 1;
    static char name[] = "fuzz_link_replies";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("runo.link*=false"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QTemporaryDir folder;
    if (size == 0 || !folder.isValid())
        return 0;

    const int protocol = data[0] & 0x80 ? ProtocolTcp : ProtocolSerial;
    const int operation = (data[0] & 0x7F) % OperationCount;
    const QByteArray answer(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    ScriptedModule module(answer);
    // No wait: a reply that ends early times out at the next pass of the event loop.
    runoServis link(&module, protocol, 0, nullptr);
    std::size_t frames = 0;
    LinkTraffic traffic(protocol == ProtocolTcp, [&frames](const traffic::Frame&) { ++frames; });
    link.traffic = &traffic;

    switch (Operation(operation)) {
    case Version: {
        QString firmware, eeprom, model;
        link.readVersion(firmware, eeprom, model);
        // "2.1" comes of two digits; a line that names all three ("model: firmware-version
        // eeprom-version") gives its value to each, as the reply is read by what a line contains.
        if (firmware.size() + eeprom.size() + model.size() > 3 * answer.size())
            std::abort();
        break;
    }
    case ReadImage: {
        QFile file(folder.filePath(QStringLiteral("read.bin")));
        if (link.readEEPROM(file, QStringLiteral("secret")) == 0 && file.size() > answer.size())
            std::abort();
        file.remove();
        break;
    }
    case WriteImage: {
        QFile file(folder.filePath(QStringLiteral("write.bin")));
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(QByteArray(WriteImageSize, '\x5A')) != WriteImageSize)
            std::abort();
        file.close();
        link.writeEEPROM(file, QStringLiteral("secret"));
        break;
    }
    case IoState: {
        quint8 inputs = 0, outputs = 0, status = 0;
        int a0 = 0, a1 = 0, a2 = 0, a3 = 0;
        link.readIOState(inputs, outputs, a0, a1, a2, a3, status);
        break;
    }
    case Calibrate:
        link.calibrateZero();
        break;
    case Login:
        link.login(QStringLiteral("secret"));
        break;
    case OperationCount:
        break;
    }
    // The link sends at most a command and one answer per block it received, or the image.
    if (module.written() > 8 + 2 * answer.size() + 2 * WriteImageSize)
        std::abort();

    // Whatever is left unread is dropped before the next command, which then gets its own reply.
    module.answerNext(QByteArrayLiteral("\x01\x02\x03\x04\x05\x06\x07\x08\x11\x22\x33\x00"));
    quint8 inputs = 0, outputs = 0, status = 0;
    int a0 = 0, a1 = 0, a2 = 0, a3 = 0;
    if (link.readIOState(inputs, outputs, a0, a1, a2, a3, status) != 0 || a0 != 0x0201 || a3 != 0x0807 ||
        inputs != 0x11 || status != 0x22 || outputs != 0x33)
        std::abort();
    traffic.flush();
    if (frames > 16 + 2 * std::size_t(answer.size()) + WriteImageSize)
        std::abort();
    QCoreApplication::removePostedEvents(nullptr);
    return 0;
}
