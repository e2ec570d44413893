/*
 * Edits the ancestor list options: which generations to include, siblings, and the first number.
 * exec() loads the controls from Options() before showing, and OKClick writes them back and
 * accepts. Between the two the options are not touched, so leaving without OK discards the
 * entries. Radio buttons stand for small mode numbers, and the two mappings in FormShow and
 * OKClick must stay each other's inverse.
 */
#include "ui/lists/ALOptionenForm.h"

#include "settings/Optionen.h"
#include "ui/lists/DialogButtons.h"
#include "ui/widgets/FormSupport.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace wzk {

// Takes the ASCII digits at the start: "12abc" gives 12. Empty text, text without a leading digit
// and a number too large for int all give 0. The limit of 128 keeps out digits of other scripts,
// which isDigit() accepts too.
int LeadingNumber(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isDigit() && text.at(i).unicode() < 128)
        ++i;
    bool ok = false;
    const int n = text.left(i).toInt(&ok);
    return ok ? n : 0;
}

namespace {

// At most nine digits can be typed, so the largest entry, 999999999, still fits an int. Empty is
// allowed too, and OKClick has to cope with it.
QLineEdit* NumberEdit(const char* name, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    // Digits only; Backspace works as always.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), edit));
    edit->setMaximumWidth(80);
    return edit;
}

}  // namespace

TALOptionenForm::TALOptionenForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ALOptionenForm"));
    setWindowTitle(QStringLiteral("Ahnenliste - Optionen"));
    auto* generations = new QGroupBox(QStringLiteral("welche Generationen"), this);
    generations->setObjectName(QStringLiteral("GenerationenGroup"));
    auto* label = new QLabel(QStringLiteral("Generationen"), generations);
    label->setObjectName(QStringLiteral("GenerationenLabel"));
    All = new QRadioButton(QStringLiteral("alle"), generations);
    All->setObjectName(QStringLiteral("alle1"));
    UpToGeneration = new QRadioButton(QStringLiteral("bis zur Generation"), generations);
    UpToGeneration->setObjectName(QStringLiteral("biszurGeneration"));
    LastGenerations = new QRadioButton(QStringLiteral("die letzten"), generations);
    LastGenerations->setObjectName(QStringLiteral("dieletzten"));
    GenMax = NumberEdit("GenMax", generations);
    GenLast = NumberEdit("GenLast", generations);
    auto* grid = new QGridLayout(generations);
    grid->addWidget(label, 0, 0, 1, 2);
    grid->addWidget(All, 1, 0);
    grid->addWidget(UpToGeneration, 2, 0);
    grid->addWidget(GenMax, 2, 1);
    grid->addWidget(LastGenerations, 3, 0);
    grid->addWidget(GenLast, 3, 1);
    Siblings = new QCheckBox(QStringLiteral("Geschwister auch als Probanden"), this);
    Siblings->setObjectName(QStringLiteral("GeschwisterauchalsProbanden"));
    auto* start = new QGroupBox(QStringLiteral("Startnummer"), this);
    start->setObjectName(QStringLiteral("StartnummerGroup"));
    // Radio buttons exclude each other among children of one parent. Having the second group box
    // as parent keeps this choice independent of the generation choice.
    NumberStandard = new QRadioButton(QStringLiteral("Standard (1)"), start);
    NumberStandard->setObjectName(QStringLiteral("rbNumberStandard"));
    NumberOwn = new QRadioButton(QStringLiteral("Eigene Nummer:"), start);
    NumberOwn->setObjectName(QStringLiteral("rbNumberOwn"));
    StartNumber = NumberEdit("editStartNumber", start);
    auto* startGrid = new QGridLayout(start);
    startGrid->addWidget(NumberStandard, 0, 0);
    startGrid->addWidget(NumberOwn, 1, 0);
    startGrid->addWidget(StartNumber, 1, 1);
    QHBoxLayout* buttons = NewOkCancelRow(this, [this] { OKClick(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(generations);
    layout->addWidget(Siblings);
    layout->addWidget(start);
    layout->addLayout(buttons);
    ApplyFormFont(this);
    ApplyFormTexts(this);
    setProperty("HelpContext", 618);
}

void TALOptionenForm::FormShow()
{
    // A stored mode other than 1 or 2 shows as "alle", and OK then saves it as 0.
    const TOptions& o = Options();
    (o.GenArt == 1 ? UpToGeneration : o.GenArt == 2 ? LastGenerations : All)->setChecked(true);
    GenMax->setText(QString::number(o.GenMax));
    GenLast->setText(QString::number(o.GenLetzt));
    Siblings->setChecked(o.Geschwister != 0);
    (o.ALStartNoMode == 1 ? NumberOwn : NumberStandard)->setChecked(true);
    StartNumber->setText(QString::number(o.ALStartNo));
    // The size must be settled first, since centring uses width() and height().
    adjustSize();
    move(GetCenteredLeft(width()), GetCenteredTop(height()));
    // The button is found by object name and used without a null check, so the row from
    // NewOkCancelRow must contain a push button named "OK".
    findChild<QPushButton*>(QStringLiteral("OK"))->setFocus();
}

// Loading happens here and not in a show event, so the dialog must be opened with exec(); show()
// alone would leave old entries in the fields.
int TALOptionenForm::exec()
{
    FormShow();
    return QDialog::exec();
}

void TALOptionenForm::OKClick()
{
    TOptions& o = Options();
    o.GenArt = UpToGeneration->isChecked() ? 1 : LastGenerations->isChecked() ? 2 : 0;
    o.Geschwister = Siblings->isChecked() ? 1 : 0;
    // Both numbers are stored whichever button is chosen. With "alle" selected and 5 in GenMax,
    // GenArt becomes 0 but the 5 is kept for the next showing.
    o.GenMax = LeadingNumber(GenMax->text());
    o.GenLetzt = LeadingNumber(GenLast->text());
    o.ALStartNoMode = NumberOwn->isChecked() ? 1 : 0;
    bool ok = false;
    const int start = StartNumber->text().toInt(&ok);
    // Empty text or 0 becomes 1, so the stored start number is at least 1, even when the own
    // number is not selected.
    o.ALStartNo = ok && start >= 1 ? start : 1;
    accept();
}

TALOptionenForm& ALOptionenForm()
{
    return MainWindowDialog<TALOptionenForm>();
}

}  // namespace wzk
