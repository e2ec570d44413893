/*
 * Offers the style sheets lying beside an HTML output file and returns the name picked.
 * SelectCssFile refills the combo box for each call, shows the dialog through the replaceable Run
 * hook and then reads the combo box, not the dialog's result code. Entry 0 therefore has to stay
 * the "none" entry, with the files after it.
 */
#include "ui/lists/CSSSelectForm.h"

#include "services/Language.h"
#include "ui/widgets/FormSupport.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace wzk {

std::function<void(TCSSSelectForm&)> TCSSSelectForm::Run = [](TCSSSelectForm& form) { form.exec(); };

TCSSSelectForm::TCSSSelectForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CSSSelectForm"));
    setWindowTitle(QStringLiteral("CSS Auswahl"));
    auto* group = new QGroupBox(QStringLiteral("CSS-Datei"), this);
    group->setObjectName(QStringLiteral("CSSDateiGroup"));
    auto* found = new QLabel(QStringLiteral("In dem Zielverzeichnis befindet sich (mindestens) eine CSS-Datei."), group);
    found->setObjectName(QStringLiteral("FoundLabel"));
    auto* which = new QLabel(QStringLiteral("Welche CSS-Datei soll verwendet werden?"), group);
    which->setObjectName(QStringLiteral("WhichLabel"));
    CssFile = new QComboBox(group);
    CssFile->setObjectName(QStringLiteral("cbCSSFile"));
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(found);
    groupLayout->addWidget(which);
    groupLayout->addWidget(CssFile);
    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("OK"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(ok, 0, Qt::AlignRight);
    ApplyFormFont(this);
    ApplyFormTexts(this);
    setProperty("HelpContext", 620);
}

QString TCSSSelectForm::SelectCssFile(const QString& targetPath)
{
    CssFile->clear();
    // Angle brackets set this entry apart from the file names; its index 0 is what the return
    // below tests.
    CssFile->addItem(u'<' + TranslateKey(QStringLiteral("NoCssFile")) + u'>');
    // Sub-folders named "*.css" are listed as the file system gives them.
    const QStringList names = QDir(QFileInfo(targetPath).absolutePath())
                                  .entryList({QStringLiteral("*.css")}, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot |
                                                                            QDir::Hidden, QDir::Unsorted);
    CssFile->addItems(names);
    // A count of 1 means only the "none" entry is there, so the dialog is not shown and the answer
    // is empty.
    if (CssFile->count() < 2)
        return QString();
    // Preselects the first file as listed; since the listing is unsorted, that need not be the
    // first by name.
    CssFile->setCurrentIndex(1);
    adjustSize();
    move(GetCenteredLeft(width()), GetCenteredTop(height()));
    Run(*this);
    return CssFile->currentIndex() > 0 ? CssFile->currentText() : QString();
}

TCSSSelectForm& CSSSelectForm()
{
    return MainWindowDialog<TCSSSelectForm>();
}

}  // namespace wzk
