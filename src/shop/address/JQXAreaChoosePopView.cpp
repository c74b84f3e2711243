/*
 * Shows a list on a wheel in a layer over the host's window and hands one chosen entry back. The
 * static functions attach the layer, fill m_pickArray and reload the wheel, which then reads its
 * rows from that list through the data source methods. A turn of the wheel updates m_chooseModel,
 * and the buttons end the pop-up. Both buttons check m_closed, since the object outlives its
 * closing for a moment.
 */
#include "shop/address/JQXAreaChoosePopView.h"

#include "core/ui/kit/Design.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"

namespace {

const QColor kSystemBlue(0x00, 0x7a, 0xff);
constexpr int kCardInset = 20;
constexpr int kButtonInset = 10;
constexpr int kButtonWidth = 60;

} // namespace

JQXAreaChoosePopView *JQXAreaChoosePopView::showPopInView(QWidget *view, ChooseBlock chooseBlock,
                                                          const QList<JQXOrderProvinceModel> &array,
                                                          const QString &title) {
    JQXAreaChoosePopView *pop = initPopView(view, title);
    if (!pop)
        return nullptr;
    pop->m_pickArray.clear();
    pop->m_pickArray.append(array);
    // Set here so that "确定" has an entry to answer with even if the wheel is never turned. An
    // empty list leaves it empty, and then sureToobar does nothing.
    pop->m_chooseModel = array.isEmpty() ? std::nullopt : std::optional(array.first());
    pop->m_chooseBlock = std::move(chooseBlock);
    // The wheel was created while the list was still empty, so it has to read the rows again
    // before row 0 can be selected.
    pop->m_choosePicker->reloadAllComponents();
    if (!array.isEmpty())
        pop->m_choosePicker->selectRow(0, 0);
    return pop;
}

JQXAreaChoosePopView *JQXAreaChoosePopView::initPopView(QWidget *view, const QString &title) {
    ui::Window *window = view ? ui::Window::windowOf(view) : nullptr;
    if (!window)
        return nullptr;
    // The window is the Qt parent, so a pop-up still open when the window is destroyed goes with
    // it.
    auto *pop = new JQXAreaChoosePopView(title, window);
    pop->setGeometry(window->rect());
    window->addOverlay(pop);
    return pop;
}

JQXAreaChoosePopView::JQXAreaChoosePopView(const QString &title, QWidget *parent) : ui::View(parent), m_title(title) {
    setObjectName(QStringLiteral("areaChoosePopView"));
    setBackgroundColor(QColor::fromRgbF(0.5, 0.5, 0.5, 0.5));
    // Touches outside the card end here: the page below never sees them.
    setTapAction([] {});
    createDatePickView();
}

JQXAreaChoosePopView::~JQXAreaChoosePopView() = default;

void JQXAreaChoosePopView::createDatePickView() {
    auto *card = new ui::View(this);
    card->setObjectName(QStringLiteral("cardView"));
    card->setBackgroundColor(Qt::white);
    card->setCornerRadius(4);
    card->setBorder(0.5, Design::hex("f0f0f0"));
    m_card = card;

    auto *head = new ui::View(card);
    m_head = head;

    auto *titleLabel = new ui::Label(m_title, head);
    titleLabel->setObjectName(QStringLiteral("titleLabel"));
    titleLabel->setTextAlignment(Qt::AlignCenter);
    titleLabel->setFont(ui::Font::systemFont(16));
    titleLabel->setTextColor(Design::hex("#323232"));
    m_titleLabel = titleLabel;

    auto button = [head, this](const QString &text, const char *name, void (JQXAreaChoosePopView::*action)()) {
        auto *b = new ui::Button(text, head);
        b->setObjectName(QLatin1String(name));
        b->setTitleColor(kSystemBlue);
        QPointer<JQXAreaChoosePopView> self(this);
        b->addAction([self, action] {
            if (self)
                (self->*action)();
        });
        return b;
    };
    m_cancelButton = button(QStringLiteral("取消"), "cancelButton", &JQXAreaChoosePopView::cancelToobar);
    m_sureButton = button(QStringLiteral("确定"), "sureButton", &JQXAreaChoosePopView::sureToobar);

    auto *picker = new ui::PickerView(card);
    picker->setObjectName(QStringLiteral("choosePickerView"));
    picker->setShowsSelectionIndicator(true);
    picker->setDataSource(this);
    picker->setDelegate(this);
    m_choosePicker = picker;
    // Comes last because it places all the parts made above.
    layoutCard();
}

void JQXAreaChoosePopView::resizeEvent(QResizeEvent *event) {
    ui::View::resizeEvent(event);
    layoutCard();
}

void JQXAreaChoosePopView::layoutCard() {
    if (!m_card)
        return;
    // In a window 360 wide and 640 high the card is 320 wide with its top at (640 - 240) / 2 =
    // 200. The sure button then starts at 320 - 10 - 60 = 250 within the card, and the wheel gets
    // the 200 below the head.
    const int cardWidth = width() - 2 * kCardInset;
    m_card->setGeometry(kCardInset, (height() - kCardHeight) / 2, cardWidth, kCardHeight);
    m_head->setGeometry(0, 0, cardWidth, kHeadHeight);
    m_titleLabel->setGeometry(0, 0, cardWidth, kHeadHeight);
    m_cancelButton->setGeometry(kButtonInset, 0, kButtonWidth, kHeadHeight);
    m_sureButton->setGeometry(cardWidth - kButtonInset - kButtonWidth, 0, kButtonWidth, kHeadHeight);
    m_choosePicker->setGeometry(0, kHeadHeight, cardWidth, kCardHeight - kHeadHeight);
}

int JQXAreaChoosePopView::numberOfRowsInComponent(ui::PickerView *, int) {
    return int(m_pickArray.size());
}

QString JQXAreaChoosePopView::titleForRow(ui::PickerView *, int row, int) {
    // value() gives a default-built entry for a row outside the list, where at() would require a
    // valid index.
    return m_pickArray.value(row).regionName;
}

QWidget *JQXAreaChoosePopView::viewForRow(ui::PickerView *, int row, int, QWidget *reusingView) {
    // The cast gives null both when there is no view to reuse and when it is no label; a new label
    // is made in either case. The text is set every time, as a reused label still shows its old
    // row.
    auto *label = qobject_cast<ui::Label *>(reusingView);
    if (!label) {
        label = new ui::Label;
        label->setTextAlignment(Qt::AlignCenter);
        label->setFont(ui::Font::systemFont(14));
    }
    label->setText(m_pickArray.value(row).regionName);
    return label;
}

void JQXAreaChoosePopView::didSelectRow(ui::PickerView *, int row, int) {
    // A row outside the list leaves the earlier choice standing.
    if (row >= 0 && row < m_pickArray.size())
        m_chooseModel = m_pickArray.at(row);
}

void JQXAreaChoosePopView::close() {
    m_closed = true;
    hide();
    // Deletion waits for the event loop because this runs inside the action of a button that is a
    // child of the pop-up; deleting at once would destroy that button during its own call.
    deleteLater();
}

void JQXAreaChoosePopView::cancelToobar() {
    if (m_closed)
        return;
    m_chooseBlock = nullptr;
    close();
}

void JQXAreaChoosePopView::sureToobar() {
    if (m_closed || !m_chooseModel)
        return;
    // Closing comes first, so the pop-up is already hidden if the callback shows another one.
    // m_chooseModel can still be read below, as the deletion is only scheduled.
    close();
    // Taken out first, so the pop-up holds nothing of its caller once it has answered.
    ChooseBlock block = std::move(m_chooseBlock);
    m_chooseBlock = nullptr;
    if (block)
        block(*m_chooseModel);
}
