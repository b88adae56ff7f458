#pragma once
// A small multicast event for kit callbacks (a picked colour, an advert closing). Handlers are
// called in subscription order on the main thread; one may unsubscribe itself, or others, while
// the event fires.

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace sg {

using SubscriptionId = int;

template <class... Args> class KitEvent {
public:
    using Handler = std::function<void(Args...)>;

    /// Adds a handler; the id removes it again.
    SubscriptionId Subscribe(Handler handler)
    {
        m_handlers.push_back({++m_lastId, std::move(handler)});
        return m_lastId;
    }
    /// Removes one handler; an unknown id is ignored.
    void Unsubscribe(SubscriptionId id)
    {
        std::erase_if(m_handlers, [id](const Slot& s) { return s.id == id; });
    }
    /// Removes every handler.
    void Clear() { m_handlers.clear(); }
    std::size_t HandlerCount() const { return m_handlers.size(); }

    /// Calls every handler subscribed when the call starts and still subscribed when its turn comes.
    void Fire(Args... args) const
    {
        std::vector<SubscriptionId> ids;
        ids.reserve(m_handlers.size());
        for (const Slot& s : m_handlers) ids.push_back(s.id);
        for (SubscriptionId id : ids) {
            auto it = std::find_if(m_handlers.begin(), m_handlers.end(), [id](const Slot& s) { return s.id == id; });
            if (it == m_handlers.end()) continue;
            Handler handler = it->handler; // the slot may go away while the handler runs
            handler(args...);
        }
    }

private:
    struct Slot {
        SubscriptionId id;
        Handler handler;
    };
    std::vector<Slot> m_handlers;
    SubscriptionId m_lastId = 0;
};

} // namespace sg
