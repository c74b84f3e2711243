/*
 * Shows a message's picture on black over the current page, with a close button above and the
 * caller's action buttons below. show() creates the browser, remembers it as the current one and
 * presents it; the buttons are built when the view loads. A tap on an action goes through
 * runAction, which finds the handler by title and gives it the conversation and message ids.
 */
#include "kits/im/ui/IMPictureBrowser.h"

#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"

namespace kits {

namespace {
// A weak pointer, so current() gives null once the browser is deleted.
QPointer<IMPictureBrowser> s_current;
}

IMPictureBrowser::IMPictureBrowser(const IMMessagePtr &message, const IMConversationPtr &conversation,
                                   QList<Action> actions, QObject *parent)
    : ui::ViewController(parent), m_message(message), m_conversation(conversation), m_actions(std::move(actions)) {}

IMPictureBrowser *IMPictureBrowser::show(ui::NavigationController *nav, const IMMessagePtr &message,
                                         const IMConversationPtr &conversation, QWidget *, QList<Action> actions) {
    // Without a controller or a message nothing is created, and the browser remembered before
    // stays the current one.
    if (!nav || !message)
        return nullptr;
    auto *browser = new IMPictureBrowser(message, conversation, std::move(actions));
    s_current = browser;
    nav->presentViewController(browser, true);
    return browser;
}

IMPictureBrowser *IMPictureBrowser::current() {
    return s_current;
}

void IMPictureBrowser::viewDidLoad() {
    view()->setBackgroundColor(Qt::black);
    const QRect bounds = view()->rect();
    m_image = new ui::ImageView(view());
    m_image->setObjectName(QStringLiteral("browserImageView"));
    m_image->setContentMode(ui::ImageView::ContentMode::ScaleAspectFit);
    m_image->setGeometry(0, 40, bounds.width(), bounds.height() - 100);
    QImage picture;
    // Decodes the bytes the message itself carries. If that fails the image is null and the page
    // stays black, but the buttons still work.
    if (m_message)
        picture.loadFromData(m_message->body.data);
    m_image->setImage(picture);
    m_image->setTapAction([this] { close(); });
    auto *closeButton = new ui::Button(QStringLiteral("关闭"), view());
    closeButton->setObjectName(QStringLiteral("browserCloseButton"));
    closeButton->setTitleColor(Qt::white);
    closeButton->setFrame(QRectF(10, 20, 50, 30));
    closeButton->addAction([this] { close(); });
    int x = bounds.width() - 10;
    // Placed from the right edge inwards, so going backwards keeps the list's order from left to
    // right. At a width of 320 the last action sits at x = 240 and the one before it at 164.
    for (int i = int(m_actions.size()) - 1; i >= 0; --i) {
        auto *button = new ui::Button(m_actions[i].title, view());
        button->setObjectName(QStringLiteral("browserActionButton"));
        button->setTitleColor(Qt::white);
        button->setFont(ui::Font::systemFont(15));
        button->setBorder(1, Qt::white);
        button->setCornerRadius(4);
        x -= 70;
        button->setFrame(QRectF(x, bounds.height() - 50, 64, 32));
        const QString title = m_actions[i].title;
        button->addAction([this, title] { runAction(title); });
        x -= 6;
    }
}

QStringList IMPictureBrowser::actionTitles() const {
    QStringList out;
    for (const Action &a : m_actions)
        out << a.title;
    return out;
}

void IMPictureBrowser::runAction(const QString &title) {
    for (const Action &a : std::as_const(m_actions)) {
        // An action without a handler is passed over, so a later one with the same title can
        // answer. The first match ends the search, so buttons that share a title run the same
        // handler.
        if (a.title != title || !a.handler)
            continue;
        a.handler({{QStringLiteral("conversationId"), m_conversation ? m_conversation->conversationId() : QString()},
                   {QStringLiteral("messageId"), m_message ? m_message->messageId : QString()}});
        return;
    }
}

void IMPictureBrowser::close() {
    dismissViewController(true);
}

} // namespace kits
