#pragma once

#include "core/ui/kit/WeakDelegate.h"
#include "posts/JQXReplyCell.h"

class JQXCommunityDetailCellDelegate {
public:
    virtual ~JQXCommunityDetailCellDelegate() = default;
    // The replier's picture was tapped.
    virtual void intoPersoncommuntiyFromcell(const JQXCommentModel &reply) = 0;
};

// A reply to the post itself: the replier, the text under the picture, "回复" and the
// praise count (10000 and more in 万).
class JQXCommunityDetailCell : public JQXReplyCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("JQXCommunityDetailCell");
    using ReplayBlock = std::function<void(ui::Button *sender)>;

    explicit JQXCommunityDetailCell(Style style = Style::Default, const QString &reuseIdentifier = kIdentifier);

    void setModel(const JQXCommentModel &model);
    void setDelegate(JQXCommunityDetailCellDelegate *delegate) { m_delegate.set(delegate); }
    void setReplayBlock(ReplayBlock block) { m_replayBlock = std::move(block); }

    // The row's height for the reply at the screen's width.
    static qreal heightWithModel(const JQXCommentModel &model);
    // How the count shows: the number, or 万 from 10000 on; "0" for no number.
    static QString setupLabel(const QString &count);

    ui::Button *replayBtn() const { return m_replayBtn; }
    ui::Label *contentLabel() const { return m_contentLabel; }

    void layoutSubviews() override;

protected:
    void personTapped() override;

private:
    static qreal textHeight(const QString &text, qreal width);

    ui::Button *m_replayBtn = nullptr;
    ui::Label *m_contentLabel = nullptr;
    WeakDelegate<JQXCommunityDetailCellDelegate> m_delegate;
    ReplayBlock m_replayBlock;
};
