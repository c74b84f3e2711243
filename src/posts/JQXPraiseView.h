#pragma once

#include "core/ui/kit/WeakDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <QStringList>

class JQXPraiseView;

class PraiseViewDelegate {
public:
    virtual ~PraiseViewDelegate() = default;
    // `index`: the tapped action's tag, 2000 forward, 2001 peaches, 2002 praise, 2003 reply.
    virtual void sendpraiseBtnWithView(JQXPraiseView *view, int index) = 0;
};

// The row of four actions under a post on its detail page: forward alone at the left;
// give peaches, praise and reply at the right, each an icon and a label. A tap on a
// group tells the delegate its tag; the owner writes the two counts into flowerLabel()
// and praiseLabel() itself.
class JQXPraiseView : public ui::View {
    Q_OBJECT
public:
    enum Action { kForward = 2000, kFlower = 2001, kPraise = 2002, kReply = 2003 };

    explicit JQXPraiseView(QWidget *parent = nullptr);

    // Four icon names and four label texts, in the order forward, peaches, praise, reply.
    void setImage(const QStringList &images, const QStringList &titles);
    void setDelegate(PraiseViewDelegate *delegate) { m_delegate.set(delegate); }
    PraiseViewDelegate *delegate() const { return m_delegate.get(); }
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    ui::Label *flowerLabel() const { return m_labels[1]; }
    ui::Label *praiseLabel() const { return m_labels[2]; }
    ui::Button *button(Action action) const { return m_buttons[action - kForward]; }
    ui::Label *label(Action action) const { return m_labels[action - kForward]; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void click(int tag);
    void relayout();

    ui::Button *m_buttons[4] = {};
    ui::Label *m_labels[4] = {};
    ui::ImageView *m_icons[4] = {};
    WeakDelegate<PraiseViewDelegate> m_delegate;
    int m_tag = 0;
};
