/*
 * Wraps the SQLite C API. Database opens one connection with WAL journaling and foreign keys on.
 * Statement owns one prepared statement to bind, step and read. Each failing call checked here
 * becomes a Database::Error carrying SQLite's message.
 */
#include "database.h"

#include <sqlite3.h>

Database::Statement::Statement(sqlite3 *db, const char *sql)
    : m_db(db) {
    // -1 makes SQLite read sql up to its terminating NUL.
    if (sqlite3_prepare_v2(db, sql, -1, &m_statement, nullptr) != SQLITE_OK) {
        throw Error(std::string("SQL prepare failed: ") + sqlite3_errmsg(db));
    }
}

Database::Statement::~Statement() {
    sqlite3_finalize(m_statement);
}

Database::Statement &Database::Statement::bind(int index, const Value &value) {
    int rc = SQLITE_OK;
    if (std::holds_alternative<std::nullptr_t>(value)) {
        rc = sqlite3_bind_null(m_statement, index);
    } else if (const auto *i = std::get_if<int64_t>(&value)) {
        rc = sqlite3_bind_int64(m_statement, index, *i);
    } else if (const auto *d = std::get_if<double>(&value)) {
        rc = sqlite3_bind_double(m_statement, index, *d);
    } else {
        const auto &s = std::get<std::string>(value);
        // SQLITE_TRANSIENT makes SQLite copy the bytes, so the string need not outlive this call.
        rc = sqlite3_bind_text(m_statement, index, s.data(), static_cast<int>(s.size()),
                               SQLITE_TRANSIENT);
    }
    if (rc != SQLITE_OK) {
        throw Error(std::string("SQL bind failed: ") + sqlite3_errmsg(m_db));
    }
    return *this;
}

bool Database::Statement::step() {
    const int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_ROW) {
        return true;
    }
    if (rc == SQLITE_DONE) {
        return false;
    }
    // Any result other than ROW or DONE throws, such as SQLITE_BUSY after the busy timeout or a
    // constraint violation.
    throw Error(std::string("SQL step failed: ") + sqlite3_errmsg(m_db));
}

void Database::Statement::run() {
    while (step()) {
    }
}

void Database::Statement::reset() {
    sqlite3_reset(m_statement);
    // Clearing bindings too means that any parameter not bound again runs as NULL instead of
    // keeping its old value.
    sqlite3_clear_bindings(m_statement);
}

std::string Database::Statement::text(int column) const {
    // column_text comes before column_bytes so that the length is that of the text form. A NULL
    // column gives a null pointer and so an empty string, which optionalText tells apart.
    const auto *data = sqlite3_column_text(m_statement, column);
    const int length = sqlite3_column_bytes(m_statement, column);
    return data ? std::string(reinterpret_cast<const char *>(data), length) : std::string();
}

std::optional<std::string> Database::Statement::optionalText(int column) const {
    if (isNull(column)) {
        return std::nullopt;
    }
    return text(column);
}

int64_t Database::Statement::integer(int column) const {
    return sqlite3_column_int64(m_statement, column);
}

double Database::Statement::real(int column) const {
    return sqlite3_column_double(m_statement, column);
}

bool Database::Statement::isNull(int column) const {
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

Database::Database(const std::string &path) {
    // FULLMUTEX lets SQLite serialize use of this one connection from several threads.
    if (sqlite3_open_v2(path.c_str(), &m_db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        // On failure m_db may still be set and must be closed. When it is null (out of memory),
        // sqlite3_close does nothing.
        const std::string message = m_db ? sqlite3_errmsg(m_db) : "out of memory";
        sqlite3_close(m_db);
        throw Error("cannot open database " + path + ": " + message);
    }
    // Waits up to 5000 ms for another connection's lock instead of failing with SQLITE_BUSY at
    // once.
    sqlite3_busy_timeout(m_db, 5000);
    // WAL lets readers go on while a writer commits, and synchronous=NORMAL syncs less often in
    // that mode. SQLite enforces foreign keys only when this is turned on for each connection.
    execute("PRAGMA journal_mode=WAL");
    execute("PRAGMA synchronous=NORMAL");
    execute("PRAGMA foreign_keys=ON");
}

Database::~Database() {
    sqlite3_close(m_db);
}

void Database::execute(const char *sql) {
    char *error = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        // SQLite allocates the message, so it is copied and freed with sqlite3_free before the
        // throw.
        const std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw Error("SQL failed: " + message);
    }
}

int64_t Database::changes() const {
    // Rows changed by the most recent INSERT, UPDATE or DELETE on this connection.
    return sqlite3_changes(m_db);
}
