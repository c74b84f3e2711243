#pragma once

#include "core/ui/kit/WeakDelegate.h"
#include "platform/ui/View.h"

#include <QPixmap>
#include <QPointer>

class HMPopMenu;
class StretchableImageView;

namespace ui {
class Button;
}

class HMPopMenuDelegate {
public:
    virtual ~HMPopMenuDelegate() = default;
    virtual void popMenuDidDismissed(HMPopMenu *menu) { Q_UNUSED(menu); }
};

// A pop-up panel that shows a page's own content view inside a stretchable picture
// at a rectangle of the window, over a cover that closes it when tapped. The menu
// deletes itself once dismissed: pages keep it in a QPointer.
class HMPopMenu : public ui::View {
    Q_OBJECT
public:
    // The menu takes the content view.
    explicit HMPopMenu(QWidget *contentView = nullptr);
    static HMPopMenu *popMenuWithContentView(QWidget *contentView) { return new HMPopMenu(contentView); }

    // Covers the key window and shows the panel at `rect` (window coordinates), the
    // content inset 5 left and right, 12 at the top and 8 at the bottom.
    void showInRect(const QRectF &rect);
    // For the pages that put the shown menu into their own view instead.
    void moveToView(QWidget *view);
    void dismiss();
    bool isDismissed() const { return m_dismissed; }

    void setBackground(const QPixmap &image);
    bool dimBackground() const { return m_dimBackground; }
    void setDimBackground(bool dim);
    int arrowPosition() const { return m_arrowPosition; }
    void setArrowPosition(int position);

    void setDelegate(HMPopMenuDelegate *delegate) { m_delegate.set(delegate); }
    HMPopMenuDelegate *delegate() const { return m_delegate.get(); }

    ui::Button *cover() const { return m_cover; }
    StretchableImageView *container() const { return m_container; }
    QWidget *contentView() const { return m_contentView; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void coverClick() { dismiss(); }

    ui::Button *m_cover = nullptr;
    StretchableImageView *m_container = nullptr;
    QPointer<QWidget> m_contentView;
    bool m_dimBackground = false;
    int m_arrowPosition = 0;
    bool m_dismissed = false;
    WeakDelegate<HMPopMenuDelegate> m_delegate;
};
