/*
 * Tests the save store on real files in temporary folders, mostly by writing through one store,
 * closing it and reading back through a second one, so that the values have to come from the disk.
 * RawDb goes around the store to damage files, hold a lock and check integrity, while LogCapture
 * collects what was logged. Closing matters: a store saves its last frame when it is destroyed,
 * which is why many tests keep it in an inner block. The crash test instead kills a forked writer
 * and checks what it left behind.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "backends/sqlite/sqlite_store.h"
#include "platform/log.h"
#include "platform/save_store.h"

namespace sg {
namespace {

namespace fs = std::filesystem;

struct TempDir {
    fs::path path;
    TempDir()
    {
        // mkdtemp replaces the X characters inside the buffer it is given, so the pattern has to
        // be a writable string.
        std::string pattern = (fs::temp_directory_path() / "sg-store-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~TempDir()
    {
        // With an error code remove_all reports a failed cleanup there instead of throwing out of
        // the destructor.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    std::string File(const char* name = "save.db") const { return (path / name).string(); }
    // Directory iteration has no defined order, so the names are sorted. Callers rely on it: a
    // moved file comes before its own "-wal" companion, whose name is the same with a longer
    // ending.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(path)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

struct LogLine {
    LogLevel level;
    std::string tag;
    std::string message;
};

// Replaces the log sink for its lifetime and puts the previous one back at the end. The sink
// captures this, so the object must not be copied or moved while it is installed.
struct LogCapture {
    std::vector<LogLine> lines;
    LogSink previous;
    LogCapture()
    {
        previous = SetLogSink([this](LogLevel level, std::string_view tag, std::string_view message) {
            // The tag and message arrive as views and are copied, since the lines are read long
            // after the call.
            lines.push_back({level, std::string(tag), std::string(message)});
        });
    }
    ~LogCapture() { SetLogSink(previous); }
    std::string Dump() const
    {
        std::string all;
        for (const auto& l : lines) all += "[" + l.tag + "] " + l.message + "\n";
        return all;
    }
};

// Binary mode keeps the bytes exact for comparison. A file that cannot be opened reads as an empty
// string.
std::string ReadBytes(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteBytes(const fs::path& p, const std::string& bytes)
{
    // The stream is a temporary, so the file is flushed and closed by the end of this statement
    // and can be opened by a store right after.
    std::ofstream(p, std::ios::binary) << bytes;
}

// A raw connection for what the store must not be able to hide: integrity, locks, foreign files.
struct RawDb {
    sqlite3* db = nullptr;
    explicit RawDb(const std::string& path)
    {
        EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    }
    ~RawDb() { sqlite3_close(db); }
    void Exec(const std::string& sql)
    {
        char* error = nullptr;
        // sqlite3_exec runs several statements separated by semicolons, which the callers use. The
        // error text belongs to SQLite and goes back through sqlite3_free, which accepts null.
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
    }
    std::string Text(const char* sql)
    {
        sqlite3_stmt* s = nullptr;
        // A statement that fails to prepare or yields no row leaves this marker, so a comparison
        // fails with a readable value.
        std::string out = "<no row>";
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
            out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        // The column text is valid only until the statement is finalized; by now it has been
        // copied into out.
        sqlite3_finalize(s);
        return out;
    }
};

std::vector<std::pair<std::string, StoreValue>> Entries(const SaveStore& store)
{
    std::vector<std::pair<std::string, StoreValue>> out;
    store.ForEachSorted([&](const std::string& key, const StoreValue& value) { out.emplace_back(key, value); });
    return out;
}

// Equal type and value; floats compared by their bits so -0 and NaN payloads count.
bool SameValue(const StoreValue& a, const StoreValue& b)
{
    // Types are compared first: the integer 3 and the float 3.0 count as different. The std::get
    // on b below also needs this, as it would throw on another type.
    if (a.index() != b.index()) return false;
    if (const float* f = std::get_if<float>(&a))
        return std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    return a == b;
}

struct RoundTripCase {
    const char* name;
    std::string key;
    StoreValue value;
};

// The keys must differ from one another, because the test writes the whole list into one store and
// expects as many entries as cases.
std::vector<RoundTripCase> RoundTripCases()
{
    // Whole lines are appended until the text reaches 10240 bytes, so it may run slightly over but
    // is not cut inside a multi-byte character.
    std::string tenKb;
    while (tenKb.size() < 10 * 1024) tenKb += "Sticker 'A' \"B\" ماشین 🚗 ;--\n";
    return {
        {"EmptyKey", "", std::int32_t{1}},
        {"LowerCaseKey", "carn", std::int32_t{2}},
        {"UpperCaseKey", "CarN", std::int32_t{3}},
        {"QuotesInKeyAndText", "it's \"x\"; DROP TABLE entries; --", std::string("x' OR '1'='1")},
        {"PersianKey", "پژو(Clone)Turbo", std::int32_t{1}},
        {"PersianText", "CarPlate", std::string("۱۲ ب ۳۴۵ ایران ۶۷")},
        {"TenKilobyteText", "sticker", tenKb},
        {"EmptyText", "User_Name", std::string()},
        {"ControlCharacters", "\t\n\r", std::string("\x01\x7f\n")},
        {"IntMin", "RVC", std::numeric_limits<std::int32_t>::min()},
        {"IntMax", "RVG", std::numeric_limits<std::int32_t>::max()},
        {"NegativeZero", "CameraHeight", -0.0f},
        {"SmallestDenormal", "f1", std::numeric_limits<float>::denorm_min()},
        {"Largest", "f2", std::numeric_limits<float>::max()},
        {"NotExactInDecimal", "CameraDistance", 0.1f},
        {"WholeFloat", "f3", 3.0f},
        {"Infinity", "f4", -std::numeric_limits<float>::infinity()},
        {"NaNWithPayload", "f5", std::bit_cast<float>(0x7fc01234u)},
    };
}

TEST(SqliteStore, EveryKeyAndValueRoundTripsWithItsType)
{
    TempDir dir;
    const auto cases = RoundTripCases();
    {
        auto store = OpenSaveStore(dir.File());
        for (const auto& c : cases) {
            switch (TypeOf(c.value)) {
            case StoreType::Int: store->SetInt(c.key, std::get<std::int32_t>(c.value)); break;
            case StoreType::Float: store->SetFloat(c.key, std::get<float>(c.value)); break;
            case StoreType::Text: store->SetString(c.key, std::get<std::string>(c.value)); break;
            }
        }
        store->Commit();
    }
    auto store = OpenSaveStore(dir.File());
    const auto entries = Entries(*store);
    // The count catches keys that were merged or added: "carn" and "CarN", for example, have to
    // remain two entries.
    EXPECT_EQ(entries.size(), cases.size());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The entries come in the store's order, not in that of the cases, so each one is looked
        // up by key.
        auto it = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.first == c.key; });
        ASSERT_NE(it, entries.end());
        EXPECT_TRUE(SameValue(it->second, c.value));
    }
}

TEST(SqliteStore, AbsentKeysReadAsTheDefaultOrTheNamedOne)
{
    TempDir dir;
    { OpenSaveStore(dir.File())->SetInt("present", 4); }
    auto store = OpenSaveStore(dir.File());
    EXPECT_EQ(store->GetInt("absent"), 0);
    EXPECT_EQ(store->GetInt("absent", 1000), 1000);
    EXPECT_EQ(store->GetFloat("absent"), 0.0f);
    EXPECT_EQ(store->GetFloat("absent", 6.0f), 6.0f);
    EXPECT_EQ(store->GetString("absent"), "");
    EXPECT_EQ(store->GetString("absent", "none"), "none");
    EXPECT_FALSE(store->HasKey("absent"));
    EXPECT_EQ(store->GetInt("present", 1000), 4);
}

TEST(SqliteStore, ReadingWithAnotherTypeGivesTheDefaultAndWarnsOncePerKey)
{
    TempDir dir;
    {
        auto store = OpenSaveStore(dir.File());
        store->SetInt("RVC", 500);
        store->SetFloat("CameraHeight", 2.0f);
    }
    // Capturing starts after the first store is closed, so just the lines caused by the reopened
    // one are counted.
    LogCapture log;
    // Reopened, so the type has to come back from the file, not from the value's look.
    auto store = OpenSaveStore(dir.File());
    EXPECT_EQ(store->GetFloat("RVC", 1.5f), 1.5f);
    EXPECT_EQ(store->GetString("RVC", "d"), "d");
    EXPECT_EQ(store->GetFloat("RVC"), 0.0f);
    EXPECT_EQ(store->GetInt("CameraHeight", -1), -1);
    EXPECT_EQ(store->GetInt("RVC"), 500);
    EXPECT_EQ(store->GetFloat("CameraHeight"), 2.0f);
    // RVC was read with a wrong type three times, as float, string and float again, and
    // CameraHeight once. One warning per key makes two lines, in the order of the first wrong
    // read.
    ASSERT_EQ(log.lines.size(), 2u) << log.Dump();
    EXPECT_NE(log.lines[0].message.find("\"RVC\""), std::string::npos);
    EXPECT_NE(log.lines[1].message.find("\"CameraHeight\""), std::string::npos);
    for (const auto& line : log.lines) EXPECT_EQ(line.tag, "store");
}

TEST(SqliteStore, ErasingAndDeleteAllPersist)
{
    TempDir dir;
    {
        auto store = OpenSaveStore(dir.File());
        store->SetInt("a", 1);
        store->SetInt("b", 2);
        store->SetString("c", "three");
        store->Commit();
        store->DeleteKey("b");
        store->DeleteKey("c");
        store->SetString("c", "again"); // erased and rewritten in one frame
        store->Commit();
    }
    {
        auto store = OpenSaveStore(dir.File());
        EXPECT_EQ(store->GetInt("a"), 1);
        EXPECT_FALSE(store->HasKey("b"));
        EXPECT_EQ(store->GetString("c"), "again");
        store->DeleteAll();
        // Written after DeleteAll in the same frame, this entry must survive it; the reopened
        // store below has to hold this one and nothing else.
        store->SetInt("after", 9);
        // No Commit: closing the store saves the last frame.
    }
    auto store = OpenSaveStore(dir.File());
    const auto entries = Entries(*store);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].first, "after");
    EXPECT_TRUE(SameValue(entries[0].second, std::int32_t{9}));
}

TEST(SqliteStore, MemoryPathKeepsNothingAndWritesNoFile)
{
    TempDir dir;
    const fs::path before = fs::current_path();
    // The temporary folder becomes the working directory so that a file literally named ":memory:"
    // would show up in dir.Names(). The old directory is restored before TempDir removes the
    // folder.
    fs::current_path(dir.path);
    { OpenSaveStore(":memory:")->SetInt("RVC", 5); }
    EXPECT_EQ(OpenSaveStore(":memory:")->GetInt("RVC", -1), -1);
    EXPECT_TRUE(dir.Names().empty());
    fs::current_path(before);
}

TEST(SqliteStore, UnusableFolderFallsBackToMemoryWithOneLine)
{
    TempDir dir;
    LogCapture log;
    // Neither of the two parent folders exists, so no database can be created at this path.
    auto store = OpenSaveStore(dir.File("missing/folder/save.db"));
    ASSERT_NE(store, nullptr);
    store->SetInt("RVC", 5);
    // Commit reports the failure, yet the value stays readable from memory. Opening and committing
    // together may log one line only.
    EXPECT_FALSE(store->Commit());
    EXPECT_EQ(store->GetInt("RVC"), 5);
    EXPECT_TRUE(store->SavingFails()) << "the player is told that nothing is kept";
    ASSERT_EQ(log.lines.size(), 1u) << log.Dump();
    EXPECT_EQ(log.lines[0].level, LogLevel::Error);
    EXPECT_EQ(log.lines[0].tag, "store");
}

// --- Files that are not a readable store ---

struct UnreadableCase {
    const char* name;
    std::function<void(const std::string& path)> make;
};

// GoogleTest finds this overload by argument type and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const UnreadableCase& c, std::ostream* os) { *os << c.name; }

// Builds a store of 300 entries with 200 bytes of text each, then hands a raw connection to
// damage. The store is closed first, so its entries are saved before the raw connection opens.
// Both are closed on return, and callers with an empty damage function edit the file's bytes
// afterwards. The text alone is 60000 bytes, more than fourteen pages of 4096, which leaves room
// for the page offsets used below.
void MakeOwnStore(const std::string& path, const std::function<void(RawDb&)>& damage)
{
    {
        auto store = OpenSaveStore(path);
        for (int i = 0; i < 300; ++i) store->SetString("entry" + std::to_string(i), std::string(200, 'x'));
    }
    RawDb raw(path);
    damage(raw);
}

std::vector<UnreadableCase> UnreadableCases()
{
    return {
        {"Garbage",
         [](const std::string& p) {
             std::string text;
             while (text.size() < 5000) text += "not a database at all\n";
             WriteBytes(p, text);
         }},
        {"ForeignSchema",
         [](const std::string& p) {
             RawDb raw(p);
             raw.Exec("CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('x', 1)");
         }},
        {"ForeignDatabaseWithLog",
         [](const std::string& p) {
             RawDb raw(p);
             // The last connection to close would normally copy the log into the database and
             // delete it. Switching that off leaves a "-wal" file behind, so this case also covers
             // moving the log.
             sqlite3_db_config(raw.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
             raw.Exec("PRAGMA journal_mode=WAL; CREATE TABLE t(x); INSERT INTO t VALUES(42)");
         }},
        {"UnknownFormatVersion", [](const std::string& p) { MakeOwnStore(p, [](RawDb& r) { r.Exec("PRAGMA user_version=9"); }); }},
        {"UnsupportedSchemaFormat", // found by fuzzing: it used to keep the game from saving for good
         [](const std::string& p) {
             MakeOwnStore(p, [](RawDb&) {});
             std::string bytes = ReadBytes(p);
             // The field is four bytes with the highest first, so three zeros and a 9 read as the
             // number 9.
             bytes[44] = bytes[45] = bytes[46] = 0;
             bytes[47] = 9; // schema format number, 1..4 are SQLite's
             WriteBytes(p, bytes);
         }},
        {"SchemaRecordReadAsOutOfMemory", // found by fuzzing: SQLite says "out of memory" for it
         [](const std::string& p) { WriteBytes(p, ReadBytes(SG_ASSET_DIR "/../fuzz/corpus/store_file/huge-schema-record.db")); }},
        {"DamagedRootPage",
         [](const std::string& p) {
             MakeOwnStore(p, [](RawDb&) {});
             std::string bytes = ReadBytes(p);
             ASSERT_GT(bytes.size(), 3 * 4096u);
             // Overwrites the second page, bytes 4096 to 8191, except for its first 8 bytes: 4088
             // bytes are replaced and the start of the page header survives.
             for (std::size_t i = 4096 + 8; i < 2 * 4096; ++i) bytes[i] = char(0xa5);
             WriteBytes(p, bytes);
         }},
    };
}

class SqliteStoreUnreadable : public ::testing::TestWithParam<UnreadableCase> {};

TEST_P(SqliteStoreUnreadable, IsMovedAsideUnchangedAndAnEmptyStoreStarts)
{
    TempDir dir;
    const std::string path = dir.File();
    GetParam().make(path);
    // Both files are read before the store opens the path, as the moved copies are later compared
    // with these bytes.
    const std::string original = ReadBytes(path);
    // A write-ahead log can hold committed data that the main file lacks, so where there is one it
    // has to move together with the database.
    const bool hadLog = fs::exists(path + "-wal");
    const std::string originalLog = hadLog ? ReadBytes(path + "-wal") : std::string();

    LogCapture log;
    {
        auto store = OpenSaveStore(path);
        EXPECT_TRUE(Entries(*store).empty());
        store->SetInt("RVC", 7);
    }
    // The block above covered opening, writing and closing, so a second line from the save would
    // fail here too.
    ASSERT_EQ(log.lines.size(), 1u) << log.Dump();
    EXPECT_EQ(log.lines[0].level, LogLevel::Error);
    EXPECT_EQ(log.lines[0].tag, "store");

    // Names() is sorted, so aside[0] is the database itself and a moved log follows it.
    std::vector<std::string> aside;
    for (const auto& name : dir.Names())
        if (name.rfind("save.db.corrupt-", 0) == 0) aside.push_back(name);
    ASSERT_FALSE(aside.empty()) << log.Dump();
    // The name ends in eight digits, a dash and six digits, as in save.db.corrupt-20261223-113000.
    // No counter is expected, since the folder is new.
    EXPECT_TRUE(std::regex_match(aside[0], std::regex(R"(save\.db\.corrupt-\d{8}-\d{6})"))) << aside[0];
    EXPECT_EQ(ReadBytes(dir.path / aside[0]), original);
    if (hadLog) {
        ASSERT_TRUE(fs::exists(dir.path / (aside[0] + "-wal")));
        EXPECT_EQ(ReadBytes(dir.path / (aside[0] + "-wal")), originalLog);
    }
    EXPECT_NE(log.lines[0].message.find(aside[0]), std::string::npos) << log.Dump();

    // The new store is a healthy one: it keeps what was written and is not moved aside again.
    log.lines.clear();
    // The store is a temporary that closes at the end of this statement, so the log check below
    // covers its closing as well.
    EXPECT_EQ(OpenSaveStore(path)->GetInt("RVC"), 7);
    EXPECT_TRUE(log.lines.empty()) << log.Dump();
}

// The case name becomes part of the test name, so it has to be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(SqliteStore, SqliteStoreUnreadable, ::testing::ValuesIn(UnreadableCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Our own store with entries that cannot be read: the rest is kept ---

struct SalvageCase {
    const char* name;
    std::function<void(const std::string& path)> damage;
    // Both bounds are equal where the number of lost rows is known. A damaged page loses as many
    // entries as it held, so that case only requires that some survive and some are lost.
    int keptAtLeast; ///< of the 300 entries
    int keptAtMost;
    const char* logged; ///< part of the one log line
};

void PrintTo(const SalvageCase& c, std::ostream* os) { *os << c.name; }

// The row cases count exactly: four bad rows leave 296 of 300. They are text under an integer
// type, the type number 7, a blob as key, and 5000000000, which does not fit in 32 bits.
std::vector<SalvageCase> SalvageCases()
{
    auto sql = [](std::string statements) {
        // The returned function runs long after this call, so it holds its own copy of the
        // statements.
        return [statements](const std::string& p) {
            MakeOwnStore(p, [&](RawDb& r) { r.Exec("PRAGMA ignore_check_constraints=1;" + statements); });
        };
    };
    return {
        {"IntEntryHoldingText", sql("UPDATE entries SET type=0, value='oops' WHERE key='entry7'"), 299, 299,
         "1 malformed entry"},
        {"FourKindsOfMalformedRow",
         sql("UPDATE entries SET type=0, value='oops' WHERE key='entry7';"
             "UPDATE entries SET type=7 WHERE key='entry8';"
             "UPDATE entries SET key=x'00ff' WHERE key='entry9';"
             "UPDATE entries SET type=0, value=5000000000 WHERE key='entry10'"),
         296, 296, "4 malformed entries"},
        {"DamagedLeafPage",
         [](const std::string& p) {
             MakeOwnStore(p, [](RawDb&) {});
             std::string bytes = ReadBytes(p);
             ASSERT_GT(bytes.size(), 8 * 4096u);
             // Overwrites the fifth page from byte 16392 to 20479, leaving its first 8 bytes. The
             // size check above makes sure that the page exists.
             for (std::size_t i = 4 * 4096 + 8; i < 5 * 4096; ++i) bytes[i] = char(0xa5);
             WriteBytes(p, bytes);
         },
         1, 299, "integrity check: "},
    };
}

class SqliteStoreSalvage : public ::testing::TestWithParam<SalvageCase> {};

TEST_P(SqliteStoreSalvage, KeepsEveryReadableEntryAndMovesTheOriginalAsideUnchanged)
{
    TempDir dir;
    const std::string path = dir.File();
    GetParam().damage(path);
    const std::string original = ReadBytes(path);

    LogCapture log;
    std::size_t kept = 0;
    {
        auto store = OpenSaveStore(path);
        // Taken before RVC is added, so kept counts salvaged entries only; the reopened store must
        // then hold kept + 1.
        const auto entries = Entries(*store);
        kept = entries.size();
        EXPECT_GE(kept, std::size_t(GetParam().keptAtLeast));
        EXPECT_LE(kept, std::size_t(GetParam().keptAtMost));
        // An entry that survives must have its full original text; a partly damaged value may not
        // pass as readable.
        for (const auto& [key, value] : entries) EXPECT_TRUE(SameValue(value, std::string(200, 'x'))) << key;
        store->SetInt("RVC", 7);
    }
    ASSERT_EQ(log.lines.size(), 1u) << log.Dump();
    const std::string& line = log.lines[0].message;
    EXPECT_EQ(log.lines[0].level, LogLevel::Error);
    EXPECT_NE(line.find(GetParam().logged), std::string::npos) << line;
    // The number in the message must match what the store really holds: with 299 entries it says
    // "kept the 299 readable entries".
    EXPECT_NE(line.find("kept the " + std::to_string(kept) + " readable entries"), std::string::npos) << line;
    EXPECT_EQ(line.find('\n'), std::string::npos) << "one line: " << line;
    EXPECT_LT(line.size(), 400u) << line;

    // Companion files of the moved database share its prefix and are filtered out, which leaves
    // exactly one moved original.
    std::vector<std::string> aside;
    for (const auto& name : dir.Names())
        if (name.rfind("save.db.corrupt-", 0) == 0 && name.find("-wal") == std::string::npos &&
            name.find("-shm") == std::string::npos)
            aside.push_back(name);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadBytes(dir.path / aside[0]), original);

    // The store that replaced it is healthy and holds what was kept and what was written since.
    log.lines.clear();
    auto store = OpenSaveStore(path);
    EXPECT_EQ(Entries(*store).size(), kept + 1);
    EXPECT_EQ(store->GetInt("RVC"), 7);
    EXPECT_TRUE(log.lines.empty()) << log.Dump();
    EXPECT_EQ(RawDb(path).Text("PRAGMA integrity_check"), "ok");
}

INSTANTIATE_TEST_SUITE_P(SqliteStore, SqliteStoreSalvage, ::testing::ValuesIn(SalvageCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SqliteStore, EmptyFileIsAFreshStore)
{
    TempDir dir;
    // SQLite treats a file of zero bytes as an empty database, so nothing is moved aside and
    // nothing is logged.
    WriteBytes(dir.File(), "");
    LogCapture log;
    { OpenSaveStore(dir.File())->SetInt("RVC", 3); }
    EXPECT_EQ(OpenSaveStore(dir.File())->GetInt("RVC"), 3);
    EXPECT_TRUE(log.lines.empty()) << log.Dump();
}

TEST(MoveAsideUnreadable, CountsUpWhenTheNameIsTaken)
{
    TempDir dir;
    const std::string path = dir.File();
    WriteBytes(path, "first");
    WriteBytes(path + "-wal", "first log");
    // The time stamp is passed in, so the second call below is sure to meet a taken name and has
    // to add "-2". The log keeps its "-wal" ending after the new name.
    EXPECT_EQ(MoveAsideUnreadable(path, "20261223-113000"), path + ".corrupt-20261223-113000");
    WriteBytes(path, "second");
    EXPECT_EQ(MoveAsideUnreadable(path, "20261223-113000"), path + ".corrupt-20261223-113000-2");
    EXPECT_EQ(ReadBytes(path + ".corrupt-20261223-113000"), "first");
    EXPECT_EQ(ReadBytes(path + ".corrupt-20261223-113000-wal"), "first log");
    EXPECT_EQ(ReadBytes(path + ".corrupt-20261223-113000-2"), "second");
    EXPECT_FALSE(fs::exists(path));
    EXPECT_FALSE(fs::exists(path + "-wal"));
}

// --- Failing writes ---

TEST(SqliteStore, FailedFramesStayInMemoryAndAreSavedWhenWritingWorksAgain)
{
    TempDir dir;
    const std::string path = dir.File();
    auto store = OpenSaveStore(path);
    store->SetInt("a", 1);
    store->SetInt("b", 2);
    store->Commit();

    LogCapture log;
    // Held by pointer so that the connection can be closed in the middle of the test, while the
    // store stays open.
    auto blocker = std::make_unique<RawDb>(path);
    // BEGIN IMMEDIATE takes the write lock at once without changing anything, so the store's
    // commits fail until the rollback.
    blocker->Exec("BEGIN IMMEDIATE");
    store->DeleteAll();
    store->SetInt("RVC", 10);
    store->Commit();
    store->SetInt("RVG", 3);
    store->SetString("RVC", "ten"); // a later failed frame overrides an earlier one
    store->Commit();
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_EQ(store->GetInt("RVG"), 3);
    EXPECT_TRUE(store->SavingFails()) << "a file locked by another program";
    ASSERT_EQ(log.lines.size(), 1u) << log.Dump();
    EXPECT_EQ(log.lines[0].level, LogLevel::Error);
    EXPECT_EQ(log.lines[0].tag, "store");
    // The file still holds a and b, although the store in memory has already dropped them.
    EXPECT_EQ(blocker->Text("SELECT count(*) FROM entries"), "2");

    blocker->Exec("ROLLBACK");
    blocker.reset();
    // This commit has to carry the failed frames too. Afterwards the file holds RVC, RVG and x,
    // while a and b are gone because the failed DeleteAll is also made good.
    store->SetInt("x", 1);
    EXPECT_TRUE(store->Commit());
    EXPECT_FALSE(store->SavingFails());
    // Two failed commits gave one error, and the recovery adds one info line.
    ASSERT_EQ(log.lines.size(), 2u) << log.Dump();
    EXPECT_EQ(log.lines[1].level, LogLevel::Info);
    store.reset();

    store = OpenSaveStore(path);
    const auto entries = Entries(*store);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(store->GetString("RVC"), "ten");
    EXPECT_EQ(store->GetInt("RVG"), 3);
    EXPECT_EQ(store->GetInt("x"), 1);
}

// --- Crashes ---

constexpr int kCrashKeys = 20;

std::string CrashKey(int i) { return "k" + std::to_string(i); }

// The child: resumes from the stored frame number and writes whole frames until it is killed.
[[noreturn]] void WriteFramesUntilKilled(const std::string& path, int readyFd)
{
    // The kernel kills the child if its parent dies, so an aborted test run leaves no writer
    // behind.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    auto store = OpenSaveStore(path);
    // On a new file this is 0. Later rounds go on from the stored number, so the frame numbers
    // rise across kills.
    std::int32_t frame = store->GetInt("k0");
    const char ready = 'r';
    // The byte tells the parent that the store is open. _exit ends the child without running the
    // exit handlers it inherited from the test process.
    if (write(readyFd, &ready, 1) != 1) _exit(2);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
        ++frame;
        // All keys get the same number within a frame, so two different numbers after a kill would
        // reveal a frame that was only partly saved.
        for (int i = 0; i < kCrashKeys; ++i) store->SetInt(CrashKey(i), frame);
        store->Commit();
        // A limit in case the kill does not come; the clock is read once in 256 frames. Exit code
        // 3 then fails the parent's check for death by SIGKILL.
        if (frame % 256 == 0 && std::chrono::steady_clock::now() > deadline) _exit(3);
    }
}

// 200 kills by default; `make soak` sets SG_STORE_KILLS=1000.
int CrashRounds()
{
    const char* text = std::getenv("SG_STORE_KILLS");
    // atoi gives 0 for text that is not a number, so an unset, unreadable, zero or negative
    // setting falls back to 200.
    const int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : 200;
}

TEST(SqliteStoreCrash, AKilledWriterLeavesWholeFramesThatNeverGoBack)
{
    TempDir dir;
    const int rounds = CrashRounds();
    const std::string path = dir.File();
    std::mt19937 random(1223);
    std::uniform_int_distribution<int> delayUs(0, 6000);
    std::int32_t last = 0;
    int kills = 0;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            WriteFramesUntilKilled(path, ready[1]);
        }
        // The parent must close its copy of the write end: otherwise read would wait forever if
        // the child died before sending its byte.
        close(ready[1]);
        char byte = 0;
        const bool started = read(ready[0], &byte, 1) == 1;
        close(ready[0]);
        // Real time only here: the writer is another process and the kill has to land anywhere.
        if (started) std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // Checked only after the kill and waitpid, so a child that failed to start has still been
        // reaped.
        ASSERT_TRUE(started);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "writer ended by itself";
        ++kills;

        // The raw check comes before the store opens the file, which could otherwise move a
        // damaged one aside.
        EXPECT_EQ(RawDb(path).Text("PRAGMA integrity_check"), "ok");
        LogCapture log;
        auto store = OpenSaveStore(path);
        const std::int32_t frame = store->GetInt("k0");
        for (int i = 1; i < kCrashKeys; ++i) ASSERT_EQ(store->GetInt(CrashKey(i)), frame) << CrashKey(i);
        // An equal number is fine, as the kill may land before the round's first commit. A smaller
        // one would mean that a frame seen earlier was lost.
        EXPECT_GE(frame, last);
        EXPECT_TRUE(log.lines.empty()) << log.Dump();
        last = frame;
    }
    EXPECT_EQ(kills, rounds);
    EXPECT_GT(last, rounds) << "the writer hardly wrote anything";
    for (const auto& name : dir.Names()) EXPECT_EQ(name.find("corrupt"), std::string::npos) << name;
}

// --- Where the store lives ---

struct EnvGuard {
    std::string name;
    // Empty means the variable was not set, which the destructor restores by unsetting it; a
    // variable set to "" is kept as such.
    std::optional<std::string> old;
    EnvGuard(const char* n, const char* value) : name(n)
    {
        // The value is copied before the change below, which may invalidate the pointer from
        // getenv.
        if (const char* v = std::getenv(n)) old = v;
        if (value)
            setenv(n, value, 1);
        else
            unsetenv(n);
    }
    ~EnvGuard()
    {
        if (old)
            setenv(name.c_str(), old->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
};

TEST(DefaultStorePath, FollowsTheDataHomeAndCreatesTheFolder)
{
    TempDir dir;
    const std::string xdg = (dir.path / "data").string();
    const std::string home = (dir.path / "home").string();
    struct Case {
        const char* name;
        const char* xdg;
        std::string expected;
    };
    // The cases hold pointers into xdg, so that string has to outlive them.
    const Case cases[] = {
        {"DataHome", xdg.c_str(), xdg + "/streetgarage/save.db"},
        {"NoDataHome", nullptr, home + "/.local/share/streetgarage/save.db"},
        {"EmptyDataHome", "", home + "/.local/share/streetgarage/save.db"},
        {"RelativeDataHomeIsIgnored", "relative/dir", home + "/.local/share/streetgarage/save.db"},
    };
    EnvGuard homeGuard("HOME", home.c_str());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Lives for one case, so the old value is back before the next one; HOME stays replaced
        // for the whole loop.
        EnvGuard xdgGuard("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(DefaultStorePath(), c.expected);
        EXPECT_TRUE(fs::is_directory(fs::path(c.expected).parent_path()));
    }
}

} // namespace
} // namespace sg
