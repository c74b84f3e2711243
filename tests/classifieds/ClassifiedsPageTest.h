#pragma once

#include "ServerTest.h"
#include "UiTest.h"

#include "app/JQXTableBarController.h"
#include "kits/Kits.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "server/Request.h"
#include "shake/JQXCityGroupViewController.h"

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QTemporaryDir>

#include <memory>

class ClassifiedsPublishForm;
class JQXRentHouseViewController;
class JQXSecondhandViewController;
class JQXSeekWorkViewController;

namespace ui {
class TableView;
class TableViewCell;
} // namespace ui

namespace classifieds_test {

inline const QString kDemoPhone = QStringLiteral("13800138000");
inline const QString kNetworkTip = QStringLiteral("请检查您的网络,稍后再试");

// The value of a query or form field, or a null text when absent.
QString fieldOf(const server::RecordedRequest &request, const QString &name);

// The program's tab bar in a window against the stand-in service, with fake vendor
// kits (the media store may be the real one), and what the classifieds tests do on it.
class ClassifiedsPageTest : public test::ServerTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The media store uploads to the stand-in's image host, as the program's does.
    void useRealMediaStore();
    // The demo account's session; every case starts with it.
    void logIn();

    // Lets a push, pop, presentation or dismissal finish.
    void settle() { advance(ui::ViewController::kTransitionMs); }
    // Lets the tip on screen run out.
    void tipGone();
    void hudGone();
    bool awaitAnswers();

    // The "zod" tab, shown; its lists have asked for their rows.
    JQXCityGroupViewController *openShakeTab();
    // Shows segment 1 to 3 with a tap on the segmented control.
    void chooseSegment(int index);
    JQXSeekWorkViewController *jobsPage();
    JQXSecondhandViewController *secondhandPage();
    JQXRentHouseViewController *rentPage();
    ui::NavigationController *shakeNav() const;
    template <typename Page> Page *topPage() const {
        return qobject_cast<Page *>(shakeNav() ? shakeNav()->topViewController() : nullptr);
    }
    // Taps row `row` of a list (scrolling to it first).
    bool tapRow(ui::TableView *table, int row);
    ui::TableViewCell *cellAt(ui::TableView *table, int row);
    bool tapBack();

    QList<server::RecordedRequest> requestsTo(const QString &route);
    bool waitForRequests(const QString &route, int count);

    // A picture file of that size and colour, for the picture chooser.
    QString pictureFile(const QColor &colour, QSize size = QSize(800, 600));
    // Adds photos to a form from the album: the sheet when there is a camera, then the chooser.
    void addPhotosFromAlbum(ClassifiedsPublishForm *form, const QList<QColor> &colours);
    // Taps a button of the open action sheet by its title.
    bool tapSheetButton(const QString &title);
    // Scrolls the form so the widget shows, then taps it.
    bool tapInForm(ClassifiedsPublishForm *form, QWidget *widget);

    kits::FakeKits fakes;
    std::unique_ptr<ui::Window> window;
    QPointer<JQXTableBarController> tabs;
    QString token;

private:
    QTemporaryDir m_pictures;
    int m_pictureCount = 0;
};

} // namespace classifieds_test
