// The live I/O and calibration commands: never enciphered, the same on both transports.

#include "runoServis.h"

int runoServis::readIOState(quint8& digitalInputs, quint8& digitalOutputs, int& analog0, int& analog1,
                            int& analog2, int& analog3, quint8& status) {
    flushInput(device);
    sendBytes("#R", 2);
    unsigned char state[12];
    if (readBytes(sizeof state, reinterpret_cast<char*>(state)) != int(sizeof state))
        return -1;
    // Four raw converter values, low byte first, then inputs, a status byte and outputs.
    const auto analog = [&state](int index) { return state[2 * index] | state[2 * index + 1] << 8; };
    analog0 = analog(0);
    analog1 = analog(1);
    analog2 = analog(2);
    analog3 = analog(3);
    digitalInputs = state[8];
    status = state[9];
    digitalOutputs = state[10];
    return 0;
}

int runoServis::writeOutputs(quint8 first, quint8 outputs) {
    const char command[] = {'#', 'W', char(first), char(outputs)};
    return sendBytes(command, sizeof command) ? 0 : -1;
}

int runoServis::calibrateZero() {
    return calibrate('Z');
}

int runoServis::calibrateGain() {
    return calibrate('K');
}

int runoServis::calibrate(char command) {
    flushInput(device);
    const char bytes[] = {'#', command};
    sendBytes(bytes, sizeof bytes);
    char reply = 0;
    return readBytes(1, &reply) == 1 && reply == '>' ? 0 : -1;
}
