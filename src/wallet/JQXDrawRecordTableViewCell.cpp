/*
 * Builds one fixed-height row of three labels over a hairline and fills it from a record. The
 * labels are made once, in the constructor, and setCellData only rewrites them. Status wording and
 * colour come from JQXWalletRules, so the cell decides nothing about a status itself.
 */
#include "wallet/JQXDrawRecordTableViewCell.h"

#include "core/models/JQXDrawRecordModel.h"
#include "core/ui/kit/Design.h"
#include "core/ui/kit/Makers.h"
#include "platform/ui/Label.h"
#include "wallet/JQXWalletRules.h"

JQXDrawRecordTableViewCell::JQXDrawRecordTableViewCell(Style style, const QString &reuseIdentifier, QWidget *parent)
    : ui::TableViewCell(style, reuseIdentifier, parent) {
    initViews();
}

void JQXDrawRecordTableViewCell::initViews() {
    setSelectionStyle(SelectionStyle::None);
    // Two columns that meet in the middle: on a 320-wide screen this is 150, so the left one spans
    // 10 to 160 and the status 160 to 310.
    const qreal halfWidth = ui::Screen::width() / 2.0 - 10;
    ui::View *content = contentView();
    m_moneyLabel = Makers::label(QString(), 18, Design::hex("#000000"), content);
    m_moneyLabel->setObjectName(QStringLiteral("moneyLabel"));
    m_moneyLabel->setFrame(QRectF(10, 10, halfWidth, 20));
    m_dateLabel = Makers::label(QString(), 12, Design::hex("#888888"), content);
    m_dateLabel->setObjectName(QStringLiteral("dateLabel"));
    m_dateLabel->setFrame(QRectF(10, 30, halfWidth, kHeight - 10 - 30));
    m_statusLabel = Makers::label(QString(), 16, Qt::black, content);
    m_statusLabel->setObjectName(QStringLiteral("statusLabel"));
    m_statusLabel->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_statusLabel->setFrame(QRectF(ui::Screen::width() - 10 - halfWidth, 0, halfWidth, kHeight));
    Makers::rule(QRectF(0, kHeight - 0.5, ui::Screen::width(), 0.5), Design::hex("#d8d8d8"), content);
}

// Sets all three texts and the status colour, so a reused cell shows nothing of its last record.
void JQXDrawRecordTableViewCell::setCellData(const JQXDrawRecordModel &record) {
    m_dateLabel->setText(record.addTime);
    m_moneyLabel->setText(QStringLiteral("金额：%1").arg(record.money));
    const JQXWalletRules::StatusLook look = JQXWalletRules::recordStatus(record.status);
    m_statusLabel->setText(look.text);
    m_statusLabel->setTextColor(look.color);
}
