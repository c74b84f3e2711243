/*
 * Runs the form on which a user gives peaches to a post. The widgets are built once and get their
 * frames in a separate layout pass, which finds many of them by object name. A press on the send
 * button checks the count, shows the loading HUD and hands the gift to the view model. The outcome
 * comes back through one of two bound handlers; both hide the HUD first, and only a successful
 * gift closes the page.
 */
#include "posts/JQXSendFlowerViewController.h"

#include "core/net/Failure.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "core/ui/kit/Design.h"
#include "core/ui/kit/Feedback.h"
#include "core/ui/kit/JQXLoading.h"
#include "core/ui/kit/Makers.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "posts/JQXCountText.h"
#include "posts/JQXTextLimit.h"

#include <QFontMetricsF>

namespace {

// The parent given here owns the label, and frames are later set in that parent's coordinates.
ui::Label *label(const QString &text, qreal size, const char *color, QWidget *parent) {
    auto *l = new ui::Label(text, parent);
    l->setFont(ui::Font::systemFont(size));
    l->setTextColor(Design::hex(color));
    return l;
}

} // namespace

JQXSendFlowerViewController::JQXSendFlowerViewController(QObject *parent)
    : JQXPostsPage(QStringLiteral("送桃"), parent) {}

JQXSendFlowerViewController::~JQXSendFlowerViewController() {
    // Runs while all the other members still exist, so no signal of the view model can reach a
    // controller that is half destroyed.
    m_bag.dispose();
}

void JQXSendFlowerViewController::viewDidLoad() {
    // The colour is read once, as the page loads: setNavColor must be called before that, since a
    // later call does not exchange the button.
    if (m_navColor == JQXPostPages::kLightBar) {
        auto cancel = ui::BarButtonItem::withTitle(
            QStringLiteral("取消"),
            [self = QPointer(this)] {
                // The page may have left its navigation stack, or be gone altogether, by the time
                // the button is tapped.
                if (self && self->navigationController())
                    self->navigationController()->popViewController(true);
            },
            QStringLiteral("cancelButton"));
        cancel.tintColor = Design::hex("#353535");
        navigationItem()->setLeftBarButtonItem(cancel);
    } else {
        navigationItem()->setLeftBarButtonItem(Makers::returnItem(this));
    }
    view()->setBackgroundColor(Design::hex("#f1f0f6"));
    // Builds the widgets before the handlers are bound, so an outcome always meets a finished
    // page.
    createUI();
    m_viewModel.bind(this, m_bag, &JQXSendFlowerViewController::contentUpdated,
                     &JQXSendFlowerViewController::requestFailed);
}

// Sets texts, colours and actions but no frames. The object names given here are the keys by which
// viewDidLayoutSubviews finds the widgets, so a name has to be changed in both places; a widget
// that is not found is skipped there without notice.
void JQXSendFlowerViewController::createUI() {
    m_scrollView = new ui::ScrollView(view());
    m_scrollView->setObjectName(QStringLiteral("formScrollView"));
    QWidget *form = m_scrollView->contentView();
    // The closures below hold this guarded pointer instead of the bare one: it turns null when the
    // controller is destroyed, and a late tap then does nothing.
    QPointer<JQXSendFlowerViewController> self(this);
    // A touch beside the inputs ends the editing.
    m_scrollView->contentView()->setTapAction([self] {
        if (self)
            self->endEditing();
    });

    auto *star = label(QStringLiteral("*"), 16, "#ed604f", form);
    star->setObjectName(QStringLiteral("starLabel"));
    star->setTextAlignment(Qt::AlignCenter);
    auto *notice = label(QStringLiteral("每送出1枚桃，您收藏的桃子将会减少1枚"), 16, "#353535", form);
    notice->setObjectName(QStringLiteral("noticeLabel"));

    auto *strip = new ui::View(form);
    strip->setObjectName(QStringLiteral("countStripView"));
    strip->setBackgroundColor(Qt::white);
    auto *stripLabel = label(QStringLiteral("送桃"), 16, "#333333", strip);
    stripLabel->setObjectName(QStringLiteral("stripLabel"));
    m_sendFlowerField = new ui::TextField(strip);
    m_sendFlowerField->setObjectName(QStringLiteral("sendFlowerTextField"));
    m_sendFlowerField->setPlaceholder(QStringLiteral("填写个数"));
    // Digits only: the count is a whole number of peaches.
    m_sendFlowerField->setKeyboardType(ui::TextField::KeyboardType::NumberPad);
    m_sendFlowerField->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_sendFlowerField->setFont(ui::Font::systemFont(14));
    auto *unit = label(QStringLiteral("枚"), 16, "#333333", strip);
    unit->setObjectName(QStringLiteral("unitLabel"));
    unit->setTextAlignment(Qt::AlignCenter);
    // All four hairlines share one object name; the "at" property tells the layout which edge each
    // belongs to.
    Makers::hairline(form, QStringLiteral("hairlineView"))->setProperty("at", QStringLiteral("stripTop"));
    Makers::hairline(form, QStringLiteral("hairlineView"))->setProperty("at", QStringLiteral("stripBottom"));

    m_contentView = new ui::TextView(form);
    m_contentView->setObjectName(QStringLiteral("messageTextView"));
    m_contentView->setBackgroundColor(Qt::white);
    // The prompt reads like the message itself.
    Makers::setPlaceholder(m_contentView, kMessagePlaceholder, Design::hex("#353535"));
    m_contentView->setFont(ui::Font::systemFont(16));
    m_contentView->setTextColor(Design::hex("#353535"));
    // The alert and the placeholder both spell out the number 30, so they have to be changed
    // together with kMessageLimit.
    JQXTextLimit::attach(m_contentView, kMessageLimit, [self] {
        if (self)
            Feedback::alert(self, QStringLiteral("温馨提示"), QStringLiteral("标题内容最多只能输入30个！"));
    });
    Makers::hairline(form, QStringLiteral("hairlineView"))->setProperty("at", QStringLiteral("boxTop"));
    Makers::hairline(form, QStringLiteral("hairlineView"))->setProperty("at", QStringLiteral("boxBottom"));

    m_sendButton = new ui::Button(QStringLiteral("送桃"), form);
    m_sendButton->setObjectName(QStringLiteral("sendFlowerButton"));
    m_sendButton->setBackgroundColor(Design::hex("#09ba07"));
    m_sendButton->setTitleColor(Qt::white);
    m_sendButton->setFont(ui::Font::systemFont(18));
    m_sendButton->setCornerRadius(Design::s(3));
    m_sendButton->addAction([self] {
        if (self)
            self->rightButtonClick();
    });
    // Nothing has a frame yet, so the first layout is run by hand.
    viewDidLayoutSubviews();
}

// Works out every frame afresh from the view's present size, so it can run any number of times.
// Before createUI there is no scroll view and nothing to place.
void JQXSendFlowerViewController::viewDidLayoutSubviews() {
    if (!m_scrollView)
        return;
    const qreal width = view()->width();
    m_scrollView->setFrame(QRectF(0, 0, width, view()->height()));
    QWidget *form = m_scrollView->contentView();
    const qreal starWidth = Design::s(30);
    if (auto *v = form->findChild<ui::Label *>(QStringLiteral("starLabel")))
        v->setFrame(QRectF(0, 0, starWidth, 40));
    if (auto *v = form->findChild<ui::Label *>(QStringLiteral("noticeLabel"))) {
        v->setFrame(QRectF(starWidth, 0, width - starWidth, 40));
        // The whole sentence is wider than a small screen at 16 points: smaller, not cut.
        QFont font = ui::Font::systemFont(16);
        // Measured at full size on each pass, so the text grows back when the view gets wider.
        // With a pixel size of 16, a natural width of 320 and 290 available, 16 * 290 / 320 = 14.5
        // is cut to 14. The lower bound of 1 is there because Qt accepts no pixel size of zero.
        const qreal natural = QFontMetricsF(font).horizontalAdvance(v->text());
        if (natural > v->width())
            font.setPixelSize(std::max(1, int(font.pixelSize() * v->width() / natural)));
        v->setFont(font);
    }
    const QRectF strip(0, 40, width, 44);
    if (auto *v = form->findChild<ui::View *>(QStringLiteral("countStripView")))
        v->setFrame(strip);
    if (auto *v = form->findChild<ui::Label *>(QStringLiteral("stripLabel")))
        v->setFrame(QRectF(12, 0, 60, strip.height()));
    // Left margin 12, the caption's 60 and a gap of 30 put the field at 102. In a width of 375 it
    // is 375 - 50 - 102 = 223 wide and ends at 325, which leaves the last 50 to the unit label.
    // Below a width of 152 the field shrinks to nothing instead of going negative.
    const qreal fieldLeft = 12 + 60 + 30;
    const QRectF field(fieldLeft, 0, std::max<qreal>(0, width - 50 - fieldLeft), strip.height());
    m_sendFlowerField->setFrame(field);
    if (auto *v = form->findChild<ui::Label *>(QStringLiteral("unitLabel")))
        v->setFrame(QRectF(field.right(), 0, width - field.right(), strip.height()));
    // The strip runs from 40 to 84, so the message box starts at 94.
    const QRectF box(0, strip.bottom() + 10, width, Design::s(100));
    m_contentView->setFrame(box);
    for (auto *line : form->findChildren<ui::View *>(QStringLiteral("hairlineView"))) {
        const QString at = line->property("at").toString();
        // Lower lines are pulled up by their own thickness to stay inside the area they close: the
        // strip's lies at 83.5, not 84. Any value of "at" that is not named here counts as the
        // box's bottom.
        const qreal y = at == QLatin1String("stripTop")      ? strip.top()
                        : at == QLatin1String("stripBottom") ? strip.bottom() - 0.5
                        : at == QLatin1String("boxTop")      ? box.top()
                                                             : box.bottom() - 0.5;
        line->setFrame(QRectF(0, y, width, 0.5));
        // Without this the white strip and box could cover the lines.
        line->raise();
    }
    m_sendButton->setFrame(QRectF(20, box.bottom() + Design::s(30), width - 40, Design::s(40)));
    // The form is at least as tall as the view, and grows beyond it only when the button plus a
    // margin of 20 needs more room. The content size is taken from the form, so the resize has to
    // come first.
    form->resize(int(width), int(std::max<qreal>(view()->height(), m_sendButton->frame().bottom() + 20)));
    m_scrollView->setContentSize(form->size());
}

void JQXSendFlowerViewController::endEditing() {
    m_sendFlowerField->resignFirstResponder();
    m_contentView->resignFirstResponder();
}

// Reads the form, refuses a count that cannot be given and otherwise passes the gift on. The
// answer is not awaited here.
void JQXSendFlowerViewController::rightButtonClick() {
    m_contentView->resignFirstResponder();
    // The service takes the count as the whole number the field reads.
    const int count = JQXCountText::intValue(m_sendFlowerField->text());
    // Stops before the HUD is shown, as no answer would follow to hide it.
    if (count <= 0) {
        Feedback::alert(this, QStringLiteral("温馨提示"), QStringLiteral("送桃个数不能为空！"));
        return;
    }
    // Must be up before the request starts, so that even an immediate outcome finds it there to
    // hide.
    JQXLoading::showActivityViewFromHUDTitle(QString(), view());
    // The count is written from the parsed number, not from the raw text. The view model compares
    // this string, the message and the post's id when it looks for a gift whose answer was lost.
    m_viewModel->requestSendFlower({{QStringLiteral("token"), JQXUserInfoManagerShared::sharedInstance().readToken()},
                                    {QStringLiteral("topicId"), m_topicid},
                                    {QStringLiteral("flowersnum"), QString::number(count)},
                                    {QStringLiteral("content"), m_contentView->text()},
                                    {QStringLiteral("type"), 1}});
}

// Called both for a real answer and for a gift found among the records. The signal carries no
// value, so the answer is read from the view model. A refused gift leaves the page open with its
// input intact.
void JQXSendFlowerViewController::contentUpdated(const QVariant &) {
    JQXLoading::hideHUDAnimated(true, view());
    const JQXSendFlowerSuccessModel &answer = m_viewModel->successModel();
    if (!answer.isSuccess()) {
        Feedback::tip(answer.message, view());
        return;
    }
    Feedback::tip(QStringLiteral("送桃成功!"), view());
    // A gift found among the records after its answer was lost, or an answer without a
    // count, leaves the count shown alone rather than blank it.
    if (!answer.num.isEmpty())
        platform::NotificationCenter::defaultCenter().post(kNotification, answer.num,
                                                           {{QStringLiteral("topicId"), m_topicid}});
    popLater(kCloseDelayMs);
}

// Keeps the form as it is, so the user can press again; the view model then recognises the same
// gift and looks for it before sending it a second time.
void JQXSendFlowerViewController::requestFailed(const rx::Error &) {
    JQXLoading::hideHUDAnimated(true, view());
    Feedback::tip(Failure::kNetworkTip, view());
}
