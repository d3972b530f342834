/*
 * Builds a static column of labels from an Info value: a bold heading, key-value rows for title,
 * description and author, an optional file row and an optional verified line. Nothing is updated
 * after construction, so showing other values takes a new panel.
 */
#include "screens/open_nolt/nolt_info_panel.h"

#include "l10n/s.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// "Key:" in bold, then the value in a larger plain text.
QWidget *keyValueRow(const QString &objectName, const QString &key, const QString &value,
                     QWidget *parent) {
    auto *row = new QWidget(parent);
    row->setObjectName(objectName);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    // The key is a bold label ending in a colon, pinned to the top so it stays level with the
    // first line when a long value wraps.
    auto *keyLabel = new QLabel(key + QLatin1Char(':'), row);
    QFont bold = keyLabel->font();
    bold.setBold(true);
    keyLabel->setFont(bold);
    keyLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // With the plain text format, markup in the server's texts is shown as typed rather than
    // interpreted. The value can be selected with the mouse.
    auto *valueLabel = new QLabel(value, row);
    valueLabel->setObjectName(objectName + QStringLiteral("Value"));
    valueLabel->setTextFormat(Qt::PlainText);
    valueLabel->setWordWrap(true);
    valueLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont larger = valueLabel->font();
    // Scales the inherited size by 1.15, so a 10 pt font becomes 11.5 pt.
    larger.setPointSizeF(larger.pointSizeF() * 1.15);
    valueLabel->setFont(larger);
    layout->addWidget(keyLabel, 0, Qt::AlignTop);
    // Stretch 1 gives the value all the remaining width.
    layout->addWidget(valueLabel, 1);
    return row;
}

} // namespace

NoltInfoPanel::NoltInfoPanel(const Info &info, QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("noltInfoPanel"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto *heading = new QLabel(S::noltInfoTitle(), this);
    QFont font = heading->font();
    font.setBold(true);
    font.setPointSize(14);
    heading->setFont(font);
    layout->addWidget(heading);
    layout->addWidget(
        keyValueRow(QStringLiteral("noltInfoTitle"), S::labelTitle(), info.title, this));
    layout->addWidget(keyValueRow(QStringLiteral("noltInfoDescription"), S::noltDescriptionLabel(),
                                  info.description, this));
    layout->addWidget(
        keyValueRow(QStringLiteral("noltInfoAuthor"), S::labelAuthor(), info.author, this));
    // An empty file path leaves out the file row.
    if (!info.filePath.isEmpty())
        layout->addWidget(keyValueRow(QStringLiteral("noltInfoFile"), S::labelNoltFileLocation(),
                                      info.filePath, this));
    if (info.verified) {
        auto *verified = new QLabel(QStringLiteral("\u2713 ") + S::labelDigestVerified(), this);
        verified->setObjectName(QStringLiteral("noltInfoVerified"));
        layout->addWidget(verified);
    }
}
