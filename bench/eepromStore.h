#pragma once
// The bench module's EEPROM: in memory, and in a file when one is named.

#include <cstdint>
#include <string>
#include <vector>

class EepromStore {
public:
    // What the 16-bit word count of the protocol can express.
    static constexpr std::size_t MaxSize = 65535 * 2;

    // Loads the file, or creates it empty when absent; an empty path keeps the EEPROM in memory.
    bool open(const std::string& path, std::string& error);

    const std::vector<std::uint8_t>& image() const { return bytes; }

    // Takes a new image; with a file, it replaces the file whole (a new file, then a rename).
    bool replace(std::vector<std::uint8_t> image, std::string& error);

private:
    std::string filePath;
    std::vector<std::uint8_t> bytes;
};
