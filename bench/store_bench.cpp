// The save store's costs next to plain SQLite writes: a write is a map write, a frame is one
// transaction into the write-ahead log, and the naive alternative pays a transaction per write.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "backends/sqlite/sqlite_store.h"
#include "platform/save_store.h"

namespace {

namespace fs = std::filesystem;

constexpr int kStoreSize = 500; // about what a played-in store holds
constexpr int kFrameKeys = 20;

// A fresh folder under $TMPDIR (or /tmp) per benchmark, removed afterwards.
struct BenchDir {
    fs::path path;
    BenchDir()
    {
        std::string pattern = (fs::temp_directory_path() / "sg-bench-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~BenchDir()
    {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

std::vector<std::string> Keys(int count)
{
    std::vector<std::string> keys;
    for (int i = 0; i < count; ++i) keys.push_back("Engine" + std::to_string(i));
    return keys;
}

void Fill(sg::SaveStore& store)
{
    for (const auto& key : Keys(kStoreSize)) store.SetInt(key, 1);
    store.SetInt("RVC", 0);
    store.Commit();
}

void BM_SaveStoreSetIntExistingKey(benchmark::State& state)
{
    BenchDir dir;
    auto store = sg::OpenSaveStore((dir.path / "save.db").string());
    Fill(*store);
    std::int32_t value = 0;
    for (auto _ : state) {
        store->SetInt("RVC", ++value);
        benchmark::ClobberMemory();
    }
    store->Commit();
}
BENCHMARK(BM_SaveStoreSetIntExistingKey);

// One frame: 20 changed keys, then the end-of-frame Commit into the WAL (checkpoints included).
void BM_SaveStoreFrameCommit20Keys(benchmark::State& state)
{
    BenchDir dir;
    auto store = sg::OpenSaveStore((dir.path / "save.db").string());
    Fill(*store);
    const auto keys = Keys(kFrameKeys);
    std::int32_t frame = 0;
    for (auto _ : state) {
        ++frame;
        for (const auto& key : keys) store->SetInt(key, frame);
        store->Commit();
    }
}
BENCHMARK(BM_SaveStoreFrameCommit20Keys);

// The naive alternative: every write its own autocommit statement. Arg: writes per frame.
void NaiveAutocommit(benchmark::State& state, bool wal)
{
    BenchDir dir;
    sqlite3* db = nullptr;
    sqlite3_open((dir.path / "naive.db").string().c_str(), &db);
    if (wal) sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* put = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO entries(key, type, value) VALUES(?1, 0, ?2)", -1, &put, nullptr);
    const auto keys = Keys(int(state.range(0)));
    std::int32_t frame = 0;
    for (auto _ : state) {
        ++frame;
        for (const auto& key : keys) {
            sqlite3_bind_text(put, 1, key.data(), int(key.size()), SQLITE_STATIC);
            sqlite3_bind_int(put, 2, frame);
            if (sqlite3_step(put) != SQLITE_DONE) state.SkipWithError(sqlite3_errmsg(db));
            sqlite3_reset(put);
        }
    }
    sqlite3_finalize(put);
    sqlite3_close(db);
}

// SQLite's defaults: rollback journal, synchronous FULL (an fsync per statement).
void BM_NaiveAutocommitDefaults(benchmark::State& state) { NaiveAutocommit(state, false); }
BENCHMARK(BM_NaiveAutocommitDefaults)->Arg(1)->Arg(kFrameKeys)->Unit(benchmark::kMicrosecond);

// Same journal settings as the store, but one transaction per statement instead of per frame.
void BM_NaiveAutocommitWal(benchmark::State& state) { NaiveAutocommit(state, true); }
BENCHMARK(BM_NaiveAutocommitWal)->Arg(1)->Arg(kFrameKeys)->Unit(benchmark::kMicrosecond);

} // namespace
