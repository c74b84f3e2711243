/*
 * Gives a page a white view once the platform base has loaded it.
 */
#include "core/ui/pages/BaseViewController.h"

#include "platform/ui/View.h"

BaseViewController::BaseViewController(QObject *parent) : ViewController(parent) {}

void BaseViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    view()->setBackgroundColor(Qt::white);
}
