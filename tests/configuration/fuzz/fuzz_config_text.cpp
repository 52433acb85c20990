// The configuration text reader fed arbitrary bytes: it must not crash, and what it read must be
// read back the same once written (the editor saves what it read), so the written text is stable.
#include "configText.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QList<configtext::Section> read =
        configtext::parse(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    const QString version = configtext::version(read);
    const QByteArray written = configtext::write(version, read);
    const QList<configtext::Section> again = configtext::parse(written);
    // The writer puts its own "[version]" section first, then every section as read.
    if (again.isEmpty() || again.front() != configtext::Section{QStringLiteral("version"), {version}} ||
        again.mid(1) != read)
        std::abort();
    if (configtext::write(version, again.mid(1)) != written)
        std::abort();
    return 0;
}
