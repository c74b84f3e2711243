#pragma once

#include "kits/ecommerce/ECommerceKit.h"

#include <memory>

class QNetworkAccessManager;

namespace kits {

// Uploads to the stand-in service's picture store: a multipart POST of "token" (the
// program's session, kits::sessionToken()), "space" (the space's own name), "dir",
// "name" and "file" to the image host's "upload", answered with the envelope whose
// "resultCode"."url" is a public picture's address. Without a session nothing is sent.
class LocalECMediaStore : public ECMediaStore {
public:
    LocalECMediaStore();
    ~LocalECMediaStore() override;

    rx::Disposable upload(const MediaUpload &upload, MediaProgress progress, MediaSuccess success,
                          MediaFailure failure) override;

    // A picture's upload gives up after this long without its answer.
    static constexpr qint64 kTimeoutMs = 60000;

private:
    std::unique_ptr<QNetworkAccessManager> m_network;
};

} // namespace kits
