#pragma once

#include <QString>

#include <optional>

// The tribe link a tribe's QR code holds: "<scheme>://<host>/searchTribe?tribeId=<id>".
// Scheme and host are settings ("messaging/tribeLinkScheme", "messaging/tribeLinkHost").
namespace SPTribeLink {
QString scheme();
QString host();
// The link of a tribe; its id is percent-escaped.
QString write(const QString &tribeId);
// The tribe id a link names: the scheme must be ours and the path "/searchTribe";
// nothing otherwise, or when "tribeId" is empty.
std::optional<QString> read(const QString &text);
} // namespace SPTribeLink
