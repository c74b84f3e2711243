#pragma once

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <QPixmap>
#include <QPointer>

#include <functional>

// One free-standing tappable row of a settings-like list: icon, title and, by mode,
// a grey subtitle and a red value at the right; an optional disclosure arrow and a
// hairline at the bottom. Set mode, arrow and icon, call creatSubViews() once, then
// fill the labels the mode made; the page gives the row its frame.
class JQXRowsView : public ui::View {
    Q_OBJECT
public:
    enum Mode : quint64 { AccountRow = 0, PeachRow = 1, BalanceRow = 3 };
    // The argument is always null; kept so the block reads like the other taps.
    using ViewClick = std::function<void(QObject *)>;

    static constexpr qreal kRowHeight = 55;

    explicit JQXRowsView(QWidget *parent = nullptr);

    quint64 mode() const { return m_mode; }
    void setMode(quint64 mode) { m_mode = mode; }
    bool isArrow() const { return m_isArrow; }
    void setIsArrow(bool arrow) { m_isArrow = arrow; }
    QPixmap iconImage() const { return m_iconImage; }
    void setIconImage(const QPixmap &image) { m_iconImage = image; }

    // Builds the row for the mode set now; later calls do nothing.
    void creatSubViews();

    // Null where the mode makes no such label.
    ui::Label *titleLabel() const { return m_titleLabel; }
    ui::Label *subTitleLabel() const { return m_subTitleLabel; }
    ui::Label *rightTitleLabel() const { return m_rightTitleLabel; }
    ui::Label *contentLabel() const { return m_contentLabel; }

    void setViewClick(ViewClick click) { m_viewClick = std::move(click); }
    void rowViewClick();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void creatAccoutRow();
    void creatBalanceRow();
    void creatPeachRow();
    ui::Label *makeLabel(qreal fontSize, const QColor &color, const QString &name);
    void layoutRow();

    quint64 m_mode = AccountRow;
    bool m_isArrow = false;
    QPixmap m_iconImage;
    bool m_built = false;
    QPointer<ui::ImageView> m_iconView;
    QPointer<ui::ImageView> m_arrowView;
    QPointer<ui::View> m_separator;
    QPointer<ui::Label> m_titleLabel;
    QPointer<ui::Label> m_subTitleLabel;
    QPointer<ui::Label> m_rightTitleLabel;
    QPointer<ui::Label> m_contentLabel;
    ViewClick m_viewClick;
};
