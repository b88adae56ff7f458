#pragma once
// Permissions decided by the test: a request is answered at once with the configured choice.

#include <set>
#include <string>
#include <vector>

#include "platform/kits/permissions.h"

namespace sg {

class FakePermissions : public Permissions {
public:
    /// Grants or withdraws a permission now.
    void SetGranted(std::string_view permission, bool granted)
    {
        if (granted) m_granted.emplace(permission);
        else m_granted.erase(std::string(permission));
    }
    /// What the player answers to later requests.
    void SetGrantOnRequest(bool grant) { m_grantOnRequest = grant; }
    const std::vector<std::string>& Requests() const { return m_requests; }

    bool HasPermission(std::string_view permission) const override { return m_granted.count(std::string(permission)) != 0; }
    void RequestPermission(std::string_view permission, std::function<void(bool granted)> done) override
    {
        m_requests.emplace_back(permission);
        if (m_grantOnRequest) m_granted.emplace(permission);
        if (done) done(HasPermission(permission));
    }

private:
    std::set<std::string> m_granted;
    std::vector<std::string> m_requests;
    bool m_grantOnRequest = true;
};

} // namespace sg
