#pragma once

#include <QString>

namespace server {

struct ServerState;

// The partners' own side of a social login (WeChat, QQ, Weibo, Taobao): a partner
// authorizes one of its accounts for the program with a one-time code, which the
// program's login has to show with the partner account's id.
namespace partners {

// The partner platform of an "oauthType" ("2" WeChat, "3" Taobao, "4" QQ, "5" Weibo);
// empty for any other.
QString platformOfType(const QString &oauthType);

// A fresh code for the partner account `openId` of `platform`.
QString issueCode(ServerState &state, const QString &platform, const QString &openId);
// True once for a live code issued for exactly that account; the code is gone after.
bool redeemCode(ServerState &state, const QString &platform, const QString &openId, const QString &code);

} // namespace partners
} // namespace server
