#pragma once

#include <QObject>
#include <QString>
#include <functional>

class ServiceRegistry;
class UserSessionView;

// The program-wide refresh signal handed to the router: an integer that starts at 0.
class RefreshNotifier : public QObject {
    Q_OBJECT
public:
    int value() const { return m_value; }
    void setValue(int value) {
        if (value != m_value) {
            m_value = value;
            emit changed();
        }
    }
    void bump() { setValue(m_value + 1); }

signals:
    void changed();

private:
    int m_value = 0;
};

// The command-line argument this process started with (the Nolt to open), or empty.
struct StartPath {
    QString path;
};

// Registers the program's services and state holders, in their fixed order.
// Each is made on first request. Services that are not built yet join this list
// when they are.
// sessionFactory makes the session view (tests pass scripted ones); null means nobody signed in.
void registerAppServices(ServiceRegistry &registry, const QString &startPath,
                         std::function<UserSessionView *()> sessionFactory = {});
