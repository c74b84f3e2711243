#pragma once

#include <QString>

// One community in short: its id, name, picture and two counts.
struct JQXPersonalCommunityModel {
    QString aid;
    QString name;
    QString pic;
    QString blog_num;
    QString attention_num;
};
