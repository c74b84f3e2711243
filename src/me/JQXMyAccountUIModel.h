#pragma once

#include <QString>

// One row of the "关于我" menu.
struct JQXMyAccountUIModel {
    QString cellTitle;
    QString iconName;
    bool isArrow = false;
    bool isVersion = false;
};
