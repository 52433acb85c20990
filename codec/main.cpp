/*
 * Entry point: returns ostrel_main's status as the process exit status.
 */
#include "ostrel.h"

int main(int argc, char** argv) {
    return ostrel::ostrel_main(argc, argv);
}
