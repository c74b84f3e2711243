#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"
#include "treasure/JQXTreasureModels.h"

#include <QList>
#include <QPointer>

#include <functional>

// The older box page's table header: the store's logo and name, the advert text folded
// to three lines with "全文"/"收起", then each advert picture (tag 3 + its index) over
// its caption. Its height follows its lowest element.
class JQXBoxInfoHeaderView : public ui::View {
    Q_OBJECT
public:
    // A new header on every call, as wide as the screen.
    static JQXBoxInfoHeaderView *shareInstance();

    explicit JQXBoxInfoHeaderView(const QRectF &frame, QWidget *parent = nullptr);

    // Fills the header; called once.
    void setModel(const JQXBoxInfoModel &model);
    const JQXBoxInfoModel &model() const { return m_model; }
    // Runs after the fold toggle changed the height.
    void setBlock(std::function<void()> block) { m_block = std::move(block); }

    void noteBtn();
    // The picture of `tag` (3 + its index), or null.
    ui::ImageView *viewWithTag(int tag) const;

    ui::ImageView *logoImgView() const { return m_logoImgView; }
    ui::Label *companyLabel() const { return m_companyLabel; }
    ui::Label *contentLabel() const { return m_contentLabel; }
    ui::Button *noteButton() const { return m_noteBtn; }
    const QList<QPointer<ui::Label>> &captions() const { return m_captions; }
    QWidget *upView() const { return m_upView; }

    void layoutSubviews();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void createUI();
    qreal contentHeight() const;

    JQXBoxInfoModel m_model;
    std::function<void()> m_block;
    ui::View *m_companyView = nullptr;
    ui::ImageView *m_logoImgView = nullptr;
    ui::Label *m_companyLabel = nullptr;
    ui::View *m_lineView = nullptr;
    ui::Label *m_contentLabel = nullptr;
    ui::Button *m_noteBtn = nullptr;
    QList<QPointer<ui::ImageView>> m_pictures;
    QList<qreal> m_pictureHeights;
    QList<QPointer<ui::Label>> m_captions;
    QPointer<QWidget> m_upView;
    bool m_laying = false;
};

// Cells of the older box page made through their table: registered under their own
// class name, then dequeued.
template <typename Cell> Cell *jqxCommodityDetailCellWithTableView(ui::TableView *tableView) {
    const QString name = QString::fromLatin1(Cell::staticMetaObject.className());
    tableView->registerClass<Cell>(name);
    return qobject_cast<Cell *>(tableView->dequeueReusableCell(name));
}

// The older page's sign-up form ("我要报名"): a name and a phone, handed to the owner's
// block by "提交" without checks of its own.
class JQXBoxInfoCell : public ui::TableViewCell {
    Q_OBJECT
public:
    explicit JQXBoxInfoCell(Style style = Style::Default, const QString &reuseIdentifier = QString(),
                            QWidget *parent = nullptr);

    void setBlock(std::function<void(const QString &name, const QString &phone)> block) { m_block = std::move(block); }
    void click();

    ui::TextField *nameTf() const { return m_nameTf; }
    ui::TextField *telTf() const { return m_telTf; }
    ui::Button *submitButton() const { return m_submit; }

    void layoutSubviews() override;

private:
    void createRegisterUI();

    std::function<void(const QString &, const QString &)> m_block;
    ui::Label *m_title = nullptr;
    ui::Label *m_nameLabel = nullptr;
    ui::Label *m_telLabel = nullptr;
    ui::TextField *m_nameTf = nullptr;
    ui::TextField *m_telTf = nullptr;
    ui::Button *m_submit = nullptr;
};

// An information row: an icon in the box of "iconfont-dianhua-(11)", a text and a line.
class JQXBoxExtraInfoCel : public ui::TableViewCell {
    Q_OBJECT
public:
    explicit JQXBoxExtraInfoCel(Style style = Style::Default, const QString &reuseIdentifier = QString(),
                                QWidget *parent = nullptr);

    // The index is not used.
    void getData(const QString &text, const QPixmap &icon, int index);

    ui::ImageView *profileUrlImageView() const { return m_profileUrlImageView; }
    ui::Label *contentLabel() const { return m_contentLabel; }

    void layoutSubviews() override;

private:
    ui::ImageView *m_profileUrlImageView = nullptr;
    ui::Label *m_contentLabel = nullptr;
    ui::View *m_separator = nullptr;
};

// A box's footer: "更多详情" (while the link leaves something once "http://" is taken
// out), the phone and the address. One for the whole program.
class JQXBoxInfoFooterView : public ui::View {
    Q_OBJECT
public:
    static JQXBoxInfoFooterView *shareInstance();

    explicit JQXBoxInfoFooterView(const QRectF &frame, QWidget *parent = nullptr);

    void setModel(const JQXBoxInfoModel &model);
    void setBlock(std::function<void()> block) { m_block = std::move(block); }
    void more();

    ui::View *lineTop() const { return m_lineTop; }
    ui::Button *detailBtn() const { return m_detailBtn; }
    ui::View *lineMiddle() const { return m_lineMiddle; }
    ui::Button *telBtn() const { return m_telBtn; }
    ui::Button *addressBtn() const { return m_addressBtn; }

    void layoutSubviews();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void createUI();

    JQXBoxInfoModel m_model;
    std::function<void()> m_block;
    bool m_detailShown = true;
    ui::View *m_lineTop = nullptr;
    ui::Button *m_detailBtn = nullptr;
    ui::View *m_lineMiddle = nullptr;
    ui::Button *m_telBtn = nullptr;
    ui::View *m_lineBottom = nullptr;
    ui::Button *m_addressBtn = nullptr;
    bool m_laying = false;
};
