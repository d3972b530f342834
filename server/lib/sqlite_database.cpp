/*
 * Runs the Database interface on SQLite with one connection per thread per database: connection()
 * looks it up in a thread_local map keyed by the database's id and opens it on first use, and
 * m_connections lists every one opened so the destructor can close them all. Writes of the process
 * take turns on the recursive m_writeMutex: begin() holds it until commit() or rollback(),
 * execute() holds it for its statements, and step() takes it for a change made outside a
 * transaction.
 */
#include "sqlite_database.h"

#include <atomic>
#include <unordered_map>

#include <sqlite3.h>

namespace {

// Ids are never reused, so a new database cannot find a destroyed one's connections in a thread's
// map, even at the same address.
std::atomic<uint64_t> g_nextDatabaseId{1};
thread_local std::unordered_map<uint64_t, sqlite3 *> t_connections;

} // namespace

class SqliteDatabase::SqliteCursor : public Database::Cursor {
public:
    SqliteCursor(SqliteDatabase &owner, const char *sql)
        : m_owner(owner)
        , m_db(owner.connection()) {
        if (sqlite3_prepare_v2(m_db, sql, -1, &m_statement, nullptr) != SQLITE_OK) {
            throw Error(std::string("SQL prepare failed: ") + sqlite3_errmsg(m_db));
        }
    }
    ~SqliteCursor() override { sqlite3_finalize(m_statement); }

    // Indexes start at 1; SQLITE_TRANSIENT makes SQLite copy the bytes before bind returns, so the
    // value need not outlive the call.
    void bind(int index, const Value &value) override {
        int rc = SQLITE_OK;
        if (std::holds_alternative<std::nullptr_t>(value)) {
            rc = sqlite3_bind_null(m_statement, index);
        } else if (const auto *i = std::get_if<int64_t>(&value)) {
            rc = sqlite3_bind_int64(m_statement, index, *i);
        } else if (const auto *d = std::get_if<double>(&value)) {
            rc = sqlite3_bind_double(m_statement, index, *d);
        } else if (const auto *b = std::get_if<Blob>(&value)) {
            // Kept as text of these bytes, as earlier versions wrote it.
            rc = sqlite3_bind_text(m_statement, index, b->bytes.data(),
                                   static_cast<int>(b->bytes.size()), SQLITE_TRANSIENT);
        } else {
            const auto &s = std::get<std::string>(value);
            rc = sqlite3_bind_text(m_statement, index, s.data(), static_cast<int>(s.size()),
                                   SQLITE_TRANSIENT);
        }
        if (rc != SQLITE_OK) {
            throw Error(std::string("SQL bind failed: ") + sqlite3_errmsg(m_db));
        }
    }

    bool step() override {
        // A change outside a transaction waits for its turn like a transaction does.
        std::unique_lock<std::recursive_mutex> writing(m_owner.m_writeMutex, std::defer_lock);
        // Inside a transaction autocommit is off and this thread already holds the mutex from
        // begin(); the lock taken here is released when step returns.
        if (!sqlite3_stmt_readonly(m_statement) && sqlite3_get_autocommit(m_db)) {
            writing.lock();
        }
        const int rc = sqlite3_step(m_statement);
        if (rc == SQLITE_ROW) {
            return true;
        }
        if (rc == SQLITE_DONE) {
            return false;
        }
        throw Error(std::string("SQL step failed: ") + sqlite3_errmsg(m_db));
    }

    void reset() override {
        sqlite3_reset(m_statement);
        // Every parameter is NULL afterwards and must be bound again before the next step.
        sqlite3_clear_bindings(m_statement);
    }

    std::string text(int column) const override {
        // Text is read before its byte count so the count fits the converted text; a NULL column
        // gives a null pointer and so an empty string.
        const auto *data = sqlite3_column_text(m_statement, column);
        const int length = sqlite3_column_bytes(m_statement, column);
        return data ? std::string(reinterpret_cast<const char *>(data), length) : std::string();
    }
    std::string blob(int column) const override {
        const auto *data = sqlite3_column_blob(m_statement, column);
        const int length = sqlite3_column_bytes(m_statement, column);
        return data ? std::string(static_cast<const char *>(data), length) : std::string();
    }
    int64_t integer(int column) const override { return sqlite3_column_int64(m_statement, column); }
    double real(int column) const override { return sqlite3_column_double(m_statement, column); }
    bool isNull(int column) const override {
        return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
    }

private:
    SqliteDatabase &m_owner;
    sqlite3 *m_db;
    sqlite3_stmt *m_statement = nullptr;
};

SqliteDatabase::SqliteDatabase(const std::string &path)
    : m_path(path)
    , m_id(g_nextDatabaseId++) {
    execute("PRAGMA journal_mode=WAL");
}

SqliteDatabase::~SqliteDatabase() {
    for (sqlite3 *db : m_connections) {
        sqlite3_close_v2(db);
    }
}

sqlite3 *SqliteDatabase::open() {
    sqlite3 *db = nullptr;
    // NOMUTEX suits a connection that only the thread whose map holds it ever uses.
    if (sqlite3_open_v2(m_path.c_str(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        const std::string message = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        throw Error("cannot open database " + m_path + ": " + message);
    }
    // Writers of this process take turns; the wait is for other processes only.
    sqlite3_busy_timeout(db, 5000);
    for (const char *pragma : {"PRAGMA synchronous=NORMAL", "PRAGMA foreign_keys=ON"}) {
        if (sqlite3_exec(db, pragma, nullptr, nullptr, nullptr) != SQLITE_OK) {
            const std::string message = sqlite3_errmsg(db);
            sqlite3_close(db);
            throw Error("cannot set up database " + m_path + ": " + message);
        }
    }
    std::lock_guard lock(m_connectionsMutex);
    m_connections.push_back(db);
    return db;
}

sqlite3 *SqliteDatabase::connection() {
    // A reference into the map, so the opened connection is stored in place; if open() throws, the
    // entry stays null and the next call tries again.
    sqlite3 *&db = t_connections[m_id];
    if (db == nullptr) {
        db = open();
    }
    return db;
}

std::unique_ptr<Database::Cursor> SqliteDatabase::cursor(const char *sql) {
    return std::make_unique<SqliteCursor>(*this, sql);
}

void SqliteDatabase::execute(const char *sql) {
    // Taken even for reads; being recursive, it does not block a thread that is inside its own
    // transaction.
    std::lock_guard writing(m_writeMutex);
    sqlite3 *db = connection();
    char *error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw Error("SQL failed: " + message);
    }
}

int64_t SqliteDatabase::changes() {
    // Counts the latest change on this thread's connection, so it must be called on the same
    // thread right after that change.
    return sqlite3_changes(connection());
}

void SqliteDatabase::begin() {
    // Held past return until commit() or rollback() on this same thread unlocks it.
    m_writeMutex.lock();
    try {
        // IMMEDIATE takes SQLite's write lock at once, so a writer in another process makes this
        // wait here rather than at a later write.
        execute("BEGIN IMMEDIATE");
    } catch (...) {
        m_writeMutex.unlock();
        throw;
    }
}

void SqliteDatabase::commit() {
    execute("COMMIT");
    m_writeMutex.unlock();
}

void SqliteDatabase::rollback() {
    try {
        // Errors are ignored so the unlock is always reached.
        execute("ROLLBACK");
    } catch (...) {
    }
    m_writeMutex.unlock();
}
