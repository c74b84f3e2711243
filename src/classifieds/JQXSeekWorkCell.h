#pragma once

#include "classifieds/JQXSeekWorkModel.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/View.h"

#include <QPointer>

namespace ui {
class TableView;
}

// One job of the jobs list: the company's logo, the job title, "address-company" and
// the salary, drawn for a row 70u high.
class JQXSeekWorkCell : public ui::TableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("JQXSeekWorkCell");

    explicit JQXSeekWorkCell(Style style = Style::Default, const QString &reuseIdentifier = kIdentifier,
                             QWidget *parent = nullptr);
    ~JQXSeekWorkCell() override;

    // The table's reusable row, else a new one.
    static JQXSeekWorkCell *SeekWorkCellWithtableView(ui::TableView *tableView);

    // Keeps the job and shows it at once; the logo loads meanwhile.
    void setSeekWorkmodel(const JQXSeekWorkModel &model);
    const JQXSeekWorkModel &seekWorkmodel() const { return m_model; }
    // The address and the company joined by "-"; either alone when the other is missing.
    static QString companyLine(const JQXSeekWorkModel &model);

    ui::ImageView *iconImageview() const { return m_iconImageview; }
    ui::Label *positionLabel() const { return m_positionLabel; }
    ui::Label *addressLabel() const { return m_addressLabel; }
    ui::Label *salaryLabel() const { return m_salaryLabel; }
    ui::View *separator() const { return m_separator; }

    void layoutSubviews() override;

private:
    void addView();

    JQXSeekWorkModel m_model;
    QPointer<ui::ImageView> m_iconImageview;
    QPointer<ui::Label> m_positionLabel;
    QPointer<ui::Label> m_addressLabel;
    QPointer<ui::Label> m_salaryLabel;
    QPointer<ui::View> m_separator;
};
