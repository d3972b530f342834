#pragma once

#include <QString>

// A byte count as every screen shows it: whole bytes below 1 KB ("0 B", "1023 B"), above that
// one digit after the decimal point in the largest unit that keeps the value under 1024 ("1.5 KB",
// "1024.0 MB" just below 1 GB, "2.0 TB"), with the decimal sign of the language in force
// ("1,5 KB" in Spanish and Hungarian).
QString formatBytes(qint64 bytes);

// A percentage with one decimal in the number format of the language in force: "42.5%" in
// English, "42,5 %" in Spanish and Hungarian.
QString formatPercent(double percent);
