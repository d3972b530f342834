#include "app_frame.h"

#include <QApplication>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("HalvoraVantrelPlus"));
    QApplication::setOrganizationName(QStringLiteral("Halvora"));
    AppFrame frame;
    frame.show();
    return QApplication::exec();
}
