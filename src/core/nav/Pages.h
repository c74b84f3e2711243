#pragma once

#include "core/models/JQXOrderProvinceModel.h"
#include "core/nav/PageRouter.h"
#include "kits/im/IMTypes.h"
#include "platform/ui/IndexPath.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

namespace kits {
class IMKit;
}
struct JQXCommunityInfoModel;
struct JQXHomeFeelAttentionModel;

// The pages one feature opens in another, by id and with what each takes. The feature
// named first in the id installs the page in its own install function.
namespace pages {

// account: the login page.
struct LoginArgs {
    int returnType = 0; // where it goes back to: the start-up gate gives 1
};
inline constexpr nav::PageId<const LoginArgs &> Login{"account.login"};

// me
inline constexpr nav::PageId<> UserAgreement{"me.userAgreement"};
inline constexpr nav::PageId<> PeachRules{"me.rp"};
// "设置" for the page it is opened from: the shake page's sound, or the messaging home
// page's sound and vibration.
struct SettingsArgs {
    enum class From { Shake, Messaging };
    From from = From::Messaging;
};
inline constexpr nav::PageId<const SettingsArgs &> Settings{"me.settings"};

// circle
inline constexpr nav::PageId<> Circle{"circle.circle"};
inline constexpr nav::PageId<> CircleSearch{"circle.search"};
// A person's space; the counts are shown as given (empty when the opener has none).
struct PersonalSpaceArgs {
    QString accountId{};
    QString uid{};
    QString friendCount{};
    QString peachCount{};
    QString topicCount{};
    QString nickName{};
    QString imageUrl{};
    QString navColor{}; // the entry kind: "2" the dark bar of the circle, else the light one
};
inline constexpr nav::PageId<const PersonalSpaceArgs &> PersonalSpace{"circle.personalSpace"};

// friends
// The person page: account id, whether a friend, entry kind.
inline constexpr nav::PageId<QString, bool, QString> PersonMaterial{"friends.person"};
inline constexpr nav::PageId<> FriendCircle{"friends.circle"};
inline constexpr nav::PageId<const kits::IMPerson &, const std::shared_ptr<kits::IMKit> &> ChatInfo{"friends.chatInfo"};

// messaging: the pages the "diz" tab hosts, and the person search.
inline constexpr nav::PageId<> ConversationList{"messaging.conversations"};
inline constexpr nav::PageId<> Contacts{"messaging.contacts"};
inline constexpr nav::PageId<> Tribes{"messaging.tribes"};
struct SearchContactArgs {
    bool fromCommunity = false; // then the page sets up its own bar, "添加老乡"
};
inline constexpr nav::PageId<const SearchContactArgs &> SearchContact{"messaging.searchContact"};

// posts
// A listed post's detail; `praised` hears the new praise count given there.
struct PostDetailsArgs {
    QStringList images;
    QStringList thumbs;
    const JQXHomeFeelAttentionModel *attention = nullptr;
    const JQXCommunityInfoModel *post = nullptr;
    QString navColor; // empty: the page's own
    ui::IndexPath path;
    std::function<void(const QString &count)> praised;
};
inline constexpr nav::PageId<const PostDetailsArgs &> PostDetails{"posts.details"};
// Forwarding a post.
inline constexpr nav::PageId<const JQXCommunityInfoModel &> ForwardPost{"posts.forward"};
// Peaches for a post: its id and the bar colour (empty: the page's own).
inline constexpr nav::PageId<QString, QString> SendFlower{"posts.sendFlower"};
// A new post in the community of that id.
inline constexpr nav::PageId<QString> SendPost{"posts.sendPost"};
// The peach records of a user: kind, user id.
inline constexpr nav::PageId<int, QString> FlowerRecords{"posts.flowerRecords"};

// wallet
inline constexpr nav::PageId<> Balance{"wallet.balance"};
inline constexpr nav::PageId<> MyPeach{"wallet.myPeach"};
// Giving peaches to a person in a chat; `sent` hears the count given.
inline constexpr nav::PageId<QString, std::function<void(const QString &count)>> SendPeach{"wallet.sendPeach"};

// shop
inline constexpr nav::PageId<> MyOrders{"shop.orders"};
inline constexpr nav::PageId<> MyAddresses{"shop.addresses"};
inline constexpr nav::PageId<> SelectCity{"shop.selectCity"};
// The detail of a group buy's group, by its id.
inline constexpr nav::PageId<QString> GroupDetail{"shop.groupDetail"};
// The region chooser: the chosen province, city and district, or a back-out.
inline constexpr nav::PageId<std::function<void(const QList<JQXOrderProvinceModel> &)>,
                             std::function<void(const QVariant &)>>
    SelectArea{"shop.selectArea"};

// treasure
inline constexpr nav::PageId<> Collected{"treasure.collected"};
inline constexpr nav::PageId<> TreasureList{"treasure.list"};
// A won box: its packet id.
inline constexpr nav::PageId<QString> NewBox{"treasure.newBox"};

// classifieds
inline constexpr nav::PageId<> SeekWork{"classifieds.seekWork"};
inline constexpr nav::PageId<> Secondhand{"classifieds.secondhand"};
inline constexpr nav::PageId<> RentHouse{"classifieds.rentHouse"};

} // namespace pages
