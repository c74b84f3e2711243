#pragma once

#include "platform/ui/ViewController.h"

#include <QPointer>
#include <QStringList>

#include <functional>

namespace ui {
class Button;
class PageControl;
class ScrollView;
} // namespace ui

// The paging guide shown on the first run of each version: one full-screen picture per
// page and the enter button on the last. A tap on any other page turns to the next.
class NewFeatureGuide : public ui::ViewController {
    Q_OBJECT
public:
    // The short version string of the last version whose guide was decided to show.
    static inline const QString kVersionKey = QStringLiteral("NewFeatureVersionKey");

    // The program's short version string (a setting of the build).
    static QString currentVersion();
    // Yes on the first run of this version; the version counts as shown from then on.
    static bool canShowNewFeature();
    // The enter button's frame, pictures and the like are the caller's: `configuration`
    // gets the button, which lies in the last page's coordinates.
    static NewFeatureGuide *newFeatureVCWithImageNames(const QStringList &imageNames, std::function<void()> enterBlock,
                                                       std::function<void(ui::Button *)> configuration);

    QStringList imageNames() const { return m_imageNames; }
    ui::ScrollView *scrollView() const;
    ui::Button *enterButton() const;
    int currentPage() const;
    void showPage(int page, bool animated);

protected:
    void loadView() override;

private:
    NewFeatureGuide(QStringList imageNames, std::function<void()> enterBlock,
                    std::function<void(ui::Button *)> configuration);
    static void storeCurrentVersion();
    void pageChanged();

    QStringList m_imageNames;
    std::function<void()> m_enterBlock;
    std::function<void(ui::Button *)> m_configuration;
    QPointer<ui::ScrollView> m_scrollView;
    QPointer<ui::PageControl> m_pageControl;
    QPointer<ui::Button> m_enterButton;
};
