#pragma once

// The one way an image goes into a module, whoever asks (the editor's session, the fleet, runoctl
// write): the module's present image kept as a backup first, then the write, then the image read
// back and compared. Headless and synchronous on an open link (its waits keep the calling thread's
// event loop running); one result type that says what the module holds afterwards.

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

class runoServis;

// What a module says about itself in the version query.
struct ModuleIdentity {
    QString firmware;
    QString eeprom; // the EEPROM version
    QString model;
    // The EEPROM version is a plain version text that may name definition files and be written.
    bool plainVersion = false;
};

namespace modulewrite {

struct Request {
    QByteArray image; // as it goes to the module; the link pads it to whole blocks
    QString password; // the connection password (TCP transfers are enciphered with it)
    // The module's image is kept first: in `backupBase`'s folder "backups" (no link on the way),
    // or, with no base, in `backupDir` itself, a folder the user named. Both empty: no backup.
    QString backupBase;
    QString backupDir;
    QString station; // with the identity, names the backup file
    ModuleIdentity identity;
    bool verify = true; // read the image back and compare
    // The module's image as this link has just read it: kept as the backup without reading again.
    std::optional<QByteArray> current;
    // Called once the backup is kept, before anything is written (a fleet records it in its state,
    // so that a run killed during the write still knows where the module's old image is); false
    // with a reason: nothing is written.
    std::function<bool(const QString& backupPath, QString& reason)> backedUp;
};

struct Result {
    enum class Kind {
        Verified, // written and read back equal
        Written,  // written; not read back, as asked
        Refused,  // nothing was sent: no backup could be kept, or the module refused the image
        Failed,   // the transfer broke off (see failedBlock and partialImage), or the read-back did
        Differs,  // written, but the module holds another image
    };
    Kind kind = Kind::Failed;
    QString backupPath;          // the module's image before this write; empty when none was kept
    QString reason;              // Refused and Failed: why, as the link or the file system said it
    int failedBlock = 0;         // Failed during the write: the block in flight, from 1; 0 otherwise
    bool partialImage = false;   // the module may hold a part of the new image
    bool readBackFailed = false; // Failed after the module confirmed the whole image
    int differingBytes = 0;      // Differs
    int firstOffset = -1;        // Differs: the first byte that differs

    bool ok() const { return kind == Kind::Verified || kind == Kind::Written; }
    // One line for a person: "written and verified", "refused: …", "failed at block 3 of 8 …".
    QString describe() const;
};

// Backs up, writes and checks `request.image` on `link`. The link's notices still reach its
// receiver (they pass through on the way).
Result write(runoServis& link, const Request& request);

// Reads the module's whole image through a private temporary file (the image holds passwords);
// false with `reason` when the link failed.
bool readImage(runoServis& link, const QString& password, QByteArray& image, QString& reason);

} // namespace modulewrite
