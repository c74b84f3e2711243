#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace server {

struct ServerState;

// The media store: pictures kept under <files>/media/<space>/<dir>/<name>. The public
// space's pictures are served under "/images/<dir>/<name>"; other spaces' are kept only.
namespace media {

inline constexpr qint64 kMaxBytes = 5 * 1024 * 1024;
inline constexpr char kPublicSpace[] = "vezede";
inline constexpr char kPrivateSpace[] = "jqxprivate";
// Public uploads go below this folder; the seed keeps its pictures elsewhere.
inline constexpr char kUploadFolder[] = "resource";
// An account's identity photos go to this folder and its account id, in the private space.
inline constexpr char kIdentityFolder[] = "member/idcard/";

// Plain names joined by "/": letters, digits, "_", "-" and inner dots; no "..", no
// hidden names, no empty segments, nothing absolute, no backslashes.
bool isPlainPath(const QString &path);

// "JPEG" or "PNG" when the bytes are a picture of that kind that decodes and the name
// ends as that kind does (".jpg"/".jpeg", ".png"); nullopt otherwise.
std::optional<QByteArray> pictureFormat(const QByteArray &data, const QString &name);

// The file of a public picture, uploaded or seeded; empty when there is none.
QString publicFile(ServerState &state, const QString &path);

// The file of a kept picture of `space` (any space); empty when the store holds none.
QString keptFile(ServerState &state, const QString &space, const QString &path);

enum class Quota { Taken, Over, Failed };
// Counts `bytes` against the account's uploads of the day; Over, counting nothing, when
// they would go over the daily cap (Options::uploadBytesPerDay); Failed when the store
// did not take the count.
Quota takeQuota(ServerState &state, qint64 userId, qint64 bytes);
// Gives back what takeQuota counted for an upload that was not kept.
void returnQuota(ServerState &state, qint64 userId, qint64 bytes);

enum class Saved { Ok, Exists, Failed };
// Keeps the bytes as a new file; an existing one is never replaced.
Saved save(ServerState &state, const QString &space, const QString &path, const QByteArray &data);

} // namespace media
} // namespace server
