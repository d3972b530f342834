#pragma once

#include <mutex>

#include "database.h"

struct sqlite3;

// An SQLite database in WAL mode. Writes are taken one at a time (a transaction, or a single
// changing statement outside one).
class SqliteDatabase : public Database {
public:
    explicit SqliteDatabase(const std::string &path);
    ~SqliteDatabase() override;

    Kind kind() const override { return Kind::Sqlite; }
    void execute(const char *sql) override;
    int64_t changes() override;

protected:
    std::unique_ptr<Cursor> cursor(const char *sql) override;
    void begin() override;
    void commit() override;
    void rollback() override;

private:
    class SqliteCursor;
    // This thread's connection, opened on first use.
    sqlite3 *connection();
    sqlite3 *open();

    const std::string m_path;
    const uint64_t m_id; // tells this database from any other this thread has used
    std::recursive_mutex m_writeMutex;
    std::mutex m_connectionsMutex;
    std::vector<sqlite3 *> m_connections;
};
