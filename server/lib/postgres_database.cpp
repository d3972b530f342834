/*
 * Implements Database over libpq with one connection per thread for each instance. Each instance
 * takes an id from g_nextDatabaseId, and thread-local maps key both connections and the last
 * changed-row count by that id, so two instances used on one thread never share a connection. A
 * cursor collects bound values, rewrites "?" placeholders through numbered(), and runs its
 * statement on the first step(). begin() opens a transaction and then takes a transaction-scoped
 * advisory lock, so writing transactions on all connections run one at a time. openDatabase
 * chooses this class for postgres URIs and SQLite for any other name.
 */
#include "postgres_database.h"

#include <atomic>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include <libpq-fe.h>

#include "sqlite_database.h"

namespace {

// Incremented atomically and starting at 1, so ids are distinct for every instance in the process.
std::atomic<uint64_t> g_nextDatabaseId{1};
// The destructor finishes connections through m_connections, not through this map.
thread_local std::unordered_map<uint64_t, PGconn *> t_connections;
// Written by every cursor run and read by changes(), so changes() reports the last statement run
// on the calling thread for this instance.
thread_local std::unordered_map<uint64_t, int64_t> t_changes;

// The lock every writing transaction takes first.
constexpr const char *kWriterLock = "SELECT pg_advisory_xact_lock(7236311)";

struct ResultFree {
    void operator()(PGresult *result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultFree>;

// PQresultStatus gives PGRES_FATAL_ERROR for a null result, so a failed PQexec lands here too. In
// that case the message is taken from the connection.
void check(PGconn *db, const Result &result, const char *what) {
    const auto status = PQresultStatus(result.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        throw Database::Error(std::string(what) + ": " +
                              (result ? PQresultErrorMessage(result.get()) : PQerrorMessage(db)));
    }
}

} // namespace

class PostgresDatabase::PostgresCursor : public Database::Cursor {
public:
    // Takes the connection of the thread that creates the cursor.
    PostgresCursor(PostgresDatabase &owner, const char *sql)
        : m_owner(owner)
        , m_db(owner.connection())
        , m_sql(numbered(sql)) {}

    // Indexes are 1-based. Binding index 3 before 1 and 2 grows the list to three entries.
    void bind(int index, const Value &value) override {
        if (index < 1) {
            throw Error("SQL bind failed: no parameter " + std::to_string(index));
        }
        if (m_values.size() < size_t(index)) {
            m_values.resize(index);
        }
        m_values[index - 1] = value;
    }

    bool step() override {
        if (!m_result) {
            run();
        }
        // m_row starts at -1, so a result of two rows gives true, true, then false.
        return ++m_row < PQntuples(m_result.get());
    }

    // Drops the result and the bound values, so the next step runs the statement again and needs
    // its values bound anew.
    void reset() override {
        m_result.reset();
        m_row = -1;
        m_values.clear();
    }

    std::string text(int column) const override {
        return std::string(PQgetvalue(m_result.get(), m_row, column),
                           PQgetlength(m_result.get(), m_row, column));
    }
    // Results arrive as text (result format 0 in run), so bytea comes escaped. It is unescaped
    // into a new buffer that must be released with PQfreemem.
    std::string blob(int column) const override {
        size_t length = 0;
        unsigned char *bytes = PQunescapeBytea(
            reinterpret_cast<const unsigned char *>(PQgetvalue(m_result.get(), m_row, column)),
            &length);
        if (!bytes) {
            throw Error("cannot read bytes of a row");
        }
        std::string out(reinterpret_cast<const char *>(bytes), length);
        PQfreemem(bytes);
        return out;
    }
    int64_t integer(int column) const override {
        const char *value = PQgetvalue(m_result.get(), m_row, column);
        int64_t out = 0;
        const auto [end, error] = std::from_chars(value, value + std::strlen(value), out);
        if (error != std::errc()) {
            // A number with a fraction, or a truth value.
            return value[0] == 't' ? 1 : static_cast<int64_t>(std::strtod(value, nullptr));
        }
        return out;
    }
    double real(int column) const override {
        return std::strtod(PQgetvalue(m_result.get(), m_row, column), nullptr);
    }
    bool isNull(int column) const override {
        return PQgetisnull(m_result.get(), m_row, column) != 0;
    }

private:
    void run() {
        // texts is sized up front, so the pointers stored in values stay valid until PQexecParams
        // returns.
        std::vector<std::string> texts(m_values.size());
        std::vector<const char *> values(m_values.size(), nullptr);
        std::vector<int> lengths(m_values.size(), 0);
        std::vector<int> formats(m_values.size(), 0);
        for (size_t i = 0; i < m_values.size(); ++i) {
            const Value &value = m_values[i];
            // A null entry keeps a null pointer, which libpq sends as SQL NULL.
            if (std::holds_alternative<std::nullptr_t>(value)) {
                continue;
            }
            if (const auto *n = std::get_if<int64_t>(&value)) {
                texts[i] = std::to_string(*n);
            } else if (const auto *d = std::get_if<double>(&value)) {
                char buffer[32];
                // %.17g gives enough digits for a double to read back unchanged.
                std::snprintf(buffer, sizeof buffer, "%.17g", *d);
                texts[i] = buffer;
            } else if (const auto *b = std::get_if<Blob>(&value)) {
                texts[i] = b->bytes;
                // Blobs are sent in binary format (1), so their bytes need no escaping. Every
                // other value is sent as text.
                formats[i] = 1;
            } else {
                texts[i] = std::get<std::string>(value);
            }
            values[i] = texts[i].data();
            lengths[i] = static_cast<int>(texts[i].size());
        }
        // Null parameter types let the server infer them, and result format 0 asks for text.
        m_result.reset(PQexecParams(m_db, m_sql.c_str(), static_cast<int>(values.size()), nullptr,
                                    values.data(), lengths.data(), formats.data(), 0));
        check(m_db, m_result, "SQL failed");
        const char *changed = PQcmdTuples(m_result.get());
        // PQcmdTuples is empty for commands that report no row count; that case is stored as 0.
        t_changes[m_owner.m_id] = changed && *changed ? std::strtoll(changed, nullptr, 10) : 0;
        m_row = -1;
    }

    PostgresDatabase &m_owner;
    PGconn *m_db;
    const std::string m_sql;
    std::vector<Value> m_values;
    Result m_result;
    int m_row = -1;
};

PostgresDatabase::PostgresDatabase(const std::string &conninfo)
    : m_conninfo(conninfo)
    , m_id(g_nextDatabaseId++) {
    // Opens the constructing thread's connection at once, so a bad conninfo fails in the
    // constructor.
    connection();
}

PostgresDatabase::~PostgresDatabase() {
    for (PGconn *db : m_connections) {
        PQfinish(db);
    }
}

// Example: "WHERE b = ? AND c = '?'" becomes "WHERE b = $1 AND c = '?'". A doubled quote inside a
// literal closes the quote and reopens it, so the text stays quoted.
std::string PostgresDatabase::numbered(const char *sql) {
    std::string out;
    int next = 1;
    char quote = 0;
    for (const char *p = sql; *p; ++p) {
        if (quote) {
            quote = *p == quote ? 0 : quote;
            out.push_back(*p);
        } else if (*p == '\'' || *p == '"') {
            quote = *p;
            out.push_back(*p);
        } else if (*p == '?') {
            out += "$" + std::to_string(next++);
        } else {
            out.push_back(*p);
        }
    }
    return out;
}

PGconn *PostgresDatabase::open() {
    PGconn *db = PQconnectdb(m_conninfo.c_str());
    if (PQstatus(db) != CONNECTION_OK) {
        const std::string message = db ? PQerrorMessage(db) : "out of memory";
        PQfinish(db);
        throw Error("cannot connect to the PostgreSQL database: " + message);
    }
    // Lowers the level of server notices sent to the client. The result is discarded without a
    // check.
    Result quiet(PQexec(db, "SET client_min_messages = warning"));
    // Threads of one instance may open connections at the same time, so the shared list is
    // guarded.
    std::lock_guard lock(m_connectionsMutex);
    m_connections.push_back(db);
    return db;
}

PGconn *PostgresDatabase::connection() {
    // This is a reference into the thread's map, so assigning db stores the new connection for
    // this thread and instance.
    PGconn *&db = t_connections[m_id];
    if (db == nullptr) {
        db = open();
    } else if (PQstatus(db) != CONNECTION_OK) {
        // The server restarted or the connection broke: one new try.
        PQreset(db);
    }
    return db;
}

std::unique_ptr<Database::Cursor> PostgresDatabase::cursor(const char *sql) {
    return std::make_unique<PostgresCursor>(*this, sql);
}

void PostgresDatabase::execute(const char *sql) {
    PGconn *db = connection();
    Result result(PQexec(db, sql));
    check(db, result, "SQL failed");
}

int64_t PostgresDatabase::changes() {
    // A thread that has run nothing on this instance reads 0, because operator[] inserts a zero
    // entry.
    return t_changes[m_id];
}

void PostgresDatabase::begin() {
    execute("BEGIN");
    // If taking the lock fails, the open transaction is rolled back so the connection does not
    // stay inside it.
    try {
        execute(kWriterLock);
    } catch (...) {
        rollback();
        throw;
    }
}

void PostgresDatabase::commit() {
    execute("COMMIT");
}

void PostgresDatabase::rollback() {
    PGconn *db = connection();
    // The result is not checked, so rollback does not throw from error paths.
    Result result(PQexec(db, "ROLLBACK"));
}

std::unique_ptr<Database> openDatabase(const std::string &name) {
    // rfind(prefix, 0) is a prefix test.
    if (name.rfind("postgresql://", 0) == 0 || name.rfind("postgres://", 0) == 0) {
        return std::make_unique<PostgresDatabase>(name);
    }
    return std::make_unique<SqliteDatabase>(name);
}
