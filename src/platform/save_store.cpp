/*
 * Keeps typed values in a hash table and tracks which entries differ from what the backend holds.
 * Setters and DeleteKey change the table at once and list the entry in m_dirty; CommitFrame
 * decides when a write is due, and Commit hands the whole list over as one unit. The list is
 * emptied only after a successful write, so a failure loses no change. Without a backend, Commit
 * simply counts as saved, unless the store is marked unsaveable.
 */
#include "platform/save_store.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>

#include "platform/log.h"

namespace sg {
namespace {
const char* TypeName(StoreType t)
{
    switch (t) {
    case StoreType::Int: return "int";
    case StoreType::Float: return "float";
    case StoreType::Text: return "text";
    }
    return "?";
}
} // namespace

SaveStore::SaveStore() = default;

SaveStore::SaveStore(std::unique_ptr<StoreBackend> backend) : m_backend(std::move(backend))
{
    if (!m_backend) return;
    // Values are stored without MarkDirty, so loading does not cause everything to be written
    // back.
    for (auto& [key, value] : m_backend->Load()) m_table[key].value = std::move(value);
}

// The flag is what sets this apart from a plain memory store: both have no backend, but here
// Commit returns false and the changes stay pending.
std::unique_ptr<SaveStore> SaveStore::Unsaveable()
{
    auto store = std::make_unique<SaveStore>();
    store->m_unsaveable = true;
    return store;
}

SaveStore::~SaveStore() { Commit(); }

const SaveStore::Entry* SaveStore::Find(std::string_view key) const
{
    auto it = m_table.find(key);
    if (it == m_table.end() || it->second.erased) return nullptr;
    return &it->second;
}

// On a type mismatch the stored value is left alone and the caller falls back to its default. The
// warning is logged once per entry, so a read repeated every frame does not flood the log.
const SaveStore::Entry* SaveStore::FindTyped(std::string_view key, StoreType type) const
{
    const Entry* e = Find(key);
    if (!e) return nullptr;
    if (TypeOf(e->value) != type) {
        if (!e->typeWarned) {
            e->typeWarned = true;
            LogWarning("store", std::string("key \"") + std::string(key) + "\" holds a " +
                                    TypeName(TypeOf(e->value)) + " but was read as " + TypeName(type) +
                                    "; the default is used");
        }
        return nullptr;
    }
    return e;
}

std::int32_t SaveStore::GetInt(std::string_view key, std::int32_t def) const
{
    const Entry* e = FindTyped(key, StoreType::Int);
    return e ? std::get<std::int32_t>(e->value) : def;
}

float SaveStore::GetFloat(std::string_view key, float def) const
{
    const Entry* e = FindTyped(key, StoreType::Float);
    return e ? std::get<float>(e->value) : def;
}

std::string SaveStore::GetString(std::string_view key, std::string_view def) const
{
    const Entry* e = FindTyped(key, StoreType::Text);
    return e ? std::get<std::string>(e->value) : std::string(def);
}

bool SaveStore::HasKey(std::string_view key) const { return Find(key) != nullptr; }

void SaveStore::MarkDirty(Table::value_type& slot, StoreWrite when)
{
    // Set before the early return, so an entry already listed by a coalesced write still becomes
    // urgent when a Now write follows.
    if (when == StoreWrite::Now) m_urgent = true;
    if (slot.second.dirty) return;
    slot.second.dirty = true;
    // The list holds pointers into the table. Rehashing an unordered_map does not move its
    // elements, so they stay valid until the entry is erased, which is why DeleteAll empties both
    // together.
    m_dirty.push_back(&slot);
}

void SaveStore::Put(std::string_view key, StoreValue&& value)
{
    auto it = m_table.find(key);
    if (it == m_table.end()) it = m_table.emplace(std::string(key), Entry{}).first;
    Entry& e = it->second;
    // A new type earns a new warning if a later read still asks for the wrong one.
    if (TypeOf(e.value) != TypeOf(value)) e.typeWarned = false;
    e.value = std::move(value);
    // Setting a deleted key before the next commit revives its entry, and the batch then carries
    // the new value instead of a removal.
    e.erased = false;
    MarkDirty(*it);
}

void SaveStore::SetInt(std::string_view key, std::int32_t value)
{
    auto it = m_table.find(key);
    // The common case, an existing int overwritten, stays a plain assignment.
    if (it != m_table.end() && !it->second.erased && it->second.value.index() == 0) {
        std::get<std::int32_t>(it->second.value) = value;
        MarkDirty(*it);
        return;
    }
    Put(key, StoreValue(value));
}

void SaveStore::SetFloat(std::string_view key, float value, StoreWrite when)
{
    auto it = m_table.find(key);
    if (it != m_table.end() && !it->second.erased && it->second.value.index() == 1) {
        float& stored = std::get<float>(it->second.value);
        // An unchanged coalesced value is no change at all (a full tank, a car at its dirt limit).
        if (when == StoreWrite::Coalesced && std::bit_cast<std::uint32_t>(stored) == std::bit_cast<std::uint32_t>(value))
            return;
        stored = value;
        MarkDirty(*it, when);
        return;
    }
    // Put marks the entry Now, so a key that is new, revived or changing type is written at the
    // end of the frame even if Coalesced was asked for.
    Put(key, StoreValue(value));
}

void SaveStore::SetString(std::string_view key, std::string_view value)
{
    auto it = m_table.find(key);
    if (it != m_table.end() && !it->second.erased && it->second.value.index() == 2) {
        std::get<std::string>(it->second.value).assign(value);
        MarkDirty(*it);
        return;
    }
    Put(key, StoreValue(std::string(value)));
}

void SaveStore::DeleteKey(std::string_view key)
{
    auto it = m_table.find(key);
    if (it == m_table.end() || it->second.erased) return;
    // The entry stays as a marker, hidden by Find, because Commit still needs its key to tell the
    // backend about the removal.
    it->second.erased = true;
    MarkDirty(*it);
}

void SaveStore::DeleteAll()
{
    m_table.clear();
    m_dirty.clear();
    // With the dirty list empty, this flag alone keeps HasPendingChanges true. Entries set
    // afterwards go out in the same unit, after the clear.
    m_cleared = true;
    m_urgent = true;
}

void SaveStore::CommitFrame(double now)
{
    if (!HasPendingChanges()) return;
    constexpr double kCoalesceSeconds = 1.0;
    // The second test covers a clock that went back, for example to 0 after an attempt at 500,
    // which would otherwise block writes until 501.
    const bool due = now - m_lastAttempt >= kCoalesceSeconds || now < m_lastAttempt;
    // With the last attempt at 10.0, an urgent change at 10.4 is written at once, while a
    // coalesced one waits until 11.0. While saving fails, urgent changes wait for 11.0 too.
    if (SavingFails() ? !due : !m_urgent && !due) return;
    m_lastAttempt = now;
    Commit();
}

bool SaveStore::Commit()
{
    if (!HasPendingChanges()) return !SavingFails();
    // Without a file that could be opened nothing is written; the changes stay counted as unsaved.
    if (m_unsaveable) return false;
    m_batch.clear();
    for (auto* slot : m_dirty) {
        const Entry& e = slot->second;
        // Key and value are borrowed from the table, not copied, so a backend must not keep them
        // after Write returns.
        m_batch.push_back(StoreChange{slot->first, e.erased ? nullptr : &e.value});
    }
    const bool saved = !m_backend || m_backend->Write(m_cleared, m_batch);
    m_batch.clear();
    // True only when the outcome flips: the first failure and the first success after it are
    // logged, the retries between are not.
    if (saved != !m_failing) {
        if (saved) LogInfo("store", "saving works again");
        else {
            const std::string reason = m_backend ? m_backend->LastError() : std::string();
            LogError("store", "cannot save progress" + (reason.empty() ? std::string() : " (" + reason + ")") +
                                  "; the game goes on and keeps retrying");
        }
    }
    m_failing = !saved;
    // A failed unit stays pending as a whole, so the next attempt writes it together with whatever
    // changed since: the file still moves from whole frame to whole frame.
    if (!saved) return false;
    m_urgent = false;
    for (auto* slot : m_dirty) slot->second.dirty = false;
    // Erased entries stay in the table until their removal has been handed on.
    for (auto* slot : m_dirty)
        if (slot->second.erased) m_table.erase(slot->first);
    m_dirty.clear();
    m_cleared = false;
    return true;
}

void SaveStore::ForEachSorted(
    const std::function<void(const std::string& key, const StoreValue& value)>& visit) const
{
    std::vector<const Table::value_type*> rows;
    rows.reserve(m_table.size());
    for (const auto& slot : m_table)
        if (!slot.second.erased) rows.push_back(&slot);
    // The table has no order of its own. The rows point into it, so visit must not remove entries,
    // as DeleteAll would.
    std::sort(rows.begin(), rows.end(), [](auto* a, auto* b) { return a->first < b->first; });
    for (auto* row : rows) visit(row->first, row->second.value);
}

} // namespace sg
