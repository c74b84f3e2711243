#pragma once

#include "core/ui/kit/WeakDelegate.h"
#include "platform/ui/RichTextLabel.h"
#include "posts/JQXReplyCell.h"

#include <QPointer>

class JQXCommunityReplayCellDelegate {
public:
    virtual ~JQXCommunityReplayCellDelegate() = default;
    // The replier's picture was tapped.
    virtual void intoPersoncommuntiy(const JQXCommentModel &reply) = 0;
};

// A reply to someone who wrote under the post: the replier, then "  回复@<name> :<text>"
// with the answered name as a button, and the praise count as it comes.
class JQXCommunityReplayCell : public JQXReplyCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("JQXCommunityReplayCell");
    // The answered name in the text, or the replier's nickname, was tapped.
    using ReplyBlock = std::function<void(const JQXCommentModel &reply, QWidget *sender)>;

    explicit JQXCommunityReplayCell(Style style = Style::Default, const QString &reuseIdentifier = kIdentifier);

    void setModel(const JQXCommentModel &model);
    void setDelegate(JQXCommunityReplayCellDelegate *delegate) { m_delegate.set(delegate); }
    void setClickCommentBlock(ReplyBlock block) { m_clickCommentBlock = std::move(block); }
    void setClickReplayBlock(ReplyBlock block) { m_clickReplayBlock = std::move(block); }

    // The row's height for the reply at the screen's width, measured on the text the
    // row shows, at the width it shows it.
    static qreal heightWithModel(const JQXCommentModel &model);

    ui::RichTextLabel *label() const { return m_label; }
    ui::Button *nameButton() const { return m_nameButton; }

    void layoutSubviews() override;

protected:
    void personTapped() override;

private:
    // The text as the row shows it, with a place for the name button, laid out.
    static ui::TextContainer textFor(const JQXCommentModel &model, ui::Button *button);
    static qreal textWidth();

    ui::RichTextLabel *m_label = nullptr;
    QPointer<ui::Button> m_nameButton;
    WeakDelegate<JQXCommunityReplayCellDelegate> m_delegate;
    ReplyBlock m_clickCommentBlock;
    ReplyBlock m_clickReplayBlock;
};
