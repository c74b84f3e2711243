#include "app/JQXRootViewController.h"

#include "app/JQXRootViewModel.h"
#include "app/JQXTableBarController.h"
#include "app/NewFeatureGuide.h"
#include "app/UrlOpener.h"
#include "core/net/Failure.h"
#include "core/session/SessionSecrets.h"
#include "core/ui/kit/JQXLoading.h"
#include "core/ui/kit/Ownership.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Resources.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <QIcon>
#include <QImageReader>

namespace {
const QString kEnterImage = QStringLiteral("立即体验");
} // namespace

const QStringList &JQXRootViewController::guideImageNames() {
    static const QStringList names{QStringLiteral("guide_one"), QStringLiteral("guide_two"),
                                   QStringLiteral("guide_three")};
    return names;
}

JQXRootViewController::JQXRootViewController(QObject *parent) : ui::ViewController(parent) {}

JQXRootViewController::~JQXRootViewController() = default;

JQXRootViewModel *JQXRootViewController::viewModel() const {
    return m_viewModel;
}

ui::Window *JQXRootViewController::rootWindow() const {
    return m_window;
}

void JQXRootViewController::setWindow(ui::Window *window) {
    m_window = window;
}

void JQXRootViewController::setViewModel(JQXRootViewModel *viewModel) {
    replaceOwned(this, m_viewModel, viewModel);
}

void JQXRootViewController::viewDidLoad() {
    if (!m_viewModel)
        setViewModel(new JQXRootViewModel);

    m_viewModel->checkVersion({{QStringLiteral("versionName"), NewFeatureGuide::currentVersion()},
                               {QStringLiteral("version"), kVersionCode}});

    if (NewFeatureGuide::canShowNewFeature()) {
        QPointer<JQXRootViewController> self(this);
        auto *guide = NewFeatureGuide::newFeatureVCWithImageNames(
            guideImageNames(),
            [self] {
                if (self)
                    self->enter();
            },
            [](ui::Button *button) {
                const QString path = platform::Resources::imagePath(kEnterImage);
                const QIcon image(path);
                button->setBackgroundImage(image, ui::Control::State::Normal);
                button->setBackgroundImage(image, ui::Control::State::Highlighted);
                button->setAdjustsWhenHighlighted(false);
                QSize size = QImageReader(path).size();
                if (!size.isValid())
                    size = QSize(150, 40);
                button->resize(size);
                const QPoint centre(ui::Screen::width() / 2, qRound(ui::Screen::height() * 0.85));
                button->move(centre - QPoint(size.width() / 2, size.height() / 2));
            });
        replaceWindowRoot(guide);
    } else {
        enter();
    }

    QPointer<JQXRootViewController> self(this);
    m_bag << m_viewModel->updatedContentSignal().subscribe([self](const QVariant &tag) {
        if (self)
            self->contentUpdated(tag);
    });
    m_bag << m_viewModel->errorSignal().subscribe([self](const rx::Error &) {
        if (self)
            self->checkFailed();
    });
}

void JQXRootViewController::contentUpdated(const QVariant &tag) {
    if (!tag.isValid()) {
        const JQXRootModel &model = m_viewModel->rootModel();
        if (!model.isSuccess())
            showTip(model.message);
        else if (model.offersUpdate())
            offerUpdate(model);
        return;
    }
    if (tag.toString() == JQXRootViewModel::kAdvPicsTag) {
        const JQXAdvModel &adv = m_viewModel->advModel();
        if (adv.isSuccess())
            showAdvert(adv.pictureNames());
        else
            showTip(adv.message);
    }
}

void JQXRootViewController::checkFailed() {
    // Only a program that has not entered yet (the guide, or nothing) enters now: a tab
    // bar the user is already working in stays.
    if (!m_entered)
        enter();
    showTip(Failure::kNetworkTip);
}

void JQXRootViewController::offerUpdate(const JQXRootModel &model) {
    auto *alert = new ui::AlertController(QStringLiteral("发现新版本"), model.update_log);
    alert->setObjectName(QStringLiteral("updateAlert"));
    alert->addAction(QStringLiteral("稍后再说"), ui::AlertController::ActionStyle::Cancel);
    const QString path = model.path;
    alert->addAction(QStringLiteral("现在更新"), ui::AlertController::ActionStyle::Default, [path] {
        if (!path.isEmpty())
            UrlOpener::openWebAddress(path);
    });
    alert->present(m_window.data());
}

void JQXRootViewController::showAdvert(const QStringList &pictures) {
    QPointer<JQXRootViewController> self(this);
    auto *advert = NewFeatureGuide::newFeatureVCWithImageNames(
        pictures,
        [self] {
            if (self)
                self->enter();
        },
        [](ui::Button *button) { button->setGeometry(ui::Screen::bounds()); });
    replaceWindowRoot(advert);
}

void JQXRootViewController::enter() {
    m_entered = true;
    if (SessionSecrets::instance().isOpen()) {
        replaceWindowRoot(new JQXTableBarController);
        return;
    }
    // The session is in the keyring: the tabs, whose pages read it, come once it has
    // answered. The first frame does not wait for that, nor does the keyring's answer
    // find the login page over a signed-in program.
    if (m_awaitingSession)
        return;
    m_awaitingSession = true;
    QPointer<JQXRootViewController> self(this);
    ui::Window::afterFirstFrame([self] {
        SessionSecrets::instance().whenOpen([self] {
            if (!self)
                return;
            self->m_awaitingSession = false;
            self->replaceWindowRoot(new JQXTableBarController);
        });
    });
}

void JQXRootViewController::replaceWindowRoot(ui::ViewController *next) {
    ui::Window *window = m_window;
    if (!window) {
        delete next;
        return;
    }
    ui::ViewController *holder = navigationController();
    if (!holder)
        holder = this;
    // Our view loads while the window installs us as its root; replacing the root in
    // the middle of that would leave the window half done, so it waits for the next turn.
    const bool installing =
        window->rootViewController() == holder && (!holder->isViewLoaded() || holder->view()->parentWidget() != window);
    if (installing) {
        next->setParent(this);
        QPointer<JQXRootViewController> self(this);
        QPointer<ui::ViewController> pending(next);
        platform::dispatchMain([self, pending] {
            if (self && pending)
                self->replaceWindowRoot(pending);
        });
        return;
    }
    QPointer<ui::ViewController> keep(holder);
    window->setRootViewController(next);
    // The window lets go of the page it replaced; the page still has to take the
    // version answer, so the window keeps it out of sight.
    if (keep && !keep->parent() && keep != window->rootViewController())
        keep->setParent(window);
}

void JQXRootViewController::showTip(const QString &text) {
    // The start page itself is no longer on screen: the tip goes over what the window shows.
    if (m_window && !text.isEmpty())
        JQXLoading::JQXToolTipInWindow(text, m_window.data());
}
