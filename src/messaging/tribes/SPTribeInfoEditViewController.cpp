/*
 * Runs one form for two jobs, chosen by editing(): saving changes to the tribe in m_tribe, or
 * creating a new one. viewDidLoad builds the title, the right button and the first contents from
 * the mode and the tribe, so both must be set before the view loads. Saving and creating each send
 * a request to the tribe service under a waiting indicator keyed by description(), and their
 * callbacks check that the page still exists before touching it. After a save the form stays;
 * after a creation the new tribe's profile replaces it in the navigation stack.
 */
#include "messaging/tribes/SPTribeInfoEditViewController.h"

#include "core/ui/kit/Design.h"
#include "core/ui/kit/JQXLoading.h"
#include "core/ui/pages/JQXIMRootViewController.h"
#include "messaging/SPKitFacade.h"
#include "messaging/SPUtil.h"
#include "messaging/tribes/SPTribeProfileViewController.h"
#include "messaging/tribes/SPTribeStoryboard.h"
#include "platform/foundation/Resources.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

namespace {
kits::IMKit *editKit() {
    return SPKitFacade::sharedInstance().imKit();
}
} // namespace

SPTribeInfoEditViewController::SPTribeInfoEditViewController(QObject *parent) : ui::ViewController(parent) {
    setHidesBottomBarWhenPushed(true);
}

SPTribeInfoEditViewController::~SPTribeInfoEditViewController() {
    // Covers a page destroyed during a request; the callback hides the same key again when it
    // arrives.
    SPUtil::sharedInstance().setWaitingIndicatorShown(false, description());
}

QString SPTribeInfoEditViewController::description() const {
    return QStringLiteral("<SPTribeInfoEditViewController: 0x%1>").arg(quintptr(this), 0, 16);
}

QWidget *SPTribeInfoEditViewController::tipHost() {
    // Prefers the navigation controller's view, and falls back to the page's own when it is not in
    // a stack.
    return navigationController() ? navigationController()->view() : view();
}

void SPTribeInfoEditViewController::viewDidLoad() {
    view()->setBackgroundColor(Design::hex("#f1f0f6"));
    QPointer<SPTribeInfoEditViewController> self(this);
    view()->setTapAction([self] {
        if (self)
            self->backgroundTapped();
    });
    m_avatar = new ui::Button(view());
    m_avatar->setObjectName(QStringLiteral("avatarButton"));
    m_avatar->setFrame(QRectF((ui::Screen::width() - 70) / 2.0, 20, 70, 70));
    m_avatar->setImage(QIcon(QPixmap::fromImage(SPUtil::picture(QStringLiteral("IMTribeHread")))));
    m_avatar->setImageSize(QSize(70, 70));
    // A tenth of the side: 7 points on the 70-point avatar.
    m_avatar->setCornerRadius(0.1 * 70);
    // Gives both fields the same look, varying only name, placeholder and top edge. At 40 points
    // high, the name field at 110 ends at 150, 10 above the notice field at 160.
    auto field = [this](const QString &objectName, const QString &placeholder, qreal y) {
        auto *f = new ui::TextField(view());
        f->setObjectName(objectName);
        f->setPlaceholder(placeholder);
        f->setBackgroundColor(Qt::white);
        f->setBorderStyle(ui::TextField::BorderStyle::RoundedRect);
        f->setFrame(QRectF(15, y, ui::Screen::width() - 30, 40));
        return f;
    };
    m_name = field(QStringLiteral("tribeNameTextField"), QStringLiteral("群名称"), 110);
    m_notice = field(QStringLiteral("tribeNoticeTextField"), QStringLiteral("群公告"), 160);
    // Return walks through the form: from the name to the notice, and from the notice to the
    // submit step.
    m_name->setReturnAction([self] {
        if (self)
            self->m_notice->becomeFirstResponder();
    });
    m_notice->setReturnAction([self] {
        if (!self)
            return;
        // Tested when the key is pressed, while the title and right button are fixed at load, so
        // changing the mode later would make them disagree.
        if (self->editing())
            self->saveModificationButtonPressed();
        else
            self->createTribeButtonPressed();
    });
    navigationItem()->setLeftBarButtonItem(
        JQXIMRootViewController::backItem(this, QStringLiteral("jqx_return"), [self] {
            if (self)
                self->clickLeftItem();
        }));
    if (editing()) {
        setTitle(QStringLiteral("编辑群信息"));
        navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withTitle(
            QStringLiteral("保存"),
            [self] {
                if (self)
                    self->saveModificationButtonPressed();
            },
            QStringLiteral("saveButton")));
    } else {
        setTitle(QStringLiteral("创建群"));
        navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withTitle(
            QStringLiteral("创建"),
            [self] {
                if (self)
                    self->createTribeButtonPressed();
            },
            QStringLiteral("createButton")));
    }
    // The tribe passed in is shown at once by the reloadData call below, and the service's answer
    // replaces it when it comes. A form without a valid tribe asks for nothing.
    if (m_tribe.isValid() && editKit()) {
        editKit()->tribeService().requestTribe(m_tribe.tribeId, [self](const rx::Error &e, const kits::IMTribe &tribe) {
            if (!self)
                return;
            if (e.code != 0) {
                JQXLoading::JQXToolTipInWindow(QStringLiteral("更新群信息失败"), self->tipHost());
                // On failure m_tribe keeps the copy that was passed in, so the form still has
                // contents.
                return;
            }
            self->m_tribe = tribe;
            self->reloadData();
        });
    }
    reloadData();
}

void SPTribeInfoEditViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    ui::NavigationController *nav = navigationController();
    // As the first page of a presented stack there is nothing to pop, so the back item set in
    // viewDidLoad gives way to one that dismisses. value(0) yields null for an empty stack, which
    // simply fails the comparison.
    if (presentingViewController() && nav && nav->viewControllers().value(0) == this) {
        QPointer<SPTribeInfoEditViewController> self(this);
        navigationItem()->setLeftBarButtonItem(ui::BarButtonItem::withTitle(
            QStringLiteral("关闭"),
            [self] {
                if (self)
                    self->dismissViewController(true);
            },
            QStringLiteral("closeButton")));
    }
}

void SPTribeInfoEditViewController::reloadData() {
    // Does nothing before the view has loaded or without a valid tribe; a creation form therefore
    // keeps its empty fields and the default avatar.
    if (!m_tribe.isValid() || !m_name)
        return;
    m_name->setText(m_tribe.name);
    m_notice->setText(m_tribe.notice);
    m_avatar->setImage(QIcon(QPixmap::fromImage(SPUtil::sharedInstance().avatarForTribe(m_tribe))));
}

// Sends only what differs from m_tribe. With a tribe named "A" and notice "x", a form holding "B"
// and "x" passes "B" as the new name and nullopt for the notice.
void SPTribeInfoEditViewController::saveModificationButtonPressed() {
    const QString name = m_name ? m_name->text() : QString();
    const QString notice = m_notice ? m_notice->text() : QString();
    // An empty field leaves its value as it is.
    const std::optional<QString> newName = !name.isEmpty() && name != m_tribe.name ? std::optional(name) : std::nullopt;
    const std::optional<QString> newNotice =
        !notice.isEmpty() && notice != m_tribe.notice ? std::optional(notice) : std::nullopt;
    // Reached when each field is either empty or unchanged, so there is no value to send and no
    // request is made.
    if (!newName && !newNotice) {
        auto *alert = new ui::AlertController(QStringLiteral("提示"), QStringLiteral("请输入群名称"));
        alert->addAction(QStringLiteral("确定"));
        alert->present(this);
        return;
    }
    kits::IMKit *k = editKit();
    if (!k) {
        JQXLoading::JQXToolTipInWindow(QStringLiteral("更新群信息失败"), tipHost());
        return;
    }
    SPUtil::sharedInstance().setWaitingIndicatorShown(true, description());
    QPointer<SPTribeInfoEditViewController> self(this);
    // The callback holds the key by value because it may run after the page is destroyed.
    const QString key = description();
    k->tribeService().modify(m_tribe.tribeId, newName, newNotice, [self, key](const rx::Error &e) {
        // Hidden before self is checked, or a closed page would leave the indicator up.
        SPUtil::sharedInstance().setWaitingIndicatorShown(false, key);
        if (!self)
            return;
        if (e.code != 0) {
            JQXLoading::JQXToolTipInWindow(QStringLiteral("更新群信息失败"), self->tipHost());
            return;
        }
        // The field being edited gives up the keyboard.
        for (ui::TextField *field : {self->m_name.data(), self->m_notice.data()})
            if (field && field->isEditing())
                field->resignFirstResponder();
        JQXLoading::JQXToolTipInWindow(QStringLiteral("更新群信息成功"), self->tipHost());
    });
}

void SPTribeInfoEditViewController::createTribeButtonPressed() {
    kits::IMKit *k = editKit();
    if (!k) {
        JQXLoading::JQXToolTipInWindow(QStringLiteral("创建失败"), tipHost());
        return;
    }
    kits::IMTribeDescription description;
    description.name = m_name ? m_name->text() : QString();
    description.notice = m_notice ? m_notice->text() : QString();
    // Mode 2 becomes type 1, which the tribe list shows in its second group; other modes give type
    // 0.
    description.type = m_mode == 2 ? 1 : 0;
    // Needs this-> because the local variable description hides the method of the same name.
    SPUtil::sharedInstance().setWaitingIndicatorShown(true, this->description());
    QPointer<SPTribeInfoEditViewController> self(this);
    const QString key = this->description();
    k->tribeService().create(description, [self, key](const rx::Error &e, const kits::IMTribe &tribe) {
        SPUtil::sharedInstance().setWaitingIndicatorShown(false, key);
        if (!self)
            return;
        if (e.code != 0) {
            JQXLoading::JQXToolTipInWindow(QStringLiteral("创建失败"), self->tipHost());
            // The form stays with its text intact, so the user can press again.
            return;
        }
        self->pushTribeProfileViewControllerWithTribe(tribe);
    });
}

void SPTribeInfoEditViewController::pushTribeProfileViewControllerWithTribe(const kits::IMTribe &tribe) {
    ui::NavigationController *nav = navigationController();
    if (!tribe.isValid() || !nav)
        return;
    auto *profile = qobject_cast<SPTribeProfileViewController *>(
        SPTribeStoryboard::instantiate(QStringLiteral("SPTribeProfileViewController")));
    profile->setTribe(tribe);
    // Swaps the form for the profile in a single change: a stack of list and form becomes list and
    // profile, so going back from the profile skips the finished form.
    QList<ui::ViewController *> stack = nav->viewControllers();
    stack.removeAll(this);
    stack << profile;
    nav->setViewControllers(stack, true);
}

// Either field may hold the focus, so both are asked to give it up.
void SPTribeInfoEditViewController::backgroundTapped() {
    if (m_name)
        m_name->resignFirstResponder();
    if (m_notice)
        m_notice->resignFirstResponder();
}

void SPTribeInfoEditViewController::clickLeftItem() {
    if (navigationController())
        navigationController()->popViewController(true);
}
