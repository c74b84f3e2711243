// The service's areas together: every area's rows for a new account, declarative seeds
// and their faults, a store made anew when its seed changes, and repeatable random values.
#include "ServerHttp.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

namespace servertest {
namespace {

// A copy of the source tree's seed to change.
class SeedCopy {
public:
    // Copies the tree with its subfolders, since a file's folder is part of its meaning to the
    // seed. QFile::copy does not create folders, so mkpath has to come first.
    SeedCopy() {
        const QDir from(server::defaultSeedDir());
        QDirIterator it(from.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            const QString target = path(from.relativeFilePath(file));
            QDir().mkpath(QFileInfo(target).path());
            QFile::copy(file, target);
        }
    }
    QString dir() const { return m_dir.path(); }
    QString path(const QString &relative) const { return QDir(m_dir.path()).filePath(relative); }
    void write(const QString &relative, const QByteArray &content) {
        QFile file(path(relative));
        // QFile::copy carries over the permissions of the source, so a copy from a read-only tree
        // could not be opened for writing. For a file that does not exist yet this call fails
        // harmlessly, and open() creates it.
        QFile::setPermissions(file.fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // A failed ASSERT leaves only write(), not the test that called it, which then goes on
        // with the seed unchanged.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }

private:
    // The copy is deleted with this object, so a SeedCopy must live as long as a server may read
    // from it.
    QTemporaryDir m_dir;
};

server::Options withSeed(const QString &seedDir, const QString &dataDir = QString()) {
    server::Options options = test::ServerTest::testOptions(dataDir);
    options.seedDir = seedDir;
    return options;
}

using Areas = StandInTest;

TEST_F(Areas, ANewAccountGetsEveryAreasRows) {
    const Answer login = registerAndLogIn(QStringLiteral("13600136000"), QStringLiteral("peach_2026"));
    ASSERT_EQ(login.code(), 10000) << login.message().toStdString();
    // The rest asks with the new account's own token; getAs() would ask for the seeded account.
    const Params session{{"token", login.object().value("token").toString()}};

    EXPECT_FALSE(login.object().value("passwd").toString().isEmpty()); // messaging
    EXPECT_EQ(login.object().value("money").toString(), "0.00");       // wallet
    EXPECT_EQ(get("main/user/money", session).object().value("money").toString(), "0.00");
    EXPECT_EQ(get("main/user/mypeach", session).object().value("peachNum").toString(), "0");
    const QJsonObject info = get("main/user/getuserinfo", session).object(); // user data
    EXPECT_EQ(info.value("credit").toString(), "100");
    EXPECT_EQ(info.value("sayState").toString(), "1") << "nobody starts banned from chatting";
    EXPECT_EQ(get("community/topic/usertopicpics", session).object().value("topicCount").toString(), "0");
}

// One broken file: its path within the seed folder and the content that replaces the whole file,
// or makes a new one.
struct SeedFault {
    const char *name;
    QString file;
    QByteArray content;
};

// Built on AppTest, because each row starts its own server on a damaged seed.
class SeedFaults : public test::AppTest, public ::testing::WithParamInterface<SeedFault> {};

TEST_P(SeedFaults, LeaveTheServerUnready) {
    SeedCopy seed;
    seed.write(GetParam().file, GetParam().content);
    server::StandInServer broken(withSeed(seed.dir()));
    EXPECT_FALSE(broken.isReady());
}

// A file is named after its table and sits in its area's folder. So wallet.json names no table,
// and users.json names one that the wallet area does not own. The column is money_cents, which
// makes "money" unknown, and 99999 is an account that no seed row creates.
INSTANTIATE_TEST_SUITE_P(
    Files, SeedFaults,
    ::testing::Values(SeedFault{"unknownTable", "wallet/wallet.json", "[]"},
                      SeedFault{"tableOfAnotherArea", "wallet/users.json", "[]"},
                      SeedFault{"unknownColumn", "wallet/wallets.json", R"([{"user_id": 10001, "money": 5}])"},
                      SeedFault{"columnAsSql", "wallet/wallets.json", R"([{"user_id) --": 10001}])"},
                      SeedFault{"nestedValue", "wallet/wallets.json", R"([{"user_id": 10001, "money_cents": [1]}])"},
                      SeedFault{"notAnArray", "wallet/wallets.json", R"({"user_id": 10001})"},
                      SeedFault{"malformed", "wallet/wallets.json", R"([{"user_id": 10001,])"},
                      SeedFault{"emptyRow", "wallet/wallets.json", "[{}]"},
                      SeedFault{"unknownAccount", "wallet/wallets.json", R"([{"user_id": 99999}])"}),
    [](const auto &info) { return std::string(info.param.name); });

using AreasStore = test::AppTest;

TEST_F(AreasStore, AChangedSeedMakesTheStoreAnewAndKeepsTheOldOneAside) {
    SeedCopy seed;
    // Cents become a decimal amount in the answer: 99900 reads "999.00", which differs from the
    // "128.50" of the default seed and so tells the two stores apart.
    seed.write("wallet/wallets.json", R"([{"user_id": 10001, "money_cents": 99900}])");
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    Http http;
    QString token;
    {
        // This server must be gone before the next one opens, and moves aside, the same store.
        server::StandInServer before(withSeed(seed.dir(), data.path()));
        ASSERT_TRUE(before.isReady());
        ASSERT_NE(before.listen(0), 0);
        token = before.issueTokenForTesting("13800138000");
        EXPECT_EQ(http.get(before.baseUrl() + "main/user/money", {{"token", token}}).object().value("money").toString(),
                  "999.00");
    }
    // Same data folder, different seed: that difference alone must cause the new store.
    server::StandInServer after(withSeed(server::defaultSeedDir(), data.path()));
    ASSERT_TRUE(after.isReady());
    ASSERT_NE(after.listen(0), 0);
    EXPECT_EQ(http.get(after.baseUrl() + "main/user/money", {{"token", token}}).code(), 40000); // a new store
    const QString fresh = after.issueTokenForTesting("13800138000");
    EXPECT_EQ(http.get(after.baseUrl() + "main/user/money", {{"token", fresh}}).object().value("money").toString(),
              "128.50");
    const QString aside = QDir(data.path()).filePath("yunduoli-server.sqlite.old");
    ASSERT_TRUE(QFile::exists(aside));
    // The set-aside store still holds accounts, so it needs the same closed permissions as the
    // live one.
    EXPECT_FALSE(QFile::permissions(aside) & (QFileDevice::ReadGroup | QFileDevice::ReadOther));
}

TEST_F(AreasStore, TheSameSeedGivesTheSameRandomValues) {
    // Each call builds a new server, so its random values start from the beginning. The braces fix
    // the order in which the two tokens are drawn; a different order would swap them between
    // accounts.
    const auto firstValues = [](std::optional<quint32> seed) {
        server::Options options = test::ServerTest::testOptions();
        options.randomSeed = seed;
        server::StandInServer server(options);
        return QStringList{server.issueTokenForTesting("13800138000"), server.issueTokenForTesting("13900139000")};
    };
    const QStringList seeded = firstValues(test::ServerTest::kRandomSeed);
    EXPECT_EQ(seeded, firstValues(test::ServerTest::kRandomSeed));
    // Guards the equality above, which a constant token would also pass.
    EXPECT_NE(seeded[0], seeded[1]);
    EXPECT_NE(seeded, firstValues(test::ServerTest::kRandomSeed + 1));
    EXPECT_NE(firstValues(std::nullopt), firstValues(std::nullopt)); // the system's source
}

} // namespace
} // namespace servertest
