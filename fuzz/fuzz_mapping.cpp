// Feeds arbitrary bytes through the answer parsing and every mapping shape the
// clients use; any crash, hang or sanitizer report is a fault.
#include "core/models/JQXCollectModel.h"
#include "core/models/JQXDrawRecordModel.h"
#include "core/models/JQXMyAccountModel.h"
#include "core/models/JQXOPhoneCodeModel.h"
#include "core/models/JQXOrderProvinceModel.h"
#include "core/net/ClientMapping.h"
#include "core/session/JQXLoginModel.h"

#include <QJsonDocument>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    // fromRawData() wraps the fuzzer's buffer without copying it, so the byte array must not
    // outlive this call; it is a temporary that ends with the parse.
    const QJsonDocument doc =
        QJsonDocument::fromJson(QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)));
    // Input that is not valid JSON gives a null document and ends up here as an empty object, so
    // the mappings below still run. A top-level array is passed on as an array, which tests them
    // against the wrong outer type.
    const QJsonValue answer = doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());

    const auto envelope = SuccessBaseModel::fromJson(answer);
    (void)json::isSuccess(answer);
    (void)JQXLoginModel::fromJson(answer);
    (void)JQXMyAccountModel::fromJson(answer);
    (void)JQXOPhoneCodeModel::fromJson(answer);
    (void)mapping::listOf<JQXCollectModel>(answer);
    (void)mapping::listOf<JQXDrawRecordModel>(answer);
    (void)mapping::listOf<JQXOrderProvinceModel>(answer);
    (void)json::text(answer, u"resultCode.a.b.c");
    (void)json::int64(envelope.resultCode, u"count");
    return 0;
}
