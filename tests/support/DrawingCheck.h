#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <ostream>

class QWidget;

namespace test {

// Looks at what a shown page draws, widget by widget, and names what a user would see
// as broken:
// - "cut": a one-line or free-running label whose text does not fit its frame (elided,
//   or lines below its bottom), or whose text runs past an ancestor that clips it; a
//   button whose title is shortened with "…";
// - "invisible": a label or segmented control whose text leaves no mark on the drawn
//   window (text in the colour of what lies under it);
// - "covered": a control or a label's text under an opaque later sibling, or a label's
//   text over a sibling picture or another label's text, or a control over a sibling
//   control (a field, a button); a tip under a later sibling;
// - "see-through": a sheet over the page (a large view in a translucent colour, in the
//   page or over it in the window) whose texts, pictures or controls lie over the
//   page's where nothing opaque hides the page between them;
// - "at the edge": a text or a picture (its drawn part) touching the window's left or
//   right side, unless it spans the whole width or runs on past the side;
// - "empty picture path": a picture view under the page showing an address that names
//   no file, or any such request the shared picture loader was asked for since the
//   previous check (the check takes them);
// - "never shown": a widget that was made inside a view already on screen and so stays
//   hidden although nothing hid it;
// - "out of reach": a control below the end of its scroll view's content.
// Labels that may shorten their text by design (a line limit above one, a shrinking
// font) are only held to their frames. `allowed` names widgets to skip: an objectName,
// or "Class/objectName" with the nearest of the program's own classes around it.
struct DrawingCheck {
    QSet<QString> allowed;

    // One line per fault, each naming the widget by its objectName or text.
    QStringList faults(QWidget *page) const;
};

// A row of a table of pages to look at: its name and how the fixture opens it (false
// when it could not).
template <typename Fixture> struct DrawnPage {
    const char *name;
    std::function<bool(Fixture &)> open;
    friend void PrintTo(const DrawnPage &page, std::ostream *os) { *os << page.name; }
};

// True when something under `page` shows content: a label with text, a picture, a list
// with rows, or a field with its text or prompt.
bool hasVisibleContent(QWidget *page);

// Keeps every warning and critical message Qt logs while it lives (and passes them on).
class WarningCatcher {
public:
    WarningCatcher();
    ~WarningCatcher();
    WarningCatcher(const WarningCatcher &) = delete;
    WarningCatcher &operator=(const WarningCatcher &) = delete;

    QStringList warnings() const;
    void clear();
};

} // namespace test
