/*
 * Builds a bottom sheet out of absolute frames and runs its life from slide-in to deletion. The
 * constructor stacks the title, buttons and cancel button from top to bottom, using m_height as
 * both the next free position and, at the end, the panel's full height, then starts the slide.
 * showInView() stores the block and attaches the sheet to a window. A button tap runs the block
 * and then takes the same closing path as a tap on the dimmed area. m_closing guards that path, so
 * closing happens once, and the sheet is deleted only when the slide-out ends.
 */
#include "core/ui/views/QVActionSheet.h"

#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Lifetime.h"
#include "platform/ui/Window.h"

#include <QGraphicsDropShadowEffect>

namespace {

constexpr qreal kDimAlpha = 0.4;
// The grouped-table background, used for the line under each button.
const QColor kLineColor(0xef, 0xef, 0xf4);

} // namespace

QVActionSheet::QVActionSheet(const QString &title, const QString &cancelButtonTitle,
                             const QString &destructiveButtonTitle, const QStringList &otherButtonTitles,
                             QWidget *parent)
    : ui::View(parent) {
    setObjectName(QStringLiteral("actionSheetView"));
    setGeometry(ui::Screen::bounds());
    setDimAlpha(kDimAlpha);
    setTapAction([this] { tappedCancel(); });
    creatButtonsWithTitle(title, cancelButtonTitle, destructiveButtonTitle, otherButtonTitles);
}

void QVActionSheet::setDimAlpha(qreal alpha) {
    // Maps 0 to 1 onto Qt's 0 to 255, so 0.4 gives an alpha of 102. Only the background colour
    // changes, so the panel itself stays opaque.
    setBackgroundColor(QColor(0, 0, 0, qRound(255 * alpha)));
}

void QVActionSheet::creatButtonsWithTitle(const QString &title, const QString &cancelTitle,
                                          const QString &destructiveTitle, const QStringList &otherTitles) {
    // The order of the blocks below fixes both the layout and the reported indexes, and later
    // blocks read the m_isHad flags set by earlier ones.
    m_height = 0;
    m_postionIndexNumber = 0;
    const int screenW = ui::Screen::width();
    const int screenH = ui::Screen::height();

    m_backGroundView = new ui::View(this);
    m_backGroundView->setObjectName(QStringLiteral("actionSheetPanelView"));
    // The panel starts with no height at the bottom edge of the screen; the slide at the end opens
    // it from there.
    m_backGroundView->setFrame(QRectF(0, screenH, screenW, 0));
    m_backGroundView->setBackgroundColor(Qt::white);
    m_backGroundView->setTapAction([this] { tappedBackGroundView(); });

    if (!title.isEmpty()) {
        m_isHadTitle = true;
        creatTitleLabelWith(title);
        // The label spans 15 to 50, so 65 leaves 15 below it before the first button.
        m_height += 30 + 35;
    }

    if (!destructiveTitle.isEmpty()) {
        m_isHadDestructionButton = true;
        ui::Button *button = creatDestructiveButtonWith(destructiveTitle);
        const bool othersFollow = !otherTitles.isEmpty();
        if (m_isHadTitle) {
            placeButton(button, m_height);
            m_height += kButtonHeight + (othersFollow ? 10 : 20);
        } else {
            // Without a title the button keeps its place at 20, so the 20 above it must be counted
            // here: 20 + 40 + 10 = 70 is where the next button goes, or 80 closes the panel with
            // 20 to spare.
            m_height += kButtonHeight + (othersFollow ? 30 : 40);
        }
    }

    if (!otherTitles.isEmpty()) {
        m_isHadOtherButton = true;
        // When these buttons come first they keep the places makeButton() gave them. Three of them
        // sit at 20, 70 and 120, and the height grows by 50, 50 and 80 to 180, which is 20 below
        // the last one.
        const bool keepOwnPlace = !m_isHadTitle && !m_isHadDestructionButton;
        for (int i = 0; i < otherTitles.size(); ++i) {
            ui::Button *button = creatOtherButtonWith(otherTitles.at(i), i);
            const bool last = i == otherTitles.size() - 1;
            if (keepOwnPlace) {
                m_height += kButtonHeight + (last ? 40 : 10);
            } else {
                placeButton(button, m_height);
                m_height += kButtonHeight + (last ? 20 : 10);
            }
        }
    }

    if (!cancelTitle.isEmpty()) {
        m_isHadCancelButton = true;
        ui::Button *button = creatCancelButtonWith(cancelTitle);
        // A lone cancel button stays at 20, with 20 above and below it; otherwise it goes at the
        // height reached so far.
        if (!m_isHadTitle && !m_isHadDestructionButton && !m_isHadOtherButton) {
            m_height += kButtonHeight + 40;
        } else {
            placeButton(button, m_height);
            m_height += kButtonHeight + 20;
        }
    }

    // Qt keeps a child added to an already visible parent hidden until it is shown, so each one is
    // shown explicitly.
    const auto kids = m_backGroundView->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *w : kids)
        w->show();

    const QRectF start = m_backGroundView->frame();
    const QRectF end(0, screenH - m_height, screenW, m_height);
    QPointer<ui::View> panel = m_backGroundView;
    // Position and height move together, so the bottom edge stays on the screen's edge: with a
    // screen of 600 and a panel of 240, halfway gives y 480 and height 120. The QPointer covers a
    // panel deleted during the slide.
    m_slide.start(kSlideMs, [panel, start, end](qreal t) {
        if (panel)
            panel->setFrame(QRectF(0, start.y() + (end.y() - start.y()) * t, end.width(), end.height() * t));
    });
}

void QVActionSheet::creatTitleLabelWith(const QString &title) {
    auto *label = new ui::Label(title, m_backGroundView);
    label->setObjectName(QStringLiteral("actionSheetTitleLabel"));
    label->setFrame(QRectF(30, 15, 260, 35));
    label->setTextAlignment(Qt::AlignCenter);
    label->setFont(ui::Font::named(QStringLiteral("Helvetica"), 14, true));
    label->setTextColor(Qt::gray);
    label->setNumberOfLines(2);
    auto *shadow = new QGraphicsDropShadowEffect(label);
    shadow->setColor(Qt::black);
    shadow->setOffset(0, 0.8);
    shadow->setBlurRadius(0);
    label->setGraphicsEffect(shadow);
}

ui::Button *QVActionSheet::makeButton(const QString &title, qreal y) {
    auto *button = new ui::Button(title, m_backGroundView);
    button->setObjectName(QStringLiteral("actionSheetButton"));
    // Creation order gives the index passed to the block: with a destructive button, two others
    // and cancel, the tags are 0, 1, 2 and 3.
    button->setTag(int(m_postionIndexNumber++));
    button->setBackgroundColor(Qt::white);
    button->setTitleColor(Qt::black);
    button->setTitleColor(Qt::lightGray, ui::Control::State::Highlighted);
    button->setFont(ui::Font::systemFont(18));
    QPointer<ui::Button> guard(button);
    button->addAction([this, guard] { clickOnButtonWith(guard); });
    // The line just below the button; a sibling, since a child would be clipped.
    auto *line = new ui::View(m_backGroundView);
    line->setBackgroundColor(kLineColor);
    // Both lists grow together, so a button and its line share an index. This must come before
    // placeButton(), which finds the line through the button's index.
    m_buttons.append(button);
    m_lines.append(line);
    placeButton(button, y);
    return button;
}

void QVActionSheet::placeButton(ui::Button *button, qreal y) {
    const int i = int(m_buttons.indexOf(button));
    const qreal w = ui::Screen::width();
    button->setFrame(QRectF(0, y, w, kButtonHeight));
    if (i >= 0 && m_lines.at(i))
        m_lines.at(i)->setFrame(QRectF(0, y + kButtonHeight, w, 1));
}

ui::Button *QVActionSheet::creatDestructiveButtonWith(const QString &title) {
    return makeButton(title, 20);
}

ui::Button *QVActionSheet::creatOtherButtonWith(const QString &title, qint64 position) {
    // A step of 50 is the button height plus a gap of 10, so position 2 starts at 120. The place
    // is provisional when a title or destructive button comes first.
    return makeButton(title, 50.0 * position + 20);
}

ui::Button *QVActionSheet::creatCancelButtonWith(const QString &title) {
    return makeButton(title, 20);
}

QList<ui::Button *> QVActionSheet::buttons() const {
    QList<ui::Button *> out;
    // A deleted button appears as null, which keeps the remaining ones at their indexes.
    for (const auto &b : m_buttons)
        out.append(b.data());
    return out;
}

void QVActionSheet::showInView(QWidget *view, Block block) {
    m_block = std::move(block);
    ui::Window *window = ui::Window::keyWindow();
    if (!window && view)
        window = ui::Window::windowOf(view);
    if (window) {
        window->addOverlay(this);
        setGeometry(window->rect());
    } else if (view) {
        // setParent() hides a widget in Qt, so show() has to follow it, and raise() puts the sheet
        // above its new siblings. With neither a window nor a view, the block is stored but
        // nothing is shown.
        setParent(view->window());
        setGeometry(ui::Screen::bounds());
        show();
        raise();
    }
}

void QVActionSheet::clickOnButtonWith(ui::Button *button) {
    // Once closing, a second tap must not run the block again.
    if (!button || m_closing)
        return;
    // The block may delete the sheet, so self is checked before closing.
    QPointer<QVActionSheet> self(this);
    if (m_block) {
        // Running a copy keeps the callable alive even if the block replaces m_block or destroys
        // the sheet.
        auto block = m_block;
        block(button->tag());
    }
    if (self)
        tappedCancel();
}

void QVActionSheet::tappedCancel() {
    if (m_closing)
        return;
    m_closing = true;
    m_slide.finish();
    // Read after the opening slide is finished, so the way out starts from the frame that slide
    // left.
    const QRectF start = m_backGroundView->frame();
    const int screenH = ui::Screen::height();
    QPointer<QVActionSheet> self(this);
    m_slide.start(
        kSlideMs,
        [self, start, screenH](qreal t) {
            if (!self)
                return;
            self->m_backGroundView->setFrame(
                QRectF(0, start.y() + (screenH - start.y()) * t, start.width(), start.height() * (1 - t)));
            self->setDimAlpha(kDimAlpha * (1 - t));
        },
        [self] {
            if (!self)
                return;
            self->hide();
            ui::deleteSoon(self);
        });
}
