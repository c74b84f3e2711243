#pragma once

#include "core/models/JQXOrderProvinceModel.h"
#include "core/ui/kit/ViewModelBinding.h"
#include "core/ui/pages/JQXBaseViewController.h"
#include "platform/foundation/Clock.h"
#include "platform/rx/Disposable.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "shop/address/JQXAddAddressViewModel.h"
#include "shop/address/JQXSelectField.h"
#include "shop/data/JQXOrderMyAddressModel.h"

#include <QPointer>

#include <functional>
#include <optional>

// "填写地址": a new delivery address, or changes to a stored one. Regions are picked
// level by level from the service's lists, type and receipt time from fixed ones, all
// in the one-wheel pop-up; six checks run before anything is sent, and a success
// returns to the opener one second after "保存成功".
class JQXAddAddressViewController : public JQXBaseViewController {
    Q_OBJECT
public:
    using Block = std::function<void(const JQXOrderMyAddressModel &)>;
    enum Tag { kProvinceTag = 1, kCityTag = 2, kAreaTag = 3, kTypeTag = 4, kTimeTag = 5 };

    static inline const QString kTitle = QStringLiteral("填写地址");
    static inline const QString kSaved = QStringLiteral("保存成功");
    static inline const QString kSaveFailed = QStringLiteral("保存失败");
    static constexpr qint64 kBackDelayMs = 1000;
    static constexpr int kPhoneMaxLength = 11;

    explicit JQXAddAddressViewController(QObject *parent = nullptr);
    ~JQXAddAddressViewController() override;

    JQXAddAddressViewModel *viewModel() const;
    // Takes the view model; set by the opener before the page shows.
    void setViewModel(JQXAddAddressViewModel *viewModel);
    // Receives a newly added address when the page below is the pay-order page.
    void setBlock(Block block) { m_block = std::move(block); }

    // The fixed choices, made anew for each pop-up.
    static QList<JQXOrderProvinceModel> addressTypes();
    static QList<JQXOrderProvinceModel> receiptTimes();

    ui::ScrollView *scrollView() const { return m_scrollView; }
    ui::TextField *consigneeField() const { return m_consigneeField; }
    ui::TextField *photoNumberField() const { return m_photoNumberField; }
    ui::TextField *addressDetailField() const { return m_addressDetailField; }
    JQXSelectField *selectField(Tag tag) const;
    ui::Button *sureBtn() const { return m_sureBtn; }

    const std::optional<JQXOrderProvinceModel> &provinceModel() const { return m_provinceModel; }
    const std::optional<JQXOrderProvinceModel> &cityModel() const { return m_cityModel; }
    const std::optional<JQXOrderProvinceModel> &areaModel() const { return m_areaModel; }
    const std::optional<JQXOrderProvinceModel> &typeModel() const { return m_typeModel; }
    const std::optional<JQXOrderProvinceModel> &timeModel() const { return m_timeModel; }
    const std::optional<JQXOrderMyAddressModel> &addressModel() const { return m_addressModel; }

    // A tap on a select field.
    void btnSelect(JQXSelectField *field);
    void packUpKeyboard();
    void addProvincePopView();
    void addCityPopView();
    void addAreaPopView();
    void addTypeView();
    void addReceiptTimeView();
    // "保存": the checks, then requestUploadInfo.
    void saveAddress();
    void requestUploadInfo();

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void contentUpdated(const QVariant &tag);
    void configNavgationBar();
    void createScrollView();
    void getUserInfo();
    void getAddressInfo();
    void getOrderInfo();
    void createSureBtn();
    void editAddressInfo();
    // The row's caption and field below the last divider, then the row's divider.
    void addRow(const QString &caption, QWidget *field, qreal fieldRightInset, const char *dividerColor);
    ui::TextField *createBaceTextField(const QString &placeholder);
    JQXSelectField *createBaceSelectLabel(const QString &placeholder, Tag tag);
    void saved();
    void returnToOpener();
    // Shows the list in the pop-up; a choice lands in `apply`.
    void showPop(const QList<JQXOrderProvinceModel> &list, const QString &title,
                 void (JQXAddAddressViewController::*apply)(const JQXOrderProvinceModel &));
    void chooseProvince(const JQXOrderProvinceModel &province);
    void chooseCity(const JQXOrderProvinceModel &city);
    void chooseArea(const JQXOrderProvinceModel &area);
    void chooseType(const JQXOrderProvinceModel &type);
    void chooseTime(const JQXOrderProvinceModel &time);
    // The first save check that fails, if any.
    std::optional<QString> refusal() const;

    ViewModelBinding<JQXAddAddressViewModel> m_viewModel;
    Block m_block;
    QPointer<ui::ScrollView> m_scrollView;
    qreal m_preview = 0; // the bottom of the last divider laid out
    QPointer<ui::TextField> m_consigneeField;
    QPointer<ui::TextField> m_photoNumberField;
    QPointer<JQXSelectField> m_provinceLabel;
    QPointer<JQXSelectField> m_cityLabel;
    QPointer<JQXSelectField> m_countryLabel;
    QPointer<JQXSelectField> m_classifyLabel;
    QPointer<ui::TextField> m_addressDetailField;
    QPointer<JQXSelectField> m_timeLabel;
    QPointer<ui::Button> m_sureBtn;
    std::optional<JQXOrderProvinceModel> m_provinceModel;
    std::optional<JQXOrderProvinceModel> m_cityModel;
    std::optional<JQXOrderProvinceModel> m_areaModel;
    std::optional<JQXOrderProvinceModel> m_typeModel;
    std::optional<JQXOrderProvinceModel> m_timeModel;
    std::optional<JQXOrderMyAddressModel> m_addressModel;
    bool m_saved = false;
    platform::ScopedTimer m_backTimer;
    rx::DisposeBag m_bag; // last: subscriptions end first
};
