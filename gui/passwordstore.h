#pragma once

// The two GPRS passwords live in the desktop's credential store (Secret Service, KWallet, ...),
// never in the settings file. Calls wait for the store in a local event loop, so the caller sees
// a plain result while the windows stay alive.

#include <QString>

#include <optional>

namespace passwordstore {

struct ReadResult {
    QString password;      // empty when none is stored
    bool answered = false; // false: no credential store answered, passwords cannot be remembered
    QString error;         // why the store did not answer
};

ReadResult read(const QString& key);

// Stores the password under the key; an empty password removes the entry.
// Returns the reason on failure, nothing on success.
std::optional<QString> write(const QString& key, const QString& password);

} // namespace passwordstore
