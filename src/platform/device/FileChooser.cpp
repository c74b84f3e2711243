#include "platform/device/FileChooser.h"

#include "platform/device/DeviceSupport.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>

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

// The desktop's dialog laid out for a phone-wide window: its folder shortcuts, view
// switches and new-folder button go (a phone's chooser has none); the buttons move
// under the fields, side by side, so each field takes the window's width; a title
// heads it; the look is the program's: white, its green for the one action.
void fitToPhoneWindow(QFileDialog *dialog) {
    for (const char *name :
         {"sidebar", "backButton", "forwardButton", "newFolderButton", "listModeButton", "detailModeButton"})
        if (auto *w = dialog->findChild<QWidget *>(QLatin1String(name)))
            w->hide();
    auto *grid = qobject_cast<QGridLayout *>(dialog->layout());
    auto *buttons = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
    if (grid && buttons) {
        grid->removeWidget(buttons);
        // Everything a row down, for a heading like the program's page titles.
        struct Placed {
            QLayoutItem *item;
            int row, column, rows, columns;
        };
        QList<Placed> placed;
        while (grid->count() > 0) {
            Placed p{};
            grid->getItemPosition(0, &p.row, &p.column, &p.rows, &p.columns);
            p.item = grid->takeAt(0);
            placed << p;
        }
        for (const Placed &p : placed)
            grid->addItem(p.item, p.row + 1, p.column, p.rows, p.columns);
        auto *heading = new QLabel(dialog->windowTitle(), dialog);
        heading->setObjectName(QStringLiteral("fileChooserTitle"));
        heading->setAlignment(Qt::AlignCenter);
        heading->setStyleSheet(QStringLiteral("font-size: 18px; color: #000000; padding-bottom: 8px;"
                                              " border-bottom: 1px solid #d8d8d8;"));
        grid->addWidget(heading, 0, 0, 1, grid->columnCount());
        buttons->setOrientation(Qt::Horizontal);
        buttons->setCenterButtons(true);
        grid->addWidget(buttons, grid->rowCount(), 0, 1, grid->columnCount());
    }
    dialog->setStyleSheet(
        QStringLiteral("QFileDialog { background: #ffffff; }"
                       "QDialogButtonBox QPushButton { min-height: 32px; min-width: 96px; border-radius: 5px; "
                       "font-size: 15px; icon-size: 0px;"
                       " color: #333333; background: #ffffff; border: 1px solid #d8d8d8; }"
                       "QDialogButtonBox QPushButton:default { color: #ffffff; background: #09ba07; border: none; }"
                       "QDialogButtonBox QPushButton:disabled { color: #ffffff; background: #9cdc9b; }"));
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
    dialog->setOption(QFileDialog::HideNameFilterDetails);
    dialog->setViewMode(QFileDialog::List);
    dialog->setLabelText(QFileDialog::LookIn, QStringLiteral("位置"));
    dialog->setLabelText(QFileDialog::FileName, QStringLiteral("文件名"));
    dialog->setLabelText(QFileDialog::FileType, QStringLiteral("类型"));
    dialog->setLabelText(QFileDialog::Accept, QStringLiteral("选择"));
    dialog->setLabelText(QFileDialog::Reject, QStringLiteral("取消"));
    fitToPhoneWindow(dialog);
    if (QWidget *window = parent ? parent->window() : nullptr) {
        // Centred on the window; the dialog is never smaller than it can be drawn.
        const QSize size = window->size().expandedTo(dialog->minimumSizeHint());
        const QSize spare = window->size() - size;
        dialog->setGeometry(QRect(window->geometry().topLeft() + QPoint(spare.width() / 2, spare.height() / 2), size));
    }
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
