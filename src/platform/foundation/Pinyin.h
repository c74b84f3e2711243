#pragma once

#include <QString>

namespace platform {

// Mandarin written in Latin letters without tone marks or spaces ("你好" gives "nihao");
// letters that are not Chinese stay as they are. The program's pages and the stand-in
// service spell names alike with it.
QString pinyin(const QString &text);

} // namespace platform
