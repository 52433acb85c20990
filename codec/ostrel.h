// The command line of the converter: one encode or decode per run.
#pragma once

namespace ostrel {

bool do_encode(const char* input, const char* output);
bool do_decode(const char* input, const char* output);

// Parses the arguments and runs the conversion; returns the exit status.
int ostrel_main(int argc, char** argv);

} // namespace ostrel
