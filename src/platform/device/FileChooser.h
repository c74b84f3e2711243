#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace device {

// Asks the user for files in a dialog that never blocks: the caller goes on at once
// and the answer comes later, on the main thread. Camera, photo library and address
// book all choose their files here, so one seam serves their tests.
class FileChooser {
public:
    struct Request {
        QString caption;
        QString nameFilter; // "图片 (*.png *.jpg)"
        QString directory;  // where the dialog opens; empty: the user's home
        bool multiple = false;
    };
    // The chosen files; empty when the user cancelled.
    using Completion = std::function<void(const QStringList &files)>;

    // The answer is dropped when `parent` is gone by then.
    static void choose(QWidget *parent, const Request &request, Completion completion);

    // The next choose() answers these files (none: cancelled) on the next turn of the
    // main queue, without a dialog. Answers are used in the order they were queued.
    static void queueAnswerForTesting(const QStringList &files);
    static void clearAnswersForTesting();
    // The requests that took a queued answer, oldest first.
    static QList<Request> answeredRequestsForTesting();
};

} // namespace device
