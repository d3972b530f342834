#pragma once

#include <QString>

#include <cstdint>

// The text and table files of the demo: spreadsheets as CSV and the large log archive.
namespace demo_tables {

// Twelve monthly sales sheets in `folder`/2024, a customer and a product list and a short
// description of the columns.
void writeSalesSheets(const QString &folder);
// The agreement pack's price list.
void writePriceList(const QString &path);
// Log files in `folder` holding about `megabytes` of text: readable lines with a signed payload
// each, so that the text compresses to roughly two thirds of its size.
void writeSensorLogs(const QString &folder, int megabytes);
// A plain text file.
void writeText(const QString &path, const QString &text);

} // namespace demo_tables
