#pragma once
// The save store: the game's one persistent table of typed entries.
//
// Reads and writes go to an in-memory table, so a write is visible at once and costs a map write.
// The changes of one frame are handed to the persistence backend together by Commit(), which the
// engine calls at the end of every frame and on pause and quit: a crash loses at most the last
// frame and never leaves half of one.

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
    /// Persists one frame's changes as one unit; `clearFirst` when DeleteAll ran in that frame.
    virtual void Write(bool clearFirst, const std::vector<StoreChange>& changes) = 0;
};

class SaveStore {
public:
    /// A store that keeps nothing across runs (tests, `--store :memory:`).
    SaveStore();
    explicit SaveStore(std::unique_ptr<StoreBackend> backend);
    ~SaveStore();
    SaveStore(const SaveStore&) = delete;
    SaveStore& operator=(const SaveStore&) = delete;

    /// An absent key, or one written with another type, reads as the default.
    std::int32_t GetInt(std::string_view key, std::int32_t def = 0) const;
    float GetFloat(std::string_view key, float def = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view def = {}) const;
    bool HasKey(std::string_view key) const;

    void SetInt(std::string_view key, std::int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    /// Hands this frame's changes to the backend as one unit; cheap when nothing changed.
    void Commit();
    bool HasPendingChanges() const { return m_cleared || !m_dirty.empty(); }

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
    void MarkDirty(Table::value_type& slot);

    std::unique_ptr<StoreBackend> m_backend;
    Table m_table;
    std::vector<Table::value_type*> m_dirty;
    std::vector<StoreChange> m_batch;
    bool m_cleared = false;
};

} // namespace sg
