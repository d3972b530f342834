#pragma once

#include <QWidget>

// The opened Nolt's information, read-only: the bold heading "NOLT information", then its title,
// description and author as key-value rows (the server's texts, shown as plain text), the place
// of its file and, once its digest matched the registered one, "SHA-256 verified".
class NoltInfoPanel : public QWidget {
    Q_OBJECT
public:
    struct Info {
        QString title;
        QString description;
        QString author;
        QString filePath;
        bool verified = false;
    };

    explicit NoltInfoPanel(const Info &info, QWidget *parent = nullptr);
};
