#pragma once
#include <QLoggingCategory>

// The link's diagnostic traces ("runo.link"): sizes, counts and CRCs, never payload bytes.
Q_DECLARE_LOGGING_CATEGORY(runoLink)
