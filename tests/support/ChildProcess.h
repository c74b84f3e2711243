#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <gtest/gtest.h>

namespace test {

// Some facts hold only for a fresh process (which shared libraries it has mapped).
// A parent case runs the named child case in a new copy of this test binary; the
// child case skips itself when it is not run that way.
struct ChildResult {
    int exitCode = -1;
    QByteArray output;
};
ChildResult runChildTest(const QString &testName, const QHash<QString, QString> &environment = {});
bool isChildProcess();

// Whether this process has mapped a shared library whose file name contains `name`.
bool hasMappedLibrary(const QString &name);

} // namespace test

#define YD_CHILD_PROCESS_ONLY()                                                                                        \
    do {                                                                                                               \
        if (!::test::isChildProcess())                                                                                 \
            GTEST_SKIP() << "runs from its parent case only";                                                          \
    } while (false)
