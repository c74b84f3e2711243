#pragma once

#include "core/models/JQXOrderProvinceModel.h"
#include "core/ui/kit/ViewModelBinding.h"
#include "core/ui/pages/JQXBaseViewController.h"
#include "platform/rx/Disposable.h"
#include "shop/address/JQXAreaViewModel.h"
#include "shop/address/JQXSelectField.h"

#include <QList>
#include <QPointer>
#include <QVariant>

#include <functional>
#include <optional>

// "选择地区": a home region in three levels, province, city and area, each picked from
// the service's list for the level above. "确定" hands [province, city, area] to
// sendAreaBlock; the back button calls only backAreaBlock.
class JQXSelectAreaViewController : public JQXBaseViewController {
    Q_OBJECT
public:
    using SendAreaBlock = std::function<void(const QList<JQXOrderProvinceModel> &)>;
    using BackAreaBlock = std::function<void(const QVariant &)>;
    enum Tag { kProvinceTag = 1, kCityTag = 2, kAreaTag = 3 };

    static inline const QString kTitle = QStringLiteral("选择地区");
    static constexpr int kFieldWidth = 75;
    static constexpr int kGap = 5;

    explicit JQXSelectAreaViewController(QObject *parent = nullptr);
    ~JQXSelectAreaViewController() override;

    JQXAreaViewModel *viewModel() const;
    // Takes the view model; set by the opener before the push.
    void setViewModel(JQXAreaViewModel *viewModel);
    void setSendAreaBlock(SendAreaBlock block) { m_sendAreaBlock = std::move(block); }
    void setBackAreaBlock(BackAreaBlock block) { m_backAreaBlock = std::move(block); }

    // The level's field, or null before the level above was chosen.
    JQXSelectField *field(Tag tag) const;
    const std::optional<JQXOrderProvinceModel> &provinceModel() const { return m_provinceModel; }
    const std::optional<JQXOrderProvinceModel> &cityModel() const { return m_cityModel; }
    const std::optional<JQXOrderProvinceModel> &countryModel() const { return m_countryModel; }

    void btnSelect(JQXSelectField *field);
    void leftButtonClick() override;
    void rightButtonClick() override;
    void showLoginView();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void contentUpdated(const QVariant &tag);
    void configNavgationBar();
    void createProvinceLabel();
    void createCityLabel();
    void createCountryLabel();
    JQXSelectField *createBaceSelectLabel(const QString &word, Tag tag, const QRectF &frame);
    void addProvincePopView();
    void addCityPopView();
    void addAreaPopView();
    void chooseProvince(const JQXOrderProvinceModel &province);
    void chooseCity(const JQXOrderProvinceModel &city);
    void chooseArea(const JQXOrderProvinceModel &area);

    ViewModelBinding<JQXAreaViewModel> m_viewModel;
    SendAreaBlock m_sendAreaBlock;
    BackAreaBlock m_backAreaBlock;
    std::optional<JQXOrderProvinceModel> m_provinceModel;
    std::optional<JQXOrderProvinceModel> m_cityModel;
    std::optional<JQXOrderProvinceModel> m_countryModel;
    QPointer<ui::Label> m_caption;
    QPointer<JQXSelectField> m_provinceLabel;
    QPointer<JQXSelectField> m_cityLabel;
    QPointer<JQXSelectField> m_countryLabel;
    rx::DisposeBag m_bag; // last: subscriptions end first
};
