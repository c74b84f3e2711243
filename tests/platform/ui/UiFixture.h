/*
 * Gives controller tests a window, named probe pages and one log that those pages share. A test
 * makes its pages, hands a root to show(), acts, and compares what takeLog() returns. Taking the
 * log also empties it, so each check covers what happened since the one before.
 */
#pragma once

#include "AppTest.h"
#include "ProbeController.h"
#include "UiTest.h"

#include "platform/ui/Window.h"

#include <QMap>
#include <QPointer>
#include <QStringList>

#include <memory>
#include <string>

namespace test {

// A shown window and a log of page life, for the controller tests.
class UiFixture : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        window = std::make_unique<ui::Window>();
    }
    void TearDown() override {
        window.reset();
        AppTest::TearDown();
    }

    // A second page under the same name replaces the first in the map. The map does not own pages:
    // its QPointer turns null once a page is deleted.
    ProbeController *page(const QString &name) {
        auto *p = new ProbeController(name, &log);
        pages[name] = p;
        return p;
    }
    QList<ui::ViewController *> pagesNamed(const QStringList &names) {
        QList<ui::ViewController *> out;
        // A name whose page is gone gets a new one.
        for (const QString &n : names)
            out.append(pages.contains(n) && pages[n] ? pages[n].data() : page(n));
        return out;
    }
    static std::string names(const QList<ui::ViewController *> &list) {
        QStringList out;
        for (auto *vc : list)
            out.append(vc ? vc->objectName() : QStringLiteral("null"));
        return out.join(QStringLiteral(" ")).toStdString();
    }
    std::string takeLog() {
        const std::string s = log.join(QStringLiteral(", ")).toStdString();
        log.clear();
        return s;
    }
    void show(ui::ViewController *root) {
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        // Drops what showing the root logged, so a test starts from an empty log.
        log.clear();
    }

    std::unique_ptr<ui::Window> window;
    QStringList log;
    QMap<QString, QPointer<ProbeController>> pages;
};

} // namespace test
