#pragma once

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <QJsonObject>
#include <QPointer>

// One house of the rent-house list: its picture, title (two lines at most), estate,
// rent and who offers it.
class JQXRentHouseCell : public ui::TableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("JQXRentHouseCell");

    explicit JQXRentHouseCell(Style style = Style::Default, const QString &reuseIdentifier = kIdentifier,
                              QWidget *parent = nullptr);
    ~JQXRentHouseCell() override;

    // Shows one house of the list answer; the picture is a path under the image host.
    void setHouse(const QJsonObject &house);

    ui::ImageView *picImageView() const { return m_picImageView; }
    ui::Label *nameLabel() const { return m_nameLabel; }
    ui::Label *addressLabel() const { return m_addressLabel; }
    ui::Label *priceLabel() const { return m_priceLabel; }
    ui::Label *typeLabel() const { return m_typeLabel; }

    void layoutSubviews() override;

private:
    QPointer<ui::ImageView> m_picImageView;
    QPointer<ui::Label> m_nameLabel;
    QPointer<ui::Label> m_addressLabel;
    QPointer<ui::Label> m_priceLabel;
    QPointer<ui::Label> m_typeLabel;
};
