#pragma once

#include <mutex>

#include "database.h"

typedef struct pg_conn PGconn;

// A PostgreSQL database through libpq, a connection for each thread that uses it. Statements
// are written with "?" and sent with "$1", "$2", … in their place. A transaction first takes a
// lock of the whole database, so that writers of every instance take turns as they do on
// SQLite, and a check followed by a change always sees the rows the change depends on.
class PostgresDatabase : public Database {
public:
    // `conninfo`: a postgresql:// URI or key=value text as libpq takes it.
    explicit PostgresDatabase(const std::string &conninfo);
    ~PostgresDatabase() override;

    Kind kind() const override { return Kind::Postgres; }
    void execute(const char *sql) override;
    int64_t changes() override;

    // "?" placeholders as "$n", outside quoted texts and names.
    static std::string numbered(const char *sql);

protected:
    std::unique_ptr<Cursor> cursor(const char *sql) override;
    void begin() override;
    void commit() override;
    void rollback() override;

private:
    class PostgresCursor;
    PGconn *connection();
    PGconn *open();

    const std::string m_conninfo;
    const uint64_t m_id;
    std::mutex m_connectionsMutex;
    std::vector<PGconn *> m_connections;
};
