/*
 * Shows one box: the store, its advert, pictures, a sign-up form and a tool bar, and claims the
 * box's money after a wait. The detail request starts in viewDidLoad, and its successful answer
 * builds the sections, which layoutContent then stacks from top to bottom. All answers come
 * through contentUpdated, where the tag tells which request they belong to. Actions that need the
 * detail check for it first, because the tool bar exists before the answer does. Leaving the page
 * ends the music, the wait and the peach overlay.
 */
#include "treasure/JQXNewBoxInfoViewController.h"

#include "core/CommonUtls/NSStringValidation.h"
#include "core/net/Failure.h"
#include "core/net/TextNumber.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "core/ui/kit/Design.h"
#include "core/ui/kit/JQXLoading.h"
#include "core/ui/kit/ResourceImage.h"
#include "core/ui/pages/JQXWebViewController.h"
#include "platform/device/Phone.h"
#include "platform/foundation/Resources.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/media/MusicPlayer.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "platform/web/WebView.h"
#include "shake/JQXPeachOverlay.h"
#include "treasure/JQXBoxNavigator.h"
#include "treasure/JQXBoxPageParts.h"
#include "treasure/JQXBoxRules.h"

#include <QFontMetricsF>
#include <QLineEdit>

namespace {

const QString kNoticeTitle = QStringLiteral("温馨提示");
// Holds the form's parts: the button ends at 114.5 + 44 = 158.5, and the grey band fills the last
// 10, from 160 to 170.
constexpr qreal kFormHeight = 170;
constexpr qreal kRowHeight = 44;

// Calls show() itself, because many of these views are added after the page is on screen, and Qt
// does not show such late children on its own.
ui::View *plainView(QWidget *parent, const QColor &color, const QString &name = {}) {
    auto *v = new ui::View(parent);
    v->setBackgroundColor(color);
    if (!name.isEmpty())
        v->setObjectName(name);
    v->show();
    return v;
}

ui::Label *label(QWidget *parent, const QString &name, qreal size, const QColor &color) {
    auto *l = new ui::Label(parent);
    l->setObjectName(name);
    l->setFont(ui::Font::systemFont(size));
    l->setTextColor(color);
    l->show();
    return l;
}

QFont textFont() {
    return ui::Font::systemFont(16);
}

qreal lineHeight() {
    return QFontMetricsF(textFont()).lineSpacing();
}

// The height limit is so large that in practice only the width restricts the text, and the result
// is its full wrapped height.
qreal contentHeight(const QString &text, qreal width) {
    return NSStringValidation::contentSizeWithText(text, textFont(), QSizeF(width, 1e7)).height();
}

// Only the exact text "on" counts; any other stored value means no sound.
bool soundOn() {
    return platform::UserDefaults::standard().stringForKey(QStringLiteral("Sound")) == QLatin1String("on");
}

} // namespace

JQXNewBoxInfoViewController::JQXNewBoxInfoViewController(QObject *parent) : JQXBaseViewController(parent) {}

JQXNewBoxInfoViewController::~JQXNewBoxInfoViewController() {
    // Covers a page destroyed while the peaches still show.
    if (m_peachView)
        m_peachView->remove();
}

void JQXNewBoxInfoViewController::openFromList(ui::ViewController *opener, const QString &packetId) {
    ui::NavigationController *nav = opener->navigationController();
    // Checked before the page is created, so nothing is left without an owner when there is
    // nowhere to push it.
    if (!nav)
        return;
    auto *box = new JQXNewBoxInfoViewController;
    box->setPacketId(packetId);
    // With this status contentUpdated does not start the claim wait, so a box opened from a list
    // is only viewed. Like the id and the view model, it has to be set before the push, as loading
    // the page uses them.
    box->setStatus(QStringLiteral("1"));
    box->setViewModel(new JQXTreasureBoxInfoViewModel);
    box->setHidesBottomBarWhenPushed(true);
    nav->pushViewController(box, true);
}

// Loading

void JQXNewBoxInfoViewController::viewDidLoad() {
    JQXBaseViewController::viewDidLoad();
    m_isTime = false;
    // The handlers are bound before requestHttp, so its answer has somewhere to go.
    m_viewModel.bind(this, m_bag, &JQXNewBoxInfoViewController::contentUpdated,
                     &JQXNewBoxInfoViewController::requestFailed);
    configNavigationBar();
    requestHttp();
    m_navigator = treasure::makeNavigator(this, m_player);
    createScrollView();
    createToolBarView();
}

void JQXNewBoxInfoViewController::configNavigationBar() {
    if (ui::NavigationController *nav = navigationController())
        nav->setNavigationBarHidden(true);
    treasure::configBoxBar(navigationBarView(), this, QStringLiteral("优惠活动"), 16);
    navigationBarView()->titleLabel()->setFont(ui::Font::systemFont(20));
}

void JQXNewBoxInfoViewController::requestHttp() {
    // Without an id nothing is sent and no indicator is shown, and the page keeps its bars without
    // any sections.
    if (m_packetId.isEmpty()) {
        showTip(QStringLiteral("宝箱信息有误"));
        return;
    }
    // Taken down by contentUpdated or requestFailed, whichever answers.
    showHud();
    m_viewModel->requestBoxInfo({{QStringLiteral("token"), JQXUserInfoManagerShared::sharedInstance().readToken()},
                                 {QStringLiteral("packetId"), m_packetId}});
}

void JQXNewBoxInfoViewController::createScrollView() {
    auto *line = plainView(view(), Design::hex("#b2b2b2"), QStringLiteral("navigationLine"));
    line->setFrame(QRectF(0, NavigatonBarView::kHeight, ui::Screen::width(), 0.5));
    m_scrollView = new ui::ScrollView(view());
    m_scrollView->setObjectName(QStringLiteral("boxScrollView"));
    m_scrollView->setBackgroundColor(Qt::white);
    m_scrollView->show();
    viewDidLayoutSubviews();
}

void JQXNewBoxInfoViewController::viewDidLayoutSubviews() {
    JQXBaseViewController::viewDidLayoutSubviews();
    const qreal w = view()->width();
    const qreal h = view()->height();
    // The scroll view takes what is left between the line under the navigation bar and the tool
    // bar. Both views are checked because layout also runs before they are made.
    if (m_scrollView)
        m_scrollView->setFrame(
            QRectF(0, NavigatonBarView::kHeight + 0.5, w, h - NavigatonBarView::kHeight - 0.5 - kToolbarHeight));
    if (m_toolbarView)
        m_toolbarView->setFrame(QRectF(0, h - kToolbarHeight, w, kToolbarHeight));
    layoutContent();
}

// Answers

void JQXNewBoxInfoViewController::contentUpdated(const QVariant &tag) {
    // One indicator serves all requests, so any answer takes it down.
    hideHud();
    const QString name = tag.toString();
    if (name == JQXTreasureBoxInfoViewModel::kBoxInfoTag) {
        // A refused detail builds no sections, and hasDetail stays false for the actions that ask
        // it.
        if (!detail().isSuccess()) {
            showTip(detail().message);
            return;
        }
        // Each of these makes new views and adds to the picture lists, so they are meant to run
        // once per page. The company view comes first because layoutContent does nothing without
        // it.
        createCompanyInfoView();
        createAdvInfo();
        createAdvImages();
        createActivityApply();
        playMusic();
        layoutContent();
        // The wait needs a status whose leading integer is 0 and an amount whose leading integer
        // is not 0.
        if (json::leadingInteger(m_status) == 0 && json::leadingInteger(detail().money) != 0)
            startWaitHongBao();
    } else if (name == JQXTreasureBoxInfoViewModel::kCollectTag) {
        // A collect answer and a claim answer are both read from boxInfoModel; only the tag tells
        // them apart. The claim has no branch of its own by name and ends in the last one, which
        // is silent on success.
        const auto &answer = m_viewModel->boxInfoModel();
        showTip(answer.isSuccess() ? QStringLiteral("收藏成功") : answer.message);
    } else if (name == JQXTreasureBoxInfoViewModel::kApplyTag) {
        const auto &answer = m_viewModel->goldEggModel();
        showTip(answer.isSuccess() ? QStringLiteral("报名成功") : answer.message);
    } else if (!m_viewModel->boxInfoModel().isSuccess()) {
        // A refused claim credits nothing: the peaches shown go.
        closeLotteryView();
        showTip(m_viewModel->boxInfoModel().message);
    }
}

void JQXNewBoxInfoViewController::requestFailed(const rx::Error &error) {
    // Any failed request ends the peaches, not just a failed claim. They go before the message, so
    // that showTip puts it on the page and not on an overlay being removed.
    closeLotteryView();
    hideHud();
    showTip(Failure::tipFor(error));
}

bool JQXNewBoxInfoViewController::hasDetail() const {
    // All three must hold: a view model, an answer that was mapped, and success reported in it.
    return m_viewModel && detail().mapped && detail().isSuccess();
}

void JQXNewBoxInfoViewController::showTip(const QString &text) {
    // The peaches lie over the page: a result told while they show (a collect answered
    // late) is told over them, not under them.
    JQXLoading::JQXToolTipInWindow(text, m_peachView ? static_cast<QWidget *>(m_peachView) : view());
}

void JQXNewBoxInfoViewController::showNotice(const QString &message, const QStringList &buttons) {
    auto *alert = new ui::AlertController(kNoticeTitle, message);
    // The buttons carry no action of their own here, so every choice just closes the notice.
    for (const QString &title : buttons)
        alert->addAction(title, title == QStringLiteral("取消") ? ui::AlertController::ActionStyle::Cancel
                                                                : ui::AlertController::ActionStyle::Default);
    alert->present(this);
}

void JQXNewBoxInfoViewController::showHud() {
    JQXLoading::showActivityViewFromHUDTitle(QString(), view());
}

void JQXNewBoxInfoViewController::hideHud() {
    JQXLoading::hideHUDAnimated(true, view());
}

// The store row and the advert text

void JQXNewBoxInfoViewController::createCompanyInfoView() {
    // Requires the scroll view. The views get no frames here; layoutContent places them once the
    // other sections exist.
    QWidget *content = m_scrollView->contentView();
    m_companyView = plainView(content, Qt::white, QStringLiteral("companyView"));
    m_lineView = plainView(content, QColor(229, 229, 229), QStringLiteral("companyLine"));
    m_storeImageView = new ui::ImageView(m_companyView);
    m_storeImageView->setObjectName(QStringLiteral("storeImageView"));
    m_storeImageView->setCornerRadius(Design::s(3));
    m_storeImageView->setImageUrl(Design::imageUrl(detail().storePic), resourceImage(QStringLiteral("login_logo")));
    m_storeImageView->show();
    m_companyLabel = label(m_companyView, QStringLiteral("companyLabel"), 18, Qt::black);
    m_companyLabel->setText(detail().title);
}

void JQXNewBoxInfoViewController::createAdvInfo() {
    m_contentView = plainView(m_scrollView->contentView(), Qt::white, QStringLiteral("advContentView"));
    m_detailLabel = label(m_contentView, QStringLiteral("detailLabel"), 16, Design::hex("#000000"));
    m_detailLabel->setNumberOfLines(0);
    m_detailLabel->setText(detail().content);
    // Measured at the same width the label gets in layoutContent, so the wrapping agrees.
    const qreal measured = contentHeight(detail().content, ui::Screen::width() - 20);
    const qreal line = lineHeight();
    m_detailHeight = measured + line;
    m_contentHeight = measured + 20;
    // The division is cut to whole lines: with a line of 20, a text of 60 gives 3 and stays open,
    // while one of 80 gives 4 and is folded. The folded label then takes 80 from y 5, the button
    // runs from 85 to 105, and 4 * 20 + 25 = 105 is the section's height.
    if (int(measured / line) > 3) {
        m_detailLabel->setNumberOfLines(3);
        m_detailHeight = 4 * line;
        m_showAllButton = new ui::Button(m_contentView);
        m_showAllButton->setObjectName(QStringLiteral("showAllButton"));
        m_showAllButton->addAction([this] { showAllBtnClick(); });
        m_showAllButton->show();
        m_showAllLabel = label(m_showAllButton, QStringLiteral("showAllLabel"), 16, QColor(85, 106, 149));
        m_showAllLabel->setText(QStringLiteral("全文"));
        // The label covers the button, so taps have to pass through it.
        m_showAllLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_contentHeight = 4 * line + 25;
    }
}

void JQXNewBoxInfoViewController::showAllBtnClick() {
    if (!m_showAllLabel || !m_detailLabel)
        return;
    const qreal line = lineHeight();
    // The button's title is the record of whether the text is folded. A measured height of 100
    // opens to a label of 120, with the button from 125 to 145 and a section of 145.
    if (m_showAllLabel->text() == QStringLiteral("全文")) {
        m_showAllLabel->setText(QStringLiteral("收起"));
        m_detailLabel->setNumberOfLines(0);
        const qreal h = contentHeight(detail().content, ui::Screen::width() - 20);
        m_detailHeight = h + 20;
        m_contentHeight = h + 20 + 25;
    } else {
        m_showAllLabel->setText(QStringLiteral("全文"));
        m_detailLabel->setNumberOfLines(3);
        // The same values createAdvInfo uses for the folded text; change them together or the
        // section jumps after one round of opening and closing.
        m_detailHeight = 4 * line;
        m_contentHeight = 4 * line + 25;
    }
    // The height of this section moves everything below it, so the whole content is placed again.
    layoutContent();
}

// The pictures and the sign-up section

void JQXNewBoxInfoViewController::createAdvImages() {
    const QPixmap placeholder = resourceImage(QStringLiteral("treasure_normal"));
    const qreal width = ui::Screen::width() - 20;
    // Scales the height to the shown width: at 355 wide, a 300 by 150 picture becomes 177.5 high.
    // A null picture takes no height, which also avoids dividing by zero.
    const auto ratioHeight = [width](const QPixmap &p) {
        return p.isNull() || p.width() == 0 ? 0.0 : width * p.height() / p.width();
    };
    const QList<AdvertisingPics> &pictures = detail().advertisingPics;
    for (qsizetype i = 0; i < pictures.size(); ++i) {
        auto *image = new ui::ImageView(m_scrollView->contentView());
        image->setObjectName(QStringLiteral("advImageView"));
        image->show();
        auto *caption = label(m_scrollView->contentView(), QStringLiteral("captionLabel"), 16, Design::hex("#000000"));
        caption->setBackgroundColor(Qt::white);
        caption->setNumberOfLines(0);
        caption->setText(pictures[i].content);
        // The four lists run in parallel and layoutContent reads them by the same index, so every
        // picture must add one entry to each. The height is the placeholder's until the real
        // picture arrives.
        m_pictureViews << image;
        m_pictureHeights << ratioHeight(placeholder);
        m_captionLabels << caption;
        m_captionHeights << contentHeight(pictures[i].content, ui::Screen::width()) + 20;
        // Last: a picture already in the cache answers at once and lays the page out.
        QPointer<JQXNewBoxInfoViewController> self(this);
        // Loading may end after the page or the picture view is gone, so both are held by guarded
        // pointers.
        QPointer<ui::ImageView> weakImage(image);
        image->setImageUrl(Design::imageUrl(pictures[i].pic), placeholder,
                           [self, weakImage, i, placeholder, ratioHeight](bool loaded) {
                               if (!self || !weakImage || i >= self->m_pictureHeights.size())
                                   return;
                               // A failed load falls back to the placeholder's proportions. The
                               // new height shifts the captions and sections below, hence the new
                               // layout.
                               self->m_pictureHeights[i] = ratioHeight(loaded ? weakImage->image() : placeholder);
                               self->layoutContent();
                           });
    }
}

void JQXNewBoxInfoViewController::createActivityApply() {
    QWidget *content = m_scrollView->contentView();
    const qreal w = ui::Screen::width();
    const QColor grey = Design::hex("#d8d8d8");
    m_applyTopLine = plainView(content, grey);

    m_detailsRow = plainView(content, Qt::white, QStringLiteral("detailsRow"));
    auto *icon = new ui::ImageView(resourceImage(QStringLiteral("iconfont-wenzhang-(1)")), m_detailsRow);
    icon->setFrame(QRectF(15, (50 - 18) / 2.0, 15, 18));
    icon->show();
    m_introLabel = label(m_detailsRow, QStringLiteral("introLabel"), 16, Design::hex("#586b95"));
    m_introLabel->setNumberOfLines(0);
    m_introLabel->setText(QStringLiteral("更多详情"));
    m_introLabel->setFrame(QRectF(45, 0, w - 60, 50));
    // The label takes no taps, so that they reach the row's own action.
    m_introLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_detailsRow->setTapAction([this] { goToUrl_h5(); });
    m_detailsLine = plainView(content, grey);
    // "http://" alone means no page: no row, and no gap where it would stand.
    m_detailsRow->setVisible(detail().link != QLatin1String("http://"));

    m_contactBand = plainView(content, Design::hex("#f1f0f6"));
    auto *band = label(m_contactBand, QStringLiteral("contactBandLabel"), 16, Qt::black);
    band->setText(QStringLiteral("请联系我"));
    band->setFrame(QRectF(15, 0, w - 30, 30));

    m_formView = plainView(content, Qt::white, QStringLiteral("applyFormView"));
    // Leaves 45 on the left for the icon and 40 free on the right.
    const auto field = [this, w](const QString &name, const QString &placeholder, qreal top) {
        auto *f = new ui::TextField(m_formView);
        f->setObjectName(name);
        f->setPlaceholder(placeholder);
        f->setPlaceholderColor(Design::hex("#888888"));
        f->setFont(ui::Font::systemFont(16));
        f->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        f->setFrame(QRectF(45, top, w - 45 - 40, kRowHeight));
        f->show();
        return f;
    };
    const auto icon20 = [this](const char *name, qreal top) {
        auto *v = new ui::ImageView(resourceImage(QLatin1String(name)), m_formView);
        v->setFrame(QRectF(15, top, 20, 20));
        v->show();
    };
    // The lines stand at 0, 54.5 and 109, and each control begins 5.5 below its line: 5.5, 60 and
    // 114.5. The icons begin 16.5 below theirs, at 16.5 and 71.
    plainView(m_formView, grey)->setFrame(QRectF(0, 0, w, 0.5));
    icon20("AD_liuyan", 16.5);
    m_messgaeField = field(QStringLiteral("messgaeField"), QStringLiteral("输入称呼"), 5.5);
    plainView(m_formView, grey)->setFrame(QRectF(0, 54.5, w, 0.5));
    icon20("shakePhoneNum", 71);
    m_phoneField = field(QStringLiteral("phoneField"), QStringLiteral("联系电话"), 60);
    m_phoneField->setKeyboardType(ui::TextField::KeyboardType::PhonePad);
    // Keeps the typed number to eleven characters at most; submitBox still has to refuse a shorter
    // one.
    treasure::limitPhoneField(m_phoneField->lineEdit());
    plainView(m_formView, grey)->setFrame(QRectF(0, 109, w, 0.5));
    m_submitBtn = new ui::Button(m_formView);
    m_submitBtn->setObjectName(QStringLiteral("submitButton"));
    m_submitBtn->setTitle(QStringLiteral("确定"));
    m_submitBtn->setTitleColor(Qt::black);
    m_submitBtn->setFont(ui::Font::systemFont(15));
    m_submitBtn->setFrame(QRectF(0, 114.5, w, kRowHeight));
    m_submitBtn->addAction([this] { submitBox(); });
    m_submitBtn->show();
    plainView(m_formView, Design::hex("#f1f0f6"))->setFrame(QRectF(0, kFormHeight - 10, w, 10));

    m_phoneRow = plainView(content, Qt::white, QStringLiteral("phoneRow"));
    m_mobileLabel = label(m_phoneRow, QStringLiteral("mobileLabel"), 16, Design::hex("#353535"));
    m_mobileLabel->setText(QStringLiteral("联系电话： %1").arg(detail().tel));
    m_mobileLabel->setFrame(QRectF(15, 0, w - 30, kRowHeight));
    m_addressLine = plainView(content, grey);
    m_addressRow = plainView(content, Qt::white, QStringLiteral("addressRow"));
    m_addressLabel = label(m_addressRow, QStringLiteral("addressLabel"), 16, Design::hex("#353535"));
    m_addressLabel->setNumberOfLines(0);
    m_addressLabel->setText(QStringLiteral("详细地址：  %1").arg(detail().address));
    m_addressLabel->setFrame(QRectF(15, 0, w - 30, kRowHeight));
}

void JQXNewBoxInfoViewController::layoutContent() {
    // The company view marks that the detail has arrived. Before that, calls from
    // viewDidLayoutSubviews have nothing to place.
    if (!m_scrollView || !m_companyView)
        return;
    const qreal w = ui::Screen::width();
    m_companyView->setFrame(QRectF(0, 0, w, 60));
    m_storeImageView->setFrame(QRectF(10, 5, 50, 50));
    m_companyLabel->setFrame(QRectF(70, (60 - 19) / 2.0, w - 70, 19));
    m_lineView->setFrame(QRectF(0, 60, w, 1));
    // 60 for the store row and 1 for its line. From here y is the top of the next section, and
    // each block adds its own height.
    qreal y = 61;
    m_contentView->setFrame(QRectF(0, y, w, m_contentHeight));
    m_detailLabel->setFrame(QRectF(10, 5, w - 20, m_detailHeight));
    // The button and its label are made together and only for a long text, so one check covers
    // both.
    if (m_showAllButton) {
        m_showAllButton->setFrame(QRectF(10, 5 + m_detailHeight, w - 20, 20));
        m_showAllLabel->setFrame(QRectF(0, 0, w - 20, 20));
    }
    y += m_contentHeight;
    for (qsizetype i = 0; i < m_pictureViews.size(); ++i) {
        y += Design::s(5);
        if (m_pictureViews[i])
            m_pictureViews[i]->setFrame(QRectF(10, y, w - 20, m_pictureHeights[i]));
        y += m_pictureHeights[i];
        if (m_captionLabels[i])
            m_captionLabels[i]->setFrame(QRectF(10, y, w - 20, m_captionHeights[i]));
        y += m_captionHeights[i];
    }
    // A picture from the cache can ask for a layout while createAdvImages is still running, when
    // the sign-up section does not exist yet.
    if (m_applyTopLine) {
        m_applyTopLine->setFrame(QRectF(0, y, w, 1));
        y += 1;
        // Asks whether the row itself was hidden, relative to the scroll view. isVisible() would
        // also be false while the page is off screen, and the row would lose its place.
        if (m_detailsRow->isVisibleTo(m_scrollView)) {
            m_detailsRow->setFrame(QRectF(0, y, w, 50));
            y += 50;
        }
        m_detailsLine->setFrame(QRectF(0, y, w, 0.5));
        y += 0.5;
        m_contactBand->setFrame(QRectF(0, y, w, 30));
        y += 30;
        m_formView->setFrame(QRectF(0, y, w, kFormHeight));
        y += kFormHeight;
        m_phoneRow->setFrame(QRectF(0, y, w, kRowHeight));
        // The 5 is the gap to the address row, and the line lies in it, 2 below the phone row.
        // With the details row the whole section takes 1 + 50 + 0.5 + 30 + 170 + 49 + 54 = 354.5,
        // without it 304.5.
        y += kRowHeight + 5;
        m_addressLine->setFrame(QRectF(0, y - 3, w, 1));
        m_addressRow->setFrame(QRectF(0, y, w, kRowHeight));
        y += kRowHeight + 10;
    }
    // The sum of all sections becomes the scrolling height, so it must be set after the last one
    // is placed.
    m_scrollView->setContentSize(QSizeF(w, y));
}

// The tool bar

void JQXNewBoxInfoViewController::createToolBarView() {
    const qreal w = ui::Screen::width();
    m_toolbarView = plainView(view(), Qt::white, QStringLiteral("toolbarView"));
    // For a width of 375 the contact part is 157.5 and the two others 108.75 each. The collect
    // part takes the remainder, so the three fill the bar exactly.
    const qreal contactWidth = w * 0.5 - 30;
    const qreal goWidth = (w - contactWidth) * 0.5;
    const qreal collectWidth = w - contactWidth - goWidth;

    m_phoneButton = new ui::Button(m_toolbarView);
    m_phoneButton->setObjectName(QStringLiteral("phoneButton"));
    m_phoneButton->setBackgroundColor(Qt::white);
    m_phoneButton->setImage(QIcon(platform::Resources::imagePath(QStringLiteral("shakePhone"))));
    m_phoneButton->setTitle(QStringLiteral("  联系我"));
    m_phoneButton->setTitleColor(Design::hex("#ed604f"));
    m_phoneButton->setFont(ui::Font::systemFont(16));
    m_phoneButton->setFrame(QRectF(0, 0, contactWidth, kToolbarHeight));
    m_phoneButton->addAction([this] { phoneBtnClick(); });
    m_phoneButton->show();

    // Builds one coloured part with an icon above its caption; the whole area reacts to the tap.
    const auto part = [this](const QString &name, const QColor &color, const char *image, const QString &title,
                             qreal left, qreal width, std::function<void()> tap) {
        ui::View *v = plainView(m_toolbarView, color, name);
        v->setFrame(QRectF(left, 0, width, kToolbarHeight));
        auto *icon = new ui::ImageView(resourceImage(QLatin1String(image)), v);
        icon->setFrame(QRectF((width - 20) / 2, 5, 20, 20));
        icon->show();
        ui::Label *caption = label(v, name + QStringLiteral("Label"), 14, Qt::white);
        caption->setFont(ui::Font::boldSystemFont(14));
        caption->setTextAlignment(Qt::AlignCenter);
        caption->setText(title);
        // Under the icon (5 + 20), 5 apart.
        caption->setFrame(QRectF(0, 30, width, 20));
        v->setTapAction(std::move(tap));
        return v;
    };
    m_collectView = part(QStringLiteral("collectView"), Design::hex("#ff9402"), "shakeCollect", QStringLiteral("收藏"),
                         contactWidth, collectWidth, [this] { collectViewClick(); });
    m_locationView = part(QStringLiteral("locationView"), Design::hex("#ed604f"), "shakeloction",
                          QStringLiteral("到这里"), contactWidth + collectWidth, goWidth, [this] { locationClick(); });
    // Gives the new tool bar its frame, which depends on the height of the view.
    viewDidLayoutSubviews();
}

void JQXNewBoxInfoViewController::phoneBtnClick() {
    // The number comes with the detail.
    if (!hasDetail())
        return;
    treasure::askToCall(this, detail().tel);
}

void JQXNewBoxInfoViewController::callPhone() {
    if (!hasDetail())
        return;
    auto *alert = new ui::AlertController(
        QString(), QStringLiteral("拨打电话：%1").arg(m_mobileLabel ? m_mobileLabel->text() : QString()));
    alert->addAction(QStringLiteral("取消"), ui::AlertController::ActionStyle::Cancel);
    // Put together now and copied into the action, so the call does not need the page to be alive
    // when the user confirms.
    const QString address = QStringLiteral("tel:") + detail().tel;
    alert->addAction(QStringLiteral("确定"), ui::AlertController::ActionStyle::Default,
                     [address] { device::Phone::call(address); });
    alert->present(this);
}

void JQXNewBoxInfoViewController::collectViewClick() {
    if (!hasDetail())
        return;
    // The collect request is built from both ids, so it is not sent when either is missing.
    if (m_packetId.isEmpty() || detail().aid.isEmpty()) {
        showTip(QStringLiteral("宝箱信息不完整，无法收藏"));
        return;
    }
    showHud();
    m_viewModel->requestCollectBox(treasure::collectParams(m_packetId, detail().aid));
}

void JQXNewBoxInfoViewController::locationClick() {
    // Does not ask hasDetail: the navigator receives the detail as it stands, or null without a
    // view model.
    if (m_navigator)
        m_navigator->navigate(m_viewModel ? &detail() : nullptr);
}

void JQXNewBoxInfoViewController::btnClick(int tag) {
    if (!hasDetail())
        return;
    // Leads the tags 300 to 302 to the same handlers the tool bar uses; other tags do nothing.
    switch (tag) {
    case 300:
        phoneBtnClick();
        break;
    case 301:
        collectViewClick();
        break;
    case 302:
        locationClick();
        break;
    default:
        break;
    }
}

// The sign-up and the link

void JQXNewBoxInfoViewController::submitBox() {
    // The fields exist only once the detail has built the form.
    if (!m_phoneField || !m_messgaeField)
        return;
    m_messgaeField->resignFirstResponder();
    m_phoneField->resignFirstResponder();
    const QString phone = m_phoneField->text();
    const QString name = m_messgaeField->text();
    const QStringList buttons{QStringLiteral("取消"), QStringLiteral("确定")};
    // The first failed check ends the attempt, so only one notice shows: an empty phone, then an
    // empty name, then the length.
    if (phone.isEmpty()) {
        showNotice(QStringLiteral("电话不能为空"), buttons);
        return;
    }
    if (name.isEmpty()) {
        showNotice(QStringLiteral("称呼不能为空"), buttons);
        return;
    }
    // Exactly eleven characters are required; ten get the notice and nothing is sent.
    if (phone.size() != treasure::kMaxPhoneLength) {
        showNotice(QStringLiteral("请输入正确的手机号码"), buttons);
        return;
    }
    if (detail().mid.isEmpty() || detail().aid.isEmpty()) {
        showTip(QStringLiteral("活动信息不完整，暂不能报名"));
        return;
    }
    showHud();
    m_viewModel->requestApply(treasure::applyParams(name, phone, detail().mid, detail().aid));
}

void JQXNewBoxInfoViewController::goToUrl_h5() {
    const auto page = treasure::merchantPage(m_viewModel ? detail().link : QString());
    if (!page) {
        showNotice(QStringLiteral("暂无详情"), {QStringLiteral("确定")});
        return;
    }
    auto *web = new JQXWebViewController;
    web->setTitleStr(QStringLiteral("更多详情"));
    web->setUrl(*page);
    // The navigation controller takes the web page over; without one nobody would own it, so it is
    // deleted at once.
    if (ui::NavigationController *nav = navigationController())
        nav->pushViewController(web, true);
    else
        delete web;
}

// The hidden web layer

void JQXNewBoxInfoViewController::openAge() {
    // The layer is made once per page, and a second call leaves the existing one as it is.
    if (m_webView)
        return;
    m_webView = new ui::WebView(view());
    m_webView->setObjectName(QStringLiteral("ageWebView"));
    m_webView->setGeometry(view()->rect());
    m_webView->setWindowOpacity(0);
    m_webView->hide();
    // Scripts find an object "ios" that offers nothing.
    m_webView->registerObject(QStringLiteral("ios"), new QObject(m_webView));
    auto *close = new ui::Button(m_webView);
    close->setObjectName(QStringLiteral("ageCloseButton"));
    close->setFrame(QRectF(m_webView->width() - 110, 10, 100, 100));
    close->addAction([this] { closeView(); });
    QPointer<JQXNewBoxInfoViewController> self(this);
    connect(m_webView, &ui::WebView::loadFinished, this, [self](bool ok) {
        if (!self || ok)
            return;
        auto *alert = new ui::AlertController(QStringLiteral("提示"), QStringLiteral("加载失败，点击确定重试"));
        // Shared by both buttons. It checks the page again when pressed, because the alert can
        // stay open longer than the page.
        const auto leave = [self] {
            if (self && self->navigationController())
                self->navigationController()->popViewController(true);
        };
        alert->addAction(QStringLiteral("取消"), ui::AlertController::ActionStyle::Cancel, leave);
        alert->addAction(QStringLiteral("确定"), ui::AlertController::ActionStyle::Default, [self, leave] {
            // Loads again only when the detail's num is "0" and the layer still exists; in any
            // other case confirming leaves the page just as cancelling does.
            if (self && self->hasDetail() && self->detail().num == QLatin1String("0") && self->m_webView)
                self->m_webView->load(QUrl(self->detail().url));
            else
                leave();
        });
        alert->present(self.data());
    });
}

void JQXNewBoxInfoViewController::closeView() {
    // Only hides the layer; it stays a child of the page's view.
    if (m_webView)
        m_webView->hide();
}

// The music

void JQXNewBoxInfoViewController::playMusic() {
    if (detail().bgmusic.isEmpty())
        return;
    // The player is prepared whatever the sound setting says; the setting only decides whether it
    // starts now.
    media::MusicPlayer &player =
        treasure::prepareMusic(m_player, detail().bgmusic, navigationBarView()->rightButton()->isSelected());
    if (soundOn())
        player.play();
}

void JQXNewBoxInfoViewController::rightButtonClick() {
    // The player may be null here: before the detail arrives, for a box without music, or once the
    // page has been left.
    treasure::toggleSound(navigationBarView(), m_player.get());
}

// Appearing and leaving

void JQXNewBoxInfoViewController::viewWillAppear(bool animated) {
    JQXBaseViewController::viewWillAppear(animated);
    if (ui::NavigationController *nav = navigationController())
        nav->setNavigationBarHidden(true);
    if (m_navigator)
        m_navigator->restLocationData();
}

void JQXNewBoxInfoViewController::viewWillDisappear(bool animated) {
    JQXBaseViewController::viewWillDisappear(animated);
    // Released for good: coming back does not start the music again.
    m_player.reset();
    // Stops a pending wait, so the peaches do not open after the page has been left. Coming back
    // does not start the wait again, as only the detail's answer does.
    if (m_isTime)
        cancelWaitHongBao();
    if (m_navigator)
        m_navigator->cleanUp();
    // Removed with the page, so that the peaches do not stay over the next one.
    closeLotteryView();
    if (ui::NavigationController *nav = navigationController())
        nav->setNavigationBarHidden(false);
}

// The claim

void JQXNewBoxInfoViewController::startWaitHongBao() {
    m_isTime = true;
    QPointer<JQXNewBoxInfoViewController> self(this);
    // The timer's action holds a guarded pointer, so a page destroyed during the wait is not
    // touched.
    m_claimTimer.after(kClaimWaitMs, [self] {
        if (self)
            self->showLotteryView();
    });
}

void JQXNewBoxInfoViewController::cancelWaitHongBao() {
    m_claimTimer.cancel();
}

void JQXNewBoxInfoViewController::showLotteryView() {
    // Any earlier overlay goes first, so there is at most one, and a message from canClaim lands
    // on the page.
    closeLotteryView();
    // Peaches that cannot be claimed are never shown as a credit.
    if (!canClaim())
        return;
    QPointer<JQXNewBoxInfoViewController> self(this);
    // Shows the amount from the detail while the claim is only now being sent. A refusal, a failed
    // request or a failed signing takes the peaches away again.
    m_peachView = JQXPeachOverlay::show(detail().money, [self] {
        if (self)
            self->closeLotteryView();
    });
    getMoney();
}

void JQXNewBoxInfoViewController::closeLotteryView() {
    // May be called with no overlay showing, which lets failures, leaving and the overlay's own
    // closing all end here.
    if (m_peachView)
        m_peachView->remove();
    // Cleared at once, because showTip uses this pointer to choose where a message appears.
    m_peachView = nullptr;
}

void JQXNewBoxInfoViewController::getMoney() {
    // One claim per page: the mark is set before sending and is not taken back after a failure, so
    // a second call sends nothing.
    if (m_claimSent)
        return;
    if (!canClaim()) {
        closeLotteryView();
        return;
    }
    m_claimSent = true;
    // The callback uses the page directly, so it must run only while the page lives; the page is
    // handed over as the first argument. The overlay closes before the message, so the message
    // appears on the page.
    treasure::sendClaim(this, m_viewModel.get(), m_packetId, detail().aid, [this](const QString &message) {
        closeLotteryView();
        showTip(message);
    });
}

bool JQXNewBoxInfoViewController::canClaim() {
    // Both ids go into the claim. A missing one is also announced to the user here, so call this
    // only when a claim is really about to be made.
    if (!m_packetId.isEmpty() && !detail().aid.isEmpty())
        return true;
    showTip(QStringLiteral("宝箱信息不完整，无法领取"));
    return false;
}
