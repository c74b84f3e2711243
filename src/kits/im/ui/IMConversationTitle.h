#pragma once

#include "kits/im/IMKit.h"

#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>

namespace kits {

// What a conversation is called: the name the kit knows now (the id while none is
// known); `later` gets a better one when whoever knows it answers (a profile, a tribe,
// the program's own entries). The list and the conversation page both show it.
QString conversationTitle(IMKit &kit, const IMConversationPtr &conversation,
                          std::function<void(const QString &name)> later);

// Asks the service once for the name of someone the kit does not know yet (`asked`
// keeps whom); `refresh` runs while `guard` lives once the name came. A failed ask (the
// kit not signed in yet) may be asked again.
void askForName(IMKit &kit, const IMPerson &person, QSet<QString> &asked, QObject *guard,
                std::function<void()> refresh);

} // namespace kits
