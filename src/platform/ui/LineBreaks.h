#pragma once

#include <QFont>
#include <QString>

namespace ui {

// A short text that needs a second line breaks after its last comma-like mark (，。；：！？、)
// that leaves the first line within `width`, rather than wherever the width runs out:
// "提现申请已提交，审核周期七个工作日" never splits "七个". A text that fits, holds a line
// break already or has no such mark comes back as it is.
QString breakAfterPunctuation(const QString &text, const QFont &font, qreal width);

} // namespace ui
