#include "platform/device/FileChooser.h"

#include "platform/device/DeviceSupport.h"

#include <QDir>
#include <QFileDialog>

#include <deque>
#include <memory>

namespace device {

namespace {
struct Seam {
    std::deque<QStringList> answers;
    QList<FileChooser::Request> answered;
};
Seam &seam() {
    static Seam s;
    return s;
}
} // namespace

void FileChooser::choose(QWidget *parent, const Request &request, Completion completion) {
    if (!seam().answers.empty()) {
        QStringList files = std::move(seam().answers.front());
        seam().answers.pop_front();
        seam().answered << request;
        answerLater(parent, [files = std::move(files), completion = std::move(completion)] {
            if (completion)
                completion(files);
        });
        return;
    }

    auto *dialog =
        new QFileDialog(parent ? parent->window() : nullptr, request.caption,
                        request.directory.isEmpty() ? QDir::homePath() : request.directory, request.nameFilter);
    dialog->setObjectName(QStringLiteral("fileChooserDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(request.multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    // In place of the phone's photo chooser: as large as the program's window, over it,
    // in its language, a plain list without columns that would not fit.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setViewMode(QFileDialog::List);
    dialog->setLabelText(QFileDialog::LookIn, QStringLiteral("位置"));
    dialog->setLabelText(QFileDialog::FileName, QStringLiteral("文件名"));
    dialog->setLabelText(QFileDialog::FileType, QStringLiteral("类型"));
    dialog->setLabelText(QFileDialog::Accept, QStringLiteral("选择"));
    dialog->setLabelText(QFileDialog::Reject, QStringLiteral("取消"));
    if (QWidget *window = parent ? parent->window() : nullptr)
        dialog->setGeometry(window->geometry());
    QObject::connect(dialog, &QDialog::finished, dialog,
                     [dialog, completion = std::move(completion), guard = OwnerGuard(parent)](int result) {
                         const QStringList files =
                             result == QDialog::Accepted ? dialog->selectedFiles() : QStringList();
                         if (guard.wanted() && completion)
                             completion(files);
                     });
    dialog->open(); // window-modal, returns at once
}

void FileChooser::queueAnswerForTesting(const QStringList &files) {
    seam().answers.push_back(files);
}

void FileChooser::clearAnswersForTesting() {
    seam() = Seam();
}

QList<FileChooser::Request> FileChooser::answeredRequestsForTesting() {
    return seam().answered;
}

} // namespace device
