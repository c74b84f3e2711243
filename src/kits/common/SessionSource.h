#pragma once

#include <QString>

#include <functional>

namespace kits {

// The program's session, for the kits that act in its name (the media store uploads
// under it). The program hands over where to read it at start-up; until then, and
// when nobody is logged in, there is none.
void setSessionTokenSource(std::function<QString()> source);
QString sessionToken();

} // namespace kits
