/*
 * Draws one job row: the constructor builds the icon, the labels and the separator through
 * addView, setSeekWorkmodel fills them from a job, and layoutSubviews places them. The views are
 * made once, and only their contents change when the table reuses a row. Filling and placing both
 * use the child views unchecked, so addView has to have run first.
 */
#include "classifieds/JQXSeekWorkCell.h"

#include "classifieds/ClassifiedsUi.h"
#include "core/ui/kit/Design.h"
#include "core/ui/kit/ResourceImage.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

JQXSeekWorkCell::JQXSeekWorkCell(Style style, const QString &reuseIdentifier, QWidget *parent)
    : ui::TableViewCell(style, reuseIdentifier, parent) {
    addView();
}

JQXSeekWorkCell::~JQXSeekWorkCell() = default;

JQXSeekWorkCell *JQXSeekWorkCell::SeekWorkCellWithtableView(ui::TableView *tableView) {
    // qobject_cast gives null for a missing row and for one of another class, so either case falls
    // through to a new cell without a parent.
    if (auto *cell = qobject_cast<JQXSeekWorkCell *>(tableView->dequeueReusableCell(kIdentifier)))
        return cell;
    return new JQXSeekWorkCell(Style::Default, kIdentifier);
}

void JQXSeekWorkCell::addView() {
    ui::View *content = contentView();
    m_iconImageview = new ui::ImageView(content);
    m_iconImageview->setObjectName(QStringLiteral("iconImageView"));
    m_iconImageview->setCornerRadius(5);
    m_positionLabel = classifieds::label(content, QString(), 15, Qt::black, true);
    m_positionLabel->setObjectName(QStringLiteral("positionLabel"));
    m_addressLabel = classifieds::label(content, QString(), 13, Qt::gray);
    m_addressLabel->setObjectName(QStringLiteral("addressLabel"));
    m_salaryLabel = classifieds::label(content, QString(), 13, Qt::red);
    m_salaryLabel->setObjectName(QStringLiteral("salaryLabel"));
    m_separator = new ui::View(content);
    m_separator->setObjectName(QStringLiteral("separatorView"));
    m_separator->setBackgroundColor(Design::hex("#f0f0f0"));
}

QString JQXSeekWorkCell::companyLine(const JQXSeekWorkModel &model) {
    if (model.compAddress.isEmpty() || model.compName.isEmpty())
        return model.compAddress + model.compName;
    return QStringLiteral("%1-%2").arg(model.compAddress, model.compName);
}

void JQXSeekWorkCell::setSeekWorkmodel(const JQXSeekWorkModel &model) {
    m_model = model;
    m_iconImageview->setImageUrl(model.logoUrl, resourceImage(QStringLiteral("shop_communityIcon")));
    // Every label is written, even with an empty text, so a reused row keeps nothing of its former
    // job.
    m_positionLabel->setText(model.jobName);
    m_addressLabel->setText(companyLine(model));
    m_salaryLabel->setText(model.jobSalary);
}

void JQXSeekWorkCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const QRectF c = contentView()->rect();
    // A row 70 units high leaves 50 for the square logo; the labels beside it take 20, 15 and 14.5
    // of these and so end just above the logo's bottom. A row under 20 units gives 0 rather than a
    // negative side.
    const qreal logo = std::max<qreal>(0, c.height() - 2 * Design::s(10));
    m_iconImageview->setFrame(QRectF(Design::s(10), Design::s(10), logo, logo));
    const qreal left = m_iconImageview->frame().right() + Design::s(10);
    const qreal width = c.width() - left;
    m_positionLabel->setFrame(QRectF(left, Design::s(10), width, logo * 0.4));
    m_addressLabel->setFrame(QRectF(left, m_positionLabel->frame().bottom(), width, logo * 0.3));
    m_salaryLabel->setFrame(QRectF(left, m_addressLabel->frame().bottom(), width, logo * 0.29));
    m_separator->setFrame(QRectF(0, c.height() - 1, c.width(), 1));
}
