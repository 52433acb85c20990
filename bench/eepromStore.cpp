/*
 * Keeps the module's EEPROM image in memory and, when a path is given, mirrors it in a file. open
 * loads the file once at start, or creates it empty; replace commits each accepted write, first to
 * disk and then to memory, so a failed file write leaves the memory image as it was.
 */
#include "eepromStore.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

std::string systemError(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

} // namespace

// The path is remembered even when empty, and an empty path leaves an empty image in memory only.
// A file that cannot be read is created empty, and the image stays empty.
bool EepromStore::open(const std::string& path, std::string& error) {
    filePath = path;
    if (path.empty())
        return true;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::ofstream created(path, std::ios::binary);
        if (!created) {
            error = systemError("cannot create the EEPROM file " + path);
            return false;
        }
        return true;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (bytes.size() > MaxSize) {
        error = "the EEPROM file " + path + " holds " + std::to_string(bytes.size()) + " bytes, more than " +
                std::to_string(MaxSize);
        return false;
    }
    return true;
}

// The new image is written to path.new and then renamed over the file, so the file holds either
// the old or the new image whole. Memory is updated only after the file step succeeds.
bool EepromStore::replace(std::vector<std::uint8_t> image, std::string& error) {
    if (!filePath.empty()) {
        const std::string fresh = filePath + ".new";
        {
            std::ofstream out(fresh, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
            if (!out.flush()) {
                error = systemError("cannot write " + fresh);
                return false;
            }
        }
        if (std::rename(fresh.c_str(), filePath.c_str()) != 0) {
            error = systemError("cannot replace " + filePath);
            return false;
        }
    }
    bytes = std::move(image);
    return true;
}
