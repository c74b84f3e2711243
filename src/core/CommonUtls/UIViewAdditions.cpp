/*
 * Stores and finds integer tags on widgets. The search and the removal read tags through tag(), so
 * controls and other views can be mixed in one tree.
 */
#include "core/CommonUtls/UIViewAdditions.h"

#include "platform/ui/Control.h"
#include "platform/ui/Lifetime.h"

#include <QVariant>
#include <QWidget>

namespace {
constexpr char kTagProperty[] = "tag";
} // namespace

int UIViewAdditions::tag(const QWidget *view) {
    if (!view)
        return 0;
    if (auto *control = qobject_cast<const ui::Control *>(view))
        return control->tag();
    // A view never tagged has no such property and reads as 0.
    return view->property(kTagProperty).toInt();
}

void UIViewAdditions::setTag(QWidget *view, int tag) {
    if (!view)
        return;
    if (auto *control = qobject_cast<ui::Control *>(view))
        control->setTag(tag);
    else
        view->setProperty(kTagProperty, tag);
}

QWidget *UIViewAdditions::viewWithTag(QWidget *view, int tag) {
    if (!view)
        return nullptr;
    if (UIViewAdditions::tag(view) == tag)
        return view;
    // Direct children only: the recursion goes deeper itself, finishing one child's subtree before
    // the next.
    const auto children = view->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *child : children) {
        if (QWidget *found = viewWithTag(child, tag))
            return found;
    }
    return nullptr;
}

void UIViewAdditions::removeViewWithTag(QWidget *view, int tag) {
    // Untagged views read as 0, so a search for 0 would usually find the view itself.
    if (tag == 0)
        return;
    QWidget *found = viewWithTag(view, tag);
    // A found view without a parent widget is in no superview and is left as it is.
    if (!found || !found->parentWidget())
        return;
    found->hide();
    found->setParent(nullptr);
    // Removed views go unless someone put them into a view again meanwhile.
    ui::deleteSoon(found, [](QObject *o) { return static_cast<QWidget *>(o)->parentWidget() != nullptr; });
}
