// The rows of the version table, as parameters of tests that run once per version.
#pragma once

#include "efmt.h"

#include <vector>

inline std::vector<const ostrel::efmt*> every_version() {
    std::vector<const ostrel::efmt*> rows;
    for (const ostrel::efmt& e : ostrel::efmts())
        rows.push_back(&e);
    return rows;
}
