#pragma once

#include <QString>

// One person of the phone's address book.
struct JQXAddressModel {
    qint64 sectionNumber = 0;
    qint64 recordID = 0;
    QString name;
    QString email;
    QString tel;
};
