/*
 * Runs SQLite's side of the benchmarks on a single key and value table, opened with WAL and
 * synchronous off. timeSqlitePuts times one autocommitted insert per record. fillSqlite loads the
 * records in one transaction and then checkpoints. timeSqliteOpenAndSelect times opening the
 * database and scanning every row. unique_ptr deleters close databases and finalize statements.
 * Each Statement is declared after, or scoped inside, its Database so it is destroyed first.
 */
#include "sqlite_side.h"

#include "record_bytes.h"
#include "stopwatch.h"

#include <sqlite3.h>

#include <memory>
#include <stdexcept>

namespace tavrel::bench {

namespace {

struct CloseDatabase {
    // sqlite3_close refuses to close while statements are still unfinalized, which is why
    // statements must be finalized before the database.
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Database = std::unique_ptr<sqlite3, CloseDatabase>;
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

// The expected code defaults to SQLITE_OK; callers that step a statement pass SQLITE_DONE instead.
void check(sqlite3* db, int result, int expected = SQLITE_OK) {
    if (result != expected) {
        throw std::runtime_error(std::string("SQLite: ") + sqlite3_errmsg(db));
    }
}

void execute(sqlite3* db, const char* sql) {
    check(db, sqlite3_exec(db, sql, nullptr, nullptr, nullptr));
}

Database openDb(const std::string& path) {
    sqlite3* db = nullptr;
    const int result = sqlite3_open(path.c_str(), &db);
    // The handle is owned before the check because sqlite3_open can allocate one even on failure.
    // If check throws, the handle is still closed, after sqlite3_errmsg has read the error from
    // it.
    Database owned(db);
    check(db, result);
    execute(db, "PRAGMA journal_mode=WAL");
    execute(db, "PRAGMA synchronous=OFF");
    return owned;
}

Database createDb(const std::string& path) {
    Database db = openDb(path);
    // Creating the table throws if it already exists, so the path must name a new database.
    execute(db.get(), "CREATE TABLE logs (key TEXT PRIMARY KEY, value BLOB NOT NULL)");
    return db;
}

Statement prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    check(db, sqlite3_prepare_v2(db, sql, -1, &statement, nullptr));
    return Statement(statement);
}

void insert(sqlite3* db, sqlite3_stmt* statement, const std::string& key,
            const std::string& value) {
    // SQLITE_STATIC tells SQLite not to copy the data. The key and value only need to live until
    // the step below, which they do.
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_blob(statement, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
    // Outside BEGIN, each step commits as its own transaction.
    check(db, sqlite3_step(statement), SQLITE_DONE);
    // Resetting lets the same statement run for the next record; the bindings are replaced on each
    // call.
    sqlite3_reset(statement);
}

}  // namespace

double timeSqlitePuts(const std::string& path, const arvex::TypeRegistry& registry,
                      const std::vector<AdviceLogRecord>& records) {
    const Database db = createDb(path);
    const Statement statement =
        prepare(db.get(), "INSERT OR REPLACE INTO logs (key, value) VALUES (?, ?)");
    // Creating the database and preparing the statement happen before the clock starts.
    const Stopwatch stopwatch;
    for (const AdviceLogRecord& record : records) {
        insert(db.get(), statement.get(), keyBytes(record.key), valueBytes(registry, record.value));
    }
    return stopwatch.seconds();
}

void fillSqlite(const std::string& path, const arvex::TypeRegistry& registry,
                const std::vector<AdviceLogRecord>& records) {
    const Database db = createDb(path);
    {
        const Statement statement =
            prepare(db.get(), "INSERT OR REPLACE INTO logs (key, value) VALUES (?, ?)");
        execute(db.get(), "BEGIN");
        for (const AdviceLogRecord& record : records) {
            insert(db.get(), statement.get(), keyBytes(record.key),
                   valueBytes(registry, record.value));
        }
        execute(db.get(), "COMMIT");
    }
    // A TRUNCATE checkpoint copies the WAL into the main file and empties the WAL, so a later open
    // reads the database file itself.
    execute(db.get(), "PRAGMA wal_checkpoint(TRUNCATE)");
}

double timeSqliteOpenAndSelect(const std::string& path, std::size_t expectedCount) {
    // The clock starts before the open, so opening is part of the measured time.
    const Stopwatch stopwatch;
    const Database db = openDb(path);
    std::size_t count = 0;
    std::size_t bytes = 0;
    {
        const Statement statement = prepare(db.get(), "SELECT * FROM logs");
        int result = SQLITE_ROW;
        while ((result = sqlite3_step(statement.get())) == SQLITE_ROW) {
            // The text and blob are fetched so SQLite loads each value; column_bytes then gives
            // the size of each.
            sqlite3_column_text(statement.get(), 0);
            sqlite3_column_blob(statement.get(), 1);
            bytes += static_cast<std::size_t>(sqlite3_column_bytes(statement.get(), 0)) +
                     static_cast<std::size_t>(sqlite3_column_bytes(statement.get(), 1));
            ++count;
        }
        // The loop must end with SQLITE_DONE; any other code throws an error here.
        check(db.get(), result, SQLITE_DONE);
    }
    const double seconds = stopwatch.seconds();
    // This check runs after the clock stops. Because repeated keys collapse into one row,
    // expectedCount must be the number of distinct keys.
    if (count != expectedCount || bytes == 0) {
        throw std::logic_error("SQLite did not give every record back");
    }
    return seconds;
}

}  // namespace tavrel::bench
