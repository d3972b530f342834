#pragma once

#include <QString>

// A byte count as the Nolt cards show it: "1023 B", "1.5 KB", "1024.0 MB", "2.0 GB"; one digit
// after the decimal point in every scaled unit.
QString formatBytes(qint64 bytes);
