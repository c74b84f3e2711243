#pragma once

#include "community/JQXCityCommuntyModel.h"
#include "community/JQXCommunityRow.h"

#include <functional>

// A community offered as a forward target, with a round check mark.
class JQXShareCell : public JQXCommunityRow {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("JQXShareCell");
    using Block = std::function<void(const JQXCityCommuntyModel &, ui::Button *)>;

    explicit JQXShareCell(Style style = Style::Default, const QString &reuseIdentifier = kIdentifier);

    // A chosen model shows "selected"; otherwise the mark set last stays.
    void setCellData(const JQXCityCommuntyModel &model);
    const JQXCityCommuntyModel &model() const { return m_model; }
    // "0" shows "unselected", anything else "selected".
    void setMark(const QString &mark);
    bool showsSelected() const { return m_selectedLook; }
    void clickAttentionBlock(Block block) { m_communityDetailBlock = std::move(block); }
    ui::Button *shareBtn() const { return rowButton(); }
    void attentionCommunity();

private:
    void showMark(bool selected);

    JQXCityCommuntyModel m_model;
    Block m_communityDetailBlock;
    bool m_selectedLook = false;
};
