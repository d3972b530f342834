/*
 * Implements WidgetDialogs on Qt widgets, every dialog parented to NavigatorKey::root(). showOk
 * and confirm forward to the shared dialog helpers. Every file chooser builds a QFileDialog, sets
 * its mode, filters and start folder, and awaits runFileDialog. runFileDialog opens the dialog
 * with open() and completes with the selection, which is empty on cancel. The single-path calls
 * turn an empty selection into nullopt, and saveBytes writes the bytes to the chosen path before
 * returning it.
 */
#include "widgets/widget_dialogs.h"

#include "platform/app_paths.h"
#include "platform/atomic_file_write.h"
#include "shell/guarded_zone.h"
#include "widgets/dialogs.h"
#include "widgets/pdf_preview_modal.h"

#include <QCoroSignal>
#include <QDir>
#include <QFileDialog>
#include <memory>

namespace {

// Shows a file dialog without a nested event loop and completes with its selection. The dialog
// is kept until its selection has been read: the answer arrives after the dialog has finished,
// when a dialog deleted on close would already be gone.
QCoro::Task<QStringList> runFileDialog(QFileDialog *dialog) {
    // The QPointer becomes null if the dialog is destroyed while the task waits. Nothing is then
    // read or deleted, and the result is an empty list.
    QPointer<QFileDialog> guard(dialog);
    QCoro::Task<int> finished = dialogResult(dialog);
    dialog->open();
    const int result = co_await std::move(finished);
    QStringList picked;
    if (guard) {
        if (result == QDialog::Accepted)
            picked = guard->selectedFiles();
        // The dialog is freed here whether it was accepted or not, so each chooser is used once.
        guard->deleteLater();
    }
    co_return picked;
}

} // namespace

QCoro::Task<> WidgetDialogs::showOk(QString title, QString text, QString buttonText) {
    co_await showOkDialog(NavigatorKey::root(), text, title, buttonText);
}

QCoro::Task<bool> WidgetDialogs::confirm(QString title, QString text, QString yesText,
                                         QString noText) {
    // The helper takes the text before the title, hence the swapped order.
    co_return co_await showConfirmationDialog(NavigatorKey::root(), text, title, yesText, noText);
}

QCoro::Task<QStringList> WidgetDialogs::pickFiles(QString title) {
    auto *dialog = new QFileDialog(NavigatorKey::root(), title);
    dialog->setFileMode(QFileDialog::ExistingFiles);
    co_return co_await runFileDialog(dialog);
}

QCoro::Task<std::optional<QString>> WidgetDialogs::pickFolder(QString title) {
    auto *dialog = new QFileDialog(NavigatorKey::root(), title);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    const QStringList picked = co_await runFileDialog(dialog);
    if (picked.isEmpty()) {
        co_return std::nullopt;
    }
    co_return picked.first();
}

QCoro::Task<std::optional<QString>> WidgetDialogs::askSavePath(QString title, QString proposedName,
                                                               QString filter,
                                                               QString initialFolder) {
    auto *dialog = new QFileDialog(NavigatorKey::root(), title);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    if (!filter.isEmpty()) {
        // `filter` is an extension without its dot. Example: "pdf" gives the filter "*.pdf", and
        // typing "report" yields "report.pdf".
        dialog->setNameFilter(QStringLiteral("*.") + filter);
        // The dialog adds the extension itself, so its own replace question names the real file.
        dialog->setDefaultSuffix(filter);
    }
    if (!initialFolder.isEmpty()) {
        dialog->setDirectory(initialFolder);
    }
    dialog->selectFile(proposedName);
    const QStringList picked = co_await runFileDialog(dialog);
    if (picked.isEmpty()) {
        co_return std::nullopt;
    }
    co_return picked.first();
}

QCoro::Task<std::optional<QString>>
WidgetDialogs::saveBytes(QByteArray bytes, QString suggestedName, QString mimeType) {
    auto *dialog = new QFileDialog(NavigatorKey::root());
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    // The one MIME type becomes the dialog's only filter, and it starts in the documents folder.
    dialog->setMimeTypeFilters({mimeType});
    dialog->setDirectory(AppPaths::documentsDir());
    dialog->selectFile(suggestedName);
    const QStringList picked = co_await runFileDialog(dialog);
    if (picked.isEmpty()) {
        co_return std::nullopt;
    }
    // Nothing is written unless a path was picked; the chosen path is returned after the write.
    writeFileAtomically(picked.first(), bytes);
    co_return picked.first();
}

QCoro::Task<std::optional<QString>> WidgetDialogs::pickFile(QString title, QString extension) {
    auto *dialog = new QFileDialog(NavigatorKey::root(), title);
    dialog->setFileMode(QFileDialog::ExistingFile);
    // `extension` is given without its dot, the same as in askSavePath.
    dialog->setNameFilter(QStringLiteral("*.") + extension);
    const QStringList picked = co_await runFileDialog(dialog);
    if (picked.isEmpty()) {
        co_return std::nullopt;
    }
    co_return picked.first();
}

QCoro::Task<> WidgetDialogs::showPdfPreview(QByteArray bytes, QString title, QString saveName) {
    // The preview deletes itself when closed, and this task completes at once without waiting for
    // it.
    auto *preview = new PdfPreviewModal(NavigatorKey::root(), bytes, title, true);
    preview->setSaveName(saveName);
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->open();
    co_return;
}
