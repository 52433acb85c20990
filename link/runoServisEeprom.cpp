// EEPROM transfers: the image in clear on a serial line; on TCP in 128-byte blocks enciphered
// with the password's key, each followed by the CRC of its clear bytes.

#include "runoServis.h"

#include "crc16.h"
#include "linkTrace.h"
#include "passwordKey.h"

#include <QFile>
#include <QSaveFile>

namespace {

constexpr int MaxImageSize = 65535 * 2; // what the 16-bit word count can express
constexpr int ChunkSize = 128;          // read chunks on both transports, write blocks on TCP
constexpr int SerialBlockSize = 2;

std::uint8_t* bytesOf(QByteArray& array) {
    return reinterpret_cast<std::uint8_t*>(array.data());
}

} // namespace

int runoServis::writeBlockSize(int protocol) {
    return protocol == ProtocolTcp ? ChunkSize : SerialBlockSize;
}

void runoServis::cancelTransfer() {
    cancelRequested = true;
}

void runoServis::startTransfer() {
    cancelRequested = false;
    cancelled = false;
}

int runoServis::endCancelled() {
    cancelRequested = false;
    cancelled = true;
    qCDebug(runoLink, "transfer cancelled");
    return -1;
}

// Takes in bytes the module sends unasked and drops them; a time-out ends it early.
void runoServis::discardBytes(int count) {
    QByteArray scratch(ChunkSize, '\0');
    while (count > 0) {
        const int chunk = qMin(count, ChunkSize);
        if (readBytes(chunk, scratch.data()) != chunk)
            return;
        count -= chunk;
    }
}

int runoServis::readEEPROM(QFile& file, const QString& password) {
    const bool tcp = protocol == ProtocolTcp;
    startTransfer();
    showProgress(tr("Transfering data from EEPROM: %1%").arg(0), 0, 0);
    // The image is written beside the file and takes its place only when complete. The file is
    // opened before the module is asked, so that a module on TCP is not left waiting for an
    // acknowledgement that never comes.
    QSaveFile output(file.fileName());
    if (!output.open(QIODevice::WriteOnly)) {
        raiseError(tr("Error, cannot open temporary file for writing."));
        return -1;
    }
    output.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    flushInput(device);
    sendBytes(tcp ? "#H\r" : "#G\r", 3);

    unsigned char header[3];
    if (readBytes(sizeof header, reinterpret_cast<char*>(header)) != int(sizeof header))
        return -1;
    const int total = (header[1] + 256 * header[2]) * 2;
    // Enciphered data comes in whole 8-byte cipher blocks; anything else cannot be deciphered.
    if (header[0] != '>' || (tcp && total % int(XteaBlockSize) != 0)) {
        // A module that announced a transfer waits for the first block's answer: refuse it, so
        // that the module answers the next command instead of waiting.
        if (tcp && header[0] == '>')
            sendBytes("E", 1);
        raiseError(tr("Runo protocol error."));
        return -1;
    }
    if (total > maxImageBytes) {
        // Whatever would follow is no configuration: refused before the first byte of it.
        if (tcp)
            sendBytes("E", 1);
        raiseError(tr("Runo protocol error: the module announces an image of %1 bytes; no EEPROM holds more "
                      "than %2 bytes.")
                       .arg(total)
                       .arg(maxImageBytes));
        return -1;
    }

    const XteaKey key = xteaKeyFromPassword(password);
    QByteArray chunk(ChunkSize, '\0');
    int remaining = total;
    while (remaining != 0) {
        showProgress(tr("Transfering data from EEPROM: %1%").arg((total - remaining) * 100 / total),
                     total - remaining, total);
        const int count = qMin(remaining, ChunkSize);
        if (readBytes(count, chunk.data()) != count)
            return -1;
        // A cancel that comes with the last block is too late: the image is whole.
        const bool stopHere = cancelRequested && count < remaining;
        if (tcp) {
            xteaDecipher(std::span(bytesOf(chunk), std::size_t(count)), key);
            unsigned char crcBytes[2] = {};
            const bool crcArrived = readBytes(2, reinterpret_cast<char*>(crcBytes)) == 2;
            if (!crcArrived && !lineGoneCause().isEmpty())
                return -1; // told already; nobody is left to reject the block
            const std::uint16_t received = std::uint16_t(crcBytes[0] | crcBytes[1] << 8);
            const std::uint16_t calculated = crc16(bytesOf(chunk), std::uint16_t(count));
            // The deciphered bytes hold the module's passwords: trace where and how much, never what.
            qCDebug(runoLink, "block received: offset %d, %d bytes", total - remaining, count);
            if (!crcArrived || received != calculated) {
                sendBytes("E", 1);
                // The CRC values are computed from the clear bytes: never traced.
                qCDebug(runoLink, "CRC code: %s",
                        crcArrived ? "received and calculated differ" : "not received");
                raiseError(tr("CRC error!"));
                return -1;
            }
            if (stopHere) {
                sendBytes("E", 1); // the module stops sending and waits for a command
                return endCancelled();
            }
            sendBytes(">", 1);
        } else if (stopHere) {
            // The module streams the whole image unasked: the rest must not be taken for the
            // reply to the next command.
            discardBytes(remaining - count);
            return endCancelled();
        }
        if (output.write(chunk.constData(), count) != count) {
            raiseError(tr("Error, writing output file."));
            return -1;
        }
        remaining -= count;
    }
    if (!output.commit()) {
        raiseError(tr("Error, writing output file."));
        return -1;
    }
    showProgress(tr("Transfering data from EEPROM: %1%, finished").arg(100), total, total);
    return 0;
}

int runoServis::writeEEPROM(QFile& file, const QString& password) {
    const bool tcp = protocol == ProtocolTcp;
    startTransfer();
    if (!file.open(QIODevice::ReadOnly)) {
        raiseError(tr("Error, cannot open temporary file for reading."));
        return -1;
    }
    const qint64 fileSize = file.size();
    QByteArray image = file.read(MaxImageSize + 1);
    const bool readFailed = file.error() != QFileDevice::NoError;
    file.close();
    if (readFailed) {
        raiseError(tr("Error, cannot open temporary file for reading."));
        return -1;
    }

    const int block = writeBlockSize(protocol);
    const qsizetype padded = (image.size() + block - 1) / block * block;
    if (padded > MaxImageSize) {
        raiseError(tr("Error, the image is too large for the module: %1 bytes, at most %2 can be written.")
                       .arg(fileSize)
                       .arg(MaxImageSize - MaxImageSize % block));
        return -1;
    }
    if (padded != image.size()) {
        image.append(padded - image.size(), '\0');
        qCDebug(runoLink, "runoservis: EEPROM doplnena na %lu bytu.", static_cast<unsigned long>(padded));
    }
    const int size = int(padded);

    showProgress(tr("Transfering data into EEPROM: %1%").arg(0), 0, size);
    const int words = size / 2;
    const char command[] = {'#', tcp ? 'I' : 'E', char(words % 256), char(words / 256 % 256)};
    flushInput(device);
    sendBytes(command, sizeof command);

    char reply = 0;
    if (readBytes(1, &reply) != 1)
        return -1;
    if (reply != '>') {
        qCWarning(runoLink, "EEPROM not accepted by Runo.");
        qCDebug(runoLink, "response: %c", reply);
        raiseError(tr("EEPROM not accepted by module."));
        return -1;
    }

    const XteaKey key = xteaKeyFromPassword(password);
    // One block and its CRC go out in one write: sent apart, the CRC would wait for the
    // acknowledgement of the block's TCP segment.
    QByteArray enciphered(ChunkSize + 2, '\0');
    for (int offset = 0; offset < size; offset += block) {
        if (cancelRequested && !tcp)
            return endCancelled(); // nothing ends the module's receiving but its own time-out
        if (tcp) {
            const std::uint8_t* clear = bytesOf(image) + offset;
            std::copy(clear, clear + ChunkSize, bytesOf(enciphered));
            xteaEncipher(std::span(bytesOf(enciphered), ChunkSize), key);
            const std::uint16_t crc = crc16(clear, ChunkSize);
            qCDebug(runoLink, "CRC calculated, offset=%d", offset);
            // Cancelled: a block the module refuses ends its receiving, and it answers commands again.
            const std::uint16_t sentCrc = cancelRequested ? std::uint16_t(~crc) : crc;
            enciphered[ChunkSize] = char(sentCrc & 0xFF);
            enciphered[ChunkSize + 1] = char(sentCrc >> 8);
            sendBytes(enciphered.constData(), ChunkSize + 2);
            if (cancelRequested) {
                readBytes(1, &reply); // its refusal
                return endCancelled();
            }
        } else {
            sendBytes(image.constData() + offset, SerialBlockSize);
        }
        showProgress(tr("Transfering data into EEPROM: %1%").arg(offset * 100 / size), offset, size);
        if (readBytes(1, &reply) != 1)
            return -1;
        if (reply != '>') {
            qCDebug(runoLink, "Error writing EEPROM.");
            qCDebug(runoLink, "response: %c", reply);
            raiseError(tr("Error writing EEPROM."));
            return -1;
        }
    }

    if (readBytes(1, &reply) != 1)
        return -1;
    if (reply != '\r') {
        raiseError(tr("Runo protocol error."));
        return -1;
    }
    showProgress(tr("Transfering data into EEPROM: 100%"), size, size);
    return 0;
}
