/*
 * Declares a table cell that shows one withdrawal record, with its labels built at construction
 * and filled later through setCellData.
 */
#pragma once

#include "platform/ui/TableViewCell.h"

#include "platform/ui/Label.h"
#include <QPointer>

struct JQXDrawRecordModel;

// One withdrawal: the amount, the date and the status in its colour.
class JQXDrawRecordTableViewCell : public ui::TableViewCell {
    Q_OBJECT
public:
    // The default reuse identifier, and what the controller dequeues by; the two must match for
    // cells to be reused.
    static inline const QString kIdentifier = QStringLiteral("RecordCell");
    // The controller reports this as the row height and initViews lays out against it, so the two
    // agree.
    static constexpr qreal kHeight = 60;

    explicit JQXDrawRecordTableViewCell(Style style = Style::Default, const QString &reuseIdentifier = kIdentifier,
                                        QWidget *parent = nullptr);

    void setCellData(const JQXDrawRecordModel &record);

    ui::Label *moneyLabel() const { return m_moneyLabel; }
    ui::Label *dateLabel() const { return m_dateLabel; }
    ui::Label *statusLabel() const { return m_statusLabel; }

private:
    void initViews();

    QPointer<ui::Label> m_moneyLabel;
    QPointer<ui::Label> m_dateLabel;
    QPointer<ui::Label> m_statusLabel;
};
