// Lifting a chat ban for beans, and asking for a locked account to be unlocked.
#include "ServerHttp.h"

namespace servertest {
namespace {

// The helpers take a token value rather than a phone, so a test can also send an empty or made-up
// one. They return the whole Answer, which lets each test choose between code, message and object.
class CreditActions : public StandInTest {
protected:
    Answer info(const QString &tokenValue) { return get("main/user/getuserinfo", {{"token", tokenValue}}); }
    Answer lift(const QString &tokenValue) {
        return post("community/credit/solvetosay", {{"token", tokenValue}, {"type", "1"}, {"source", "ios"}});
    }
    Answer unlock(const QString &tokenValue) {
        return post("community/credit/unlockaccount", {{"token", tokenValue}, {"type", "1"}, {"source", "ios"}});
    }
};

// The seeded 13800138000 is banned with 320 beans.
TEST_F(CreditActions, LiftingChargesOnceAndOnlyWhileBanned) {
    const QString t = token("13800138000");
    const Answer first = lift(t);
    EXPECT_EQ(first.code(), 10000) << first.message().toStdString();
    Answer after = info(t);
    // The balance falls from 320 to 120, so one lift costs 200 beans. A sayState of "1" means the
    // account may speak again.
    EXPECT_EQ(after.object().value("wealth").toVariant().toString(), QStringLiteral("120"));
    EXPECT_EQ(after.object().value("sayState").toVariant().toString(), QStringLiteral("1"));

    // The account still holds 120 beans here. The message shows that this refusal is about the
    // missing ban, and the balance is read again to prove nothing more was taken.
    const Answer again = lift(t);
    EXPECT_NE(again.code(), 10000);
    EXPECT_EQ(again.message(), QStringLiteral("目前您的账户没被禁言"));
    after = info(t);
    EXPECT_EQ(after.object().value("wealth").toVariant().toString(), QStringLiteral("120"));
}

// 13900139000 is banned with only 12 beans: nothing is taken.
TEST_F(CreditActions, TooFewBeansChangeNothing) {
    const QString t = token("13900139000");
    const Answer refused = lift(t);
    EXPECT_EQ(refused.message(), QStringLiteral("家乡豆不足"));
    const Answer after = info(t);
    EXPECT_EQ(after.object().value("wealth").toVariant().toString(), QStringLiteral("12"));
    // The lifting test reads "1" after a paid lift, so any other value means the ban still stands.
    EXPECT_NE(after.object().value("sayState").toVariant().toString(), QStringLiteral("1"));
}

TEST_F(CreditActions, UnlockingOnlyForALockedAccount) {
    EXPECT_EQ(unlock(token("13800138000")).message(), QStringLiteral("您的账号未被封禁"));
    // 13700137000 is the locked one.
    const QString locked = token("13700137000");
    // A successful unlock must also show in the user info, not only in its own answer.
    EXPECT_EQ(unlock(locked).code(), 10000);
    EXPECT_EQ(info(locked).object().value("unlocking").toVariant().toString(), QStringLiteral("1"));
}

TEST_F(CreditActions, BothNeedALogin) {
    // An empty token and one that was never issued end in the same login code.
    EXPECT_EQ(lift(QString()).code(), 40000);
    EXPECT_EQ(unlock(QStringLiteral("forged")).code(), 40000);
}

} // namespace
} // namespace servertest
