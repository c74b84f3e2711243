#pragma once

#include "core/models/JQXOrderProvinceModel.h"
#include "core/net/APIRequset.h"
#include "platform/ui/ViewController.h"
#include "shop/address/JQXSelectField.h"

#include <QColor>
#include <QFont>
#include <QJsonArray>
#include <QPointer>

#include <optional>

// "选择城市": the city the classifieds lists work with. A province, then one of its
// cities, each from the service's list; "确定" stores the city's name as the user
// default "city" and closes. It asks the service itself, as its request objects'
// delegate, and shows nothing when a request fails.
class JQXSelectCityController : public ui::ViewController, public APIRequestDelegate {
    Q_OBJECT
public:
    enum Tag { kProvinceTag = 1, kCityTag = 2 };
    static inline const QString kTitle = QStringLiteral("选择城市");
    static inline const QString kCityKey = QStringLiteral("city");
    static constexpr int kFieldWidth = 80;

    explicit JQXSelectCityController(QObject *parent = nullptr);
    ~JQXSelectCityController() override;

    JQXSelectField *provinceLabel() const { return m_provinceLabel; }
    JQXSelectField *cityLabel() const { return m_cityLabel; }
    const std::optional<JQXOrderProvinceModel> &provinceModel() const { return m_provinceModel; }
    const std::optional<JQXOrderProvinceModel> &cityModel() const { return m_cityModel; }
    QString regionId() const { return m_regionId; }
    QString city() const { return m_city; }

    void requsetProvince();
    void requsetCity();
    void btnSelect(JQXSelectField *field);
    void rightButtonClick();
    void leftButtonClick();

    void getDataAndUrl(const QJsonValue &data, const QString &url) override;
    void getDataError() override {}

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void configNavgationBar();
    void createProvinceLabel();
    void createCityLabel();
    JQXSelectField *createBaceSelectLabel(const QString &word, Tag tag, const QRectF &frame);
    void chooseProvince(const JQXOrderProvinceModel &province);
    void chooseCity(const JQXOrderProvinceModel &city);

    QPointer<JQXSelectField> m_provinceLabel;
    QPointer<JQXSelectField> m_cityLabel;
    std::optional<JQXOrderProvinceModel> m_provinceModel;
    std::optional<JQXOrderProvinceModel> m_cityModel;
    QString m_regionId;
    QString m_city;
    QString m_provinceURL;
    QString m_cityURL;
    QJsonArray m_provinceDataArr;
    QJsonArray m_cityDataArr;
    // How the navigation controller's bar looked before this page dressed it.
    struct BarLook {
        QColor bar;
        QColor tint;
        QColor title;
        QFont titleFont;
    };
    std::optional<BarLook> m_barBefore;
};
