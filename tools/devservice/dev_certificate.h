#pragma once
// A throw-away TLS certificate for the development service: self-signed, valid for the given host
// names and IP addresses, and its own CA, so a client that trusts the one PEM file verifies the
// service fully (chain and host name).

#include <optional>
#include <string>
#include <vector>

namespace sg::devservice {

struct DevCertificate {
    std::string certificatePem; ///< also the CA file a client trusts
    std::string privateKeyPem;
};

/// A new P-256 key and certificate for `hosts` (names, or IPv4 addresses such as "127.0.0.1"),
/// valid from an hour ago for `days`; nothing when OpenSSL fails.
std::optional<DevCertificate> MakeDevCertificate(const std::vector<std::string>& hosts, int days = 30);

} // namespace sg::devservice
