#pragma once

#include "classifieds/ClassifiedsPublishForm.h"

// "发布信息" for a second-hand offer: title, price, description, up to six photos,
// contact, mobile and "个人" or "商家". "发布" sends it to "shopUsed/add" under the
// chosen city; "预览" shows it as its detail page will.
class JQXSecondHandPublishViewController : public ClassifiedsPublishForm {
    Q_OBJECT
public:
    static constexpr int kPhotoLimit = 6;
    static inline const QString kDescribeHint = QStringLiteral("请输入商品描述");

    explicit JQXSecondHandPublishViewController(QObject *parent = nullptr);
    ~JQXSecondHandPublishViewController() override;

    ui::TextField *titleField() const { return rowField(0); }
    ui::TextField *rentField() const { return rowField(1); }

    void previewButtonCilck() override;
    void sureButtonCilck() override;
    void sendPosts();
    // The form as "shopUsed/add" takes it, with the stored pictures' addresses.
    QVariantMap publishParameters(const QStringList &pictureUrls) const;

protected:
    rx::Disposable publish(const QStringList &pictureUrls, std::function<void(const SuccessBaseModel &)> answered,
                           std::function<void(const rx::Error &)> failed) override;
};
