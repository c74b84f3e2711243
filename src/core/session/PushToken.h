#pragma once

#include <QString>

// This run's push token: the push channel's device id, known once the e-commerce
// session has started. The application delegate writes it and clears it when it
// goes; the login calls read it, so the account code needs nothing of the shell.
class PushToken {
public:
    static QString current();
    static void set(const QString &token);
};
