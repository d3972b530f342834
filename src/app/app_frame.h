#pragma once

#include <QMainWindow>

// The program's one top-level window.
class AppFrame : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int kMinimumSide = 800;

    explicit AppFrame(QWidget *parent = nullptr);
};
