/*
 * Runs the frame around a detail page: the bar is set on each appearance, the scroll view follows
 * the page's size and the call button floats above the content. The scroll view is not made here,
 * and layout skips it and the button while either is null. Appearing and disappearing drive the
 * subclass's turning hooks in pairs.
 */
#include "classifieds/ClassifiedsDetailPage.h"

#include "classifieds/ClassifiedsCall.h"
#include "classifieds/ClassifiedsUi.h"
#include "core/ui/kit/Design.h"
#include "core/ui/kit/ResourceImage.h"
#include "platform/ui/NavigationController.h"

ClassifiedsDetailPage::ClassifiedsDetailPage(qreal callInset, QObject *parent)
    : ui::ViewController(parent), m_callInset(callInset) {
    setTitle(QStringLiteral("详情"));
}

void ClassifiedsDetailPage::configNavgationBar() {
    // The bar keeps this closure, so it holds a guarded pointer that turns null when the page is
    // destroyed.
    QPointer<ClassifiedsDetailPage> self(this);
    classifieds::configNavgationBar(this, title(), false, [self] {
        if (self)
            self->leftButtonClick();
    });
}

void ClassifiedsDetailPage::leftButtonClick() {
    if (ui::NavigationController *nav = navigationController())
        nav->popViewController(true);
}

void ClassifiedsDetailPage::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    configNavgationBar();
    startTurning();
}

void ClassifiedsDetailPage::viewDidDisappear(bool animated) {
    ui::ViewController::viewDidDisappear(animated);
    stopTurning();
}

void ClassifiedsDetailPage::viewDidLayoutSubviews() {
    ui::ViewController::viewDidLayoutSubviews();
    if (m_globalScrolleview)
        m_globalScrolleview->setFrame(QRectF(view()->rect()));
    placeCallButton();
}

void ClassifiedsDetailPage::setupCallphoneNumber() {
    const QPixmap picture = resourceImage(QStringLiteral("callphone"));
    m_callButton = new ui::Button(view());
    m_callButton->setObjectName(QStringLiteral("callButton"));
    m_callButton->setBackgroundImage(QIcon(picture));
    m_callButton->resize(picture.size());
    classifieds::enableCall(m_callButton, QString());
    placeCallButton();
    QPointer<ClassifiedsDetailPage> self(this);
    m_callButton->addAction([self] {
        if (self)
            self->callToCompany();
    });
}

qreal ClassifiedsDetailPage::callButtonBottom() {
    return view()->height() - Design::s(55);
}

qreal ClassifiedsDetailPage::callButtonReach() {
    if (!m_callButton)
        return 0;
    // With the default bottom edge the page height cancels out: if Design::s(55) is 55 and the
    // button is 50 high, the reach is 105. An edge placed far below the page is cut to 0.
    return std::max<qreal>(0, view()->height() - callButtonBottom() + m_callButton->height());
}

void ClassifiedsDetailPage::placeCallButton() {
    if (!m_callButton)
        return;
    // The inset and the bottom edge describe the lower right corner, so the size is taken off both
    // to get the origin. Raising again keeps the button above siblings added since.
    const QSize size = m_callButton->size();
    m_callButton->move(int(view()->width() - Design::s(m_callInset) - size.width()),
                       int(callButtonBottom() - size.height()));
    m_callButton->raise();
}
