#pragma once

#include "classifieds/ClassifiedsPublishForm.h"

// "发布信息" for a house to rent: title, estate, rent, description, up to five room
// photos, contact, mobile and "个人" or "中介". "预览" shows the photos and the
// description; "完成" asks the same first, then sends the house to "renthouse/add"
// under the chosen city.
class JQXPublishHouseInfoController : public ClassifiedsPublishForm {
    Q_OBJECT
public:
    static constexpr int kPhotoLimit = 5;
    static inline const QString kDescribeHint = QStringLiteral("请输入房源描述");

    explicit JQXPublishHouseInfoController(QObject *parent = nullptr);
    ~JQXPublishHouseInfoController() override;

    ui::TextField *titleField() const { return rowField(0); }
    ui::TextField *addressField() const { return rowField(1); }
    ui::TextField *rentField() const { return rowField(2); }

    void previewButtonCilck() override;
    void sureButtonCilck() override;
    // The form as "renthouse/add" takes it, with the stored pictures' addresses.
    QVariantMap publishParameters(const QStringList &pictureUrls) const;

protected:
    rx::Disposable publish(const QStringList &pictureUrls, std::function<void(const SuccessBaseModel &)> answered,
                           std::function<void(const rx::Error &)> failed) override;

private:
    // What the preview asks: a description and a photo. Shows the alert otherwise.
    bool previewable();
};
