#include "app_frame.h"

#include <QLabel>

AppFrame::AppFrame(QWidget *parent)
    : QMainWindow(parent) {
    setObjectName(QStringLiteral("appFrame"));
    setWindowTitle(QStringLiteral("Halvora Vantrel+™"));
    setMinimumSize(kMinimumSide, kMinimumSide);
    resize(kMinimumSide, kMinimumSide);
    auto *placeholder = new QLabel(QStringLiteral("Halvora Vantrel+"), this);
    placeholder->setAlignment(Qt::AlignCenter);
    setCentralWidget(placeholder);
}
