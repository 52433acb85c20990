#pragma once
// The block CRC of enciphered transfers: CRC-16/MODBUS (polynomial 0x8005 bit-reversed, initial
// value 0xFFFF, no final XOR), always over the clear bytes; sent low byte first.

#include <cstdint>

std::uint16_t crc16(const std::uint8_t* bytes, std::uint16_t length);
