#pragma once
// The save store's persistence on disk: one SQLite database in WAL mode, one transaction per frame.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/save_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace sg {

class SqliteStoreBackend : public StoreBackend {
public:
    /// Opens or creates the store at `path`. A file that is not a readable store is moved aside
    /// (see MoveAsideUnreadable) and an empty store takes its place. Null when no store can be
    /// opened there at all (unwritable folder, locked file); the reason is logged.
    static std::unique_ptr<SqliteStoreBackend> Open(const std::string& path);
    ~SqliteStoreBackend() override;
    SqliteStoreBackend(const SqliteStoreBackend&) = delete;
    SqliteStoreBackend& operator=(const SqliteStoreBackend&) = delete;

    /// The entries read and checked at open; hands them over once.
    std::vector<std::pair<std::string, StoreValue>> Load() override;
    /// One transaction per call; a failed one is rolled back whole.
    bool Write(bool clearFirst, const std::vector<StoreChange>& changes) override;
    std::string LastError() const override { return m_lastError; }

private:
    SqliteStoreBackend(sqlite3* db, std::vector<std::pair<std::string, StoreValue>> rows);
    bool PrepareStatements();

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_begin = nullptr;
    sqlite3_stmt* m_commit = nullptr;
    sqlite3_stmt* m_rollback = nullptr;
    sqlite3_stmt* m_upsert = nullptr;
    sqlite3_stmt* m_erase = nullptr;
    sqlite3_stmt* m_clear = nullptr;
    std::vector<std::pair<std::string, StoreValue>> m_loaded;
    std::string m_lastError;
};

/// Renames an unreadable store file, and its -wal, -shm and -journal files, to
/// "<path>.corrupt-<stamp>" (a counter "-2", "-3"... is added when taken). Returns the new path of
/// the main file, or empty when it could not be moved; nothing is ever deleted.
std::string MoveAsideUnreadable(const std::string& path, std::string_view stamp);

/// "$XDG_DATA_HOME/streetgarage/save.db", else "~/.local/share/streetgarage/save.db"; creates the
/// folder. ":memory:" when no home folder is known.
std::string DefaultStorePath();

/// The game's save store at `path`; ":memory:" (or a store that cannot be opened) keeps nothing.
std::unique_ptr<SaveStore> OpenSaveStore(const std::string& path);

} // namespace sg
