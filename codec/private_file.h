// Output files that can hold a configuration, an SMS or link traffic (images, texts, reports,
// traces): created readable by their owner only whatever the umask, never through a symbolic link.
// Standard library and POSIX only, so that the converter and runo-modem share it; the Qt side has
// configuration/privateFile.h.
#pragma once

#include <cstdio>

namespace ostrel {

// Opens `path` for writing ("w" or "wb" semantics: created or truncated) as an owner-only file
// (0600; an existing regular file is made 0600). A symbolic link at `path` is refused (ELOOP).
// Devices and pipes are written as they are. Null with errno set on failure.
std::FILE* private_fopen(const char* path);

} // namespace ostrel
