#pragma once

#include <QString>

// The pictures of the demo, drawn from fixed shapes and seeds.
namespace demo_pictures {

void writeRevenueChart(const QString &path);  // PNG bar chart
void writeCustomerMap(const QString &path);   // PNG, a stylised map with customer sites
void writeHarbourAtDusk(const QString &path); // JPEG landscape
void writeLogo(const QString &path);          // PNG with transparency

} // namespace demo_pictures
