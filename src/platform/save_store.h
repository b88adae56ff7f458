#pragma once
// The save store: the game's one persistent table of typed entries.
//
// Reads and writes go to an in-memory table, so a write is visible at once and costs a map write.
// The changes of one frame are handed to the persistence backend together by CommitFrame(), which
// the engine calls at the end of every frame (and Commit() on pause, scene change and quit): a crash
// loses at most the last frame and never leaves half of one. Values that change every frame (dirt,
// fuel) are written with StoreWrite::Coalesced and reach the disk at most once a second while they
// keep changing, so a drive does not wear the phone's flash with a transaction per frame.
// A failed write keeps every change in memory and is retried; SavingFails() tells the game.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

namespace sg {

enum class StoreType : std::uint8_t { Int = 0, Float = 1, Text = 2 };

using StoreValue = std::variant<std::int32_t, float, std::string>;

inline StoreType TypeOf(const StoreValue& v) { return StoreType(v.index()); }

/// One changed entry of a frame; `erase` marks a removed key.
struct StoreChange {
    std::string_view key;
    const StoreValue* value = nullptr; // null when erased
};

/// Where the entries persist. Load() once at open; Write() receives whole frames.
class StoreBackend {
public:
    virtual ~StoreBackend() = default;
    /// Every stored entry; called once when the store opens.
    virtual std::vector<std::pair<std::string, StoreValue>> Load() = 0;
    /// Persists one unit of changes, all or nothing; `clearFirst` when DeleteAll ran before them.
    /// False when nothing was written (full disk, I/O error, locked file); the store retries.
    virtual bool Write(bool clearFirst, const std::vector<StoreChange>& changes) = 0;
    /// Why the last Write failed, for the log.
    virtual std::string LastError() const { return {}; }
};

/// How soon a write must reach the disk.
enum class StoreWrite : std::uint8_t {
    Now,       ///< by the end of this frame: money, gems, ownership, settings, progress
    Coalesced, ///< a value that changes every frame: at most once a second, and at every Commit()
};

class SaveStore {
public:
    /// A store that keeps nothing across runs (tests, `--store :memory:`).
    SaveStore();
    explicit SaveStore(std::unique_ptr<StoreBackend> backend);
    /// A store whose file could not be opened: the game plays on in memory and SavingFails() says
    /// that nothing is kept. It never writes, so it cannot overwrite a save it could not read.
    static std::unique_ptr<SaveStore> Unsaveable();
    ~SaveStore();
    SaveStore(const SaveStore&) = delete;
    SaveStore& operator=(const SaveStore&) = delete;

    /// An absent key, or one written with another type, reads as the default.
    std::int32_t GetInt(std::string_view key, std::int32_t def = 0) const;
    float GetFloat(std::string_view key, float def = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view def = {}) const;
    bool HasKey(std::string_view key) const;

    void SetInt(std::string_view key, std::int32_t value);
    void SetFloat(std::string_view key, float value, StoreWrite when = StoreWrite::Now);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    /// Hands every pending change to the backend as one unit now; false when it could not be saved.
    bool Commit();
    /// The end of a frame at game time `now` (seconds): commits unless only coalesced values changed
    /// within the last second, and while saving fails retries at most once a second. Cheap when
    /// nothing changed.
    void CommitFrame(double now);
    bool HasPendingChanges() const { return m_cleared || !m_dirty.empty(); }
    /// Changed entries not yet on disk.
    std::size_t PendingCount() const { return m_dirty.size(); }
    /// True while the last write failed or the file could not be opened: progress is not being kept.
    bool SavingFails() const { return m_failing || m_unsaveable; }

    /// Visits every entry, sorted by key.
    void ForEachSorted(const std::function<void(const std::string& key, const StoreValue& value)>& visit) const;

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    struct Entry {
        StoreValue value;
        bool dirty = false;
        bool erased = false;
        mutable bool typeWarned = false;
    };
    using Table = std::unordered_map<std::string, Entry, Hash, std::equal_to<>>;

    const Entry* Find(std::string_view key) const;
    const Entry* FindTyped(std::string_view key, StoreType type) const;
    void Put(std::string_view key, StoreValue&& value);
    void MarkDirty(Table::value_type& slot, StoreWrite when = StoreWrite::Now);

    std::unique_ptr<StoreBackend> m_backend;
    Table m_table;
    std::vector<Table::value_type*> m_dirty;
    std::vector<StoreChange> m_batch;
    bool m_cleared = false;
    bool m_urgent = false; // a pending change that must not wait for the coalescing second
    bool m_failing = false;
    bool m_unsaveable = false;
    double m_lastAttempt = -1e300;
};

} // namespace sg
