#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// An SQLite database in WAL mode with a connection for each thread that uses it, so readers never
// wait for each other or for a writer. Writes are taken one at a time (a transaction, or a single
// changing statement outside one). Every statement takes its values through bound parameters.
class Database {
public:
    using Value = std::variant<std::nullptr_t, int64_t, double, std::string>;

    class Error : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    class Statement {
    public:
        Statement(Database &owner, const char *sql);
        ~Statement();
        Statement(const Statement &) = delete;
        Statement &operator=(const Statement &) = delete;

        Statement &bind(int index, const Value &value);
        template <typename... Values> Statement &bindAll(const Values &...values) {
            int index = 1;
            (bind(index++, toValue(values)), ...);
            return *this;
        }
        // Answers true while a row is available.
        bool step();
        void run();
        // Makes the statement ready to run again with new values.
        void reset();

        std::string text(int column) const;
        std::optional<std::string> optionalText(int column) const;
        int64_t integer(int column) const;
        double real(int column) const;
        bool isNull(int column) const;

    private:
        static Value toValue(const Value &v) { return v; }
        static Value toValue(const char *v) { return std::string(v); }
        static Value toValue(bool v) { return int64_t(v ? 1 : 0); }
        static Value toValue(int v) { return int64_t(v); }
        static Value toValue(long v) { return int64_t(v); }
        static Value toValue(long long v) { return int64_t(v); }
        static Value toValue(unsigned long v) { return int64_t(v); }
        static Value toValue(double v) { return v; }
        static Value toValue(const std::string &v) { return v; }
        static Value toValue(const std::optional<std::string> &v) {
            return v ? Value(*v) : Value(nullptr);
        }
        static Value toValue(const std::optional<int64_t> &v) {
            return v ? Value(*v) : Value(nullptr);
        }

        Database &m_owner;
        sqlite3 *m_db;
        sqlite3_stmt *m_statement = nullptr;
    };

    explicit Database(const std::string &path);
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    Statement prepare(const char *sql) { return Statement(*this, sql); }
    // Runs statements without parameters (schema, pragmas, transaction control).
    void execute(const char *sql);
    // Rows changed by this thread's last statement.
    int64_t changes();

    // Runs the function inside a transaction, rolled back when it throws.
    template <typename F> auto transaction(F &&work) {
        std::lock_guard writing(m_writeMutex);
        execute("BEGIN IMMEDIATE");
        try {
            if constexpr (std::is_void_v<decltype(work())>) {
                work();
                execute("COMMIT");
            } else {
                auto result = work();
                execute("COMMIT");
                return result;
            }
        } catch (...) {
            execute("ROLLBACK");
            throw;
        }
    }

private:
    // This thread's connection, opened on first use.
    sqlite3 *connection();
    sqlite3 *open();

    const std::string m_path;
    const uint64_t m_id; // tells this database from any other this thread has used
    std::recursive_mutex m_writeMutex;
    std::mutex m_connectionsMutex;
    std::vector<sqlite3 *> m_connections;
};
