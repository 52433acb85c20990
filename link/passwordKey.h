#pragma once
#include "xtea.h"

#include <QString>

// The cipher key of a connection password: characters outside Latin-1 count as "?".
XteaKey xteaKeyFromPassword(const QString& password);
