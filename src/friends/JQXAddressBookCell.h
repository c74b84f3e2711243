#pragma once

#include "friends/JQXAddressBookModel.h"
#include "platform/ui/TableViewCell.h"

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <QPointer>

#include <functional>

// A row of the friend lists: a rounded picture, a name, and a top and a bottom line
// each drawn in one of three styles (0 from leftFreeSpace to the right edge, 1 across
// the row, 2 none; any other value is only stored).
class JQXAddressBookCell : public ui::TableViewCell {
    Q_OBJECT
public:
    explicit JQXAddressBookCell(const QString &reuseIdentifier = QStringLiteral("AddressBookCell"),
                                QWidget *parent = nullptr);

    ui::ImageView *logoImgView() const { return m_logoImgView; }
    ui::Label *nameLabel() const { return m_nameLabel; }
    ui::Button *selectBtn() const { return m_selectBtn; }
    ui::View *topLine();
    ui::View *bottomLine();
    const JQXAddressBookModel &model() const { return m_model; }
    void setModel(const JQXAddressBookModel &model);

    int topLineStyle() const { return m_topLineStyle; }
    int bottomLineStyle() const { return m_bottomLineStyle; }
    void setTopLineStyle(int style);
    void setBottomLineStyle(int style);
    qreal leftFreeSpace() const { return m_leftFreeSpace; }

    // The second set-up: a check button at the left of a larger picture and name.
    void stupSelectBtn();
    void setClickSelectBtnBlock(std::function<void(const JQXAddressBookModel &, ui::Button *)> block) {
        m_clickSelectBtnBlock = std::move(block);
    }
    void clickSelectBtn();

    // A tapped row shows no selection look.
    void setSelected(bool) override {}

protected:
    void layoutSubviews() override;

private:
    void initViews();
    void applyStyle(ui::View *line, int style);

    qreal m_leftFreeSpace = 0;
    QPointer<ui::View> m_topLine;
    QPointer<ui::View> m_bottomLine;
    int m_bottomLineStyle = 0;
    int m_topLineStyle = 2;
    QPointer<ui::ImageView> m_logoImgView;
    QPointer<ui::Label> m_nameLabel;
    QPointer<ui::Button> m_selectBtn;
    bool m_checkLayout = false;
    JQXAddressBookModel m_model;
    std::function<void(const JQXAddressBookModel &, ui::Button *)> m_clickSelectBtnBlock;
};
