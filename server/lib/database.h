#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

// A connection to the server's database, SQLite or PostgreSQL. Each thread that uses it gets a
// connection of its own, so readers never wait for each other. Writes of several statements go
// through transaction(), which lets one writer at a time in (across every instance sharing the
// database). Every statement takes its values through bound parameters, written as "?".
class Database {
public:
    // Bytes that are no text.
    struct Blob {
        std::string bytes;
    };
    using Value = std::variant<std::nullptr_t, int64_t, double, std::string, Blob>;

    class Error : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // One statement of a backend.
    class Cursor {
    public:
        virtual ~Cursor() = default;
        virtual void bind(int index, const Value &value) = 0;
        virtual bool step() = 0;
        virtual void reset() = 0;
        virtual std::string text(int column) const = 0;
        virtual std::string blob(int column) const = 0;
        virtual int64_t integer(int column) const = 0;
        virtual double real(int column) const = 0;
        virtual bool isNull(int column) const = 0;
    };

    class Statement {
    public:
        explicit Statement(std::unique_ptr<Cursor> cursor)
            : m_cursor(std::move(cursor)) {}

        Statement &bind(int index, const Value &value) {
            m_cursor->bind(index, value);
            return *this;
        }
        template <typename... Values> Statement &bindAll(const Values &...values) {
            int index = 1;
            (bind(index++, toValue(values)), ...);
            return *this;
        }
        // Answers true while a row is available.
        bool step() { return m_cursor->step(); }
        void run() {
            while (step()) {
            }
        }
        // Makes the statement ready to run again with new values.
        void reset() { m_cursor->reset(); }

        std::string text(int column) const { return m_cursor->text(column); }
        std::string blob(int column) const { return m_cursor->blob(column); }
        std::optional<std::string> optionalText(int column) const {
            return isNull(column) ? std::nullopt : std::optional<std::string>(text(column));
        }
        int64_t integer(int column) const { return m_cursor->integer(column); }
        double real(int column) const { return m_cursor->real(column); }
        bool isNull(int column) const { return m_cursor->isNull(column); }

    private:
        static Value toValue(const Value &v) { return v; }
        static Value toValue(const Blob &v) { return v; }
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

        std::unique_ptr<Cursor> m_cursor;
    };

    enum class Kind { Sqlite, Postgres };

    virtual ~Database() = default;
    virtual Kind kind() const = 0;

    Statement prepare(const char *sql) { return Statement(cursor(sql)); }
    // Runs statements without parameters (schema, transaction control).
    virtual void execute(const char *sql) = 0;
    // Rows changed by this thread's last statement.
    virtual int64_t changes() = 0;

    // Runs the function inside a transaction, rolled back when it throws.
    template <typename F> auto transaction(F &&work) {
        begin();
        try {
            if constexpr (std::is_void_v<decltype(work())>) {
                work();
                commit();
            } else {
                auto result = work();
                commit();
                return result;
            }
        } catch (...) {
            rollback();
            throw;
        }
    }

protected:
    virtual std::unique_ptr<Cursor> cursor(const char *sql) = 0;
    virtual void begin() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
};

// Opens the database a --database text names: "postgresql://…" (or "postgres://…") for
// PostgreSQL, otherwise the path of an SQLite file.
std::unique_ptr<Database> openDatabase(const std::string &name);
