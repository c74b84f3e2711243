#pragma once

#include "core/ui/kit/WeakDelegate.h"
#include "platform/ui/View.h"

#include <QPointer>
#include <QStringList>

class JQXShareBottomView;

namespace ui {
class Button;
}

class ShareBottomViewDelegate {
public:
    virtual ~ShareBottomViewDelegate() = default;
    // `index` is the tapped item's position in the arrays that built the sheet, or
    // JQXShareBottomView::kCancelIndex for "取消".
    virtual void sendShareBtnWithView(JQXShareBottomView *view, int index) = 0;
};

// The bottom sheet of icon choices over a dimmed screen: a grid of icons with
// captions, three to a row, and "取消" along the bottom. It knows nothing of what a
// choice does: it tells its delegate the index and never removes itself; the page
// that shows it removes it (on 100, on a tap outside the buttons, before acting).
class JQXShareBottomView : public ui::View {
    Q_OBJECT
public:
    static constexpr int kCancelIndex = 100;
    static constexpr qreal kPanelHeight = 270;
    static constexpr qreal kItemHeight = 97;
    static constexpr qreal kCancelHeight = 50;
    static constexpr int kMaxColumns = 3;

    // Covers the whole screen whatever it is given; nothing is built yet.
    explicit JQXShareBottomView(QWidget *parent = nullptr);

    // Titles are captions, images the names of the program's pictures, in index
    // order. An item needs both: extra entries of the longer array are left out.
    void createShareViewWithTitleArray(const QStringList &titles, const QStringList &images);

    // The panel of buttons, 270 high until the page sets another height.
    ui::View *shareView() const { return m_shareView; }
    void setShareViewHeight(qreal height);
    qreal shareViewHeight() const { return m_panelHeight; }

    // Not owned. A delegate that is a QObject is forgotten when it is deleted.
    void setDelegate(ShareBottomViewDelegate *delegate) { m_delegate.set(delegate); }
    ShareBottomViewDelegate *delegate() const { return m_delegate.get(); }

    // The presenting page's mark to tell its sheets apart.
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    void shareBtnClick(ui::Button *button);

    // The item buttons in index order, and "取消".
    QList<ui::Button *> itemButtons() const;
    ui::Button *cancelButton() const { return m_cancelButton; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutPanel();

    ui::View *m_dimView = nullptr;
    ui::View *m_shareView = nullptr;
    ui::Button *m_cancelButton = nullptr;
    QList<QPointer<ui::Button>> m_items;
    qreal m_panelHeight = kPanelHeight;
    int m_tag = 0;
    WeakDelegate<ShareBottomViewDelegate> m_delegate;
};
