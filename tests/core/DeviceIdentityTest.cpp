/*
 * Checks that a device identity is made on first demand, written to the keychain and answered from
 * there afterwards. UUID::getUUID is the way in, and KeyChainStore is the text layer over the raw
 * bytes that platform::Keychain holds. The tests plant, delete or spoil the one item and watch
 * which identity comes out.
 */
#include "core/session/KeyChainStore.h"
#include "core/session/UUID.h"

#include "AppTest.h"
#include "TableRows.h"
#include "platform/foundation/Keychain.h"

#include <QRegularExpression>

namespace {

const QString kItem = QStringLiteral("open_uuid");

bool isUpperUuid(const QString &text) {
    static const QRegularExpression form(
        QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
    return form.match(text).hasMatch();
}

class DeviceIdentity : public test::AppTest {};

TEST_F(DeviceIdentity, MadeOnceKeptInTheKeychainAndStable) {
    const QString first = UUID::getUUID();
    EXPECT_TRUE(isUpperUuid(first)) << first.toStdString();
    EXPECT_EQ(UUID::getUUID(), first);
    EXPECT_EQ(KeyChainStore::load(kItem), std::optional<QString>(first));
    EXPECT_TRUE(isUpperUuid(UUID::vendorIdentifier()));
}

TEST_F(DeviceIdentity, StoredIdentityWinsUntilTheItemIsDeleted) {
    const QString earlier = QStringLiteral("11111111-2222-3333-4444-555555555555");
    KeyChainStore::save(kItem, earlier);
    EXPECT_EQ(UUID::getUUID(), earlier);

    KeyChainStore::deleteKeyData(kItem);
    EXPECT_EQ(KeyChainStore::load(kItem), std::nullopt);
    // An identity remembered in memory would still answer the earlier value here, so deleting the
    // item has to be enough to forget it.
    const QString fresh = UUID::getUUID();
    EXPECT_NE(fresh, earlier);
    EXPECT_TRUE(isUpperUuid(fresh));
    EXPECT_EQ(KeyChainStore::load(kItem), std::optional<QString>(fresh));
}

struct ItemCase {
    const char *name;
    QByteArray raw;
    bool readable;
};

class KeychainItemData : public test::AppTest, public ::testing::WithParamInterface<ItemCase> {};

// Unreadable or empty data is replaced by a new identity instead of being sent.
TEST_P(KeychainItemData, ReadableTextOrANewIdentity) {
    // Writes past KeyChainStore, so that bytes which are not UTF-8 can get into the item at all.
    platform::Keychain::instance().save(kItem, kItem, GetParam().raw);
    const auto loaded = KeyChainStore::load(kItem);
    EXPECT_EQ(loaded.has_value(), GetParam().readable);

    const QString id = UUID::getUUID();
    // Empty text loads as a value but is no identity, so it goes the way of unreadable bytes: a
    // new UUID is made and stored over it.
    if (GetParam().readable && !GetParam().raw.isEmpty()) {
        EXPECT_EQ(id, QString::fromUtf8(GetParam().raw));
    } else {
        EXPECT_TRUE(isUpperUuid(id)) << id.toStdString();
        EXPECT_EQ(KeyChainStore::load(kItem), std::optional<QString>(id));
    }
}

// notUtf8 passes its length because it contains a zero byte, at which a plain C string would end.
// cutUtf8Sequence stops after two of the three bytes that \xE4 announces.
INSTANTIATE_TEST_SUITE_P(Data, KeychainItemData,
                         ::testing::Values(ItemCase{"identityText", "AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE", true},
                                           ItemCase{"emptyText", "", true},
                                           ItemCase{"notUtf8", QByteArray("\xFF\xFE\x00\x01", 4), false},
                                           ItemCase{"cutUtf8Sequence", "ABC\xE4\xB8", false}),
                         test::RowName());

} // namespace
