#pragma once
// A save-store backend for tests that fails on demand like a real disk does (full, I/O error,
// locked by another program) and counts what it was given. Without an inner backend it keeps the
// written entries in its own table, so a test sees exactly what reached the "disk".

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/save_store.h"

namespace sg {

class FaultyStoreBackend : public StoreBackend {
public:
    enum class Fault { None, DiskFull, IoError, Locked };

    /// Shared with the test, which keeps it after the backend has been handed to a SaveStore.
    struct Control {
        Fault fault = Fault::None;
        int writes = 0;       ///< Write calls, failed ones included
        int failedWrites = 0;
        std::size_t changesWritten = 0; ///< entries in the writes that succeeded
        std::map<std::string, StoreValue, std::less<>> disk; ///< what the writes that succeeded left
    };

    explicit FaultyStoreBackend(std::unique_ptr<StoreBackend> inner = nullptr,
                                std::shared_ptr<Control> control = std::make_shared<Control>())
        : m_inner(std::move(inner)), m_control(std::move(control))
    {
    }
    const std::shared_ptr<Control>& GetControl() const { return m_control; }

    std::vector<std::pair<std::string, StoreValue>> Load() override
    {
        if (m_inner) return m_inner->Load();
        return {m_control->disk.begin(), m_control->disk.end()};
    }

    bool Write(bool clearFirst, const std::vector<StoreChange>& changes) override
    {
        Control& c = *m_control;
        ++c.writes;
        if (c.fault != Fault::None) {
            ++c.failedWrites;
            return false;
        }
        if (m_inner && !m_inner->Write(clearFirst, changes)) {
            ++c.failedWrites;
            return false;
        }
        if (clearFirst) c.disk.clear();
        for (const StoreChange& change : changes) {
            if (change.value) c.disk.insert_or_assign(std::string(change.key), *change.value);
            else if (auto it = c.disk.find(change.key); it != c.disk.end()) c.disk.erase(it);
        }
        c.changesWritten += changes.size();
        return true;
    }

    std::string LastError() const override
    {
        switch (m_control->fault) {
        case Fault::DiskFull: return "database or disk is full";
        case Fault::IoError: return "disk I/O error";
        case Fault::Locked: return "database is locked";
        case Fault::None: break;
        }
        return m_inner ? m_inner->LastError() : std::string();
    }

private:
    std::unique_ptr<StoreBackend> m_inner;
    std::shared_ptr<Control> m_control;
};

} // namespace sg
