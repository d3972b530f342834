#pragma once

#include <QString>

// The PDF documents of the demo, laid out with QPdfWriter.
namespace demo_documents {

// A four-page quarterly report: title page, summary, a table and a chart.
void writeQuarterlyReport(const QString &path);
// A two-page partner agreement.
void writePartnerAgreement(const QString &path);

} // namespace demo_documents
