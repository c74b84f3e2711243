/*
 * Adapts the common community row to choosing a forward target: its button becomes a check mark,
 * and a tap hands the row's model and button to the block. The cell does not change the mark on a
 * tap; whoever set the block does that through setMark() or new data.
 */
#include "community/JQXShareCell.h"

#include "platform/foundation/Resources.h"
#include "platform/ui/Button.h"

#include <QIcon>

namespace {
JQXCommunityRow::Look shareLook() {
    JQXCommunityRow::Look look;
    look.countRise = 12;
    look.circleButton = true;
    look.insetBottomLine = true;
    return look;
}
} // namespace

JQXShareCell::JQXShareCell(Style, const QString &reuseIdentifier)
    : JQXCommunityRow(reuseIdentifier, shareLook(), QStringLiteral("chooseButton")) {
    rowButton()->addAction([this] { attentionCommunity(); });
    showMark(false);
}

void JQXShareCell::setCellData(const JQXCityCommuntyModel &model) {
    // A false isClick does not clear the mark, so a reused cell needs setMark("0") to lose an
    // earlier selection.
    if (model.isClick)
        showMark(true);
    m_model = model;
    showCommunity(model.name, model.pic, model.attention_num, model.blog_num);
}

void JQXShareCell::setMark(const QString &mark) {
    // Compares the exact text: an empty mark also shows "selected".
    showMark(mark != QLatin1String("0"));
}

void JQXShareCell::showMark(bool selected) {
    m_selectedLook = selected;
    const QString name = selected ? QStringLiteral("selected") : QStringLiteral("unselected");
    rowButton()->setBackgroundImage(QIcon(platform::Resources::imagePath(name)));
}

void JQXShareCell::attentionCommunity() {
    if (m_communityDetailBlock)
        m_communityDetailBlock(m_model, rowButton());
}
