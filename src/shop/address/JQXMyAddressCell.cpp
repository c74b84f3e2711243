/*
 * Builds and lays out one row of the address list. setCellData stores the address and fills the
 * labels, and layoutSubviews places them and then wraps the address again, since the wrapping
 * depends on the label's final width. The stored model feeds both that wrapping and the edit tap.
 * The selection mark is worked out afresh in each layout, which is why a change of selection runs
 * a layout too.
 */
#include "shop/address/JQXMyAddressCell.h"

#include "core/ui/kit/Design.h"
#include "core/ui/kit/ResourceImage.h"
#include "platform/ui/Font.h"
#include "platform/ui/TableView.h"
#include "shop/orders/OrderUI.h"

namespace {

ui::Label *greyLabel(const char *name, QWidget *parent) {
    auto *label = new ui::Label(parent);
    label->setObjectName(QLatin1String(name));
    label->setTextColor(Qt::gray);
    label->setFont(ui::Font::systemFont(13));
    label->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

} // namespace

JQXMyAddressCell::JQXMyAddressCell(Style style, const QString &reuseIdentifier, QWidget *parent)
    : ui::TableViewCell(style, reuseIdentifier, parent) {
    ui::View *content = contentView();
    m_companyImageView = new ui::ImageView(content);
    m_companyImageView->setObjectName(QStringLiteral("companyImageView"));
    m_companyImageView->setContentMode(ui::ImageView::ContentMode::ScaleAspectFit);

    m_editImageView = new ui::ImageView(resourceImage(QStringLiteral("orderCenter_edit")), content);
    m_editImageView->setObjectName(QStringLiteral("editImageView"));
    m_editImageView->setContentMode(ui::ImageView::ContentMode::Center);
    // The tap handler looks up the block and the model when the tap comes, so a reused cell
    // reports the address it shows now. Without a block the tap does nothing.
    QPointer<JQXMyAddressCell> self(this);
    m_editImageView->setTapAction([self] {
        if (self && self->m_block)
            self->m_block(self->m_model);
    });

    m_userLabel = greyLabel("userLabel", content);
    m_addressLabel = greyLabel("addressLabel", content);
    m_addressLabel->setNumberOfLines(2);
    // Shown only until the first setCellData, which replaces it even when the address is empty.
    m_addressLabel->setText(QStringLiteral("暂无"));

    // The line and the mark are children of the cell itself, not of the content view, so they are
    // placed in the cell's coordinates.
    m_line = new ui::View(this);
    m_line->setBackgroundColor(Design::hex("#cecece"));

    m_selectMark = new ui::ImageView(resourceImage(QStringLiteral("Chat_select_1")), this);
    m_selectMark->setObjectName(QStringLiteral("selectMarkImageView"));
    m_selectMark->setContentMode(ui::ImageView::ContentMode::Center);
    // The mark is a picture only; touches on it are left to the row.
    m_selectMark->setUserInteractionEnabled(false);
    m_selectMark->hide();
}

JQXMyAddressCell::~JQXMyAddressCell() = default;

JQXMyAddressCell *JQXMyAddressCell::jqxMyAddressCellWithTableView(ui::TableView *tableView) {
    tableView->registerClass<JQXMyAddressCell>(kIdentifier);
    return static_cast<JQXMyAddressCell *>(tableView->dequeueReusableCell(kIdentifier));
}

void JQXMyAddressCell::setCellData(const JQXOrderMyAddressModel &model) {
    // Stored first, because layoutAddress below reads m_model and not its label.
    m_model = model;
    m_companyImageView->setImage(resourceImage(model.isPersonal() ? QStringLiteral("orderCenter_person")
                                                                  : QStringLiteral("orderCenter_company")));
    m_userLabel->setText(QStringLiteral("%1 %2").arg(model.name, model.mobile));
    // The full text goes in first: before the first layout the label may have no width, and
    // layoutAddress then leaves this text as it is.
    m_addressLabel->setText(model.wholeAddress());
    layoutAddress();
}

void JQXMyAddressCell::layoutAddress() {
    // Wrapped at the label's width, never leaving a lone "号" on its last line.
    if (m_addressLabel->width() > 0 && !m_model.wholeAddress().isEmpty())
        m_addressLabel->setText(order_ui::withoutLoneLastCharacter(m_model.wholeAddress(), m_addressLabel->font(),
                                                                   m_addressLabel->width()));
}

void JQXMyAddressCell::prepareForReuse() {
    ui::TableViewCell::prepareForReuse();
    // Drops the former row's handler. The old model stays until the next setCellData, but without
    // a block no tap can hand it out.
    m_block = nullptr;
}

void JQXMyAddressCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const QRect c = contentView()->rect();
    const qreal picture = Design::s(35);
    m_companyImageView->setFrame(QRectF(0, 0, picture, picture));
    const qreal edit = Design::s(50);
    m_editImageView->setFrame(QRectF(c.width() - 10 - edit, (c.height() - edit) / 2, edit, edit));
    const qreal left = picture + Design::s(10);
    // The text column ends at the edit icon's left edge, so that icon must be placed before the
    // labels.
    const qreal right = m_editImageView->frame().left() - Design::s(10);
    m_userLabel->setFrame(QRectF(left, Design::s(5), right - left, c.height() / 3.0));
    // Hangs from the bottom of the user label. With a content height of 80, the user label is
    // about 26.7 high and this one 40.
    m_addressLabel->setFrame(QRectF(left, m_userLabel->frame().bottom(), right - left, c.height() / 2.0));
    // The label has its new width only now, so the address is wrapped again.
    layoutAddress();
    m_line->setFrame(QRectF(0, height() - 0.5, width(), 0.5));
    m_line->raise();
    // The table's own mark is looked up by object name among the cell's direct children. If it is
    // absent, or the cell is not being edited, the picture is hidden; otherwise it takes the
    // mark's geometry and shows only on a selected row.
    if (const QWidget *mark = findChild<QWidget *>(QStringLiteral("selectionMarkView"), Qt::FindDirectChildrenOnly);
        mark && isEditing()) {
        m_selectMark->setGeometry(mark->geometry());
        m_selectMark->setVisible(isSelected());
        m_selectMark->raise();
    } else {
        m_selectMark->hide();
    }
}

void JQXMyAddressCell::setSelected(bool selected) {
    ui::TableViewCell::setSelected(selected);
    // The selection picture's visibility is set in layoutSubviews, so the layout runs here to make
    // it follow at once.
    layoutSubviews();
}
