/*
 * Builds the profile rows from the session store, sends the page's three requests, and settles
 * which region a save uses. A region picked by the user lives in the user defaults under six keys,
 * apart from the one in the session store, until clearChosenRegion() removes it; regionToSave()
 * weighs the two. The region helpers, the masking and the nickname limit are static and touch no
 * member, so they work without a view model.
 */
#include "me/JQXMyInfoViewModel.h"

#include "core/net/ModelRequest.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "platform/foundation/UserDefaults.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>

namespace {
QString withoutBlanks(QString text) {
    // Blanks inside a name go too, not just those at the ends: "A B" becomes "AB".
    static const QRegularExpression blanks(QStringLiteral("\\s"));
    return text.remove(blanks);
}
} // namespace

const QStringList &JQXMyInfoViewModel::regionKeys() {
    // The order is a contract: chosenRegion() and saveChosenRegion() match values to keys by
    // position, so a reordered or added key means changing both.
    static const QStringList keys{QStringLiteral("Province"), QStringLiteral("ProvinceId"),
                                  QStringLiteral("City"),     QStringLiteral("CityId"),
                                  QStringLiteral("Country"),  QStringLiteral("CountryId")};
    return keys;
}

JQXMyInfoViewModel::JQXMyInfoViewModel(QObject *parent) : BaseViewModel(parent) {}

JQXMyInfoViewModel::~JQXMyInfoViewModel() = default;

// Appends without clearing, so a second call without clearMyInfoArray() in between leaves four
// sections instead of two.
void JQXMyInfoViewModel::assemblyMyInfoData() {
    const auto &store = JQXUserInfoManagerShared::sharedInstance();
    JQXMyInfoUIModel head{QStringLiteral("头像"), QString(), false, true, false};
    JQXMyInfoUIModel nick{QStringLiteral("昵称"), store.readNickName(), true, false, false};
    JQXMyInfoUIModel account{QStringLiteral("账号"), maskAccountId(store.readAccountId()), false, false, true};
    JQXMyInfoUIModel sex{QStringLiteral("性别"), store.readSex(), false, false, true};
    JQXMyInfoUIModel region{QStringLiteral("地区"), storedRegion().text(), false, false, true};
    m_myInfoArray.append({head, nick, account});
    m_myInfoArray.append({sex, region});
}

void JQXMyInfoViewModel::requestPersonalPicsInfo(const QVariantMap &params) {
    requestModel(this, m_service.serviceRequestPersonalPics(params), &JQXMyInfoViewModel::m_personalPicsModel,
                 kPersonalPics);
}

void JQXMyInfoViewModel::requestUpdateInfo(const QVariantMap &params, const QList<QImage> &images) {
    requestModel(this, m_service.serviceRequestUpdateInfo(params, images), &JQXMyInfoViewModel::m_myInfoModel,
                 kUploadInfo);
}

void JQXMyInfoViewModel::requestLogout() {
    requestModel(this, m_service.serviceRequestLogout(), &JQXMyInfoViewModel::m_logoutModel, kLogout);
}

QString JQXMyInfoViewModel::maskAccountId(const QString &accountId) {
    QString masked = accountId;
    // "abcdefghij" becomes "abc****hij" and "abcde" becomes "abc**"; up to three characters pass
    // unmasked.
    for (qsizetype i = 3; i < 7 && i < masked.size(); ++i)
        masked[i] = QLatin1Char('*');
    return masked;
}

QString JQXMyInfoViewModel::limitNickName(const QString &text) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    qsizetype end = 0;
    while (count < kNickNameLimit) {
        // Gives -1 past the end, so a text of fewer than eight characters comes back whole. Seven
        // letters and an emoji of two UTF-16 units end at 9, which keeps the emoji complete.
        const qsizetype next = finder.toNextBoundary();
        if (next < 0)
            return text;
        end = next;
        ++count;
    }
    return text.left(end);
}

JQXRegion JQXMyInfoViewModel::storedRegion() {
    const auto &store = JQXUserInfoManagerShared::sharedInstance();
    return {withoutBlanks(store.readProvince()), withoutBlanks(store.readProvinceId()),
            withoutBlanks(store.readCity()),     withoutBlanks(store.readCityId()),
            withoutBlanks(store.readCountry()),  withoutBlanks(store.readCountryId())};
}

std::optional<JQXRegion> JQXMyInfoViewModel::chosenRegion() {
    const platform::UserDefaults &defaults = platform::UserDefaults::standard();
    // One stored name is enough to count as a choice; ids without a name are not.
    if (!defaults.contains(QStringLiteral("Province")) && !defaults.contains(QStringLiteral("City")) &&
        !defaults.contains(QStringLiteral("Country")))
        return std::nullopt;
    QStringList values;
    for (const QString &key : regionKeys())
        values << defaults.stringForKey(key);
    return JQXRegion{values[0], values[1], values[2], values[3], values[4], values[5]};
}

void JQXMyInfoViewModel::saveChosenRegion(const JQXRegion &region) {
    platform::UserDefaults &defaults = platform::UserDefaults::standard();
    const QStringList values{region.province, region.provinceId, region.city,
                             region.cityId,   region.country,    region.countryId};
    for (int i = 0; i < regionKeys().size(); ++i) {
        defaults.removeObjectForKey(regionKeys()[i]);
        defaults.setString(values[i], regionKeys()[i]);
    }
}

void JQXMyInfoViewModel::clearChosenRegion() {
    platform::UserDefaults &defaults = platform::UserDefaults::standard();
    for (const QString &key : regionKeys())
        defaults.removeObjectForKey(key);
}

JQXRegion JQXMyInfoViewModel::regionToSave() {
    const JQXRegion stored = storedRegion();
    const std::optional<JQXRegion> chosen = chosenRegion();
    // Only the joined names are compared, so a choice with the same three names returns the stored
    // region, its ids included.
    if (!chosen || chosen->text() == stored.text())
        return stored;
    return *chosen;
}
