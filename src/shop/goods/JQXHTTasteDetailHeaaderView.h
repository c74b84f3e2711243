#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressView.h"
#include "platform/ui/View.h"
#include "shop/data/JQXTasteDetailModel.h"

#include <QList>
#include <QPointer>

#include <functional>

class JQXHTTasteDetailHeaaderView;

// Hears the header's share button.
class JQXHTTasteDetailHeaaderViewDelegate {
public:
    virtual ~JQXHTTasteDetailHeaaderViewDelegate() = default;
    virtual void shoutFriendsplay(JQXHTTasteDetailHeaaderView *header) = 0;
};

// The goods detail page's header: the main picture, title, description, postage and
// origin, the price row with "立即抢购", a grey band, and "商品详情" with the detail pictures under their captions. It
// grows as the pictures arrive and reports each growth (code 100), each tap on detail
// picture i (code 3 + i), "立即抢购" (code 1) and, for goods sold in groups, "去拼团"
// (code 2) under the group price through its block.
class JQXHTTasteDetailHeaaderView : public ui::View {
    Q_OBJECT
public:
    using Block = std::function<void(const Product &goods, int code)>;
    enum Code { kBuyCode = 1, kGroupBuyCode = 2, kPictureCodeBase = 3, kHeightChangedCode = 100 };

    explicit JQXHTTasteDetailHeaaderView(const QRectF &frame, QWidget *parent = nullptr);
    ~JQXHTTasteDetailHeaaderView() override;

    // A new header each time, as wide as the screen and 10000 high until laid out.
    static JQXHTTasteDetailHeaaderView *shareInstance();

    // Fills the header from the answer and starts the detail pictures' loads.
    void setDataModel(const JQXTasteDetailModel &dataModel);
    const JQXTasteDetailModel &dataModel() const { return m_dataModel; }
    const Product &model() const { return m_model; }

    void setBlock(Block block) { m_block = std::move(block); }
    // Not owned, and forgotten when it goes; it hears the share button when it
    // implements JQXHTTasteDetailHeaaderViewDelegate.
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    // The picture views of the detail pictures, in order.
    QList<ui::ImageView *> pictureViews() const;
    ui::ImageView *iconImageView() const { return m_iconImageView; }
    ui::ImageView *soldoutImageView() const { return m_soldoutImageView; }
    ui::Label *titleLabel() const { return m_titleLabel; }
    ui::Label *contenLabel() const { return m_contenLabel; }
    ui::Label *postLabel() const { return m_postLabel; }
    ui::Label *areaLabel() const { return m_areaLabel; }
    ui::View *bottomView() const { return m_bottomView; }
    ui::Label *nowPriceLabel() const { return m_nowPriceLabel; }
    ui::Label *noteLabel() const { return m_noteLabel; }
    ui::Label *nowNumLabel() const { return m_nowNumLabel; }
    ui::Label *totalNUmLabel() const { return m_totalNUmLabel; }
    ui::ProgressView *progressView() const { return m_progressView; }
    ui::Button *shareButton() const { return m_share; }
    ui::Button *buyButton() const { return m_buyBtn; }
    // The group offer ("2人团 ￥29.90") and its button; hidden for goods sold in no groups.
    ui::Label *groupPriceLabel() const { return m_groupPriceLabel; }
    ui::Button *groupBuyButton() const { return m_groupBuyBtn; }

    // Reports a tapped picture (its view's tag is 3 + its index).
    void tap(ui::ImageView *picture);
    void pay();
    void shareBtnclick();
    // Places every element and sets the header's height to the end of the last one.
    void layoutSubviews();

private:
    struct Detail {
        QPointer<ui::Label> caption;
        QPointer<ui::ImageView> picture;
        qreal height = 0;
    };

    void createUI();
    // Places the price row and "立即抢购" from that top; answers the row's bottom.
    qreal layoutPriceRow(qreal top);
    void report(int code);
    void pictureEnded(int index);
    static qreal pictureHeight(const QSize &image);

    JQXTasteDetailModel m_dataModel;
    Product m_model;
    Block m_block;
    QPointer<QObject> m_delegate;

    QPointer<ui::ImageView> m_iconImageView;
    QPointer<ui::Label> m_titleLabel;
    QPointer<ui::ImageView> m_soldoutImageView;
    QPointer<ui::Label> m_contenLabel;
    QPointer<ui::View> m_line;
    QPointer<ui::Button> m_share;
    QPointer<ui::Label> m_areaLabel;
    QPointer<ui::Label> m_postLabel;
    QPointer<ui::Label> m_nowPriceLabel;
    QPointer<ui::Label> m_noteLabel;
    QPointer<ui::Label> m_nowNumLabel;
    QPointer<ui::Label> m_totalNUmLabel;
    QPointer<ui::ProgressView> m_progressView;
    QPointer<ui::Button> m_buyBtn;
    QPointer<ui::Label> m_groupPriceLabel;
    QPointer<ui::Button> m_groupBuyBtn;
    QPointer<ui::View> m_bottomView;
    QPointer<ui::Label> m_heading;
    QPointer<ui::View> m_hairline;
    qreal m_contentHeight = 0;
    QList<Detail> m_details;
};
