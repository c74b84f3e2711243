#pragma once

#include <QString>

#include <ostream>

namespace server {
class StandInServer;
}

namespace test {

// The accounts a page is drawn for: the seed's demo account with its full lists, a
// brand-new one (empty lists, zero balances, default names, no picture), and the demo
// account holding values as long as a user may give them.
enum class DrawnAccount { Demo, New, LongValues };

const char *nameOf(DrawnAccount account);
inline void PrintTo(DrawnAccount account, std::ostream *os) {
    *os << nameOf(account);
}

inline const QString kDemoMobile = QStringLiteral("13800138000");
inline const QString kDemoPassword = QStringLiteral("taozi2026");
// Registered by the fixture; the seed does not know it.
inline const QString kNewMobile = QStringLiteral("13600136000");
inline const QString kNewPassword = QStringLiteral("peach_2026");

// What the long-values account holds.
struct LongValues {
    static QString nickname();                             // 30 characters, the most the service keeps
    static QString address();                              // a delivery address of many lines
    static QString consignee();                            // the longest consignee name the form takes
    static constexpr qint64 kBalanceCents = 9'876'543'210; // ¥98,765,432.10
    static constexpr qint64 kPeaches = 987'654'321;
};

// Writes the long values into the rows of the account of that mobile in the stand-in's
// store: its nickname, balance and peaches, and a new default address. False when the
// store refused a write.
bool giveLongValues(server::StandInServer &server, const QString &mobile);

} // namespace test
