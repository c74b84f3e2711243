/*
 * Takes an account from the text field to a person page in two steps: return in the field copies
 * the text onto a strip, and a tap on the strip starts an asynchronous profile lookup with that
 * copy. m_lookingUp holds back further taps until the lookup answers. Below the strip a table
 * draws m_results, offers a friend request on rows that are neither the user nor a friend, and
 * opens a conversation when a row is selected. The mark has to be set before the view loads,
 * because it picks the navigation bar setup there.
 */
#include "messaging/contacts/SPSearchContactViewController.h"

#include "core/nav/Pages.h"
#include "core/ui/kit/Design.h"
#include "core/ui/kit/JQXLoading.h"
#include "core/ui/pages/JQXIMRootViewController.h"
#include "messaging/SPKitFacade.h"
#include "messaging/SPUtil.h"
#include "messaging/contacts/SPContactCell.h"
#include "messaging/contacts/SPContactManager.h"
#include "platform/foundation/Logging.h"
#include "platform/foundation/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

SPSearchContactViewController::SPSearchContactViewController(QObject *parent) : ui::ViewController(parent) {
    setHidesBottomBarWhenPushed(true);
    setTitle(QStringLiteral("添加老乡"));
}

void SPSearchContactViewController::viewDidLoad() {
    QPointer<SPSearchContactViewController> self(this);
    if (m_mark == QLatin1String("YES")) {
        setupNavgationBar();
    } else {
        navigationItem()->setLeftBarButtonItem(
            JQXIMRootViewController::backItem(this, QStringLiteral("jqx_return_black")));
        setTitle(QStringLiteral("添加老乡"));
    }
    view()->setBackgroundColor(Design::hex("#f1f0f6"));
    // A tap on the page background gives up the field's focus, which puts the keyboard away.
    view()->setTapAction([self] {
        if (self && self->m_field)
            self->m_field->resignFirstResponder();
    });
    m_field = new ui::TextField(view());
    m_field->setObjectName(QStringLiteral("searchTextField"));
    m_field->setPlaceholder(QStringLiteral("老乡的云朵狸帐号"));
    m_field->setBackgroundColor(Qt::white);
    m_field->setBorderStyle(ui::TextField::BorderStyle::RoundedRect);
    m_field->setClearButtonMode(ui::TextField::ViewMode::WhileEditing);
    m_field->setFrame(QRectF(10, 12, ui::Screen::width() - 20, 38));
    // Rows belong to the text they were found for, so an edit empties the list. The strip is left
    // alone and keeps the text of the last return.
    m_field->setTextChangedAction([self](const QString &) {
        if (self)
            self->setResults({});
    });
    m_field->setReturnAction([self] {
        if (self)
            self->onSearch();
    });
    m_table = new ui::TableView(view());
    m_table->setObjectName(QStringLiteral("resultTableView"));
    // The top 121 points stay free for the field, which ends at 12 + 38 = 50, and for the strip,
    // which runs from 61 to 61 + 60 = 121. Changing either height means changing this offset here
    // and in viewDidLayoutSubviews.
    m_table->setFrame(QRectF(0, 121, ui::Screen::width(), view()->height() - 121));
    m_table->registerCell(SPContactCell::kReuseIdentifier, [] { return new SPContactCell; });
    m_table->setDataSource(this);
    m_table->setDelegate(this);
}

void SPSearchContactViewController::viewDidLayoutSubviews() {
    // The table pointer is null until viewDidLoad has run, so an earlier layout pass does nothing.
    if (m_table)
        m_table->setFrame(QRectF(0, 121, ui::Screen::width(), view()->height() - 121));
}

void SPSearchContactViewController::setupNavgationBar() {
    view()->setBackgroundColor(Qt::white);
    QPointer<SPSearchContactViewController> self(this);
    navigationItem()->setLeftBarButtonItem(JQXIMRootViewController::backItem(this, QStringLiteral("returnblack")));
    setTitle(QStringLiteral("添加老乡"));
}

void SPSearchContactViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    // The bar belongs to the navigation controller and is shared by its pages, one of which may
    // have hidden or restyled it. That is why it is set at each appearance and not once at load.
    if (ui::NavigationController *nav = navigationController()) {
        nav->setNavigationBarHidden(false);
        if (m_mark == QLatin1String("YES")) {
            nav->navigationBar()->setTitleColor(Qt::black);
            nav->navigationBar()->setTitleFont(ui::Font::systemFont(20));
        }
    }
}

void SPSearchContactViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    if (m_field)
        m_field->becomeFirstResponder();
}

void SPSearchContactViewController::viewWillDisappear(bool animated) {
    ui::ViewController::viewWillDisappear(animated);
    if (m_field)
        m_field->resignFirstResponder();
}

void SPSearchContactViewController::leftButtonClick() {
    if (navigationController())
        navigationController()->popViewController(true);
}

QString SPSearchContactViewController::stripText() const {
    // Without a strip this is an empty string, which clickSearchView turns away.
    return m_stripText ? m_stripText->text() : QString();
}

void SPSearchContactViewController::onSearch() {
    const QString text = m_field ? m_field->text() : QString();
    // An empty field leaves an earlier strip and its text in place.
    if (text.isEmpty())
        return;
    // Each return builds a new strip, so the old one has to go or strips would pile up at the same
    // place. deleteLater postpones the deletion to the event loop.
    if (m_strip)
        m_strip->deleteLater();
    const int width = view()->width();
    auto *strip = new ui::View(view());
    strip->setObjectName(QStringLiteral("searchStripView"));
    strip->setBackgroundColor(Qt::white);
    strip->setFrame(QRectF(0, 61, width, 60));
    auto *image = new ui::ImageView(strip);
    image->setFrame(QRectF(10, 10, 40, 40));
    image->setImage(SPUtil::picture(QStringLiteral("IMSearch")));
    auto *prefix = new ui::Label(QStringLiteral("搜索："), strip);
    prefix->setFont(ui::Font::systemFont(16));
    // The prefix is measured first because its width decides where the typed text starts. With a
    // prefix 48 wide on a page 375 wide, the text starts at 70 + 48 = 118 and gets 375 - 118 =
    // 257.
    prefix->sizeToFit();
    prefix->setFrame(QRectF(60, 0, prefix->width(), 60));
    auto *typed = new ui::Label(text, strip);
    typed->setObjectName(QStringLiteral("searchStripTextLabel"));
    typed->setFont(ui::Font::systemFont(16));
    typed->setTextColor(Design::hex("#09ba07"));
    typed->setFrame(QRectF(70 + prefix->width(), 0, width - 70 - prefix->width(), 60));
    QPointer<SPSearchContactViewController> self(this);
    strip->setTapAction([self] {
        if (self)
            self->clickSearchView();
    });
    strip->show();
    m_strip = strip;
    // From here on stripText() reads the new label, so a tap looks up the text as it was at
    // return, even if the field has been edited since.
    m_stripText = typed;
}

void SPSearchContactViewController::clickSearchView() {
    // The strip's text is what the user confirmed; a lookup runs at a time.
    const QString account = stripText();
    if (account.isEmpty() || m_lookingUp)
        return;
    QPointer<SPSearchContactViewController> self(this);
    auto notFound = [self] {
        if (!self)
            return;
        // The tip goes over the navigation controller's view when there is one, otherwise over the
        // page's own view.
        QWidget *over = self->navigationController() ? self->navigationController()->view() : self->view();
        JQXLoading::JQXToolTipInWindow(QStringLiteral("未找到该用户，请确认帐号后重试"), over);
    };
    kits::IMKit *kit = SPKitFacade::sharedInstance().imKit();
    if (!kit) {
        notFound();
        return;
    }
    // Set only after the kit is known to exist: the return above would otherwise leave the flag on
    // with no callback to clear it, and later taps would be ignored.
    m_lookingUp = true;
    const kits::IMPerson person(account);
    kit->contactService().getProfile(
        person, 0, nullptr, [self, person, notFound](bool ok, const kits::IMProfileItem &item) {
            if (!self)
                return;
            // Cleared before the result is judged, so the user can try again after a failed lookup
            // as well as after a successful one.
            self->m_lookingUp = false;
            kits::IMKit *kit = SPKitFacade::sharedInstance().imKit();
            // An answer without a person id counts as not found even when the call reports
            // success. The kit is asked for again because it may have changed while the lookup
            // ran.
            if (!ok || item.personId.isEmpty() || !kit) {
                notFound();
                return;
            }
            nav::pushPage(self->navigationController(),
                          nav::makePage(pages::PersonMaterial, person.personId,
                                        kit->contactService().isFriend(person.personId), QStringLiteral("3")));
        });
}

void SPSearchContactViewController::setResults(const QList<kits::IMPerson> &results) {
    // The list is stored before the reload, since the row count and the cells are read from it.
    m_results = results;
    if (m_table)
        m_table->reloadData();
}

ui::TableViewCell *SPSearchContactViewController::cellForRow(ui::TableView *table, const ui::IndexPath &path) {
    auto *cell = static_cast<SPContactCell *>(table->dequeueReusableCell(SPContactCell::kReuseIdentifier));
    if (!cell)
        cell = new SPContactCell;
    // value() yields a default person for a row outside the list instead of reading past its end.
    const kits::IMPerson person = m_results.value(path.row);
    cell->setIdentifier(person.personId);
    // The avatar falls back to a stock picture, and the name below falls back to the person id.
    const QImage avatar = m_avatars.value(person.personId, SPUtil::picture(QStringLiteral("demo_head_120")));
    cell->configureWithAvatar(avatar, m_names.value(person.personId, person.personId), QString());
    kits::IMKit *kit = SPKitFacade::sharedInstance().imKit();
    // Here self is a flag for the user's own row, not the guarded page pointer that bears this
    // name in other methods.
    const bool self = kit && person.personId == kit->me();
    const bool isFriend = kit && kit->contactService().isFriend(person.personId);
    // A reused cell may still carry the button of an earlier row, whose action holds that row's
    // person. It is removed before the new state is drawn.
    for (auto *old : cell->contentView()->findChildren<ui::Button *>(QStringLiteral("addContactButton")))
        old->deleteLater();
    if (self || isFriend) {
        auto *mark = new ui::Label(self ? QStringLiteral("自己") : QStringLiteral("好友"));
        mark->setTextColor(Qt::lightGray);
        mark->sizeToFit();
        cell->setAccessoryView(mark);
    } else {
        // Drops the mark a reused cell may have kept from a friend's row or the user's own.
        cell->setAccessoryView(nullptr);
        auto *add = new ui::Button(QStringLiteral("添加好友"), cell->contentView());
        add->setObjectName(QStringLiteral("addContactButton"));
        const QColor blue(0, 180, 255);
        add->setTitleColor(blue);
        add->setFont(ui::Font::systemFont(14));
        add->setBorder(0.5, blue);
        add->setCornerRadius(4);
        // The 64 is the row height from heightForRow: (64 - 30) / 2 = 17 centres the button
        // vertically. Starting 100 from the right edge and 80 wide, it leaves a margin of 20.
        add->setFrame(QRectF(ui::Screen::width() - 100, (64 - 30) / 2.0, 80, 30));
        // The person is captured by value, so the request goes to the one drawn here even if
        // m_results changes later.
        add->addAction([this, person] {
            addContactButtonTapped();
            SPContactManager::defaultManager().addContact(person);
        });
        add->show();
    }
    return cell;
}

void SPSearchContactViewController::didSelectRow(ui::TableView *table, const ui::IndexPath &path) {
    const kits::IMPerson person = m_results.value(path.row);
    kits::IMKit *kit = SPKitFacade::sharedInstance().imKit();
    // There is no conversation with oneself, so the user's own row is just deselected.
    if (kit && person.personId == kit->me()) {
        table->deselectRow(path, false);
        return;
    }
    // The customer service account has its own way of opening a conversation. The ids are compared
    // here because the general call below would treat it as an ordinary person.
    if (person.personId == SPUtil::customerServicePersonId())
        SPKitFacade::sharedInstance().exampleOpenEServiceConversationWithPersonId(person.personId,
                                                                                  navigationController());
    else
        SPKitFacade::sharedInstance().exampleOpenConversationViewControllerWithPerson(person, navigationController());
}
