#include "backends/sqlite/sqlite_store.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>

#include "platform/log.h"

namespace sg {
namespace {

namespace fs = std::filesystem;

// The file format. One row per entry; `type` is the StoreType. `value` has no declared type so
// SQLite keeps each value in the storage class it was bound with: INTEGER for ints, REAL for floats
// (widened from the float, so narrowing it back is exact), TEXT for texts. A NaN float cannot be a
// REAL (SQLite turns it into NULL), so it is kept as its 32 IEEE bits in an INTEGER instead.
// The header's application_id and user_version tell our store apart from any other database.
constexpr const char* kCreateSchema =
    "CREATE TABLE entries("
    "key TEXT PRIMARY KEY NOT NULL,"
    "type INTEGER NOT NULL CHECK(type BETWEEN 0 AND 2),"
    "value NOT NULL"
    ") WITHOUT ROWID";
constexpr std::int32_t kApplicationId = 0x53475331; // "SGS1"
constexpr std::int32_t kSchemaVersion = 1;

// Opening happens once at boot and may wait for a checkpoint of another connection; a frame's
// write never waits: a busy file fails the frame, which is then retried with the next one.
constexpr int kOpenBusyTimeoutMs = 1000;
constexpr int kFrameBusyTimeoutMs = 0;

constexpr const char* kSidecars[] = {"-wal", "-shm", "-journal"};

// Salvage: our own store with entries that cannot be read (malformed rows, damaged pages); the
// readable ones are kept.
enum class Verdict { Ok, Fresh, Salvage, Unreadable, Failed };

struct Inspection {
    Verdict verdict = Verdict::Ok;
    std::string reason;
    std::vector<std::pair<std::string, StoreValue>> rows;
    int dropped = 0; // malformed rows skipped
};

// While a file is inspected, a plain SQLITE_ERROR means its header or schema is one SQLite cannot
// use ("unsupported file format"): the file is unreadable, not the disk failing. Found by fuzzing.
bool IsUnreadableCode(int rc)
{
    rc &= 0xff;
    return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT || rc == SQLITE_FORMAT || rc == SQLITE_ERROR;
}

class Statement {
public:
    Statement(sqlite3* db, const char* sql) { m_rc = sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr); }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    int PrepareCode() const { return m_rc; }
    int Step() { return m_rc = sqlite3_step(m_stmt); }
    sqlite3_stmt* Get() const { return m_stmt; }

private:
    sqlite3_stmt* m_stmt = nullptr;
    int m_rc = SQLITE_OK;
};

// SQLite also answers "out of memory" for some damaged files (a schema record claiming a size of
// hundreds of terabytes). When a small database works in memory here and now, memory was there and
// the file is the cause; without this, such a file kept the game from ever saving again.
bool MemoryIsThere()
{
    sqlite3* db = nullptr;
    const bool ok = sqlite3_open(":memory:", &db) == SQLITE_OK &&
                    sqlite3_exec(db, "CREATE TABLE t(x); INSERT INTO t VALUES(1); PRAGMA quick_check", nullptr, nullptr,
                                 nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

bool FileIsTheCause(int rc) { return IsUnreadableCode(rc) || ((rc & 0xff) == SQLITE_NOMEM && MemoryIsThere()); }

Inspection FromCode(sqlite3* db, int rc)
{
    return {FileIsTheCause(rc) ? Verdict::Unreadable : Verdict::Failed, sqlite3_errmsg(db), {}};
}

// Reads a single integer from a one-row pragma or query.
bool QueryInt(sqlite3* db, const char* sql, std::int64_t& out, int& rc)
{
    Statement s(db, sql);
    if ((rc = s.PrepareCode()) != SQLITE_OK) return false;
    if ((rc = s.Step()) != SQLITE_ROW) return false;
    out = sqlite3_column_int64(s.Get(), 0);
    return true;
}

bool ReadRow(sqlite3_stmt* s, std::pair<std::string, StoreValue>& row)
{
    row.first.clear();
    if (sqlite3_column_type(s, 0) != SQLITE_TEXT || sqlite3_column_type(s, 1) != SQLITE_INTEGER) return false;
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    row.first.assign(key, std::size_t(sqlite3_column_bytes(s, 0)));
    const int valueType = sqlite3_column_type(s, 2);
    switch (sqlite3_column_int64(s, 1)) {
    case std::int64_t(StoreType::Int): {
        const std::int64_t v = sqlite3_column_int64(s, 2);
        if (valueType != SQLITE_INTEGER || v < std::numeric_limits<std::int32_t>::min() ||
            v > std::numeric_limits<std::int32_t>::max())
            return false;
        row.second = std::int32_t(v);
        return true;
    }
    case std::int64_t(StoreType::Float):
        if (valueType == SQLITE_FLOAT) {
            row.second = float(sqlite3_column_double(s, 2));
            return true;
        }
        if (valueType == SQLITE_INTEGER) {
            const std::int64_t bits = sqlite3_column_int64(s, 2);
            if (bits < 0 || bits > std::int64_t(std::numeric_limits<std::uint32_t>::max())) return false;
            row.second = std::bit_cast<float>(std::uint32_t(bits));
            return true;
        }
        return false;
    case std::int64_t(StoreType::Text): {
        if (valueType != SQLITE_TEXT) return false;
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
        row.second = std::string(text, std::size_t(sqlite3_column_bytes(s, 2)));
        return true;
    }
    default: return false;
    }
}

// The integrity check's report in one line: how many problems and the first of them. The check
// lists up to a hundred, each a row, the first behind a "*** in database main ***" heading.
std::string IntegrityProblems(sqlite3_stmt* check)
{
    std::string first;
    int count = 0;
    do {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        std::string_view row = text ? text : "?";
        if (row.starts_with("*** ")) {
            const std::size_t line = row.find('\n');
            row = line == std::string_view::npos ? std::string_view{} : row.substr(line + 1);
        }
        if (row.empty()) continue;
        if (++count == 1) first = row;
    } while (sqlite3_step(check) == SQLITE_ROW);
    for (char& c : first)
        if (c == '\n' || c == '\r') c = ' ';
    if (first.size() > 120) first = first.substr(0, 120) + "...";
    return "integrity check: " + std::to_string(count) + (count == 1 ? " problem: " : " problems, first: ") + first;
}

// Decides, without writing anything, whether the open file is our store, an empty database, or
// something else; reads every readable entry when it is ours.
Inspection Inspect(sqlite3* db)
{
    int rc = SQLITE_OK;
    std::string damage;
    {
        Statement check(db, "PRAGMA quick_check");
        if ((rc = check.PrepareCode()) != SQLITE_OK || (rc = check.Step()) != SQLITE_ROW) {
            // Not a database, or so damaged that even the check cannot run.
            return FromCode(db, rc);
        }
        const auto* first = reinterpret_cast<const char*>(sqlite3_column_text(check.Get(), 0));
        if (!first || std::string_view(first) != "ok") damage = IntegrityProblems(check.Get());
    }
    std::int64_t objects = 0, appId = 0, version = 0;
    if (!QueryInt(db, "SELECT count(*) FROM sqlite_schema", objects, rc) ||
        !QueryInt(db, "PRAGMA application_id", appId, rc) || !QueryInt(db, "PRAGMA user_version", version, rc))
        return damage.empty() ? FromCode(db, rc) : Inspection{Verdict::Unreadable, damage, {}};
    if (objects == 0 && appId == 0 && version == 0 && damage.empty()) return {Verdict::Fresh, {}, {}};
    const std::string why = damage.empty() ? std::string() : damage + "; ";
    if (appId != kApplicationId) return {Verdict::Unreadable, why + "a database of another program", {}};
    if (version != kSchemaVersion)
        return {Verdict::Unreadable, why + "store format " + std::to_string(version) + " is unknown", {}};

    Inspection result;
    Statement rows(db, "SELECT key, type, value FROM entries");
    if ((rc = rows.PrepareCode()) != SQLITE_OK) {
        // A missing table or column is a foreign layout, not a failure of the disk.
        if ((rc & 0xff) == SQLITE_ERROR || !damage.empty()) return {Verdict::Unreadable, why + sqlite3_errmsg(db), {}};
        return FromCode(db, rc);
    }
    std::pair<std::string, StoreValue> row;
    while ((rc = rows.Step()) == SQLITE_ROW) {
        if (ReadRow(rows.Get(), row)) result.rows.push_back(std::move(row));
        else ++result.dropped;
    }
    // A damaged page ends the walk; what was read before it is kept.
    if (rc != SQLITE_DONE && damage.empty() && !FileIsTheCause(rc)) return FromCode(db, rc);
    if (rc != SQLITE_DONE && damage.empty()) damage = std::string("integrity: ") + sqlite3_errmsg(db);
    if (result.dropped > 0 || !damage.empty()) {
        result.verdict = Verdict::Salvage;
        result.reason = damage;
        if (result.dropped > 0)
            result.reason += (damage.empty() ? "" : "; ") + std::to_string(result.dropped) +
                             (result.dropped == 1 ? " malformed entry" : " malformed entries");
    }
    return result;
}

bool Exec(sqlite3* db, const char* sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Makes the inspected file the game's store: WAL, and the table when the file was empty.
bool Prepare(sqlite3* db, bool fresh)
{
    {
        Statement mode(db, "PRAGMA journal_mode=WAL");
        if (mode.PrepareCode() != SQLITE_OK || mode.Step() != SQLITE_ROW) return false;
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(mode.Get(), 0));
        if (!name || std::string_view(name) != "wal")
            LogWarning("store", std::string("the save file cannot use a write-ahead log (journal mode ") +
                                    (name ? name : "?") + "); saving is slower");
    }
    // In WAL mode NORMAL syncs only at checkpoints: a process crash loses nothing committed, a power
    // cut at most the last frames, and neither tears a frame.
    if (!Exec(db, "PRAGMA synchronous=NORMAL")) return false;
    if (!fresh) return true;
    const std::string create = std::string("BEGIN IMMEDIATE;") + kCreateSchema + ";PRAGMA application_id=" +
                               std::to_string(kApplicationId) +
                               ";PRAGMA user_version=" + std::to_string(kSchemaVersion) + ";COMMIT";
    if (Exec(db, create.c_str())) return true;
    if (!sqlite3_get_autocommit(db)) Exec(db, "ROLLBACK");
    return false;
}

std::string LocalStamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

bool Exists(const fs::path& p)
{
    std::error_code ec;
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found;
}

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

void Bind(sqlite3_stmt* s, int index, std::string_view text)
{
    sqlite3_bind_text64(s, index, text.data() ? text.data() : "", text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

void BindValue(sqlite3_stmt* s, int index, const StoreValue& value)
{
    switch (TypeOf(value)) {
    case StoreType::Int: sqlite3_bind_int(s, index, std::get<std::int32_t>(value)); break;
    case StoreType::Float: {
        const float f = std::get<float>(value);
        if (std::isnan(f))
            sqlite3_bind_int64(s, index, std::int64_t(std::bit_cast<std::uint32_t>(f)));
        else
            sqlite3_bind_double(s, index, double(f));
        break;
    }
    case StoreType::Text: Bind(s, index, std::get<std::string>(value)); break;
    }
}

// Runs a prepared statement that returns no rows and readies it for the next use.
int Run(sqlite3_stmt* s)
{
    const int rc = sqlite3_step(s);
    sqlite3_reset(s);
    return rc;
}

} // namespace

std::string MoveAsideUnreadable(const std::string& path, std::string_view stamp)
{
    std::string target;
    for (int n = 1;; ++n) {
        target = path + ".corrupt-" + std::string(stamp) + (n > 1 ? "-" + std::to_string(n) : "");
        bool taken = Exists(target);
        for (const char* sidecar : kSidecars) taken = taken || Exists(target + sidecar);
        if (!taken) break;
    }
    std::error_code ec;
    fs::rename(path, target, ec);
    if (ec) return {};
    // A log left beside a new database would be replayed into it, so the sidecars must go along.
    bool all = true;
    for (const char* sidecar : kSidecars) {
        if (!Exists(path + sidecar)) continue;
        fs::rename(path + sidecar, target + sidecar, ec);
        all = all && !ec;
    }
    return all ? target : std::string();
}

std::unique_ptr<SqliteStoreBackend> SqliteStoreBackend::Open(const std::string& path)
{
    // Entries read from a damaged store, carried into the fresh one that replaces it.
    std::vector<std::pair<std::string, StoreValue>> salvaged;
    for (int attempt = 0; attempt < 2; ++attempt) {
        sqlite3* db = nullptr;
        const int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) {
            LogError("store", "cannot open the save file " + Quoted(path) + " (" +
                                  (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)) +
                                  "); this run keeps its progress in memory only");
            sqlite3_close(db);
            return nullptr;
        }
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, kOpenBusyTimeoutMs);
        // Until the file is known to be ours, closing must not fold a log into it.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

        Inspection found = sqlite3_db_readonly(db, "main") == 1
                               ? Inspection{Verdict::Failed, "the file is read-only", {}}
                               : Inspect(db);
        if (found.verdict == Verdict::Salvage && attempt == 0) {
            // The original goes aside untouched, for anyone who can recover more from it; the player
            // keeps every entry that could be read.
            sqlite3_close(db);
            const std::string aside = MoveAsideUnreadable(path, LocalStamp());
            if (aside.empty()) {
                LogError("store", "the save file " + Quoted(path) + " is damaged (" + found.reason +
                                      ") and could not be moved aside; this run keeps its progress in memory only");
                return nullptr;
            }
            LogError("store", "the save file " + Quoted(path) + " is damaged (" + found.reason + "); kept the " +
                                  std::to_string(found.rows.size()) + " readable entries and moved the original to " +
                                  Quoted(aside));
            salvaged = std::move(found.rows);
            continue;
        }
        if (found.verdict == Verdict::Unreadable && attempt == 0) {
            sqlite3_close(db);
            const std::string aside = MoveAsideUnreadable(path, LocalStamp());
            if (aside.empty()) {
                LogError("store", "the save file " + Quoted(path) + " is not a readable store (" + found.reason +
                                      ") and could not be moved aside; this run keeps its progress in memory only");
                return nullptr;
            }
            LogError("store", "the save file " + Quoted(path) + " is not a readable store (" + found.reason +
                                  "); moved it to " + Quoted(aside) + " and started an empty store");
            continue;
        }
        if (found.verdict == Verdict::Unreadable || found.verdict == Verdict::Failed ||
            found.verdict == Verdict::Salvage || !Prepare(db, found.verdict == Verdict::Fresh)) {
            LogError("store", "cannot use the save file " + Quoted(path) + " (" +
                                  (found.reason.empty() ? sqlite3_errmsg(db) : found.reason) +
                                  "); this run keeps its progress in memory only");
            sqlite3_close(db);
            return nullptr;
        }
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        sqlite3_busy_timeout(db, kFrameBusyTimeoutMs);
        if (!salvaged.empty()) found.rows = std::move(salvaged);
        std::unique_ptr<SqliteStoreBackend> backend(new SqliteStoreBackend(db, std::move(found.rows)));
        if (!backend->PrepareStatements()) {
            LogError("store", "cannot use the save file " + Quoted(path) + " (" + sqlite3_errmsg(db) +
                                  "); this run keeps its progress in memory only");
            return nullptr;
        }
        if (attempt == 1 && !backend->m_loaded.empty()) {
            std::vector<StoreChange> rows;
            rows.reserve(backend->m_loaded.size());
            for (const auto& [key, value] : backend->m_loaded) rows.push_back({key, &value});
            if (!backend->Write(false, rows)) {
                LogError("store", "cannot write the kept entries to " + Quoted(path) + " (" + backend->LastError() +
                                      "); this run keeps its progress in memory only");
                return nullptr;
            }
        }
        return backend;
    }
    return nullptr;
}

SqliteStoreBackend::SqliteStoreBackend(sqlite3* db, std::vector<std::pair<std::string, StoreValue>> rows)
    : m_db(db), m_loaded(std::move(rows))
{
}

SqliteStoreBackend::~SqliteStoreBackend()
{
    for (sqlite3_stmt* s : {m_begin, m_commit, m_rollback, m_upsert, m_erase, m_clear}) sqlite3_finalize(s);
    sqlite3_close(m_db);
}

bool SqliteStoreBackend::PrepareStatements()
{
    // Prepared once and reused every frame; values are only ever bound, never spliced into SQL.
    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&m_begin, "BEGIN IMMEDIATE"},
        {&m_commit, "COMMIT"},
        {&m_rollback, "ROLLBACK"},
        {&m_upsert, "INSERT INTO entries(key, type, value) VALUES(?1, ?2, ?3) "
                    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value"},
        {&m_erase, "DELETE FROM entries WHERE key = ?1"},
        {&m_clear, "DELETE FROM entries"},
    };
    for (const auto& [stmt, sql] : statements)
        if (sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr) != SQLITE_OK) return false;
    return true;
}

std::vector<std::pair<std::string, StoreValue>> SqliteStoreBackend::Load() { return std::move(m_loaded); }

bool SqliteStoreBackend::Write(bool clearFirst, const std::vector<StoreChange>& changes)
{
    bool ok = Run(m_begin) == SQLITE_DONE;
    if (ok && clearFirst) ok = Run(m_clear) == SQLITE_DONE;
    for (auto it = changes.begin(); ok && it != changes.end(); ++it) {
        if (it->value) {
            Bind(m_upsert, 1, it->key);
            sqlite3_bind_int(m_upsert, 2, int(TypeOf(*it->value)));
            BindValue(m_upsert, 3, *it->value);
            ok = Run(m_upsert) == SQLITE_DONE;
        } else {
            Bind(m_erase, 1, it->key);
            ok = Run(m_erase) == SQLITE_DONE;
        }
    }
    if (ok && Run(m_commit) == SQLITE_DONE) return true;
    m_lastError = sqlite3_errmsg(m_db);
    // Some failures (a full disk) already rolled the transaction back.
    if (!sqlite3_get_autocommit(m_db)) Run(m_rollback);
    return false;
}

std::string DefaultStorePath()
{
    fs::path base;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        std::string fromPasswd;
        if (!home || !*home) {
            passwd entry{};
            passwd* found = nullptr;
            char buffer[4096];
            if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_dir)
                fromPasswd = found->pw_dir;
            home = fromPasswd.empty() ? nullptr : fromPasswd.c_str();
        }
        if (!home) {
            LogError("store", "no home folder is known; this run keeps its progress in memory only");
            return ":memory:";
        }
        base = fs::path(home) / ".local" / "share";
    }
    const fs::path dir = base / "streetgarage";
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) LogError("store", "cannot create the folder " + Quoted(dir.string()) + " (" + ec.message() + ")");
    return (dir / "save.db").string();
}

std::unique_ptr<SaveStore> OpenSaveStore(const std::string& path)
{
    if (path == ":memory:") return std::make_unique<SaveStore>();
    if (path.empty()) {
        LogError("store", "no save file was given; this run keeps its progress in memory only");
        return SaveStore::Unsaveable();
    }
    auto backend = SqliteStoreBackend::Open(path);
    if (!backend) return SaveStore::Unsaveable();
    return std::make_unique<SaveStore>(std::move(backend));
}

} // namespace sg
