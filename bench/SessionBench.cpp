/*
 * Times three pieces of session work: saving a login answer to the shared store, reading the
 * profile back through its getters, and computing the sign value of a login body. Save and read
 * work on the one store that sharedInstance() returns, so the read benchmark saves its own data
 * first and depends on neither run order nor a filter. Inputs are built ahead of the timed loops,
 * which keeps JSON parsing out of the figures.
 */
#include "core/net/JQXSign.h"
#include "core/session/JQXLoginModel.h"
#include "core/session/JQXUserInfoManagerShared.h"

#include <benchmark/benchmark.h>

#include <QJsonDocument>
#include <QJsonObject>

namespace {

JQXLoginModel fullLoginAnswer() {
    // A syntax slip in this text would raise no error: the parse gives a null document, object()
    // turns that into an empty object, and both session benchmarks would quietly time a nearly
    // empty model.
    const QByteArray json = R"({
      "code": 10000, "message": "登录成功",
      "resultCode": {
        "token": "3f2a9c1e8b7d4c6a9e0f1b2c3d4e5f60", "id": 1001, "nickName": "小明", "mobile": "13800000000",
        "imgUrl": "http://127.0.0.1:8642/images/a.png", "money": "12.50", "type": 2, "passwd": "secret",
        "accountId": "acc_1001", "sex": "1", "grade": 3, "score": 250, "city": "杭州", "cityId": "330100",
        "country": "西湖区", "countryId": 330106, "province": "浙江", "provinceId": "330000", "bind": "1",
        "credit": 99.5, "memberType": "0", "loginStatue": "0"
      }
    })";
    return JQXLoginModel::fromJson(QJsonDocument::fromJson(json).object());
}

// One login answer written to the user defaults, each key encrypted and written through.
void BM_SessionSaveAllFields(benchmark::State &state) {
    const JQXLoginModel model = fullLoginAnswer();
    auto &store = JQXUserInfoManagerShared::sharedInstance();
    // Passes after the first write values equal to the ones already stored, so the figure is for
    // overwriting a session.
    for (auto _ : state)
        store.loginSuccessfulSaveData(model);
}
BENCHMARK(BM_SessionSaveAllFields)->Unit(benchmark::kMicrosecond);

// Every reader once, as a page that shows the whole profile does.
void BM_SessionReadAllFields(benchmark::State &state) {
    auto &store = JQXUserInfoManagerShared::sharedInstance();
    store.loginSuccessfulSaveData(fullLoginAnswer());
    using Reader = QString (JQXUserInfoManagerShared::*)() const;
    // The readers share one signature, so a single loop can call them through member pointers. An
    // iteration is all 21 calls together; adding a reader here raises the reported time.
    const Reader readers[] = {
        &JQXUserInfoManagerShared::readUid,         &JQXUserInfoManagerShared::readToken,
        &JQXUserInfoManagerShared::readAmount,      &JQXUserInfoManagerShared::readNickName,
        &JQXUserInfoManagerShared::readHeaderUrl,   &JQXUserInfoManagerShared::readLoginType,
        &JQXUserInfoManagerShared::readLoginPwd,    &JQXUserInfoManagerShared::readAccountId,
        &JQXUserInfoManagerShared::readSex,         &JQXUserInfoManagerShared::readGrade,
        &JQXUserInfoManagerShared::readScore,       &JQXUserInfoManagerShared::readProvince,
        &JQXUserInfoManagerShared::readProvinceId,  &JQXUserInfoManagerShared::readCity,
        &JQXUserInfoManagerShared::readCityId,      &JQXUserInfoManagerShared::readCountry,
        &JQXUserInfoManagerShared::readCountryId,   &JQXUserInfoManagerShared::readBind,
        &JQXUserInfoManagerShared::readCredit,      &JQXUserInfoManagerShared::readMemberType,
        &JQXUserInfoManagerShared::readDeviceToken,
    };
    for (auto _ : state)
        for (const Reader r : readers)
            benchmark::DoNotOptimize((store.*r)());
}
BENCHMARK(BM_SessionReadAllFields)->Unit(benchmark::kMicrosecond);

// The "sign" value of one password login.
void BM_SignLoginBody(benchmark::State &state) {
    // QJsonObject keeps its keys sorted, so the order of these entries has no effect on what gets
    // signed.
    const QJsonObject fields{{QStringLiteral("mobile"), QStringLiteral("13800000000")},
                             {QStringLiteral("password"), QStringLiteral("secret")},
                             {QStringLiteral("deviceId"), QStringLiteral("5B0C2F6E-93A1-4D1E-8A57-2C419E0B7D36")},
                             {QStringLiteral("pushToken"), QStringLiteral("0a1b2c3d4e5f")},
                             {QStringLiteral("nonce"), QStringLiteral("n-1700000000")}};
    for (auto _ : state)
        benchmark::DoNotOptimize(JQXSign::signedValue(fields));
}
BENCHMARK(BM_SignLoginBody)->Unit(benchmark::kMicrosecond);

} // namespace
