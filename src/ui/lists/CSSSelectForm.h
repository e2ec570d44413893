#pragma once
// The style-sheet choice for one HTML output: the ".css" files of the
// folder the file is written to, or none (inline styles).  Shown only when
// there is a style sheet to choose; closing it in any way takes the
// selected entry.

#include <QDialog>

#include <functional>

class QComboBox;

namespace wzk {

class TCSSSelectForm : public QDialog {
    Q_OBJECT
public:
    explicit TCSSSelectForm(QWidget* parent = nullptr);

    // The chosen style sheet's file name (no folder) for the file about to
    // be written; empty for none.
    QString SelectCssFile(const QString& targetPath);

    QComboBox* CssFile = nullptr;
    // Runs the dialog modally (tests answer it).
    static std::function<void(TCSSSelectForm&)> Run;
};

TCSSSelectForm& CSSSelectForm();

}  // namespace wzk
