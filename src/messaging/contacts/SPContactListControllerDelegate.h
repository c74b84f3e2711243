#pragma once

#include <QStringList>

class SPContactListController;

// Hears the contacts a picker chose.
class SPContactListControllerDelegate {
public:
    virtual ~SPContactListControllerDelegate() = default;
    virtual void contactListController(SPContactListController *picker, const QStringList &personIDs) = 0;
};
