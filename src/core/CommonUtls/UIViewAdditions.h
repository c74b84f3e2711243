#pragma once

class QWidget;

// Views by tag. A control's tag is its own (ui::Control::tag); any other view keeps
// its tag in the property "tag".
class UIViewAdditions {
public:
    static int tag(const QWidget *view);
    static void setTag(QWidget *view, int tag);
    // The view itself or its first descendant (depth first) with the tag, else null.
    static QWidget *viewWithTag(QWidget *view, int tag);
    // Removes that view from its superview; tag 0 does nothing.
    static void removeViewWithTag(QWidget *view, int tag);
};
