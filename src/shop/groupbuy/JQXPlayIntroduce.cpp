/*
 * Builds a fixed panel that explains group buying in four steps, with a link in its header. The
 * constructor lays everything out once from the screen's width, so resizing the view later moves
 * nothing inside it. Both header buttons end in one handler that runs the stored action; the
 * action can be set after the view is built, and until then a tap does nothing.
 */
#include "shop/groupbuy/JQXPlayIntroduce.h"

#include "core/ui/kit/Design.h"
#include "core/ui/kit/ResourceImage.h"
#include "shop/groupbuy/GroupBuyUI.h"

#include <QPointer>

using namespace groupbuy_ui;

namespace {
// Each text is split by hand to suit its two-line label. createUI reads indexes 0 to 3, so four
// entries must stay.
const QStringList kStepTexts = {QStringLiteral("选择\n心仪商品"), QStringLiteral("支付开团\n或参团"),
                                QStringLiteral("等待好友\n参团支付"), QStringLiteral("达到人数\n团购成功")};
} // namespace

JQXPlayIntroduce::JQXPlayIntroduce(QWidget *parent) : ui::View(parent) {
    setObjectName(QStringLiteral("playIntroduceView"));
    createUI();
}

JQXPlayIntroduce *JQXPlayIntroduce::defaultView(QWidget *parent) {
    auto *view = new JQXPlayIntroduce(parent);
    view->setFrame(QRectF(0, 0, ui::Screen::width(), kHeight));
    return view;
}

JQXPlayIntroduce *JQXPlayIntroduce::accessNextVC(std::function<void()> block) {
    if (block)
        m_block = std::move(block);
    return this;
}

void JQXPlayIntroduce::createUI() {
    const qreal w = ui::Screen::width();
    auto *header = new ui::View(this);
    header->setFrame(QRectF(0, 0, w, kHeaderHeight));
    rule(QRectF(0, 0, w, 0.5), "#cecece", header);
    ui::Label *title = label(QStringLiteral("拼团玩法"), 12, Design::hex("#666666"), header);
    title->setFrame(QRectF(10, 0, 80, kHeaderHeight));
    // A guarded pointer turns null when the view is destroyed, so the button actions never call
    // into a dead view.
    QPointer<JQXPlayIntroduce> self(this);
    m_arrowButton = new ui::Button(header);
    m_arrowButton->setObjectName(QStringLiteral("arrowButton"));
    m_arrowButton->setImage(QIcon(resourceImage(QStringLiteral("order_payOrder_arrow"))));
    m_arrowButton->setFrame(QRectF(w - 10 - 14, (kHeaderHeight - 20) / 2, 14, 20));
    m_detailButton = new ui::Button(header);
    m_detailButton->setObjectName(QStringLiteral("detailButton"));
    m_detailButton->setTitle(QStringLiteral("查看详情"));
    m_detailButton->setFont(ui::Font::systemFont(12));
    m_detailButton->setTitleColor(Design::hex("#666666"));
    const qreal linkWidth = textWidth(QStringLiteral("查看详情"), 12);
    // The link ends 3 left of the arrow, so the arrow must be placed first: at width 375 the arrow
    // starts at 351 and the link ends at 348.
    m_detailButton->setFrame(
        QRectF(m_arrowButton->frame().left() - 3 - linkWidth, (kHeaderHeight - 20) / 2, linkWidth, 20));
    for (ui::Button *button : {m_arrowButton, m_detailButton})
        button->addAction([self] {
            if (self)
                self->click();
        });
    auto *steps = new ui::View(this);
    steps->setFrame(QRectF(0, kHeaderHeight, w, kHeight - kHeaderHeight));
    // Columns follow the screen's width, not the view's own.
    const qreal column = (w - 50) * 0.25;
    // Four columns and five gaps of 10 fill the width: at 375 a column is 81.25 wide, the second
    // starts at 101.25 and the last ends at 365.
    for (int i = 0; i < 4; ++i) {
        auto *col = new ui::View(steps);
        col->setFrame(QRectF(10 + i * (column + 10), 0, column, kHeight - kHeaderHeight));
        addCustomViewWithView(col, i);
    }
}

void JQXPlayIntroduce::addCustomViewWithView(ui::View *column, int index) {
    // The column is 50 high, so mid is 25: the circle spans 10 to 30 and the text 6 to 34, both
    // centred on 20.
    const qreal mid = column->frame().height() / 2;
    auto *number = new ui::Button(column);
    number->setObjectName(QStringLiteral("stepButton%1").arg(index + 1));
    number->setTitle(QString::number(index + 1));
    number->setFont(ui::Font::systemFont(11));
    const bool first = index == 0;
    number->setBackgroundImage(QIcon(resourceImage(first ? QStringLiteral("order_payOrder_circle_selected")
                                                         : QStringLiteral("order_payOrder_circle_unselected"))));
    number->setTitleColor(first ? Qt::white : Qt::black);
    number->setFrame(QRectF(0, mid - 5 - 10, 20, 20));
    m_steps << number;
    ui::Label *text = label(kStepTexts.at(index), 11, Design::hex("0x666666"), column);
    text->setNumberOfLines(2);
    // Four characters of 11 points run a little into the gap after the column.
    text->setFrame(QRectF(25, mid - 5 - 14, column->frame().width() - 25 + 8, 28));
}

void JQXPlayIntroduce::click() {
    if (m_block)
        m_block();
}
