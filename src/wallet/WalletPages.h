#pragma once

// The wallet pages other features open: the balance, my peaches, giving peaches in a chat.
namespace WalletPages {
void install();
} // namespace WalletPages
