/*
 * Turns a request into a configured QFileDialog, runs it modally and copies the choice into the
 * answer. The request's type list stays parallel to the Qt filters made from it, one filter per
 * pair in the same order. That shared index selects the initial type, finds the extension when the
 * type changes and yields the filter number of the answer.
 */
#include "ui/files/FileDialogForm.h"

#include "ui/widgets/FormSupport.h"

#include <QFileDialog>

#include <memory>

namespace wzk {

QStringList QtNameFilters(const QStringList& pairs)
{
    QStringList filters;
    for (const QString& pair : pairs) {
        // Without a bar the whole entry is the title and the pattern is "*". "Images|*.png;*.jpg"
        // becomes "Images (*.png *.jpg)".
        const qsizetype bar = pair.indexOf(u'|');
        const QString title = bar < 0 ? pair : pair.left(bar);
        QString patterns = bar < 0 ? QStringLiteral("*") : pair.mid(bar + 1);
        patterns.replace(u';', u' ');
        // A description that already ends with its patterns keeps them once.
        filters << (title.trimmed().endsWith(u')') && title.contains(u'(')
                        ? title
                        : title + QStringLiteral(" (") + patterns + u')');
    }
    return filters;
}

namespace {

// The extension of the first pattern of a type ("*.wzk" -> "wzk").
QString ExtensionOfFilter(const QString& pair)
{
    const qsizetype bar = pair.indexOf(u'|');
    QString pattern = bar < 0 ? QString() : pair.mid(bar + 1).section(u';', 0, 0).trimmed();
    // The last dot counts, so "*.tar.gz" yields "gz"; "*.*" leaves "*" and therefore no extension.
    const qsizetype dot = pattern.lastIndexOf(u'.');
    if (dot < 0)
        return QString();
    pattern = pattern.mid(dot + 1);
    return pattern.contains(u'*') ? QString() : pattern;
}

}  // namespace

QFileDialog* CreateFileDialog(const FileDialogRequest& request, QWidget* parent)
{
    auto* dialog = new QFileDialog(parent);
    dialog->setObjectName(request.save ? QStringLiteral("SaveDialog1") : QStringLiteral("OpenDialog1"));
    dialog->setWindowTitle(request.title);
    dialog->setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog->setFileMode(request.save       ? QFileDialog::AnyFile
                        : request.multiple ? QFileDialog::ExistingFiles
                                           : QFileDialog::ExistingFile);
    dialog->setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog->setSizeGripEnabled(true);
    if (!request.folder.isEmpty())
        dialog->setDirectory(request.folder);
    const QStringList filters = QtNameFilters(request.filters);
    dialog->setNameFilters(filters);
    // The request counts types from 1; 0 or a number past the list leaves Qt's own selection.
    const int index = request.filterIndex - 1;
    if (index >= 0 && index < filters.size())
        dialog->selectNameFilter(filters[index]);
    dialog->setDefaultSuffix(request.defaultExtension);
    if (request.save && !request.fileName.isEmpty())
        dialog->selectFile(request.fileName);
    // The default extension follows the chosen type.
    const QStringList pairs = request.filters;
    // The lists are captured by value because the handler outlives this call. Until the user picks
    // another type, the request's default extension stays in force.
    QObject::connect(dialog, &QFileDialog::filterSelected, dialog, [dialog, filters, pairs](const QString& f) {
        const qsizetype i = filters.indexOf(f);
        if (i >= 0 && i < pairs.size())
            dialog->setDefaultSuffix(ExtensionOfFilter(pairs[i]));
    });
    return dialog;
}

bool RunFileDialog(const FileDialogRequest& request, FileDialogAnswer& answer)
{
    // The unique_ptr deletes the dialog on return, rather than leaving it to the main window. On
    // cancel the answer stays untouched.
    std::unique_ptr<QFileDialog> dialog(CreateFileDialog(request, FindMainWindow()));
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return false;
    answer.path = dialog->selectedFiles().constFirst();
    if (request.multiple)
        answer.paths = dialog->selectedFiles();
    const QStringList filters = dialog->nameFilters();
    // Back to counting from 1; a filter that is not found gives -1 + 1 = 0 and is reported as 1.
    answer.filterIndex = int(filters.indexOf(dialog->selectedNameFilter())) + 1;
    if (answer.filterIndex < 1)
        answer.filterIndex = 1;
    return true;
}

}  // namespace wzk
