/*
 * XORs each byte into the CRC, then shifts right eight times, folding in 0xA001 whenever a one bit
 * drops out.
 */
#include "crc16.h"

std::uint16_t crc16(const std::uint8_t* bytes, std::uint16_t length) {
    std::uint16_t crc = 0xFFFF;
    for (std::uint16_t i = 0; i < length; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? std::uint16_t((crc >> 1) ^ 0xA001) : std::uint16_t(crc >> 1);
    }
    return crc;
}
