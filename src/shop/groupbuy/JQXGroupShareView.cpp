/*
 * Builds the invitation sheet in code and passes taps to the block its owner sets. shareInstance
 * makes a new sheet per call and lays it over the key window, so the caller sets the block on the
 * returned sheet. Button taps meet in click(), which closes for the cancel tag and then reports; a
 * tap on the dimmed area goes straight to close(). The sheet deletes itself after closing, so a
 * caller must not keep a bare pointer to it.
 */
#include "shop/groupbuy/JQXGroupShareView.h"

#include "core/ui/kit/Design.h"
#include "core/ui/kit/ResourceImage.h"
#include "platform/ui/Window.h"
#include "shop/groupbuy/GroupBuyUI.h"

#include <QPointer>

using namespace groupbuy_ui;

JQXGroupShareView::JQXGroupShareView(const QRectF &frame, QWidget *parent) : ui::View(parent) {
    setObjectName(QStringLiteral("groupShareView"));
    setFrame(frame);
    createUI();
}

JQXGroupShareView *JQXGroupShareView::shareInstance() {
    ui::Window *window = ui::Window::keyWindow();
    auto *sheet = new JQXGroupShareView(window ? QRectF(window->rect()) : QRectF(ui::Screen::bounds()));
    if (window)
        window->addOverlay(sheet);
    sheet->show();
    sheet->raise();
    return sheet;
}

ui::Button *JQXGroupShareView::button(int tag) const {
    // A tag doubles as the index into m_buttons, which holds only if createUI appends the buttons
    // in tag order: 0, 1, 2.
    return tag >= 0 && tag < m_buttons.size() ? m_buttons.at(tag) : nullptr;
}

void JQXGroupShareView::createUI() {
    const qreal w = frame().width();
    const qreal h = frame().height();
    setBackgroundColor(Qt::transparent);
    m_dimView = new ui::View(this);
    m_dimView->setObjectName(QStringLiteral("dimView"));
    m_dimView->setFrame(QRectF(0, 0, w, h));
    // The alpha is cut to a whole number: 0.3 * 255 = 76.5 gives 76.
    m_dimView->setBackgroundColor(QColor(0, 0, 0, int(0.3 * 255)));
    QPointer<JQXGroupShareView> self(this);
    m_dimView->setTapAction([self] {
        if (self)
            self->close();
    });
    const qreal panelHeight = Design::s(kPanelDesignHeight);
    m_panel = new ui::View(m_dimView);
    m_panel->setObjectName(QStringLiteral("sharePanel"));
    m_panel->setBackgroundColor(Qt::white);
    m_panel->setFrame(QRectF(0, h - panelHeight, w, panelHeight));
    qreal labelBottom = 0;
    const auto choice = [&](int tag, const QString &image, const QString &title, qreal centreX, const QString &name) {
        const QPixmap picture = resourceImage(image);
        // A missing picture still leaves a 50 by 50 button that can be tapped.
        const QSizeF size = picture.isNull() ? QSizeF(50, 50) : QSizeF(picture.size());
        auto *button = new ui::Button(m_panel);
        button->setObjectName(name);
        button->setImage(QIcon(picture));
        button->setFrame(QRectF(centreX - size.width() / 2, 20, size.width(), size.height()));
        button->addAction([self, tag] {
            if (self)
                self->click(tag);
        });
        ui::Label *word = label(title, 13, Qt::black, m_panel);
        word->setTextAlignment(Qt::AlignCenter);
        word->setFrame(QRectF(centreX - 40, 20 + size.height() + 10, 80, 16));
        labelBottom = 20 + size.height() + 10 + 16;
        m_buttons << button;
    };
    // The centres lie at a quarter and three quarters of the width: 80 and 240 on a 320-point
    // sheet.
    choice(kWeChat, QStringLiteral("order_group_wechat"), QStringLiteral("微信"), w / 2 - w / 4,
           QStringLiteral("weChatButton"));
    choice(kFriends, QStringLiteral("order_group_jqx"), QStringLiteral("亲友团"), w / 2 + w / 4,
           QStringLiteral("friendsButton"));
    rule(QRectF(0, labelBottom + 10, w, 0.5), "#cecece", m_panel);
    auto *cancel = new ui::Button(m_panel);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setTitle(QStringLiteral("取消"));
    cancel->setFont(ui::Font::systemFont(15));
    cancel->setTitleColor(Qt::black);
    // The cancel button takes what is left under the rule. With 50-point pictures labelBottom is
    // 20 + 50 + 10 + 16 = 96, so it starts at 106.5; taller pictures shrink it, and the max stops
    // its height at 0.
    const qreal top = labelBottom + 10.5;
    cancel->setFrame(QRectF(0, top, w, std::max<qreal>(0, panelHeight - top)));
    cancel->addAction([self] {
        if (self)
            self->click(kCancel);
    });
    m_buttons << cancel;
}

void JQXGroupShareView::click(int tag) {
    // Works on a copy, so a block that sets another block while it runs does not destroy itself.
    const std::function<void(int)> block = m_block;
    if (tag == kCancel)
        close();
    if (block)
        block(tag);
}

void JQXGroupShareView::close() {
    hide();
    // Deletion waits for the event loop because close() runs inside the action of a child button
    // or view, which must outlive its own handler.
    deleteLater();
}
