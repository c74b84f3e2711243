#include "core/ui/views/JQXNoDataView.h"

#include "core/ui/kit/Design.h"
#include "platform/foundation/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPixmap>

namespace {

constexpr int kImageSide = 100;
// A system button's own margins around its title.
constexpr QSize kButtonPadding(4, 6);

// The white container below the host's top; it follows the host's size and keeps its
// picture, text and button centred.
class NoDataContainer : public ui::View {
public:
    explicit NoDataContainer(QWidget *host) : View(host) {
        setObjectName(QStringLiteral("noDataView"));
        setBackgroundColor(Qt::white);
        host->installEventFilter(this);
    }

    // A container on `host` with the picture and `text`; no button yet.
    static NoDataContainer *make(QWidget *host, const QString &text) {
        auto *container = new NoDataContainer(host);
        container->label = new ui::Label(text, container);
        container->label->setObjectName(QStringLiteral("noDataLabel"));
        container->label->setTextColor(Design::hex("#666666"));
        container->label->setTextAlignment(Qt::AlignCenter);
        // The platform's default label font.
        container->label->setFont(ui::Font::systemFont(17));
        container->image = new ui::ImageView(
            QPixmap(platform::Resources::imagePath(QStringLiteral("orderCenter_nullData"))), container);
        container->image->setObjectName(QStringLiteral("noDataImageView"));
        container->image->setContentMode(ui::ImageView::ContentMode::ScaleAspectFit);
        return container;
    }

    ui::Label *label = nullptr;
    ui::ImageView *image = nullptr;
    ui::Button *button = nullptr;

    void relayout() {
        QWidget *host = parentWidget();
        setGeometry(0, JQXNoDataView::kTopOffset, host->width(),
                    std::max(0, host->height() - JQXNoDataView::kTopOffset));
        const QSize text = label->sizeHint();
        const int centreY = height() / 2 - 10;
        label->setGeometry((width() - text.width()) / 2, centreY - text.height() / 2, text.width(), text.height());
        image->setGeometry((width() - kImageSide) / 2, label->y() - 50 - kImageSide, kImageSide, kImageSide);
        if (button) {
            // Measured here: the button's own size hint comes out a point short
            // for a title without an image.
            const QFontMetricsF fm(button->font());
            const QSize b(qCeil(fm.horizontalAdvance(button->currentTitle())) + 2 * kButtonPadding.width(),
                          qCeil(fm.height()) + 2 * kButtonPadding.height());
            button->setGeometry((width() - b.width()) / 2, label->geometry().bottom() + 1 + 20, b.width(), b.height());
        }
    }

protected:
    // Text sizes are final once shown (the fonts are resolved then).
    void showEvent(QShowEvent *event) override {
        View::showEvent(event);
        relayout();
    }
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == parent() && event->type() == QEvent::Resize)
            relayout();
        return View::eventFilter(watched, event);
    }
};

} // namespace

JQXNoDataView::JQXNoDataView(QWidget *parent) : View(parent) {}

JQXNoDataView &JQXNoDataView::defaultView() {
    static JQXNoDataView *instance = new JQXNoDataView; // never shown; lives with the program
    return *instance;
}

JQXNoDataView &JQXNoDataView::getNoDataViewWithSuperView(QWidget *superView, bool isButton,
                                                         std::function<void()> callback) {
    JQXNoDataView &shared = defaultView();
    if (!superView)
        return shared;
    NoDataContainer *container = NoDataContainer::make(superView, QStringLiteral("你还没有任何相关订单哦"));
    if (isButton) {
        auto *button = new ui::Button(QStringLiteral("      立即购买       "), container);
        button->setObjectName(QStringLiteral("noDataBuyButton"));
        // The platform's default button font.
        button->setFont(ui::Font::systemFont(15));
        button->setTitleColor(Qt::white);
        button->setBackgroundColor(Design::hex("#ed604f"));
        button->setCornerRadius(5);
        button->setBorder(1, Qt::transparent);
        button->addAction([] { defaultView().click(); });
        container->button = button;
        if (callback)
            shared.setBlock(std::move(callback));
    }
    container->relayout();
    container->show();
    return shared;
}

void JQXNoDataView::showEmptyList(QWidget *superView, const QString &text) {
    NoDataContainer *container = NoDataContainer::make(superView, text);
    container->relayout();
    container->show();
}

void JQXNoDataView::click() {
    if (m_block) {
        auto block = m_block; // the block may replace itself
        block();
    }
}
