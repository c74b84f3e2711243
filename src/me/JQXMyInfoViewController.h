/*
 * Lays out the profile page as a table whose controller is its own data source and delegate, with
 * a cell class that turns one JQXMyInfoUIModel into a row. Data and requests sit in the view model
 * held by the binding; the controller keeps the page's widgets, the avatar upload's state and the
 * timers. Widgets are reached through QPointer, which turns null when Qt destroys the widget, so
 * the accessors can return null before the page is built and after it is gone.
 */
#pragma once

#include "core/ui/kit/ViewModelBinding.h"
#include "platform/foundation/Clock.h"
#include "platform/rx/Disposable.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"

#include <QImage>
#include <QPointer>

#include "me/JQXMyInfoViewModel.h"
struct JQXMyInfoUIModel;
namespace ui {
class Button;
class ImageView;
class Label;
class TextField;
class View;
} // namespace ui

// A row of the profile page: title, value field, avatar picture, arrow.
class JQXMyInfoCell : public ui::TableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("MyInfoCell");
    explicit JQXMyInfoCell(QWidget *parent = nullptr);
    // The model's three flags differ from row to row: only the nickname sets isEdit and only the
    // avatar sets isArrowAndImage. A cell that later serves another row needs each flag applied
    // again, off as well as on.
    void setCellData(const JQXMyInfoUIModel &model);
    ui::TextField *contentTF() const { return m_contentTF; }
    ui::ImageView *headImageView() const { return m_headImageView; }
    void layoutSubviews() override;

private:
    QPointer<ui::Label> m_titleLabel;
    QPointer<ui::TextField> m_contentTF;
    QPointer<ui::ImageView> m_headImageView;
    QPointer<ui::ImageView> m_rightArrowView;
    QPointer<ui::View> m_lineView;
};

// "信息设置": the user's profile, edited in place, saved by "完成"; the logout.
class JQXMyInfoViewController : public ui::ViewController,
                                public ui::TableViewDataSource,
                                public ui::TableViewDelegate {
    Q_OBJECT
public:
    static constexpr qint64 kBackToTabMs = 1000;
    static constexpr qint64 kLoginPageMs = 2000;
    static constexpr int kAvatarSide = 160;

    explicit JQXMyInfoViewController(QObject *parent = nullptr);
    ~JQXMyInfoViewController() override;

    void setViewModel(JQXMyInfoViewModel *viewModel);
    JQXMyInfoViewModel *viewModel() const { return m_viewModel.get(); }
    // These three setters store the string and refresh nothing, so a change reaches the screen
    // only when the page next reads the field.
    void setSayState(const QString &state) { m_sayState = state; }
    void setAccountState(const QString &state) { m_accountState = state; }
    void setIconUrl(const QString &url) { m_iconUrl = url; }
    QString sayState() const { return m_sayState; }
    QString accountState() const { return m_accountState; }

    ui::TableView *tableView() const { return m_tableView; }
    ui::TextField *nickTF() const { return m_nickTF; }
    ui::TextField *sexTF() const { return m_sexTF; }
    ui::TextField *addressTF() const { return m_addressTF; }
    ui::View *picsView() const { return m_picsView; }
    // Outside the class this view is called sexView, inside it is m_bottomView; they are the same
    // object.
    ui::View *sexView() const { return m_bottomView; }
    // Separate from the address given to setIconUrl(), which goes to m_iconUrl and leaves this one
    // unchanged.
    QString imageUrl() const { return m_imageUrl; }
    bool isUploading() const { return m_uploading; }

    // The avatar after the picker: shrunk, shown, uploaded to the public space.
    void takeAvatar(const QImage &picture);
    void selectHeaderImage();
    void selectSexView(const QString &current);
    void selectSexBtn(int tag);
    void rightButtonClick();
    void logoutAccount();

    int numberOfSections(ui::TableView *tableView) override;
    int numberOfRows(ui::TableView *tableView, int section) override;
    ui::TableViewCell *cellForRow(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    qreal heightForRow(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    qreal heightForHeader(ui::TableView *tableView, int section) override;
    QWidget *viewForHeader(ui::TableView *tableView, int section) override;
    void didSelectRow(ui::TableView *tableView, const ui::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void setupNavgationBar();
    void styleBar();
    void addFootView();
    void contentUpdated(const QVariant &tag);
    void requestFailed(const rx::Error &error);
    void showPictures();
    void openRegionChooser();
    void sendSave();
    void saved();
    void requestLoginOut();
    void loggedOut();
    QString sexCode() const;
    void tip(const QString &text);

    ViewModelBinding<JQXMyInfoViewModel> m_viewModel;
    QString m_sayState;
    QString m_accountState;
    QString m_iconUrl;
    QString m_imageUrl;
    bool m_isUpdateImage = false;
    bool m_saveWaitsForUpload = false;
    bool m_showChosenRegion = true;
    QPointer<ui::TableView> m_tableView;
    QPointer<ui::TextField> m_nickTF;
    QPointer<ui::TextField> m_sexTF;
    QPointer<ui::TextField> m_addressTF;
    QPointer<ui::ImageView> m_headImageView;
    QPointer<ui::View> m_bottomView;
    QPointer<ui::ImageView> m_topImageView;
    QPointer<ui::ImageView> m_bottomImageView;
    QPointer<ui::View> m_picsView;
    QString m_friendCount, m_peachCount, m_topicCount;
    // Kept apart from m_bag, so one upload can be ended or replaced without dropping the page's
    // other subscriptions.
    rx::Disposable m_upload;
    bool m_uploading = false;
    platform::ScopedTimer m_timer;
    platform::ScopedTimer m_sexTimer;
    // Members are destroyed in reverse order: this bag first, then the timers and the upload, and
    // only afterwards the widget pointers and strings above, which a callback may still read.
    rx::DisposeBag m_bag;
};
