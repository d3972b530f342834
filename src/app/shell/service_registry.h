#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <typeindex>
#include <vector>

// The program's services and state holders, one instance of each, registered by
// type in a fixed order and created the first time anything asks for them. A
// service made from others asks the registry for them, which creates them first.
// Instances live until the registry is cleared, and are destroyed newest first.
class ServiceRegistry {
public:
    static ServiceRegistry &instance();

    ~ServiceRegistry() { clear(); }

    // Registers how to make T. Registering a type twice replaces nothing: it throws.
    template <typename T> void registerLazySingleton(QString name, std::function<T *()> factory) {
        const std::type_index type(typeid(T));
        if (m_entries.count(type) != 0) {
            throw std::logic_error("service registered twice: " + name.toStdString());
        }
        Entry entry;
        entry.name = std::move(name);
        entry.make = [factory = std::move(factory)]() -> std::shared_ptr<void> {
            return std::shared_ptr<T>(factory());
        };
        m_order.append(entry.name);
        m_entries.emplace(type, std::move(entry));
    }

    // The one instance of T, made now if this is the first request.
    template <typename T> T &get() {
        auto found = m_entries.find(std::type_index(typeid(T)));
        if (found == m_entries.end()) {
            throw std::logic_error(std::string("service not registered: ") + typeid(T).name());
        }
        Entry &entry = found->second;
        if (!entry.instance) {
            if (entry.creating) {
                throw std::logic_error("service depends on itself: " + entry.name.toStdString());
            }
            entry.creating = true;
            auto made = entry.make();
            entry.creating = false;
            entry.instance = made;
            m_created.push_back(made);
        }
        return *static_cast<T *>(entry.instance.get());
    }

    template <typename T> bool isRegistered() const {
        return m_entries.count(std::type_index(typeid(T))) != 0;
    }
    template <typename T> bool isCreated() const {
        auto found = m_entries.find(std::type_index(typeid(T)));
        return found != m_entries.end() && found->second.instance != nullptr;
    }

    // The registered names in registration order.
    QStringList registrationOrder() const { return m_order; }

    // Destroys every instance (newest first) and forgets every registration.
    void clear() {
        for (auto &[type, entry] : m_entries) {
            entry.instance.reset();
        }
        while (!m_created.empty()) {
            m_created.pop_back();
        }
        m_entries.clear();
        m_order.clear();
    }

private:
    struct Entry {
        QString name;
        std::function<std::shared_ptr<void>()> make;
        std::shared_ptr<void> instance;
        bool creating = false;
    };
    std::map<std::type_index, Entry> m_entries;
    std::vector<std::shared_ptr<void>> m_created;
    QStringList m_order;
};
