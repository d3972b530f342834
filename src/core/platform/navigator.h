#pragma once

#include <QString>

// Moves the application to a named location ("/login", "/home", ...). The application
// frame implements it with its router; core code only asks, it never shows anything itself.
class Navigator {
public:
    virtual ~Navigator() = default;
    virtual void go(const QString &location) = 0;
    // Where the program is now; empty while no screen is shown.
    virtual QString currentLocation() const { return {}; }
};
