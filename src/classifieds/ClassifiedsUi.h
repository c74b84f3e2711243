#pragma once

#include <QColor>
#include <QRectF>
#include <QString>

#include <functional>

class QWidget;
struct SuccessBaseModel;

namespace ui {
class Label;
class ViewController;
} // namespace ui

// What the classifieds pages share: sizes drawn for a screen 568 points high, the
// palette, the bar of their plain pages and how they answer a refusal or a failure.
namespace classifieds {
// The city the lists and forms use until the user chooses one.
inline const QString kDefaultCity = QStringLiteral("西安");
inline const QString kCityKey = QStringLiteral("city");

// The city the user chose in the city chooser, empty when none.
QString storedCity();
// The city the requests name: the chosen one, else kDefaultCity.
QString requestCity();

// The bar of a plain page: the title in white system font 20 (bold when told) and a
// back button with "jqx_return_press" that runs `back`.
void configNavgationBar(ui::ViewController *page, const QString &title, bool boldTitle, std::function<void()> back);

// A label of one font and colour, left-aligned.
ui::Label *label(QWidget *parent, const QString &text, qreal fontSize, const QColor &color, bool bold = false);

// Shows a refusal's message as a tip over the view (the network tip when the answer
// carried none), and answers true; answers false, showing nothing, on success.
bool tipRefusal(const SuccessBaseModel &answer, QWidget *view);
// The answer's message as a tip, whatever its code (the network tip when it has none).
void tipMessage(const SuccessBaseModel &answer, QWidget *view);
void tipFailure(QWidget *view);
// An accepted list answer whose list cannot be read (null, an object, no object at all)
// is a failure, not an empty list: the network tip, and true.
bool tipUnreadableList(const SuccessBaseModel &answer, QWidget *view);

// Where the ancestors of `widget` cut it off at the bottom, in its own coordinates: a
// page as tall as the screen inside the tab bar's pager ends at the tab bar.
qreal visibleBottom(const QWidget *widget);

} // namespace classifieds
