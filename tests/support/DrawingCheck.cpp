#include "DrawingCheck.h"

#include "platform/ui/Button.h"
#include "platform/ui/CollectionViewBase.h"
#include "platform/ui/Control.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Toast.h"

#include <QHash>
#include <QImage>
#include <QLabel>
#include <QMutex>
#include <QPixmap>
#include <QWidget>

#include <algorithm>
#include <optional>

namespace test {

namespace {

QString bareName(const QWidget *w) {
    if (!w->objectName().isEmpty())
        return w->objectName();
    if (const auto *label = qobject_cast<const ui::Label *>(w))
        return QStringLiteral("\"%1\"").arg(label->text().left(24));
    return QString::fromLatin1(w->metaObject()->className());
}

// The nearest of the program's own classes around the widget.
QString ownClassAround(const QWidget *w) {
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget()) {
        const QString cls = QString::fromLatin1(p->metaObject()->className());
        if (!cls.startsWith(QLatin1String("ui::")) && !cls.startsWith(QLatin1Char('Q')))
            return cls;
    }
    return QString();
}

bool isAllowed(const QSet<QString> &allowed, const QWidget *w) {
    const QString name = w->objectName();
    return !name.isEmpty() && (allowed.contains(name) || allowed.contains(ownClassAround(w) + QLatin1Char('/') + name));
}

// The widget's name and the nearest of the program's own classes around it (a cell,
// a page's view), so a fault says where it is.
QString nameOf(const QWidget *w) {
    const QString cls = ownClassAround(w);
    return cls.isEmpty() ? bareName(w) : QStringLiteral("%1 (in %2)").arg(bareName(w), cls);
}

bool isShownLabel(const QWidget *w) {
    const auto *label = qobject_cast<const ui::Label *>(w);
    return label && label->isVisible() && !label->text().trimmed().isEmpty() && label->width() > 0 &&
           label->height() > 0;
}

// Where the label's text lies, in its own coordinates.
QRectF textRect(const ui::Label *label) {
    const QRectF r = label->rect();
    const QSizeF s = label->sizeThatFits(QSizeF(r.width(), 0));
    const qreal w = std::min(r.width(), s.width());
    const qreal h = std::min(r.height(), s.height());
    const Qt::Alignment a = label->textAlignment();
    const qreal x = a & Qt::AlignHCenter ? (r.width() - w) / 2 : a & Qt::AlignRight ? r.width() - w : 0;
    const qreal y = a & Qt::AlignVCenter ? (r.height() - h) / 2 : a & Qt::AlignBottom ? r.height() - h : 0;
    // Blanks before or after a line draw nothing: a text indented with them keeps its margin.
    const QString text = label->text();
    if (label->attributedText().isEmpty() && !text.contains(QLatin1Char('\n'))) {
        const QFontMetricsF fm(label->font());
        qsizetype first = 0, last = text.size();
        while (first < last && text.at(first).isSpace())
            ++first;
        while (last > first && text.at(last - 1).isSpace())
            --last;
        const qreal lead = std::min(w, fm.horizontalAdvance(text.left(first)));
        const qreal trail = std::min(w - lead, fm.horizontalAdvance(text.mid(last)));
        return QRectF(x + lead, y, w - lead - trail, h);
    }
    return QRectF(x, y, w, h);
}

// Scroll views and lists clip their content on purpose.
bool clipsOnPurpose(const QWidget *w) {
    return !w || w->isWindow() || qobject_cast<const ui::ScrollView *>(w) ||
           qobject_cast<const ui::CollectionViewBase *>(w);
}

QString labelCut(const ui::Label *label) {
    if (label->adjustsFontSizeToFitWidth() && label->numberOfLines() == 1)
        return QString();
    const qreal width = label->width();
    const int limit = label->numberOfLines();
    if (label->attributedText().isEmpty() && limit == 1 && label->lineCount(width) > 1)
        return QStringLiteral("text wider than its %1-point frame").arg(width);
    const qreal needed = label->sizeThatFits(QSizeF(width, 0)).height();
    if (needed > label->height() + 1.5)
        return QStringLiteral("text %1 high in a %2-point frame").arg(needed).arg(label->height());
    return QString();
}

QString runsPastAncestor(const QWidget *w, const QRectF &own) {
    QRectF r = own;
    for (const QWidget *child = w; !clipsOnPurpose(child->parentWidget());) {
        const QWidget *parent = child->parentWidget();
        r.translate(child->pos());
        const QRectF bounds = QRectF(parent->rect()).adjusted(-1, -1, 1, 1);
        if (r.intersects(bounds) && !bounds.contains(r))
            return QStringLiteral("runs past %1").arg(nameOf(parent));
        child = parent;
    }
    return QString();
}

// How many pixels of `area` stand out from its most common colour.
int marks(const QImage &image, const QRect &area) {
    const QRect a = area & image.rect();
    if (a.width() < 2 || a.height() < 2)
        return -1;
    QHash<QRgb, int> counts;
    for (int y = a.top(); y <= a.bottom(); ++y)
        for (int x = a.left(); x <= a.right(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb common = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            common = it.key();
        }
    int standing = 0;
    for (int y = a.top(); y <= a.bottom(); ++y)
        for (int x = a.left(); x <= a.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            const int d = std::max(
                {qAbs(qRed(p) - qRed(common)), qAbs(qGreen(p) - qGreen(common)), qAbs(qBlue(p) - qBlue(common))});
            if (d > 48)
                ++standing;
        }
    return standing;
}

// The part of the widget's rectangle `r` (its own coordinates) that the window shows.
QRect shownPart(const QWidget *w, const QRectF &r) {
    const QRect visible = w->visibleRegion().boundingRect() & r.toAlignedRect();
    if (visible.isEmpty())
        return {};
    return QRect(w->mapTo(w->window(), visible.topLeft()), visible.size());
}

bool isOpaque(const QWidget *w) {
    const auto *view = qobject_cast<const ui::View *>(w);
    return view && view->backgroundColor().alpha() == 255 && view->alpha() >= 1 && view->cornerRadius() == 0;
}

// The area a sibling occupies that counts for overlaps, in the parent's coordinates.
QRectF occupied(const QWidget *w) {
    if (const auto *label = qobject_cast<const ui::Label *>(w))
        return textRect(label).translated(w->pos());
    return QRectF(w->geometry());
}

bool isPicture(const QWidget *w) {
    const auto *image = qobject_cast<const ui::ImageView *>(w);
    return image && !image->image().isNull();
}

// What takes a touch or typing: buttons, switches, fields.
bool isControl(const QWidget *w) {
    return qobject_cast<const ui::Control *>(w) || qobject_cast<const ui::TextField *>(w) ||
           qobject_cast<const ui::TextView *>(w);
}

// A control that leaves no mark of its own (no colour, title, picture or border): a tap area.
bool drawsNothing(const QWidget *w) {
    QImage own(w->size(), QImage::Format_ARGB32_Premultiplied);
    own.fill(Qt::transparent);
    const_cast<QWidget *>(w)->render(&own, QPoint(), QRegion(), QWidget::RenderFlags());
    for (int y = 0; y < own.height(); ++y)
        for (int x = 0; x < own.width(); ++x)
            if (qAlpha(own.pixel(x, y)) != 0)
                return false;
    return true;
}

// Two controls on one spot that a page lays so on purpose: a tap area over a control
// that it stands for wholly (a search field that opens the search page), or a tap area
// with a drawing control that lets touches through to it (a badge, an icon with its
// label). Either way every touch there has one receiver and only one of them draws.
bool isTapAreaPair(const QWidget *lower, const QWidget *upper) {
    const auto passesTouches = [](const QWidget *w) { return w->testAttribute(Qt::WA_TransparentForMouseEvents); };
    if (drawsNothing(upper) && !passesTouches(upper) &&
        (passesTouches(lower) || upper->geometry().contains(lower->geometry())))
        return true;
    return drawsNothing(lower) && !passesTouches(lower) && passesTouches(upper);
}

void checkSiblings(const QWidget *parent, const QSet<QString> &allowed, QStringList &out) {
    QList<const QWidget *> shown;
    for (const QObject *o : parent->children())
        if (const auto *w = qobject_cast<const QWidget *>(o);
            w && w->isVisible() && !w->isWindow() && !isAllowed(allowed, w))
            shown << w;
    const auto big = [](const QRectF &r, const QRectF &of) {
        return r.width() >= 3 && r.height() >= 3 && r.width() * r.height() >= 0.15 * of.width() * of.height();
    };
    for (int i = 0; i < shown.size(); ++i) {
        const QWidget *lower = shown.at(i);
        // A tip lies over everything of its page.
        if (const auto *tip = qobject_cast<const ui::Toast *>(lower)) {
            const QRectF box(tip->geometry());
            for (int j = i + 1; j < shown.size(); ++j)
                if (box.intersects(QRectF(shown.at(j)->geometry())))
                    out << QStringLiteral("covered: the tip under %1").arg(nameOf(shown.at(j)));
            continue;
        }
        const bool lowerText = isShownLabel(lower);
        const bool lowerControl = isControl(lower);
        if (!lowerText && !lowerControl && !isPicture(lower))
            continue;
        const QRectF lowerArea = occupied(lower);
        for (int j = i + 1; j < shown.size(); ++j) {
            const QWidget *upper = shown.at(j);
            const QRectF overlap = lowerArea & occupied(upper);
            if (overlap.isEmpty())
                continue;
            if ((lowerText || lowerControl) && isOpaque(upper) && big(overlap, lowerArea)) {
                out << QStringLiteral("covered: %1 under %2").arg(nameOf(lower), nameOf(upper));
                continue;
            }
            const bool upperText = isShownLabel(upper);
            const bool texts = lowerText && upperText;
            // Two controls on one spot: a touch meant for one reaches the other, and what
            // one draws (a field's clear button, a title) lies over the other's.
            const bool controls = lowerControl && isControl(upper) && !isTapAreaPair(lower, upper);
            // A caption lying wholly on a picture is meant; one half on it is not.
            const bool halfOnPicture = (lowerText && isPicture(upper) && !occupied(upper).contains(lowerArea)) ||
                                       (upperText && isPicture(lower) && !lowerArea.contains(occupied(upper)));
            if ((texts || controls || halfOnPicture) && overlap.width() >= 2 && overlap.height() >= 2)
                out << QStringLiteral("covered: %1 overlaps %2").arg(nameOf(lower), nameOf(upper));
        }
    }
}

bool inBar(const QWidget *w) {
    for (const QWidget *p = w; p; p = p->parentWidget())
        if (qobject_cast<const ui::NavigationBar *>(p) || qobject_cast<const ui::TabBar *>(p))
            return true;
    return false;
}

// Every shown widget under `root` (itself included) in the order it is painted.
void paintOrder(QWidget *root, QList<QWidget *> &out) {
    out << root;
    for (QObject *o : root->children())
        if (auto *w = qobject_cast<QWidget *>(o); w && w->isVisible() && !w->isWindow())
            paintOrder(w, out);
}

// `r` (the widget's own coordinates) in the window's, and the part of it that its
// ancestors leave shown.
QRectF inWindow(const QWidget *w, const QRectF &r) {
    return r.translated(QPointF(w->mapTo(w->window(), QPoint(0, 0))));
}

QRectF clippedInWindow(const QWidget *w, const QRectF &r) {
    QRectF shown = inWindow(w, r);
    for (const QWidget *p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        shown &= inWindow(p, QRectF(p->rect()));
    return shown;
}

// Where a picture leaves a mark: the part of its frame the image draws and is not
// transparent there.
QRectF drawnPicture(const ui::ImageView *view) {
    const QPixmap pixmap = view->image();
    const QSizeF size = pixmap.deviceIndependentSize();
    const QRectF target = ui::ImageView::targetRect(size, QRectF(view->rect()), view->contentMode());
    if (!pixmap.hasAlphaChannel() || size.isEmpty())
        return target & QRectF(view->rect());
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 24) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0)
        return {};
    const qreal sx = target.width() / image.width();
    const qreal sy = target.height() / image.height();
    const QRectF drawn(target.left() + left * sx, target.top() + top * sy, (right - left + 1) * sx,
                       (bottom - top + 1) * sy);
    return drawn & QRectF(view->rect());
}

// A text, a picture or a control, where it shows in the window; null when the widget
// is none of them.
struct Mark {
    QWidget *widget = nullptr;
    QRectF whole; // in the window, as laid out
    QRectF shown; // the part its ancestors let show
};

std::optional<Mark> markOf(QWidget *w) {
    QRectF own;
    if (const auto *label = qobject_cast<const ui::Label *>(w); label && isShownLabel(label))
        own = textRect(label);
    else if (const auto *image = qobject_cast<const ui::ImageView *>(w); image && isPicture(image))
        own = drawnPicture(image);
    else if (isControl(w))
        own = QRectF(w->rect());
    if (own.isEmpty())
        return std::nullopt;
    Mark m{w, inWindow(w, own), clippedInWindow(w, own)};
    if (m.shown.isEmpty())
        return std::nullopt;
    return m;
}

bool isWithin(const QWidget *w, const QWidget *ancestor) {
    for (const QWidget *p = w; p; p = p->parentWidget())
        if (p == ancestor)
            return true;
    return false;
}

// A view drawn in a colour the page shows through.
bool isTranslucent(const QWidget *w) {
    const auto *view = qobject_cast<const ui::View *>(w);
    if (!view)
        return false;
    const int a = view->backgroundColor().alpha();
    return a > 0 && a < 255;
}

// A panel of a sheet (an alert's box) hides the page under its marks: its rounded
// corners leave only slivers beside them.
bool hidesUnder(const QWidget *w) {
    const auto *view = qobject_cast<const ui::View *>(w);
    return view && view->backgroundColor().alpha() == 255 && view->alpha() >= 1;
}

// Whether a translucent view painted after the label and outside its ancestors (a
// sheet's or an alert's dim) lies over its shown text: the text's contrast there is
// the dim's doing, and what covers it the sheet check's concern.
bool underADim(const QWidget *label, const QRect &area, const QList<QWidget *> &order,
               const QHash<const QWidget *, int> &rank) {
    for (qsizetype k = rank.value(label, int(order.size())) + 1; k < order.size(); ++k) {
        const QWidget *v = order.at(k);
        if (isTranslucent(v) && !isWithin(label, v) && clippedInWindow(v, QRectF(v->rect())).intersects(area))
            return true;
    }
    return false;
}

// A sheet over the page (a large translucent view with texts, pictures or controls of
// its own) must hide what of the page lies under its own marks: where the page shows
// through, the sheet's texts lie over the page's.
void checkSheets(QWidget *page, const QSet<QString> &allowed, QStringList &out) {
    QList<QWidget *> order;
    paintOrder(page->window(), order);
    QHash<const QWidget *, int> rank;
    for (int i = 0; i < order.size(); ++i)
        rank.insert(order.at(i), i);
    QList<Mark> marks;
    for (QWidget *w : std::as_const(order))
        if (!inBar(w) && !isAllowed(allowed, w))
            if (auto m = markOf(w))
                marks << *m;
    const QRectF pageArea = clippedInWindow(page, QRectF(page->rect()));
    // What lies between the two, or the sheet's own mark when it is opaque (a button
    // with a fill of its own), may hide the page there.
    const auto coveredBetween = [&](const Mark &under, const Mark &over, const QRectF &area) {
        for (int k = rank.value(under.widget) + 1; k <= rank.value(over.widget); ++k) {
            const QWidget *v = order.at(k);
            if (hidesUnder(v) && !isWithin(v, under.widget) && clippedInWindow(v, QRectF(v->rect())).contains(area))
                return true;
        }
        return false;
    };
    for (QWidget *sheet : std::as_const(order)) {
        if (!isTranslucent(sheet) || isWithin(page, sheet) || inBar(sheet) || isAllowed(allowed, sheet))
            continue;
        const QRectF area = clippedInWindow(sheet, QRectF(sheet->rect())) & pageArea;
        if (area.width() * area.height() < 0.4 * pageArea.width() * pageArea.height())
            continue;
        for (const Mark &over : std::as_const(marks)) {
            if (over.widget == sheet || !isWithin(over.widget, sheet))
                continue;
            for (const Mark &under : std::as_const(marks)) {
                if (!isWithin(under.widget, page) || isWithin(under.widget, sheet) ||
                    rank.value(under.widget) > rank.value(sheet))
                    continue;
                const QRectF overlap = over.shown & under.shown & area;
                if (overlap.width() < 2 || overlap.height() < 2 || coveredBetween(under, over, overlap))
                    continue;
                out << QStringLiteral("see-through: %1 shows %2 under %3")
                           .arg(nameOf(sheet), nameOf(under.widget), nameOf(over.widget));
            }
        }
    }
}

// Texts and pictures keep a margin from the window's sides; only what spans the whole
// width (a banner, a bar) or runs on past a side (a strip scrolled sideways) may reach them.
void checkEdges(QWidget *page, const QSet<QString> &allowed, QStringList &out) {
    const qreal width = page->window()->width();
    QList<QWidget *> all = page->findChildren<QWidget *>();
    all.prepend(page);
    for (QWidget *w : std::as_const(all)) {
        if (!w->isVisible() || inBar(w) || isControl(w) || isAllowed(allowed, w))
            continue;
        const auto m = markOf(w);
        if (!m || m->whole.width() >= width - 1)
            continue;
        constexpr qreal kTouch = 1.5;
        const bool left = m->whole.left() > -0.5 && m->shown.left() < kTouch;
        const bool right = m->whole.right() < width + 0.5 && m->shown.right() > width - kTouch;
        if (left || right)
            out << QStringLiteral("at the edge: %1 touches the window's %2 side")
                       .arg(nameOf(w), left ? QStringLiteral("left") : QStringLiteral("right"));
    }
}

// A picture asked for by an address that names no file: the picture host answers 404.
void checkPictureAddresses(QWidget *page, const QSet<QString> &allowed, QStringList &out) {
    QSet<QUrl> named;
    const auto views = page->findChildren<ui::ImageView *>();
    for (const ui::ImageView *view : views)
        if (!isAllowed(allowed, view) && ui::ImageLoader::namesNoFile(view->imageUrl())) {
            named.insert(view->imageUrl());
            out << QStringLiteral("empty picture path: %1 asks for %2").arg(nameOf(view), view->imageUrl().toString());
        }
    const QList<QUrl> asked = ui::ImageLoader::emptyPathRequests();
    ui::ImageLoader::clearEmptyPathRequests();
    for (const QUrl &url : asked)
        if (!named.contains(url))
            out << QStringLiteral("empty picture path: a picture asked for %1").arg(url.toString());
}

QStringList g_warnings;
QMutex g_warningsLock;
QtMessageHandler g_previous = nullptr;

void keepWarning(QtMsgType type, const QMessageLogContext &context, const QString &message) {
    if (type == QtWarningMsg || type == QtCriticalMsg) {
        QMutexLocker lock(&g_warningsLock);
        g_warnings << message;
    }
    if (g_previous)
        g_previous(type, context, message);
}

} // namespace

QStringList DrawingCheck::faults(QWidget *page) const {
    QStringList out;
    if (!page || !page->isVisible())
        return {QStringLiteral("page not shown")};
    const QImage drawn = page->window()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const qreal ratio = drawn.devicePixelRatio();
    const auto toImage = [ratio](const QRect &r) {
        return QRect(QPoint(qRound(r.left() * ratio), qRound(r.top() * ratio)), r.size() * ratio);
    };
    QList<QWidget *> order;
    paintOrder(page->window(), order);
    QHash<const QWidget *, int> rank;
    for (int i = 0; i < order.size(); ++i)
        rank.insert(order.at(i), i);
    QList<QWidget *> all = page->findChildren<QWidget *>();
    all.prepend(page);
    for (QWidget *w : std::as_const(all)) {
        if (isAllowed(allowed, w))
            continue;
        QWidget *parent = w->parentWidget();
        if (w != page && !w->isWindow() && parent && parent->isVisible() && !w->isVisible() &&
            !w->testAttribute(Qt::WA_WState_ExplicitShowHide) && qobject_cast<ui::View *>(w)) {
            out << QStringLiteral("never shown: %1 in %2").arg(nameOf(w), nameOf(parent));
            continue;
        }
        if (!w->isVisible())
            continue;
        checkSiblings(w, allowed, out);
        if (const auto *label = qobject_cast<ui::Label *>(w); label && isShownLabel(label)) {
            const QRectF text = textRect(label);
            if (const QString cut = labelCut(label); !cut.isEmpty())
                out << QStringLiteral("cut: %1: %2").arg(nameOf(label), cut);
            else if (const QString past = runsPastAncestor(label, text); !past.isEmpty())
                out << QStringLiteral("cut: %1 %2").arg(nameOf(label), past);
            // A sliver left by a list's edge says nothing about the text's colour.
            const QRect area = shownPart(label, text);
            if (!area.isEmpty() && area.height() >= text.height() / 2 && marks(drawn, toImage(area)) == 0 &&
                !underADim(label, area, order, rank))
                out << QStringLiteral("invisible: %1").arg(nameOf(label));
        } else if (const auto *control = qobject_cast<ui::Control *>(w)) {
            if (const QString past = runsPastAncestor(control, QRectF(control->rect())); !past.isEmpty())
                out << QStringLiteral("out of reach: %1 %2").arg(nameOf(control), past);
        }
        if (const auto *button = qobject_cast<ui::Button *>(w);
            button && !button->currentTitle().isEmpty() && button->shownTitle() != button->currentTitle())
            out << QStringLiteral("cut: %1: title \"%2\" shown as \"%3\"")
                       .arg(nameOf(button), button->currentTitle(), button->shownTitle());
        if (const auto *segments = qobject_cast<ui::SegmentedControl *>(w)) {
            for (int i = 0; i < segments->numberOfSegments(); ++i) {
                const QRect area = shownPart(segments, segments->segmentRect(i).adjusted(3, 3, -3, -3));
                if (!area.isEmpty() && marks(drawn, toImage(area)) == 0)
                    out << QStringLiteral("invisible: %1 segment %2").arg(nameOf(segments)).arg(i);
            }
        }
    }
    checkSheets(page, allowed, out);
    checkEdges(page, allowed, out);
    checkPictureAddresses(page, allowed, out);
    out.removeDuplicates();
    return out;
}

bool hasVisibleContent(QWidget *page) {
    const auto all = page->findChildren<QWidget *>();
    for (const QWidget *w : all) {
        if (!w->isVisible() || inBar(w) || w->visibleRegion().isEmpty())
            continue;
        if (isShownLabel(w) || isPicture(w))
            return true;
        // A plain table row's own text label.
        if (const auto *plain = qobject_cast<const QLabel *>(w); plain && !plain->text().trimmed().isEmpty())
            return true;
        // A form or a search waiting for input shows its fields' prompts.
        if (const auto *field = qobject_cast<const ui::TextField *>(w);
            field && !(field->text() + field->placeholder()).trimmed().isEmpty())
            return true;
    }
    return false;
}

WarningCatcher::WarningCatcher() {
    clear();
    g_previous = qInstallMessageHandler(keepWarning);
}

WarningCatcher::~WarningCatcher() {
    qInstallMessageHandler(g_previous);
    g_previous = nullptr;
}

QStringList WarningCatcher::warnings() const {
    QMutexLocker lock(&g_warningsLock);
    return g_warnings;
}

void WarningCatcher::clear() {
    QMutexLocker lock(&g_warningsLock);
    g_warnings.clear();
}

} // namespace test
