/*
 * Checks a phone number and passes it to something that can dial it, or shows it for the user to
 * dial by hand. The address is first reduced to a plain number, and nothing else happens if that
 * fails. The "device/dialer" setting then chooses between showing the number, opening the address
 * directly and first asking the desktop for a handler. That last way is asynchronous, and each of
 * its failures ends in showNumber.
 */
#include "platform/device/Phone.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/Logging.h"
#include "platform/foundation/Settings.h"
#include "platform/ui/AlertController.h"

#include <QDesktopServices>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>

namespace device {

namespace {
constexpr int kMaxDigits = 32;

std::function<void(const QUrl &)> &testOpener() {
    static std::function<void(const QUrl &)> opener;
    return opener;
}

void showNumber(const QString &number) {
    auto *alert = new ui::AlertController(QStringLiteral("请用手机拨打"), number);
    alert->addAction(QStringLiteral("好"), ui::AlertController::ActionStyle::Cancel);
    alert->present();
}

void handOver(const QUrl &url, const QString &number) {
    if (testOpener()) {
        testOpener()(url);
        return;
    }
    if (!QDesktopServices::openUrl(url)) // the address goes to the opener as one argument
        showNumber(number);
}

// Asks the desktop, without waiting for it, whether anything opens "tel:" addresses.
void askDesktopThenCall(const QUrl &url, const QString &number) {
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty()) {
        showNumber(number);
        return;
    }
    auto *query = new QProcess();
    // Reached once per query, from either signal below, and releases the process.
    auto done = [query, url, number](bool dialler) {
        query->deleteLater();
        if (dialler)
            handOver(url, number);
        else
            showNumber(number);
    };
    QObject::connect(query, &QProcess::finished, query, [query, done](int code, QProcess::ExitStatus status) {
        // A clean exit is not enough: empty output means that no handler is registered.
        done(status == QProcess::NormalExit && code == 0 && !query->readAllStandardOutput().trimmed().isEmpty());
    });
    QObject::connect(query, &QProcess::errorOccurred, query, [done](QProcess::ProcessError error) {
        // A process that failed to start emits no finished(), so it is answered here. Other errors
        // are left alone, since a crash or the kill below still brings finished(), and answering
        // twice would act on the number twice.
        if (error == QProcess::FailedToStart)
            done(false);
    });
    // A desktop that does not answer in time has no dialler we can trust.
    platform::Clock::current().after(3000, [guard = QPointer<QProcess>(query)] {
        // Null once the query has finished and been deleted. Otherwise the kill leads to
        // finished() with a crash status, and the number is shown.
        if (guard)
            guard->kill();
    });
    // Started after the connections are made, so that an early failure is not missed.
    query->start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("x-scheme-handler/tel")});
}
} // namespace

QString Phone::numberFromAddress(const QString &address) {
    QString text = address.trimmed();
    if (text.startsWith(QLatin1String("tel:"), Qt::CaseInsensitive)) {
        // Decoded before the scan, because "%" would be rejected there: "tel:+86%20(10)-1234"
        // becomes "+86 (10)-1234" and finally "+86101234".
        text = QUrl::fromPercentEncoding(text.mid(4).toUtf8());
        while (text.startsWith(QLatin1Char('/')))
            text.remove(0, 1);
    }
    QString number;
    int digits = 0;
    for (const QChar c : text) {
        // isDigit() also accepts digits of other scripts, so the range test keeps ASCII ones only.
        if (c.isDigit() && c.unicode() < 128) {
            number += c;
            // A plus counts only at the front; a later one falls through to the rejection below.
            ++digits;
        } else if (c == QLatin1Char('+') && number.isEmpty()) {
            number += c;
        } else if (c == QLatin1Char('*') || c == QLatin1Char('#')) {
            number += c;
        } else if (!(c == QLatin1Char(' ') || c == QLatin1Char('-') || c == QLatin1Char('.') || c == QLatin1Char('(') ||
                     c == QLatin1Char(')'))) {
            return {};
        }
    }
    // The limit counts digits alone, not "+", "*" or "#", and an address with no digit at all is
    // refused.
    return digits > 0 && digits <= kMaxDigits ? number : QString();
}

QUrl Phone::telUrl(const QString &address) {
    const QString number = numberFromAddress(address);
    if (number.isEmpty())
        return {};
    QUrl url;
    url.setScheme(QStringLiteral("tel"));
    url.setPath(number); // "#" is escaped, so it stays part of the number
    return url;
}

bool Phone::canCall(const QString &address) {
    return !numberFromAddress(address).isEmpty();
}

bool Phone::call(const QString &address) {
    const QString number = numberFromAddress(address);
    if (number.isEmpty()) {
        qCWarning(lcUi) << "not a phone number; nothing dialled";
        return false;
    }
    const QUrl url = telUrl(number);
    const QString dialer = platform::Settings::instance().value(QStringLiteral("device/dialer")).trimmed().toLower();
    // Tested first, so "none" shows the number even when a test opener is set.
    if (dialer == QLatin1String("none"))
        showNumber(number);
    else if (dialer == QLatin1String("desktop") || testOpener())
        handOver(url, number);
    else
        askDesktopThenCall(url, number);
    // True means that the number was accepted, not that a call was placed.
    return true;
}

void Phone::setOpenerForTesting(std::function<void(const QUrl &)> opener) {
    testOpener() = std::move(opener);
}

} // namespace device
